#pragma once
// The game protocol shared by the client's online session and the dedicated server: the bounded
// little-endian reader and the writer of game messages, every message record with its writer and
// reader, the two raw pre-connect datagrams, the channels and the disconnect words.
//
// Every reader here takes bytes straight off the network. None of them reads past the end of its
// packet or sizes a list from a count it has not checked against the bytes that are left.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/input.h"

namespace vxm {

inline constexpr uint16_t kProtocolVersion = 20;
inline constexpr std::string_view kGameVersion = "0.4.0";

// ENet channels: every reliable message goes on channel 0; inputs and views on channel 1.
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kUnreliableChannel = 1;
inline constexpr size_t kChannelCount = 2;

// The server's host limits: connections from one address, and the largest packet it accepts.
inline constexpr size_t kMaxPeersPerAddress = 16;
inline constexpr size_t kMaxPacketBytes = 1048576;

// The u32 data of an ENet disconnect. Every disconnect the client sends carries RefusedOrTimedOut.
enum class DisconnectReason : uint32_t {
    RefusedOrTimedOut = 0,
    ShuttingDown = 1,
    Replaced = 2,  // the same account joined again from another connection
};

// First byte of every game message. Any other value, and an empty packet, is ignored.
enum class MessageType : uint8_t {
    Hello = 1,
    Input = 2,
    Command = 3,
    Welcome = 16,
    Reject = 17,
    Level = 18,
    PropDestroyed = 19,
    Roster = 20,
    View = 21,
    Notice = 22,
};

// Reads one received packet. The position starts after the type byte. Once a read runs out of
// bytes the reader is failed for good: that read and every later one return zero or an empty
// string, so a decoder can read a whole layout and look at ok() once at the end. The reader
// never owns the bytes.
class ByteReader {
public:
    ByteReader(const uint8_t* data, size_t size);

    // The packet's type byte, 0 for an empty packet.
    uint8_t type() const { return size_ > 0 ? data_[0] : 0; }
    bool ok() const { return ok_; }
    size_t remaining() const { return ok_ ? size_ - pos_ : 0; }
    // True when an optional trailing field is present: the reader is sound and bytes remain.
    bool hasMore() const { return remaining() > 0; }
    void fail() { ok_ = false; }

    uint8_t readU8();
    uint16_t readU16();
    uint32_t readU32();
    uint64_t readU64();
    float readF32();
    // A u8 length and that many bytes. When fewer follow, the length byte stays consumed, the
    // result is empty and the reader fails.
    std::string readString();
    // Exactly count raw bytes, or empty and failed.
    std::string readBytes(size_t count);

    // Checks that count elements of at least minSize bytes each can follow. When they cannot,
    // the reader fails and the caller must not size anything from count.
    bool fits(size_t count, size_t minSize);

private:
    bool take(size_t count);  // true when count bytes are there; moves past them

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 1;
    bool ok_;
};

// A message being written: the type byte, then little-endian fields.
class ByteWriter {
public:
    explicit ByteWriter(uint8_t type, size_t reserve = 0);

