// The push button: BS_PUSHBUTTON and BS_DEFPUSHBUTTON drawn as classic
// raised 3D buttons (a black frame around the default one), pushed in
// while the mouse holds it or Space is down, and BN_CLICKED to the parent
// when a press is released over it, on Space released, or on BM_CLICK.
#include "button_control.h"

#include "control_common.h"

namespace user {
namespace {

// The state bits live in the window-extra slot right after the shared font slot, which is why
// kButtonWindowExtra reserves two pointer-sized slots.
constexpr int kStateSlot = kControlFontSlot + static_cast<int>(sizeof(LONG_PTR));
// State bits beside BST_PUSHED and BST_FOCUS: what holds the button down.
constexpr LONG_PTR kMouseTracking = 0x100;
// kMouseTracking and kSpaceDown are kept apart so a mouse press and a Space press can each be
// ended or cancelled by their own message without ending the other.
constexpr LONG_PTR kSpaceDown = 0x200;

LONG_PTR State(HWND hwnd) { return GetWindowLongPtrA(hwnd, kStateSlot); }

// Stores the new bits and repaints only when BST_PUSHED or BST_FOCUS changes, since only those two
// are drawn; setting or clearing a tracking bit alone causes no repaint.
void SetState(HWND hwnd, LONG_PTR state) {
    const LONG_PTR old = State(hwnd);
    if (old == state) return;
    SetWindowLongPtrA(hwnd, kStateSlot, state);
    if ((old ^ state) & (BST_PUSHED | BST_FOCUS)) InvalidateRect(hwnd, nullptr, TRUE);
}

bool IsDefault(HWND hwnd) {
    // The low four style bits hold the button type, so only an exact BS_DEFPUSHBUTTON type counts
    // as default.
    return (static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)) & 0x0F) == BS_DEFPUSHBUTTON;
}

// A button with no parent sends no notification; the control ID goes in the low word of wParam and
// BN_CLICKED in the high word.
void NotifyClicked(HWND hwnd) {
    if (HWND parent = GetParent(hwnd))
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
}

// Fills the half-open rectangle, so a one-pixel-thick line needs right = left + 1 or bottom = top
// + 1.
void Line(HDC dc, int left, int top, int right, int bottom, int color) {
    const RECT r{left, top, right, bottom};
    FillRect(dc, &r, GetSysColorBrush(color));
}

// A raised edge: light top and left, dark bottom and right, two pixels deep.
void RaisedEdge(HDC dc, const RECT& r) {
    // For a 75x23 rectangle at 0,0, the outer ring has highlight on row 0 and column 0 and the
    // dark shadow on row 22 and column 74; the inner ring sits one pixel further in, with 3D light
    // on the top and left and shadow on the bottom and right. The dark lines are drawn after the
    // light ones, so they take the corners they share.
    Line(dc, r.left, r.top, r.right - 1, r.top + 1, COLOR_BTNHIGHLIGHT);
    Line(dc, r.left, r.top, r.left + 1, r.bottom - 1, COLOR_BTNHIGHLIGHT);
    Line(dc, r.left, r.bottom - 1, r.right, r.bottom, COLOR_3DDKSHADOW);
    Line(dc, r.right - 1, r.top, r.right, r.bottom, COLOR_3DDKSHADOW);
    Line(dc, r.left + 1, r.top + 1, r.right - 2, r.top + 2, COLOR_3DLIGHT);
    Line(dc, r.left + 1, r.top + 1, r.left + 2, r.bottom - 2, COLOR_3DLIGHT);
    Line(dc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
    Line(dc, r.right - 2, r.top + 1, r.right - 1, r.bottom - 1, COLOR_BTNSHADOW);
}

// The dotted focus rectangle: every other pixel.
void FocusRect(HDC dc, const RECT& r) {
    // Starts at each corner and steps two pixels, so on a side of even length the last pixel is
    // skipped.
    const COLORREF c = GetSysColor(COLOR_BTNTEXT);
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(dc, x, r.top, c);
        SetPixel(dc, x, r.bottom - 1, c);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(dc, r.left, y, c);
        SetPixel(dc, r.right - 1, y, c);
    }
}

