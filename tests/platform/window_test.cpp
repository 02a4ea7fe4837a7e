// Windows on the headless desktop: creation and destruction leave nothing
// alive, the stacking order of children, geometry and mapping, the work
// area and monitor of a configured desktop, FindWindowA, minimising.
#include <string>
#include <vector>

#include "headless_fixture.h"
#include "launcher_size.h"

namespace {

// The messages LoggingProc records, in arrival order; the fixture constructor clears it.
std::vector<std::string> g_log;

// For WM_CREATE, WM_DESTROY and WM_NCDESTROY it logs the message kind with the window's text, so
// the order of messages across a window tree can be compared as strings. Every message still goes
// to DefWindowProcA.
LRESULT CALLBACK LoggingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    char name[64] = {};
    if (msg == WM_DESTROY || msg == WM_NCDESTROY || msg == WM_CREATE) GetWindowTextA(hwnd, name, sizeof name);
    if (msg == WM_DESTROY) g_log.push_back(std::string("destroy ") + name);
    if (msg == WM_NCDESTROY) g_log.push_back(std::string("ncdestroy ") + name);
    if (msg == WM_CREATE) g_log.push_back(std::string("create ") + name);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class WindowTest : public HeadlessTest {
protected:
    // Registers "TestWindow" for each test; the destructor unregisters it.
    WindowTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LoggingProc;
        wc.lpszClassName = "TestWindow";
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        RegisterClassA(&wc);
        g_log.clear();
    }
    ~WindowTest() override {
        // Children go before `top`, in reverse order of creation. Tests that destroy `top`
        // themselves reset it to null so that a stale handle is not destroyed again.
        for (HWND h : {child_c, child_b, child_a, top}) DestroyWindow(h);
        UnregisterClassA("TestWindow", nullptr);
    }

    // Default top-level window: 200 by 100 at (100, 50) with a one-pixel border, a geometry the
    // tests below rely on.
    HWND MakeTop(DWORD style = WS_POPUP | WS_BORDER | WS_VISIBLE) {
        return CreateWindowExA(0, "TestWindow", "top", style, 100, 50, 200, 100, nullptr, nullptr, nullptr, nullptr);
    }
    HWND MakeChild(HWND parent, const char* name, RECT r, DWORD style = WS_CHILD | WS_VISIBLE) {
        return CreateWindowExA(0, "TestWindow", name, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                               nullptr, nullptr, nullptr);
    }

    HWND top = nullptr, child_a = nullptr, child_b = nullptr, child_c = nullptr;
};

TEST_F(WindowTest, CreatingPaintingAndDestroyingLeavesNothingAlive) {
    const DWORD gdi_before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    const DWORD user_before = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);

    HWND parent = MakeTop();
    ASSERT_NE(parent, nullptr);
    MakeChild(parent, "a", {0, 0, 50, 50});
    MakeChild(parent, "b", {10, 10, 60, 60});
    // Three USER objects: the parent and its two children.
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user_before + 3);
    Pump();  // paints the tree into the frame and presents it
    // A GetDC/ReleaseDC pair, so the GDI count below also shows that a released DC leaves nothing
    // alive.
    HDC dc = GetDC(parent);
    ReleaseDC(parent, dc);
    // Cleared so that only the messages of the destruction are compared.
    g_log.clear();

    ASSERT_TRUE(DestroyWindow(parent));
    EXPECT_FALSE(IsWindow(parent));
    // WM_DESTROY goes parent first, WM_NCDESTROY children first.
    EXPECT_EQ(g_log, (std::vector<std::string>{"destroy top", "destroy a", "destroy b", "ncdestroy a", "ncdestroy b",
                                               "ncdestroy top"}));
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), gdi_before);
    EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS), user_before);
}

TEST_F(WindowTest, OwnedWindowsAreDestroyedWithTheirOwner) {
    top = MakeTop();
    HWND owned = CreateWindowExA(0, "TestWindow", "owned", WS_POPUP, 0, 0, 10, 10, top, nullptr, nullptr, nullptr);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), top);
    // For this owned WS_POPUP, GetParent reports the owner, since the window has no parent.
    EXPECT_EQ(GetParent(owned), top);
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(owned));
    top = nullptr;
}

