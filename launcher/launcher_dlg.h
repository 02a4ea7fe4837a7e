// The launcher dialog: one window that is a picture with three painted
// buttons. The hotspot table maps the painted buttons to the placeholder
// controls that mark them and to the pictures that show them lit.
#ifndef LAUNCHER_DLG_H
#define LAUNCHER_DLG_H

#include <afxwin.h>

class CLauncherDlg : public CDialog {
public:
    // pParent is the parent window; the application passes NULL.
    explicit CLauncherDlg(CWnd* pParent);
    ~CLauncherDlg() override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);

    // Records the wanted picture; only a change goes on to ShowPicture.
    void SetPicture(UINT nPictureId);
    // Loads the picture m_nPictureId and swaps it into the picture control.
    void ShowPicture();

    DECLARE_MESSAGE_MAP()

private:
    // One painted button: its placeholder control, its rectangle member and
    // the picture that shows it lit. The table lists them in the order in
    // which a point is tested: Install, Exit, Browse.
    struct Hotspot {
        UINT nPlaceholderId;
        RECT CLauncherDlg::*prc;
        UINT nLitPictureId;
    };
    static const Hotspot s_hotspots[3];

    // The first hotspot whose rectangle holds the point, or NULL.
    const Hotspot* HotspotAt(POINT point) const;

    RECT m_rcInstall;       // hotspots, in client pixels; set by OnInitDialog
    RECT m_rcBrowse;
    RECT m_rcExit;
    CBitmap m_bmpPicture;   // a newly loaded picture, only during a swap
    HICON m_hIcon;          // the application icon (shared, never destroyed)
    UINT m_nPictureId;      // the picture shown or to be shown
};

#endif
