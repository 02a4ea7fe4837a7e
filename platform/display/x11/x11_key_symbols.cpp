// Which symbol of a key gives its virtual-key code: the key's own, or for
// a layout without Latin letters the Latin letter of another group or of
// the key's place.
#include "x11_key_symbols.h"

#include "x11_keys.h"

#include <X11/keysym.h>

#include <algorithm>

namespace display::x11 {
namespace {

bool IsLatinLetter(KeySym sym) { return (sym >= XK_a && sym <= XK_z) || (sym >= XK_A && sym <= XK_Z); }

// The letter rows of a US keyboard, by XKB's names of their places: AD01
// is the first key of the fourth row from the front (Q), AC01 of the
// third (A), AB01 of the second (Z).
struct LetterRow {
    char row;
    std::string_view letters;
};
constexpr LetterRow kLetterRows[] = {{'D', "qwertyuiop"}, {'C', "asdfghjkl"}, {'B', "zxcvbnm"}};

}  // namespace

KeySym LetterAtPlace(std::string_view name) {
    if (name.size() != 4 || name[0] != 'A' || name[2] < '0' || name[2] > '9' || name[3] < '0' || name[3] > '9') {
        return NoSymbol;
    }
    const int place = (name[2] - '0') * 10 + (name[3] - '0');
    for (const LetterRow& row : kLetterRows) {
        if (name[1] == row.row && place >= 1 && place <= static_cast<int>(row.letters.size())) {
            return XK_a + static_cast<KeySym>(row.letters[place - 1] - 'a');
        }
    }
    return NoSymbol;
}

LatinGroups LatinGroupsOf(const std::vector<GroupSymbols>& keys) {
    LatinGroups latin{};
    for (const GroupSymbols& key : keys) {
        for (int g = 0; g < kKeyGroups; ++g) latin[g] = latin[g] || IsLatinLetter(key[g]);
    }
    return latin;
}

KeySym SymbolForKey(const GroupSymbols& symbols, int group, const LatinGroups& latin,
                    const std::function<std::string_view()>& name) {
    if (group < 0 || group >= kKeyGroups || symbols[group] == NoSymbol) group = 0;
    const KeySym own = symbols[group];
    if (latin[group] || VirtualKeyOf(own) != 0) return own;
    const auto first_latin = std::find(latin.begin(), latin.end(), true);
    if (first_latin != latin.end()) {
        const KeySym other = symbols[first_latin - latin.begin()];
        return IsLatinLetter(other) ? other : own;
    }
    const KeySym at_place = LetterAtPlace(name());
    return at_place != NoSymbol ? at_place : own;
}

KeySymbols::~KeySymbols() {
    if (names_) XkbFreeKeyboard(names_, 0, True);
}

void KeySymbols::Load() {
    loaded_ = true;
    int first = 0, last = 0;
    XDisplayKeycodes(dpy_, &first, &last);
    first_ = first;
    keys_.assign(static_cast<std::size_t>(std::max(last - first + 1, 0)), GroupSymbols{});
    for (int code = first; code <= last; ++code) {
        GroupSymbols& key = keys_[static_cast<std::size_t>(code - first)];
        for (int g = 0; g < kKeyGroups; ++g) key[g] = XkbKeycodeToKeysym(dpy_, static_cast<KeyCode>(code), g, 0);
    }
    latin_ = LatinGroupsOf(keys_);
}

void KeySymbols::Forget() {
    loaded_ = false;
    if (names_) XkbFreeKeyboard(names_, 0, True);
    names_ = nullptr;
}

KeySym KeySymbols::Of(unsigned keycode, unsigned state) {
    if (!loaded_) Load();
    const long index = static_cast<long>(keycode) - first_;
    const bool known = index >= 0 && index < static_cast<long>(keys_.size());
    if (!known || keys_[static_cast<std::size_t>(index)][0] == NoSymbol) {
        // No XKB (or a key it does not list): the core map's first symbol.
        XKeyEvent event{};
        event.display = dpy_;
        event.keycode = keycode;
        return XLookupKeysym(&event, 0);
    }
    return SymbolForKey(keys_[static_cast<std::size_t>(index)], static_cast<int>(XkbGroupForCoreState(state)), latin_,
                        [&] { return NameOf(keycode); });
}

std::string_view KeySymbols::NameOf(unsigned keycode) {
    if (!names_) {
        // Two round trips, once per keyboard map, on the first key of a
        // layout without Latin letters.
        names_ = XkbGetMap(dpy_, 0, XkbUseCoreKbd);
        if (!names_) return {};
        if (XkbGetNames(dpy_, XkbKeyNamesMask, names_) != Success) {
            XkbFreeKeyboard(names_, 0, True);
            names_ = nullptr;
            return {};
        }
    }
    if (!names_->names || !names_->names->keys || keycode < names_->min_key_code || keycode > names_->max_key_code) {
        return {};
    }
    const char* name = names_->names->keys[keycode].name;
    return {name, static_cast<std::size_t>(std::find(name, name + XkbKeyNameLength, '\0') - name)};
}

}  // namespace display::x11
