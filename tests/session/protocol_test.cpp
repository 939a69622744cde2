// Byte layouts of the game messages and the pre-connect datagrams, and how the readers treat short,
// long and hostile packets.
#include "session/protocol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

using namespace vxm;

namespace {

using Bytes = std::vector<uint8_t>;

// Each value is narrowed to uint8_t, so byte tables can mix character literals and hex; a value
// above 255 would wrap silently rather than fail.
Bytes bytes(std::initializer_list<int> values) {
    Bytes out;
    for (int v : values) out.push_back(static_cast<uint8_t>(v));
    return out;
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Gives the raw characters only, with no length prefix, so every table below writes the string's
// length byte itself just before it.
Bytes text(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Hands over the whole packet, type byte included; the ByteReader tests below show the reader
// reports the first byte as type() and starts its reads after it.
ByteReader readerAfterType(const Bytes& b) { return ByteReader(b.data(), b.size()); }

template <typename Message, typename Decode>
bool decode(const Bytes& b, Message& out, Decode fn) {
    ByteReader r = readerAfterType(b);
    return fn(r, out);
}

// The fields are chosen to show each encoding rule: a negative moveX, 16-bit values whose two
// bytes differ, and the top value of choice.
PlayerInput sampleInput(uint32_t sequence) {
    PlayerInput in;
    in.sequence = sequence;
    in.moveX = -127;
    in.moveY = 90;
    in.aim = 0xBEEF;
    in.buttons = 5;
    in.choice = 255;
    in.aimDistance = 200;
    in.beamTarget = 0x0102;
    return in;
}

// Sequence little-endian in four bytes, then -127 as 0x81, moveY, aim 0xBEEF as EF BE, buttons,
// choice, aimDistance, and beamTarget 0x0102 as 02 01; thirteen bytes in all, which the layout
// test holds equal to kPlayerInputBytes.
Bytes sampleInputBytes(uint32_t sequence) {
    return cat({bytes({int(sequence & 0xff), int((sequence >> 8) & 0xff), int((sequence >> 16) & 0xff),
                       int(sequence >> 24)}),
                bytes({0x81, 90, 0xEF, 0xBE, 5, 255, 200, 0x02, 0x01})});
}

}  // namespace

// After type 9, the bytes read as u8 1, u16 0x1234, u32 0x12345678, u64 from 01..08 low byte
// first, the IEEE bits 0x3F800000 for 1.0f, and a one-byte length then "hi", leaving nothing
// behind.
TEST(ByteReader, ReadsLittleEndianAfterTheTypeByte) {
    const Bytes b = bytes({9, 0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 1, 2, 3, 4, 5, 6, 7, 8,
                           0x00, 0x00, 0x80, 0x3F, 2, 'h', 'i'});
    ByteReader r = readerAfterType(b);
    EXPECT_EQ(r.type(), 9);
    EXPECT_EQ(r.readU8(), 1);
    EXPECT_EQ(r.readU16(), 0x1234);
    EXPECT_EQ(r.readU32(), 0x12345678u);
    EXPECT_EQ(r.readU64(), 0x0807060504030201ull);
    EXPECT_EQ(r.readF32(), 1.0f);
    EXPECT_EQ(r.readString(), "hi");
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.hasMore());
}

// After 0xAA only four bytes remain, so the eight-byte read fails and yields zero; from then on
// every read yields zero and remaining() reports 0, even though bytes are still in the buffer.
TEST(ByteReader, UnderrunFailsForGoodAndReadsZeros) {
    const Bytes b = bytes({9, 0xAA, 0xBB, 0xCC, 0x11, 0x22});
    ByteReader r = readerAfterType(b);
    EXPECT_EQ(r.readU8(), 0xAA);
    EXPECT_EQ(r.readU64(), 0u);  // only four bytes left
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.readU8(), 0);  // bytes remain, but the reader stays failed
    EXPECT_EQ(r.readU16(), 0);
    EXPECT_EQ(r.remaining(), 0u);
}

