// MessageBoxA: a modal dialog of the layer with its caption, icon, text in
// lines and OK button, which Enter, Space and Escape press; the owner is
// disabled while it is open, so that no input reaches the owner.
#include <gtest/gtest.h>

#include <string>

#include "gdi_surface.h"
#include "headless_fixture.h"
#include "windows.h"

namespace {

int g_owner_input = 0;  // input messages the owner received

// A box opened from a handler that runs inside another box's loop.
struct Nested {
    HWND outer = nullptr;
    bool outer_disabled_meanwhile = false;
    int inner_answer = 0;
} g_nested;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR: ++g_owner_input; return 0;
    case WM_APP:
        g_nested.outer = FindWindowA("#32770", "Outer");
        g_nested.inner_answer = MessageBoxA(g_nested.outer, "Inner", "Inner", MB_OK);
        return 0;
    default: return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

struct Seen {
    HWND box = nullptr;
    HWND box_owner = nullptr;
    bool owner_enabled = true;
    std::string text;
    int text_height = 0;
    int line_height = 0;
    std::string button;
    bool button_is_default_and_focused = false;
    bool surface_decorated_modal = false;
    std::string surface_title;
    bool centred = false;
    int icon_pixels_checked = 0;
    int icon_pixels_wrong = 0;
};

class MessageBoxTest : public HeadlessTest {
protected:
    MessageBoxTest() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "MessageBoxOwner";
        wc.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        RegisterClassA(&wc);
        owner_ = CreateWindowExA(0, "MessageBoxOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr,
                                 nullptr, nullptr);
        Pump();
        g_owner_input = 0;
    }
    ~MessageBoxTest() override {
        DestroyWindow(owner_);
        UnregisterClassA("MessageBoxOwner", nullptr);
    }

    // Reads the open box the way a user of the layer can.
    void Inspect(const char* caption, Seen& seen) {
        seen.box = FindWindowA("#32770", caption);
        if (!seen.box) return;
        seen.box_owner = GetWindow(seen.box, GW_OWNER);
        seen.owner_enabled = IsWindowEnabled(owner_);
        HWND label = GetDlgItem(seen.box, 0xFFFF);
        char buffer[256] = {};
        GetWindowTextA(label, buffer, sizeof buffer);
        seen.text = buffer;
        RECT r;
        GetClientRect(label, &r);
        seen.text_height = r.bottom;
        HDC dc = GetDC(label);
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
        TEXTMETRICA tm{};
        GetTextMetricsA(dc, &tm);
        SelectObject(dc, old);
        ReleaseDC(label, dc);
        seen.line_height = tm.tmHeight;
        HWND ok = GetDlgItem(seen.box, IDOK);
        GetWindowTextA(ok, buffer, sizeof buffer);
        seen.button = buffer;
        seen.button_is_default_and_focused =
            (SendMessageA(ok, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) && GetFocus() == ok;

        const display::SurfaceId id = SurfaceOf(seen.box);
        const display::headless::SurfaceRecord* s = desktop().surface(id);
        if (s) {
            seen.surface_decorated_modal = s->desc.decorated && s->desc.modal && s->desc.owner == SurfaceOf(owner_);
            seen.surface_title = s->desc.title;
        }
        RECT w;
        GetWindowRect(seen.box, &w);
        const display::Rect work = desktop().screen().work_area;
        seen.centred = std::abs((w.left + w.right) - (work.left + work.right)) <= 1 &&
                       std::abs((w.top + w.bottom) - (work.top + work.bottom)) <= 1;

        // The warning icon sits in the margin left of the text, as far from
        // the left edge as from the top.
        RECT text_at;
        GetWindowRect(label, &text_at);
        POINT client{0, 0};
        ClientToScreen(seen.box, &client);
        const int margin = (text_at.left - client.x - GetSystemMetrics(SM_CXICON)) / 2;
        display::CursorImage icon;
        if (!gdi::GetIconImage(LoadIconA(nullptr, IDI_EXCLAMATION), &icon)) return;
        for (int y = 0; y < icon.image.height; ++y)
            for (int x = 0; x < icon.image.width; ++x) {
                const std::uint32_t p = icon.image.at(x, y);
                if ((p >> 24) != 0xFF) continue;
                ++seen.icon_pixels_checked;
                const int fx = client.x - w.left + margin + x;
                const int fy = client.y - w.top + margin + y;
                if (FramePixel(id, fx, fy) != (p & 0x00FFFFFF)) ++seen.icon_pixels_wrong;
            }
    }

    HWND owner_ = nullptr;
};

TEST_F(MessageBoxTest, ShowsCaptionIconLinesAndOkWhileTheOwnerGetsNoInput) {
    for (unsigned key : {VK_RETURN, VK_SPACE, VK_ESCAPE}) {
        SCOPED_TRACE(key);
        Seen seen;
        desktop().run([&] { Inspect("Launcher", seen); });
        // Input aimed at the owner while the box is open.
        desktop().move({50, 50});
        desktop().click({60, 60});
        desktop().activate(SurfaceOf(owner_));
        desktop().press('I');
        desktop().run([&] { desktop().activate(SurfaceOf(seen.box)); });
        desktop().press(key);
        EXPECT_EQ(MessageBoxA(owner_, "Line one\nLine two", "Launcher", MB_OK | MB_ICONEXCLAMATION), IDOK);

        ASSERT_TRUE(seen.box);
        EXPECT_EQ(seen.box_owner, owner_);
        EXPECT_FALSE(seen.owner_enabled);
        EXPECT_EQ(seen.text, "Line one\nLine two");
        EXPECT_GT(seen.line_height, 0);
        EXPECT_EQ(seen.text_height, 2 * seen.line_height);
        EXPECT_EQ(seen.button, "OK");
        EXPECT_TRUE(seen.button_is_default_and_focused);
        EXPECT_TRUE(seen.surface_decorated_modal);
        EXPECT_EQ(seen.surface_title, "Launcher");
        EXPECT_TRUE(seen.centred);
        EXPECT_GT(seen.icon_pixels_checked, 100);
        EXPECT_EQ(seen.icon_pixels_wrong, 0);
        EXPECT_EQ(g_owner_input, 0);
        EXPECT_TRUE(IsWindowEnabled(owner_));
        EXPECT_EQ(GetActiveWindow(), owner_);
    }
    // Once the box is closed the owner hears the pointer again.
    desktop().move({70, 70});
    RunScript();
    EXPECT_GT(g_owner_input, 0);
}

TEST_F(MessageBoxTest, NoCaptionMeansError) {
    HWND box = nullptr;
    desktop().run([&] { box = FindWindowA("#32770", "Error"); });
    desktop().press(VK_ESCAPE);
    EXPECT_EQ(MessageBoxA(owner_, "Text", nullptr, MB_OK), IDOK);
    EXPECT_TRUE(box);
}

TEST_F(MessageBoxTest, NestsInsideAnotherModalLoop) {
    // The outer box's loop dispatches the owner's message, whose handler
    // opens a box owned by the outer one; closing it returns to the outer.
    PostMessageA(owner_, WM_APP, 0, 0);
    desktop().run([] { g_nested.outer_disabled_meanwhile = !IsWindowEnabled(g_nested.outer); });
    desktop().press(VK_RETURN);
    desktop().press(VK_RETURN);
    EXPECT_EQ(MessageBoxA(owner_, "Outer", "Outer", MB_OK), IDOK);
    EXPECT_TRUE(g_nested.outer);
    EXPECT_TRUE(g_nested.outer_disabled_meanwhile);
    EXPECT_EQ(g_nested.inner_answer, IDOK);
}

}  // namespace
