// What the X11 backend makes of values other programs set, without a
// server: property items as Xlib hands them over (32-bit ones sign-extended
// into longs), the work area of the current desktop, WM_CLASS, the Xft.dpi
// entry of a resource string chosen as the resource manager chooses and
// the string's copy without directives, the cursor theme it may name, the
// scale that fits, and keys held since before the keyboard came.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/keysym.h>

#include <optional>
#include <string>
#include <vector>

#include "x11_cursor_theme.h"
#include "x11_keys.h"
#include "x11_property_values.h"
#include "x11_resource_string.h"
#include "x11_screen.h"

namespace {

using namespace display::x11;

PropertyReply Longs(const std::vector<long>& items, Atom type = XA_CARDINAL, int format = 32) {
    return {type, format, items.size(), reinterpret_cast<const unsigned char*>(items.data())};
}

TEST(X11Values, ThirtyTwoBitItemsAreTheUnsignedValuesSentAndCheckedAgainstWhatWasAsked) {
    const std::vector<long> items = {-1, 0, 1280, 0x7FFFFFFF};
    EXPECT_EQ(Card32Items(Longs(items), XA_CARDINAL, 16),
              (std::vector<std::uint32_t>{0xFFFFFFFF, 0, 1280, 0x7FFFFFFF}));
    EXPECT_EQ(Card32Items(Longs(items), XA_CARDINAL, 2).size(), 2u);
    EXPECT_TRUE(Card32Items(Longs(items), XA_WINDOW, 16).empty()) << "another type";
    EXPECT_TRUE(Card32Items(Longs(items, XA_CARDINAL, 8), XA_CARDINAL, 16).empty()) << "another format";
    EXPECT_TRUE(Card32Items(PropertyReply{XA_CARDINAL, 32, 4, nullptr}, XA_CARDINAL, 16).empty());
}

TEST(X11Values, TheWorkAreaIsTheCurrentDesktopsWhereTheListHasIt) {
    const std::vector<std::uint32_t> two = {0, 0, 1280, 1024, 0, 40, 1280, 984};
    struct Case {
        const char* name;
        std::vector<std::uint32_t> areas;
        std::vector<std::uint32_t> desktop;
        std::optional<display::Rect> area;
    };
    const Case cases[] = {
        {"the first without a current desktop", two, {}, display::Rect{0, 0, 1280, 1024}},
        {"the second", two, {1}, display::Rect{0, 40, 1280, 1024}},
        {"beyond the list", two, {2}, std::nullopt},
        {"4294967295", two, {0xFFFFFFFF}, std::nullopt},
        {"4294967295 without a list", {}, {0xFFFFFFFF}, std::nullopt},
        {"a short entry", {0, 0, 1280}, {}, std::nullopt},
        {"sizes beyond X's coordinates", {0xFFFFFFFF, 1, 0xFFFFFFFF, 2}, {}, display::Rect{0xFFFF, 1, 2 * 0xFFFF, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<display::Rect> area = WorkAreaOf(c.areas, c.desktop);
        ASSERT_EQ(area.has_value(), c.area.has_value());
        if (!area) continue;
        EXPECT_EQ(area->left, c.area->left);
        EXPECT_EQ(area->top, c.area->top);
        EXPECT_EQ(area->right, c.area->right);
        EXPECT_EQ(area->bottom, c.area->bottom);
    }
}

TEST(X11Values, TheClassIsTheSecondPartOfWmClass) {
    using namespace std::string_literals;
    EXPECT_EQ(WmClassOf("korva\0KORVA\0"s), "KORVA");
    EXPECT_EQ(WmClassOf("korva\0KORVA"s), "KORVA") << "without the last NUL";
    EXPECT_EQ(WmClassOf("korva\0"s), std::nullopt);
    EXPECT_EQ(WmClassOf("korva"s), std::nullopt);
    EXPECT_EQ(WmClassOf(""s), std::nullopt);
}

TEST(X11Values, XftDpiIsTheEntryTheResourceManagerWouldChoose) {
    struct Case {
        const char* text;
        std::optional<double> dpi;
    };
    const Case cases[] = {
        {"Xft.dpi:\t192\n", 192},
        {"  Xft.dpi  :   144", 144},
        {"Xft.dpi: 96.5\n", 96.5},
        {"Xft.dpi: 120\nXft.dpi: 144\n", 144},                // the later of two equal entries
        {"Xft.dpi: 120\nXft.Dpi: 144\n", 120},                // a name before a class
        {"?.Dpi: 120\nXft.Dpi: 144\n*dpi: 192\n", 144},       // a class before "?" before a skipped level
        {"Xft*dpi: 120\nXft.dpi: 144\nXft*dpi: 192\n", 144},  // a tight binding before a loose one
        {"*dpi: 192\n", 192},
        {"*Dpi: 192\n", 192},
        {"Xcursor.dpi: 192\nXft.dpix: 192\nXft.dpi.x: 192\ndpi: 192\n", std::nullopt},
        {"#include \"/etc/x\"\nXft.dpi: 120\n", 120},
        {"! Xft.dpi: 192\n#Xft.dpi: 192\n", std::nullopt},
        {"Xft.dpi: \\\n 192\n", 192},  // continued on the next line
        {"Xft.dpi: many\n", std::nullopt},
        {"Xft.dpi 192\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XftDpiOf(c.text), c.dpi);
    }
}

TEST(X11Values, TheResourceManagerGetsTheStringWithoutItsDirectives) {
    EXPECT_EQ(WithoutDirectives("#include \"/tmp/fifo\"\nXft.dpi: 96\n \t#include \"x\"\nXcursor.size: 24"),
              "Xft.dpi: 96\nXcursor.size: 24");
    EXPECT_EQ(WithoutDirectives("a: 1\n!# a comment\n"), "a: 1\n!# a comment\n");
}

// The theme the cursor library would read (XGetDefault(dpy, "Xcursor",
// "theme")) from a resource string: only a theme's name is kept.
TEST(X11Values, TheCursorThemeOfTheResourcesIsKeptOnlyWhereItIsAName) {
    struct Case {
        const char* resources;
        const char* theme;  // nullptr: none is named
    } cases[] = {
        {"Xcursor.theme: Adwaita\n", "Adwaita"},
        {"*theme: DMZ-White\n", "DMZ-White"},
        {"Xcursor.theme: my theme 2.0\n", "my theme 2.0"},
        {"Xft.dpi: 96\n", nullptr},
        {"Xcursor.theme: ../../../../../any/folder\n", "default"},
        {"Xcursor.theme: .hidden\n", "default"},
        {"Xcursor.theme: /any/folder\n", "default"},
        {"Xcursor.theme: themes/../../../any\n", "default"},
        {"Xcursor.theme:\n", "default"},
        // A loose entry that matches, and a tight one with a name: the
        // fully named entry wins either way.
        {"*theme: ../any\n", "default"},
        {"*theme: ../any\nXcursor.theme: Adwaita\n", "Adwaita"},
        {"?.theme: ../any\nXcursor*theme: x/y\n", "default"},
    };
    XrmInitialize();
    for (const Case& c : cases) {
        XrmDatabase db = XrmGetStringDatabase(c.resources);
        KeepCursorThemeAName(&db);
        char* type = nullptr;
        XrmValue value{};
        const bool found = XrmGetResource(db, "Xcursor.theme", "Program.Name", &type, &value);
        if (c.theme) {
            ASSERT_TRUE(found) << c.resources;
            EXPECT_STREQ(value.addr, c.theme) << c.resources;
        } else {
            EXPECT_FALSE(found) << c.resources;
        }
        XrmDestroyDatabase(db);
    }
}

TEST(X11Values, TheScaleIsLoweredUntilTheWindowFits) {
    struct Case {
        int wanted, width, height;
        display::Rect area;
        int scale;
    };
    const Case cases[] = {
        {4, 482, 363, {0, 0, 1280, 1024}, 2}, {4, 482, 363, {0, 0, 3840, 2160}, 4},
        {3, 482, 363, {0, 0, 1920, 1040}, 2},  // the height decides
        {2, 482, 363, {0, 0, 964, 726}, 2},    // exactly
        {2, 482, 363, {0, 0, 400, 300}, 1},    // never below 1
        {1, 482, 363, {0, 0, 3840, 2160}, 1},  // never above what the DPI asks
    };
    for (const Case& c : cases) EXPECT_EQ(FittingScale(c.wanted, c.width, c.height, c.area), c.scale);
}

TEST(X11Values, AKeyDownWhenTheKeyboardCameIsHeldUntilReleased) {
    HeldKeys held;
    char keymap[32] = {};
    keymap[36 / 8] = static_cast<char>(1 << (36 % 8));  // Return on a PC keyboard
    held.Reset(keymap);
    EXPECT_TRUE(TranslateKey(held, true, 36, XK_Return, 0)->repeat);
    EXPECT_FALSE(TranslateKey(held, false, 36, XK_Return, 0)->repeat);
    EXPECT_FALSE(TranslateKey(held, true, 36, XK_Return, 0)->repeat) << "pressed afresh";
    EXPECT_TRUE(TranslateKey(held, true, 36, XK_Return, 0)->repeat);
    held.Clear();
    EXPECT_FALSE(TranslateKey(held, true, 36, XK_Return, 0)->repeat) << "the keyboard went and came back";
    EXPECT_EQ(TranslateKey(held, true, 9, XK_Escape, ShiftMask)->modifiers, unsigned{display::kShift});
    EXPECT_FALSE(TranslateKey(held, true, 200, NoSymbol, 0).has_value());
}

}  // namespace
