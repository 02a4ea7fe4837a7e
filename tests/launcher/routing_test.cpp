// The routing of clicks and keys: which command each click and key runs,
// at every edge of the hotspots, with each button and modifier; that a
// command runs before the click goes on to the default procedure; that
// Enter is never the dialog's OK command; and that nothing reaches the
// launcher while a command's message box is open.
//
// The launcher dialog runs in a probe that records its cancel and OK
// operations as the dialog manager calls them, and the clicks reaching the
// default procedure with whether the dialog has ended by then, on drive D:
// declared as this test's own folder, where there is no Setup and no Patch
// (so Install shows the not-found message), with a stand-in file-manager
// opener on PATH and program starts recorded.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "exe_path.h"
#include "launcher_dlg.h"
#include "launcher_fixture.h"
#include "program_start.h"
#include "spawner.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

class ProbeDlg : public CLauncherDlg {
public:
    explicit ProbeDlg(Log* log) : CLauncherDlg(nullptr), log_(log) {}

protected:
    void OnOK() override {
        log_->push_back("ok");
        CLauncherDlg::OnOK();
    }
    void OnCancel() override {
        log_->push_back("cancel");
        CLauncherDlg::OnCancel();
    }
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        // The commands end the dialog through CDialog::OnCancel by name, which
        // the probe cannot see; the modal loop's state tells that it ended.
        if (message == WM_LBUTTONDOWN) log_->push_back(ContinueModal() ? "default" : "default, ended");
        return CLauncherDlg::DefWindowProc(message, wParam, lParam);
    }

private:
    Log* log_;
};

constexpr const char* kNotFound = "box Installation file or upgrade file not found at \"D:\\\"";

class RoutingTest : public LauncherTest {
protected:
    RoutingTest() {
        folder_ = fs::path(host::ExecutablePath().value()).parent_path();
        std::string pattern = (folder_ / "routing-bin-XXXXXX").string();
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        bin_ = pattern;
        std::ofstream(bin_ / "xdg-open") << "#!/bin/sh\n";
        fs::permissions(bin_ / "xdg-open", fs::perms::owner_all);
        saved_path_ = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", bin_.c_str(), 1);
        setenv("WINLAYER_DRIVES", ("D:=" + folder_.string() + ";C:=/").c_str(), 1);
        previous_ = shell::SetSpawner(&spawner_);
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    }
    ~RoutingTest() override {
        shell::SetSpawner(previous_);
        unsetenv("WINLAYER_DRIVES");
        setenv("PATH", saved_path_.c_str(), 1);
        fs::remove_all(bin_);
    }

    // Runs the probe dialog: `input` runs with the window up and appends
    // the input steps. Once they have run out, each message box still open
    // is logged with its text and closed with Enter, and a dialog still
    // running is ended with EndDialog(0). Started programs are logged by
    // file name and argument. Returns DoModal's result.
    int RunProbe(const std::function<void()>& input) {
        ProbeDlg dlg(&log_);
        AfxGetApp()->m_pMainWnd = &dlg;
        int endings = 0;
        desktop().set_starvation_handler([&] {
            if (++endings > 20) OutOfScript();
            EndProbe(dlg);
        });
        desktop().run([&] {
            launcher_.hwnd = dlg.GetSafeHwnd();
            ::GetWindowRect(launcher_.hwnd, &launcher_.window);
            launcher_.surface = SurfaceOf(launcher_.hwnd);
            input();
        });
        const int result = static_cast<int>(dlg.DoModal());
        AfxGetApp()->m_pMainWnd = nullptr;
        // The main window's end posted the quit message for the
        // application's loop, which is not running here.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {}
        desktop().set_starvation_handler([this] { OutOfScript(); });
        for (const host::RecordingSpawner::Call& call : spawner_.calls)
            starts_.push_back(fs::path(call.argv[0]).filename().string() + " " +
                              (call.argv.size() > 1 ? call.argv[1] : std::string()));
        return result;
    }

    void EndProbe(ProbeDlg& dlg) {
        if (!desktop().modal_surfaces().empty()) {
            LogBox();
            desktop().press(VK_RETURN);
        } else if (IsWindow(launcher_.hwnd)) {
            dlg.EndDialog(0);
        }
    }

    void LogBox() {
        const std::vector<display::SurfaceId> boxes = desktop().modal_surfaces();
        if (boxes.empty()) return;
        const std::string caption = desktop().surface(boxes.back())->desc.title;
        log_.push_back("box " + BoxText(FindWindowA("#32770", caption.c_str())));
    }

    void Click(POINT client, display::Button b = display::Button::Left, unsigned modifiers = 0) {
        desktop().click(ScreenPoint(client), b, modifiers);
    }

