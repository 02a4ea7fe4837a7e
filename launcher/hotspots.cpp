// The hotspot table: the three painted buttons in test order, each with its
// command and keys. A letter key has one virtual-key code whatever Shift,
// Ctrl or Caps Lock say; Enter on the keypad is VK_RETURN too. Exit has no
// key of its own (Escape cancels through the dialog manager), so its key as
// a user reads it is Escape's.
#include "launcher_dlg.h"

#include "resource.h"

const CLauncherDlg::Hotspot CLauncherDlg::s_hotspots[3] = {
    {IDC_HOT_INSTALL,
     &CLauncherDlg::m_rcInstall,
     IDB_MENU_INSTALL,
     &CLauncherDlg::OnInstall,
     {VK_RETURN, 'I'},
     IDS_NAME_INSTALL,
     IDS_DESCRIPTION_INSTALL,
     IDS_KEY_INSTALL},
    {IDC_HOT_EXIT,
     &CLauncherDlg::m_rcExit,
     IDB_MENU_EXIT,
     &CLauncherDlg::OnExit,
     {0, 0},
     IDS_NAME_EXIT,
     IDS_DESCRIPTION_EXIT,
     IDS_KEY_EXIT},
    {IDC_HOT_BROWSE,
     &CLauncherDlg::m_rcBrowse,
     IDB_MENU_BROWSE,
     &CLauncherDlg::OnBrowse,
     {'B', 0},
     IDS_NAME_BROWSE,
     IDS_DESCRIPTION_BROWSE,
     IDS_KEY_BROWSE},
};

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotAt(POINT point) const {
    for (const Hotspot& spot : s_hotspots) {
        if (PtInRect(&(this->*spot.prc), point)) { return &spot; }
    }
    return nullptr;
}

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotOfFocus() const {
    const HWND hFocus = ::GetFocus();
    for (const Hotspot& spot : s_hotspots) {
        if (hFocus != NULL && hFocus == ::GetDlgItem(m_hWnd, static_cast<int>(spot.nPlaceholderId))) { return &spot; }
    }
    return nullptr;
}

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotLitIn(UINT nPictureId) {
    for (const Hotspot& spot : s_hotspots) {
        if (spot.nLitPictureId == nPictureId) { return &spot; }
    }
    return nullptr;
}

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotForKey(UINT nKey) {
    for (const Hotspot& spot : s_hotspots) {
        for (UINT key : spot.nKeys) {
            if (key == 0) { break; }
            if (key == nKey) { return &spot; }
        }
    }
    return nullptr;
}
