// The dialog template reader: DLGTEMPLATE and DLGTEMPLATEEX byte streams,
// as a resource compiler writes them, turned into a plain description of
// the dialog and its items. Internal to the user library.
//
// Every field is bounds-checked against the bytes given: a template that
// is cut short or malformed gives nullopt, never a read outside them.
// The title and the font's face are converted from UTF-16 to the ANSI code
// page; the menu, class and item texts are kept as stored (AnsiName
// converts them).
#ifndef USER_DIALOG_TEMPLATE_H
#define USER_DIALOG_TEMPLATE_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "resource_bytes.h"
#include "windef.h"

namespace user {

// A field that is either an ordinal (0xFFFF followed by a number) or a
// string; neither, when the template stores an empty field (0x0000).
using resource_bytes::NameOrOrdinal;

struct DialogFont {
    WORD point_size = 0;
    WORD weight = 0;  // FW_*; the plain template form has none (0)
    bool italic = false;
    BYTE charset = 1;  // DEFAULT_CHARSET; the plain form has none
    std::string face;  // ANSI
};

struct DialogItem {
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    DWORD id = 0;
    NameOrOrdinal window_class;                // an ordinal names a system class (0x0080 ...)
    NameOrOrdinal text;                        // an ordinal names a resource (a picture's id)
    std::span<const std::byte> creation_data;  // empty when there is none
};

struct DialogTemplate {
    bool extended = false;
    DWORD help_id = 0;
    DWORD ex_style = 0;
    DWORD style = 0;
    short x = 0, y = 0, cx = 0, cy = 0;  // dialog units
    NameOrOrdinal menu;
    NameOrOrdinal window_class;      // empty: the system dialog class
    std::string title;               // ANSI
    std::optional<DialogFont> font;  // present with DS_SETFONT
    std::vector<DialogItem> items;   // in template order
};

// Reads a template of either form. `bytes` must hold the whole template;
// trailing bytes after the last item are ignored.
std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes);

// The name of a field in the ANSI code page; empty for an ordinal.
std::string AnsiName(const NameOrOrdinal& field);

// The system class name a template class ordinal stands for ("Button" for
// 0x0080 ... "ComboBox" for 0x0085); nullptr for any other ordinal.
const char* SystemClassForOrdinal(WORD ordinal);

}  // namespace user

#endif
