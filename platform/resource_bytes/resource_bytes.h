// Reading the bytes of compiled resources: little-endian 16- and 32-bit
// values, the "0xFFFF and an ordinal, or a zero-terminated UTF-16 name"
// fields of resource headers and dialog templates, and alignment padding.
// The one reader of those bytes for the resource directory, the dialog
// template parser and the class library's look at a template; a seam the
// class library may include beside the public headers. It depends on
// nothing but the standard library.
//
// What a caller may rely on:
// - No read ever reaches outside the bytes given. A read that does not fit
//   fails the reader: it gives 0 (or an empty value) and moves nothing, and
//   every later read fails as well, so a caller reads a whole structure and
//   asks ok() once at the end.
// - Offsets and alignment count from the start of the bytes given, not from
//   where reading began. Padding may run past the end; that fails nothing
//   until something is read after it.
// - To bound a field by less than the whole buffer (a header inside a
//   file), give the reader the shorter span: bytes.first(end).
#ifndef RESOURCE_BYTES_H
#define RESOURCE_BYTES_H

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace resource_bytes {

// A resource's type or name, or a dialog template's menu, class or text:
// a 16-bit ordinal (stored as 0xFFFF and the ordinal), or else a UTF-16
// name as stored (resource compilers store resource names in upper case;
// the field is empty when it is a lone 0x0000). The one such type of the
// layer: the kernel's resource directory keys on it, the dialog template
// holds it.
struct NameOrOrdinal {
    bool is_ordinal = false;
    std::uint16_t ordinal = 0;
    std::u16string name;

    static NameOrOrdinal from_ordinal(std::uint16_t value) { return {true, value, {}}; }
    static NameOrOrdinal from_name(std::u16string value) { return {false, 0, std::move(value)}; }
    // Neither an ordinal nor a name (the template's 0x0000).
    bool empty() const { return !is_ordinal && name.empty(); }
    // Ordinals compare by value, names without regard to the case of ASCII
    // and Latin-1 letters, as resource lookups compare them.
    bool matches(const NameOrOrdinal& other) const;
};

class Reader {
public:
    // Reads `bytes` from `offset` on; an offset past the end fails the
    // first read.
    explicit Reader(std::span<const std::byte> bytes, std::size_t offset = 0) : bytes_(bytes), pos_(offset) {}

    // False once any read has not fitted.
    bool ok() const { return ok_; }
    // Where the next read starts.
    std::size_t offset() const { return pos_; }
    // The bytes left from offset(); 0 once the reader has failed.
    std::size_t remaining() const;

    std::uint8_t u8();
    std::uint16_t u16();
    std::int16_t i16();
    std::uint32_t u32();
    // The next `n` bytes as a view into the buffer; empty on failure.
    std::span<const std::byte> take(std::size_t n);
    // A zero-terminated UTF-16 string, the terminator read but not kept;
    // fails where the bytes end before the terminator.
    std::u16string string();
    NameOrOrdinal name_or_ordinal();
    // Moves on to the next multiple of `to` (a power of two).
    void align(std::size_t to);

private:
    bool need(std::size_t n);

    std::span<const std::byte> bytes_;
    std::size_t pos_;
    bool ok_ = true;
};

}  // namespace resource_bytes

#endif
