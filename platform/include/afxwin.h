// The class library for Win32 dialog applications: the application and
// thread objects, windows and dialogs with message maps, GDI wrappers,
// message boxes and the program entry. Include this, as an MFC program
// does; it brings in windows.h, the library's resource ids (afxres.h) and
// CString (afx.h).
//
// One GUI thread. Every object here belongs to that thread.
//
// Window objects. A CWnd is "permanent" for a window that the library
// created or subclassed (CDialog::DoModal, SubclassWindow) or that was
// Attach-ed: FromHandle gives that object for as long as it is attached.
// For any other window FromHandle (and GetDlgItem) gives a temporary CWnd
// that the library owns and deletes; the same applies to
// CGdiObject::FromHandle. Temporary objects live until the message pump
// (CWinThread::PumpMessage, also inside a modal loop) next fetches a
// message while no window procedure of the library is running, that is:
// until the handling of the current message has completed. Keep no
// temporary pointer beyond that.
//
// Window messages of a permanent subclassed window go through the message
// map (OnWndMsg) before the window's previous procedure (Default,
// DefWindowProc). WM_COMMAND goes to OnCommand and OnCmdMsg; a dialog hands
// a command it has no entry for on to the application object (that is how
// ID_HELP reaches CWinApp::OnHelp). When the thread's main window is
// destroyed, m_pMainWnd becomes NULL and the application's thread posts
// WM_QUIT (PostQuitMessage(0)).
//
// Errors: the Win32 convention of the wrapped call (FALSE, NULL, -1);
// programmer errors assert. CString throws std::bad_alloc when memory runs
// out (afx.h).
#ifndef AFXWIN_H
#define AFXWIN_H

#include "afx.h"
#include "afxres.h"
#include "oleacc.h"
#include "windows.h"

#include "afxmsg_.h"

class CWnd;
class CDialog;
class CDataExchange;

// ---------------------------------------------------------------------------
// Points

class CPoint : public tagPOINT {
public:
    CPoint() : tagPOINT{0, 0} {}
    CPoint(int initX, int initY) : tagPOINT{initX, initY} {}
    CPoint(POINT initPt) : tagPOINT(initPt) {}
    BOOL operator==(POINT point) const { return x == point.x && y == point.y; }
    BOOL operator!=(POINT point) const { return x != point.x || y != point.y; }
};

// ---------------------------------------------------------------------------
// Command targets: objects with a message map

class CCmdTarget : public CObject {
public:
    // Calls the handler of this object's map (or its bases' maps) for the
    // command nID with notification code nCode. TRUE when one ran.
    virtual BOOL OnCmdMsg(UINT nID, int nCode);

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
    // The first entry for the message, code and id in this object's map,
    // then its bases' maps; NULL where none matches. Window messages are
    // looked up with code and id 0.
    const AFX_MSGMAP_ENTRY* FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;
};

// ---------------------------------------------------------------------------
// The thread and the application

class CWinThread : public CCmdTarget {
public:
    CWinThread();

    // The main window: message boxes are owned by it, F1 is sent to it as
    // ID_HELP, and its destruction ends the thread's message loop. Cleared
    // by the library when that window is destroyed.
    CWnd* m_pMainWnd;
    // The message the pump took last (PumpMessage, also in modal loops).
    MSG m_msgCur;

    virtual BOOL InitInstance();
    // The message loop: pumps until WM_QUIT, then returns ExitInstance().
    virtual int Run();
    // Offers a message taken from the queue to the windows from its target
    // up to the main window (CWnd::WalkPreTranslateTree). TRUE: handled,
    // neither translated nor dispatched.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Takes one message (waiting for it), offers it to PreTranslateMessage
    // and otherwise translates and dispatches it. FALSE for WM_QUIT.
    virtual BOOL PumpMessage();
    // The exit code of the WM_QUIT the pump took last; 0 when its last
    // message was another one (a dialog-based application ends with 0).
    virtual int ExitInstance();
    virtual CWnd* GetMainWnd();
};

class CWinApp : public CWinThread {
public:
    // Makes this object the module's one application and thread object
    // (AfxGetApp, AfxGetThread) until it is destroyed. With a NULL name the
    // application name is derived at start-up (AfxWinInit).
    explicit CWinApp(LPCTSTR lpszAppName = NULL);
    ~CWinApp() override;

    // Stored by AfxWinInit.
    HINSTANCE m_hInstance;
    HINSTANCE m_hPrevInstance;
    LPTSTR m_lpCmdLine;
    int m_nCmdShow;

