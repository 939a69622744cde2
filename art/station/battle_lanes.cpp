// Two layers of the space backdrop that live by the clock: a distant battle between two warships
// with their fighters, tracers and flashes, and the tilted traffic lanes with their streams of
// small craft and pulsing beacons.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "art/station/station_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace station;

namespace {

constexpr Color kEngineGlow = 0xFFFFD89Fu;
constexpr Color kRed = 0xFF3D4AFFu;
constexpr Color kGreen = 0xFF9AFF5Bu;
constexpr Color kBeacon = 0xFF47B5FFu;

struct BattleShip {
    Vec2 heading;  // before normalising
    float k;
    Vec2 offset;  // from the battle's centre
    Color color;
};
constexpr BattleShip kShips[2] = {
    {{-1.0f, 0.12f}, 0.42f, {58.0f, -10.0f}, 0xFF6C6059u},
    {{1.0f, -0.1f}, 0.34f, {-58.0f, 12.0f}, 0xFF50565Eu},
};
// The stern light is on for this much of its 1.3 s cycle: 0.3 of it, rounded as a float product.
constexpr float kSternLightOn = std::bit_cast<float>(0x3EC7AE15u);

constexpr float kLaneSpacing = 950.0f;
constexpr float kSlotSpacing = 120.0f;
constexpr float kBeaconSpacing = 150.0f;
// More slots than any view can hold; only a clock of months would need them, and the bound keeps
// the slot loop finite where float steps of 120 units no longer add up.
constexpr int32_t kMaxSlotsPerStream = 1024;

void centredSquare(Vec2 c, float side, Color color) { fillRect(c.x - side / 2.0f, c.y - side / 2.0f, side, side, color); }

}  // namespace

void StationArt::drawDistantBattle(const ArtView& view) const {
    const TileMap& map = *view.map;
    const uint32_t a = hash3(map.level, 3, static_cast<int32_t>(map.seed ^ 0xBA7u));
    const uint32_t a2 = hash3(map.level, 7, static_cast<int32_t>(map.seed ^ 0x9Au));
    // On the moon's side, opposite the planet.
    const float side = (a2 & 0x10u) != 0 ? 1.0f : -1.0f;
    const Vec2 b = anchored(view, 0.06f, Vec2{static_cast<float>(a % 100u + 440u) * side,
                                              static_cast<float>(static_cast<int32_t>((a >> 8) % 100u) - 40)});
    if (!nearView(view, b, 200.0f)) return;
    const float clock = view.clock;

    for (int32_t i = 0; i < 2; ++i) {
        const BattleShip& ship = kShips[i];
        const BodyFrame s = headingFrame(vadd(b, ship.offset), normalizeVec2(ship.heading), ship.k);
        s.box(-60.0f, 50.0f, -7.0f, 7.0f, ship.color);
        s.box(-60.0f, 50.0f, 3.0f, 7.0f, scaleColor(ship.color, 0.6f));
        s.triangle(50.0f, -7.0f, 72.0f, 0.0f, 50.0f, 7.0f, ship.color);
        s.box(-42.0f, -18.0f, -13.0f, 13.0f, scaleColor(ship.color, 0.8f));
        s.box(-10.0f, 4.0f, -10.0f, 10.0f, scaleColor(ship.color, 0.9f));
        for (int32_t j = 0; j < 6; ++j)
            centredSquare(s.at(12.0f * static_cast<float>(j) - 30.0f, -2.0f), 1.2f, withAlpha(0xFFA0D9FFu, 0.8f));
        if (std::fmod(clock + 0.6f * static_cast<float>(i), 1.3f) < kSternLightOn)
            centredSquare(s.at(-58.0f, 0.0f), 2.0f, kRed);
    }

    setBlendMode(BlendMode::Additive);
    drawGlow(vadd(b, Vec2{85.0f, -14.0f}), 8.0f, withAlpha(kEngineGlow, 0.7f));
    drawGlow(vadd(b, Vec2{-80.0f, 15.0f}), 8.0f, withAlpha(kEngineGlow, 0.7f));
    // Fires on the second ship.
    for (int32_t j = 0; j < 3; ++j) {
        const float fj = static_cast<float>(j);
        const float flicker = 0.5f + 0.5f * std::sin((fj + 7.0f) * clock + 2.0f * fj);
        drawGlow(Vec2{b.x + 9.0f * fj - 62.0f, b.y + 2.0f * static_cast<float>(j & 1) + 11.0f}, 5.0f + 2.5f * flicker,
                 withAlpha(0xFF3D8AFFu, 0.75f));
    }
    // Fighters looping around the two ships.
    for (int32_t k = 0; k < 7; ++k) {
        const float fk = static_cast<float>(k);
        const float e = (0.08f * fk + 0.5f) * clock + 1.9f * fk;
        const Vec2 at{b.x + std::sin(e) * (8.0f * fk + 60.0f), b.y + std::sin(1.7f * e + fk) * (3.0f * fk + 22.0f)};
        centredSquare(at, 1.4f, withAlpha((k & 1) != 0 ? 0xFFD0FFB0u : 0xFFA0B0FFu, 0.9f));
    }
    for (const BattleEffect& e : battleEffects) {
        if (!(e.age < e.duration)) continue;
        const float t = e.age / e.duration;
        const Vec2 from = vadd(b, Vec2{e.fromX, e.fromY});
        const Vec2 to = vadd(b, Vec2{e.toX, e.toY});
        if (e.tracer) {
            const Vec2 span = vsub(to, from);
            drawLine(vadd(from, vscale(span, std::max(t - 0.12f, 0.0f))), vadd(from, vscale(span, t)), 1.4f,
                     withAlpha(e.color, 0.9f));
        } else {
            drawGlow(to, (t + 0.5f) * e.size, withAlpha(e.color, (1.0f - t) * 0.9f));
            if (e.size > 12.0f)
                strokeCircle(to, (1.4f * t + 0.4f) * e.size, 1.5f, withAlpha(0xFF70B0FFu, (1.0f - t) * 0.6f));
        }
    }
    resetBlendMode();
}

