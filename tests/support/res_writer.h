// .res bytes written as a resource compiler writes them, for tests and
// fuzzing harnesses that make modules: entries of any type, name, language
// and data, each header and data padded to four bytes, after the empty
// entry that opens every .res file.
#ifndef TESTS_SUPPORT_RES_WRITER_H
#define TESTS_SUPPORT_RES_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

namespace testing_res {

using Id = std::variant<unsigned, std::u16string>;  // ordinal or name

// Writes .res bytes as a resource compiler does, starting with the empty
// entry that opens every .res file.
class ResWriter {
public:
    ResWriter() { add(Id{0u}, Id{0u}, 0, {}); }

    ResWriter& add(const Id& type, const Id& name, unsigned language, const std::vector<std::byte>& data) {
        std::vector<std::byte> header;
        put32(header, static_cast<std::uint32_t>(data.size()));
        put32(header, 0);  // header size, patched below
        put_id(header, type);
        put_id(header, name);
        while (header.size() % 4) header.push_back(std::byte{0});
        put32(header, 0);       // data version
        put16(header, 0x1030);  // memory flags
        put16(header, static_cast<std::uint16_t>(language));
        put32(header, 0);  // version
        put32(header, 0);  // characteristics
        const auto size = static_cast<std::uint32_t>(header.size());
        std::memcpy(header.data() + 4, &size, 4);
        bytes_.insert(bytes_.end(), header.begin(), header.end());
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        while (bytes_.size() % 4) bytes_.push_back(std::byte{0});
        return *this;
    }
    std::vector<std::byte> bytes() const { return bytes_; }

    static void put16(std::vector<std::byte>& out, std::uint16_t v) {
        out.push_back(std::byte(v & 0xFF));
        out.push_back(std::byte(v >> 8));
    }
    static void put32(std::vector<std::byte>& out, std::uint32_t v) {
        put16(out, static_cast<std::uint16_t>(v & 0xFFFF));
        put16(out, static_cast<std::uint16_t>(v >> 16));
    }

private:
    static void put_id(std::vector<std::byte>& out, const Id& id) {
        if (const unsigned* ordinal = std::get_if<unsigned>(&id)) {
            put16(out, 0xFFFF);
            put16(out, static_cast<std::uint16_t>(*ordinal));
            return;
        }
        for (char16_t c : std::get<std::u16string>(id)) put16(out, c);
        put16(out, 0);
    }
    std::vector<std::byte> bytes_;
};

}  // namespace testing_res

#endif
