// How the launcher ends and what F1 does: Escape and the close request end
// AfxWinMain; F1 asks the help engine for the dialog's help context, and
// since there is none shows "Failed to launch help." while the launcher
// stays open; F1 with Shift, Ctrl or Alt does nothing.
#include <unistd.h>

#include "help_engine.h"
#include "launcher_fixture.h"

namespace {

class EndTest : public LauncherTest {
protected:
    // Clears the recorder when the fixture goes, so no later help call reaches a lambda that still
    // holds this fixture's pointer.
    ~EndTest() override { shell::SetHelpRecorder({}); }

    // Records the help engine's calls.
    void RecordHelp() {
        // Appends each call in the order made, so the tests can check both how many calls came and
        // what each carried.
        shell::SetHelpRecorder([this](const shell::HelpCall& call) { helpCalls_.push_back(call); });
    }

    std::vector<shell::HelpCall> helpCalls_;
};

// One way of ending the launcher: a name for the trace and an action given the desktop and the
// launcher's surface.
struct EndCase {
    const char* what;
    std::function<void(display::headless::HeadlessBackend&, display::SurfaceId)> end;
};

TEST_F(EndTest, EscapeAndTheCloseRequestEndTheLauncher) {
    const EndCase cases[] = {
        {"Escape", [](display::headless::HeadlessBackend& d, display::SurfaceId) { d.press(VK_ESCAPE); }},
        {"the close request", [](display::headless::HeadlessBackend& d, display::SurfaceId s) { d.request_close(s); }},
        {"Escape after moves over a hotspot",
         [this](display::headless::HeadlessBackend& d, display::SurfaceId) {
             MoveTo({400, 130});
             MoveTo({10, 10});
             MoveTo({400, 250});
             d.press(VK_ESCAPE);
         }},
    };
    // Each case runs its own launcher after UseLauncherDesktop, and then checks the exit code, the
    // destroyed surface and window, and the cleared main window.
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseLauncherDesktop({});
        EXPECT_EQ(RunLauncher([&](const Launcher& l) { c.end(desktop(), l.surface); }), 0) << "the exit code";
        EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
        EXPECT_FALSE(IsWindow(launcher_.hwnd));
        EXPECT_EQ(AfxGetApp()->m_pMainWnd, nullptr);
    }
}

// The executable's path as the layer reports it, and its file name.
std::string ModulePath() {
    // Zero-filled, so a failed call leaves an empty path.
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}
std::string OwnFileName() {
    char path[4096] = {};
    // readlink writes no terminator, so only its count n is used; on failure n is -1 and the text
    // is empty.
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    const std::string text(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    // find_last_of gives npos when there is no slash, and npos + 1 wraps to 0, so the whole text
    // is kept; "/a/b/launcher" gives "launcher".
    return text.substr(text.find_last_of('/') + 1);
}

TEST_F(EndTest, F1AsksForHelpAndShowsTheFailureWhileTheLauncherStaysOpen) {
    RecordHelp();
    // The failure box takes this name as its caption.
    const std::string caption = OwnFileName();  // it has no extension
    RunLauncher([&](const Launcher& l) {
        desktop().press(VK_F1);
        Then([&] {
            ASSERT_EQ(helpCalls_.size(), 1u);
            EXPECT_EQ(helpCalls_[0].file, ModulePath() + ".HLP");
            EXPECT_EQ(helpCalls_[0].command, static_cast<UINT>(HELP_CONTEXT));
            EXPECT_EQ(helpCalls_[0].data, 0x20066u);
            EXPECT_EQ(helpCalls_[0].window, l.hwnd);

            // Exactly one modal surface means one box, owned by the launcher.
            const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
            ASSERT_EQ(boxes.size(), 1u);
            const display::headless::SurfaceRecord* box = desktop().surface(boxes[0]);
            EXPECT_EQ(box->desc.title, caption);
            EXPECT_EQ(box->desc.owner, l.surface);
            // "#32770" is the system dialog class, so this finds the box's own window by its
            // caption.
            HWND boxWindow = FindWindowA("#32770", caption.c_str());
            ASSERT_NE(boxWindow, nullptr);
            EXPECT_EQ(BoxText(boxWindow), "Failed to launch help.");
            EXPECT_FALSE(IsWindowEnabled(l.hwnd)) << "the box is modal to the launcher";
        });
        // Enter dismisses the box.
        desktop().press(VK_RETURN);
        Then([&] {
            EXPECT_TRUE(desktop().modal_surfaces().empty());
            EXPECT_FALSE(desktop().surface(l.surface)->destroyed) << "the launcher stays open";
            EXPECT_TRUE(IsWindowVisible(l.hwnd));
            EXPECT_TRUE(IsWindowEnabled(l.hwnd));
            // Closing the box asks the help engine nothing more.
            EXPECT_EQ(helpCalls_.size(), 1u);
        });
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

TEST_F(EndTest, F1WithShiftCtrlOrAltDoesNothing) {
    RecordHelp();
    const unsigned modifiers[] = {display::kShift, display::kControl, display::kAlt};
    RunLauncher([&](const Launcher& l) {
        // Each modifier is pressed with F1 on its own, never combined.
        for (unsigned m : modifiers) {
            desktop().press(VK_F1, m);
            // m is copied into the check so it reports this round's modifier whenever it runs.
            Then([&, m] {
                SCOPED_TRACE(m);
                EXPECT_TRUE(helpCalls_.empty());
                EXPECT_TRUE(desktop().modal_surfaces().empty());
                EXPECT_FALSE(desktop().surface(l.surface)->destroyed);
            });
        }
        desktop().press(VK_ESCAPE);
    });
    EXPECT_TRUE(desktop().surface(launcher_.surface)->destroyed);
}

}  // namespace