TEST_F(WindowTest, FirstChildCreatedIsOnTopOfItsSiblings) {
    top = MakeTop();
    child_a = MakeChild(top, "a", {0, 0, 10, 10});
    child_b = MakeChild(top, "b", {0, 0, 10, 10});
    child_c = MakeChild(top, "c", {0, 0, 10, 10});
    EXPECT_EQ(GetWindow(top, GW_CHILD), child_a);
    EXPECT_EQ(GetWindow(child_a, GW_HWNDNEXT), child_b);
    EXPECT_EQ(GetWindow(child_b, GW_HWNDNEXT), child_c);
    EXPECT_EQ(GetWindow(child_c, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(child_c, GW_HWNDPREV), child_b);

    // HWND_TOP moves `c` to the head of the sibling list; inserting it after `b` then puts it back
    // below `b`.
    SetWindowPos(child_c, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(top, GW_CHILD), child_c);
    SetWindowPos(child_c, child_b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindow(child_b, GW_HWNDNEXT), child_c);
    EXPECT_EQ(GetParent(child_a), top);
    // No id was passed (a null hMenu), so the control id is 0.
    EXPECT_EQ(GetDlgCtrlID(child_a), 0);
}

TEST_F(WindowTest, GeometryOfBorderedWindows) {
    top = MakeTop();  // 100, 50, 200 by 100, one-pixel border
    // The child at (10, 20) in `top`'s client area, whose origin is (101, 51), lands at screen
    // (111, 71). Its 30 by 40 size minus one border pixel on each side leaves a 28 by 38 client
    // area with origin (112, 72).
    child_a = MakeChild(top, "a", {10, 20, 40, 60}, WS_CHILD | WS_VISIBLE | WS_BORDER);
    struct Case {
        HWND* hwnd;
        RECT window;
        RECT client;
        POINT client_origin;  // screen position of client (0, 0)
    };
    const Case cases[] = {
        {&top, {100, 50, 300, 150}, {0, 0, 198, 98}, {101, 51}},
        {&child_a, {111, 71, 141, 111}, {0, 0, 28, 38}, {112, 72}},
    };
    for (const Case& c : cases) {
        RECT r;
        ASSERT_TRUE(GetWindowRect(*c.hwnd, &r));
        EXPECT_TRUE(EqualRect(&r, &c.window));
        ASSERT_TRUE(GetClientRect(*c.hwnd, &r));
        EXPECT_TRUE(EqualRect(&r, &c.client));
        POINT p{0, 0};
        ClientToScreen(*c.hwnd, &p);
        EXPECT_EQ(p.x, c.client_origin.x);
        EXPECT_EQ(p.y, c.client_origin.y);
        ScreenToClient(*c.hwnd, &p);
        EXPECT_EQ(p.x, 0);
        EXPECT_EQ(p.y, 0);
    }
    POINT pts[2] = {{0, 0}, {5, 5}};
    // The child's client origin (112, 72) minus `top`'s (101, 51) gives a shift of (11, 21). So
    // (0, 0) becomes (11, 21) and (5, 5) becomes (16, 26). The return value packs dx in its low
    // word and dy in its high word.
    const int offset = MapWindowPoints(child_a, top, pts, 2);
    EXPECT_EQ(pts[0].x, 11);
    EXPECT_EQ(pts[1].y, 26);
    EXPECT_EQ(LOWORD(offset), 11);
    EXPECT_EQ(HIWORD(offset), 21);

    // A 480 by 361 client area plus the one-pixel border on each side must equal the launcher's
    // window size constants.
    RECT adjusted{0, 0, 480, 361};
    AdjustWindowRectEx(&adjusted, WS_POPUP | WS_BORDER, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, test_support::kLauncherWidth);
    EXPECT_EQ(adjusted.bottom - adjusted.top, test_support::kLauncherHeight);

    // Moving the top-level window moves the child on screen, not in its parent.
    MoveWindow(top, 0, 0, 200, 100, TRUE);
    RECT r;
    GetWindowRect(child_a, &r);
    // After the move the child's screen left is 0 + 1 border + 10 = 11. The top-level window
    // rectangle must also match the bounds of its display surface.
    EXPECT_EQ(r.left, 11);
    RECT surface_bounds{};
    const display::Rect& b = desktop().surface(SurfaceOf(top))->desc.bounds;
    SetRect(&surface_bounds, b.left, b.top, b.right, b.bottom);
    GetWindowRect(top, &r);
    EXPECT_TRUE(EqualRect(&r, &surface_bounds));
}

TEST_F(WindowTest, WorkAreaAndMonitorComeFromTheDesktop) {
    display::headless::Config config;
    config.width = 1280;
    config.height = 1024;
    config.work_area = {0, 30, 1280, 1024};
    // Replaces the desktop before any window exists; the work area leaves out the top 30 rows.
    UseDesktop(config);
    top = MakeTop();

    RECT work;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const RECT expected_work{0, 30, 1280, 1024};
    EXPECT_TRUE(EqualRect(&work, &expected_work));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CXSMICON), 16);

    HMONITOR monitor = MonitorFromWindow(top, MONITOR_DEFAULTTONEAREST);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
    const RECT screen{0, 0, 1280, 1024};
    EXPECT_TRUE(EqualRect(&info.rcMonitor, &screen));
    EXPECT_TRUE(EqualRect(&info.rcWork, &expected_work));
    EXPECT_EQ(info.dwFlags, static_cast<DWORD>(MONITORINFOF_PRIMARY));
    // (5000, 5000) lies outside the only monitor. DEFAULTTONULL gives null there, while
    // DEFAULTTOPRIMARY gives the same monitor as above.
    EXPECT_EQ(MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromPoint({5000, 5000}, MONITOR_DEFAULTTOPRIMARY), monitor);
}

