// Sets the ICCCM and EWMH properties of surface windows.
#include "x11_window_hints.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <errno.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

namespace display::x11 {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr unsigned long kMotifFunctions = 1;
// Bits of the flags, functions and decorations fields of _MOTIF_WM_HINTS.
constexpr unsigned long kMotifDecorations = 2;
constexpr unsigned long kMotifFuncMove = 4;
constexpr unsigned long kMotifFuncClose = 32;
constexpr unsigned long kMotifDecorBorder = 2;
constexpr unsigned long kMotifDecorTitle = 8;
constexpr unsigned long kMotifDecorMenu = 16;

// For format 32, Xlib takes an array of unsigned long whatever the width of long, and the count is
// in items.
void SetLongs(Display* dpy, Window window, Atom property, Atom type, const std::vector<unsigned long>& values) {
    XChangeProperty(dpy, window, property, type, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(values.data()), static_cast<int>(values.size()));
}

// The title as Latin-1 for WM_NAME when every character fits, else empty.
bool ToLatin1(const std::string& utf8, std::string* out) {
    out->clear();
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // UTF-8 lead bytes 0xC2 and 0xC3 cover code points 0x80 to 0xFF; the lead's low two bits
        // become the top two bits, so 0xC3 0xA9 gives 0xE9.
        if (c < 0x80) {
            out->push_back(static_cast<char>(c));
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < utf8.size()) {
            const auto next = static_cast<unsigned char>(utf8[++i]);
            out->push_back(static_cast<char>(((c & 0x03) << 6) | (next & 0x3F)));
        } else {
            // Any other lead byte, or a 0xC2 or 0xC3 with no following byte, needs UTF8_STRING.
            return false;
        }
    }
    return true;
}

}  // namespace

void SetSizeHints(Display* dpy, Window window, Rect device) {
    XSizeHints* hints = XAllocSizeHints();
    // Equal minimum and maximum sizes ask for a window that cannot be resized; the position counts
    // as user-requested.
    hints->flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    hints->x = device.left;
    hints->y = device.top;
    hints->width = hints->min_width = hints->max_width = device.right - device.left;
    hints->height = hints->min_height = hints->max_height = device.bottom - device.top;
    hints->win_gravity = NorthWestGravity;
    XSetWMNormalHints(dpy, window, hints);
    XFree(hints);
}

void SetTitle(Display* dpy, Window window, const Atoms& atoms, const std::string& utf8) {
    std::string latin1;
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    // Plain STRING when the title fits Latin-1; otherwise WM_NAME carries UTF8_STRING.
    if (ToLatin1(utf8, &latin1)) {
        XChangeProperty(dpy, window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(latin1.data()), static_cast<int>(latin1.size()));
    } else {
        XChangeProperty(dpy, window, XA_WM_NAME, atoms.utf8_string, 8, PropModeReplace, bytes,
                        static_cast<int>(utf8.size()));
    }
    // _NET_WM_NAME always gets the UTF-8 bytes.
    XChangeProperty(dpy, window, atoms.net_wm_name, atoms.utf8_string, 8, PropModeReplace, bytes,
                    static_cast<int>(utf8.size()));
}

void SetIcons(Display* dpy, Window window, const Atoms& atoms, ImageView big, ImageView small) {
    std::vector<unsigned long> data;
    // Each icon is laid out as width, height, then its pixels row by row, each widened to unsigned
    // long.
    for (const ImageView& icon : {big, small}) {
        if (!icon.pixels || icon.width <= 0 || icon.height <= 0) continue;
        data.push_back(static_cast<unsigned long>(icon.width));
        data.push_back(static_cast<unsigned long>(icon.height));
        for (int y = 0; y < icon.height; ++y) {
            // The stride is counted in pixels, so a padded row's padding is skipped.
            const std::uint32_t* row = icon.pixels + static_cast<std::ptrdiff_t>(y) * icon.stride;
            data.insert(data.end(), row, row + icon.width);
        }
    }
    // With no usable icon, a previous _NET_WM_ICON is removed.
    if (data.empty()) {
        XDeleteProperty(dpy, window, atoms.net_wm_icon);
    } else {
        SetLongs(dpy, window, atoms.net_wm_icon, XA_CARDINAL, data);
    }
}

void SetSurfaceHints(Display* dpy, Window window, const Atoms& atoms, const SurfaceDesc& desc, Window owner,
                     Rect device) {
    // WM_CLASS: the executable's name as the instance, the window class as the class.
    std::string instance = program_invocation_short_name;
    // XClassHint takes non-const char pointers, so both strings are copied into locals.
    std::string class_name = desc.class_name;
    XClassHint class_hint{instance.data(), class_name.data()};
    XSetClassHint(dpy, window, &class_hint);

    char host[HOST_NAME_MAX + 1] = {};
    // The buffer is zeroed and one byte is kept back, so a truncated name still ends in NUL for
    // strlen.
    if (gethostname(host, sizeof host - 1) == 0) {
        XTextProperty machine{reinterpret_cast<unsigned char*>(host), XA_STRING, 8, std::strlen(host)};
        XSetWMClientMachine(dpy, window, &machine);
    }
    SetLongs(dpy, window, atoms.net_wm_pid, XA_CARDINAL, {static_cast<unsigned long>(getpid())});

    XWMHints* wm_hints = XAllocWMHints();
    wm_hints->flags = InputHint | StateHint;
    wm_hints->input = True;
    wm_hints->initial_state = NormalState;
    XSetWMHints(dpy, window, wm_hints);
    XFree(wm_hints);

    // With WM_DELETE_WINDOW listed, the manager sends a WM_PROTOCOLS client message on close
    // instead of killing the client.
    Atom protocols[] = {atoms.wm_delete_window};
    XSetWMProtocols(dpy, window, protocols, 1);

    SetSizeHints(dpy, window, device);
    SetTitle(dpy, window, atoms, desc.title);

    // Decorated windows may only be moved and closed and get a border, title and menu; the other
    // form marks only the decorations field as given, with no decorations.
    const std::vector<unsigned long> motif =
        desc.decorated
            ? std::vector<unsigned long>{kMotifFunctions | kMotifDecorations, kMotifFuncMove | kMotifFuncClose,
                                         kMotifDecorBorder | kMotifDecorTitle | kMotifDecorMenu, 0, 0}
            : std::vector<unsigned long>{kMotifDecorations, 0, 0, 0, 0};
    // The property's type atom is the property atom itself.
    SetLongs(dpy, window, atoms.motif_wm_hints, atoms.motif_wm_hints, motif);

    SetLongs(dpy, window, atoms.net_wm_window_type, XA_ATOM,
             {owner != None ? atoms.net_wm_window_type_dialog : atoms.net_wm_window_type_normal});
    std::vector<unsigned long> state;
    // Modal is set only for a window that has an owner.
    if (desc.modal && owner != None) state.push_back(atoms.net_wm_state_modal);
    if (!desc.taskbar) state.push_back(atoms.net_wm_state_skip_taskbar);
    // The property is written only when some state applies.
    if (!state.empty()) SetLongs(dpy, window, atoms.net_wm_state, XA_ATOM, state);
    if (owner != None) XSetTransientForHint(dpy, window, owner);
}

}  // namespace display::x11