// With no type byte to take, the reader is failed before any read, and type() reads as 0.
TEST(ByteReader, EmptyPacketIsFailedFromTheStart) {
    ByteReader r(nullptr, 0);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.type(), 0);
    EXPECT_EQ(r.readU8(), 0);
}

// The length byte says 5 but only two bytes follow, so the read yields an empty string and leaves
// the reader failed.
TEST(ByteReader, StringPastTheEndConsumesItsLengthAndFails) {
    const Bytes b = bytes({9, 5, 'a', 'b'});
    ByteReader r = readerAfterType(b);
    EXPECT_EQ(r.readString(), "");
    EXPECT_FALSE(r.ok());
}

// Six bytes follow the type, so 3 items of 2 bytes fit exactly; 65535 items of 17 bytes do not,
// and that refusal also fails the reader, not just returns false.
TEST(ByteReader, FitsChecksCountAgainstBytesLeft) {
    const Bytes b = bytes({9, 0, 0, 0, 0, 0, 0});
    ByteReader r = readerAfterType(b);
    EXPECT_TRUE(r.fits(3, 2));
    EXPECT_TRUE(r.ok());
    EXPECT_FALSE(r.fits(65535, 17));
    EXPECT_FALSE(r.ok());
}

// Notice is type 22 here; -2.0f has the bits 0xC0000000, so it is written as 00 00 00 C0.
TEST(ByteWriter, WritesLittleEndianAndCutsStrings) {
    ByteWriter w = beginMessage(MessageType::Notice);
    w.putU16(0x1234);
    w.putU32(0xA1B2C3D4u);
    w.putU64(0x0102030405060708ull);
    w.putF32(-2.0f);
    w.putString("ok");
    EXPECT_EQ(w.bytes, bytes({22, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0,
                              0xC0, 2, 'o', 'k'}));

    // A 300-character string is cut to 255 bytes under a one-byte length: type plus length plus
    // 255 bytes.
    ByteWriter longText = beginMessage(MessageType::Notice);
    longText.putString(std::string(300, 'x'));
    ASSERT_EQ(longText.bytes.size(), 1u + 1u + 255u);
    EXPECT_EQ(longText.bytes[1], 255);
}

// A full turn maps to 65536 steps. For example, 1.0 rad times 65536/2π is 10430.38, giving 10430;
// -0.1 gives -1043.04, which rounds to -1043 and wraps to 64493. 6.28314 comes to about 65535.5,
// rounds to 65536, and wraps to 0.
TEST(Angle16, QuantisesWithWrapAndHalvesAwayFromZero) {
    struct Case {
        float radians;
        uint16_t expected;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-0.0001f, 65535},
        {-0.1f, 64493},
        {6.2831855f, 0},       // a full turn wraps to 0
        {6.28314f, 0},         // rounds up to 65536, which wraps
        {6.2831f, 65535},
        {-1.5707964f, 49152},  // -pi/2
        {3.1415927f, 32768},
        {1.0f, 10430},
    };
    for (const Case& c : cases) EXPECT_EQ(encodeAngle16(c.radians), c.expected) << c.radians;
    // A NaN angle is encoded as 0 rather than as whatever a cast would give.
    EXPECT_EQ(encodeAngle16(std::nanf("")), 0);
    EXPECT_FLOAT_EQ(decodeAngle16(32768), 3.1415927f);
    EXPECT_LT(decodeAngle16(65535), 6.2831855f);
}

