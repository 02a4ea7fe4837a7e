// The D-Bus wire format, as far as the accessibility bridge speaks it:
// marshalling of the basic types, strings, object paths, signatures,
// arrays, structs and variants into a message body, reading them back, and
// whole messages with their header fields. Internal to platform/atspi.
//
// Reading never goes past the data: a Reader that meets malformed or short
// data stops and says so through ok(); every later read gives zeros.
#ifndef ATSPI_DBUS_WIRE_H
#define ATSPI_DBUS_WIRE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace atspi::dbus {

enum class MessageType : std::uint8_t { Invalid = 0, MethodCall = 1, MethodReturn = 2, Error = 3, Signal = 4 };

// Header flags.
constexpr std::uint8_t kNoReplyExpected = 0x1;
constexpr std::uint8_t kNoAutoStart = 0x2;

struct Message {
    MessageType type = MessageType::Invalid;
    std::uint8_t flags = 0;
    std::uint32_t serial = 0;
    std::uint32_t reply_serial = 0;
    std::string path;
    std::string interface;
    std::string member;
    std::string error_name;
    std::string destination;
    std::string sender;
    std::string signature;
    bool big_endian = false;  // of the body, as received
    std::vector<std::uint8_t> body;
};

// Writes little-endian values at the alignment D-Bus gives each type,
// counted from the start of the body.
class Writer {
public:
    void Byte(std::uint8_t v);
    void Bool(bool v) { Uint32(v ? 1 : 0); }
    void Int16(std::int16_t v);
    void Int32(std::int32_t v) { Uint32(static_cast<std::uint32_t>(v)); }
    void Uint32(std::uint32_t v);
    void Double(double v);
    // Strings and object paths.
    void String(std::string_view v);
    void Signature(std::string_view v);
    // An array: Begin gives the mark that End needs; the elements' own
    // alignment is given, since even an empty array pads to it.
    struct ArrayMark {
        std::size_t length_at;
        std::size_t start;
    };
    ArrayMark BeginArray(std::size_t element_alignment);
    void EndArray(ArrayMark mark);
    // Structs and dict entries start on 8 bytes.
    void BeginStruct() { Align(8); }
    // A variant's signature; its value follows.
    void Variant(std::string_view signature) { Signature(signature); }

    const std::vector<std::uint8_t>& bytes() const { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }
    void Align(std::size_t n);

private:
    std::vector<std::uint8_t> out_;
};

class Reader {
public:
    Reader(const std::vector<std::uint8_t>& data, bool big_endian) : data_(data), big_(big_endian) {}

    std::uint8_t Byte();
    bool Bool() { return Uint32() != 0; }
    std::int32_t Int32() { return static_cast<std::int32_t>(Uint32()); }
    std::uint32_t Uint32();
    std::string String();
    std::string Signature();
    // An array: the end offset of its elements (reads go on while
    // InArray(end)).
    std::size_t BeginArray(std::size_t element_alignment);
    bool InArray(std::size_t end) const { return ok_ && pos_ < end; }
    void BeginStruct() { Align(8); }
    // Skips one complete value of the single type at the start of `sig`;
    // values nested deeper than the bus allows (kMaxNesting containers,
    // variants included) fail the reader.
    void Skip(std::string_view sig);
    bool ok() const { return ok_; }

private:
    void SkipContainer(std::string_view sig);
    void Align(std::size_t n);
    bool Need(std::size_t n);
    const std::vector<std::uint8_t>& data_;
    bool big_;
    std::size_t pos_ = 0;
    bool ok_ = true;
    int depth_ = 0;
};

// The deepest nesting of containers (arrays, structures, dictionary entries
// and variants) that a message may hold: the bus's own limit.
inline constexpr int kMaxNesting = 64;

// The length of the single complete type at the start of `sig`, 0 where
// there is none. A structure holds at least one type and a dictionary entry
// exactly two, the first of them basic, as on the bus.
std::size_t SingleTypeLength(std::string_view sig);

// The whole message for the wire, with `serial`.
std::vector<std::uint8_t> Encode(const Message& m, std::uint32_t serial);
// Reads one message from the front of `data`: its size in bytes, 0 while
// it is incomplete, -1 when the data is no D-Bus message (the connection
// must then be dropped).
long Decode(const std::uint8_t* data, std::size_t size, Message* out);

}  // namespace atspi::dbus

#endif
