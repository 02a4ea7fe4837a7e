// The routing of clicks and keys to the commands, and Exit. Both walk the
// hotspot table; nothing is remembered from one click or key to the next.
#include "launcher_dlg.h"

namespace {

// lParam's previous-state bit: the key was already down (auto-repeat).
constexpr LPARAM kKeyWasDown = LPARAM{1} << 30;

}  // namespace

void CLauncherDlg::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    if (const Hotspot* spot = HotspotAt(point)) { (this->*spot->pfnCommand)(); }
    Default();
}

BOOL CLauncherDlg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN) {
        if (const Hotspot* spot = HotspotForKey(static_cast<UINT>(pMsg->wParam))) {
            // A held key repeats its key-down; only a fresh press runs the
            // command, so holding Enter starts nothing twice.
            if ((pMsg->lParam & kKeyWasDown) == 0) { (this->*spot->pfnCommand)(); }
            return TRUE;
        }
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CLauncherDlg::OnExit() { CDialog::OnCancel(); }
