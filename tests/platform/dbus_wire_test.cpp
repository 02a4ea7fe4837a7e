// The accessibility bridge's D-Bus wire format: messages survive a round
// trip with their header fields and body values; malformed or short data
// is refused without reading past it; bus addresses name their socket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dbus_connection.h"
#include "dbus_wire.h"

namespace {

using namespace atspi::dbus;

// Writes a body in the order of the signature s(so)a{sv}ydb set below, encodes it with serial 42,
// decodes it and reads each value back in that same order. Writer and reader must walk the
// signature step by step alike, or values land at the wrong offsets.
TEST(DbusWire, AMessageAndItsBodySurviveTheRoundTrip) {
    Writer body;
    body.String("Install");
    body.BeginStruct();
    body.String(":1.7");
    body.String("/org/a11y/atspi/accessible/3");
    // The 8 is the element alignment, since dictionary entries start on 8-byte boundaries; the
    // returned mark is handed back to EndArray to close the array.
    const auto array = body.BeginArray(8);
    for (int i = 0; i < 2; ++i) {
        body.BeginStruct();
        body.String("key");
        // A variant is its signature followed by its value, so the Int32 after Variant("i") is
        // that value; the reader takes the two back with Signature and Int32.
        body.Variant("i");
        body.Int32(-5 - i);
    }
    body.EndArray(array);
    body.Byte(7);
    body.Double(1.5);
    body.Bool(true);
    Message m;
    m.type = MessageType::MethodCall;
    m.flags = kNoAutoStart;
    m.path = "/org/a11y/bus";
    m.interface = "org.freedesktop.DBus.Properties";
    m.member = "GetAll";
    m.destination = "org.a11y.Bus";
    m.signature = "s(so)a{sv}ydb";
    m.body = body.Take();
    const std::vector<std::uint8_t> wire = Encode(m, 42);
    // The header is padded to an 8-byte boundary before the body starts, so the whole message and
    // the body leave the same remainder modulo 8.
    EXPECT_EQ(wire.size() % 8, m.body.size() % 8);

    Message back;
    // Decode returns the count of bytes it consumed, here the whole buffer, which is one complete
    // message.
    ASSERT_EQ(Decode(wire.data(), wire.size(), &back), static_cast<long>(wire.size()));
    EXPECT_EQ(back.type, MessageType::MethodCall);
    EXPECT_EQ(back.flags, kNoAutoStart);
    EXPECT_EQ(back.serial, 42u);
    EXPECT_EQ(back.path, m.path);
    EXPECT_EQ(back.interface, m.interface);
    EXPECT_EQ(back.member, m.member);
    EXPECT_EQ(back.destination, m.destination);
    EXPECT_EQ(back.signature, m.signature);
    Reader r(back.body, back.big_endian);
    EXPECT_EQ(r.String(), "Install");
    r.BeginStruct();
    EXPECT_EQ(r.String(), ":1.7");
    EXPECT_EQ(r.String(), "/org/a11y/atspi/accessible/3");
    // BeginArray gives the offset where the elements end; InArray stays true while the read
    // position is before it, which yields the two entries written above.
    const std::size_t end = r.BeginArray(8);
    std::vector<int> values;
    while (r.InArray(end)) {
        r.BeginStruct();
        EXPECT_EQ(r.String(), "key");
        EXPECT_EQ(r.Signature(), "i");
        values.push_back(r.Int32());
    }
    EXPECT_EQ(values, (std::vector<int>{-5, -6}));
    EXPECT_EQ(r.Byte(), 7);
    // Skip steps over one whole value of the given signature, here the double, without returning
    // it.
    r.Skip("d");
    EXPECT_TRUE(r.Bool());
    EXPECT_TRUE(r.ok());

    // Incomplete until the last byte is there.
    EXPECT_EQ(Decode(wire.data(), wire.size() - 1, &back), 0);
    // Fifteen bytes are one short of the fixed 12-byte header plus the 4-byte length of the
    // header-field array, so not even the message's size can be known yet.
    EXPECT_EQ(Decode(wire.data(), 15, &back), 0);
}

TEST(DbusWire, SkippingTakesOneWholeValueOfAnySignature) {
    Writer w;
    const auto outer = w.BeginArray(8);
    w.BeginStruct();
    w.String("a");
    w.Variant("(so)");
    w.BeginStruct();
    w.String("b");
    w.String("/c");
    w.EndArray(outer);
    w.Int16(3);
    w.Uint32(99);
    const std::vector<std::uint8_t> bytes = w.Take();
    Reader r(bytes, false);
    // One Skip consumes the whole array, with its dictionary entry and the variant's (so) value;
    // after n skips the Int16, the Uint32 read lands exactly on 99.
    r.Skip("a{sv}");
    r.Skip("n");
    EXPECT_EQ(r.Uint32(), 99u);
    EXPECT_TRUE(r.ok());
    // SingleTypeLength counts the characters of the first complete type: a{sv} is 5 of a{sv}i, and
    // ((so)i) is all 7 of its own.
    EXPECT_EQ(SingleTypeLength("a{sv}i"), 5u);
    EXPECT_EQ(SingleTypeLength("((so)i)"), 7u);
    // Empty structures and dictionary entries are no types: an array of
    // them would take no bytes per element and never end.
    for (const char* bad : {"", "(si", "a", "{s", "z", "()", "a()", "a{}", "a{s}", "a{sss}", "a{vs}", "a{(s)s}"})
        EXPECT_EQ(SingleTypeLength(bad), 0u) << bad;
    // A signature is text: a zero byte in it is no type code.
    EXPECT_EQ(SingleTypeLength(std::string_view("a\0s", 3)), 0u);
}

TEST(DbusWire, VariantsNestedBeyondTheBusLimitAreRefused) {
    // A variant holding a variant holding ... a byte: fine up to the limit,
    // refused beyond it, without recursing through the whole message.
    for (const int depth : {kMaxNesting, kMaxNesting + 1, 100000}) {
        SCOPED_TRACE(depth);
        Writer w;
        // depth - 1 variants each holding a variant, then one holding a byte: depth variants
        // nested in all.
        for (int i = 0; i < depth - 1; ++i) w.Variant("v");
        w.Variant("y");
        w.Byte(1);
        const std::vector<std::uint8_t> bytes = w.Take();
        Reader r(bytes, false);
        r.Skip("v");
        // Skip returns nothing, so ok is what tells whether the nesting depth was accepted.
        EXPECT_EQ(r.ok(), depth <= kMaxNesting);
    }
}

TEST(DbusWire, ShortOrMalformedDataIsRefusedWithoutReadingPastIt) {
    Message good;
    good.type = MessageType::Signal;
    good.path = "/p";
    good.interface = "i.f";
    good.member = "M";
    const std::vector<std::uint8_t> wire = Encode(good, 1);
    struct Case {
        const char* what;
        std::size_t at;
        std::uint8_t value;
        long expected;  // -1 refused, 0 incomplete
    } cases[] = {
        {"no D-Bus endianness mark", 0, 'x', -1},
        {"another protocol version", 3, 2, -1},
        {"a body said to be huge", 7, 0x7F, -1},
        {"header fields said to be huge", 15, 0x7F, -1},
        {"header fields running past their array", 12, 0xF0, 0},
        {"a header field with a signature of two types", 17, 2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case changes one byte of a good message's fixed header: byte 0 is the endianness
        // mark, byte 3 the version, byte 7 the top byte of the little-endian body length, bytes 12
        // to 15 the header-field array length, byte 17 the length of the first field's signature.
        std::vector<std::uint8_t> bad = wire;
        bad[c.at] = c.value;
        Message out;
        // -1 means the data can never become a message; 0 means it may once more bytes arrive, as
        // when the field array claims more than has arrived so far.
        EXPECT_EQ(Decode(bad.data(), bad.size(), &out), c.expected);
    }
    // Reads past the end give zeros and say so.
    const std::vector<std::uint8_t> three = {5, 0, 0};
    Reader r(three, false);
    // Only three bytes are there: the read falls short, yields zero and leaves the reader failed.
    EXPECT_EQ(r.Uint32(), 0u);
    EXPECT_FALSE(r.ok());
    // A string length of 200 with two bytes behind it; the string comes back empty rather than
    // read past the data.
    const std::vector<std::uint8_t> long_string = {200, 0, 0, 0, 'a', 0};
    Reader s(long_string, false);
    EXPECT_EQ(s.String(), "");
    EXPECT_FALSE(s.ok());
    // An array length of 64 with four bytes behind it fails at BeginArray already, before any
    // element is read.
    const std::vector<std::uint8_t> long_array = {64, 0, 0, 0, 1, 2, 3, 4};
    Reader a(long_array, false);
    a.BeginArray(4);
    EXPECT_FALSE(a.ok());
}

TEST(DbusWire, ABigEndianMessageIsRead) {
    // A method return, serial 9, reply serial 5, signature "u", body 7.
    const std::vector<std::uint8_t> wire = {'B', 2, 0,   1,    0, 0,   0,   4, 0, 0, 0, 9,
                                            0,   0, 0,   0x0F, 5, 1,   'u', 0, 0, 0, 0, 5,  // REPLY_SERIAL
                                            8,   1, 'g', 0,    1, 'u', 0,   0,              // SIGNATURE, padded to 8
                                            0,   0, 0,   7};
    Message m;
    // The 'B' mark makes every number big-endian; Decode records it in big_endian so that the
    // Reader below reads the body the same way.
    ASSERT_EQ(Decode(wire.data(), wire.size(), &m), static_cast<long>(wire.size()));
    EXPECT_EQ(m.type, MessageType::MethodReturn);
    EXPECT_EQ(m.serial, 9u);
    EXPECT_EQ(m.reply_serial, 5u);
    EXPECT_EQ(m.signature, "u");
    Reader r(m.body, m.big_endian);
    EXPECT_EQ(r.Uint32(), 7u);
}

TEST(DbusAddress, TheFirstUnixSocketOfTheListIsTaken) {
    struct Case {
        const char* address;
        const char* path;
        bool abstract;
    } cases[] = {
        {"unix:path=/run/user/0/bus", "/run/user/0/bus", false},
        {"unix:path=/tmp/at-spi/bus_0,guid=3a1b", "/tmp/at-spi/bus_0", false},
        {"unix:guid=3a1b,abstract=/tmp/dbus-X", "/tmp/dbus-X", true},
        {"tcp:host=localhost,port=1;unix:path=/a%20b%2c", "/a b,", false},
        {"unix:path=/bad%zzescape;unix:path=/good", "/good", false},
        {"autolaunch:", "", false},
        {"unix:tmpdir=/tmp", "", false},
        {"", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // ParseAddress walks the semicolon-separated list and takes the first unix entry with a
        // path or abstract key, percent-decoding its value; an entry with a bad escape is passed
        // over, and tmpdir, autolaunch or an empty address give an empty path.
        const SocketAddress a = ParseAddress(c.address);
        EXPECT_EQ(a.path, c.path);
        EXPECT_EQ(a.abstract, c.abstract);
    }
}

}  // namespace
