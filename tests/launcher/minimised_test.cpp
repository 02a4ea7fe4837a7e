// The minimised launcher paints the application icon in the middle of its
// client area, at ((size - icon size + 1) / 2) in each direction, and
// offers the same icon for dragging.
#include "launcher_fixture.h"

namespace {

class MinimisedTest : public LauncherTest {};

TEST_F(MinimisedTest, PaintsTheIconCentredAndDragsIt) {
    display::CursorImage icon;
    HICON hIcon = LoadIconA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_LAUNCHER));
    ASSERT_TRUE(gdi::GetIconImage(hIcon, &icon));
    ASSERT_EQ(GetSystemMetrics(SM_CXICON), 32);
    ASSERT_EQ(GetSystemMetrics(SM_CYICON), 32);
    // (480 - 32 + 1) / 2 and (361 - 32 + 1) / 2.
    const POINT at{224, 165};

    RunLauncher([&](const Launcher& l) {
        ShowWindow(l.hwnd, SW_MINIMIZE);
        EXPECT_TRUE(IsIconic(l.hwnd));
        // The children (the picture above all) are not drawn while the
        // window is minimised: the frame shows what the dialog paints.
        InvalidateRect(l.hwnd, nullptr, TRUE);
        UpdateWindow(l.hwnd);
        Then([&] {
            const Pixels client = ClientFrame();
            ASSERT_EQ(client.width, kClientWidth);
            int opaque = 0, wrong = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x) {
                    const std::uint32_t p = icon.image.at(x, y);
                    if ((p >> 24) != 0xFF) continue;
                    ++opaque;
                    wrong += client.at(at.x + x, at.y + y) != (p & 0x00FFFFFF);
                }
            EXPECT_GT(opaque, 100);
            EXPECT_EQ(wrong, 0) << "of " << opaque << " opaque icon pixels";
            // Outside the icon the picture is gone: the background is erased.
            EXPECT_EQ(client.at(10, 10), client.at(470, 350));
            EXPECT_EQ(static_cast<HICON>(reinterpret_cast<HANDLE>(SendMessageA(l.hwnd, WM_QUERYDRAGICON, 0, 0))),
                      hIcon);
        });
        desktop().request_close(l.surface);
    });
}

}  // namespace
