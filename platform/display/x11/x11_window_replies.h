// The replies the look at other programs' windows and at the desktop read,
// decoded from the bytes the server sent (a reply's 32-byte head and what follows it) with
// every length checked: a program may make its properties and window tree
// anything it likes.
#ifndef DISPLAY_X11_WINDOW_REPLIES_H
#define DISPLAY_X11_WINDOW_REPLIES_H

#include <X11/X.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace display::x11 {

// The bytes of one reply as received, or empty where the request failed.
using ReplyBytes = std::vector<unsigned char>;

// The class part of a GetProperty reply for WM_CLASS (type STRING, format
// 8); nothing when the reply is no such value.
std::optional<std::string> WmClassReply(const ReplyBytes& reply);
// The first `most` 32-bit items of a GetProperty reply of `type` (format
// 32), as sent; empty for another type or format or a failed request.
std::vector<std::uint32_t> Card32Reply(const ReplyBytes& reply, Atom type, std::size_t most);
// The first `most` bytes of a GetProperty reply of `type` (format 8);
// empty for another type or format or a failed request.
std::string Card8Reply(const ReplyBytes& reply, Atom type, std::size_t most);
// The atom of an InternAtom reply; None for a failed request or an atom
// that does not exist.
Atom InternAtomReply(const ReplyBytes& reply);
// True when a GetProperty reply says the property exists with `type`.
bool PropertyTypeIs(const ReplyBytes& reply, Atom type);
// The children a QueryTree reply lists, at most `most`.
std::vector<std::uint32_t> TreeReplyChildren(const ReplyBytes& reply, std::size_t most);

}  // namespace display::x11

#endif
