// The station's object: construction, the generator, and the per-frame update that moves the
// backdrop's spacecraft and feeds the distant battle.
#include "art/station/station_art.h"

#include <algorithm>
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

std::unique_ptr<ThemeArt> makeStationArt() { return std::make_unique<StationArt>(); }

StationArt::StationArt() = default;

StationArt::~StationArt() = default;

// Xorshift over the 32-bit state, then the low 24 bits scaled by 1/2^24, so the result lies in [0,
// 1) with steps of 1/16777216.
float StationArt::nextUnit() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

void StationArt::layOut(const ArtView& view) {
    const TileMap& map = *view.map;
    laidOut = true;
    // The level's seed is XORed into the running state rather than replacing it, so the stream
    // depends on both.
    rng ^= map.seed * 0x9E3779B1u + 1u;
    levelCentre = Vec2{static_cast<float>(map.width) * 40.0f * 0.5f, static_cast<float>(map.height) * 40.0f * 0.5f};
    // Reserved up front so later pushes don't reallocate; 32 slots cover the cap of 24 craft.
    if (craft.capacity() < kCraftReserve) craft.reserve(kCraftReserve);
    if (fixtures.capacity() < kFixtureReserve) fixtures.reserve(kFixtureReserve);
    placeFixtures(map);
    // The level opens with one freighter, one shuttle and three debris already in view; no fighter
    // flight is placed here.
    spawnCraft(view, Freighter, true);
    spawnCraft(view, Shuttle, true);
    for (int32_t i = 0; i < 3; ++i) spawnCraft(view, Debris, true);
}

void StationArt::spawnCraft(const ArtView& view, uint8_t kind, bool initial) {
    // The caller has already reset this kind's timer, so a dropped spawn waits a full interval
    // before the next try.
    if (craft.size() >= kMaxCraft) return;
    const CraftSpec& spec = kCraftSpecs[kind & 3u];
    Craft c;
    c.kind = kind;
    if (kind == Debris) {
        const float u = nextUnit();
        // Debris gets a parallax in [0.3, 0.7) and a scale equal to it, e.g. u = 0.5 gives 0.5 for
        // both.
        c.parallax = 0.3f + u * (0.7f - 0.3f);
        c.scale = c.parallax;
    } else {
        c.parallax = spec.parallax;
        c.scale = spec.scale;
    }
    const float speedU = nextUnit();
    const float speed = spec.speedBase + spec.speedRange * speedU;
    c.seed = static_cast<uint32_t>(nextUnit() * 16777216.0f);
    const float u2 = nextUnit();
    const float u3 = nextUnit();

    // The view as seen in the craft's own plane.
    const float follow = 1.0f - c.parallax;
    const float left = view.area.x0 - follow * view.cameraPosition.x;
    const float top = view.area.y0 - follow * view.cameraPosition.y;
    const float w = view.area.x1 - view.area.x0;
    const float h = view.area.y1 - view.area.y0;
    const float right = left + w;
    const float bottom = top + h;

    float heading = 0.0f;
    if (initial) {
        c.x = left + u2 * w;
        c.y = top + u3 * h;
        // Heading right (0) or left (pi), tilted by up to half a radian either way.
        const float base = nextUnit() < 0.5f ? 0.0f : kPi;
        heading = base + (nextUnit() - 0.5f);
    } else {
        // Spawns start beyond the edge by a margin that grows with size, e.g. a freighter at scale
        // 0.5 starts 130 units out.
        const float margin = c.scale * 140.0f + 60.0f;
        // 70 % of spawns come in from the left or right edge, the rest from the top or bottom,
        // each aimed inward within a small spread.
        if (u2 < 0.7f) {
            float base = 0.0f;
            if (u3 < 0.5f) {
                c.x = left - margin;
            } else {
                c.x = right + margin;
                base = kPi;
            }
            c.y = (top + 40.0f) + nextUnit() * ((bottom - 40.0f) - (top + 40.0f));
            heading = base + 0.7f * nextUnit() - 0.35f;
        } else {
            c.x = (left + 60.0f) + nextUnit() * ((right - 60.0f) - (left + 60.0f));
            float base = 0.0f;
            if (u3 < 0.5f) {
                c.y = top - margin;
                // With y growing down, pi/2 points down, into the view from the top.
                base = kPi * 0.5f;
            } else {
                c.y = bottom + margin;
                base = -kPi * 0.5f;
            }
            heading = base + 0.8f * nextUnit() - 0.4f;
        }
    }
    c.vx = std::cos(heading) * speed;
    c.vy = std::sin(heading) * speed;
    craft.push_back(c);
}

