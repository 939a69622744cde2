// Mines, spills and area strikes as the world frame draws them on the floor.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "render/font.h"
#include "world/art_noise.h"
#include "world/fixtures.h"

namespace {

// A strike's radius as drawn: a view may carry any float, and a ring wider than any level is
// only cost.
constexpr float kMaxStrikeRadius = 4000.0f;

// The point at angle a, in radians, on the circle of radius r around c.
Vec2 onCircle(Vec2 c, float r, float a) { return Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The cells a spill covers this frame: floor and slow ground of its room, in view, within its
// spreading radius.
template <typename Cell>
void forSpillCells(const TileMap& map, const VisibleArea& area, const vxm::ViewSpill& spill, Cell cell) {
    // The room index must be checked against rooms.size() first; drawSpills does this before
    // calling.
    const Room& room = map.rooms[spill.room];
    // The reach grows 380 units a second from 70. After 0.5 s, a cell's centre must lie within 260
    // units of the origin.
    const float reach = spill.elapsed * 380.0f + 70.0f;
    // The loops cover the overlap of the room rectangle with the visible tile range, both
    // inclusive. Cells off screen cost nothing, and an empty overlap runs no iterations.
    const int32_t col0 = std::max(room.x, area.col0);
    const int32_t col1 = std::min(room.x + room.w - 1, area.col1);
    const int32_t row0 = std::max(room.y, area.row0);
    const int32_t row1 = std::min(room.y + room.h - 1, area.row1);
    for (int32_t row = row0; row <= row1; ++row) {
        for (int32_t col = col0; col <= col1; ++col) {
            const TileKind kind = map.tileAt(col, row);
            if (kind != TileFloor && kind != TileSlow) continue;
            const Vec2 c = cellCentre(col, row);
            if (squaredDistance(c, spill.origin) > reach * reach) continue;
            cell(col, row, c);
        }
    }
}

// One flame, or two, over a burning cell, and its glow.
void drawFlames(uint32_t k, float m, float v, Vec2 c) {
    // Bit 5 of the cell hash chooses one flame or two. Bits from 8 and from 13 give each flame a
    // fraction q between 0 and 0.99, so a cell's flames keep their shape from frame to frame.
    const int32_t flames = (k & 0x20u) ? 2 : 1;
    for (int32_t f = 0; f < flames; ++f) {
        const float ff = static_cast<float>(f);
        const float q = static_cast<float>((k >> (5 * f + 8)) % 100u) * 0.01f;
        const float s = 5.0f * q + 4.0f;
        // A higher q lifts the flame's base by up to 20 units and makes the flame larger.
        const float u = c.y + 14.0f - 20.0f * q;
        const float vx = c.x + 2.5f * std::sin(2.0f * ff + 0.6f * m) + (q - 0.5f) * 26.0f;
        const float w = std::sin(6.0f * q + 1.3f * m) * (4.0f * q + 2.0f);
        // The height flickers with m between 0.3 and 1.0 of 24q + 11, and shrinks toward 0.4 of
        // that as v fades.
        const float h = (0.35f * std::sin((q + 1.0f) * m + 1.9f * ff) + 0.65f) * (24.0f * q + 11.0f) * (0.6f * v + 0.4f);
        fillCircle(Vec2{vx, u}, 1.05f * s, withAlpha(0xFF1F5AFFu, 0.7f * v));
        fillTriangle(Vec2{vx - s, u}, Vec2{vx + s, u}, Vec2{vx + w, u - h}, withAlpha(0xFF1F6AFFu, 0.75f * v));
        fillCircle(Vec2{vx, u - 1.0f}, 0.55f * s, withAlpha(0xFF8AE3FFu, 0.9f * v));
        fillTriangle(Vec2{vx - s * 0.5f, u}, Vec2{vx + s * 0.5f, u}, Vec2{vx + 0.6f * w, u - 0.6f * h}, withAlpha(0xFF8AE3FFu, 0.9f * v));
    }
    drawGlow(c, 34.0f, withAlpha(0xFF2A7AFFu, 0.22f * v));
}

}  // namespace

bool mineBlink(const vxm::ViewMine& mine, float clock) {
    // The id offsets each mine's phase. Armed mines cycle ten times a second and are lit half of
    // each cycle; unarmed ones cycle 0.75 times a second and are lit 16% of it. Example: id 2,
    // armed, clock 1.03 gives fmod(0.74 + 10.3, 1) = 0.04, which is lit.
    const float phase = std::fmod(static_cast<float>(mine.id) * 0.37f + (mine.armed ? 10.0f : 0.75f) * clock, 1.0f);
    return mine.armed ? phase < 0.5f : phase < 0.16f;
}

void drawMine(WorldView& view, const vxm::ViewMine& mine, int32_t layer) {
    const Vec2 p = mine.position;
    const bool on = mineBlink(mine, view.clock);
    if (layer == 0) {
        fillCircle(Vec2{p.x, p.y + 2.5f}, 11.5f, withAlpha(kBlack, 0.4f));
        fillCircle(p, 10.0f, 0xFF312823u);
        fillCircle(p, 8.0f, 0xFF50423Au);
        for (int32_t k = 0; k < 4; ++k) {
            // Four studs at 45, 135, 225 and 315 degrees, each running from 6 to 11.5 units out.
            const float a = static_cast<float>(k) * kPi * 0.5f + kPi * 0.25f;
            drawLine(onCircle(p, 6.0f, a), onCircle(p, 11.5f, a), 2.5f, 0xFF736259u);
        }
        fillCircle(p, 4.6f, 0xFF1D1714u);
        fillCircle(p, 3.2f, on ? 0xFF3D4AFFu : 0xFF14175Cu);
        if (on) drawGlow(p, 15.0f, 0x96303BFFu);
        return;
    }
    if (!mine.armed) return;
    fillCircle(p, 100.0f, 0x26303BFFu);
    strokeCircle(p, 100.0f, 3.0f, on ? 0xFF303BFFu : 0x96303BFFu);
    if (on) drawGlow(p, 34.0f, 0xC8303BFFu);
}

void drawSpills(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView, int32_t layer) {
    const float t = view.clock;
    const VisibleArea area = view.visibleArea();
    for (const vxm::ViewSpill& spill : playerView.spills) {
        // A spill that names a room past the end of the map is skipped, as forSpillCells requires.
        if (spill.room >= map.rooms.size()) continue;
        const float a = spill.elapsed;
        // v fades in over the first 0.25 s and out over the last 1.3 s. Example: duration 5 and
        // elapsed 4.35 give 0.5 × 1 = 0.5.
        const float v = std::clamp((spill.duration - a) / 1.3f, 0.0f, 1.0f) * std::clamp(4.0f * a, 0.0f, 1.0f);
        const bool fire = spill.kind == kSpillFire;
        forSpillCells(map, area, spill, [&](int32_t col, int32_t row, Vec2 c) {
            const uint32_t k = hash3(col, row, 99);
            // The cell hash with a fixed seed gives each cell stable variety. m adds a per-cell
            // phase of up to 6.27 rad to a time term that runs at 9 for fire and 1.6 for gas.
            const float m = static_cast<float>(k % 628u) * 0.01f + (fire ? 9.0f : 1.6f) * t;
            const float x = static_cast<float>(col) * kTileSizeF;
            const float y = static_cast<float>(row) * kTileSizeF;
            if (layer == 0) {
                if (fire) {
                    fillRect(x, y, 40.0f, 40.0f, withAlpha(0xFF1F5AFFu, (0.08f * std::sin(m) + 0.2f) * v));
                    // The scorch disc is jittered by up to 6 units each way, using separate bits
                    // of the hash for x and y.
                    fillCircle(Vec2{c.x + static_cast<float>(k % 13u) - 6.0f, c.y + static_cast<float>((k / 16u) % 13u) - 6.0f}, 9.0f,
                               withAlpha(0xFF050A1Au, 0.35f * v));
                } else {
                    fillRect(x, y, 40.0f, 40.0f, withAlpha(0xFF2A9A4Eu, 0.13f * v));
                }
                return;
            }
            if (fire) {
                drawFlames(k, m, v, c);
                return;
            }
            // Gas draws two drifting cloud discs per cell, each with a radius between 18 and 30.
            for (int32_t i = 0; i < 2; ++i) {
                const float fi = static_cast<float>(i);
                fillCircle(Vec2{c.x + 11.0f * std::sin(2.6f * fi + m), c.y - 8.0f + 9.0f * std::cos(1.7f * fi + 0.8f * m)},
                           6.0f * std::sin(fi + 1.3f * m) + 24.0f, withAlpha(i == 1 ? 0xFF5CF2B6u : 0xFF4AE07Bu, 0.11f * v));
            }
        });
    }
}

void drawAreaStrike(WorldView& view, const vxm::ViewAreaStrike& strike) {
    const Vec2 p = strike.position;
    // A non-finite position or radius draws nothing, because std::clamp below would let a NaN
    // through.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(strike.radius)) return;
    const float t = view.clock;
    const float r = std::clamp(strike.radius, 0.0f, kMaxStrikeRadius);
    // c is the strike's progress: 0 while the fuse is full and 1 when it reaches 0. The floor of
    // 0.01 on duration prevents a division by zero. Example: fuse 1.5 of duration 2 gives c =
    // 0.25.
    const float c = 1.0f - std::clamp(strike.fuse / std::max(strike.duration, 0.01f), 0.0f, 1.0f);
    if (strike.kind == kStrikeDisrupt) {  // an energy drain
        const Color d = 0xFFFF6CB5u;
        fillCircle(p, r, withAlpha(d, 0.06f * c + 0.05f));
        strokeCircle(p, r, 4.0f, withAlpha(d, 0.35f * std::sin(14.0f * t) + 0.55f));
        // This inner ring shrinks from r toward the centre as c grows.
        strokeCircle(p, (1.0f - c) * r, 3.0f, withAlpha(kWhite, 0.5f * c + 0.25f));
        for (int32_t k = 0; k < 24; ++k) {
            const float a = kTwoPi * static_cast<float>(k) / 24.0f + 0.6f * t;
            // Each of the 24 spokes slides inward from r to 0.75 r and then jumps back, staggered
            // by its index.
            const float q = (1.0f - 0.25f * std::fmod(1.5f * t + 0.37f * static_cast<float>(k), 1.0f)) * r;
            drawLine(onCircle(p, q, a), onCircle(p, q - 26.0f, a), 2.0f, withAlpha(d, 0.5f));
        }
        drawTextCenteredShadow("ENERGY DRAIN", p.x, p.y + r - 30.0f, 12.0f, withAlpha(d, 0.9f));
    } else if (strike.kind == kStrikeGrenade) {  // a falling bomb
        const Color o = 0xFF3D9AFFu;
        const float h = std::clamp(4.0f * c, 0.0f, 1.0f);
        // The factor in the blink's rate grows from 12 to 42 as c goes from 0 to 1. m switches
        // between 1 and 0.4.
        const float m = std::sin((30.0f * c + 12.0f) * t) > 0.0f ? 1.0f : 0.4f;
        fillCircle(p, r, withAlpha(o, 0.07f * c + 0.05f));
        strokeCircle(p, r, 2.0f, withAlpha(o, (0.35f * c + 0.25f) * m));
        strokeCircle(p, (1.0f - c) * r + 8.0f, 1.5f, withAlpha(kWhite, 0.3f * c));
        // The bomb falls in the first quarter of the fuse: h goes from 0 to 1 as c reaches 0.25.
        // At h = 0.5 it sits 13 units above the mark, and from h = 1 on it rests on it.
        const Vec2 b{p.x, p.y - (1.0f - h) * 26.0f * std::sin(kPi * h)};
        fillCircle(Vec2{p.x, p.y + 6.0f}, 7.0f, withAlpha(kBlack, 0.35f));
        fillCircle(b, 7.0f, 0xFF223A2Bu);
        fillCircle(b, 5.5f, 0xFF3A7055u);
        fillRect(b.x - 2.0f, b.y - 9.5f, 4.0f, 4.0f, 0xFFB0A39Au);
        fillCircle(Vec2{b.x, b.y - 1.0f}, 1.8f, withAlpha(0xFF3D4AFFu, m));
        // Queued after the frame's last glow pass: it shows at the next frame's first one.
        view.addGlow(b, 22.0f, withAlpha(0xFF3D4AFFu, 0.4f * m));
    } else {
        // Any other kind draws a target whose inner disc grows with c to the full radius, with a
        // cross at the centre.
        const Color e = 0xFF4040FFu;
        fillCircle(p, r, withAlpha(e, 0.1f));
        fillCircle(p, c * r, withAlpha(e, 0.2f * c + 0.22f));
        // The ring's flicker speeds up as c grows, and it stays steady at c = 0.
        strokeCircle(p, r, 3.0f, withAlpha(e, 0.4f * std::sin(30.0f * t * c) + 0.6f));
        drawLine(Vec2{p.x - 10.0f, p.y}, Vec2{p.x + 10.0f, p.y}, 2.0f, withAlpha(e, 0.8f));
        drawLine(Vec2{p.x, p.y - 10.0f}, Vec2{p.x, p.y + 10.0f}, 2.0f, withAlpha(e, 0.8f));
    }
}
