// The application object: the names derived from the executable's path,
// the start-up of AfxWinMain (error mode, handles, names, the course of
// InitInstance and ExitInstance), repeated runs in one process, and the 3D
// look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "afxwin.h"
#include "module_names.h"
#include "resource.h"

namespace {

// A path and the executable name and help path expected from it.
struct NameCase {
    const char* path;
    const char* exeName;
    const char* helpPath;
};

// Per these rows, the name is the last component after a backslash, slash or drive colon, with
// only its last extension removed. The help path puts ".HLP" in place of that extension, or
// appends it when there is none. For example, "D:\\setup.v1.2.exe" gives "setup.v1.2".
const NameCase kNameCases[] = {
    {"D:\\Start.exe", "Start", "D:\\Start.HLP"},  // a renamed executable
    {"D:\\kits\\disk1\\launcher.exe", "launcher", "D:\\kits\\disk1\\launcher.HLP"},
    {"D:\\setup.v1.2.exe", "setup.v1.2", "D:\\setup.v1.2.HLP"},          // several dots: only the last goes
    {"D:\\my.kits\\launcher", "launcher", "D:\\my.kits\\launcher.HLP"},  // a dot in a folder does not count
    {"D:\\kits\\launcher", "launcher", "D:\\kits\\launcher.HLP"},        // no dot: kept whole
    {"\\\\host\\share\\Start.EXE", "Start", "\\\\host\\share\\Start.HLP"},
    {"D:Start.exe", "Start", "D:Start.HLP"},
    {"D:/kits/Start.exe", "Start", "D:/kits/Start.HLP"},
};

TEST(ModuleNames, DerivedFromDosPaths) {
    for (const NameCase& c : kNameCases) {
        SCOPED_TRACE(c.path);
        const mfc::ModuleNames names = mfc::DeriveModuleNames(c.path);
        EXPECT_EQ(names.exeName, c.exeName);
        EXPECT_EQ(names.helpPath, c.helpPath);
    }
}

// Records the course of a run.
class RecordingApp : public CWinApp {
public:
    // `initResult` chooses what `InitInstance` reports. `name`, when given, goes to `CWinApp`.
    explicit RecordingApp(BOOL initResult, LPCTSTR name = nullptr) : CWinApp(name), m_initResult(initResult) {}
    BOOL InitInstance() override {
        m_calls.push_back("InitInstance");
        return m_initResult;
    }
    int ExitInstance() override {
        m_calls.push_back("ExitInstance");
        // Delegates to the base class, so the exit code tested below is the base class's.
        return CWinApp::ExitInstance();
    }
    // Returns 42 instead of entering a loop, so `AfxWinMain` returns at once and its result shows
    // that it passes `Run`'s value on.
    int Run() override {
        m_calls.push_back("Run");
        return 42;
    }
    BOOL m_initResult;
    std::vector<std::string> m_calls;
};

// The executable's file name as the host names it: the derived name.
std::string OwnFileName() {
    char path[4096] = {};
    // `readlink` writes no terminator, so only `n` bytes are used. On failure `n` is -1 and the
    // text is empty. `find_last_of` then gives npos, and npos + 1 wraps to 0, so the result is
    // empty too. For "/usr/bin/x" the result is "x".
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    std::string text(path, n > 0 ? static_cast<std::size_t>(n) : 0);
    return text.substr(text.find_last_of('/') + 1);
}

TEST(AfxWinMain, StartsFromTheRealModuleAndSkipsRunWhenInitInstanceFails) {
    RecordingApp app(FALSE);
    EXPECT_EQ(AfxGetApp(), &app);
    EXPECT_EQ(AfxGetThread(), &app);
    // Set beforehand to show that start-up adds its flags with OR and keeps the ones already set.
    SetErrorMode(SEM_NOGPFAULTERRORBOX);
    HINSTANCE instance = GetModuleHandleA(nullptr);
    char commandLine[] = "ignored arguments";

    // `InitInstance` fails, so `Run` is skipped, `ExitInstance` still runs, and the result is 0.
    EXPECT_EQ(AfxWinMain(instance, nullptr, commandLine, SW_SHOWDEFAULT), 0);

    EXPECT_EQ(app.m_calls, (std::vector<std::string>{"InitInstance", "ExitInstance"}));
    EXPECT_EQ(GetErrorMode(),
              static_cast<UINT>(SEM_NOGPFAULTERRORBOX | SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX));
    EXPECT_EQ(AfxGetInstanceHandle(), instance);
    EXPECT_EQ(AfxGetResourceHandle(), instance);
    EXPECT_EQ(app.m_hInstance, instance);
    EXPECT_EQ(app.m_lpCmdLine, commandLine);
    EXPECT_EQ(app.m_nCmdShow, SW_SHOWDEFAULT);

    // The test's resources hold no application title: the name is the
    // executable's.
    const std::string exe = OwnFileName();
    ASSERT_NE(app.m_pszExeName, nullptr);
    EXPECT_EQ(std::string(app.m_pszExeName), exe);
    EXPECT_STREQ(app.m_pszAppName, app.m_pszExeName);
    EXPECT_STREQ(AfxGetAppName(), exe.c_str());
    EXPECT_EQ(std::string(app.m_pszProfileName), exe + ".INI");
    char modulePath[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, modulePath, MAX_PATH);
    // This expectation matches the table's no-dot rule: the full module path with ".HLP" appended.
    EXPECT_EQ(std::string(app.m_pszHelpFilePath), std::string(modulePath) + ".HLP");
}

// Two runs on one object show that a first run leaves nothing that stops a second. The given name
// is kept rather than replaced by the executable's.
TEST(AfxWinMain, RunsAgainInTheSameProcessAndKeepsAGivenName) {
    RecordingApp app(TRUE, "Given Name");
    for (int run = 0; run < 2; ++run) {
        app.m_calls.clear();
        EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL), 42);
        EXPECT_EQ(app.m_calls, (std::vector<std::string>{"InitInstance", "Run"}));
    }
    EXPECT_STREQ(app.m_pszAppName, "Given Name");
}