// Cookie datagrams are twelve bytes: two 0xFF marks, 'v', then 'q' for a request or 'c' for an
// answer, the nonce high byte first, then the cookie or four zero bytes.
TEST(CookieDatagrams, LayoutIsBigEndianWithoutTypeByte) {
    const CookieDatagram ask = encodeCookieRequest(0x01020304u);
    EXPECT_EQ(Bytes(ask.begin(), ask.end()), bytes({0xFF, 0xFF, 'v', 'q', 1, 2, 3, 4, 0, 0, 0, 0}));
    const CookieDatagram answer = encodeCookieAnswer(0xA0B0C0D0u, 0x11223344u);
    EXPECT_EQ(Bytes(answer.begin(), answer.end()),
              bytes({0xFF, 0xFF, 'v', 'c', 0xA0, 0xB0, 0xC0, 0xD0, 0x11, 0x22, 0x33, 0x44}));

    uint32_t nonce = 0, cookie = 0;
    ASSERT_TRUE(decodeCookieAnswer(answer.data(), answer.size(), nonce, cookie));
    EXPECT_EQ(nonce, 0xA0B0C0D0u);
    EXPECT_EQ(cookie, 0x11223344u);
    ASSERT_TRUE(decodeCookieRequest(ask.data(), ask.size(), nonce));
    EXPECT_EQ(nonce, 0x01020304u);
}

TEST(CookieDatagrams, WrongLetterOrLengthIsNotAccepted) {
    const CookieDatagram ask = encodeCookieRequest(7);
    uint32_t nonce = 0, cookie = 0;
    // A client must not take its own kind of datagram for an answer, nor the server an answer for
    // a request.
    EXPECT_FALSE(decodeCookieAnswer(ask.data(), ask.size(), nonce, cookie));
    const CookieDatagram answer = encodeCookieAnswer(7, 9);
    EXPECT_FALSE(decodeCookieRequest(answer.data(), answer.size(), nonce));

    // The length must be exactly twelve: thirteen and eleven bytes are both refused.
    Bytes longer(answer.begin(), answer.end());
    longer.push_back(0);
    EXPECT_FALSE(decodeCookieAnswer(longer.data(), longer.size(), nonce, cookie));
    EXPECT_FALSE(decodeCookieAnswer(answer.data(), 11, nonce, cookie));
    Bytes badMark(answer.begin(), answer.end());
    badMark[1] = 0xFE;
    EXPECT_FALSE(decodeCookieAnswer(badMark.data(), badMark.size(), nonce, cookie));
    // A null buffer is refused even when a size of twelve is claimed.
    EXPECT_FALSE(decodeCookieAnswer(nullptr, 12, nonce, cookie));

    // The request's last four bytes are not looked at.
    Bytes noisyAsk(ask.begin(), ask.end());
    noisyAsk[11] = 0x5A;
    EXPECT_TRUE(decodeCookieRequest(noisyAsk.data(), noisyAsk.size(), nonce));
}

