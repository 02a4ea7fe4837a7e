// CDialog and CWnd on the headless desktop, with the launcher's own dialog
// template: centring in the work area after OnInitDialog (and when it must
// not happen), message-map dispatch, command routing on to the application,
// the PreTranslateMessage walk from a control up to the dialog, the ways a
// dialog ends (Escape, the close request, IDOK), F1 help and Shift+F1, the
// main window's end, and the temporary GDI wrappers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "afxwin.h"
#include "handle_maps.h"
#include "headless_backend.h"
#include "help_engine.h"
#include "module_table.h"
#include "resource.h"

namespace {

// kAppCommand is in TestApp's map and not in TestDlg's, so a dialog reaches it only by routing on
// to the application.
constexpr UINT kTestCommand = 4242;
constexpr UINT kAppCommand = 4343;
// Handled by OnSum in TestDlg and in SumWnd, which return wParam + lParam: 2 + 40 and 40 + 2 both
// give 42.
constexpr UINT kSumMessage = WM_USER + 5;
// The launcher window at 96 DPI.
constexpr int kWidth = 482;
// The window's outer size; centring subtracts its halves, 482 / 2 = 241 and 363 / 2 = 181 after
// truncation.
constexpr int kHeight = 363;

// The application object: its name is the caption AfxMessageBox uses, and its map sends ID_HELP to
// CWinApp::OnHelp.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Test App") {}
    // Counts kAppCommand commands that routing passed on from the dialog to the application.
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
    // Points at the dialog's log; TestDlg::OnInitDialog sets it before attaching the control, and
    // a key-down must not reach PreTranslateMessage before then.
    std::vector<std::string>* log = nullptr;
    // Logs each key-down and returns TRUE only for 'Z', which stops the walk so the dialog never
    // sees it; any other message returns FALSE without logging.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message != WM_KEYDOWN) return FALSE;
        log->push_back("control " + std::to_string(pMsg->wParam));
        return pMsg->wParam == 'Z';
    }
};

// Runs the launcher's template and records what reaches it; tests read these members back after
// DoModal returns.
class TestDlg : public CDialog {
public:
    TestDlg() : CDialog(IDD_LAUNCHER) {}
    using CDialog::m_pParentWnd;

    // Optional hook run at the end of OnInitDialog, after the control is attached; tests use it to
    // move, show or end the dialog, or to capture its handle.
    std::function<void(TestDlg&)> onInit;
    std::vector<std::string> log;
    // Starts true so the centring test fails if OnInitDialog never ran; it holds whether the
    // window was visible right after the base OnInitDialog.
    bool visibleDuringInit = true;
    // Client coordinates from WM_MOUSEMOVE, in arrival order; presses holds those of
    // WM_LBUTTONDOWN.
    std::vector<CPoint> moves;
    std::vector<CPoint> presses;
    int commands = 0;
    // Permanent object for the IDC_HOT_INSTALL control, so the PreTranslateMessage walk from that
    // control reaches ControlWnd's override.
    ControlWnd control;