    fs::path folder_, bin_;
    std::string saved_path_;
    host::RecordingSpawner spawner_;
    host::Spawner* previous_ = nullptr;
    Log log_;
    std::vector<std::string> starts_;
};

struct RouteCase {
    const char* what;
    std::function<void()> input;
    Log log;
    int result;  // DoModal's: IDCANCEL, or 0 where the probe ended it
    bool browsed = false;
};

// Install shows the not-found box; Exit ends the dialog; Browse hands D:
// to the opener and ends it. A click always ends in the default procedure,
// after the command; Escape and the close request go through the dialog's
// cancel operation; nothing ever calls OK.
TEST_F(RoutingTest, EachClickAndKeyRunsItsCommand) {
    using B = display::Button;
    auto click = [this](POINT at, B b = B::Left, unsigned m = 0) { return [=, this] { Click(at, b, m); }; };
    auto key = [this](unsigned vk, unsigned m = 0) { return [=, this] { desktop().press(vk, m); }; };
    const RouteCase cases[] = {
        {"Install: top left corner", click({303, 117}), {kNotFound, "default"}, 0},
        {"Install: last pixel", click({461, 155}), {kNotFound, "default"}, 0},
        {"Install: right edge", click({462, 140}), {"default"}, 0},
        {"Install: bottom edge", click({380, 156}), {"default"}, 0},
        {"Install: left of it", click({302, 140}), {"default"}, 0},
        {"Install with Shift", click({380, 140}, B::Left, display::kShift), {kNotFound, "default"}, 0},
        {"Install with Ctrl", click({380, 140}, B::Left, display::kControl), {kNotFound, "default"}, 0},
        {"Install with the right button", click({380, 140}, B::Right), {}, 0},
        {"Install with the middle button", click({380, 140}, B::Middle), {}, 0},
        {"Exit: top left corner", click({305, 232}), {"default, ended"}, IDCANCEL},
        {"Exit: last pixel", click({466, 270}), {"default, ended"}, IDCANCEL},
        {"Exit: right edge", click({467, 250}), {"default"}, 0},
        {"Exit: bottom edge", click({380, 271}), {"default"}, 0},
        {"Exit with the right button", click({380, 250}, B::Right), {}, 0},
        {"Browse: top left corner", click({303, 176}), {"default, ended"}, IDCANCEL, true},
        {"Browse: bottom edge", click({380, 215}), {"default"}, 0},
        {"Browse with the middle button", click({380, 190}, B::Middle), {}, 0},
        {"the photograph", click({100, 100}), {"default"}, 0},
        {"Enter", key(VK_RETURN), {kNotFound}, 0},
        {"I", key('I'), {kNotFound}, 0},
        {"Shift+I", key('I', display::kShift), {kNotFound}, 0},
        {"Ctrl+I", key('I', display::kControl), {kNotFound}, 0},
        {"Alt+I", key('I', display::kAlt), {}, 0},
        {"B", key('B'), {}, IDCANCEL, true},
        {"Shift+B", key('B', display::kShift), {}, IDCANCEL, true},
        {"Alt+B", key('B', display::kAlt), {}, 0},
        {"X, a key of nobody's", key('X'), {}, 0},
        {"Escape", key(VK_ESCAPE), {"cancel"}, IDCANCEL},
        {"the close request", [this] { desktop().request_close(launcher_.surface); }, {"cancel"}, IDCANCEL},
    };
    for (const RouteCase& c : cases) {
        SCOPED_TRACE(c.what);
        UseLauncherDesktop({});
        log_.clear();
        starts_.clear();
        spawner_.calls.clear();
        EXPECT_EQ(RunProbe(c.input), c.result);
        EXPECT_EQ(log_, c.log);
        EXPECT_EQ(starts_,
                  c.browsed ? std::vector<std::string>{"xdg-open " + folder_.string()} : std::vector<std::string>{});
    }
}

// While the not-found box is open, a click on Exit and the keys B and I
// reach nothing; once it is closed, Exit works again.
TEST_F(RoutingTest, NothingReachesTheLauncherWhileItsBoxIsOpen) {
    const POINT exitPoint{460, 265};
    RunProbe([&] {
        desktop().press('I');
        Then([&] {
            ASSERT_EQ(desktop().modal_surfaces().size(), 1u);
            EXPECT_EQ(desktop().surface_at(ScreenPoint(exitPoint)), launcher_.surface) << "the box covers Exit";
            Click(exitPoint);
            desktop().press('B');
            desktop().press('I');
            Then([&] {
                EXPECT_EQ(desktop().modal_surfaces().size(), 1u);
                LogBox();
                desktop().press(VK_RETURN);
                Then([&] { Click(exitPoint); });
            });
        });
    });
    EXPECT_EQ(log_, (Log{std::string(kNotFound), "default, ended"}));
    EXPECT_TRUE(starts_.empty());
}

}  // namespace
