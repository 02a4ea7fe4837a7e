// The key codes of the backend contract: EventSink::key carries Windows
// virtual-key codes, and these are the ones the backends' key tables name.
// Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to
// '9'); F1 to F12 follow each other from kF1.
#ifndef DISPLAY_VIRTUAL_KEYS_H
#define DISPLAY_VIRTUAL_KEYS_H

namespace display::vk {

inline constexpr unsigned kBack = 0x08;
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kShift = 0x10;
inline constexpr unsigned kControl = 0x11;
inline constexpr unsigned kMenu = 0x12;  // Alt
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kSpace = 0x20;
inline constexpr unsigned kLeft = 0x25;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kRight = 0x27;
inline constexpr unsigned kDown = 0x28;
inline constexpr unsigned kF1 = 0x70;

}  // namespace display::vk

#endif