    // The base runs first, so the visibility check sees the state it leaves; the method returns
    // TRUE whatever the hook did.
    BOOL OnInitDialog() override {
        CDialog::OnInitDialog();
        visibleDuringInit = IsWindowVisible();
        control.log = &log;
        // Attach gives the control's handle this permanent object; the log pointer was set just
        // before, as PreTranslateMessage needs.
        control.Attach(::GetDlgItem(m_hWnd, IDC_HOT_INSTALL));
        if (onInit) onInit(*this);
        return TRUE;
    }
    // Logs every key-down that reaches the dialog, then lets CDialog handle it, so Escape still
    // ends the dialog.
    BOOL PreTranslateMessage(MSG* pMsg) override {
        if (pMsg->message == WM_KEYDOWN) log.push_back("dialog " + std::to_string(pMsg->wParam));
        return CDialog::PreTranslateMessage(pMsg);
    }
    using CDialog::OnCancel;

protected:
    // Default passes the message on after recording it, so mouse input keeps its usual handling.
    afx_msg void OnMouseMove(UINT, CPoint point) {
        moves.push_back(point);
        Default();
    }
    afx_msg void OnLButtonDown(UINT, CPoint point) {
        presses.push_back(point);
        Default();
    }
    // A distinctive handle value that the dispatch test expects back unchanged from SendMessage.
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

// A window whose one message of its own is mapped; everything else goes
// to the window's previous procedure.
class SumWnd : public CWnd {
protected:
    // After Detach the same message goes to the static's own procedure and gives 0.
    afx_msg LRESULT OnSum(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SumWnd, CWnd)
    ON_MESSAGE(kSumMessage, OnSum)
END_MESSAGE_MAP()

// A fresh headless desktop for each test, with the application object
// started on the test executable (whose resources are the launcher's).
class DialogTest : public ::testing::Test {
public:
    // Installs the new backend before the assignment releases the old one, then restarts the
    // application on the executable's module. A test may call it again to change the config, as
    // the centring test does for each case.
    void StartDesktop(display::headless::Config config = {}) {
        auto next = std::make_unique<display::headless::HeadlessBackend>(config);
        display::Install(next.get());
        Backend() = std::move(next);
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    }
    void SetUp() override { StartDesktop(); }
    void TearDown() override {
        // Help recorders capture a test's local vector by reference; clearing the recorder keeps
        // later help calls from writing into it.
        shell::SetHelpRecorder({});
        AfxWinTerm();
    }
    display::headless::HeadlessBackend& desktop() { return *Backend(); }
    // One backend per process, held in a function-local static so it outlives each fixture; each
    // StartDesktop replaces it.
    static std::unique_ptr<display::headless::HeadlessBackend>& Backend() {
        static std::unique_ptr<display::headless::HeadlessBackend> backend;
        return backend;
    }
    // Runs `step` inside the dialog's modal loop, as the next script step.
    void During(std::function<void()> step) { desktop().run(std::move(step)); }
    // The outer rectangle in screen coordinates; all zero if the call fails.
    static RECT WindowRect(HWND hWnd) {
        RECT r{};
        ::GetWindowRect(hWnd, &r);
        return r;
    }