    // The fixed-size writers are inline: a view is a few thousand fields, and a call per field
    // costs more than the store.
    void putU8(uint8_t v) { bytes.push_back(v); }
    void putU16(uint16_t v) {
        bytes.push_back(static_cast<uint8_t>(v));
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void putU32(uint32_t v) {
        putU16(static_cast<uint16_t>(v));
        putU16(static_cast<uint16_t>(v >> 16));
    }
    void putU64(uint64_t v) {
        putU32(static_cast<uint32_t>(v));
        putU32(static_cast<uint32_t>(v >> 32));
    }
    void putF32(float v) { putU32(std::bit_cast<uint32_t>(v)); }
    // min(length, 255) as a u8, then that many bytes of the text.
    void putString(std::string_view text);
    void putBytes(const void* data, size_t size);

    std::vector<uint8_t> bytes;
};

ByteWriter beginMessage(MessageType type, size_t reserve = 0);

// A float quantised to a u16 angle: 65536 per turn, halves away from zero, a full turn wraps to 0.
uint16_t encodeAngle16(float radians);
float decodeAngle16(uint16_t value);

// Rounds to the nearest integer with halves away from zero.
float roundHalfAway(float v);

// --- Pre-connect datagrams: raw 12-byte payloads on the host's own socket, big-endian, no type
// byte. The client asks until it holds a cookie; the cookie then travels as the ENet connect data.

inline constexpr size_t kCookieDatagramBytes = 12;
using CookieDatagram = std::array<uint8_t, kCookieDatagramBytes>;

// FF FF "vq", the nonce, four zero bytes.
CookieDatagram encodeCookieRequest(uint32_t nonce);
// FF FF "vc", the nonce of the request, the cookie.
CookieDatagram encodeCookieAnswer(uint32_t nonce, uint32_t cookie);
// True for a 12-byte datagram beginning FF FF "vq"; the last four bytes are not looked at.
bool decodeCookieRequest(const uint8_t* data, size_t size, uint32_t& nonce);
// True for a 12-byte datagram beginning FF FF "vc". Whose nonce it is, is the caller's check.
bool decodeCookieAnswer(const uint8_t* data, size_t size, uint32_t& nonce, uint32_t& cookie);

// --- Game messages. Each encoder returns the whole message, type byte first; each decoder takes a
// reader positioned after the type byte and returns false when the message must be dropped whole.

inline constexpr size_t kPlayerInputBytes = 13;
inline constexpr size_t kMaxInputsPerMessage = 4;
inline constexpr size_t kMaxTicketBytes = 2048;
inline constexpr size_t kRosterEntryMinBytes = 15;
inline constexpr size_t kMaxRosterEntries = 255;

struct HelloMessage {
    uint16_t protocol = kProtocolVersion;
    std::string name;
    uint8_t role = 0;  // 0 DPS, 1 TANK, 2 HEALER as requested; the server reads 3 and up as 0
    std::string ticket;
    std::string version;
};

struct InputMessage {
    std::vector<PlayerInput> inputs;  // oldest first
};

struct CommandMessage {
    uint8_t kind = 0;  // below 8
    uint8_t a = 0;
    uint16_t b = 0;
};

struct WelcomeMessage {
    uint16_t playerId = 0;
    uint8_t stepsPerSecond = 60;
    uint8_t snapshotInterval = 2;
    bool bagPrices = false;
};

struct RejectMessage {
    std::string reason;
    bool versionMismatch = false;
    std::string serverVersion;  // only with versionMismatch
};

struct LevelMessage {
    uint32_t levelsStarted = 0;
    uint16_t level = 0;
    uint32_t seed = 0;
    uint8_t generatorFlags = 0;  // bit 0 always place the secret room, bit 1 never
    uint64_t mapHash = 0;
    uint8_t savePoint = 0;
    std::vector<uint16_t> destroyedProps;
};

struct PropDestroyedMessage {
    uint32_t levelsStarted = 0;
    uint16_t prop = 0;
};

// One player of the roster.
struct RosterEntry {
    uint16_t id = 0;
    std::string name;
    uint8_t colour = 0;  // (id - 1) mod 8
    uint32_t score = 0;
    uint16_t kills = 0;
    uint16_t deaths = 0;
    uint16_t rtt = 0;  // round trip in ms, at most 9999; 0 for bots and single player
    uint8_t role = 0;  // 0 DPS, 1 TANK, 2 HEALER

    bool operator==(const RosterEntry&) const = default;
};

struct RosterMessage {
    std::vector<RosterEntry> entries;
};

struct NoticeMessage {
    std::string text;
    uint16_t seconds = 0;  // until the announced stop; 0 none
};

void writePlayerInput(ByteWriter& w, const PlayerInput& input);
PlayerInput readPlayerInput(ByteReader& r);

std::vector<uint8_t> encodeHello(const HelloMessage& m);
bool decodeHello(ByteReader& r, HelloMessage& out);
// Writes the last min(size, 4) inputs of the list, in list order.
std::vector<uint8_t> encodeInput(const InputMessage& m);
bool decodeInput(ByteReader& r, InputMessage& out);
std::vector<uint8_t> encodeCommand(const CommandMessage& m);
bool decodeCommand(ByteReader& r, CommandMessage& out);
std::vector<uint8_t> encodeWelcome(const WelcomeMessage& m);
bool decodeWelcome(ByteReader& r, WelcomeMessage& out);
std::vector<uint8_t> encodeReject(const RejectMessage& m);
bool decodeReject(ByteReader& r, RejectMessage& out);
std::vector<uint8_t> encodeLevel(const LevelMessage& m);
bool decodeLevel(ByteReader& r, LevelMessage& out);
std::vector<uint8_t> encodePropDestroyed(const PropDestroyedMessage& m);
bool decodePropDestroyed(ByteReader& r, PropDestroyedMessage& out);
std::vector<uint8_t> encodeRoster(const RosterMessage& m);
bool decodeRoster(ByteReader& r, RosterMessage& out);
std::vector<uint8_t> encodeNotice(const NoticeMessage& m);
bool decodeNotice(ByteReader& r, NoticeMessage& out);

}  // namespace vxm
