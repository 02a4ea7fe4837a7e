// Reading dialog templates, through the resource byte reader: the two
// layouts (DLGTEMPLATE with DLGITEMTEMPLATE items, DLGTEMPLATEEX with
// DLGITEMTEMPLATEEX items), both little-endian with UTF-16 texts.
#include "dialog_template.h"

#include "resource_bytes.h"
#include "winbase.h"
#include "winres.h"

namespace user {
namespace {

using resource_bytes::Reader;

std::string ToAnsi(const std::u16string& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

bool ReadItem(Reader& r, bool extended, DialogItem& item) {
    r.align(4);
    if (extended) {
        item.help_id = r.u32();
        item.ex_style = r.u32();
        item.style = r.u32();
    } else {
        item.style = r.u32();
        item.ex_style = r.u32();
    }
    item.x = r.i16();
    item.y = r.i16();
    item.cx = r.i16();
    item.cy = r.i16();
    item.id = extended ? r.u32() : r.u16();
    item.window_class = r.name_or_ordinal();
    item.text = r.name_or_ordinal();
    const WORD extra = r.u16();
    if (extended) {
        // The count gives the bytes that follow it.
        if (extra > 0) item.creation_data = r.take(extra);
    } else if (extra > 0) {
        // The count includes the count word itself.
        if (extra < 2) return false;
        item.creation_data = r.take(extra - 2u);
    }
    return r.ok() && !item.window_class.empty();
}

}  // namespace

std::string AnsiName(const NameOrOrdinal& field) { return ToAnsi(field.name); }

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes) {
    Reader r(bytes);
    DialogTemplate t;
    const WORD version = r.u16();
    const WORD signature = r.u16();
    t.extended = version == 1 && signature == 0xFFFF;
    WORD count = 0;
    if (t.extended) {
        t.help_id = r.u32();
        t.ex_style = r.u32();
        t.style = r.u32();
    } else {
        r = Reader(bytes);
        t.style = r.u32();
        t.ex_style = r.u32();
    }
    count = r.u16();
    t.x = r.i16();
    t.y = r.i16();
    t.cx = r.i16();
    t.cy = r.i16();
    t.menu = r.name_or_ordinal();
    t.window_class = r.name_or_ordinal();
    const NameOrOrdinal title = r.name_or_ordinal();
    if (title.is_ordinal) return std::nullopt;  // a title is always a string
    t.title = ToAnsi(title.name);
    if (t.style & DS_SETFONT) {
        DialogFont font;
        font.point_size = r.u16();
        if (t.extended) {
            font.weight = r.u16();
            font.italic = r.u8() != 0;
            font.charset = r.u8();
        }
        font.face = ToAnsi(r.string());
        t.font = font;
    }
    if (!r.ok()) return std::nullopt;
    // The list grows as items are read: a count the bytes cannot hold
    // costs nothing before the bytes run out.
    for (WORD i = 0; i < count; ++i) {
        DialogItem item;
        if (!ReadItem(r, t.extended, item)) return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

const char* SystemClassForOrdinal(WORD ordinal) {
    static const char* const kNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
    if (ordinal < 0x0080 || ordinal > 0x0085) return nullptr;
    return kNames[ordinal - 0x0080];
}

}  // namespace user