TEST_F(WindowTest, FindWindowSeesOwnAndForeignTopLevelWindows) {
    top = MakeTop();
    SetWindowTextA(top, "KORVA Installation");
    struct Case {
        const char* cls;
        const char* title;
        bool own;
    };
    const Case own_cases[] = {
        {"TestWindow", nullptr, true},         {"testwindow", nullptr, true},
        {nullptr, "KORVA Installation", true}, {"TestWindow", "KORVA Installation", true},
        {"TestWindow", "other", false},        {"KORVA", nullptr, false},
    };
    // Class names match without regard to case. A title that is given must also match, and "KORVA"
    // as a class name does not find the "TestWindow" window.
    for (const Case& c : own_cases) EXPECT_EQ(FindWindowA(c.cls, c.title) == top, c.own) << (c.cls ? c.cls : "-");

    // A window that exists only on the desktop and belongs to no window class of this process. It
    // is found by class without regard to case, and its handle stops being a window once it is
    // removed.
    desktop().add_foreign_window("KORVA");
    HWND foreign = FindWindowA("KORVA", nullptr);
    ASSERT_NE(foreign, nullptr);
    EXPECT_NE(foreign, top);
    EXPECT_EQ(FindWindowA("korva", nullptr), foreign);
    EXPECT_TRUE(IsWindow(foreign));
    desktop().remove_foreign_window("KORVA");
    EXPECT_EQ(FindWindowA("KORVA", nullptr), nullptr);
    EXPECT_FALSE(IsWindow(foreign));
}

TEST_F(WindowTest, MinimisedWindowStaysVisibleWithItsSurfaceHidden) {
    top = MakeTop();
    const display::SurfaceId surface = SurfaceOf(top);
    ASSERT_NE(surface, 0u);
    EXPECT_TRUE(desktop().surface(surface)->visible);

    // Minimising keeps the window visible to IsWindowVisible but hides its surface. SW_HIDE, by
    // contrast, hides both.
    ShowWindow(top, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(top));
    EXPECT_TRUE(IsWindowVisible(top));
    EXPECT_FALSE(desktop().surface(surface)->visible);
    RECT client;
    GetClientRect(top, &client);
    EXPECT_EQ(client.right, 198);  // keeps its size: the icon is drawn centred in it

    ShowWindow(top, SW_RESTORE);
    EXPECT_FALSE(IsIconic(top));
    EXPECT_TRUE(desktop().surface(surface)->visible);
    ShowWindow(top, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(top));
    EXPECT_FALSE(desktop().surface(surface)->visible);
}

