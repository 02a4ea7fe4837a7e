// MessageBoxA: a modal dialog of the layer built from a template made in
// memory. It shows an icon for the MB_ICON* type, the text in a static
// control (id 0xFFFF) laid out in lines at its line feeds, and a row of
// buttons for the MB_* type; it is sized to its content, centred in the
// work area of its owner's monitor, and modal to the owner. Accessibility
// clients see it as an alert (its dialog state says so).
#include <algorithm>
#include <string>
#include <vector>

#include "api_guard.h"
#include "dialog_create.h"
#include "dialog_state.h"

namespace user {
namespace {

constexpr int kTextId = 0xFFFF;

struct ButtonSpec {
    int id;
    const char* text;
};

struct BoxType {
    UINT type;
    std::vector<ButtonSpec> buttons;
};

const std::vector<BoxType>& BoxTypes() {
    static const std::vector<BoxType> types = {
        {MB_OK, {{IDOK, "OK"}}},
        {MB_OKCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {MB_ABORTRETRYIGNORE, {{IDABORT, "Abort"}, {IDRETRY, "Retry"}, {IDIGNORE, "Ignore"}}},
        {MB_YESNOCANCEL, {{IDYES, "Yes"}, {IDNO, "No"}, {IDCANCEL, "Cancel"}}},
        {MB_YESNO, {{IDYES, "Yes"}, {IDNO, "No"}}},
        {MB_RETRYCANCEL, {{IDRETRY, "Retry"}, {IDCANCEL, "Cancel"}}},
    };
    return types;
}

LPCSTR IconFor(UINT type) {
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return IDI_HAND;
    case MB_ICONQUESTION: return IDI_QUESTION;
    case MB_ICONEXCLAMATION: return IDI_EXCLAMATION;
    case MB_ICONASTERISK: return IDI_ASTERISK;
    default: return nullptr;
    }
}

struct Box {
    const char* text;
    const BoxType* kind;
    UINT type;
    HICON icon;
    POINT icon_at;
};

Box* BoxOf(HWND dialog) { return reinterpret_cast<Box*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

SIZE MeasureText(HWND dialog, HFONT font, const char* text) {
    HDC dc = GetDC(dialog);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT r{0, 0, 0, 0};
    DrawTextA(dc, text, -1, &r, DT_CALCRECT | DT_LEFT | DT_NOPREFIX | DT_EXPANDTABS);
    if (old) SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return {r.right - r.left, r.bottom - r.top};
}

void SendFont(HWND control, HFONT font) {
    if (font) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Lays the box out in pixels from the dialog's base units: a margin all
// round, the icon at the top left with the text beside it (centred on the
// icon when shorter), the buttons centred in a row below.
void LayOut(HWND dialog, Box& box) {
    const DialogState* state = FindDialogState(dialog);
    const BaseUnits u = state ? state->units : BaseUnits{6, 13};
    auto font = reinterpret_cast<HFONT>(SendMessageA(dialog, WM_GETFONT, 0, 0));
    const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));

    const int margin = MulDiv(7, u.x, 4);
    const int button_w = MulDiv(50, u.x, 4);
    const int button_h = MulDiv(14, u.y, 8);
    const int button_gap = MulDiv(4, u.x, 4);
    const SIZE icon = box.icon ? SIZE{GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)} : SIZE{0, 0};
    const SIZE text = MeasureText(dialog, font, box.text);

    const int text_x = margin + (box.icon ? icon.cx + margin : 0);
    const int text_y = margin + std::max<int>(0, (icon.cy - text.cy) / 2);
    const int content_h = std::max(icon.cy, text.cy);
    const int n = static_cast<int>(box.kind->buttons.size());
    const int buttons_w = n * button_w + (n - 1) * button_gap;
    const int client_w = std::max(text_x + text.cx + margin, buttons_w + 2 * margin);
    const int button_y = margin + content_h + margin;
    const int client_h = button_y + button_h + margin;
    box.icon_at = {margin, margin};

