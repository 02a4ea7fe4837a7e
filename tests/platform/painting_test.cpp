// Painting on the headless desktop: invalidation gives WM_ERASEBKGND and
// WM_PAINT, the tree is painted bottom to top with a WS_EX_TRANSPARENT top
// child last, and the frame the backend receives holds the picture, one
// present per batch.
#include <string>
#include <vector>

#include "headless_fixture.h"

namespace {

// Erase and paint messages from every PaintSolid window, in arrival order, for PaintNow to return.
std::vector<std::string> g_events;

std::string NameOf(HWND hwnd) {
    // The buffer is zeroed so that a failed GetWindowTextA yields an empty name; longer names are
    // cut to 31 characters.
    char name[32] = {};
    GetWindowTextA(hwnd, name, sizeof name);
    return name;
}

// Paints its client area in the colour kept in GWLP_USERDATA.
LRESULT CALLBACK SolidProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    // This only records the message and then falls through to DefWindowProcA, which fills the
    // window with the class brush. Because BeginPaint sends WM_ERASEBKGND, each "erase X" is
    // logged after its "paint X".
    case WM_ERASEBKGND: g_events.push_back("erase " + NameOf(hwnd)); break;
    case WM_PAINT: {
        g_events.push_back("paint " + NameOf(hwnd));
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        const COLORREF colour = static_cast<COLORREF>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        // A colour of 0 means no fill, so the erased class background stays. The parent never has
        // a colour set, so it shows only the button face.
        if (colour) {
            HBRUSH brush = CreateSolidBrush(colour);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

class PaintingTest : public HeadlessTest {
protected:
    PaintingTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = SolidProc;
        wc.lpszClassName = "PaintSolid";
        // By the Win32 convention, a system colour index plus one stands for that colour's brush;
        // this is the "dialog face" the pixel checks expect.
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClassA(&wc);
        // A bordered window with a transparent picture on top of two
        // controls it covers, as a dialog creates them (first on top).
        parent = CreateWindowExA(0, "PaintSolid", "parent", WS_POPUP | WS_BORDER, 200, 100, 102, 82, nullptr, nullptr,
                                 nullptr, nullptr);
        // The picture (0,0 to 100,60) covers all of a and b down to y 60; b reaches y 70, below
        // the picture.
        picture = Child("picture", WS_EX_TRANSPARENT, {0, 0, 100, 60}, RGB(255, 0, 0));
        lower_a = Child("a", 0, {10, 10, 50, 30}, RGB(0, 255, 0));
        lower_b = Child("b", 0, {20, 20, 90, 70}, RGB(0, 0, 255));
        ShowWindow(parent, SW_SHOW);
        surface = SurfaceOf(parent);
    }
    // The parent is destroyed first because a class cannot be unregistered while windows of it
    // exist; destroying the parent also destroys its children.
    ~PaintingTest() override {
        DestroyWindow(parent);
        UnregisterClassA("PaintSolid", nullptr);
    }

    HWND Child(const char* name, DWORD ex_style, RECT r, COLORREF colour) {
        HWND h = CreateWindowExA(ex_style, "PaintSolid", name, WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, parent, nullptr, nullptr, nullptr);
        // SolidProc reads the fill colour from here at each WM_PAINT, so changing it later takes
        // effect on the next paint.
        SetWindowLongPtrA(h, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
        return h;
    }

    // Paints what is due and returns what happened.
    std::vector<std::string> PaintNow() {
        // Clearing first makes the result hold only what this pump delivered.
        g_events.clear();
        Pump();
        return g_events;
    }

    HWND parent = nullptr, picture = nullptr, lower_a = nullptr, lower_b = nullptr;
    display::SurfaceId surface = 0;
};

TEST_F(PaintingTest, TreeIsPaintedBottomToTopWithTheTransparentPictureLast) {
    ASSERT_NE(surface, 0u);
    // Parent, then b, a and the transparent picture: bottom to top, with the picture last.
    EXPECT_EQ(PaintNow(), (std::vector<std::string>{"paint parent", "erase parent", "paint b", "erase b", "paint a",
                                                    "erase a", "paint picture", "erase picture"}));
    struct Case {
        const char* where;
        int x, y;  // frame pixels (the border is at 0 and at 101 / 81)
        COLORREF colour;
    };
    const Case cases[] = {
        {"border corner", 0, 0, RGB(0, 0, 0)},
        {"right border", 101, 40, RGB(0, 0, 0)},
        {"picture over a", 1 + 15, 1 + 15, RGB(255, 0, 0)},
        {"picture over b", 1 + 80, 1 + 50, RGB(255, 0, 0)},
        {"b below the picture", 1 + 80, 1 + 65, RGB(0, 0, 255)},
        {"dialog face", 1 + 5, 1 + 75, GetSysColor(COLOR_BTNFACE)},
    };
    for (const Case& c : cases) EXPECT_EQ(FramePixel(surface, c.x, c.y), PixelOf(c.colour)) << c.where;
}

TEST_F(PaintingTest, InvalidatingAWindowRepaintsTheWindowsAboveIt) {
    PaintNow();
    struct Case {
        const char* what;
        HWND* target;
        BOOL erase;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"a, erased", &lower_a, TRUE, {"paint a", "erase a", "paint picture", "erase picture"}},
        {"a, not erased", &lower_a, FALSE, {"paint a", "paint picture", "erase picture"}},
        {"picture", &picture, FALSE, {"paint picture"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int presents = desktop().surface(surface)->presents;
        InvalidateRect(*c.target, nullptr, c.erase);
        EXPECT_EQ(PaintNow(), c.events);
        EXPECT_EQ(desktop().surface(surface)->presents, presents + 1);  // one present for the batch
        // After every case the picture has been redrawn over a, so client (15, 15) stays red.
        EXPECT_EQ(FramePixel(surface, 1 + 15, 1 + 15), PixelOf(RGB(255, 0, 0)));
    }
}

TEST_F(PaintingTest, HidingAChildShowsWhatLiesBeneath) {
    PaintNow();
    ShowWindow(picture, SW_HIDE);
    PaintNow();
    EXPECT_EQ(FramePixel(surface, 1 + 15, 1 + 15), PixelOf(RGB(0, 255, 0)));
    // Client (95, 5) is right of b (which ends at x 90) and of a, so it shows the parent's face.
    EXPECT_EQ(FramePixel(surface, 1 + 95, 1 + 5), PixelOf(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(PaintingTest, MovingAChildRepaintsWhereItWasAndWhereItIs) {
    ShowWindow(picture, SW_HIDE);
    PaintNow();
    // a moves from 10, 10 - 50, 30 to 0, 60 - 40, 80, partly over b.
    SetWindowPos(lower_a, nullptr, 0, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PaintNow();
    struct Case {
        const char* where;
        int x, y;  // client pixels
        COLORREF colour;
    };
    const Case cases[] = {
        {"where a was", 15, 15, GetSysColor(COLOR_BTNFACE)},
        {"where a was, over b", 40, 25, RGB(0, 0, 255)},
        {"where a is", 5, 75, RGB(0, 255, 0)},
        {"where a is, above b", 30, 65, RGB(0, 255, 0)},
    };
    for (const Case& c : cases) EXPECT_EQ(FramePixel(surface, 1 + c.x, 1 + c.y), PixelOf(c.colour)) << c.where;
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnceAndValidates) {
    PaintNow();
    // The colour is changed without an invalidation; the invalidation that follows asks for no
    // erase.
    SetWindowLongPtrA(picture, GWLP_USERDATA, static_cast<LONG_PTR>(RGB(1, 2, 3)));
    InvalidateRect(picture, nullptr, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(picture, &update, FALSE));
    g_events.clear();
    // UpdateWindow paints at once, without Pump. Only "paint picture" appears, because the
    // invalidation asked for no erase.
    UpdateWindow(picture);
    EXPECT_EQ(g_events, std::vector<std::string>{"paint picture"});
    EXPECT_FALSE(GetUpdateRect(picture, &update, FALSE));
    // The frame already holds the new colour without a Pump.
    EXPECT_EQ(FramePixel(surface, 1 + 15, 1 + 15), PixelOf(RGB(1, 2, 3)));
}

TEST_F(PaintingTest, BeginPaintReportsTheUpdateAndWhetherItWasErased) {
    PaintNow();
    // These coordinates are in b's client area.
    const RECT part{5, 5, 20, 15};
    InvalidateRect(lower_b, &part, TRUE);
    // The picture above b is invalidated too; take b's paint by hand.
    PAINTSTRUCT ps;
    // Because the invalidation asked for an erase, BeginPaint sends WM_ERASEBKGND, which
    // DefWindowProcA handles with the class brush.
    HDC dc = BeginPaint(lower_b, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(EqualRect(&ps.rcPaint, &part));
    EXPECT_FALSE(ps.fErase);  // the class brush erased it
    EndPaint(lower_b, &ps);
    RECT update;
    // EndPaint validated b's region; the picture's invalidation is left pending.
    EXPECT_FALSE(GetUpdateRect(lower_b, &update, FALSE));
}

TEST_F(PaintingTest, IconEraseFillsWithTheClassBrush) {
    ShowWindow(picture, SW_HIDE);
    PaintNow();
    // This checks that a's green is showing, so the change to the face colour below is visible.
    ASSERT_EQ(FramePixel(surface, 1 + 15, 1 + 15), PixelOf(RGB(0, 255, 0)));
    HDC dc = GetDC(lower_a);
    // DefWindowProcA answers WM_ICONERASEBKGND by filling with the class brush and returning 1.
    EXPECT_EQ(SendMessageA(lower_a, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0), 1);
    ReleaseDC(lower_a, dc);
    Pump();  // what a window DC drew is presented with the next batch
    EXPECT_EQ(FramePixel(surface, 1 + 15, 1 + 15), PixelOf(GetSysColor(COLOR_BTNFACE)));
}

}  // namespace
