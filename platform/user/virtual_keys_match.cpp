// The backend contract names the virtual-key codes its key events carry
// (display/virtual_keys.h) without the Win32 headers, which a backend does
// not see; the core hands those codes on as the VK_ values of winuser.h.
// The two lists are tied here, where both are seen: a code that drifts in
// either stops the build.
#include "virtual_keys.h"
#include "windows.h"

namespace user {
namespace {

namespace vk = display::vk;

static_assert(vk::kBack == VK_BACK);
static_assert(vk::kTab == VK_TAB);
static_assert(vk::kReturn == VK_RETURN);
static_assert(vk::kShift == VK_SHIFT);
static_assert(vk::kControl == VK_CONTROL);
static_assert(vk::kMenu == VK_MENU);
static_assert(vk::kEscape == VK_ESCAPE);
static_assert(vk::kSpace == VK_SPACE);
static_assert(vk::kLeft == VK_LEFT);
static_assert(vk::kUp == VK_UP);
static_assert(vk::kRight == VK_RIGHT);
static_assert(vk::kDown == VK_DOWN);
static_assert(vk::kF1 == VK_F1 && vk::kF1 + 11 == VK_F12, "F1 to F12 follow each other");

}  // namespace
}  // namespace user
