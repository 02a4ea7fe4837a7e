// Text that crosses between the host and the ANSI code page: the host's
// names (file names, mount points, argument vectors) are UTF-8, as desktop
// programs take them whatever the locale, while the layer's "A" functions
// speak the ANSI code page. Internal to the layer, for the kernel and the
// shell.
#ifndef KERNEL_HOST_TEXT_H
#define KERNEL_HOST_TEXT_H

#include <string>
#include <string_view>

namespace kernel {

// A host name in the ANSI code page: each character the page holds keeps
// its letter; one it cannot hold, or a byte that is no UTF-8, becomes "?",
// as the platform's "A" functions show a name the page cannot hold. Under
// the UTF-8 page the bytes are kept as they are.
std::string AnsiFromHost(std::string_view host);

// An ANSI text as the host's UTF-8; the UTF-8 page's bytes are kept as they
// are.
std::string HostFromAnsi(std::string_view ansi);

}  // namespace kernel

#endif
