// The view reader and the event reader on arbitrary bytes. A view that decodes must hold only
// finite numbers in range, write back into bytes that decode again, and mix with itself.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "session/view_codec.h"
#include "session/view_interp.h"

using namespace vxm;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

void checkPosition(Vec2 p) {
    check(std::fabs(p.x) <= kMaxViewCoordinate && std::fabs(p.y) <= kMaxViewCoordinate);
}

void checkInRange(const PlayerView& v) {
    const MoveState& m = v.own.movement;
    checkPosition(m.position);
    check(m.dashDirection.x * m.dashDirection.x + m.dashDirection.y * m.dashDirection.y <= 1.0001f);
    check(m.dashTime >= 0.0f && m.dashTime <= kMaxViewDashTime);
    check(std::fabs(m.drift.x) <= kMaxViewDrift && std::fabs(m.drift.y) <= kMaxViewDrift);
    check(v.own.speedFactor >= 0.1f && v.own.speedFactor <= 4.0f);
    check(v.own.role < 3 && v.levelState <= 1 && v.own.items.size() <= kMaxBagCodes);
    for (const ViewPlayer& p : v.players) checkPosition(p.position);
    for (const ViewEnemy& e : v.enemies) checkPosition(e.position);
    for (const Hazard& h : v.hazards) {
        checkPosition(h.position);
        check(h.kind < 6);
    }
    for (const GameEvent& e : v.events) check(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.value));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ByteReader r(data, size);
    PlayerView view;
    if (decodeView(r, view)) {
        checkInRange(view);
        const std::vector<uint8_t> first = encodeView(view);
        ByteReader again(first.data(), first.size());
        PlayerView back;
        check(decodeView(again, back));
        check(encodeView(back) == first);

        PlayerView mixed;
        interpolateViews(view, back, 0.5f, mixed);
        check(mixed.players.size() == back.players.size());
    }

    // The event reader on its own, as many events as the bytes hold and one cut short.
    ByteReader events(data, size);
    while (events.ok()) decodeEvent(events);
    return 0;
}
