// CDialog: the modal run (DoModal), ending it (EndDialog, OnOK, OnCancel),
// the dialog's keyboard filter with the F1 key, and command routing on to
// the application.
#include <cstddef>
#include <cstdint>
#include <span>

#include "afx_state.h"
#include "resource_bytes.h"

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
ON_MESSAGE(WM_COMMANDHELP, OnCommandHelp)
END_MESSAGE_MAP()

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDHelp(nIDTemplate), m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd), m_bTemplateAutoCenter(FALSE) {}

namespace {

// The top-level window that owns a modal dialog: the parent given, else the
// main window where it has a window of its own.
HWND ModalOwner(CWnd* parent, const CDialog* dialog) {
    CWnd* candidate = parent ? parent : AfxGetMainWnd();
    if (candidate == dialog) candidate = nullptr;
    HWND window = candidate ? candidate->m_hWnd : nullptr;
    return window ? ::GetAncestor(window, GA_ROOT) : nullptr;
}

// Whether a template leaves the placement to the library: none of the
// centring or absolute styles and the position 0, 0. Reads DLGTEMPLATE and
// DLGTEMPLATEEX alike; a template too short to hold them does not (the
// dialog manager refuses it).
bool TemplateAllowsCentring(std::span<const std::byte> dialogTemplate) {
    resource_bytes::Reader signature(dialogTemplate);
    const bool extended = signature.u16() == 1 && signature.u16() == 0xFFFF;
    resource_bytes::Reader styleField(dialogTemplate, extended ? 12 : 0);
    resource_bytes::Reader position(dialogTemplate, extended ? 18 : 10);
    const DWORD style = styleField.u32();
    const short x = position.i16();
    const short y = position.i16();
    return styleField.ok() && position.ok() && (style & (DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN)) == 0 && x == 0 &&
           y == 0;
}

}  // namespace

int CDialog::DoModal() {
    HINSTANCE resources = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(resources, MAKEINTRESOURCEA(m_nIDTemplate), RT_DIALOG);
    const void* dialogTemplate = found ? ::LockResource(::LoadResource(resources, found)) : nullptr;
    if (!dialogTemplate) return -1;
    m_bTemplateAutoCenter =
        TemplateAllowsCentring({static_cast<const std::byte*>(dialogTemplate), ::SizeofResource(resources, found)});

    HWND owner = ModalOwner(m_pParentWnd, this);
    const bool disabledOwner = owner && ::IsWindowEnabled(owner);
    if (disabledOwner) ::EnableWindow(owner, FALSE);

    // The modal state holds from before creation, so that OnInitDialog may
    // already end the dialog.
    m_nModalResult = -1;
    m_nFlags |= mfc::kWndContinueModal;
    HWND created = ::CreateDialogIndirectParamA(resources, static_cast<LPCDLGTEMPLATEA>(dialogTemplate), owner,
                                                &CDialog::DialogProc, reinterpret_cast<LPARAM>(this));
    int result = -1;
    if (created && m_hWnd == created) {
        result = (m_nFlags & mfc::kWndContinueModal) ? RunModalLoop() : m_nModalResult;
        if (m_hWnd)
            ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                           SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    m_nFlags &= ~mfc::kWndContinueModal;
    if (disabledOwner) ::EnableWindow(owner, TRUE);
    if (owner && created && ::GetActiveWindow() == created) ::SetActiveWindow(owner);
    if (m_hWnd) DestroyWindow();
    else if (created && ::IsWindow(created)) ::DestroyWindow(created);
    return result;
}

void CDialog::EndDialog(int nResult) {
    EndModalLoop(nResult);
    if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

void CDialog::OnOK() {
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::OnCmdMsg(UINT nID, int nCode) {
    if (CWnd::OnCmdMsg(nID, nCode)) return TRUE;
    if (nCode != CN_COMMAND) return FALSE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode);
}

LRESULT CDialog::OnCommandHelp(WPARAM /*wParam*/, LPARAM lParam) {
    if (lParam == 0 && m_nIDHelp != 0) lParam = static_cast<LPARAM>(HID_BASE_RESOURCE + m_nIDHelp);
    CWinApp* app = AfxGetApp();
    if (lParam == 0 || !app) return FALSE;
    app->WinHelp(static_cast<DWORD_PTR>(lParam));
    return TRUE;
}

namespace {

bool KeyDown(int virtualKey) { return ::GetKeyState(virtualKey) < 0; }

// F1 alone, for the main window or one of its children: what the help
// command is made of. Taken here, before the dialog manager, as a filter of
// the messages of dialog boxes.
bool IsHelpKeyForMainWindow(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_F1) return false;
    if (KeyDown(VK_SHIFT) || KeyDown(VK_CONTROL) || KeyDown(VK_MENU)) return false;
    CWnd* mainWnd = AfxGetMainWnd();
    HWND main = mainWnd ? mainWnd->m_hWnd : nullptr;
    return main && (msg.hwnd == main || ::IsChild(main, msg.hwnd));
}

}  // namespace

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (IsHelpKeyForMainWindow(*pMsg)) {
        AfxGetMainWnd()->SendMessage(WM_COMMAND, ID_HELP, 0);
        return TRUE;
    }
    const bool key = pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST;
    const bool mouse = pMsg->message >= WM_MOUSEFIRST && pMsg->message <= WM_MOUSELAST;
    if (!m_hWnd || !(key || mouse)) return FALSE;
    return ::IsDialogMessageA(m_hWnd, pMsg);
}
