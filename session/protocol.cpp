/*
 * Encodes and decodes the game's messages with a little-endian byte reader and writer, plus the
 * fixed big-endian cookie datagrams used before connecting. ByteReader fails sticky: once a read
 * runs past the end, ok() stays false and every later read yields 0 or an empty string, so
 * decoders read every field and check ok() once. Each decoder builds into a local and assigns out
 * only on success, so a bad message leaves out untouched. Every encoder starts with the type byte
 * from beginMessage and returns the writer's bytes.
 */
#include "session/protocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vxm {

// An empty buffer starts failed, so every read from it fails.
ByteReader::ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size), ok_(size > 0) {}

bool ByteReader::take(size_t count) {
    // Comparing against size_ - pos_ rather than pos_ + count cannot wrap for a huge count.
    if (!ok_ || size_ - pos_ < count) {
        ok_ = false;
        return false;
    }
    pos_ += count;
    return true;
}

uint8_t ByteReader::readU8() {
    if (!take(1)) return 0;
    return data_[pos_ - 1];
}

uint16_t ByteReader::readU16() {
    if (!take(2)) return 0;
    const uint8_t* p = data_ + pos_ - 2;
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

uint32_t ByteReader::readU32() {
    if (!take(4)) return 0;
    const uint8_t* p = data_ + pos_ - 4;
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Low word first; if either half fails the result is 0 rather than a half-read value.
uint64_t ByteReader::readU64() {
    const uint64_t low = readU32();
    const uint64_t high = readU32();
    if (!ok_) return 0;
    return low | (high << 32);
}

float ByteReader::readF32() {
    const uint32_t bits = readU32();
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// One length byte, so at most 255 bytes, matching putString's limit.
std::string ByteReader::readString() {
    const size_t length = readU8();
    return readBytes(length);
}

std::string ByteReader::readBytes(size_t count) {
    if (!take(count)) return {};
    return std::string(reinterpret_cast<const char*>(data_ + pos_ - count), count);
}

// Checks that count items of at least minSize bytes could still follow before a decoder allocates
// them; a roster count of 200 with 10 bytes left fails here instead of building 200 entries.
bool ByteReader::fits(size_t count, size_t minSize) {
    // count is at most 65535 and minSize small, so the product cannot overflow.
    if (!ok_ || count * minSize > size_ - pos_) {
        ok_ = false;
        return false;
    }
    return true;
}

ByteWriter::ByteWriter(uint8_t type, size_t reserve) {
    // At least one byte is reserved because the type byte is always written.
    bytes.reserve(std::max<size_t>(reserve, 1));
    bytes.push_back(type);
}

void ByteWriter::putString(std::string_view text) {
    // Text longer than 255 bytes is cut to its first 255 bytes so the length byte stays true.
    const size_t length = std::min<size_t>(text.size(), 255);
    putU8(static_cast<uint8_t>(length));
    putBytes(text.data(), length);
}

void ByteWriter::putBytes(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + size);
}

ByteWriter beginMessage(MessageType type, size_t reserve) {
    return ByteWriter(static_cast<uint8_t>(type), reserve);
}

float roundHalfAway(float v) {
    // std::round rounds halves away from zero, which is what every quantised field expects.
    return std::round(v);
}

uint16_t encodeAngle16(float radians) {
    // fmod keeps the sign of its input, so negative angles are shifted up by one full turn.
    float a = std::fmod(radians, 6.2831855f);
    if (a < 0.0f) a += 6.2831855f;
    // A non-finite angle has no direction to keep; it goes out as 0 rather than as a cast of NaN.
    if (!(a >= 0.0f && a <= 6.2831855f)) return 0;
    const auto value = static_cast<uint32_t>(roundHalfAway(a * 10430.378f));
    // The mask wraps a full turn to 0: a tiny negative angle plus 2π rounds to 65536 and goes out
    // as 0; -π/2 becomes about 4.712 and encodes as 49152.
    return static_cast<uint16_t>(value & 0xffffu);
}

// Each step is one 65536th of a turn, so decoded angles lie in [0, 2π).
float decodeAngle16(uint16_t value) { return static_cast<float>(value) * 9.58738e-5f; }

// --- Pre-connect datagrams ---

namespace {

// Cookie datagrams are big-endian, unlike the little-endian game messages.
void putBigEndian(uint8_t* out, uint32_t v) {
    out[0] = static_cast<uint8_t>(v >> 24);
    out[1] = static_cast<uint8_t>(v >> 16);
    out[2] = static_cast<uint8_t>(v >> 8);
    out[3] = static_cast<uint8_t>(v);
}

uint32_t getBigEndian(const uint8_t* p) {
    return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
           (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]);
}

// Layout: two 0xFF bytes, 'v', the letter, the nonce at offset 4 and the last value at offset 8;
// an ask carries 0 there.
CookieDatagram cookieDatagram(char letter, uint32_t nonce, uint32_t last) {
    CookieDatagram d{};
    d[0] = 0xFF;
    d[1] = 0xFF;
    d[2] = 'v';
    d[3] = static_cast<uint8_t>(letter);
    putBigEndian(d.data() + 4, nonce);
    putBigEndian(d.data() + 8, last);
    return d;
}

// Only the exact datagram size with the matching four-byte header is accepted; a datagram of any
// other length is rejected.
bool isCookieDatagram(const uint8_t* data, size_t size, char letter) {
    return data != nullptr && size == kCookieDatagramBytes && data[0] == 0xFF && data[1] == 0xFF &&
           data[2] == 'v' && data[3] == static_cast<uint8_t>(letter);
}

}  // namespace

CookieDatagram encodeCookieRequest(uint32_t nonce) { return cookieDatagram('q', nonce, 0); }

CookieDatagram encodeCookieAnswer(uint32_t nonce, uint32_t cookie) {
    return cookieDatagram('c', nonce, cookie);
}

bool decodeCookieRequest(const uint8_t* data, size_t size, uint32_t& nonce) {
    // The outputs are written only after the header check passes.
    if (!isCookieDatagram(data, size, 'q')) return false;
    nonce = getBigEndian(data + 4);
    return true;
}

bool decodeCookieAnswer(const uint8_t* data, size_t size, uint32_t& nonce, uint32_t& cookie) {
    if (!isCookieDatagram(data, size, 'c')) return false;
    nonce = getBigEndian(data + 4);
    cookie = getBigEndian(data + 8);
    return true;
}

// --- Game messages ---

void writePlayerInput(ByteWriter& w, const PlayerInput& input) {
    // Fields add up to 13 bytes; the move axes go out as their raw bytes and readPlayerInput casts
    // them back to signed.
    w.putU32(input.sequence);
    w.putU8(static_cast<uint8_t>(input.moveX));
    w.putU8(static_cast<uint8_t>(input.moveY));
    w.putU16(input.aim);
    w.putU8(input.buttons);
    w.putU8(input.choice);
    w.putU8(input.aimDistance);
    w.putU16(input.beamTarget);
}

PlayerInput readPlayerInput(ByteReader& r) {
    PlayerInput input;
    input.sequence = r.readU32();
    input.moveX = static_cast<int8_t>(r.readU8());
    input.moveY = static_cast<int8_t>(r.readU8());
    input.aim = r.readU16();
    input.buttons = r.readU8();
    input.choice = r.readU8();
    input.aimDistance = r.readU8();
    input.beamTarget = r.readU16();
    return input;
}

std::vector<uint8_t> encodeHello(const HelloMessage& m) {
    ByteWriter w = beginMessage(MessageType::Hello);
    w.putU16(m.protocol);
    w.putString(m.name);
    w.putU8(m.role);
    // The ticket length is a u16, so the ticket is cut at 65535 bytes; decodeHello rejects
    // anything above kMaxTicketBytes.
    const size_t ticketLength = std::min<size_t>(m.ticket.size(), 65535);
    w.putU16(static_cast<uint16_t>(ticketLength));
    w.putBytes(m.ticket.data(), ticketLength);
    w.putString(m.version);
    return std::move(w.bytes);
}

bool decodeHello(ByteReader& r, HelloMessage& out) {
    HelloMessage m;
    m.protocol = r.readU16();
    m.name = r.readString();
    // A Hello that ends after the name still decodes, with role 0, an empty ticket and an empty
    // version.
    m.role = r.hasMore() ? r.readU8() : 0;
    if (r.hasMore()) {
        const size_t length = r.readU16();
        m.ticket = r.readBytes(length);
    }
    m.version = r.hasMore() ? r.readString() : std::string();
    // The ticket limit is checked only after reading, since its bytes were already taken from the
    // buffer.
    if (!r.ok() || m.ticket.size() > kMaxTicketBytes) return false;
    out = std::move(m);
    return true;
}

std::vector<uint8_t> encodeInput(const InputMessage& m) {
    const size_t n = std::min(m.inputs.size(), kMaxInputsPerMessage);
    ByteWriter w = beginMessage(MessageType::Input, 2 + n * kPlayerInputBytes);
    w.putU8(static_cast<uint8_t>(n));
    // When there are more inputs than the limit, the newest n, those at the end, are sent.
    for (size_t i = m.inputs.size() - n; i < m.inputs.size(); ++i) writePlayerInput(w, m.inputs[i]);
    return std::move(w.bytes);
}

bool decodeInput(ByteReader& r, InputMessage& out) {
    const size_t n = r.readU8();
    // Count and space are checked before the vector is allocated.
    if (n > kMaxInputsPerMessage || !r.fits(n, kPlayerInputBytes)) return false;
    std::vector<PlayerInput> inputs(n);
    for (PlayerInput& input : inputs) input = readPlayerInput(r);
    if (!r.ok()) return false;
    out.inputs = std::move(inputs);
    return true;
}

std::vector<uint8_t> encodeCommand(const CommandMessage& m) {
    ByteWriter w = beginMessage(MessageType::Command);
    w.putU8(m.kind);
    w.putU8(m.a);
    w.putU16(m.b);
    return std::move(w.bytes);
}

bool decodeCommand(ByteReader& r, CommandMessage& out) {
    CommandMessage m;
    m.kind = r.readU8();
    m.a = r.readU8();
    m.b = r.readU16();
    // Kinds from 8 up are rejected, even when every field was read.
    if (!r.ok() || m.kind >= 8) return false;
    out = m;
    return true;
}

std::vector<uint8_t> encodeWelcome(const WelcomeMessage& m) {
    ByteWriter w = beginMessage(MessageType::Welcome);
    w.putU16(m.playerId);
    w.putU8(m.stepsPerSecond);
    w.putU8(m.snapshotInterval);
    w.putU8(m.bagPrices ? 1 : 0);
    return std::move(w.bytes);
}

bool decodeWelcome(ByteReader& r, WelcomeMessage& out) {
    WelcomeMessage m;
    m.playerId = r.readU16();
    m.stepsPerSecond = r.readU8();
    m.snapshotInterval = r.readU8();
    // Only the low bit is read, so any other bits in that byte are ignored.
    m.bagPrices = (r.readU8() & 1) != 0;
    if (!r.ok()) return false;
    out = m;
    return true;
}

std::vector<uint8_t> encodeReject(const RejectMessage& m) {
    ByteWriter w = beginMessage(MessageType::Reject);
    w.putString(m.reason);
    w.putU8(m.versionMismatch ? 1 : 0);
    w.putString(m.serverVersion);
    return std::move(w.bytes);
}

bool decodeReject(ByteReader& r, RejectMessage& out) {
    RejectMessage m;
    m.reason = r.readString();
    // Only a byte of exactly 1 counts as a version mismatch; a message ending after the reason
    // decodes with false and no version.
    m.versionMismatch = r.hasMore() && r.readU8() == 1;
    m.serverVersion = r.hasMore() ? r.readString() : std::string();
    if (!r.ok()) return false;
    out = std::move(m);
    return true;
}

std::vector<uint8_t> encodeLevel(const LevelMessage& m) {
    // The count is a u16; a level never has that many props, but the writer must not let the
    // count and the list disagree if one did.
    const size_t n = std::min<size_t>(m.destroyedProps.size(), 65535);
    // 23 is the type byte plus the fixed fields (4+2+4+1+8+1+2); each destroyed prop adds 2.
    ByteWriter w = beginMessage(MessageType::Level, 23 + 2 * n);
    w.putU32(m.levelsStarted);
    w.putU16(m.level);
    w.putU32(m.seed);
    w.putU8(m.generatorFlags);
    w.putU64(m.mapHash);
    w.putU8(m.savePoint);
    w.putU16(static_cast<uint16_t>(n));
    for (size_t i = 0; i < n; ++i) w.putU16(m.destroyedProps[i]);
    return std::move(w.bytes);
}

bool decodeLevel(ByteReader& r, LevelMessage& out) {
    LevelMessage m;
    m.levelsStarted = r.readU32();
    m.level = r.readU16();
    m.seed = r.readU32();
    m.generatorFlags = r.readU8();
    m.mapHash = r.readU64();
    m.savePoint = r.readU8();
    const size_t n = r.readU16();
    // Rejects a count that the remaining bytes cannot hold before resizing the list.
    if (!r.fits(n, 2)) return false;
    m.destroyedProps.resize(n);
    for (uint16_t& prop : m.destroyedProps) prop = r.readU16();
    if (!r.ok()) return false;
    out = std::move(m);
    return true;
}

std::vector<uint8_t> encodePropDestroyed(const PropDestroyedMessage& m) {
    ByteWriter w = beginMessage(MessageType::PropDestroyed);
    w.putU32(m.levelsStarted);
    w.putU16(m.prop);
    return std::move(w.bytes);
}

bool decodePropDestroyed(ByteReader& r, PropDestroyedMessage& out) {
    PropDestroyedMessage m;
    m.levelsStarted = r.readU32();
    m.prop = r.readU16();
    if (!r.ok()) return false;
    out = m;
    return true;
}

std::vector<uint8_t> encodeRoster(const RosterMessage& m) {
    // Entries beyond kMaxRosterEntries are dropped; 32 bytes per entry is only a reserve estimate,
    // since names vary in length.
    const size_t n = std::min(m.entries.size(), kMaxRosterEntries);
    ByteWriter w = beginMessage(MessageType::Roster, 2 + n * 32);
    w.putU8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) {
        const RosterEntry& e = m.entries[i];
        w.putU16(e.id);
        w.putString(e.name);
        w.putU8(e.colour);
        w.putU32(e.score);
        w.putU16(e.kills);
        w.putU16(e.deaths);
        w.putU16(e.rtt);
        w.putU8(e.role);
    }
    return std::move(w.bytes);
}

