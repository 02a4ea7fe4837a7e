// Reading dialog templates: a bounds-checked cursor over the bytes, and the
// two layouts (DLGTEMPLATE with DLGITEMTEMPLATE items, DLGTEMPLATEEX with
// DLGITEMTEMPLATEEX items), both little-endian with UTF-16 texts.
#include "dialog_template.h"

#include "winbase.h"
#include "winres.h"

namespace user {
namespace {

class Reader {
public:
    explicit Reader(std::span<const std::byte> bytes) : bytes_(bytes) {}

    bool ok() const { return ok_; }
    std::size_t offset() const { return pos_; }

    WORD word() {
        if (!need(2)) return 0;
        const WORD v = static_cast<WORD>(std::to_integer<unsigned>(bytes_[pos_]) |
                                         (std::to_integer<unsigned>(bytes_[pos_ + 1]) << 8));
        pos_ += 2;
        return v;
    }
    DWORD dword() {
        const DWORD lo = word();
        const DWORD hi = word();
        return lo | (hi << 16);
    }
    short signed_word() { return static_cast<short>(word()); }
    BYTE byte() {
        if (!need(1)) return 0;
        return static_cast<BYTE>(std::to_integer<unsigned>(bytes_[pos_++]));
    }
    // A zero-terminated UTF-16 string, converted to ANSI.
    std::string string() {
        std::u16string wide;
        for (;;) {
            const WORD c = word();
            if (!ok_ || c == 0) break;
            wide.push_back(static_cast<char16_t>(c));
        }
        return to_ansi(wide);
    }
    // 0x0000 (nothing), 0xFFFF followed by an ordinal, or a string.
    NameOrOrdinal name_or_ordinal() {
        NameOrOrdinal out;
        if (!need(2)) return out;
        const WORD first = static_cast<WORD>(std::to_integer<unsigned>(bytes_[pos_]) |
                                             (std::to_integer<unsigned>(bytes_[pos_ + 1]) << 8));
        if (first == 0) {
            pos_ += 2;
        } else if (first == 0xFFFF) {
            pos_ += 2;
            out.is_ordinal = true;
            out.ordinal = word();
        } else {
            out.text = string();
        }
        return out;
    }
    std::span<const std::byte> take(std::size_t n) {
        if (!need(n)) return {};
        auto out = bytes_.subspan(pos_, n);
        pos_ += n;
        return out;
    }
    void align(std::size_t to) {
        const std::size_t aligned = (pos_ + to - 1) / to * to;
        // Padding at the very end of the bytes may be missing; that is
        // harmless unless something is read after it.
        pos_ = aligned;
    }

private:
    bool need(std::size_t n) {
        if (!ok_ || pos_ > bytes_.size() || bytes_.size() - pos_ < n) {
            ok_ = false;
            return false;
        }
        return true;
    }
    static std::string to_ansi(const std::u16string& wide) {
        if (wide.empty()) return {};
        const int n = WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()),
                                          static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
        if (n <= 0) return {};
        std::string out(static_cast<std::size_t>(n), '\0');
        WideCharToMultiByte(CP_ACP, 0, reinterpret_cast<LPCWSTR>(wide.data()), static_cast<int>(wide.size()),
                            out.data(), n, nullptr, nullptr);
        return out;
    }

    std::span<const std::byte> bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

bool ReadItem(Reader& r, bool extended, DialogItem& item) {
    r.align(4);
    if (extended) {
        item.help_id = r.dword();
        item.ex_style = r.dword();
        item.style = r.dword();
    } else {
        item.style = r.dword();
        item.ex_style = r.dword();
    }
    item.x = r.signed_word();
    item.y = r.signed_word();
    item.cx = r.signed_word();
    item.cy = r.signed_word();
    item.id = extended ? r.dword() : r.word();
    item.window_class = r.name_or_ordinal();
    item.text = r.name_or_ordinal();
    const WORD extra = r.word();
    if (extended) {
        // The count gives the bytes that follow it.
        if (extra > 0) item.creation_data = r.take(extra);
    } else if (extra > 0) {
        // The count includes the count word itself.
        if (extra < 2) return false;
        item.creation_data = r.take(extra - 2u);
    }
    return r.ok() && (item.window_class.is_ordinal || !item.window_class.text.empty());
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(std::span<const std::byte> bytes) {
    Reader r(bytes);
    DialogTemplate t;
    const WORD version = r.word();
    const WORD signature = r.word();
    t.extended = version == 1 && signature == 0xFFFF;
    WORD count = 0;
    if (t.extended) {
        t.help_id = r.dword();
        t.ex_style = r.dword();
        t.style = r.dword();
    } else {
        r = Reader(bytes);
        t.style = r.dword();
        t.ex_style = r.dword();
    }
    count = r.word();
    t.x = r.signed_word();
    t.y = r.signed_word();
    t.cx = r.signed_word();
    t.cy = r.signed_word();
    t.menu = r.name_or_ordinal();
    t.window_class = r.name_or_ordinal();
    const NameOrOrdinal title = r.name_or_ordinal();
    if (title.is_ordinal) return std::nullopt;  // a title is always a string
    t.title = title.text;
    if (t.style & DS_SETFONT) {
        DialogFont font;
        font.point_size = r.word();
        if (t.extended) {
            font.weight = r.word();
            font.italic = r.byte() != 0;
            font.charset = r.byte();
        }
        font.face = r.string();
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