TEST_F(WindowTest, TextIconAndCloseDefaults) {
    top = MakeTop(WS_POPUP | WS_BORDER | WS_VISIBLE);
    EXPECT_TRUE(SetWindowTextA(top, "KORVA Installation"));
    // An 8-byte buffer holds seven characters and the terminator; the return value excludes the
    // terminator, while the full length is 18.
    char text[8];
    EXPECT_EQ(GetWindowTextA(top, text, sizeof text), 7);  // cut to the buffer
    EXPECT_STREQ(text, "KORVA I");
    EXPECT_EQ(GetWindowTextLengthA(top), 18);
    EXPECT_EQ(desktop().surface(SurfaceOf(top))->desc.title, "KORVA Installation");

    HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
    // WM_SETICON returns the previous big icon, which is 0 because none was set.
    EXPECT_EQ(SendMessageA(top, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon)), 0);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageA(top, WM_GETICON, ICON_BIG, 0)), icon);
    EXPECT_GT(desktop().surface(SurfaceOf(top))->big_icon.width, 0);

    // WM_CLOSE goes to DefWindowProcA, which destroys the window, so `top` is reset for the
    // destructor.
    SendMessageA(top, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(top));
    top = nullptr;
}

// One size case: whether creating a window at (cx, cy) succeeds, and the size that SetWindowPos to
// (cx, cy) actually gives a 10 by 10 window.
struct SizeCase {
    const char* what;
    DWORD style;  // WS_POPUP: a top-level window, WS_CHILD: a child of `top`
    int cx, cy;
    bool made;
    SIZE moved_to;  // the size SetWindowPos to (cx, cy) gives a small window
};

// No side beyond 32767 pixels and no top-level framebuffer beyond 16M
// pixels: creation refuses such a size, SetWindowPos shrinks to the largest
// allowed one.
TEST_F(WindowTest, WindowsLargerThanTheCoreKeepsAreRefusedOrShrunk) {
    top = MakeTop();
    ASSERT_NE(top, nullptr);
    // Worked limits: 32767 × 512 = 16,776,704 fits, but 4097 × 4096 = 16,781,312 does not, so the
    // height shrinks to 4095 (16,777,215). For 32767 × 32767, both sides are allowed but the frame
    // is not, so the height shrinks to 512, because 32767 × 513 = 16,809,471 is too large.
    // Children are held only to the 32767 side.
    const SizeCase cases[] = {
        {"the widest top-level strip", WS_POPUP, 32767, 512, true, {32767, 512}},
        {"a top-level side beyond", WS_POPUP, 32768, 10, false, {32767, 10}},
        {"a top-level frame beyond", WS_POPUP, 4097, 4096, false, {4097, 4095}},
        {"a top-level square of 32767", WS_POPUP, 32767, 32767, false, {32767, 512}},
        {"a large child", WS_CHILD, 32767, 32767, true, {32767, 32767}},
        {"a child side beyond", WS_CHILD, 10, 40000, false, {10, 32767}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND parent = (c.style & WS_CHILD) ? top : nullptr;
        // Cleared so that ERROR_INVALID_PARAMETER can only come from the refused creation.
        SetLastError(0);
        HWND made = CreateWindowExA(0, "TestWindow", "big", c.style | WS_VISIBLE, 0, 0, c.cx, c.cy, parent, nullptr,
                                    nullptr, nullptr);
        EXPECT_EQ(made != nullptr, c.made);
        if (!made) { EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)); }
        if (made) DestroyWindow(made);

        HWND small = CreateWindowExA(0, "TestWindow", "small", c.style | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr,
                                     nullptr, nullptr);
        ASSERT_NE(small, nullptr);
        // Even when it shrinks the requested size, SetWindowPos reports success.
        EXPECT_TRUE(SetWindowPos(small, nullptr, 0, 0, c.cx, c.cy, SWP_NOZORDER | SWP_NOMOVE));
        Pump();  // paints the shrunk window
        RECT r{};
        GetWindowRect(small, &r);
        EXPECT_EQ(r.right - r.left, c.moved_to.cx);
        EXPECT_EQ(r.bottom - r.top, c.moved_to.cy);
        DestroyWindow(small);
    }
}

}  // namespace
