// The keyboard's tables: scan codes of virtual keys and the characters
// keys make on a US layout. Internal to the user library.
#ifndef USER_KEY_TABLES_H
#define USER_KEY_TABLES_H

namespace user {

struct ScanCode {
    unsigned code = 0;
    bool extended = false;
};

// The set-1 scan code of a virtual key; 0 for keys without one.
ScanCode ScanCodeOf(unsigned vk);
// The character a key-down of `vk` makes with the given shift, Caps Lock
// and Control states; 0 when it makes none.
char CharacterOf(unsigned vk, bool shift, bool caps_lock, bool control);

}  // namespace user

#endif
