// The launcher dialog: one window that is a picture with three painted
// buttons. The hotspot table maps the painted buttons to the placeholder
// controls that mark them, the pictures that show them lit, and the command
// and keys of each. The set-up, painting and hover feedback are in
// launcher/; the commands and the routing of clicks and keys to them in
// commands/.
#ifndef LAUNCHER_DLG_H
#define LAUNCHER_DLG_H

#include <afxwin.h>

class CLauncherDlg : public CDialog {
public:
    // pParent is the parent window; the application passes NULL.
    explicit CLauncherDlg(CWnd* pParent);
    ~CLauncherDlg() override;

    // A fresh key-down of Enter or I runs Install, of B runs Browse; an
    // auto-repeated one of these keys runs nothing. Either way the key is
    // taken (TRUE): it never reaches the dialog manager, so Enter never
    // becomes the OK command. Space presses the painted button that has
    // the focus, as a push button takes it: on its release, where its
    // press came while that button had the focus. Everything else goes on
    // to the dialog's standard keyboard handling (Escape cancels, F1 asks
    // for help, Tab, Shift+Tab and the arrows move the focus).
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Accessibility: the three painted buttons are the dialog's children
    // 1..3 in reading order (Install, Browse, Exit), each a push button
    // with its name, what it does and its key (from the string table, in
    // the user's language), its rectangle on the screen and its command
    // as the default action; the one that has the keyboard focus is
    // focused, the lit one hot-tracked. The dialog itself is described as
    // any dialog.
    HRESULT get_accChildCount(long* pcountChildren) override;
    HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild) override;
    HRESULT get_accName(VARIANT varChild, BSTR* pszName) override;
    HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription) override;
    HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole) override;
    HRESULT get_accState(VARIANT varChild, VARIANT* pvarState) override;
    HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut) override;
    HRESULT get_accFocus(VARIANT* pvarChild) override;
    HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction) override;
    HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild) override;
    HRESULT accDoDefaultAction(VARIANT varChild) override;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPaint();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    // Runs the command of the hotspot under the point (test order Install,
    // Exit, Browse), then passes the click on to the default procedure,
    // also when the command ended the dialog.
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // The keyboard focus moved (the dialog manager's Tab and arrows): the
    // focused button is lit where the focus cues show.
    afx_msg LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    // The focus cues came on (the keyboard moved the focus): the focused
    // button is lit.
    afx_msg LRESULT OnUpdateUIState(WPARAM wParam, LPARAM lParam);

    // Refuses while a top-level window of class "KORVA" exists; else starts
    // "Setup" at the launcher base and ends the dialog, or, where there is
    // no Setup, starts "Patch" there and stays open; says so where there is
    // neither, or where the one that is there cannot be started.
    void OnInstall();
    // Opens the launcher base in the file manager and ends the dialog; says
    // so and stays open where that fails.
    void OnBrowse();
    // Ends the dialog (CDialog::OnCancel).
    void OnExit();

    // Records the wanted picture; only a change goes on to ShowPicture,
    // and tells accessibility clients which button went out and which is
    // lit (EVENT_OBJECT_STATECHANGE).
    void SetPicture(UINT nPictureId);
    // Lights the button that has the focus, where the focus cues show.
    void LightFocus();
    // Loads the picture m_nPictureId and swaps it into the picture control.
    void ShowPicture();
    // The first time the dialog is idle once shown, asks for the lit
    // pictures' bytes to be read into memory (without waiting for them), so
    // that the first hover over each button does not wait for the disc.
    afx_msg LRESULT OnKickIdle(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // One painted button: its placeholder control (which holds the
    // keyboard focus for it), its rectangle member, the picture that shows
    // it lit, its command, the virtual-key codes that run the command (0
    // ends the list), and the strings of its name, description and key as
    // an accessibility client reads them. The table lists them in the
    // order in which a point is tested: Install, Exit, Browse.
    struct Hotspot {
        UINT nPlaceholderId;
        RECT CLauncherDlg::*prc;
        UINT nLitPictureId;
        void (CLauncherDlg::*pfnCommand)();
        UINT nKeys[2];
        UINT nNameId;
        UINT nDescriptionId;
        UINT nKeyNameId;
    };
    static const Hotspot s_hotspots[3];

    // The first hotspot whose rectangle holds the point, or NULL.
    const Hotspot* HotspotAt(POINT point) const;
    // The hotspot whose command the virtual key runs, or NULL.
    static const Hotspot* HotspotForKey(UINT nKey);
    // The hotspot of accessibility child nChild (1..3, in reading order:
    // top to bottom), or NULL for CHILDID_SELF and any other id.
    const Hotspot* HotspotOfChild(const VARIANT& varChild) const;
    // The accessibility child id (1..3) of a hotspot.
    LONG ChildOfHotspot(const Hotspot* pSpot) const;
    // The hotspot whose placeholder has the keyboard focus, or NULL.
    const Hotspot* HotspotOfFocus() const;
    // The hotspot lit in picture nPictureId, or NULL.
    static const Hotspot* HotspotLitIn(UINT nPictureId);

    // The launcher's own module path up to its first backslash: the drive
    // designator ("D:") for a launcher anywhere on a drive, empty for a
    // network path (or when the path cannot be had). Derived afresh on
    // every call.
    static CString LauncherBase();

    RECT m_rcInstall;  // hotspots, in client pixels; set by OnInitDialog
    RECT m_rcBrowse;
    RECT m_rcExit;
    CBitmap m_bmpPicture;      // a newly loaded picture, only during a swap
    HICON m_hIcon;             // the application icon (shared, never destroyed)
    UINT m_nPictureId;         // the picture shown or to be shown
    BOOL m_bLitPicturesAsked;  // OnKickIdle has asked for the lit pictures
    CPoint m_ptLastMouse;      // where the last mouse move was (client)
    // The button that had the focus when Space went down, until Space
    // comes up; NULL for none.
    const Hotspot* m_pSpaceHotspot;
};

#endif
