// The key codes of the backend contract: EventSink::key carries Windows
// virtual-key codes, and these are the ones the backends' key tables name.
// Letters and digits are their upper-case ASCII codes ('A' to 'Z', '0' to
// '9'); F1 to F12 follow each other from kF1.
#ifndef DISPLAY_VIRTUAL_KEYS_H
#define DISPLAY_VIRTUAL_KEYS_H

namespace display::vk {

inline constexpr unsigned kBack = 0x08;
inline constexpr unsigned kTab = 0x09;
inline constexpr unsigned kClear = 0x0C;  // the keypad's middle key without Num Lock
inline constexpr unsigned kReturn = 0x0D;
inline constexpr unsigned kShift = 0x10;
inline constexpr unsigned kControl = 0x11;
inline constexpr unsigned kMenu = 0x12;  // Alt
inline constexpr unsigned kEscape = 0x1B;
inline constexpr unsigned kSpace = 0x20;
inline constexpr unsigned kPrior = 0x21;  // Page Up
inline constexpr unsigned kNext = 0x22;   // Page Down
inline constexpr unsigned kEnd = 0x23;
inline constexpr unsigned kHome = 0x24;
inline constexpr unsigned kLeft = 0x25;
inline constexpr unsigned kUp = 0x26;
inline constexpr unsigned kRight = 0x27;
inline constexpr unsigned kDown = 0x28;
inline constexpr unsigned kInsert = 0x2D;
inline constexpr unsigned kDelete = 0x2E;
inline constexpr unsigned kMultiply = 0x6A;
inline constexpr unsigned kAdd = 0x6B;
inline constexpr unsigned kSubtract = 0x6D;
inline constexpr unsigned kDivide = 0x6F;
inline constexpr unsigned kF1 = 0x70;

}  // namespace display::vk

#endif
