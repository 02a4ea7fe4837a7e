// The key symbol whose virtual-key code a key event gives. A key gives the
// code of its own symbol at the first level of the active group, so that
// AZERTY, QWERTZ and Dvorak keep their own letters. In a group without
// Latin letters (Cyrillic, Greek, ...) a key whose own symbol has no code
// gives the Latin letter the same key has in the first group of the
// keyboard map that has Latin letters, and, where no group has them, the
// letter at its place on a US keyboard (its XKB name: AD08 is where I
// lies), as letter keys of such layouts give the letter of their place on
// the platform.
#ifndef DISPLAY_X11_KEY_SYMBOLS_H
#define DISPLAY_X11_KEY_SYMBOLS_H

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace display::x11 {

constexpr int kKeyGroups = 4;  // XKB's groups
// One key's symbols at the first level of each group; NoSymbol where the
// key has no such group.
using GroupSymbols = std::array<KeySym, kKeyGroups>;
// Which groups have a Latin letter (a to z) on any key.
using LatinGroups = std::array<bool, kKeyGroups>;

// The letter at the place of the key named `name` (an XKB key name, such
// as "AD08") on a US keyboard, XK_a to XK_z; NoSymbol for any other name.
KeySym LetterAtPlace(std::string_view name);

// The groups of `keys` (every key of the map) that have Latin letters.
LatinGroups LatinGroupsOf(const std::vector<GroupSymbols>& keys);

// The symbol of the key with `symbols` pressed in `group` (0 to 3) whose
// virtual-key code the core gets (the rule above); `name` gives the key's
// XKB name and is called only where no group has Latin letters. A group
// the key does not have counts as its first, as XKB wraps it.
KeySym SymbolForKey(const GroupSymbols& symbols, int group, const LatinGroups& latin,
                    const std::function<std::string_view()>& name);

// The rule on a connection's keyboard map (XKB, as Xlib keeps it): the
// map's symbols are read at Load, the key names only when first needed.
class KeySymbols {
public:
    explicit KeySymbols(Display* dpy) : dpy_(dpy) {}
    ~KeySymbols();
    KeySymbols(const KeySymbols&) = delete;
    KeySymbols& operator=(const KeySymbols&) = delete;

    // Reads the map (Xlib fetches it from the server the first time).
    void Load();
    // Forgets the map after the server said it changed; read again when
    // next needed.
    void Forget();
    // The symbol for a press or release of `keycode` with the X state
    // mask `state` (whose group bits name the active group). Without XKB,
    // the key's first symbol in the core map.
    KeySym Of(unsigned keycode, unsigned state);

private:
    std::string_view NameOf(unsigned keycode);

    Display* dpy_;
    bool loaded_ = false;
    int first_ = 0;
    std::vector<GroupSymbols> keys_;  // from keycode first_ on
    LatinGroups latin_{};
    XkbDescPtr names_ = nullptr;  // the key names, once read
};

}  // namespace display::x11

#endif
