// The resource byte reader: little-endian values inside the bytes, reads
// that do not fit (at the end, on odd lengths, in a shorter span), the
// ordinal-or-name fields, and alignment counted from the buffer's start.
// Each case reads in a fixed order and writes what it got, with whether
// the reader is still good and where it stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "resource_bytes.h"

namespace {

using resource_bytes::Reader;

std::vector<std::byte> Bytes(std::initializer_list<unsigned> values) {
    std::vector<std::byte> out;
    for (unsigned v : values) out.push_back(static_cast<std::byte>(v));
    return out;
}

std::string Hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "%lx", value);
    return text;
}

// What a reader says after the reads: "ok@offset" or "failed@offset".
std::string State(const Reader& r) { return (r.ok() ? "ok@" : "failed@") + std::to_string(r.offset()); }

std::string Field(const resource_bytes::NameOrOrdinal& f) {
    if (f.is_ordinal) return "#" + std::to_string(f.ordinal);
    std::string out = "\"";
    for (char16_t c : f.name) out += static_cast<char>(c);
    return out + "\"";
}

constexpr std::size_t kAll = ~std::size_t{0};

// The reader is given the first `limit` of `bytes` and starts at `start`.
struct Case {
    const char* what;
    std::vector<std::byte> bytes;
    std::size_t start, limit;
    std::function<std::string(Reader&)> read;
    const char* expected;
};

const std::vector<Case> kCases = {
    // In-bounds values, each of its width, little-endian, the last byte
    // read exactly at the end.
    {"values", Bytes({0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0x7F}), 0, kAll,
     [](Reader& r) {
         const auto a = r.u16();
         const auto b = r.u32();
         const auto c = r.i16();
         const auto d = r.u8();
         return Hex(a) + " " + Hex(b) + " " + std::to_string(c) + " " + Hex(d) + " " + State(r) + " left " +
                std::to_string(r.remaining());
     },
     "1234 12345678 -2 7f ok@9 left 0"},
    // A read that does not fit gives 0, moves nothing, and fails every
    // later read, even one that would fit.
    {"u32 past the end", Bytes({1, 2, 3}), 0, kAll,
     [](Reader& r) {
         const auto a = r.u32();
         const auto b = r.u8();
         return Hex(a) + " " + Hex(b) + " " + State(r) + " left " + std::to_string(r.remaining());
     },
     "0 0 failed@0 left 0"},
    {"u16 on the odd last byte", Bytes({1, 0, 2}), 0, kAll,
     [](Reader& r) {
         const auto a = r.u16();
         const auto b = r.u16();
         return Hex(a) + " " + Hex(b) + " " + State(r);
     },
     "1 0 failed@2"},
    {"take more than is left", Bytes({1, 2, 3}), 0, kAll,
     [](Reader& r) {
         r.u8();
         const auto two = r.take(2).size();
         const auto more = r.take(1).size();
         return std::to_string(two) + " " + std::to_string(more) + " " + State(r);
     },
     "2 0 failed@3"},
    {"a start past the end", Bytes({1, 2}), 5, kAll,
     [](Reader& r) {
         const auto a = r.u8();
         return Hex(a) + " " + State(r);
     },
     "0 failed@5"},
    // Ordinal or name.
    {"an ordinal", Bytes({0xFF, 0xFF, 0x05, 0x00}), 0, kAll,
     [](Reader& r) {
         const auto f = r.name_or_ordinal();
         return Field(f) + " " + State(r);
     },
     "#5 ok@4"},
    {"a name", Bytes({'A', 0, 'b', 0, 0, 0, 0xFF}), 0, kAll,
     [](Reader& r) {
         const auto f = r.name_or_ordinal();
         return Field(f) + " " + State(r);
     },
     "\"Ab\" ok@6"},
    {"an empty field", Bytes({0, 0, 0xFF, 0xFF, 0x01, 0x02}), 0, kAll,
     [](Reader& r) {
         const auto empty = r.name_or_ordinal();
         const auto next = r.name_or_ordinal();
         return Field(empty) + " " + Field(next) + " " + State(r);
     },
     "\"\" #513 ok@6"},
    {"an ordinal cut short", Bytes({0xFF, 0xFF, 0x05}), 0, kAll,
     [](Reader& r) {
         const auto f = r.name_or_ordinal();
         return std::string(f.is_ordinal ? "ordinal " : "name ") + State(r);
     },
     "ordinal failed@2"},
    {"a name without terminator", Bytes({'A', 0, 'B', 0, 'C'}), 0, kAll,
     [](Reader& r) {
         r.name_or_ordinal();
         return State(r);
     },
     "failed@4"},
    {"a name ends inside a shorter span", Bytes({'A', 0, 'B', 0, 0, 0}), 0, 4,
     [](Reader& r) {
         r.string();
         return State(r);
     },
     "failed@4"},
    // Alignment counts from the buffer's start, also for a reader that
    // starts inside it; padding past the end fails only the next read.
    {"align from an odd offset", Bytes({1, 0, 0, 0, 0, 0, 0, 0, 9, 0}), 0, kAll,
     [](Reader& r) {
         r.u8();
         r.align(4);
         const std::size_t four = r.offset();
         r.align(4);
         const std::size_t still = r.offset();
         r.u16();
         r.align(8);
         const auto nine = r.u16();
         return std::to_string(four) + " " + std::to_string(still) + " " + Hex(nine) + " " + State(r);
     },
     "4 4 9 ok@10"},
    {"align from a start inside", Bytes({0, 0, 0, 0, 0, 0, 7, 0}), 5, kAll,
     [](Reader& r) {
         r.align(2);
         const auto seven = r.u16();
         return Hex(seven) + " " + State(r);
     },
     "7 ok@8"},
    {"padding past the end", Bytes({1, 0, 0}), 0, kAll,
     [](Reader& r) {
         r.u16();
         r.align(4);
         const std::string padded = State(r);
         r.u8();
         return padded + " " + State(r);
     },
     "ok@4 failed@4"},
};

TEST(ResourceBytesTest, ReadsInsideTheBytesAndFailsEveryReadThatDoesNotFit) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Reader r(std::span(c.bytes).first(std::min(c.limit, c.bytes.size())), c.start);
        EXPECT_EQ(c.read(r), c.expected);
    }
}

}  // namespace
