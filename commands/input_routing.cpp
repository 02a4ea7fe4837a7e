// The routing of clicks and keys to the commands, and Exit. Both walk the
// hotspot table; nothing is remembered from one click or key to the next
// but the button Space went down on.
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
    // Space presses the focused button on its release, as a push button
    // does; a press the launcher did not see (Space held as it came)
    // presses nothing, nor does one whose button lost the focus meanwhile.
    if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_KEYUP) && pMsg->wParam == VK_SPACE) {
        if (pMsg->message == WM_KEYDOWN) {
            if ((pMsg->lParam & kKeyWasDown) == 0) { m_pSpaceHotspot = HotspotOfFocus(); }
        } else {
            const Hotspot* spot = m_pSpaceHotspot;
            m_pSpaceHotspot = NULL;
            if (spot != NULL && spot == HotspotOfFocus()) { (this->*spot->pfnCommand)(); }
        }
        return TRUE;
    }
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
