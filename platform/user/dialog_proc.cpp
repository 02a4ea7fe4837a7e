// DefDlgProcA: the window procedure of dialogs. It calls the dialog
// procedure kept at DWLP_DLGPROC and, where that returns FALSE, gives the
// dialog defaults: the face-coloured background, WM_CLOSE as the cancel
// command, the focus kept across activation, the default button.
#include "dialog_state.h"

namespace user {
namespace {

// Messages whose answer is the dialog procedure's return value itself
// rather than DWLP_MSGRESULT.
bool AnswersDirectly(UINT msg) {
    switch (msg) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: return true;
    default: return false;
    }
}

// The dialog's own child that holds `hwnd` (hwnd itself or an ancestor).
HWND DirectChild(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    return hwnd;
}

// Gives the focus back to the control that had it, or to the first tab
// stop; false when the dialog has no control to take it.
bool RestoreFocus(HWND dialog, DialogState* state) {
    HWND target = state && state->focus && IsWindow(state->focus) && IsChild(dialog, state->focus)
                      ? state->focus
                      : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (!target) return false;
    SetFocus(target);
    return true;
}

void SaveFocus(HWND dialog, DialogState* state) {
    HWND focus = GetFocus();
    if (state && focus && IsChild(dialog, focus)) state->focus = focus;
}

HWND DefaultButton(HWND dialog, DialogState* state) {
    return state && state->default_id ? GetDlgItem(dialog, state->default_id) : nullptr;
}

// DM_SETDEFID: the old default button loses its bold frame, the new one
// gains it.
void SetDefaultId(HWND dialog, DialogState* state, WORD id) {
    if (!state) return;
    auto restyle = [](HWND button, DWORD type) {
        if (!button) return;
        const LRESULT code = SendMessageA(button, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) SendMessageA(button, BM_SETSTYLE, type, TRUE);
    };
    restyle(DefaultButton(dialog, state), BS_PUSHBUTTON);
    state->default_id = id;
    restyle(DefaultButton(dialog, state), BS_DEFPUSHBUTTON);
}

LRESULT DefaultHandling(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    DialogState* state = FindDialogState(dialog);
    switch (msg) {
    case WM_NCCREATE: AttachDialogState(dialog); return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_ERASEBKGND: {
        auto dc = reinterpret_cast<HDC>(wParam);
        auto brush =
            reinterpret_cast<HBRUSH>(SendMessageA(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        RECT client;
        GetClientRect(dialog, &client);
        FillRect(dc, &client, brush ? brush : GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CLOSE: {
        // The close request becomes the cancel command, posted as a click
        // of the Cancel button; a disabled Cancel button refuses it.
        HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) return 0;
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SaveFocus(dialog, state);
            return 0;
        }
        if (RestoreFocus(dialog, state)) return 0;
        return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_SETFOCUS: RestoreFocus(dialog, state); return 0;
    case WM_SHOWWINDOW:
        if (!wParam) SaveFocus(dialog, state);
        return DefWindowProcA(dialog, msg, wParam, lParam);
    case WM_SETFONT:
        // The template font stays alive until the dialog ends: the
        // controls may still draw with it.
        if (state) state->font = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->font) : 0;
    case DM_GETDEFID:
        if (state && state->default_id) return MAKELRESULT(state->default_id, DC_HASDEFID);
        return 0;
    case DM_SETDEFID: SetDefaultId(dialog, state, static_cast<WORD>(wParam)); return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target;
        if (LOWORD(lParam)) target = reinterpret_cast<HWND>(wParam);
        else target = GetNextDlgTabItem(dialog, DirectChild(dialog, GetFocus()), wParam != 0);
        FocusDialogControl(dialog, target);
        return 0;
    }
    default: return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace
}  // namespace user

extern "C" LRESULT WINAPI DefDlgProcA(HWND hDlg, UINT Msg, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hDlg, DWLP_DLGPROC));
    if (Msg == WM_NCDESTROY) {
        // The dialog's state goes whatever the dialog procedure answers.
        if (proc) proc(hDlg, Msg, wParam, lParam);
        user::ReleaseDialogState(hDlg);
        return DefWindowProcA(hDlg, Msg, wParam, lParam);
    }
    if (proc) {
        SetWindowLongPtrA(hDlg, DWLP_MSGRESULT, 0);
        const INT_PTR handled = proc(hDlg, Msg, wParam, lParam);
        if (handled || (Msg == WM_INITDIALOG)) {
            if (user::AnswersDirectly(Msg)) return handled;
            return IsWindow(hDlg) ? GetWindowLongPtrA(hDlg, DWLP_MSGRESULT) : 0;
        }
        if (!IsWindow(hDlg)) return 0;
    }
    return user::DefaultHandling(hDlg, Msg, wParam, lParam);
}
