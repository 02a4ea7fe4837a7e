// IsDialogMessageA: the dialog manager's keyboard interface. For a message
// meant for the dialog or one of its controls it handles the keys the
// control does not want (per WM_GETDLGCODE): Tab and Shift+Tab move between
// tab stops, the arrows within a group (each move through WM_NEXTDLGCTL,
// after which the dialog shows its focus cues: WM_CHANGEUISTATE clearing
// UISF_HIDEFOCUS), Escape sends the cancel command and Enter the default
// button's; everything else it translates and dispatches itself. Messages for other windows are left to the caller
// (FALSE).
#include "dialog_state.h"

namespace user {
namespace {

void SendCommand(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Enter: the push button that has the focus, else the default button
// (DM_GETDEFID), else IDOK. A disabled target button takes no command.
void PressEnter(HWND dialog, HWND focus, LRESULT focus_code) {
    int id = IDOK;
    HWND button = nullptr;
    if (focus != dialog && (focus_code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        button = focus;
        id = GetDlgCtrlID(focus);
    } else {
        const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
        button = GetDlgItem(dialog, id);
    }
    if (button && !IsWindowEnabled(button)) return;
    SendCommand(dialog, id, button);
}

// The keyboard moves the focus to `control`: the dialog's own way (which
// a dialog may watch), then its focus cues show.
void MoveFocus(HWND dialog, HWND control) {
    if (control) SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
    if (IsWindow(dialog)) SendMessageA(dialog, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

// Handles a key-down the control does not want; false when it is not one
// of the dialog manager's keys.
bool HandleKey(HWND dialog, const MSG& msg) {
    const LRESULT code = SendMessageA(msg.hwnd, WM_GETDLGCODE, msg.wParam, reinterpret_cast<LPARAM>(&msg));
    if (code & DLGC_WANTMESSAGE) return false;
    HWND control = msg.hwnd == dialog ? nullptr : msg.hwnd;
    switch (msg.wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        MoveFocus(dialog, GetNextDlgTabItem(dialog, control, GetKeyState(VK_SHIFT) < 0));
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if ((code & DLGC_WANTARROWS) || !control) return false;
        MoveFocus(dialog, GetNextDlgGroupItem(dialog, control, msg.wParam == VK_LEFT || msg.wParam == VK_UP));
        return true;
    case VK_ESCAPE: SendCommand(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL)); return true;
    case VK_RETURN: PressEnter(dialog, msg.hwnd, code); return true;
    default: return false;
    }
}

}  // namespace
}  // namespace user

extern "C" BOOL WINAPI IsDialogMessageA(HWND hDlg, LPMSG lpMsg) {
    if (!hDlg || !lpMsg || !IsWindow(hDlg)) return FALSE;
    if (lpMsg->hwnd != hDlg && !IsChild(hDlg, lpMsg->hwnd)) return FALSE;
    if (lpMsg->message == WM_KEYDOWN && user::HandleKey(hDlg, *lpMsg)) return TRUE;
    TranslateMessage(lpMsg);
    DispatchMessageA(lpMsg);
    return TRUE;
}
