// The launcher dialog's set-up, painting and drag icon.
#include "launcher_dlg.h"

#include <afxpriv.h>

#include "resource.h"

BEGIN_MESSAGE_MAP(CLauncherDlg, CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_MESSAGE(WM_KICKIDLE, OnKickIdle)
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_MESSAGE(WM_UPDATEUISTATE, OnUpdateUIState)
END_MESSAGE_MAP()

// 1001 is the picture control's id and no picture's, so the first mouse
// move always loads and swaps a picture in.
CLauncherDlg::CLauncherDlg(CWnd* pParent)
    : CDialog(IDD_LAUNCHER, pParent),
      m_nPictureId(IDC_PICTURE),
      m_bLitPicturesAsked(FALSE),
      m_ptLastMouse(-32768, -32768),
      m_pSpaceHotspot(NULL) {
    m_hIcon = AfxGetApp()->LoadIcon(IDI_LAUNCHER);
    EnableActiveAccessibility();
}

CLauncherDlg::~CLauncherDlg() = default;

void CLauncherDlg::DoDataExchange(CDataExchange*) {}

BOOL CLauncherDlg::OnInitDialog() {
    CDialog::OnInitDialog();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    // The hotspots come from the placeholders as the dialog laid them out,
    // so they follow the dialog-unit scaling.
    for (const Hotspot& spot : s_hotspots) {
        ::GetWindowRect(GetDlgItem(static_cast<int>(spot.nPlaceholderId))->GetSafeHwnd(), &(this->*spot.prc));
    }
    for (const Hotspot& spot : s_hotspots) { ScreenToClient(&(this->*spot.prc)); }

    // The placeholders take the keyboard focus for their buttons, in the
    // order of the template (Install, Browse, Exit), which has each start
    // a group of its own; as a row of push buttons they are one group, so
    // that the arrow keys move among them as Tab does. The focus starts on
    // Install, the first, which Enter runs.
    for (UINT nId : {IDC_HOT_BROWSE, IDC_HOT_EXIT}) {
        const HWND hPlaceholder = GetDlgItem(static_cast<int>(nId))->GetSafeHwnd();
        ::SetWindowLongA(hPlaceholder, GWL_STYLE, ::GetWindowLongA(hPlaceholder, GWL_STYLE) & ~WS_GROUP);
    }

    CString strTitle;
    strTitle.LoadString(IDS_WINDOW_TITLE);
    SetWindowText(strTitle);
    return TRUE;
}

// While minimised the window shows the application icon centred in its
// client area; otherwise the picture control paints the picture.
void CLauncherDlg::OnPaint() {
    if (!IsIconic()) {
        Default();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(&rect);
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
}

HCURSOR CLauncherDlg::OnQueryDragIcon() { return m_hIcon; }
