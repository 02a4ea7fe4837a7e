// Help and message boxes from a CDialog: F1 starts help on the dialog's
// context and reports its failure in a box, Shift+F1 does nothing, and a
// box takes the application's name and the warning icon where none is
// given.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "mfc_dialog_fixture.h"

namespace {

// The lines of the message box with the caption, or nothing.
std::vector<std::string> MessageBoxLines(const char* caption) {
    // Finds a top-level window of the standard dialog class "#32770" with this caption and
    // collects the text of each of its children in child order. Each text is cut to at most 255
    // characters; the result is empty when no such window is up.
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
    // The recorder captures this local vector by reference, and TearDown clears the recorder so no
    // later help call writes into it after the test ends.
    std::vector<shell::HelpCall> calls;
    shell::SetHelpRecorder([&calls](const shell::HelpCall& call) { calls.push_back(call); });
    TestDlg dlg;
    app.m_pMainWnd = &dlg;
    std::vector<std::string> lines;
    HWND boxOwner = nullptr;
    // DoModal blocks, so input and steps are queued first and play in order inside its loop. F1
    // starts help and its failure box comes up, the step reads the box, Enter closes it, and
    // Escape ends the dialog.
    desktop().press(VK_F1);
    During([&] {
        lines = MessageBoxLines("Test App");
        // The box's owner, compared with the dialog's own handle below.
        boxOwner = GetWindow(FindWindowA("#32770", "Test App"), GW_OWNER);
    });
    desktop().press(VK_RETURN);  // closes the box
    desktop().press(VK_ESCAPE);
    HWND dialogWindow = nullptr;
    // Set after the script but before DoModal, which is when OnInitDialog runs and the handle
    // exists.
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

// The step and Enter are queued before show runs, so both play inside the box's own modal loop.
// The step reads the topmost surface, which is the box, and Enter closes it so that show returns.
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
    // No caption and no icon are given here; the warning box below gives both explicitly, so equal
    // frames show that both were filled in.
    const BoxSeen byText = ShowAndRead(*this, [] { AfxMessageBox("Explorer not found"); });
    const BoxSeen warning =
        ShowAndRead(*this, [] { MessageBoxA(nullptr, "Explorer not found", "Test App", MB_OK | MB_ICONEXCLAMATION); });
    // The same box without an icon, so a differing frame shows the icon changes the pixels.
    const BoxSeen plain = ShowAndRead(*this, [] { MessageBoxA(nullptr, "Explorer not found", "Test App", MB_OK); });
    const BoxSeen information =
        ShowAndRead(*this, [] { AfxMessageBox("Explorer not found", MB_OK | MB_ICONINFORMATION); });
    // By string ID, the text is the loaded string and the caption is again the application's name.
    const BoxSeen byId = ShowAndRead(*this, [] { AfxMessageBox(IDS_WINDOW_TITLE); });

    EXPECT_EQ(byText.caption, "Test App");
    EXPECT_NE(std::find(byText.lines.begin(), byText.lines.end(), "Explorer not found"), byText.lines.end());
    ASSERT_FALSE(byText.frame.empty());
    EXPECT_TRUE(byText.frame == warning.frame) << "the warning icon is added";
    EXPECT_FALSE(warning.frame == plain.frame);
    EXPECT_FALSE(information.frame == warning.frame) << "an icon of the caller's is kept";
    EXPECT_EQ(byId.caption, "Test App");
    EXPECT_NE(std::find(byId.lines.begin(), byId.lines.end(), WINDOW_TITLE_EN), byId.lines.end());
}

TEST_F(DialogTest, ShiftF1DoesNothing) {
    std::vector<shell::HelpCall> calls;
    shell::SetHelpRecorder([&calls](const shell::HelpCall& call) { calls.push_back(call); });
    TestDlg dlg;
    app.m_pMainWnd = &dlg;
    // Starts at 99 so the check fails if the step never ran.
    std::size_t boxes = 99;
    // Shift goes down as its own event and stays down while F1, which carries the shift flag, is
    // pressed; then it comes up.
    desktop().key(VK_SHIFT, true, false, display::kShift);
    desktop().press(VK_F1, display::kShift);
    desktop().key(VK_SHIFT, false);
    During([&] { boxes = desktop().modal_surfaces().size(); });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(boxes, 0u);
}

}  // namespace
