// Hover feedback: over a painted button the picture with that button lit
// and the hand pointer; elsewhere the plain picture and the class's arrow.
// The keyboard lights the button it moves the focus to once the focus cues
// show (the dialog manager turns them on at the first Tab or arrow key):
// the last input wins, and a mouse move to where the pointer already was
// (the system's own, after a window came or went) is no input.
//
// Pictures are never cached: each change loads the whole picture again and
// deletes the one it replaces, so at most two exist at a time. The picture
// control holds the one on show; m_bmpPicture holds a new one only between
// its load and its hand-over. Once the window is up, the lit pictures'
// bytes are read from the disc while the launcher is idle (OnKickIdle).
#include "launcher_dlg.h"

#include "resource.h"

void CLauncherDlg::OnMouseMove(UINT /*nFlags*/, CPoint point) {
    UINT nWanted = IDB_MENU_NORMAL;
    if (const Hotspot* spot = HotspotAt(point)) {
        // The hand is a shared resource cursor: the lookup creates nothing.
        SetCursor(LoadCursorA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(IDC_POINTER_HAND)));
        nWanted = spot->nLitPictureId;
    }
    const bool bMoved = point != static_cast<const POINT&>(m_ptLastMouse);
    m_ptLastMouse = point;
    if (bMoved) { SetPicture(nWanted); }
    Default();
}

LRESULT CLauncherDlg::OnNextDlgCtl(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    const LRESULT lResult = Default();
    LightFocus();
    return lResult;
}

LRESULT CLauncherDlg::OnUpdateUIState(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    const LRESULT lResult = Default();
    LightFocus();
    return lResult;
}

void CLauncherDlg::LightFocus() {
    if (SendMessage(WM_QUERYUISTATE) & UISF_HIDEFOCUS) { return; }
    if (const Hotspot* spot = HotspotOfFocus()) { SetPicture(spot->nLitPictureId); }
}

void CLauncherDlg::SetPicture(UINT nPictureId) {
    if (nPictureId == m_nPictureId) { return; }
    const Hotspot* pWasLit = HotspotLitIn(m_nPictureId);
    // Stored before the load, so a failed load is not retried until the
    // pointer moves into another region.
    m_nPictureId = nPictureId;
    ShowPicture();
    const Hotspot* pLit = HotspotLitIn(m_nPictureId);
    if (pWasLit != NULL) { NotifyWinEvent(EVENT_OBJECT_STATECHANGE, m_hWnd, OBJID_CLIENT, ChildOfHotspot(pWasLit)); }
    if (pLit != NULL) { NotifyWinEvent(EVENT_OBJECT_STATECHANGE, m_hWnd, OBJID_CLIENT, ChildOfHotspot(pLit)); }
}

void CLauncherDlg::ShowPicture() {
    CWnd* pPicture = GetDlgItem(IDC_PICTURE);
    HBITMAP hNew = LoadBitmapA(AfxGetInstanceHandle(), MAKEINTRESOURCEA(m_nPictureId));
    if (!m_bmpPicture.Attach(hNew)) { return; }
    // The old picture is fetched before the new one is set, and deleted only
    // once the control no longer shows it.
    HGDIOBJ hOld = reinterpret_cast<HGDIOBJ>(pPicture->SendMessage(STM_GETIMAGE, IMAGE_BITMAP, 0));
    CGdiObject* pOld = CGdiObject::FromHandle(hOld);
    pPicture->SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_bmpPicture.GetSafeHandle()));
    m_bmpPicture.Detach();
    if (pOld != nullptr) { pOld->DeleteObject(); }
}

LRESULT CLauncherDlg::OnKickIdle(WPARAM /*wParam*/, LPARAM /*lParam*/) {
    if (m_bLitPicturesAsked) { return FALSE; }
    m_bLitPicturesAsked = TRUE;
    WIN32_MEMORY_RANGE_ENTRY ranges[3];
    ULONG_PTR nRanges = 0;
    HINSTANCE hInstance = AfxGetResourceHandle();
    for (const Hotspot& spot : s_hotspots) {
        HRSRC hInfo = FindResourceA(hInstance, MAKEINTRESOURCEA(spot.nLitPictureId), RT_BITMAP);
        if (hInfo == NULL) { continue; }
        ranges[nRanges].VirtualAddress = LockResource(LoadResource(hInstance, hInfo));
        ranges[nRanges].NumberOfBytes = SizeofResource(hInstance, hInfo);
        ++nRanges;
    }
    // Only a hint: where it cannot be given, each picture is read when it
    // is first shown.
    if (nRanges != 0) { PrefetchVirtualMemory(GetCurrentProcess(), nRanges, ranges, 0); }
    return FALSE;
}
