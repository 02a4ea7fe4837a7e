// Scan codes and characters of the keys, for key messages' lParam and for
// TranslateMessage.
#include "key_tables.h"

#include "windows.h"

namespace user {

// Tries the letter rows, then the digits, then F1 to F10, then the table, and the first match
// wins. A key found in none gets the zero default, so RouteKey puts scan code 0 in lParam with no
// extended bit. Example: 'W' is at index 1 of the first row, so it gives 0x10 + 1.
ScanCode ScanCodeOf(unsigned vk) {
    // The letters by keyboard row, then the digits.
    static const char kRows[][11] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static const unsigned kRowStart[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; kRows[row][i]; ++i)
            if (static_cast<unsigned>(kRows[row][i]) == vk) return {kRowStart[row] + static_cast<unsigned>(i), false};
    // '1' to '9' follow one another from 0x02, and '0' comes after '9'; so '5' gives 0x02 + 4.
    if (vk >= '1' && vk <= '9') return {0x02 + (vk - '1'), false};
    if (vk == '0') return {0x0B, false};
    // F11 and F12 are in the table below, since their codes do not continue this run.
    if (vk >= VK_F1 && vk <= VK_F10) return {0x3B + (vk - VK_F1), false};
    struct Entry {
        unsigned vk;
        unsigned code;
        bool extended;
    };
    // An entry marked extended makes RouteKey set bit 24 of the key message's lParam.
    static const Entry kKeys[] = {
        {VK_ESCAPE, 0x01, false},  {VK_BACK, 0x0E, false},      {VK_TAB, 0x0F, false},        {VK_RETURN, 0x1C, false},
        {VK_CONTROL, 0x1D, false}, {VK_SHIFT, 0x2A, false},     {VK_MENU, 0x38, false},       {VK_SPACE, 0x39, false},
        {VK_CAPITAL, 0x3A, false}, {VK_F11, 0x57, false},       {VK_F12, 0x58, false},        {VK_HOME, 0x47, true},
        {VK_UP, 0x48, true},       {VK_PRIOR, 0x49, true},      {VK_LEFT, 0x4B, true},        {VK_RIGHT, 0x4D, true},
        {VK_END, 0x4F, true},      {VK_DOWN, 0x50, true},       {VK_NEXT, 0x51, true},        {VK_INSERT, 0x52, true},
        {VK_DELETE, 0x53, true},   {VK_OEM_MINUS, 0x0C, false}, {VK_OEM_PLUS, 0x0D, false},   {VK_OEM_4, 0x1A, false},
        {VK_OEM_6, 0x1B, false},   {VK_OEM_1, 0x27, false},     {VK_OEM_7, 0x28, false},      {VK_OEM_3, 0x29, false},
        {VK_OEM_5, 0x2B, false},   {VK_OEM_COMMA, 0x33, false}, {VK_OEM_PERIOD, 0x34, false}, {VK_OEM_2, 0x35, false},
    };
    for (const Entry& e : kKeys)
        if (e.vk == vk) return {e.code, e.extended};
    return {};
}

// For letters, Control gives control codes 1 to 26 whatever Shift is, so 'C' gives 3. Otherwise
// Shift and Caps Lock cancel out, so both on gives lower case.
char CharacterOf(unsigned vk, bool shift, bool caps_lock, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return static_cast<char>(vk - 'A' + 1);
        const bool upper = shift != caps_lock;
        return static_cast<char>(upper ? vk : vk - 'A' + 'a');
    }
    // While Control is down, no other key makes a character, so TranslateMessage posts nothing for
    // it.
    if (control) return 0;
    // A shifted digit indexes the string by its value, so Shift with '2' gives '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    // Keypad digits ignore Shift.
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return static_cast<char>('0' + (vk - VK_NUMPAD0));
    struct Entry {
        unsigned vk;
        char plain;
        char shifted;
    };
    static const Entry kKeys[] = {
        {VK_SPACE, ' ', ' '},        {VK_RETURN, '\r', '\r'},   {VK_TAB, '\t', '\t'},    {VK_BACK, '\b', '\b'},
        {VK_ESCAPE, '\x1b', '\x1b'}, {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
        {VK_OEM_MINUS, '-', '_'},    {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},
        {VK_OEM_4, '[', '{'},        {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
        {VK_MULTIPLY, '*', '*'},     {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
        {VK_DIVIDE, '/', '/'},
    };
    // A key not listed makes no character, and TranslateMessage then returns FALSE.
    for (const Entry& e : kKeys)
        if (e.vk == vk) return shift ? e.shifted : e.plain;
    return 0;
}

}  // namespace user