    TestApp app;
};

struct CentringCase {
    const char* what;
    display::Rect workArea;
    POINT expected;
};

// Left is (left + right) / 2 - 241 and top is (top + bottom) / 2 - 181, then moved to the work
// area's left and top if outside. Default: 1024 / 2 - 241 = 271, 728 / 2 - 181 = 183. Smaller
// area: 259 becomes 300, 169 becomes 200.
TEST_F(DialogTest, CentresInTheWorkAreaAndMovesBackInside) {
    const CentringCase cases[] = {
        {"default work area", {0, 0, 1024, 728}, {271, 183}},
        {"work area off the origin", {100, 50, 1024, 728}, {321, 208}},
        {"work area smaller than the window", {300, 200, 700, 500}, {300, 200}},
        // The halves truncate toward zero: 1023 / 2 is 511, -1001 / 2 is -500
        // (not -501), -201 / 2 is -100.
        {"odd sums", {0, 0, 1023, 727}, {270, 182}},
        {"negative odd sums", {-1001, -601, 0, 400}, {-741, -281}},
        {"negative even sums", {-1000, -600, 0, 400}, {-741, -281}},
    };
    for (const CentringCase& c : cases) {
        SCOPED_TRACE(c.what);
        display::headless::Config config;
        config.work_area = c.workArea;
        // Replaces the desktop SetUp made, so this case's work area applies.
        StartDesktop(config);
        TestDlg dlg;
        RECT shown{};
        bool visible = false;
        // Queued before DoModal, so it runs inside the modal loop, after OnInitDialog and the
        // centring, and records the window as first shown.
        During([&] {
            shown = WindowRect(dlg.m_hWnd);
            visible = ::IsWindowVisible(dlg.m_hWnd);
        });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        // Hidden during OnInitDialog yet visible in the loop: the window is shown only after init.
        EXPECT_FALSE(dlg.visibleDuringInit);
        EXPECT_TRUE(visible);
        EXPECT_EQ(shown.left, c.expected.x);
        EXPECT_EQ(shown.top, c.expected.y);
        EXPECT_EQ(shown.right - shown.left, kWidth);
        EXPECT_EQ(shown.bottom - shown.top, kHeight);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, CentreWindowOverAnOwnerNearTheEdgeEndsAtTheWorkAreasEdge) {
    TestDlg dlg;
    RECT placed{};
    During([&] {
        HWND owner = CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 900, 100, 120, 100, nullptr, nullptr,
                                     nullptr, nullptr);
        // FromHandle gives a temporary wrapper for the owner, which lasts until the pump frees
        // temporaries.
        CWnd* ownerWnd = CWnd::FromHandle(owner);
        dlg.CenterWindow(ownerWnd);
        placed = WindowRect(dlg.m_hWnd);
        DestroyWindow(owner);
    });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Centred on x 960 it would end at 1201: it ends at 1024 instead; its
    // top would be -31: it starts at 0.
    EXPECT_EQ(placed.left, 1024 - kWidth);
    EXPECT_EQ(placed.top, 0);
}

TEST_F(DialogTest, AParentsTopLevelWindowOwnsTheDialogIsDisabledMeanwhileAndCentresIt) {
    CWnd parent;
    ASSERT_TRUE(parent.Attach(CreateWindowExA(0, "Static", "", WS_POPUP | WS_VISIBLE, 300, 200, 400, 300, nullptr,
                                              nullptr, nullptr, nullptr)));
    CWnd child;
    ASSERT_TRUE(child.Attach(CreateWindowExA(0, "Static", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, parent.m_hWnd,
                                             nullptr, nullptr, nullptr)));
    // Given either the pop-up or its child, the owner is the top-level pop-up; it stays disabled
    // while the dialog runs and is enabled again once DoModal returns.
    for (CWnd* given : {&parent, &child}) {
        SCOPED_TRACE(given == &parent ? "the pop-up itself" : "a child of the pop-up");
        TestDlg dlg;
        dlg.m_pParentWnd = given;
        BOOL parentEnabled = TRUE;
        HWND owner = nullptr;
        RECT shown{};
        During([&] {
            parentEnabled = parent.IsWindowEnabled();
            owner = GetWindow(dlg.m_hWnd, GW_OWNER);
            shown = WindowRect(dlg.m_hWnd);
        });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_FALSE(parentEnabled);
        EXPECT_TRUE(parent.IsWindowEnabled());
        EXPECT_EQ(owner, parent.m_hWnd);
        // Over the owner's centre (500, 350).
        EXPECT_EQ(shown.left, 500 - kWidth / 2);
        EXPECT_EQ(shown.top, 350 - kHeight / 2);
    }
    child.DestroyWindow();
    parent.DestroyWindow();
    EXPECT_EQ(parent.m_hWnd, nullptr);
}

TEST_F(DialogTest, NoCentringWhereOnInitDialogPlacedOrShowedTheWindow) {
    struct Case {
        const char* what;
        std::function<void(TestDlg&)> init;
        POINT expected;
    };
    const Case cases[] = {
        {"moved", [](TestDlg& d) { d.SetWindowPos(nullptr, 5, 7, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {5, 7}},
        // The template places the client area at 0, 0: the border lies outside it.
        {"shown", [](TestDlg& d) { d.ShowWindow(SW_SHOWNORMAL); }, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDlg dlg;
        // The hook runs after the base OnInitDialog, so its move or show comes before the centring
        // decision, which then leaves the window alone.
        dlg.onInit = c.init;
        RECT shown{};
        During([&] { shown = WindowRect(dlg.m_hWnd); });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(shown.left, c.expected.x);
        EXPECT_EQ(shown.top, c.expected.y);
    }
}

TEST_F(DialogTest, MessageMapDispatchAndCommandRouting) {
    TestDlg dlg;
    LRESULT sum = 0;
    LRESULT dragIcon = 0;
    RECT window{};
    During([&] {
        // 2 + 40 through TestDlg::OnSum.
        sum = ::SendMessageA(dlg.m_hWnd, kSumMessage, 2, 40);
        dragIcon = ::SendMessageA(dlg.m_hWnd, WM_QUERYDRAGICON, 0, 0);
        ::SendMessageA(dlg.m_hWnd, WM_COMMAND, kTestCommand, 0);
        // No entry in the dialog's map: the application's map has one.
        ::SendMessageA(dlg.m_hWnd, WM_COMMAND, kAppCommand, 0);
        // Taken in the loop, this is the centred left, 271, on which the mouse points below are
        // built.
        window = WindowRect(dlg.m_hWnd);
    });
    // Over the picture and over a placeholder: both reach the dialog.
    desktop().move({271 + 1 + 10, 183 + 1 + 20});
    // Each screen point is the window's left or top, plus 1 for the border, plus the client point,
    // so the dialog records (10, 20) for the move and (400, 120) for the press.
    desktop().click({271 + 1 + 400, 183 + 1 + 120});
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(sum, 42);
    EXPECT_EQ(dragIcon, 0x1234);
    EXPECT_EQ(dlg.commands, 1);
    EXPECT_EQ(app.appCommands, 1);
    EXPECT_EQ(window.left, 271);
    ASSERT_FALSE(dlg.moves.empty());
    EXPECT_EQ(dlg.moves.front().x, 10);
    EXPECT_EQ(dlg.moves.front().y, 20);
    ASSERT_EQ(dlg.presses.size(), 1u);
    EXPECT_EQ(dlg.presses[0].x, 400);
    EXPECT_EQ(dlg.presses[0].y, 120);
}

TEST_F(DialogTest, PreTranslateWalksFromTheControlUpToTheDialog) {
    TestDlg dlg;
    // Posted, not sent, so each key-down goes through the modal loop's PreTranslateMessage walk.
    During([&] {
        ::PostMessageA(dlg.control.m_hWnd, WM_KEYDOWN, 'Q', 0);
        ::PostMessageA(dlg.control.m_hWnd, WM_KEYDOWN, 'Z', 0);  // the control takes it
        ::PostMessageA(dlg.m_hWnd, WM_KEYDOWN, 'W', 0);
    });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    // Escape, which ends the test, is left out: where it goes depends on the focus.
    std::string escape = " ";
    escape += std::to_string(VK_ESCAPE);
    std::vector<std::string> keys;
    for (const std::string& entry : dlg.log)
        if (!entry.ends_with(escape)) keys.push_back(entry);
    // 'Q' (81) goes to the control and then the dialog; 'Z' (90) stops at the control, which takes
    // it; 'W' (87) is posted to the dialog, so no control sees it.
    EXPECT_EQ(keys, (std::vector<std::string>{"control 81", "dialog 81", "control 90", "dialog 87"}));
}

TEST_F(DialogTest, EscapeCloseRequestAndOkEndTheDialog) {
    struct Case {
        const char* what;
        std::function<void(DialogTest&, TestDlg&)> script;
        int expected;
    };
    const Case cases[] = {
        {"Escape", [](DialogTest& t, TestDlg&) { t.desktop().press(VK_ESCAPE); }, IDCANCEL},
        {"close request",
         [](DialogTest& t, TestDlg& d) {
             (void)d;
             // The close request goes to the dialog's surface: the top one.
             t.During([&t] { t.desktop().request_close(t.desktop().stacking().front()); });
         },
         IDCANCEL},
        {"WM_CLOSE", [](DialogTest& t, TestDlg& d) { t.During([&d] { ::PostMessageA(d.m_hWnd, WM_CLOSE, 0, 0); }); },
         IDCANCEL},
        {"IDOK", [](DialogTest& t, TestDlg& d) { t.During([&d] { ::PostMessageA(d.m_hWnd, WM_COMMAND, IDOK, 0); }); },
         IDOK},
        {"OnCancel", [](DialogTest& t, TestDlg& d) { t.During([&d] { d.OnCancel(); }); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestDlg dlg;
        // The script only queues input or steps; they play once DoModal enters its loop.
        c.script(*this, dlg);
        EXPECT_EQ(dlg.DoModal(), c.expected);
        // Each way of ending destroys the window and leaves m_hWnd null.
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, EndDialogInOnInitDialogEndsBeforeTheLoopAndNothingIsShown) {
    TestDlg dlg;
    dlg.onInit = [](TestDlg& d) { d.EndDialog(IDOK); };
    // EndDialog during init makes DoModal return IDOK without running the loop, so no step is
    // queued.
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Surface IDs count up from 1 until surface() returns null; none of them may be visible and
    // not destroyed.
    for (display::SurfaceId id = 1; const display::headless::SurfaceRecord* record = desktop().surface(id); ++id)
        EXPECT_FALSE(record->visible && !record->destroyed);
    EXPECT_EQ(desktop().modal_surfaces().size(), 0u);
}

TEST_F(DialogTest, AQuitMessageEndsTheModalLoopWithMinusOneAndIsPostedAgain) {
    TestDlg dlg;
    // The quit message ends DoModal with -1 and is posted again, still carrying 7.
    During([] { PostQuitMessage(7); });
    EXPECT_EQ(dlg.DoModal(), -1);
    EXPECT_EQ(dlg.m_hWnd, nullptr);
    // The loop outside the dialog's ends on the same quit message.
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 7u);
}

TEST_F(DialogTest, DestroyingTheMainWindowClearsItAndPostsQuit) {
    TestDlg dlg;
    // As main window, the dialog's destruction clears m_pMainWnd and posts a quit message.
    app.m_pMainWnd = &dlg;
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The last message the pump took is the key that ended the dialog; its
    // wParam is no exit code, so the application ends with 0.
    EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_KEYDOWN));
    // ExitInstance returns 0 because the last message taken, a key-down, carries no exit code; the
    // posted quit also carries 0.
    EXPECT_EQ(app.ExitInstance(), 0);
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
}

// The lines of the message box with the caption, or nothing.
std::vector<std::string> MessageBoxLines(const char* caption) {
    std::vector<std::string> lines;
    HWND box = FindWindowA("#32770", caption);
    if (!box) return lines;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char text[256] = {};
        GetWindowTextA(child, text, sizeof text);
        lines.emplace_back(text);
    }
    return lines;
}

TEST_F(DialogTest, F1StartsHelpOnTheDialogsContextAndReportsTheFailure) {
    std::vector<shell::HelpCall> calls;
    shell::SetHelpRecorder([&calls](const shell::HelpCall& call) { calls.push_back(call); });
    TestDlg dlg;
    app.m_pMainWnd = &dlg;
    std::vector<std::string> lines;
    HWND boxOwner = nullptr;
    // F1, the reading step, Enter and Escape are queued before DoModal and play in that order
    // inside its loop.
    desktop().press(VK_F1);
    During([&] {
        lines = MessageBoxLines("Test App");
        boxOwner = GetWindow(FindWindowA("#32770", "Test App"), GW_OWNER);
    });
    desktop().press(VK_RETURN);  // closes the box
    desktop().press(VK_ESCAPE);
    HWND dialogWindow = nullptr;
    // Set here because OnInitDialog runs only inside DoModal, where the handle first exists.
    dlg.onInit = [&dialogWindow](TestDlg& d) { dialogWindow = d.m_hWnd; };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);

    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].command, static_cast<UINT>(HELP_CONTEXT));
    // Compared with a fixed value.
    EXPECT_EQ(calls[0].data, 0x20066u);
    EXPECT_EQ(calls[0].file, std::string(app.m_pszHelpFilePath));
    EXPECT_EQ(calls[0].window, dialogWindow);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Failed to launch help."), lines.end());
    EXPECT_EQ(boxOwner, dialogWindow);
}

// What a box shows: its caption, its lines and its frame. The box is read
// while it is up, then closed with Enter.
struct BoxSeen {
    std::string caption;
    std::vector<std::string> lines;
    std::vector<std::uint32_t> frame;
};

// The step and Enter are queued before show runs, so both play in the box's own loop. The step
// reads the topmost surface, the box, and Enter closes it so show returns.
BoxSeen ShowAndRead(DialogTest& t, const std::function<void()>& show) {
    BoxSeen seen;
    t.During([&t, &seen] {
        const display::SurfaceId top = t.desktop().stacking().front();
        const display::headless::SurfaceRecord* record = t.desktop().surface(top);
        seen.caption = record->desc.title;
        seen.frame = record->frame.pixels;
        seen.lines = MessageBoxLines(seen.caption.c_str());
    });
    t.desktop().press(VK_RETURN);
    show();
    return seen;
}

TEST_F(DialogTest, MessageBoxesTakeTheAppNameAndTheWarningIconWhereNoneIsGiven) {
    // No caption and no icon are given; the warning box gives both explicitly, so equal frames
    // show that both were filled in.
    const BoxSeen byText = ShowAndRead(*this, [] { AfxMessageBox("Explorer not found"); });
    const BoxSeen warning =
        ShowAndRead(*this, [] { MessageBoxA(nullptr, "Explorer not found", "Test App", MB_OK | MB_ICONEXCLAMATION); });
    const BoxSeen plain = ShowAndRead(*this, [] { MessageBoxA(nullptr, "Explorer not found", "Test App", MB_OK); });
    const BoxSeen information = ShowAndRead(*this, [] { AfxMessageBox("Explorer not found", MB_OK | MB_ICONINFORMATION); });
    const BoxSeen byId = ShowAndRead(*this, [] { AfxMessageBox(IDS_WINDOW_TITLE); });

    EXPECT_EQ(byText.caption, "Test App");
    EXPECT_NE(std::find(byText.lines.begin(), byText.lines.end(), "Explorer not found"), byText.lines.end());
    ASSERT_FALSE(byText.frame.empty());
    EXPECT_TRUE(byText.frame == warning.frame) << "the warning icon is added";
    EXPECT_FALSE(warning.frame == plain.frame);
    EXPECT_FALSE(information.frame == warning.frame) << "an icon of the caller's is kept";
    EXPECT_EQ(byId.caption, "Test App");
    // The string loaded for IDS_WINDOW_TITLE appears among the box's lines.
    EXPECT_NE(std::find(byId.lines.begin(), byId.lines.end(), "KORVA Installation"), byId.lines.end());
}

TEST_F(DialogTest, ShiftF1DoesNothing) {
    std::vector<shell::HelpCall> calls;
    shell::SetHelpRecorder([&calls](const shell::HelpCall& call) { calls.push_back(call); });
    TestDlg dlg;
    app.m_pMainWnd = &dlg;
    // Starts at 99 so the check fails if the step never ran.
    std::size_t boxes = 99;
    // Shift goes down as its own event, F1 comes with the shift flag, then Shift comes up.
    desktop().key(VK_SHIFT, true, false, display::kShift);
    desktop().press(VK_F1, display::kShift);
    desktop().key(VK_SHIFT, false);
    During([&] { boxes = desktop().modal_surfaces().size(); });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxes, 0u);
}