// Draws in a fixed order: face fill, then for a default or focused button a one-pixel window-frame
// border with r shrunk inside it, then the edge, the text and the focus dots. The later steps draw
// inside that shrunken r.
void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT r;
    GetClientRect(hwnd, &r);
    const LONG_PTR state = State(hwnd);
    const bool pushed = state & BST_PUSHED;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (IsDefault(hwnd) || (state & BST_FOCUS)) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    // A pushed button gets a flat shadow frame instead of the raised edge, and its text is moved
    // one pixel right and down so it looks pressed in.
    if (pushed) FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    else RaisedEdge(dc, r);

    SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    RECT text_rect = r;
    if (pushed) OffsetRect(&text_rect, 1, 1);
    DrawControlText(hwnd, dc, text_rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (state & BST_FOCUS) {
        RECT focus = r;
        // The focus dots sit three pixels inside the edge, clear of the two-pixel bevel.
        InflateRect(&focus, -3, -3);
        FocusRect(dc, focus);
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers the whole button
    // Tells the dialog manager whether this button is the default one; CreateControls in
    // dialog.cpp uses DLGC_DEFPUSHBUTTON to choose the dialog's default ID.
    case WM_GETDLGCODE: return DLGC_BUTTON | (IsDefault(hwnd) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    // A double click is handled as a second press. Capture keeps WM_MOUSEMOVE and WM_LBUTTONUP
    // coming here even when the cursor is outside the button.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        SetFocus(hwnd);
        SetCapture(hwnd);
        SetState(hwnd, State(hwnd) | kMouseTracking | BST_PUSHED);
        return 0;
    case WM_MOUSEMOVE:
        if (State(hwnd) & kMouseTracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // While tracking, the button is pushed only when the cursor is inside the client area:
            // dragging out pops it up, and dragging back in pushes it again.
            const LONG_PTR s = State(hwnd) & ~static_cast<LONG_PTR>(BST_PUSHED);
            SetState(hwnd, PtInRect(&client, pt) ? (s | BST_PUSHED) : s);
        }
        return 0;
    case WM_LBUTTONUP: {
        const LONG_PTR s = State(hwnd);
        if (!(s & kMouseTracking)) return 0;
        // Tracking is cleared before ReleaseCapture, so the WM_CAPTURECHANGED that follows finds
        // no tracking to cancel. BN_CLICKED is sent only when the button was still pushed, meaning
        // the button was released over it.
        SetState(hwnd, s & ~(kMouseTracking | BST_PUSHED));
        ReleaseCapture();
        if (s & BST_PUSHED) NotifyClicked(hwnd);
        return 0;
    }
    case WM_CAPTURECHANGED:
        // Capture taken by another window cancels the press without a click.
        if (reinterpret_cast<HWND>(lParam) != hwnd && (State(hwnd) & kMouseTracking))
            SetState(hwnd, State(hwnd) & ~(kMouseTracking | BST_PUSHED));
        return 0;
    case WM_KEYDOWN:
        // The kSpaceDown check ignores the auto-repeat WM_KEYDOWNs while Space is held.
        if (wParam == VK_SPACE && !(State(hwnd) & kSpaceDown)) SetState(hwnd, State(hwnd) | kSpaceDown | BST_PUSHED);
        return 0;
    case WM_KEYUP: {
        const LONG_PTR s = State(hwnd);
        if (wParam != VK_SPACE || !(s & kSpaceDown)) return 0;
        SetState(hwnd, s & ~(kSpaceDown | BST_PUSHED));
        NotifyClicked(hwnd);
        return 0;
    }
    case WM_SETFOCUS: SetState(hwnd, State(hwnd) | BST_FOCUS); return 0;
    // Losing focus cancels both kinds of press without BN_CLICKED, and gives up capture if a mouse
    // press was in progress.
    case WM_KILLFOCUS: {
        const LONG_PTR s = State(hwnd);
        if (s & kMouseTracking) ReleaseCapture();
        SetState(hwnd, State(hwnd) & ~(BST_FOCUS | kSpaceDown | kMouseTracking | BST_PUSHED));
        return 0;
    }
    case BM_CLICK:
        // A disabled button ignores BM_CLICK.
        if (IsWindowEnabled(hwnd)) NotifyClicked(hwnd);
        return 0;
    // The tracking bits are internal, so only the pushed and focus bits are reported.
    case BM_GETSTATE: return State(hwnd) & (BST_PUSHED | BST_FOCUS);
    case BM_SETSTATE: {
        // Any nonzero wParam pushes the button, and zero pops it up; the other bits are kept.
        const LONG_PTR s = State(hwnd) & ~static_cast<LONG_PTR>(BST_PUSHED);
        SetState(hwnd, wParam ? (s | BST_PUSHED) : s);
        return 0;
    }
    case BM_SETSTYLE: {
        const DWORD style = static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE));
        // Replaces only the low word (the BS_ type), keeping the high-word window style bits.
        // Switching to BS_DEFPUSHBUTTON makes IsDefault true, so the next paint draws the dark
        // frame.
        SetWindowLongPtrA(hwnd, GWL_STYLE, static_cast<LONG_PTR>((style & 0xFFFF0000u) | LOWORD(wParam)));
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
