// The static control: text in the styles SS_LEFT, SS_CENTER, SS_RIGHT,
// SS_SIMPLE and SS_LEFTNOWORDWRAP, and SS_BITMAP pictures with the
// STM_SETIMAGE / STM_GETIMAGE ownership rules. Without SS_NOTIFY the control
// is transparent to the mouse, so mouse input goes to what lies beneath it.
#include "static_control.h"

#include "control_common.h"

namespace user {
namespace {

constexpr int kImageSlot = kControlFontSlot + static_cast<int>(sizeof(LONG_PTR));
constexpr int kLoadedSlot = kImageSlot + static_cast<int>(sizeof(LONG_PTR));

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_STYLE)); }
bool IsBitmapStatic(HWND hwnd) { return (StyleOf(hwnd) & SS_TYPEMASK) == SS_BITMAP; }

HBITMAP Image(HWND hwnd) { return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(hwnd, kImageSlot)); }
HBITMAP Loaded(HWND hwnd) { return reinterpret_cast<HBITMAP>(GetWindowLongPtrA(hwnd, kLoadedSlot)); }
void SetImage(HWND hwnd, HBITMAP bmp) { SetWindowLongPtrA(hwnd, kImageSlot, reinterpret_cast<LONG_PTR>(bmp)); }
void SetLoaded(HWND hwnd, HBITMAP bmp) { SetWindowLongPtrA(hwnd, kLoadedSlot, reinterpret_cast<LONG_PTR>(bmp)); }

// The bitmap a creation text names: the ordinal form 0xFF 0xFF, low byte,
// high byte (as the dialog manager passes a template ordinal), "#129", or
// a resource name.
HBITMAP LoadNamedBitmap(HINSTANCE instance, LPCSTR name) {
    if (!name || !name[0]) return nullptr;
    const auto* b = reinterpret_cast<const unsigned char*>(name);
    if (b[0] == 0xFF && b[1] == 0xFF) {
        const WORD id = static_cast<WORD>(b[2] | (b[3] << 8));
        return LoadBitmapA(instance, MAKEINTRESOURCEA(id));
    }
    return LoadBitmapA(instance, name);
}

// Without SS_CENTERIMAGE or SS_REALSIZECONTROL the control takes the
// bitmap's size, keeping its top-left corner.
void SizeToImage(HWND hwnd, HBITMAP bmp) {
    if (!bmp || (StyleOf(hwnd) & (SS_CENTERIMAGE | SS_REALSIZECONTROL))) return;
    BITMAP bm{};
    if (!GetObjectA(bmp, sizeof bm, &bm)) return;
    RECT r{0, 0, bm.bmWidth, bm.bmHeight};
    AdjustWindowRectEx(&r, StyleOf(hwnd), FALSE, static_cast<DWORD>(GetWindowLongPtrA(hwnd, GWL_EXSTYLE)));
    SetWindowPos(hwnd, nullptr, 0, 0, r.right - r.left, r.bottom - r.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT SetBitmap(HWND hwnd, WPARAM type, HBITMAP bmp) {
    if (type != IMAGE_BITMAP || !IsBitmapStatic(hwnd)) return 0;
    HBITMAP old = Image(hwnd);
    // A bitmap replaced here is handed back to the caller with the result,
    // so the control no longer deletes its own once it has been replaced.
    if (Loaded(hwnd) != bmp) SetLoaded(hwnd, nullptr);
    SetImage(hwnd, bmp);
    SizeToImage(hwnd, bmp);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    return reinterpret_cast<LRESULT>(old);
}

UINT TextFormat(DWORD style) {
    UINT format = DT_EXPANDTABS;
    switch (style & SS_TYPEMASK) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE: format |= DT_LEFT | DT_SINGLELINE; break;
    case SS_LEFTNOWORDWRAP: format |= DT_LEFT; break;
    default: format |= DT_LEFT | DT_WORDBREAK; break;
    }
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    return format;
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(hwnd, &client);
    const DWORD style = StyleOf(hwnd);
    // The parent chooses the background and text colour; without an answer
    // the control uses the dialog face and the window text colour.
    HWND parent = GetParent(hwnd);
    auto brush = parent ? reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                                reinterpret_cast<LPARAM>(hwnd)))
                        : nullptr;
    if (!brush) {
        brush = GetSysColorBrush(COLOR_BTNFACE);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    }
    if ((style & SS_TYPEMASK) == SS_BITMAP) {
        HBITMAP bmp = Image(hwnd);
        BITMAP bm{};
        HDC mem = bmp && GetObjectA(bmp, sizeof bm, &bm) ? CreateCompatibleDC(dc) : nullptr;
        if (mem) {
            HGDIOBJ old = SelectObject(mem, bmp);
            BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
            SelectObject(mem, old);
            DeleteDC(mem);
        } else {
            FillRect(dc, &client, brush);
        }
    } else {
        FillRect(dc, &client, brush);
        if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        DrawControlText(hwnd, dc, client, TextFormat(style));
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE: {
        if (IsBitmapStatic(hwnd)) {
            const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
            HBITMAP bmp = LoadNamedBitmap(cs->hInstance, cs->lpszName);
            SetImage(hwnd, bmp);
            SetLoaded(hwnd, bmp);
            SizeToImage(hwnd, bmp);
        }
        return 0;
    }
    case WM_DESTROY: {
        // Only the bitmap the control loaded, and only while it shows it.
        HBITMAP loaded = Loaded(hwnd);
        if (loaded && loaded == Image(hwnd)) DeleteObject(loaded);
        SetLoaded(hwnd, nullptr);
        SetImage(hwnd, nullptr);
        return 0;
    }
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // WM_PAINT covers the whole control
    case WM_NCHITTEST: return (StyleOf(hwnd) & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
        if (StyleOf(hwnd) & SS_NOTIFY) {
            if (HWND parent = GetParent(hwnd))
                SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), STN_CLICKED),
                             reinterpret_cast<LPARAM>(hwnd));
        }
        return 0;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case STM_SETIMAGE: return SetBitmap(hwnd, wParam, reinterpret_cast<HBITMAP>(lParam));
    case STM_GETIMAGE:
        return (wParam == IMAGE_BITMAP && IsBitmapStatic(hwnd)) ? reinterpret_cast<LRESULT>(Image(hwnd)) : 0;
    default: return ControlDefProc(hwnd, msg, wParam, lParam);
    }
}

}  // namespace user
