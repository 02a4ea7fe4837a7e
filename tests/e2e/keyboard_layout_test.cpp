// The x11 backend's letter keys under the server's keyboard layouts, as
// setxkbmap sets them while the program runs: a Latin layout's keys give
// their own letters (AZERTY, QWERTZ, Dvorak), a layout without Latin
// letters (Russian) gives the Latin letter of each key, from the map's
// Latin group or, where it has none, from the key's place.
// GoogleTest goes before Xlib, whose None macro clashes with it.
#include <gtest/gtest.h>

#include "x_session.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <string>
#include <vector>

namespace e2e {
namespace {

// The key code of the key with the XKB name `name` ("AD08": where I lies
// on a US keyboard), whatever the layout; 0 where there is none.
KeyCode KeyAt(Display* dpy, const char* name) {
    XkbDescPtr xkb = XkbGetMap(dpy, 0, XkbUseCoreKbd);
    if (!xkb) return 0;
    KeyCode found = 0;
    if (XkbGetNames(dpy, XkbKeyNamesMask, xkb) == Success && xkb->names && xkb->names->keys) {
        for (int code = xkb->min_key_code; code <= xkb->max_key_code && found == 0; ++code) {
            if (std::string(xkb->names->keys[code].name, strnlen(xkb->names->keys[code].name, XkbKeyNameLength)) ==
                name)
                found = static_cast<KeyCode>(code);
        }
    }
    XkbFreeKeyboard(xkb, 0, True);
    return found;
}

struct Probe {
    explicit Probe(XSession& x) {
        process = std::make_unique<ChildProcess>(std::vector<std::string>{BACKEND_PROBE}, x.Env());
        window = x.FindClient("backend_probe");
    }
    // The virtual-key code of the next key-down the probe reports, 0 for
    // none within 5 s.
    unsigned NextKeyDown() {
        if (!process->WaitForLine(" down ", 5s)) return 0;
        const std::string& out = process->Output();
        const std::size_t line = out.rfind("key 1 ", out.rfind(" down "));
        return line == std::string::npos ? 0 : static_cast<unsigned>(std::stoul(out.substr(line + 6)));
    }
    std::unique_ptr<ChildProcess> process;
    Window window = None;
};

struct LayoutCase {
    const char* name;
    std::vector<std::string> setxkbmap;  // its arguments
    int locked_group;                    // the group made active, 0 for the first
    struct Key {
        const char* place;  // the XKB name of the key pressed
        unsigned vk;        // what the program gets; 0: no key at all
    };
    std::vector<Key> keys;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class X11KeyboardLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(X11KeyboardLayout, LetterKeysGiveTheirVirtualKeys) {
    const LayoutCase& c = GetParam();
    XSession x({"openbox"});
    Probe probe(x);
    ASSERT_NE(probe.window, None) << probe.process->Errors();
    ASSERT_TRUE(probe.process->WaitForLine("active 1 1", 10s));
    // The layout changes while the program runs, as a desktop's switcher does.
    std::vector<std::string> argv = {"setxkbmap"};
    argv.insert(argv.end(), c.setxkbmap.begin(), c.setxkbmap.end());
    ChildProcess setxkbmap(argv, x.Env());
    ASSERT_EQ(setxkbmap.WaitExit(10s), 0) << setxkbmap.Errors();
    if (c.locked_group != 0) {
        ASSERT_TRUE(XkbLockGroup(x.dpy(), XkbUseCoreKbd, static_cast<unsigned>(c.locked_group)));
        XSync(x.dpy(), False);
    }
    XSetInputFocus(x.dpy(), probe.window, RevertToParent, CurrentTime);
    ASSERT_TRUE(x.WaitForFocus(probe.window));
    for (const LayoutCase::Key& key : c.keys) {
        SCOPED_TRACE(key.place);
        const KeyCode code = KeyAt(x.dpy(), key.place);
        ASSERT_NE(code, 0);
        XTestFakeKeyEvent(x.dpy(), code, True, CurrentTime);
        XTestFakeKeyEvent(x.dpy(), code, False, CurrentTime);
        if (key.vk == 0) {
            // Nothing for it: the next key-down is Space's, pressed after it.
            XTestFakeKeyEvent(x.dpy(), KeyAt(x.dpy(), "SPCE"), True, CurrentTime);
            XTestFakeKeyEvent(x.dpy(), KeyAt(x.dpy(), "SPCE"), False, CurrentTime);
            XSync(x.dpy(), False);
            EXPECT_EQ(probe.NextKeyDown(), 32u) << probe.process->Output();
        } else {
            XSync(x.dpy(), False);
            EXPECT_EQ(probe.NextKeyDown(), key.vk) << probe.process->Output();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, X11KeyboardLayout,
    ::testing::Values(
        // Russian alone: no group has Latin letters; the letters of the
        // keys' places, the digits their own.
        LayoutCase{"ru", {"-layout", "ru"}, 0, {{"AD08", 'I'}, {"AB05", 'B'}, {"AC01", 'A'}, {"AE01", '1'}}},
        // With a Latin layout in the map, its letters (here German, where
        // Z and Y trade places), also while Russian is the active group.
        LayoutCase{"ru_de", {"-layout", "ru,de"}, 0, {{"AD08", 'I'}, {"AD06", 'Z'}, {"AB01", 'Y'}}},
        LayoutCase{"us_ru_with_ru_active", {"-layout", "us,ru"}, 1, {{"AD08", 'I'}, {"AB05", 'B'}}},
        // Latin layouts keep their own letters.
        LayoutCase{"fr", {"-layout", "fr"}, 0, {{"AD01", 'A'}, {"AB01", 'W'}, {"AC10", 'M'}}},
        LayoutCase{"de", {"-layout", "de"}, 0, {{"AD06", 'Z'}, {"AB01", 'Y'}}},
        LayoutCase{"dvorak", {"-layout", "us", "-variant", "dvorak"}, 0, {{"AD08", 'C'}, {"AB05", 'X'}, {"AD01", 0}}},
        LayoutCase{"fr_with_us_active", {"-layout", "fr,us"}, 1, {{"AD01", 'Q'}, {"AB01", 'Z'}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