    // Derived by AfxWinInit from the executable's path, where not set yet:
    // the executable's file name without folder and extension; the string
    // AFX_IDS_APP_TITLE where it can be loaded, else the executable name;
    // the path with ".HLP" in place of the extension; the executable name
    // with ".INI" (never read or written). Only a dot in the file name
    // itself counts as an extension.
    LPCTSTR m_pszAppName;
    LPCTSTR m_pszExeName;
    LPCTSTR m_pszHelpFilePath;
    LPCTSTR m_pszProfileName;

    virtual BOOL InitApplication();
    BOOL InitInstance() override;

    // The icon nIDResource of the current resource handle (shared; never
    // destroy it).
    HICON LoadIcon(UINT nIDResource) const;
    // The 3D control look: Windows 4.0 and later draw it themselves, so
    // this returns TRUE at once there; earlier versions have no support for
    // it on this platform and get FALSE.
    BOOL Enable3dControlsStatic();

    // Starts the help engine on m_pszHelpFilePath for the main window;
    // where it cannot be started, shows AFX_IDP_FAILED_TO_LAUNCH_HELP.
    virtual void WinHelp(DWORD_PTR dwData, UINT nCmd = HELP_CONTEXT);
    // Shows a message box by the library's convention (AfxMessageBox).
    virtual int DoMessageBox(LPCTSTR lpszPrompt, UINT nType, UINT nIDPrompt);

    // ID_HELP: help on the main window's help context (WM_COMMANDHELP;
    // a dialog answers HID_BASE_RESOURCE + its template id).
    afx_msg void OnHelp();

private:
    friend BOOL AFXAPI AfxWinInit(HINSTANCE, HINSTANCE, LPTSTR, int);
    // Derives the names that are still unset.
    void SetCurrentHandles();

    std::string m_strAppName;
    std::string m_strExeName;
    std::string m_strHelpFilePath;
    std::string m_strProfileName;

    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// Windows

// Sent by CWinApp::OnHelp to the main window: lParam 0; a window with a
// help context starts help on it and answers TRUE.
#define WM_COMMANDHELP 0x0365

class CWnd : public CCmdTarget {
public:
    CWnd();
    // Destroys the window if this object is still its permanent object.
    ~CWnd() override;

    HWND m_hWnd;

    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The permanent object of hWnd, else a temporary one; NULL for NULL.
    static CWnd* FromHandle(HWND hWnd);
    // The permanent object of hWnd, or NULL.
    static CWnd* FromHandlePermanent(HWND hWnd);
    // Makes this the permanent object of hWnd (FALSE for NULL or a window
    // that has one); its messages are not routed through the map.
    BOOL Attach(HWND hWndNew);
    // Lets go of the window (giving a subclassed one its previous window
    // procedure back) without destroying it; returns it.
    HWND Detach();
    // Attach, and route the window's messages through this object's map;
    // Default() then calls the window's previous procedure.
    BOOL SubclassWindow(HWND hWnd);

    // Offers pMsg to PreTranslateMessage of each permanent object from the
    // message's window up through its parents, ending at hWndStop or at
    // the top-level window. TRUE as soon as one returns TRUE.
    static BOOL WalkPreTranslateTree(HWND hWndStop, MSG* pMsg);
    virtual BOOL PreTranslateMessage(MSG* pMsg);

    virtual BOOL DestroyWindow();

    DWORD GetStyle() const;
    DWORD GetExStyle() const;
    // The child with the id (a temporary or permanent object), or NULL.
    CWnd* GetDlgItem(int nID) const;
    CWnd* GetParent() const;
    // WM_SETICON with ICON_BIG (bBigIcon) or ICON_SMALL; the previous icon.
    HICON SetIcon(HICON hIcon, BOOL bBigIcon);
    void SetWindowText(LPCTSTR lpszString);
    int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const;
    void GetWindowText(CString& rString) const;
    BOOL IsIconic() const;
    BOOL IsWindowVisible() const;
    BOOL IsWindowEnabled() const;
    BOOL ShowWindow(int nCmdShow);
    BOOL EnableWindow(BOOL bEnable = TRUE);
    void GetClientRect(LPRECT lpRect) const;
    void GetWindowRect(LPRECT lpRect) const;
    void ScreenToClient(LPPOINT lpPoint) const;
    // Both corners; left and right swap for a right-to-left window.
    void ScreenToClient(LPRECT lpRect) const;
    void ClientToScreen(LPPOINT lpPoint) const;
    void ClientToScreen(LPRECT lpRect) const;
    BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

