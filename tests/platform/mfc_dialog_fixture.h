// The class library's dialog on the headless desktop, for the tests of
// CDialog and CWnd: an application object whose map takes ID_HELP and a
// command of its own, the launcher's own dialog template in a CDialog that
// records what it is offered (mouse, commands, keys through
// PreTranslateMessage, a control's permanent object), and a fixture that
// starts a fresh headless desktop and the application for each test.
#ifndef TESTS_PLATFORM_MFC_DIALOG_FIXTURE_H
#define TESTS_PLATFORM_MFC_DIALOG_FIXTURE_H

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxwin.h"
#include "headless_backend.h"
#include "help_engine.h"
#include "launcher_size.h"
#include "resource.h"

constexpr UINT kTestCommand = 4242;
constexpr UINT kAppCommand = 4343;
constexpr UINT kSumMessage = WM_USER + 5;
// The launcher window at 96 DPI.
constexpr int kWidth = test_support::kLauncherWidth;
constexpr int kHeight = test_support::kLauncherHeight;

class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Test App") {}
    int appCommands = 0;

protected:
    afx_msg void OnAppCommand() { ++appCommands; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestApp, CWinApp)
ON_COMMAND(ID_HELP, CWinApp::OnHelp)
ON_COMMAND(kAppCommand, OnAppCommand)
END_MESSAGE_MAP()

// A control's permanent object that records (and may take) what it is
// offered.
class ControlWnd : public CWnd {
public:
    std::vector<std::string>* log = nullptr;
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        log->push_back("control " + std::to_string(pMsg->wParam));
        return pMsg->wParam == 'Z';
    }
};

class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_LAUNCHER) {}
    using CDialog::m_pParentWnd;

    std::function<void(TestDlg&)> onInit;
    std::vector<std::string> log;
    bool visibleDuringInit = true;
    std::vector<CPoint> moves;
    std::vector<CPoint> presses;
    int commands = 0;
    ControlWnd control;

    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        visibleDuringInit = IsWindowVisible();
        control.log = &log;
        control.Attach(::GetDlgItem(m_hWnd, IDC_HOT_INSTALL));
        if (onInit) onInit(*this);
        return TRUE;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) log.push_back("dialog " + std::to_string(pMsg->wParam));
        return CDialog::PreTranslateMessage(pMsg);
    }
    using CDialog::OnCancel;

protected:
    afx_msg void OnMouseMove(UINT, CPoint point) {
        moves.push_back(point);
        Default();
    }
    afx_msg void OnLButtonDown(UINT, CPoint point) {
        presses.push_back(point);
        Default();
    }
    afx_msg HCURSOR OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(static_cast<intptr_t>(0x1234)); }
    afx_msg void OnTestCommand() { ++commands; }
    afx_msg LRESULT OnSum(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDlg, CDialog)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_QUERYDRAGICON()
ON_COMMAND(kTestCommand, OnTestCommand)
ON_MESSAGE(kSumMessage, OnSum)
END_MESSAGE_MAP()

// A fresh headless desktop for each test, with the application object
// started on the test executable (whose resources are the launcher's).
class DialogTest : public ::testing::Test {
public:
    void StartDesktop(display::headless::Config config = {}) {
        auto next = std::make_unique<display::headless::HeadlessBackend>(config);
        display::Install(next.get());
        Backend() = std::move(next);
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    }
    void SetUp() override { StartDesktop(); }
    void TearDown() override {
        shell::SetHelpRecorder({});
        AfxWinTerm();
    }
    display::headless::HeadlessBackend& desktop() { return *Backend(); }
    static std::unique_ptr<display::headless::HeadlessBackend>& Backend() {
        static std::unique_ptr<display::headless::HeadlessBackend> backend;
        return backend;
    }
    // Runs `step` inside the dialog's modal loop, as the next script step.
    void During(std::function<void()> step) { desktop().run(std::move(step)); }
    static RECT WindowRect(HWND hWnd) {
        RECT r{};
        ::GetWindowRect(hWnd, &r);
        return r;
    }

    TestApp app;
};

#endif
