// The D-Bus wire format: values at their alignment, and the message header
// with its fields (path, interface, member, error name, reply serial,
// destination, sender, signature).
#include "dbus_wire.h"

#include <cstring>

namespace atspi::dbus {
namespace {

// Decode rejects a message whose body, field array or total size exceeds this (64 MiB). Because
// both lengths are bounded before they are added, the sums cannot overflow.
constexpr std::size_t kMaxMessage = 64u << 20;

// Header field codes. Decode treats kPath through kSender (1 to 7) as one range of string-valued
// fields, so these numbers must stay contiguous.
enum Field : std::uint8_t {
    kPath = 1,
    kInterface = 2,
    kMember = 3,
    kErrorName = 4,
    kReplySerial = 5,
    kDestination = 6,
    kSender = 7,
    kSignature = 8,
};

// The boundary that values of a type code start on, used to pad before array elements. An array
// itself ('a') falls under the default of 4, the alignment of its length word.
std::size_t AlignmentOf(char code) {
    switch (code) {
    case 'y':
    case 'g':
    case 'v': return 1;
    case 'n':
    case 'q': return 2;
    case 'x':
    case 't':
    case 'd':
    case '(':
    case '{': return 8;
    default: return 4;  // b i u s o a h
    }
}

}  // namespace

// Pads with zero bytes, counting from the start of this writer's own buffer. Body offsets
// therefore stay correct only because Encode pads the header to a multiple of 8 before appending
// the body.
void Writer::Align(std::size_t n) {
    while (out_.size() % n) out_.push_back(0);
}

void Writer::Byte(std::uint8_t v) { out_.push_back(v); }

// Writes the value little-endian. For example, -2 becomes 0xFFFE and is written as FE FF.
void Writer::Int16(std::int16_t v) {
    Align(2);
    const auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<std::uint8_t>(u));
    out_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void Writer::Uint32(std::uint32_t v) {
    Align(4);
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Copies the double's bit pattern unchanged and writes those 64 bits little-endian.
void Writer::Double(double v) {
    Align(8);
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

// The length word does not count the trailing nul. For example, "ab" at offset 0 is written as 02
// 00 00 00 61 62 00.
void Writer::String(std::string_view v) {
    Uint32(static_cast<std::uint32_t>(v.size()));
    out_.insert(out_.end(), v.begin(), v.end());
    out_.push_back(0);
}

// Unlike String, a signature has a one-byte length and no alignment.
void Writer::Signature(std::string_view v) {
    out_.push_back(static_cast<std::uint8_t>(v.size()));
    out_.insert(out_.end(), v.begin(), v.end());
    out_.push_back(0);
}

// The length counts from the first element, after the padding.
Writer::ArrayMark Writer::BeginArray(std::size_t element_alignment) {
    // Writes a placeholder length that EndArray overwrites once the elements are written.
    Uint32(0);
    const std::size_t length_at = out_.size() - 4;
    Align(element_alignment);
    return {length_at, out_.size()};
}

// The length counts only the element bytes after the padding. For example, an empty struct array
// started at offset 0 has its word at 0..3 and padding to 8, so start is 8 and the length stays 0.
void Writer::EndArray(ArrayMark mark) {
    const auto length = static_cast<std::uint32_t>(out_.size() - mark.start);
    for (std::size_t i = 0; i < 4; ++i) out_[mark.length_at + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

// Failure is sticky. Writing the test as n > size - pos avoids overflowing pos + n; it relies on
// pos_ never passing the end, which Align and every read keep true.
bool Reader::Need(std::size_t n) {
    if (!ok_ || n > data_.size() - pos_) ok_ = false;
    return ok_;
}

// Rounds pos_ up to a multiple of n; for example, pos_ 5 with n 4 gives 8. Aligning beyond the end
// of the data fails the reader.
void Reader::Align(std::size_t n) {
    const std::size_t aligned = (pos_ + n - 1) / n * n;
    if (aligned > data_.size()) {
        ok_ = false;
        return;
    }
    pos_ = aligned;
}

std::uint8_t Reader::Byte() {
    if (!Need(1)) return 0;
    return data_[pos_++];
}

// Assembles the word in the byte order given at construction.
std::uint32_t Reader::Uint32() {
    Align(4);
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t b = data_[pos_ + static_cast<std::size_t>(i)];
        v |= big_ ? b << (8 * (3 - i)) : b << (8 * i);
    }
    pos_ += 4;
    return v;
}

// Needs n + 1 bytes so that the terminating nul is inside the data; the nul itself is skipped
// without being checked.
std::string Reader::String() {
    const std::uint32_t n = Uint32();
    if (!Need(static_cast<std::size_t>(n) + 1)) return {};
    std::string s(reinterpret_cast<const char*>(&data_[pos_]), n);
    pos_ += n + 1;
    return s;
}

std::string Reader::Signature() {
    const std::uint8_t n = Byte();
    if (!Need(static_cast<std::size_t>(n) + 1)) return {};
    std::string s(reinterpret_cast<const char*>(&data_[pos_]), n);
    pos_ += n + 1u;
    return s;
}

// Pads to the element alignment after the length word, matching Writer. On failure it returns
// pos_, so InArray is false at once.
std::size_t Reader::BeginArray(std::size_t element_alignment) {
    const std::uint32_t n = Uint32();
    Align(element_alignment);
    if (!ok_ || n > data_.size() - pos_) {
        ok_ = false;
        return pos_;
    }
    return pos_ + n;
}

// Works recursively. For example, with "a{sv}" the '{' case counts 's' and 'v' as two fields,
// finds '}' at index 3 and returns 4; the 'a' case adds one, giving 5.
std::size_t SingleTypeLength(std::string_view sig) {
    if (sig.empty()) return 0;
    switch (sig[0]) {
    case 'a': {
        const std::size_t inner = SingleTypeLength(sig.substr(1));
        return inner ? inner + 1 : 0;
    }
    case '(':
    case '{': {
        const bool entry = sig[0] == '{';
        const char close = entry ? '}' : ')';
        std::size_t i = 1, fields = 0;
        while (i < sig.size() && sig[i] != close) {
            const std::size_t n = SingleTypeLength(sig.substr(i));
            if (!n) return 0;
            // The key of a dictionary entry must be a single basic code, so neither a container
            // nor a variant is allowed.
            if (entry && fields == 0 && (n != 1 || sig[i] == 'v')) return 0;
            i += n;
            ++fields;
        }
        if (i == sig.size() || fields == 0 || (entry && fields != 2)) return 0;
        return i + 1;
    }
    // Tests for '\0' first, because strchr would otherwise match the string's own terminator.
    default: return sig[0] != '\0' && std::strchr("ybnqiuxtdsogvh", sig[0]) ? 1 : 0;
    }
}

// Each array, variant, struct or dict entry counts one level of depth_. Recursion stops when the
// level reaches kMaxNesting.
void Reader::Skip(std::string_view sig) {
    if (!ok_ || sig.empty()) {
        ok_ = false;
        return;
    }
    if (sig[0] == 'a' || sig[0] == 'v' || sig[0] == '(' || sig[0] == '{') {
        if (depth_ == kMaxNesting) {
            ok_ = false;
            return;
        }
        ++depth_;
        SkipContainer(sig);
        --depth_;
        return;
    }
    switch (sig[0]) {
    case 'y':
    case 'g':
        // Signature reads its own one-byte length.
        if (sig[0] == 'y') Byte();
        else Signature();
        return;
    case 'n':
    case 'q':
        Align(2);
        if (Need(2)) pos_ += 2;
        return;
    case 'x':
    case 't':
    case 'd':
        Align(8);
        if (Need(8)) pos_ += 8;
        return;
    case 's':
    case 'o': String(); return;
    default:
        Uint32();  // b i u h
        return;
    }
}

// Only Skip calls this, and only when sig[0] is one of 'v', 'a', '(' or '{'.
void Reader::SkipContainer(std::string_view sig) {
    switch (sig[0]) {
    case 'v': {
        const std::string inner = Signature();
        // A variant's signature must be exactly one complete type. Something like "ii" or an empty
        // signature fails the reader.
        if (inner.empty() || SingleTypeLength(inner) != inner.size()) {
            ok_ = false;
            return;
        }
        Skip(inner);
        return;
    }
    case 'a': {
        const std::string_view element = sig.substr(1, SingleTypeLength(sig.substr(1)));
        if (element.empty()) {
            ok_ = false;
            return;
        }
        // The array is entered even when it is empty, so the padding to the element alignment is
        // still consumed.
        const std::size_t end = BeginArray(AlignmentOf(element[0]));
        while (InArray(end)) {
            // Every complete type takes at least one byte; an element that
            // took none would repeat for ever.
            const std::size_t before = pos_;
            Skip(element);
            if (pos_ == before) ok_ = false;
        }
        return;
    }
    default: {  // ( or {
        // n spans both brackets, so the members lie at indexes 1 through n - 2, each skipped as
        // its own complete type.
        BeginStruct();
        const std::size_t n = SingleTypeLength(sig);
        if (n == 0) {
            ok_ = false;
            return;
        }
        for (std::size_t i = 1; ok_ && i + 1 < n;) {
            const std::size_t m = SingleTypeLength(sig.substr(i));
            Skip(sig.substr(i, m));
            i += m;
        }
        return;
    }
    }
}

// Always writes little-endian ('l') at protocol version 1. Fields are (yv) structs, each aligned
// to 8. Empty strings and a zero reply serial are omitted, and the sender is never written.
std::vector<std::uint8_t> Encode(const Message& m, std::uint32_t serial) {
    Writer h;
    h.Byte('l');
    h.Byte(static_cast<std::uint8_t>(m.type));
    h.Byte(m.flags);
    h.Byte(1);
    h.Uint32(static_cast<std::uint32_t>(m.body.size()));
    h.Uint32(serial);
    const Writer::ArrayMark fields = h.BeginArray(8);
    auto text = [&h](Field code, const char* sig, const std::string& value) {
        if (value.empty()) return;
        h.BeginStruct();
        h.Byte(code);
        h.Variant(sig);
        if (sig[0] == 'g') h.Signature(value);
        else h.String(value);
    };
    text(kPath, "o", m.path);
    text(kInterface, "s", m.interface);
    text(kMember, "s", m.member);
    text(kErrorName, "s", m.error_name);
    if (m.reply_serial) {
        h.BeginStruct();
        h.Byte(kReplySerial);
        h.Variant("u");
        h.Uint32(m.reply_serial);
    }
    text(kDestination, "s", m.destination);
    text(kSignature, "g", m.signature);
    h.EndArray(fields);
    h.Align(8);
    std::vector<std::uint8_t> out = h.Take();
    out.insert(out.end(), m.body.begin(), m.body.end());
    return out;
}

// The fixed 16-byte prefix holds the byte order, type, flags and version, then the body length at
// offset 4, the serial at 8 and the field array length at 12. For example, with a field length of
// 61 the header ends at (16+61+7)/8*8 = 80.
long Decode(const std::uint8_t* data, std::size_t size, Message* out) {
    if (size < 16) return 0;
    if ((data[0] != 'l' && data[0] != 'B') || data[3] != 1) return -1;
    const bool big = data[0] == 'B';
    auto u32 = [big, data](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(data[at + i]) << (big ? 8 * (3 - i) : 8 * i);
        return v;
    };
    const std::size_t body_length = u32(4);
    const std::size_t fields_length = u32(12);
    if (body_length > kMaxMessage || fields_length > kMaxMessage) return -1;
    const std::size_t header_end = (16 + fields_length + 7) / 8 * 8;
    const std::size_t total = header_end + body_length;
    if (total > kMaxMessage) return -1;
    if (size < total) return 0;

    Message m;
    m.type = static_cast<MessageType>(data[1]);
    m.flags = data[2];
    m.serial = u32(8);
    m.big_endian = big;
    // Copies the header only up to the end of the field array, dropping the padding. Reading
    // starts at offset 0, so alignment matches the offsets in the message.
    const std::vector<std::uint8_t> header(data, data + 16 + fields_length);
    Reader r(header, big);
    // Steps over the three words at offsets 0, 4 and 8, so that BeginArray reads the field array
    // length at offset 12.
    r.Uint32();
    r.Uint32();
    r.Uint32();
    const std::size_t end = r.BeginArray(8);
    while (r.InArray(end)) {
        r.BeginStruct();
        const std::uint8_t code = r.Byte();
        const std::string sig = r.Signature();
        // Known codes carrying their expected type are stored. Any other field with a well-formed
        // single type, including a known code with an unexpected type, is skipped. A malformed
        // signature rejects the whole message.
        if (sig == "u" && code == kReplySerial) {
            m.reply_serial = r.Uint32();
        } else if (sig == "g" && code == kSignature) {
            m.signature = r.Signature();
        } else if ((sig == "s" || sig == "o") && code >= kPath && code <= kSender) {
            std::string value = r.String();
            switch (code) {
            case kPath: m.path = std::move(value); break;
            case kInterface: m.interface = std::move(value); break;
            case kMember: m.member = std::move(value); break;
            case kErrorName: m.error_name = std::move(value); break;
            case kDestination: m.destination = std::move(value); break;
            // Only kSender, code 7, reaches this branch.
            default: m.sender = std::move(value); break;
            }
        } else if (SingleTypeLength(sig) == sig.size()) {
            r.Skip(sig);
        } else {
            return -1;
        }
    }
    // Any short or malformed read inside the fields rejects the message rather than returning a
    // partial one.
    if (!r.ok()) return -1;
    m.body.assign(data + header_end, data + total);
    *out = std::move(m);
    return static_cast<long>(total);
}

}  // namespace atspi::dbus