    // Centres a top-level window in the work area of the monitor that holds
    // it, or over pAlternateOwner (else its owner) where that is visible and
    // not minimised, and then moves it back inside the work area: an edge
    // before the area's start goes to the start, else an edge beyond its
    // end goes to the end. Size, stacking order and activation stay.
    void CenterWindow(CWnd* pAlternateOwner = NULL);

    // Runs DoDataExchange: bSaveAndValidate TRUE reads the controls, FALSE
    // fills them.
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    // A modal loop on the thread's pump until EndModalLoop (or the window
    // goes); returns the result given there, -1 on WM_QUIT (which is posted
    // again). Shows the window when it is still hidden once the queue is
    // empty.
    int RunModalLoop();
    virtual BOOL ContinueModal();
    virtual void EndModalLoop(int nResult);

    // Accessibility. After EnableActiveAccessibility the window answers
    // WM_GETOBJECT for OBJID_CLIENT with the object of this CWnd, whose
    // IAccessible members call the virtual members below of the same name.
    // Each of these answers as the system's standard object of the window
    // does (CreateStdAccessibleObject, made on first use); a class
    // overrides those it describes itself, such as windowless parts given
    // as simple children 1..n. The object lets go of this CWnd when it is
    // destroyed; a client that still holds it then gets E_FAIL.
    void EnableActiveAccessibility();
    virtual HRESULT get_accChildCount(long* pcountChildren);
    virtual HRESULT get_accChild(VARIANT varChild, IDispatch** ppdispChild);
    virtual HRESULT get_accName(VARIANT varChild, BSTR* pszName);
    virtual HRESULT get_accDescription(VARIANT varChild, BSTR* pszDescription);
    virtual HRESULT get_accRole(VARIANT varChild, VARIANT* pvarRole);
    virtual HRESULT get_accState(VARIANT varChild, VARIANT* pvarState);
    virtual HRESULT get_accKeyboardShortcut(VARIANT varChild, BSTR* pszKeyboardShortcut);
    virtual HRESULT get_accFocus(VARIANT* pvarChild);
    virtual HRESULT get_accDefaultAction(VARIANT varChild, BSTR* pszDefaultAction);
    virtual HRESULT accLocation(long* pxLeft, long* pyTop, long* pcxWidth, long* pcyHeight, VARIANT varChild);
    virtual HRESULT accDoDefaultAction(VARIANT varChild);

protected:
    // Makes m_pStdObject, the standard object of the window, where it is
    // not made yet; S_OK once it is there.
    HRESULT EnsureStdObj();
    IAccessible* m_pStdObject;

    // The current message (the one the library's window procedure is
    // handling on this thread) passed to the previous window procedure.
    LRESULT Default();
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The message map's handler for the message; FALSE where there is none.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
    // The previous window procedure (DefWindowProcA where there is none).
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: OnCmdMsg with the id and notification code.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual void DoDataExchange(CDataExchange* pDX);

    // The standard handlers: each passes its message to Default().
    afx_msg void OnPaint();
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg HCURSOR OnQueryDragIcon();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    // WM_NCDESTROY: the main-window bookkeeping, Default(), then the object
    // lets go of the window.
    afx_msg void OnNcDestroy();

    WNDPROC m_pfnSuper;
    UINT m_nFlags;
    int m_nModalResult;

private:
    // The object WM_GETOBJECT hands out (EnableActiveAccessibility).
    IAccessible* m_pAccessible;

    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
    friend class CDialog;
    DECLARE_MESSAGE_MAP()
};

// The window procedure of subclassed windows: the permanent object's
// WindowProc with the message as the current message.
LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
};

// A modal dialog from a template of the current resource handle.
class CDialog : public CWnd {
public:
    // nIDTemplate is also the dialog's help id (m_nIDHelp).
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);

    // Creates the dialog from its template (owned by the parent, else the
    // main window where that has a window; an enabled owner is disabled
    // meanwhile), calls OnInitDialog, centres it after that (see below) and
    // runs the modal loop until EndDialog; then hides and destroys the
    // window, enables the owner again and returns the result of EndDialog.
    // -1 when the template is missing or the window cannot be created.
    //
    // Centring: right after OnInitDialog the window is centred
    // (CenterWindow) when it was hidden before, is still neither visible nor
    // a child, was not moved by OnInitDialog, has no owner or a disabled
    // one, and its template has none of DS_CENTER, DS_CENTERMOUSE and
    // DS_ABSALIGN and the position 0, 0. The dialog manager then shows a
    // template with WS_VISIBLE.
    virtual int DoModal();
    // UpdateData(FALSE); TRUE.
    virtual BOOL OnInitDialog();
    // Ends the dialog and its modal loop with nResult; DoModal returns it
    // once the message in hand has been handled.
    void EndDialog(int nResult);

    // F1 (without Shift, Ctrl or Alt) for the main window or one of its
    // children is sent to the main window as the command ID_HELP and taken;
    // otherwise key and mouse messages go to the dialog manager
    // (IsDialogMessageA), whose result is returned.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // A command without an entry of the dialog's map goes on to the
    // application object.
    BOOL OnCmdMsg(UINT nID, int nCode) override;

    UINT m_nIDHelp;

