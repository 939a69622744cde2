// The carnival art object: its construction, the per-frame update of the three ambient effects
// (fireworks, drifting balloons, the large crossing balloon) and the helpers every scenery drawer
// shares.
#include <algorithm>

#include "art/carnival/carnival_art.h"
#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

std::unique_ptr<ThemeArt> makeCarnivalArt() { return std::make_unique<CarnivalArt>(); }

CarnivalArt::CarnivalArt() {
    // Everything a frame may hold is reserved here, so no frame allocates.
    fireworks.reserve(kMaxFireworks);
    balloons.reserve(kMaxBalloons);
    lights.glows.reserve(kMaxGlows);
    lights.bulbs.reserve(kMaxBulbs);
}

CarnivalArt::~CarnivalArt() = default;

float CarnivalArt::nextRandom() {
    uint32_t x = rng;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    rng = x;
    return static_cast<float>(x & 0xFFFFFFu) * 5.9604645e-08f;  // 2^-24
}

void CarnivalArt::listPools(std::vector<ArtPool>& out) const {
    out.push_back({"fireworks", fireworks.size(), kMaxFireworks});
    out.push_back({"balloons", balloons.size(), kMaxBalloons});
    out.push_back({"glows", lights.glows.size(), kMaxGlows});
    out.push_back({"bulbs", lights.bulbs.size(), kMaxBulbs});
}

void CarnivalArt::update(const ArtView& view) {
    if (!seeded) {
        // Seeded from the level alone, so two clients on one level see the same sky for the same
        // frame steps and views.
        rng = view.map->seed * 0x9e3779b1u | 1u;
        seeded = true;
    }
    // Written as a negated test so a NaN step counts as none.
    const float dt = !(view.dt > 0.0f) ? 0.0f : std::min(view.dt, 0.1f);
    updateFireworks(view, dt);
    updateBalloons(view, dt);
    updateCrossingBalloon(view, dt);
}

void CarnivalArt::updateFireworks(const ArtView& view, float dt) {
    for (Firework& f : fireworks) f.age += dt;
    // A burst has faded out 2.4 s after it; the last 0.2 s keep it for the tail of its glow.
    fireworks.erase(std::remove_if(fireworks.begin(), fireworks.end(),
                                   [](const Firework& f) { return f.age > f.rise + 2.6f; }),
                    fireworks.end());

    fireworkTimer -= dt;
    if (fireworkTimer > 0.0f) return;
    const float quick = nextRandom();
    const float wait = nextRandom();
    fireworkTimer = quick < 0.3f ? 0.25f + 0.45f * wait : 2.5f + 3.5f * wait;
    const VisibleArea& a = view.area;
    for (int32_t attempt = 0; attempt < 8 && fireworks.size() < kMaxFireworks; ++attempt) {
        const float x = (a.x0 + 100.0f) + nextRandom() * ((a.x1 - 100.0f) - (a.x0 + 100.0f));
        const float y = (a.y0 + 100.0f) + nextRandom() * ((a.y1 - 100.0f) - (a.y0 + 100.0f));
        // Bursts only over open ground, never over the level where they would hide the fight.
        if (!isAreaClearOfTiles(*view.map, x - 110.0f, y - 110.0f, x + 110.0f, y + 110.0f)) continue;
        Firework f;
        f.launchX = x - 40.0f + 50.0f * nextRandom();
        f.launchY = y - 30.0f + 60.0f * nextRandom();
        f.rise = 0.8f + 0.4f * nextRandom();
        f.colour = bulbPalette(static_cast<int32_t>(5.0f * nextRandom()));
        f.seed = static_cast<int32_t>(1000000.0f * nextRandom());
        f.kind = static_cast<int32_t>(3.0f * nextRandom());
        f.burstX = x;
        f.burstY = y;
        f.age = 0.0f;
        fireworks.push_back(f);
        break;
    }
}