// These tables pin every byte, so changing a field's width or order in protocol.h breaks them on
// purpose; the Hello table also ties kGameVersion to the text "0.4.0".
TEST(MessageLayout, EveryMessageMatchesItsByteTable) {
    HelloMessage hello;
    hello.name = "Ann";
    hello.role = 2;
    hello.ticket = "tk";
    hello.version = std::string(kGameVersion);
    // Hello: type 1, protocol as u16 (20), name with a one-byte length, role byte, ticket with a
    // two-byte length, then version with a one-byte length, 17 bytes in all.
    const Bytes helloBytes = cat({bytes({1, 20, 0, 3}), text("Ann"), bytes({2, 2, 0}), text("tk"),
                                  bytes({5}), text("0.4.0")});
    EXPECT_EQ(encodeHello(hello), helloBytes);
    EXPECT_EQ(helloBytes.size(), 1u + 2 + 1 + 3 + 1 + 2 + 2 + 1 + 5);

    InputMessage input;
    input.inputs = {sampleInput(0x0A0B0C0D)};
    // Input: type 2, a count byte, then one thirteen-byte input per entry.
    EXPECT_EQ(encodeInput(input), cat({bytes({2, 1}), sampleInputBytes(0x0A0B0C0D)}));
    EXPECT_EQ(sampleInputBytes(1).size(), kPlayerInputBytes);

    // Command: type 3, kind byte, a byte, then b as little-endian u16.
    EXPECT_EQ(encodeCommand({5, 200, 0x1234}), bytes({3, 5, 200, 0x34, 0x12}));
    // Welcome: type 16, player id u16, steps per second, snapshot interval, then a flag byte of 1
    // or 0 for bagPrices.
    EXPECT_EQ(encodeWelcome({0x0102, 60, 2, true}), bytes({16, 0x02, 0x01, 60, 2, 1}));
    EXPECT_EQ(encodeWelcome({7, 60, 3, false}), bytes({16, 7, 0, 60, 3, 0}));

    // Reject: type 17, the reason string, the mismatch flag byte, and the server version string,
    // here empty and so just its zero length byte.
    RejectMessage reject{"Server is full", false, ""};
    EXPECT_EQ(encodeReject(reject), cat({bytes({17, 14}), text("Server is full"), bytes({0, 0})}));

    LevelMessage level;
    level.levelsStarted = 0x01020304;
    level.level = 7;
    level.seed = 0xDEADBEEF;
    level.generatorFlags = 2;
    level.mapHash = 0x1122334455667788ull;
    level.savePoint = 3;
    level.destroyedProps = {5, 0x0102};
    // Level: u32 levelsStarted, u16 level, u32 seed, u8 flags, u64 hash, u8 save point, then a u16
    // count of destroyed props followed by a u16 for each.
    EXPECT_EQ(encodeLevel(level),
              bytes({18, 4, 3, 2, 1, 7, 0, 0xEF, 0xBE, 0xAD, 0xDE, 2, 0x88, 0x77, 0x66, 0x55, 0x44,
                     0x33, 0x22, 0x11, 3, 2, 0, 5, 0, 0x02, 0x01}));

    EXPECT_EQ(encodePropDestroyed({0x0A000001, 0x0304}), bytes({19, 1, 0, 0, 0x0A, 0x04, 0x03}));

    RosterMessage roster;
    roster.entries = {{0x0102, "Bo", 1, 0x00010203, 4, 5, 9999, 2}};
    // Roster: type 20 and a count byte; each entry is a u16 id, a name string, a byte, a u32,
    // three u16s (9999 is 0F 27), and a role byte.
    EXPECT_EQ(encodeRoster(roster), cat({bytes({20, 1, 0x02, 0x01, 2}), text("Bo"),
                                         bytes({1, 3, 2, 1, 0, 4, 0, 5, 0, 0x0F, 0x27, 2})}));

    // Notice: text, then seconds as u16, so 300 is 2C 01.
    EXPECT_EQ(encodeNotice({"Stop", 300}), cat({bytes({22, 4}), text("Stop"), bytes({0x2C, 0x01})}));
}

