// The hotspot table: the three painted buttons in test order.
#include "launcher_dlg.h"

#include "resource.h"

const CLauncherDlg::Hotspot CLauncherDlg::s_hotspots[3] = {
    {IDC_HOT_INSTALL, &CLauncherDlg::m_rcInstall, IDB_MENU_INSTALL},
    {IDC_HOT_EXIT, &CLauncherDlg::m_rcExit, IDB_MENU_EXIT},
    {IDC_HOT_BROWSE, &CLauncherDlg::m_rcBrowse, IDB_MENU_BROWSE},
};

const CLauncherDlg::Hotspot* CLauncherDlg::HotspotAt(POINT point) const {
    for (const Hotspot& spot : s_hotspots) {
        if (PtInRect(&(this->*spot.prc), point)) {
            return &spot;
        }
    }
    return nullptr;
}