void StationArt::drawSpaceLanes(const ArtView& view) const {
    const uint32_t seed = view.map->seed;
    const Vec2 d = normalizeVec2(Vec2{1.0f, 0.3f});
    const Vec2 n{-d.y, d.x};
    const Vec2 shift = vscale(view.cameraPosition, 0.7f);  // the lanes follow the camera by 0.7
    // Signed: the offset runs from -350 to +349.
    const float m = static_cast<float>(static_cast<int32_t>(seed % 700u) - 350);
    const Vec2 origin = vadd(vscale(levelCentre, 0.3f), vscale(n, m));

    // The view's corners in the lanes' plane, along and across the lanes.
    const VisibleArea& a = view.area;
    const Vec2 corners[4] = {{a.x0, a.y0}, {a.x1, a.y0}, {a.x0, a.y1}, {a.x1, a.y1}};
    float minAlong = 0.0f, maxAlong = 0.0f, minAcross = 0.0f, maxAcross = 0.0f;
    for (int32_t i = 0; i < 4; ++i) {
        const Vec2 rel = vsub(vsub(corners[i], shift), origin);
        const float along = rel.x * d.x + rel.y * d.y;
        const float across = rel.x * n.x + rel.y * n.y;
        if (i == 0 || along < minAlong) minAlong = along;
        if (i == 0 || along > maxAlong) maxAlong = along;
        if (i == 0 || across < minAcross) minAcross = across;
        if (i == 0 || across > maxAcross) maxAcross = across;
    }

    setBlendMode(BlendMode::Additive);
    for (int32_t lane = ceilToInt((minAcross - 40.0f) / kLaneSpacing);
         static_cast<float>(lane) * kLaneSpacing <= maxAcross + 40.0f; ++lane) {
        const Vec2 q = vadd(origin, vscale(n, kLaneSpacing * static_cast<float>(lane)));
        for (int32_t i = 0; i < 2; ++i) {
            const float s = i == 0 ? 1.0f : -1.0f;
            const float lateral = (static_cast<float>(i) - 0.5f) * 30.0f;
            const float speed =
                55.0f + 20.0f * static_cast<float>(hash3(lane, i, static_cast<int32_t>(seed)) & 0xFFFFu) / 65535.0f;
            const float phase = s * view.clock * speed;
            const int32_t first = floorToInt((minAlong - phase) / kSlotSpacing) - 1;
            for (int32_t j = first; j - first < kMaxSlotsPerStream &&
                                    kSlotSpacing * static_cast<float>(j) + phase < maxAlong + kSlotSpacing;
                 ++j) {
                const uint32_t k = hash3(j, 2 * lane + i, static_cast<int32_t>(seed ^ 0x1A7u));
                if (k % 100u >= 55u) continue;
                const float along = kSlotSpacing * static_cast<float>(j) + phase + static_cast<float>((k >> 8) % 60u);
                const Vec2 r = vadd(vadd(vadd(q, vscale(d, along)), vscale(n, lateral)), shift);
                centredSquare(r, 1.8f, withAlpha(kWhite, 0.8f));
                drawGlow(vsub(r, vscale(d, 5.0f * s)), 3.5f, withAlpha(kEngineGlow, 0.7f));
                if (std::fmod(static_cast<float>(k % 10u) * 0.1f + view.clock, 1.0f) < 0.2f) {
                    const Vec2 light = vadd(vsub(r, vscale(d, 2.5f * s)), vscale(n, 2.0f * s));
                    drawGlow(light, 4.0f, withAlpha((k & 0x10u) != 0 ? kRed : kGreen, 0.9f));
                }
            }
        }
        // Beacons along the lane's centre line; the pulse runs toward growing b.
        for (int32_t b = floorToInt(minAlong / kBeaconSpacing); static_cast<float>(b) * kBeaconSpacing < maxAlong; ++b) {
            const Vec2 mark = vadd(vadd(q, vscale(d, kBeaconSpacing * static_cast<float>(b))), shift);
            centredSquare(mark, 1.6f, withAlpha(kBeacon, 0.45f));
            const float pulse =
                std::max(1.0f - 6.0f * std::fmod(0.6f * view.clock - 0.07f * static_cast<float>(b) + 100.0f, 1.0f), 0.0f);
            if (pulse > 0.0f) drawGlow(mark, 9.0f, withAlpha(kBeacon, 0.85f * pulse));
        }
    }
    resetBlendMode();
}

}  // namespace art
