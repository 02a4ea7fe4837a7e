// The bounds-checked little-endian reader of resource bytes.
#include "resource_bytes.h"

namespace resource_bytes {

// The bound check keeps an offset given past the end from wrapping the subtraction.
std::size_t Reader::remaining() const { return ok_ && pos_ <= bytes_.size() ? bytes_.size() - pos_ : 0; }

bool Reader::need(std::size_t n) {
    // Compares n with what is left rather than computing pos_ + n, so a huge n cannot overflow;
    // once false, ok_ stays false.
    if (!ok_ || pos_ > bytes_.size() || bytes_.size() - pos_ < n) ok_ = false;
    return ok_;
}

std::uint8_t Reader::u8() {
    if (!need(1)) return 0;
    return static_cast<std::uint8_t>(std::to_integer<unsigned>(bytes_[pos_++]));
}

std::uint16_t Reader::u16() {
    if (!need(2)) return 0;
    const auto v = static_cast<std::uint16_t>(std::to_integer<unsigned>(bytes_[pos_]) |
                                              std::to_integer<unsigned>(bytes_[pos_ + 1]) << 8);
    pos_ += 2;
    return v;
}

std::int16_t Reader::i16() { return static_cast<std::int16_t>(u16()); }

std::uint32_t Reader::u32() {
    // All four bytes are checked first, so a short buffer fails without consuming half a value;
    // bytes 78 56 34 12 give 0x12345678.
    if (!need(4)) return 0;
    const std::uint32_t lo = u16();
    const std::uint32_t hi = u16();
    return lo | hi << 16;
}

std::span<const std::byte> Reader::take(std::size_t n) {
    if (!need(n)) return {};
    const auto out = bytes_.subspan(pos_, n);
    pos_ += n;
    return out;
}

std::u16string Reader::string() {
    std::u16string out;
    for (;;) {
        const std::uint16_t unit = u16();
        // On failure the units read so far are returned; ok() tells them apart from a whole
        // string.
        if (!ok_ || unit == 0) return out;
        out.push_back(static_cast<char16_t>(unit));
    }
}

namespace {

char16_t Fold(char16_t c) {
    if (c >= u'a' && c <= u'z') return static_cast<char16_t>(c - 0x20);
    // Latin-1 lower-case letters sit 0x20 above their capitals; 0xF7 is no letter and is left
    // alone.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char16_t>(c - 0x20);  // Latin-1
    return c;
}

}  // namespace

bool NameOrOrdinal::matches(const NameOrOrdinal& other) const {
    if (is_ordinal != other.is_ordinal) return false;
    if (is_ordinal) return ordinal == other.ordinal;
    if (name.size() != other.name.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i)
        if (Fold(name[i]) != Fold(other.name[i])) return false;
    return true;
}

NameOrOrdinal Reader::name_or_ordinal() {
    NameOrOrdinal out;
    // Only the first unit is checked here; after 0xFFFF a missing ordinal fails the reader and
    // leaves the ordinal 0.
    if (!need(2)) return out;
    const std::size_t start = pos_;
    if (u16() == 0xFFFF) {
        out.is_ordinal = true;
        out.ordinal = u16();
        return out;
    }
    // Rewinds so that string() reads the first unit again as part of the name.
    pos_ = start;
    out.name = string();
    return out;
}

// Rounds up, so pos 5 with to 4 gives 8; this works only for powers of two and checks no bounds.
void Reader::align(std::size_t to) { pos_ = (pos_ + to - 1) & ~(to - 1); }

}  // namespace resource_bytes
