// The built launcher in a private root on a real X server: a mount
// namespace whose root folder holds only the program loader, libc, libm
// and libX11 (with what they need), so that any other library the
// launcher needed at start would stop it, and no libXext, so that its
// frames go out without shared memory. There it shows the plain picture,
// lights Install under the pointer with the hand, and F1 still brings the
// help box with its button; with FreeType and one font added (fontconfig
// or not), the box shows its text drawn from the font.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "e2e_launcher.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace e2e {
namespace {

constexpr Box kInstall{303, 117, 159, 39};  // client pixels of the painted button

// A root folder made by make_private_root.sh, removed with the object.
struct PrivateRoot {
    // `libraries`: what make_private_root.sh adds ("", "text" or "freetype").
    explicit PrivateRoot(const std::string& libraries) {
        char dir[] = "/tmp/e2e-private-root-XXXXXX";
        if (!mkdtemp(dir)) return;
        path = dir;
        std::vector<std::string> argv{"bash", MAKE_PRIVATE_ROOT, path, LAUNCHER};
        if (!libraries.empty()) argv.push_back(libraries);
        ChildProcess make(argv, {});
        const auto status = make.WaitExit(60s);
        ok = status == 0;
        if (!ok) ADD_FAILURE() << "make_private_root.sh failed:\n" << make.Errors();
    }
    ~PrivateRoot() {
        if (!path.empty()) std::filesystem::remove_all(path);
    }
    std::string path;
    bool ok = false;
};

// The launcher started inside the root, in a mount namespace of its own
// with /proc mounted there (for its own path); unshare execs it, so the
// child is the launcher itself.
Launcher RootedLauncher(XSession& x, const PrivateRoot& root) {
    return Launcher(x, {"unshare", "--mount", "--root=" + root.path, "--mount-proc", "/medium/kits/disk1/launcher"},
                    {x.Env()[0], "HOME=/tmp", "XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XAUTHORITY"});
}

// How many pixels of `window` in the part `left`..`right`, `top`..`bottom`
// of it (fractions of its size) are `Kind`: red, green and blue to a bool.
template <typename Kind>
int CountPixels(XSession& x, Window window, double left, double top, double right, double bottom, Kind kind) {
    const Box g = x.Geometry(window);
    const std::vector<std::uint32_t> pixels = x.Capture(g);
    int count = 0;
    for (int y = static_cast<int>(top * g.height); y < static_cast<int>(bottom * g.height); ++y) {
        for (int px = static_cast<int>(left * g.width); px < static_cast<int>(right * g.width); ++px) {
            const std::uint32_t p = pixels[static_cast<std::size_t>(y) * g.width + px];
            count += kind((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
        }
    }
    return count;
}

// Dark pixels: text, the default button's black frame.
int DarkPixels(XSession& x, Window window, double left, double top, double right, double bottom) {
    return CountPixels(x, window, left, top, right, bottom, [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return r < 0x60 && g < 0x60 && b < 0x60;
    });
}

// Greys between the dark ones and the box's face: the edges of anti-aliased
// glyphs, which the layer's own font, drawn in whole pixels, never has.
int PartCoveredPixels(XSession& x, Window window, double left, double top, double right, double bottom) {
    return CountPixels(x, window, left, top, right, bottom, [](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return r == g && g == b && r >= 0x60 && r < 0xA0;
    });
}

// F1's box, once it is up and painted: nullptr-like None when it never came.
Window OpenHelpBox(XSession& x, Launcher& launcher) {
    if (!x.WaitForFocus(launcher.window)) return None;
    launcher.PointAt(100, 100);
    x.Tap(XK_F1);
    const Window box = x.FindClient("launcher", launcher.window);
    if (box == None) return None;
    WaitUntil([&] { return DarkPixels(x, box, 0, 0.6, 1, 1) > 0; });  // painted
    return box;
}

class LauncherInAPrivateRoot : public ::testing::Test {
protected:
    void SetUp() override {
        if (geteuid() != 0) GTEST_SKIP() << "a private mount namespace needs root";
    }
};

TEST_F(LauncherInAPrivateRoot, WithOnlyTheCoreXLibrariesItShowsHoversWithTheHandAndBoxesF1WithItsTextAndButton) {
    PrivateRoot root("");
    ASSERT_TRUE(root.ok);
    XSession x({"openbox"});
    Launcher launcher = RootedLauncher(x, root);
    ASSERT_NE(launcher.window, None);
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
    launcher.PointAt(kInstall.x + kInstall.width / 2, kInstall.y + kInstall.height / 2);
    EXPECT_TRUE(launcher.Shows(ResPicture("menu_install.bmp")));
    // Without Xcursor the hand comes in two colours, its size and hot spot kept.
    EXPECT_TRUE(WaitUntil([&] {
        const CursorShot c = x.Cursor();
        return c.width == 32 && c.height == 32 && c.xhot == 12 && c.yhot == 1;
    })) << "not the hand";

    const Window box = OpenHelpBox(x, launcher);
    ASSERT_NE(box, None) << launcher.process->Errors();
    EXPECT_TRUE(x.Viewable(box));
    EXPECT_GT(DarkPixels(x, box, 0, 0.6, 1, 1), 0) << "no button";
    // No font file can be used: the text is drawn in the layer's own font.
    EXPECT_GT(DarkPixels(x, box, 0.5, 0, 1, 0.5), 20) << "no text";
    EXPECT_EQ(PartCoveredPixels(x, box, 0.5, 0, 1, 0.5), 0) << "not the layer's own font";
    XSetInputFocus(x.dpy(), box, RevertToParent, CurrentTime);
    x.Tap(XK_Return);
    EXPECT_TRUE(WaitUntil([&] { return !x.Viewable(box); }));
    EXPECT_FALSE(launcher.process->WaitExit(0ms).has_value()) << launcher.process->Errors();
}

TEST_F(LauncherInAPrivateRoot, WithFreeTypeAndTheDialogFontWithOrWithoutFontconfigF1DrawsTheTextFromTheFont) {
    // fontconfig is needed only for faces whose files are not known by name.
    for (const char* libraries : {"text", "freetype"}) {
        SCOPED_TRACE(libraries);
        PrivateRoot root(libraries);
        ASSERT_TRUE(root.ok);
        XSession x({"openbox"});
        Launcher launcher = RootedLauncher(x, root);
        ASSERT_NE(launcher.window, None);
        EXPECT_TRUE(launcher.Shows(ResPicture("menu_normal.bmp")));
        const Window box = OpenHelpBox(x, launcher);
        ASSERT_NE(box, None) << launcher.process->Errors();
        EXPECT_GT(DarkPixels(x, box, 0, 0.6, 1, 1), 0) << "no button";
        // The message runs right of the icon, across the upper part of the
        // box, with the soft edges of the font's glyphs.
        EXPECT_TRUE(WaitUntil([&] { return DarkPixels(x, box, 0.5, 0, 1, 0.5) > 20; })) << "no text";
        EXPECT_GT(PartCoveredPixels(x, box, 0.5, 0, 1, 0.5), 20) << "not drawn from the font";
    }
}

}  // namespace
}  // namespace e2e