TEST(MessageLayout, EveryMessageReadsBackWhatWasWritten) {
    // A ticket of exactly kMaxTicketBytes must still decode, which pins the reader's limit at the
    // constant itself.
    HelloMessage hello{kProtocolVersion, "Zed", 1, std::string(kMaxTicketBytes, 't'), "0.4.0"};
    HelloMessage helloBack;
    ASSERT_TRUE(decode(encodeHello(hello), helloBack, decodeHello));
    EXPECT_EQ(helloBack.protocol, 20);
    EXPECT_EQ(helloBack.name, "Zed");
    EXPECT_EQ(helloBack.role, 1);
    EXPECT_EQ(helloBack.ticket, hello.ticket);
    EXPECT_EQ(helloBack.version, "0.4.0");

    InputMessage input;
    // 0xFFFFFFFF checks the sequence uses all 32 bits.
    input.inputs = {sampleInput(1), sampleInput(2), sampleInput(0xFFFFFFFF)};
    InputMessage inputBack;
    ASSERT_TRUE(decode(encodeInput(input), inputBack, decodeInput));
    ASSERT_EQ(inputBack.inputs.size(), 3u);
    EXPECT_EQ(inputBack.inputs[2].sequence, 0xFFFFFFFFu);
    EXPECT_EQ(inputBack.inputs[0].moveX, -127);
    EXPECT_EQ(inputBack.inputs[0].moveY, 90);
    EXPECT_EQ(inputBack.inputs[1].aim, 0xBEEF);
    EXPECT_EQ(inputBack.inputs[1].buttons, 5);
    EXPECT_EQ(inputBack.inputs[1].choice, 255);
    EXPECT_EQ(inputBack.inputs[1].aimDistance, 200);
    EXPECT_EQ(inputBack.inputs[1].beamTarget, 0x0102);

    CommandMessage command;
    ASSERT_TRUE(decode(encodeCommand({7, 3, 65535}), command, decodeCommand));
    EXPECT_EQ(command.kind, 7);
    EXPECT_EQ(command.a, 3);
    EXPECT_EQ(command.b, 65535);

    WelcomeMessage welcome;
    ASSERT_TRUE(decode(encodeWelcome({42, 60, 4, true}), welcome, decodeWelcome));
    EXPECT_EQ(welcome.playerId, 42);
    EXPECT_EQ(welcome.stepsPerSecond, 60);
    EXPECT_EQ(welcome.snapshotInterval, 4);
    EXPECT_TRUE(welcome.bagPrices);

    RejectMessage reject;
    ASSERT_TRUE(decode(encodeReject({"Old client", true, "0.4.1"}), reject, decodeReject));
    EXPECT_EQ(reject.reason, "Old client");
    EXPECT_TRUE(reject.versionMismatch);
    EXPECT_EQ(reject.serverVersion, "0.4.1");

    LevelMessage level{9, 10, 12345, 1, 0xFEDCBA9876543210ull, 4, {1, 2, 3}};
    LevelMessage levelBack;
    ASSERT_TRUE(decode(encodeLevel(level), levelBack, decodeLevel));
    EXPECT_EQ(levelBack.levelsStarted, 9u);
    EXPECT_EQ(levelBack.level, 10);
    EXPECT_EQ(levelBack.seed, 12345u);
    EXPECT_EQ(levelBack.generatorFlags, 1);
    EXPECT_EQ(levelBack.mapHash, 0xFEDCBA9876543210ull);
    EXPECT_EQ(levelBack.savePoint, 4);
    EXPECT_EQ(levelBack.destroyedProps, (std::vector<uint16_t>{1, 2, 3}));

    PropDestroyedMessage prop;
    ASSERT_TRUE(decode(encodePropDestroyed({77, 300}), prop, decodePropDestroyed));
    EXPECT_EQ(prop.levelsStarted, 77u);
    EXPECT_EQ(prop.prop, 300);

    RosterMessage roster{{{1, "A", 0, 10, 1, 2, 30, 0}, {9, "Bot", 0, 0, 0, 0, 0, 1}}};
    RosterMessage rosterBack;
    ASSERT_TRUE(decode(encodeRoster(roster), rosterBack, decodeRoster));
    EXPECT_EQ(rosterBack.entries, roster.entries);

    NoticeMessage notice;
    ASSERT_TRUE(decode(encodeNotice({"Restart soon", 65535}), notice, decodeNotice));
    EXPECT_EQ(notice.text, "Restart soon");
    EXPECT_EQ(notice.seconds, 65535);
}

// Given six inputs, the writer keeps only the newest four and sends them oldest first, so the
// reader sees sequences 3 through 6.
TEST(MessageLimits, WritersCutWhatTheFormatCannotHold) {
    InputMessage input;
    for (uint32_t s = 1; s <= 6; ++s) input.inputs.push_back(sampleInput(s));
    const Bytes b = encodeInput(input);
    ASSERT_EQ(b.size(), 2u + 4 * kPlayerInputBytes);
    EXPECT_EQ(b[1], 4);
    InputMessage back;
    ASSERT_TRUE(decode(b, back, decodeInput));
    EXPECT_EQ(back.inputs.front().sequence, 3u);  // the newest four, oldest first
    EXPECT_EQ(back.inputs.back().sequence, 6u);

    // 300 roster entries are cut to 255; default entries have empty names, so each takes
    // kRosterEntryMinBytes.
    RosterMessage roster;
    roster.entries.resize(300);
    const Bytes rosterBytes = encodeRoster(roster);
    EXPECT_EQ(rosterBytes[1], 255);
    EXPECT_EQ(rosterBytes.size(), 2u + 255 * kRosterEntryMinBytes);

    // The reason is cut to 255 bytes, followed by the flag byte and the empty version's length
    // byte.
    const Bytes reject = encodeReject({std::string(300, 'r'), false, ""});
    EXPECT_EQ(reject[1], 255);
    EXPECT_EQ(reject.size(), 1u + 1 + 255 + 1 + 1);
}