TEST(AfxWinMain, ExitInstanceGivesTheQuitCodeElseZero) {
    RecordingApp app(FALSE);
    // `AfxWinInit` sets up the handles the pump needs. `AfxWinTerm` at the end pairs with it.
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    PostMessageA(nullptr, WM_USER, 27, 0);
    ASSERT_TRUE(app.PumpMessage());
    EXPECT_EQ(app.ExitInstance(), 0) << "an input message's wParam is no exit code";
    PostQuitMessage(42);
    // `PumpMessage` returns false on WM_QUIT, and `ExitInstance` then returns that message's
    // wParam. After an ordinary message it returned 0.
    ASSERT_FALSE(app.PumpMessage());
    EXPECT_EQ(app.ExitInstance(), 42);
    AfxWinTerm();
}

TEST(AfxWinMain, WithoutAnApplicationObjectStartUpFails) {
    // No application object is in scope here, and without one start-up returns -1.
    EXPECT_EQ(AfxGetApp(), nullptr);
    EXPECT_EQ(AfxWinMain(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL), -1);
}

TEST(CString, LoadStringFromTheResourceHandle) {
    RecordingApp app(FALSE);
    // `LoadString` reads from the resource handle that `AfxWinInit` sets.
    AfxWinInit(GetModuleHandleA(nullptr), nullptr, nullptr, SW_SHOWNORMAL);
    CString text("previous");
    EXPECT_TRUE(text.LoadString(IDS_PRODUCT_RUNNING));
    EXPECT_STREQ(text, "KORVA is currently running.\nPlease exit the program before installing.");
    EXPECT_TRUE(text.LoadString(AFX_IDP_FAILED_TO_LAUNCH_HELP));
    EXPECT_STREQ(text, "Failed to launch help.");
    // A missing entry leaves the string empty.
    EXPECT_FALSE(text.LoadString(AFX_IDS_APP_TITLE));
    EXPECT_TRUE(text.IsEmpty());
    AfxWinTerm();
}

TEST(CWinApp, Enable3dControlsStaticIsTrueOnWindows4) {
    RecordingApp app(FALSE);
    // The low byte of the low word of `GetVersion` is the major version. The assertion makes the
    // expectation below apply only to version 4 or later.
    ASSERT_GE(LOBYTE(LOWORD(GetVersion())), 4);
    EXPECT_TRUE(app.Enable3dControlsStatic());
}

}  // namespace