protected:
    // IDOK: UpdateData(TRUE), then EndDialog(IDOK).
    virtual void OnOK();
    // IDCANCEL (also Escape and the close request): EndDialog(IDCANCEL).
    virtual void OnCancel();
    // WM_COMMANDHELP: help on HID_BASE_RESOURCE + m_nIDHelp.
    afx_msg LRESULT OnCommandHelp(WPARAM wParam, LPARAM lParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;

private:
    static INT_PTR CALLBACK DialogProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL HandleInitDialog(HWND hWnd);
    void CenterAfterInitDialog(const RECT& rcBefore);

    BOOL m_bTemplateAutoCenter;

    DECLARE_MESSAGE_MAP()
};

// ---------------------------------------------------------------------------
// GDI

class CGdiObject : public CObject {
public:
    CGdiObject();
    // Deletes the object it holds.
    ~CGdiObject() override;

    HGDIOBJ m_hObject;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    operator HGDIOBJ() const { return m_hObject; }

    // The object that holds hObject (Attach), else a temporary wrapper that
    // the library deletes without deleting hObject; NULL for NULL.
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    // Holds hObject (which it will delete), deleting any object held
    // before; FALSE for NULL. hObject must not be held by another wrapper.
    BOOL Attach(HGDIOBJ hObject);
    // Lets go of the handle without deleting it; returns it.
    HGDIOBJ Detach();
    // Deletes the object it holds (::DeleteObject) and lets go of it;
    // FALSE when it holds none or the deletion fails.
    BOOL DeleteObject();
};

class CBitmap : public CGdiObject {
public:
    // Loads the bitmap nIDResource of the current resource handle and holds
    // it; FALSE when it cannot be loaded.
    BOOL LoadBitmap(UINT nIDResource);
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CDC : public CObject {
public:
    CDC();
    HDC m_hDC;
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
};

// BeginPaint on construction, EndPaint on destruction.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    PAINTSTRUCT m_ps;

protected:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------
// Global functions

CWinApp* AFXAPI AfxGetApp();
CWinThread* AFXAPI AfxGetThread();
// The thread's main window, or NULL.
CWnd* AFXAPI AfxGetMainWnd();
// The application name (m_pszAppName), or NULL without an application.
LPCTSTR AFXAPI AfxGetAppName();
// Set by AfxWinInit to its instance; resources are loaded from the resource
// handle.
HINSTANCE AFXAPI AfxGetInstanceHandle();
HINSTANCE AFXAPI AfxGetResourceHandle();
void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource);

// A message box with the application name as caption, owned by the main
// window, with MB_ICONEXCLAMATION added where nType names no icon. The
// help id is accepted for compatibility; the platform's boxes offer no
// help. The second form loads the text from the string table; a help id
// of -1 stands for idPrompt.
int AFXAPI AfxMessageBox(LPCTSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AFXAPI AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = static_cast<UINT>(-1));

// Adds SEM_FAILCRITICALERRORS and SEM_NOOPENFILEERRORBOX to the error mode,
// makes hInstance the instance and resource handle, stores the arguments in
// the application and derives its names.
BOOL AFXAPI AfxWinInit(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);
// Releases what the library holds for the run: temporary objects and a
// WM_QUIT still queued, so that the next AfxWinMain of the same process
// starts afresh.
void AFXAPI AfxWinTerm();
// AfxWinInit, InitApplication, InitInstance; Run when InitInstance returns
// TRUE, else destroys a remaining main window and calls ExitInstance;
// AfxWinTerm. Returns the result of Run or ExitInstance, -1 when start-up
// fails.
int AFXAPI AfxWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPTSTR lpCmdLine, int nCmdShow);

// The program entry of a library application: AfxWinMain.
extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd);

#endif