void CarnivalArt::updateBalloons(const ArtView& view, float dt) {
    const TileMap& map = *view.map;
    for (Balloon& b : balloons) {
        b.age += dt;
        b.x += (std::sin(b.age * 0.8f + b.phase) * 6.0f + 9.0f) * dt;
        b.y += std::cos(b.age * 0.6f + b.phase) * 6.0f * dt;
        if (map.tileAt(floorCell(b.x), floorCell(b.y)) != TileVoid) b.fade -= 2.5f * dt;
    }
    balloons.erase(std::remove_if(balloons.begin(), balloons.end(),
                                  [](const Balloon& b) { return b.age > b.life || b.fade <= 0.0f; }),
                   balloons.end());

    balloonTimer -= dt;
    if (balloonTimer > 0.0f) return;
    balloonTimer = 1.0f + 1.6f * nextRandom();
    const float ux = nextRandom();
    const float uy = nextRandom();
    if (balloons.size() >= kMaxBalloons) return;
    const VisibleArea& a = view.area;
    const float x = a.x0 + ux * (a.x1 - a.x0);
    const float y = (a.y0 + 100.0f) + uy * ((a.y1 + 60.0f) - (a.y0 + 100.0f));
    if (!isAreaClearOfTiles(map, x - 40.0f, y - 40.0f, x + 40.0f, y + 40.0f)) return;
    Balloon b;
    b.x = x;
    b.y = y;
    b.age = 0.0f;
    b.life = 9.0f + 6.0f * nextRandom();
    b.phase = 6.28f * nextRandom();
    b.colour = balloonPalette(static_cast<int32_t>(5.0f * nextRandom()));
    b.fade = 1.0f;
    balloons.push_back(b);
}

void CarnivalArt::updateCrossingBalloon(const ArtView& view, float dt) {
    const VisibleArea& a = view.area;
    CrossingBalloon& c = crossingBalloon;
    if (c.active) {
        c.age += dt;
        c.x += c.vx * dt;
        c.y += c.vy * dt;
        if (c.x < a.x0 - 200.0f || c.x > a.x1 + 200.0f || c.y < a.y0 - 200.0f || c.y > a.y1 + 200.0f)
            c.active = false;
    }
    if (c.active) return;
    crossingTimer -= dt;
    if (crossingTimer > 0.0f) return;
    crossingTimer = 18.0f + 16.0f * nextRandom();
    const bool fromLeft = nextRandom() < 0.5f;
    c.x = fromLeft ? a.x0 - 40.0f : a.x1 + 40.0f;
    c.vx = fromLeft ? 55.0f : -55.0f;
    c.y = (a.y0 + 100.0f) + nextRandom() * ((a.y1 - 100.0f) - (a.y0 + 100.0f));
    c.age = 0.0f;
    c.active = true;
    c.vy = 28.0f * nextRandom() - 14.0f;
    c.colour = balloonPalette(static_cast<int32_t>(5.0f * nextRandom()));
}

namespace carnival {

void pushLight(std::vector<CarnivalLight>& list, size_t cap, const CarnivalLight& light) {
    if (list.size() < cap) list.push_back(light);
}

bool isAreaClearOfTiles(const TileMap& map, float x0, float y0, float x1, float y1) {
    // Only the part of the range that overlaps the map can hold anything but void.
    const int32_t c0 = std::max(floorCell(x0) - 1, 0);
    const int32_t r0 = std::max(floorCell(y0) - 1, 0);
    const int32_t c1 = std::min(floorCell(x1) + 1, map.width - 1);
    const int32_t r1 = std::min(floorCell(y1) + 1, map.height - 1);
    for (int32_t row = r0; row <= r1; ++row)
        for (int32_t col = c0; col <= c1; ++col)
            if (map.tiles[static_cast<size_t>(map.cellIndex(col, row))] != TileVoid) return false;
    return true;
}

}  // namespace carnival

}  // namespace art
