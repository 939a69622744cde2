// A playing online session fed arbitrary server messages between frames: whatever a server sends,
// the session neither crashes nor reads out of bounds, and what it keeps stays within what it
// promises (texts printable, prediction finite and within a view's ranges, bounded queues).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/level_generator.h"
#include "session/remote_session.h"
#include "session/view_codec.h"

using namespace vxm;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool printable(const std::string& s) {
    for (unsigned char c : s) {
        if (c < 32 || c > 126) return false;
    }
    return true;
}

const std::vector<uint8_t>& startingLevel() {
    static const std::vector<uint8_t> bytes = [] {
        LevelMessage m;
        m.levelsStarted = 1;
        m.level = 1;
        m.seed = 5;
        m.mapHash = generateLevel(5, 1, GeneratorOptions{}).hash();
        return encodeLevel(m);
    }();
    return bytes;
}

}  // namespace

// The input is a list of records: a u16 length, that many bytes of one message; a record whose
// length has the top bit set is a frame of (length & 0xFF) milliseconds instead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Nothing listens on the discard port of this machine: what the session sends goes nowhere.
    RemoteSession session("127.0.0.1", 9, "Fuzz", 1, "");
    session.handleMessage(startingLevel().data(), startingLevel().size());
    size_t pos = 0;
    ControlState controls;
    controls.moveX = 1.0f;
    while (pos + 2 <= size) {
        const uint16_t length = static_cast<uint16_t>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        if (length & 0x8000) {
            controls.dash = (length & 0x100) != 0;
            session.update(static_cast<float>(length & 0xFF) * 0.001f, controls);
            continue;
        }
        const size_t n = std::min<size_t>(length, size - pos);
        session.handleMessage(data + pos, n);
        pos += n;
    }
    session.update(0.02f, controls);

    check(printable(session.error()));
    check(printable(session.notice()));
    check(printable(session.serverVersion()));
    for (const RosterEntry& e : session.roster()) check(printable(e.name) && !e.name.empty() && e.name.size() <= 16);
    check(session.pendingInputCount() <= 180);
    check(session.queuedViewCount() <= 40);
    const MoveState& m = session.predicted();
    for (float v : {m.position.x, m.position.y, m.drift.x, m.drift.y, m.dashTime}) check(std::isfinite(v));
    check(std::fabs(m.position.x) <= kMaxViewCoordinate && std::fabs(m.position.y) <= kMaxViewCoordinate);
    const Vec2 offset = session.errorOffset();
    check(std::sqrt(offset.x * offset.x + offset.y * offset.y) <= 90.01f);
    return 0;
}