void StationArt::spawnBattleEffect() {
    const float u1 = nextUnit();
    const float u2 = nextUnit();
    // 40 % of waits are short bursts of 0.04 to 0.14 s; the rest are 0.15 to 0.6 s.
    battleTimer = u1 < 0.4f ? 0.04f + 0.1f * u2 : 0.15f + u2 * (0.6f - 0.15f);
    // The ring overwrites the oldest slot once 32 effects have been made.
    BattleEffect& e = battleEffects[static_cast<size_t>(battleEffectCount % kBattleRing)];
    ++battleEffectCount;
    e.tracer = nextUnit() < 0.55f;
    const float side = nextUnit() < 0.5f ? -1.0f : 1.0f;
    const float u5 = nextUnit();
    const float u6 = nextUnit();
    const float u7 = nextUnit();
    const float u8 = nextUnit();
    // A tracer crosses from one warship's side of the battle to the other's.
    e.fromX = (30.0f + 40.0f * u5) * side;
    e.fromY = 28.0f * u6 - 14.0f;
    e.toX = (30.0f + 50.0f * u7) * -side;
    e.toY = 60.0f * u8 - 30.0f;
    e.age = 0.0f;
    const float u9 = nextUnit();
    e.duration = e.tracer ? 0.3f + 0.3f * u9 : 0.3f + u9 * (0.9f - 0.3f);
    const float u10 = nextUnit();
    const float u11 = nextUnit();
    // 12 % of effects are large, size 14 to 22; the rest 3 to 8.
    e.size = u10 < 0.12f ? 14.0f + 8.0f * u11 : 3.0f + 5.0f * u11;
    if (e.tracer)
        e.color = side > 0.0f ? 0xFF4D5AFFu : 0xFFB0FF6Bu;
    else
        e.color = 0xFFA0D9FFu;
}

void StationArt::update(const ArtView& view) {
    // Layout waits for the first update because it needs the view's map.
    if (!laidOut) layOut(view);
    // Written so that a NaN step counts as none.
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;

    for (Craft& c : craft) {
        c.x += c.vx * dt;
        c.y += c.vy * dt;
    }
    const VisibleArea& a = view.area;
    const Vec2 cam = view.cameraPosition;
    // Culling uses the same per-plane offset as spawning, so a craft is removed only once it is
    // 1500 units past the view in its own plane.
    std::erase_if(craft, [&](const Craft& c) {
        const float ox = (1.0f - c.parallax) * cam.x;
        const float oy = (1.0f - c.parallax) * cam.y;
        return c.x < a.x0 - ox - kCullMargin || c.x > a.x1 - ox + kCullMargin || c.y < a.y0 - oy - kCullMargin ||
               c.y > a.y1 - oy + kCullMargin;
    });

    // Initial timers of 0 spawn a freighter, a shuttle and debris on the first update; the fighter
    // flight waits 3 s.
    for (uint8_t kind = 0; kind < 4; ++kind) {
        craftTimers[kind] -= dt;
        if (craftTimers[kind] <= 0.0f) {
            const CraftSpec& spec = kCraftSpecs[kind];
            craftTimers[kind] = spec.intervalBase + spec.intervalRange * nextUnit();
            spawnCraft(view, kind, false);
        }
    }

    // Every slot ages, including unused ones, which start at 99 s and so are never drawn.
    for (BattleEffect& e : battleEffects) e.age += dt;
    battleTimer -= dt;
    // At most one effect per frame, even when the timer has fallen far below zero.
    if (battleTimer <= 0.0f) spawnBattleEffect();
}

void StationArt::listPools(std::vector<ArtPool>& out) const {
    out.push_back({"craft", craft.size(), kMaxCraft});
}

}  // namespace art
