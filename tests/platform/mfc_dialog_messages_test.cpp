// How CDialog and CWnd handle messages: message-map dispatch, command
// routing on to the application, the PreTranslateMessage walk from a
// control up to the dialog, the ways a dialog ends (Escape, the close
// request, IDOK, EndDialog in OnInitDialog, a quit message), the main
// window's end, subclassing, and the temporary wrappers of handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handle_maps.h"

#include "mfc_dialog_fixture.h"

namespace {

// A window whose one message of its own is mapped; everything else goes
// to the window's previous procedure.
class SumWnd : public CWnd {
protected:
    afx_msg LRESULT OnSum(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam) + lParam; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SumWnd, CWnd)
ON_MESSAGE(kSumMessage, OnSum)
END_MESSAGE_MAP()

TEST_F(DialogTest, MessageMapDispatchAndCommandRouting) {
    TestDlg dlg;
    LRESULT sum = 0;
    LRESULT dragIcon = 0;
    RECT window{};
    During([&] {
        sum = ::SendMessageA(dlg.m_hWnd, kSumMessage, 2, 40);
        dragIcon = ::SendMessageA(dlg.m_hWnd, WM_QUERYDRAGICON, 0, 0);
        ::SendMessageA(dlg.m_hWnd, WM_COMMAND, kTestCommand, 0);
        // No entry in the dialog's map: the application's map has one.
        ::SendMessageA(dlg.m_hWnd, WM_COMMAND, kAppCommand, 0);
        window = WindowRect(dlg.m_hWnd);
    });
    // Over the picture and over a placeholder: both reach the dialog.
    desktop().move({271 + 1 + 10, 183 + 1 + 20});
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
        c.script(*this, dlg);
        EXPECT_EQ(dlg.DoModal(), c.expected);
        EXPECT_EQ(dlg.m_hWnd, nullptr);
    }
}

TEST_F(DialogTest, EndDialogInOnInitDialogEndsBeforeTheLoopAndNothingIsShown) {
    TestDlg dlg;
    dlg.onInit = [](TestDlg& d) { d.EndDialog(IDOK); };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    for (display::SurfaceId id = 1; const display::headless::SurfaceRecord* record = desktop().surface(id); ++id)
        EXPECT_FALSE(record->visible && !record->destroyed);
    EXPECT_EQ(desktop().modal_surfaces().size(), 0u);
}

TEST_F(DialogTest, AQuitMessageEndsTheModalLoopWithMinusOneAndIsPostedAgain) {
    TestDlg dlg;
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
    app.m_pMainWnd = &dlg;
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    // The last message the pump took is the key that ended the dialog; its
    // wParam is no exit code, so the application ends with 0.
    EXPECT_EQ(app.m_msgCur.message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(app.ExitInstance(), 0);
    MSG quit{};
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
}

TEST_F(DialogTest, SubclassedWindowsGoThroughTheMapAndDetachGivesTheProcedureBack) {
    HWND hWnd = CreateWindowExA(0, "Static", "abc", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr, nullptr, nullptr);
    const LONG_PTR original = GetWindowLongPtrA(hWnd, GWLP_WNDPROC);
    SumWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(CWnd::FromHandle(hWnd), &wnd);
    EXPECT_EQ(SendMessageA(hWnd, kSumMessage, 40, 2), 42);
    CString text;
    wnd.GetWindowText(text);  // WM_GETTEXT: not mapped, answered by the static itself
    EXPECT_STREQ(text, "abc");

    EXPECT_EQ(wnd.Detach(), hWnd);
    EXPECT_EQ(GetWindowLongPtrA(hWnd, GWLP_WNDPROC), original);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    EXPECT_EQ(SendMessageA(hWnd, kSumMessage, 40, 2), 0);
    EXPECT_TRUE(IsWindow(hWnd));
    DestroyWindow(hWnd);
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
    EXPECT_EQ(mfc::TemporaryObjectCount(), before + 1);

    // The pump frees temporaries before it takes the next message.
    PostMessageA(nullptr, WM_USER, 0, 0);
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_EQ(mfc::TemporaryObjectCount(), 0u);
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));

    // A held object is found as its holder; DeleteObject through a
    // temporary deletes and lets go.
    {
        CBitmap held;
        EXPECT_FALSE(held.Attach(nullptr));
        ASSERT_TRUE(held.Attach(bitmap));
        EXPECT_EQ(CGdiObject::FromHandle(bitmap), &held);
        EXPECT_EQ(held.Detach(), bitmap);
        EXPECT_EQ(held.m_hObject, nullptr);
    }
    EXPECT_EQ(GetObjectType(bitmap), static_cast<DWORD>(OBJ_BITMAP));
    CGdiObject* temporary = CGdiObject::FromHandle(bitmap);
    EXPECT_TRUE(temporary->DeleteObject());
    EXPECT_EQ(temporary->m_hObject, nullptr);
    EXPECT_EQ(GetObjectType(bitmap), 0u);

    // The destructor deletes what is held.
    HBITMAP second = CreateBitmap(4, 4, 1, 32, nullptr);
    {
        CBitmap owner;
        owner.Attach(second);
    }
    EXPECT_EQ(GetObjectType(second), 0u);
}

TEST_F(DialogTest, TemporaryWindowsFromGetDlgItemLastUntilTheNextMessage) {
    TestDlg dlg;
    CWnd* item = nullptr;
    std::size_t duringStep = 0;
    std::size_t nextStep = 99;
    During([&] {
        item = dlg.GetDlgItem(IDC_HOT_BROWSE);
        duringStep = mfc::TemporaryObjectCount();
        ::PostMessageA(dlg.m_hWnd, WM_NULL, 0, 0);
    });
    During([&] { nextStep = mfc::TemporaryObjectCount(); });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_NE(item, nullptr);
    EXPECT_GE(duringStep, 1u);
    EXPECT_EQ(nextStep, 0u);
    EXPECT_EQ(CWnd::FromHandle(nullptr), nullptr);
}

}  // namespace