TEST_F(DialogTest, SubclassedWindowsGoThroughTheMapAndDetachGivesTheProcedureBack) {
    HWND hWnd = CreateWindowExA(0, "Static", "abc", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    const LONG_PTR original = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    SumWnd wnd;
    // Subclassing makes this permanent object the one FromHandle returns and puts its map ahead of
    // the static's procedure.
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(SendMessageA(hWnd, kSumMessage, 40, 2), 42);
    CString text;
    wnd.GetWindowText(text);  // WM_GETTEXT: not mapped, answered by the static itself
    EXPECT_STREQ(text, "abc");

    // Detach puts back the static's procedure and drops the permanent mapping, but the window
    // lives on until DestroyWindow.
    EXPECT_EQ(wnd.Detach(), hWnd);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(SendMessageA(hWnd, kSumMessage, 40, 2), 0);
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
}

// A .res image holding one dialog template (no controls), numbered 500,
// in the standard or the extended form.
std::vector<std::uint32_t> DialogResource(DWORD style, short x, short y, bool extended) {
    std::vector<BYTE> data;
    // Appends a 16-bit value, low byte first; bits above 16 are dropped.
    auto word = [&data](unsigned w) {
        data.push_back(static_cast<BYTE>(w & 0xFF));
        data.push_back(static_cast<BYTE>(w >> 8));
    };
    auto dword = [&word](DWORD d) {
        word(d & 0xFFFF);
        word(d >> 16);
    };
    if (extended) {
        // Version 1 and the 0xFFFF signature mark the extended form, followed by help ID, extended
        // style and style; the plain form starts with style, then extended style.
        word(1);
        word(0xFFFF);
        dword(0);  // help id
        dword(0);  // extended style
        dword(style);
    } else {
        dword(style);
        dword(0);
    }
    word(0);  // no controls
    // x and y are signed; the cast keeps their bit pattern.
    word(static_cast<WORD>(x));
    word(static_cast<WORD>(y));
    // Width 200 and height 100, in dialog units.
    word(200);
    word(100);
    word(0);  // no menu
    word(0);  // the dialog class
    word(0);  // no title
    word(8);  // font size
    if (extended) {
        word(400);  // weight
        word(0);    // italic, character set
    }
    // The font name, each byte widened to a 16-bit character, with its terminating zero.
    for (const char* c = "MS Sans Serif";; ++c) {
        word(static_cast<unsigned char>(*c));
        if (!*c) break;
    }
    while (data.size() % 4) data.push_back(0);

    // Each entry is a 32-byte header of eight words followed by its data; the first entry has no
    // data.
    std::vector<std::uint32_t> res = {0, 32, 0x0000FFFF, 0x0000FFFF, 0, 0, 0, 0};  // the empty first entry
    // The dialog's header: the data's byte count, then the header size; the byte count is word 8
    // of the image, which the truncation test overwrites.
    const std::uint32_t header[] = {static_cast<std::uint32_t>(data.size()), 32, 0x0005FFFF, 0x01F4FFFF, 0,
                                    0x04091030u, 0, 0};
    res.insert(res.end(), std::begin(header), std::end(header));
    const std::size_t at = res.size();
    // The data was padded to a multiple of 4 bytes, so it fills whole words exactly.
    res.resize(at + data.size() / 4);
    std::memcpy(&res[at], data.data(), data.size());
    return res;
}

// Records the window rectangle before the base OnInitDialog, as the template left it, for the
// cases that must not be centred.
class PlacementDlg : public CDialog {
public:
    PlacementDlg() : CDialog(500) {}
    RECT duringInit{};
    BOOL OnInitDialog() override {
        ::GetWindowRect(m_hWnd, &duringInit);
        return CDialog::OnInitDialog();
    }
};

TEST_F(DialogTest, OnlyATemplateAtZeroWithoutPlacementStylesIsCentred) {
    // WS_VISIBLE sits in the template itself, and DS_SETFONT marks the font fields the template
    // carries.
    constexpr DWORD kBase = DS_SETFONT | WS_POPUP | WS_VISIBLE | WS_BORDER;
    struct Case {
        const char* what;
        DWORD style;
        short x, y;
        bool extended;
        bool centred;
    };
    const Case cases[] = {
        {"at 0, 0", kBase, 0, 0, false, true},
        {"extended, at 0, 0", kBase, 0, 0, true, true},
        {"at 10, 10", kBase, 10, 10, false, false},
        {"extended, at 10, 10", kBase, 10, 10, true, false},
        {"at 0, 0 with DS_CENTER", kBase | DS_CENTER, 0, 0, false, false},
        {"at 0, 0 with DS_ABSALIGN", kBase | DS_ABSALIGN, 0, 0, true, false},
        {"at 0, 0 with DS_CENTERMOUSE", kBase | DS_CENTERMOUSE, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint32_t> res = DialogResource(c.style, c.x, c.y, c.extended);
        kernel::ResourceModule module(std::as_bytes(std::span(res)));
        // The dialog's template comes from this module until the handle is restored after DoModal;
        // module must live until then.
        AfxSetResourceHandle(module.handle());
        PlacementDlg dlg;
        RECT shown{};
        During([&] { shown = WindowRect(dlg.m_hWnd); });
        desktop().press(VK_ESCAPE);
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
        const int width = shown.right - shown.left;
        const int height = shown.bottom - shown.top;
        ASSERT_GT(width, 0);
        if (c.centred) {
            // The default work area's centre is (512, 364).
            EXPECT_EQ(shown.left, 512 - width / 2);
            EXPECT_EQ(shown.top, 364 - height / 2);
        } else {
            EXPECT_EQ(shown.left, dlg.duringInit.left);
            EXPECT_EQ(shown.top, dlg.duringInit.top);
        }
    }
}

TEST_F(DialogTest, MissingTemplateGivesMinusOne) {
    CDialog dlg(9999);
    EXPECT_EQ(dlg.DoModal(), -1);
}

// A template cut short after 12 bytes, the last bytes of its module: the
// look at its placement reads nothing past them, and the dialog is refused.
TEST_F(DialogTest, TruncatedTemplateGivesMinusOne) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "plain");
        const std::vector<std::uint32_t> whole = DialogResource(WS_POPUP, 0, 0, extended);
        constexpr std::size_t kDataAt = 16;  // the empty entry and the dialog's header, in words
        // 16 words come before the data, and 3 more words keep 12 bytes. The plain form ends after
        // x, before y; the extended form ends before the style.
        std::vector<std::uint32_t> cut(whole.begin(), whole.begin() + kDataAt + 3);
        // Word 8 is the dialog's data size, set to match the bytes kept.
        cut[8] = 12;  // the dialog's data size
        kernel::ResourceModule module(std::as_bytes(std::span(cut)));
        AfxSetResourceHandle(module.handle());
        PlacementDlg dlg;
        EXPECT_EQ(dlg.DoModal(), -1);
        AfxSetResourceHandle(GetModuleHandleA(nullptr));
    }
}

