// Message maps: the tables that bind window messages and commands to member
// functions, checked by the compiler. Included by afxwin.h.
//
// A class that handles messages writes DECLARE_MESSAGE_MAP() in its
// declaration and, in one source file,
//     BEGIN_MESSAGE_MAP(CMyDlg, CDialog)
//         ON_WM_PAINT()
//         ON_COMMAND(ID_HELP, CWinApp::OnHelp)
//     END_MESSAGE_MAP()
// Each entry names the handler through the class being mapped (a base
// class's member may be named as Base::Member); a handler whose signature
// does not fit its entry does not compile. Lookup takes the first matching
// entry of the class's own map, then of its base class's map, and so on.
#ifndef AFXMSG__H
#define AFXMSG__H

// The notification code of WM_COMMAND that ON_COMMAND entries answer: a
// menu item, an accelerator, a button click or the dialog manager's IDOK and
// IDCANCEL.
#define CN_COMMAND 0

class CCmdTarget;
class CWnd;
class CPoint;

// Which member of AFX_PMSG_HANDLER an entry holds, and so how the handler
// is called.
enum AfxSig : UINT_PTR {
    AfxSig_end = 0,   // the end of a map
    AfxSig_cmd_v,     // void (CCmdTarget::*)(): ON_COMMAND
    AfxSig_v_v,       // void (CWnd::*)(): WM_PAINT, WM_CLOSE, WM_DESTROY
    AfxSig_h_v,       // HCURSOR (CWnd::*)(): WM_QUERYDRAGICON, result is the handle
    AfxSig_v_u_pt,    // void (CWnd::*)(UINT nFlags, CPoint point): mouse messages
    AfxSig_l_w_l,     // LRESULT (CWnd::*)(WPARAM, LPARAM): ON_MESSAGE, result as returned
};

union AFX_PMSG_HANDLER {
    void (CCmdTarget::*pfn_cmd_v)();
    void (CWnd::*pfn_v_v)();
    HCURSOR (CWnd::*pfn_h_v)();
    void (CWnd::*pfn_v_u_pt)(UINT, CPoint);
    LRESULT (CWnd::*pfn_l_w_l)(WPARAM, LPARAM);
};

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // the window message (WM_COMMAND for commands)
    UINT nCode;      // the command's notification code; 0 for window messages
    UINT nID;        // the first command id of the entry; 0 for window messages
    UINT nLastID;    // the last command id of the entry; 0 for window messages
    UINT_PTR nSig;   // an AfxSig: which handler member is set
    AFX_PMSG_HANDLER pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();  // the base class's map; NULL at the root
    const AFX_MSGMAP_ENTRY* lpEntries;     // ends with an AfxSig_end entry
};

#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const AFX_MSGMAP* GetThisMessageMap();              \
    const AFX_MSGMAP* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() {                            \
        using ThisClass [[maybe_unused]] = theClass;                             \
        using TheBaseClass = baseClass;                                          \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

#define END_MESSAGE_MAP()                                                       \
            {0, 0, 0, 0, AfxSig_end, {}}                                        \
        };                                                                      \
        static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
        return &messageMap;                                                     \
    }

// Commands
#define ON_COMMAND(id, memberFxn)                                                       \
    {WM_COMMAND, CN_COMMAND, static_cast<UINT>(id), static_cast<UINT>(id), AfxSig_cmd_v, \
     {.pfn_cmd_v = static_cast<void (CCmdTarget::*)()>(&ThisClass::memberFxn)}},

// Any window message, handled as LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn)                  \
    {static_cast<UINT>(message), 0, 0, 0, AfxSig_l_w_l,  \
     {.pfn_l_w_l = static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::memberFxn)}},

// Window messages, each to its standard handler name
#define ON_WM_PAINT() \
    {WM_PAINT, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnPaint)}},
#define ON_WM_CLOSE() \
    {WM_CLOSE, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnClose)}},
#define ON_WM_DESTROY() \
    {WM_DESTROY, 0, 0, 0, AfxSig_v_v, {.pfn_v_v = static_cast<void (CWnd::*)()>(&ThisClass::OnDestroy)}},
#define ON_WM_QUERYDRAGICON()                   \
    {WM_QUERYDRAGICON, 0, 0, 0, AfxSig_h_v,     \
     {.pfn_h_v = static_cast<HCURSOR (CWnd::*)()>(&ThisClass::OnQueryDragIcon)}},
#define ON_WM_MOUSEMOVE()                       \
    {WM_MOUSEMOVE, 0, 0, 0, AfxSig_v_u_pt,      \
     {.pfn_v_u_pt = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnMouseMove)}},
#define ON_WM_LBUTTONDOWN()                     \
    {WM_LBUTTONDOWN, 0, 0, 0, AfxSig_v_u_pt,    \
     {.pfn_v_u_pt = static_cast<void (CWnd::*)(UINT, CPoint)>(&ThisClass::OnLButtonDown)}},

#endif