bool decodeRoster(ByteReader& r, RosterMessage& out) {
    const size_t n = r.readU8();
    // Every entry needs at least kRosterEntryMinBytes, so an inflated count fails before
    // allocation.
    if (!r.fits(n, kRosterEntryMinBytes)) return false;
    std::vector<RosterEntry> entries(n);
    for (RosterEntry& e : entries) {
        e.id = r.readU16();
        e.name = r.readString();
        e.colour = r.readU8();
        e.score = r.readU32();
        e.kills = r.readU16();
        e.deaths = r.readU16();
        e.rtt = r.readU16();
        // Modulo 3 maps any received byte to a role from 0 to 2.
        e.role = static_cast<uint8_t>(r.readU8() % 3);
    }
    if (!r.ok()) return false;
    out.entries = std::move(entries);
    return true;
}

std::vector<uint8_t> encodeNotice(const NoticeMessage& m) {
    ByteWriter w = beginMessage(MessageType::Notice);
    w.putString(m.text);
    // The seconds value is written as given, as a u16 after the text.
    w.putU16(m.seconds);
    return std::move(w.bytes);
}

bool decodeNotice(ByteReader& r, NoticeMessage& out) {
    NoticeMessage m;
    m.text = r.readString();
    m.seconds = r.readU16();
    if (!r.ok()) return false;
    out = std::move(m);
    return true;
}

}  // namespace vxm