TEST_F(DialogTest, TemporaryGdiWrappersAreFreedWithoutDeletingTheObject) {
    HBITMAP bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    ASSERT_NE(bitmap, nullptr);
    const std::size_t before = mfc::TemporaryObjectCount();
    CGdiObject* wrapper = CGdiObject::FromHandle(bitmap);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(CGdiObject::FromHandle(bitmap), wrapper);
    EXPECT_EQ(wrapper->m_hObject, bitmap);
    EXPECT_EQ(CGdiObject::FromHandle(nullptr), nullptr);
    // Both FromHandle calls on the bitmap share one temporary, so the count rises by exactly one.
    EXPECT_EQ(mfc::TemporaryObjectCount(), before + 1);

    // The pump frees temporaries before it takes the next message.
    PostMessageA(nullptr, WM_USER, 0, 0);
    // The posted WM_USER gives PumpMessage a message to take, so it returns.
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_EQ(mfc::TemporaryObjectCount(), 0u);
    // Freeing the temporary leaves the bitmap itself alive.
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

    // A held object is found as its holder; DeleteObject through a
    // temporary deletes and lets go.
    {
        CBitmap held;
        EXPECT_FALSE(held.Attach(nullptr));
        ASSERT_TRUE(held.Attach(bitmap));
        EXPECT_EQ(CGdiObject::FromHandle(bitmap), &held);
        // Detach before the scope ends, so the destructor has nothing to delete and the bitmap
        // survives.
        EXPECT_EQ(held.Detach(), bitmap);
        EXPECT_EQ(held.m_hObject, nullptr);
    }
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    CGdiObject* temporary = CGdiObject::FromHandle(bitmap);
    // DeleteObject through a temporary deletes the bitmap itself, so GetObjectType then returns 0.
    EXPECT_TRUE(temporary->DeleteObject());
    EXPECT_EQ(temporary->m_hObject, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), 0u);

    // The destructor deletes what is held.
    HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
    { CBitmap owner; owner.Attach(second); }
    EXPECT_EQ(GetObjectType(second), 0u);
}

TEST_F(DialogTest, TemporaryWindowsFromGetDlgItemLastUntilTheNextMessage) {
    TestDlg dlg;
    CWnd* item = nullptr;
    std::size_t duringStep = 0;
    std::size_t nextStep = 99;
    During([&] {
        item = dlg.GetDlgItem(IDC_HOT_BROWSE);
        // The wrapper GetDlgItem returned is counted among the temporaries while this step runs.
        duringStep = mfc::TemporaryObjectCount();
        ::PostMessageA(dlg.m_hWnd, WM_NULL, 0, 0);
    });
    // The WM_NULL posted in the step before ensures the pump takes a message between the steps, so
    // the temporaries are freed by now.
    During([&] { nextStep = mfc::TemporaryObjectCount(); });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(item, nullptr);
    EXPECT_GE(duringStep, 1u);
    EXPECT_EQ(nextStep, 0u);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

}  // namespace