    HWND label = CreateWindowExA(
        0, "Static", box.text, WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFTNOWORDWRAP | SS_NOPREFIX, text_x, text_y,
        text.cx, text.cy, dialog, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kTextId)), instance, nullptr);
    SendFont(label, font);

    const int default_index = std::min(n - 1, static_cast<int>((box.type & MB_DEFMASK) >> 8));
    int x = (client_w - buttons_w) / 2;
    HWND default_button = nullptr;
    for (int i = 0; i < n; ++i) {
        const ButtonSpec& entry = box.kind->buttons[static_cast<std::size_t>(i)];
        const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == 0 ? WS_GROUP : 0) |
                            (i == default_index ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        HWND button = CreateWindowExA(0, "Button", entry.text, style, x, button_y, button_w, button_h, dialog,
                                      reinterpret_cast<HMENU>(static_cast<UINT_PTR>(entry.id)), instance, nullptr);
        SendFont(button, font);
        if (i == default_index) default_button = button;
        x += button_w + button_gap;
    }
    SendMessageA(dialog, DM_SETDEFID,
                 static_cast<WPARAM>(box.kind->buttons[static_cast<std::size_t>(default_index)].id), 0);

    RECT frame{0, 0, client_w, client_h};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    const int w = frame.right - frame.left;
    const int h = frame.bottom - frame.top;
    HWND owner = GetWindow(dialog, GW_OWNER);
    MONITORINFO mi{};
    mi.cbSize = sizeof mi;
    RECT work{0, 0, w, h};
    if (GetMonitorInfoA(MonitorFromWindow(owner ? owner : dialog, MONITOR_DEFAULTTOPRIMARY), &mi)) work = mi.rcWork;
    SetWindowPos(dialog, nullptr, work.left + (work.right - work.left - w) / 2,
                 work.top + (work.bottom - work.top - h) / 2, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    if (default_button) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(default_button), TRUE);
}

bool HasButton(const Box& box, int id) {
    return std::any_of(box.kind->buttons.begin(), box.kind->buttons.end(),
                       [id](const ButtonSpec& b) { return b.id == id; });
}

INT_PTR CALLBACK MessageBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: {
        auto* box = reinterpret_cast<Box*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        if (DialogState* state = FindDialogState(dialog)) state->alert = true;
        LayOut(dialog, *box);
        return FALSE;  // the focus is on the default button already
    }
    case WM_PAINT: {
        Box* box = BoxOf(dialog);
        if (!box || !box->icon) return FALSE;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(dialog, &ps);
        DrawIcon(dc, box->icon_at.x, box->icon_at.y, box->icon);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND: {
        Box* box = BoxOf(dialog);
        if (!box || HIWORD(wParam) != BN_CLICKED) return FALSE;
        int id = LOWORD(wParam);
        // Escape and the close request: Cancel where the box has it, OK on
        // a box with only OK; the other boxes cannot be escaped.
        if (id == IDCANCEL && !HasButton(*box, IDCANCEL)) {
            if ((box->type & MB_TYPEMASK) != MB_OK) return TRUE;
            id = IDOK;
        }
        if (HasButton(*box, id)) EndDialog(dialog, id);
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace
}  // namespace user

extern "C" int WINAPI MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType) try {
    using namespace user;
    const auto& types = BoxTypes();
    auto kind =
        std::find_if(types.begin(), types.end(), [uType](const BoxType& t) { return t.type == (uType & MB_TYPEMASK); });
    if (kind == types.end() || (hWnd && !IsWindow(hWnd))) {
        SetLastError(hWnd && !IsWindow(hWnd) ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_PARAMETER);
        return 0;
    }
    Box box{lpText ? lpText : "", &*kind, uType, nullptr, {0, 0}};
    if (LPCSTR icon = IconFor(uType)) box.icon = LoadIconA(nullptr, icon);

    DialogTemplate tmpl;
    tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;
    tmpl.title = lpCaption ? lpCaption : "Error";
    tmpl.font = DialogFont{8, FW_NORMAL, false, DEFAULT_CHARSET, "MS Sans Serif"};
    const INT_PTR result = RunModalDialog(nullptr, tmpl, hWnd, MessageBoxProc, reinterpret_cast<LPARAM>(&box));
    return result < 0 ? 0 : static_cast<int>(result);
} catch (const std::bad_alloc&) { return kernel::OutOfMemory<int>(0); }