// Everything after the name is optional in Hello, and a missing field takes its empty or zero
// value.
TEST(MessageLimits, HelloOptionalFieldsAndTicketBounds) {
    // Ends right after the name: role 0, no ticket, no version.
    HelloMessage h;
    ASSERT_TRUE(decode(cat({bytes({1, 20, 0, 2}), text("Jo")}), h, decodeHello));
    EXPECT_EQ(h.name, "Jo");
    EXPECT_EQ(h.role, 0);
    EXPECT_TRUE(h.ticket.empty());
    EXPECT_TRUE(h.version.empty());

    // Role only.
    ASSERT_TRUE(decode(cat({bytes({1, 20, 0, 2}), text("Jo"), bytes({1})}), h, decodeHello));
    EXPECT_EQ(h.role, 1);
    EXPECT_TRUE(h.ticket.empty());

    // A ticket length of 100 with 99 bytes left fails.
    EXPECT_FALSE(decode(cat({bytes({1, 20, 0, 0, 0, 100, 0}), Bytes(99, 'x')}), h, decodeHello));
    // 2048 ticket bytes pass, 2049 do not.
    HelloMessage big{20, "n", 0, std::string(2049, 't'), "0.4.0"};
    EXPECT_FALSE(decode(encodeHello(big), h, decodeHello));
    // A name that runs past the end fails.
    EXPECT_FALSE(decode(bytes({1, 20, 0, 5, 'a'}), h, decodeHello));
    // Only half of the two-byte protocol field is present.
    EXPECT_FALSE(decode(bytes({1, 20}), h, decodeHello));
}

// A count of 0 is valid and leaves the inputs empty.
TEST(MessageLimits, ReadersRefuseBadCountsAndKinds) {
    InputMessage input;
    EXPECT_TRUE(decode(bytes({2, 0}), input, decodeInput));
    EXPECT_TRUE(input.inputs.empty());
    // Five inputs are refused even when all 65 bytes are there.
    EXPECT_FALSE(decode(cat({bytes({2, 5}), Bytes(65, 0)}), input, decodeInput));
    // Two inputs need 26 bytes; 25 are one short.
    EXPECT_FALSE(decode(cat({bytes({2, 2}), Bytes(25, 0)}), input, decodeInput));

    CommandMessage command;
    // Kind 7 is accepted and 8 refused, so the reader checks the kind against a range.
    EXPECT_TRUE(decode(bytes({3, 7, 0, 0, 0}), command, decodeCommand));
    EXPECT_FALSE(decode(bytes({3, 8, 0, 0, 0}), command, decodeCommand));
    // The two-byte b field has only one byte here.
    EXPECT_FALSE(decode(bytes({3, 1, 0, 0}), command, decodeCommand));

    // Destroyed count 3 with only 4 bytes after it.
    LevelMessage level;
    // A 21-byte Level head: type 18, levelsStarted 1, level 1, seed 1, flags 0, hash bytes 1 to 8,
    // save point 0, with the destroyed-prop count still to come.
    const Bytes levelHead = bytes({18, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0});
    EXPECT_FALSE(decode(cat({levelHead, bytes({3, 0, 1, 0, 2, 0})}), level, decodeLevel));
    EXPECT_TRUE(decode(cat({levelHead, bytes({2, 0, 1, 0, 2, 0})}), level, decodeLevel));
    // A count of 65535 with no entries after it must fail rather than reserve or read past the
    // end.
    EXPECT_FALSE(decode(cat({levelHead, bytes({0xFF, 0xFF})}), level, decodeLevel));
}

