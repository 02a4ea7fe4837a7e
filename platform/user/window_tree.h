// The window manager's own records: window classes, windows and the window
// tree with its stacking order, and the geometry every other part of the
// core derives from them. Internal to the user library.
//
// A Window lives from CreateWindowExA until its WM_NCDESTROY has returned;
// code that sends a message must look the window up again by its handle
// afterwards, since the window procedure may have destroyed it.
#ifndef USER_WINDOW_TREE_H
#define USER_WINDOW_TREE_H

#include <string>
#include <vector>

#include "backend.h"
#include "rect_arithmetic.h"  // the arithmetic on the rectangles given here
#include "windows.h"

namespace user {

// The core's rectangle arithmetic, shared with gdi.
using gdi::Contains;
using gdi::Empty;
using gdi::Intersect;
using gdi::Offset;
using gdi::Union;

struct WindowClass {
    std::string name;
    ATOM atom = 0;
    WNDCLASSEXA info{};  // lpszClassName points into `name`, lpszMenuName into `menu`
    std::string menu;
    bool menu_is_ordinal = false;
    std::vector<unsigned char> extra;  // class extra bytes
    int windows = 0;                   // live windows of the class
};

// What a top-level window shows: one framebuffer and, once the window was
// first shown, the backend surface that presents it. The framebuffer is the
// surface's frame memory, lent by the backend; before there is a surface it
// is `own`.
struct Surface {
    display::SurfaceId id = 0;
    display::FrameMemory frame;  // where the window is painted (painting.h)
    display::Image own;
    RECT dirty{};                  // framebuffer pixels changed since the last present
    display::CursorId cursor = 0;  // the cursor last set on the surface
    bool shown = false;            // what the backend was last told
};

struct Window {
    HWND hwnd = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HINSTANCE instance = nullptr;
    LONG_PTR id = 0;                // GWLP_ID: the control id of a child
    LONG_PTR user_data = 0;         // GWLP_USERDATA
    Window* parent = nullptr;       // the desktop for a top-level window
    Window* owner = nullptr;        // top-level windows only
    std::vector<Window*> children;  // top of the stacking order first
    RECT rect{};                    // window rectangle in the parent's client coordinates
    std::string text;
    std::vector<unsigned char> extra;  // window extra bytes
    HICON icon_big = nullptr;
    HICON icon_small = nullptr;
    // Painting: the pending update (client coordinates, a bounding box),
    // whether it is to be erased first, and whether the frame is to be drawn.
    RECT update{};
    bool erase = false;
    bool frame_pending = false;
    Surface surface;  // top-level windows only
    bool destroying = false;
    WORD ui_state = UISF_HIDEFOCUS | UISF_HIDEACCEL;  // the keyboard cues hidden (WM_QUERYUISTATE)
};

// The window of a handle; nullptr for NULL, a destroyed or a foreign window.
Window* Find(HWND hwnd);
// As Find, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
Window* FindOrFail(HWND hwnd);
// The desktop window: parent of all top-level windows, as big as the screen.
Window& Desktop();
bool IsTopLevel(const Window& w);
Window& TopLevelOf(Window& w);
// All windows but the desktop.
std::size_t LiveWindowCount();
// The handles of `windows`, to walk a list that the messages sent on the
// way may change.
std::vector<HWND> Handles(const std::vector<Window*>& windows);

// Adds a new window record (not yet linked into the tree) and gives it a handle.
Window& AddWindow();
// Frees the record; the window must be unlinked.
void RemoveWindow(Window& w);
// Links `w` under `parent`: at the top of its siblings or at the bottom.
void Link(Window& w, Window& parent, bool at_top);
void Unlink(Window& w);

// Non-client width on each side: 1 for WS_BORDER without a caption. A
// caption or dialog frame of a top-level window is drawn by the desktop
// outside the window's rectangle, so it takes no room here.
int BorderWidth(DWORD style);
RECT ScreenRect(const Window& w);
// The client area in screen coordinates.
RECT ClientScreenRect(const Window& w);
RECT ClientRect(const Window& w);  // (0, 0, width, height)
// Window and client rectangles in the framebuffer of the window's top level.
RECT FrameWindowRect(const Window& w);
RECT FrameClientRect(const Window& w);
// The part of the framebuffer the window may draw in: its rectangle clipped
// by its parents' client areas. Empty unless the window is visible.
RECT FrameVisibleRect(const Window& w);
// Whether the window and all its parents have WS_VISIBLE.
bool Visible(const Window& w);
// Whether the window and all its parents are enabled.
bool Enabled(const Window& w);

// The largest window the core keeps: no side beyond 32767 pixels, and a
// top-level window's framebuffer of at most 16M pixels (64 MB).
constexpr int kMaxWindowSide = 32767;
constexpr long long kMaxFramePixels = 1LL << 24;
// Whether a window of `cx` by `cy` pixels (each at least 0) may exist.
bool SizeAllowed(int cx, int cy, bool top_level);
// Shrinks a requested size (each at least 0) to the largest allowed one:
// each side to kMaxWindowSide, then a top-level window's height until its
// framebuffer fits.
void LimitSize(int* cx, int* cy, bool top_level);

}  // namespace user

#endif