TEST(MessageLimits, RosterFailureKeepsThePreviousRoster) {
    RosterMessage roster{{{1, "Keep", 0, 0, 0, 0, 0, 0}}};
    // A valid empty roster replaces the old one, so success always overwrites the entries.
    EXPECT_TRUE(decode(bytes({20, 0}), roster, decodeRoster));
    EXPECT_TRUE(roster.entries.empty());

    roster.entries = {{1, "Keep", 0, 0, 0, 0, 0, 0}};
    // A name length pointing past the end fails the whole message.
    const Bytes badName = cat({bytes({20, 1, 1, 0, 40}), Bytes(14, 'x')});
    EXPECT_FALSE(decode(badName, roster, decodeRoster));
    // Count 2 with bytes for only one entry.
    RosterMessage one{{{3, "", 0, 0, 0, 0, 0, 0}}};
    Bytes shortTwo = encodeRoster(one);
    // Raising the count byte alone leaves bytes for one entry where two are promised.
    shortTwo[1] = 2;
    EXPECT_FALSE(decode(shortTwo, roster, decodeRoster));
    // After either failure, the roster still holds the entry it had before the decode.
    ASSERT_EQ(roster.entries.size(), 1u);
    EXPECT_EQ(roster.entries[0].name, "Keep");

    // The role is taken mod 3.
    RosterMessage odd{{{3, "", 0, 0, 0, 0, 0, 5}}};
    // A role byte of 5 is read back as 5 mod 3, which is 2.
    ASSERT_TRUE(decode(encodeRoster(odd), roster, decodeRoster));
    EXPECT_EQ(roster.entries[0].role, 2);
}

TEST(MessageLimits, RejectAndWelcomeReadTheirOptionalAndFlagBytes) {
    RejectMessage reject;
    // Reject may end after its reason; the flag then reads false and the version reads empty.
    ASSERT_TRUE(decode(cat({bytes({17, 4}), text("Full")}), reject, decodeReject));
    EXPECT_EQ(reject.reason, "Full");
    EXPECT_FALSE(reject.versionMismatch);
    EXPECT_TRUE(reject.serverVersion.empty());
    // Any flag byte but 1 is no mismatch.
    ASSERT_TRUE(decode(cat({bytes({17, 1, 'x', 2, 1, 'v'})}), reject, decodeReject));
    EXPECT_FALSE(reject.versionMismatch);
    EXPECT_FALSE(decode(bytes({17, 2, 'x'}), reject, decodeReject));

    WelcomeMessage welcome;
    // 0xFE has bit 0 clear, so bagPrices is false even though the other bits are set.
    ASSERT_TRUE(decode(bytes({16, 1, 0, 60, 2, 0xFE}), welcome, decodeWelcome));
    EXPECT_FALSE(welcome.bagPrices);  // only bit 0 counts
    // Unlike Reject, Welcome's flag byte is required, so a packet that ends before it fails.
    EXPECT_FALSE(decode(bytes({16, 1, 0, 60, 2}), welcome, decodeWelcome));

    NoticeMessage notice;
    // The seconds field needs two bytes and gets one.
    EXPECT_FALSE(decode(cat({bytes({22, 2}), text("hi"), bytes({1})}), notice, decodeNotice));
    PropDestroyedMessage prop;
    // The prop id needs two bytes and gets one.
    EXPECT_FALSE(decode(bytes({19, 1, 0, 0, 0, 1}), prop, decodePropDestroyed));
}

TEST(MessageLimits, ExtraTrailingBytesAreIgnored) {
    CommandMessage command;
    // b is read from the bytes 3 and 0 as 3; the two 99 bytes that follow do not cause a failure.
    EXPECT_TRUE(decode(bytes({3, 1, 2, 3, 0, 99, 99}), command, decodeCommand));
    EXPECT_EQ(command.b, 3);
}
