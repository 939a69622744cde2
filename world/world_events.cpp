/*
 * Draws the visible side of timed hazards from the player view. Each hazard is in phase 0, a
 * warning, or phase 1, the event itself, and progressOf gives 0 to 1 through the current phase.
 * drawWorldEvents is called with a layer, and each hazard kind puts different pieces in layer 0
 * and layer 1. Random placements come from eventRand keyed by the hazard id, so markers, smoke and
 * particles stay put from frame to frame. The wheel hazard is drawn separately as a screen banner,
 * and one theme adds bubbles.
 */
#include "world/world_events.h"

#include <algorithm>
#include <cmath>

#include "game/hazards.h"
#include "game/loot.h"
#include "game/random.h"
#include "platform/platform.h"
#include "render/font.h"
#include "world/art_noise.h"
#include "world/tile_view.h"

namespace {

// Degrees per radian, turning radian angles into the degree angles that fillArc and fillPie
// receive here.
constexpr float kDegrees = 57.29578f;

Vec2 add(Vec2 a, Vec2 b) { return Vec2{a.x + b.x, a.y + b.y}; }
Vec2 mul(Vec2 a, float k) { return Vec2{a.x * k, a.y * k}; }

// How far the hazard is through its current phase, 0 to 1.
float progressOf(const Hazard& h) { return 1.0f - std::clamp(h.timeLeft / std::max(h.phaseLength, 0.01f), 0.0f, 1.0f); }

// The room's tile rectangle scaled to world units.
Rect roomRect(const Room& r) {
    return Rect{static_cast<float>(r.x) * kTileSizeF, static_cast<float>(r.y) * kTileSizeF, static_cast<float>(r.w) * kTileSizeF,
                static_cast<float>(r.h) * kTileSizeF};
}

// Air raid on one room; an index outside the room list draws nothing. Phase 0 layer 0 marks the
// room with a pulsing tint, border and stripes, adding target markers in the second half; phase 0
// layer 1 flies two bombers over; phase 1 layer 1 fills the room with fading smoke.
void drawRaid(const TileMap& map, const Hazard& h, int32_t layer, float p, float clock) {
    if (h.room < 0 || static_cast<size_t>(h.room) >= map.rooms.size()) return;
    const Rect r = roomRect(map.rooms[static_cast<size_t>(h.room)]);
    if (h.phase == 0 && layer == 0) {
        // The pulse runs at 6 rad/s at p = 0 and 20 at p = 1.
        const float s = 0.5f + 0.5f * std::sin((14.0f * p + 6.0f) * clock);  // faster as the raid nears
        fillRect(r, withAlpha(0xFF1A2AFFu, (0.08f + 0.14f * p) * s));
        strokeRect(r, 6.0f, withAlpha(0xFF2A4AFFu, 0.4f + 0.5f * s));
        const Color stripe = withAlpha(0xFF3DD2FFu, 0.35f * s);
        const float top = r.y;
        const float bottom = r.y + r.h;
        // Slanted stripes every 48 units along the top and bottom edges, each 24 wide and 12 deep,
        // leaning 12 units to the right.
        for (float x = r.x; x < r.x + r.w; x += 48.0f) {
            fillQuad(Vec2{x, top}, Vec2{x + 24.0f, top}, Vec2{x + 36.0f, top + 12.0f}, Vec2{x + 12.0f, top + 12.0f}, stripe);
            fillQuad(Vec2{x, bottom - 12.0f}, Vec2{x + 24.0f, bottom - 12.0f}, Vec2{x + 36.0f, bottom}, Vec2{x + 12.0f, bottom}, stripe);
        }
        if (p <= 0.5f) return;
        for (uint32_t i = 0; i < 7; ++i) {
            // Seven markers at spots fixed per raid (keys i and i + 50), kept within the middle 70
            // % of the room; their rings grow from 30 at p = 0.5 to 90 at p = 1.
            const Vec2 m{r.x + (0.15f + 0.7f * eventRand(h.id, i)) * r.w, r.y + (0.15f + 0.7f * eventRand(h.id, i + 50)) * r.h};
            strokeCircle(m, 30.0f + 120.0f * (p - 0.5f), 3.0f, withAlpha(0xFF303BFFu, 0.6f));
            drawLine(Vec2{m.x - 10.0f, m.y}, Vec2{m.x + 10.0f, m.y}, 2.0f, withAlpha(0xFF303BFFu, 0.8f));
            drawLine(Vec2{m.x, m.y - 10.0f}, Vec2{m.x, m.y + 10.0f}, 2.0f, withAlpha(0xFF303BFFu, 0.8f));
        }
    } else if (h.phase == 0 && layer == 1 && p > 0.45f) {
        // Two bombers cross the room during the last 55 % of the warning.
        const Vec2 d{std::cos(h.angle), std::sin(h.angle)};
        const Vec2 n{-d.y, d.x};
        const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        // t sweeps along the heading from one side of the centre to the other: for a 400 × 300
        // room the span is 1800, so t runs from -900 at p = 0.45 to +900 at p = 1.
        const float t = ((p - 0.45f) / 0.55f - 0.5f) * (std::max(r.w, r.h) + 1400.0f);
        // The second plane flies 220 units across from the first and 140 behind it.
        const Vec2 planes[2] = {add(add(c, mul(d, t)), mul(n, -110.0f)), add(add(add(c, mul(d, t)), mul(n, 110.0f)), mul(d, -140.0f))};
        for (const Vec2& plane : planes) {
            fillEllipse(plane.x + 60.0f, plane.y + 90.0f, 70.0f, 40.0f, withAlpha(kBlack, 0.22f));
            drawBomber(plane, h.angle, 64.0f, clock);
            // Three bombs trail 60, 110 and 160 units behind each plane and hang 0, 20 and 40
            // units lower on screen.
            for (int32_t j = 0; j < 3; ++j) {
                const float fj = static_cast<float>(j);
                fillRotatedRect(add(add(plane, mul(d, -(60.0f + 50.0f * fj))), Vec2{0.0f, 20.0f * fj}), 14.0f, 6.0f, h.angle, 0xFF3B332Eu);
            }
        }
    } else if (h.phase == 1 && layer == 1) {
        // Ten smoke puffs at fixed spots rise 40 units and grow from 50 to 100 in radius while
        // fading out over the phase.
        for (uint32_t i = 0; i < 10; ++i) {
            fillCircle(Vec2{r.x + eventRand(h.id, i + 100) * r.w, r.y + eventRand(h.id, i + 200) * r.h - 40.0f * p}, 50.0f + 50.0f * p,
                       withAlpha(0xFF302A2Au, (1.0f - p) * 0.45f));
        }
    }
}

// Meteor strike at a point, skipped when a circle of 1140 around it is off screen. Phase 0 layer 0
// draws the target zone, phase 0 layer 1 the falling rock, phase 1 layer 0 a fading scorch.
void drawMeteor(WorldView& view, const Hazard& h, int32_t layer, float p, float clock) {
    if (!view.isCircleVisible(h.position, 1140.0f)) return;
    const Vec2 pos = h.position;
    if (h.phase == 0 && layer == 0) {
        const float s = 0.5f + 0.5f * std::sin((20.0f * p + 8.0f) * clock);
        fillCircle(pos, 240.0f, withAlpha(0xFF1A5AFFu, 0.06f + 0.12f * p));
        // The inner fill grows from nothing to the full 240 radius as the warning runs out, and
        // the shadow widens from 6 to 36.
        fillCircle(pos, 240.0f * p, withAlpha(0xFF3D8AFFu, 0.12f + 0.12f * p));
        strokeCircle(pos, 240.0f, 4.0f, withAlpha(0xFF2A6AFFu, 0.5f + 0.4f * s));
        strokeCircle(pos, 120.0f, 2.0f, withAlpha(0xFF2A6AFFu, 0.4f));
        drawLine(Vec2{pos.x - 24.0f, pos.y}, Vec2{pos.x + 24.0f, pos.y}, 3.0f, withAlpha(0xFF47B3FFu, 0.9f));
        drawLine(Vec2{pos.x, pos.y - 24.0f}, Vec2{pos.x, pos.y + 24.0f}, 3.0f, withAlpha(0xFF47B3FFu, 0.9f));
        fillEllipse(pos.x, pos.y, 6.0f + 30.0f * p, 3.0f + 16.0f * p, withAlpha(kBlack, 0.35f * p));
    } else if (h.phase == 0 && layer == 1) {
        // Falling from above, within 0.8 rad of straight up.
        const float a = (eventRand(h.id, 7) - 0.5f) * 1.6f - kPi * 0.5f;
        const Vec2 u{std::cos(a), std::sin(a)};
        // Distance from the target is 1700·(1 - p²), so the fall starts slowly and speeds up: 1700
        // at p = 0, 1275 at p = 0.5, impact at p = 1.
        const Vec2 m = add(pos, mul(u, 1700.0f * (1.0f - p * p)));
        setBlendMode(BlendMode::Additive);
        // Ten glows along u, behind the rock on the side it comes from, shrinking and fading
        // toward the tail and growing with p; additive blending is switched off again before the
        // solid rock is drawn.
        for (int32_t j = 0; j < 10; ++j) {
            const float t = static_cast<float>(j) / 10.0f;
            drawGlow(add(m, mul(u, 260.0f * t)), (40.0f - 30.0f * t) * (0.6f + 0.6f * p), withAlpha(0xFF2A7AFFu, (1.0f - t) * 0.55f));
        }
        drawGlow(m, 90.0f, 0xA047B3FFu);
        resetBlendMode();
        fillCircle(m, 26.0f, 0xFF303A4Au);
        fillCircle(Vec2{m.x - 6.0f, m.y - 5.0f}, 18.0f, 0xFF44546Au);
        fillCircle(add(m, mul(u, -8.0f)), 14.0f, 0xFF8AD0FFu);
    } else if (h.phase == 1 && layer == 0) {
        fillCircle(pos, 108.0f, withAlpha(0xFF10121Au, (1.0f - p) * 0.55f));
        fillCircle(pos, 72.0f, withAlpha(0xFF06080Cu, (1.0f - p) * 0.6f));
        // Twelve embers spaced 30 degrees apart, each twisted by up to 1 radian from eventRand, 72
        // to 132 units from the centre, blinking and fading with the phase.
        for (uint32_t i = 0; i < 12; ++i) {
            const float b = eventRand(h.id, i) + kTwoPi * static_cast<float>(i) / 12.0f;
            const float d = 240.0f * (0.3f + 0.25f * eventRand(h.id, i + 9));
            fillCircle(Vec2{pos.x + d * std::cos(b), pos.y + d * std::sin(b)}, 5.0f,
                       withAlpha(0xFF2A6AFFu, (0.5f + 0.5f * std::sin(6.0f * clock + static_cast<float>(i))) * (1.0f - p)));
        }
    }
}

void drawPortal(WorldView& view, const Hazard& h, float p, float clock) {
    if (!view.isCircleVisible(h.position, 120.0f)) return;
    const Vec2 pos = h.position;
    // It opens through the warning and closes during the last 0.6 s of its life.
    const float e = 42.0f * std::clamp(h.phase == 0 ? p : std::min(h.timeLeft / 0.6f, 1.0f), 0.0f, 1.0f);
    setBlendMode(BlendMode::Additive);
    drawGlow(pos, 2.6f * e, withAlpha(0xFFCFFF6Bu, 0.35f));
    resetBlendMode();
    fillEllipse(pos.x, pos.y, e, 0.9f * e, 0xFF18060Au);
    // Four rings at 100, 80, 60 and 40 % of e, each 3 units thick and 220 degrees long, spin at 3,
    // 4, 5 and 6 rad/s from starts 90 degrees apart, blending between two colours from outer to
    // inner.
    for (int32_t i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        const float outer = (1.0f - 0.2f * fi) * e;
        const float start = (fi + 3.0f) * clock * kDegrees + 90.0f * fi;
        fillArc(pos, outer - 3.0f, outer, start, start + 220.0f, lerpColor(0xFFCFFF6Bu, 0xFFFF6CB5u, fi / 3.0f));
    }
    fillCircle(pos, 0.22f * e, withAlpha(kWhite, 0.8f));
    // Ten motes spiral inward: f cycles 0 to 1 at 0.9 per second, offset by 0.1 each, so the
    // distance shrinks from 2.2e to 0 while each mote grows from 0.5 to 3 and turns opaque.
    for (int32_t i = 0; i < 10; ++i) {
        const float fi = static_cast<float>(i);
        const float f = std::fmod(0.1f * fi + 0.9f * clock, 1.0f);
        const float c = 2.3f * fi + 0.5f * clock;
        fillCircle(add(pos, mul(Vec2{std::cos(c), std::sin(c)}, (1.0f - f) * 2.2f * e)), 0.5f + 2.5f * f, withAlpha(0xFFCFFF6Bu, f));
    }
    if (h.phase == 1) drawTextCenteredShadow("UNSTABLE PORTAL", pos.x, pos.y - e - 26.0f, 10.0f, withAlpha(0xFFCFFF6Bu, 0.8f));
}

void drawFlare(const TileMap& map, const VisibleArea& area, const Hazard& h, float p, float clock) {
    const float a = h.phase == 0 ? (0.6f + 0.4f * std::sin(5.0f * clock)) * 0.08f * p : 0.16f + 0.05f * std::sin(9.0f * clock);
    setBlendMode(BlendMode::Additive);
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        if (map.isRoomCovered(static_cast<int32_t>(i))) continue;
        const Rect r = roomRect(map.rooms[i]);
        if (r.x > area.x1 || r.x + r.w < area.x0 || r.y > area.y1 || r.y + r.h < area.y0) continue;
        fillRect(r, withAlpha(0xFF47B3FFu, a));
    }
    fillRect(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0, withAlpha(0xFF3D9AFFu, 0.3f * a));
    if (h.phase == 1) {
        for (uint32_t i = 0; i < 6; ++i) {
            // Each shaft's x is a fixed fraction plus 3 % of the view width per second, wrapped by
            // fmod, so shafts drift right and come back in at the left; each leans to 200–320
            // units left at the bottom.
            const float x = area.x0 + std::fmod(eventRand(h.id, i) + 0.03f * clock, 1.0f) * (area.x1 - area.x0);
            fillQuad(Vec2{x, area.y0}, Vec2{x + 120.0f, area.y0}, Vec2{x - 200.0f, area.y1}, Vec2{x - 320.0f, area.y1},
                     withAlpha(0xFFA8E9FFu, 0.035f));
        }
    }
    resetBlendMode();
}

// Hull breach on a wall: phase 0 layer 0 shows spreading cracks and sparks, phase 1 layer 0 the
// hole with rim and teeth, phase 1 layer 1 air streaks.
void drawBreach(WorldView& view, const TileMap& map, const Hazard& h, int32_t layer, float p, float clock) {
    if (!view.isCircleVisible(h.position, 740.0f)) return;
    const Vec2 pos = h.position;
    const Vec2 d{std::cos(h.angle), std::sin(h.angle)};  // from the wall into the room
    const Vec2 n{-d.y, d.x};
    if (h.phase == 0 && layer == 0) {
        // Cracks grow from 12 to 52 units; each leaves at an angle b within ±1.2 rad of the wall
        // direction n, bending toward the room only 0.3 as strongly.
        const float length = 12.0f + 40.0f * p;
        for (uint32_t i = 0; i < 6; ++i) {
            const float b = (eventRand(h.id, i) - 0.5f) * 2.4f;
            drawLine(pos, add(pos, mul(add(mul(n, std::cos(b)), mul(d, 0.3f * std::sin(b))), length)), 2.0f, 0xFF100C0Au);
        }
        // 7 × clock splits time into seven slots a second; a spark shows in the first 30 % of
        // each, at a spot up to 20 units either side along the wall keyed by the slot number, so
        // each flash lands somewhere new.
        if (std::fmod(7.0f * clock, 1.0f) < 0.3f) {
            const uint32_t k = static_cast<uint32_t>(truncToInt(7.0f * clock));
            fillCircle(add(pos, mul(n, (eventRand(h.id, k) - 0.5f) * 40.0f)), 3.0f, 0xFFA8F2FFu);
        }
    } else if (h.phase == 1 && layer == 0) {
        // The hole pulses between radii 18 and 30 with an 8-unit rim; eight teeth, tips 8 beyond
        // and bases 6 inside the hole's edge, cross the rim.
        const float r = 24.0f + 6.0f * std::sin(3.0f * clock);
        fillEllipse(pos.x, pos.y, r + 8.0f, r + 8.0f, 0xFF483F3Au);
        fillEllipse(pos.x, pos.y, r, r, 0xFF050000u);
        for (uint32_t i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            fillCircle(add(pos, mul(Vec2{std::cos(1.7f * fi), std::sin(1.7f * fi)}, 0.6f * r * eventRand(h.id, i + 30))), 1.2f, kWhite);
        }
        for (int32_t i = 0; i < 8; ++i) {
            const float g = kTwoPi * static_cast<float>(i) / 8.0f + 0.3f;
            const Vec2 e{std::cos(g), std::sin(g)};
            const Vec2 side{-std::sin(g), std::cos(g)};
            fillTriangle(add(pos, mul(e, r + 8.0f)), add(add(pos, mul(e, r - 6.0f)), mul(side, 5.0f)),
                         add(add(pos, mul(e, r - 6.0f)), mul(side, -5.0f)), 0xFF6B605Au);
        }
    } else if (h.phase == 1 && layer == 1) {
        // Air rushing out toward the hole; the stream stops at the room's walls.
        const float fade = std::min(h.timeLeft / 0.6f, 1.0f);
        // Forty streaks, each cycling f from 0 to 1 at 1.6 per second from its own start: distance
        // along d falls from 532 to 20 while the sideways offset stays within ±70 % of it, a cone
        // narrowing toward the hole. Each streak points at the hole, lengthens from 20 to 50 and
        // brightens with f.
        for (uint32_t i = 0; i < 40; ++i) {
            const float f = std::fmod(eventRand(h.id, i) + 1.6f * clock, 1.0f);
            const float dist = (1.0f - f) * 512.0f + 20.0f;
            const float lateral = (eventRand(h.id, i + 77) - 0.5f) * 2.0f * dist * 0.7f;
            const Vec2 q = add(add(pos, mul(d, dist)), mul(n, lateral));
            if (checkedRoomAt(map, floorCell(q.x), floorCell(q.y)) != h.room) continue;
            const Vec2 v = normalizeVec2(Vec2{pos.x - q.x, pos.y - q.y});
            drawLine(q, add(q, mul(v, 20.0f + 30.0f * f)), 2.0f, withAlpha(0xFFFFEEDDu, 0.35f * f * fade));
        }
    }
}

// THE REEF: air bubbles rise from players and enemies.
void drawBubbles(WorldView& view, const vxm::PlayerView& pv, float clock) {
    // Seven bubbles per living, visible player: f cycles at 0.45 to 0.70 per second per bubble,
    // staggered by sevenths, rising 120 units from 36 above the player while swaying and growing;
    // a highlight sits up-left in each.
    for (const vxm::ViewPlayer& pl : pv.players) {
        if (!(pl.flags & vxm::kPlayerAlive) || !view.isCircleVisible(pl.position, 200.0f)) continue;
        for (uint32_t i = 0; i < 7; ++i) {
            const float fi = static_cast<float>(i);
            const float f = std::fmod((0.45f + 0.25f * eventRand(pl.id, i)) * clock + fi / 7.0f, 1.0f);
            const Vec2 c{pl.position.x + 6.0f * f * std::sin(1.9f * fi + 3.0f * clock) + (eventRand(pl.id, i + 20) - 0.5f) * 16.0f,
                         pl.position.y - 36.0f - 120.0f * f};
            const float q = 1.5f + 3.5f * eventRand(pl.id, i + 40) * (f + 0.5f);
            strokeCircle(c, q, 1.0f, withAlpha(0xFFFFF4CFu, (1.0f - f) * 0.75f));
            fillCircle(Vec2{c.x - 0.35f * q, c.y - 0.35f * q}, 0.3f * q, withAlpha(kWhite, (1.0f - f) * 0.6f));
        }
    }
    // One bubble per visible enemy, its phase offset by 0.37 × id so enemies don't bubble
    // together.
    for (const vxm::ViewEnemy& e : pv.enemies) {
        if (!view.isCircleVisible(e.position, 160.0f)) continue;
        const float id = static_cast<float>(e.id);
        const float f = std::fmod(0.5f * clock + 0.37f * id, 1.0f);
        strokeCircle(Vec2{e.position.x + 4.0f * std::sin(2.0f * clock + id), e.position.y - 30.0f - 90.0f * f}, 2.5f + 2.0f * f, 1.0f,
                     withAlpha(0xFFFFF4CFu, (1.0f - f) * 0.55f));
    }
}

}  // namespace

// A fixed value in 0..1 for a hazard id and key: the multiplied id fills the high 32 bits and k
// the low 32, the mix is folded to 32 bits, and its low 16 bits divided by 65535, so 0 and 1 are
// both reachable. The same pair always gives the same value, which keeps placements steady across
// frames.
float eventRand(uint16_t id, uint32_t k) {
    const uint32_t spread = static_cast<uint32_t>(id) * 0x9E3779B1u;
    return static_cast<float>(fold32(splitmix64(static_cast<uint64_t>(spread) << 32 | k)) & 0xFFFFu) / 65535.0f;
}

void drawWorldEvents(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView, int32_t layer) {
    const float clock = view.clock;
    const VisibleArea area = view.visibleArea();
    // Each call visits every hazard; portal and flare are filtered by layer here, the others
    // decide from phase and layer inside their own functions.
    for (const Hazard& h : playerView.hazards) {
        const float p = progressOf(h);
        switch (h.kind) {
        case kRaid:
            drawRaid(map, h, layer, p, clock);
            break;
        case kMeteor:
            drawMeteor(view, h, layer, p, clock);
            break;
        case kPortal:
            if (layer == 0) drawPortal(view, h, p, clock);
            break;
        case kFlare:
            if (layer == 1) drawFlare(map, area, h, p, clock);
            break;
        case kBreach:
            drawBreach(view, map, h, layer, p, clock);
            break;
        default:  // the wheel shows in the HUD only
            break;
        }
    }
    // Bubbles only on the layer 1 pass and only for theme id 7.
    if (layer == 1 && view.theme->themeId == 7) drawBubbles(view, playerView, clock);
}

// Bomber in its own frame: at(f, s) is f·b along the heading plus s·b across it, so b scales the
// whole plane (drawRaid passes 64). The nose is at f = 1.2, the tail near -1.1, the wingtips at s
// = ±0.95.
void drawBomber(Vec2 pos, float angle, float b, float clock) {
    const Vec2 d{std::cos(angle), std::sin(angle)};
    const Vec2 n{-d.y, d.x};
    auto at = [&](float f, float s) { return Vec2{pos.x + f * b * d.x + s * b * n.x, pos.y + f * b * d.y + s * b * n.y}; };
    // Engine glow radius flickers between 0.3b and 0.5b at 60 rad/s.
    const float engine = (0.8f + 0.2f * std::sin(60.0f * clock)) * 0.5f * b;
    drawGlow(at(-1.15f, 0.16f), engine, 0xC83D9AFFu);
    drawGlow(at(-1.15f, -0.16f), engine, 0xC83D9AFFu);
    const Color wing = 0xFF63554Au;
    fillTriangle(at(0.25f, 0.0f), at(-0.55f, 0.95f), at(-0.75f, 0.0f), wing);
    fillTriangle(at(0.25f, 0.0f), at(-0.55f, -0.95f), at(-0.75f, 0.0f), wing);
    fillTriangle(at(-0.7f, 0.0f), at(-1.05f, 0.45f), at(-1.05f, 0.0f), wing);
    fillTriangle(at(-0.7f, 0.0f), at(-1.05f, -0.45f), at(-1.05f, 0.0f), wing);
    // The body is a quad on one side of the centre line and a triangle on the other, together
    // covering both.
    fillQuad(at(1.2f, 0.0f), at(0.6f, 0.14f), at(-1.1f, 0.2f), at(-1.1f, -0.2f), 0xFFA6968Au);
    fillTriangle(at(1.2f, 0.0f), at(0.6f, -0.14f), at(-1.1f, -0.2f), 0xFFA6968Au);
    drawLine(at(1.1f, 0.0f), at(-1.0f, 0.0f), 0.06f * b, 0xFFDED3C9u);
    fillQuad(at(0.75f, 0.0f), at(0.45f, 0.08f), at(0.2f, 0.0f), at(0.45f, -0.08f), 0xFFA86F2Bu);
    // The wingtip lights flash for 0.1 s every 0.5 s, each side in its own colour.
    const bool blink = std::fmod(2.0f * clock, 1.0f) < 0.2f;
    fillCircle(at(-0.55f, 0.95f), 0.05f * b, blink ? 0xFF8AFF57u : 0xFF305A1Eu);
    fillCircle(at(-0.55f, -0.95f), 0.05f * b, blink ? 0xFF4040FFu : 0xFF1E1E5Au);
}

// Draws a banner near the right window edge for each wheel hazard; s scales the whole layout.
void drawWheelBanner(const vxm::Session& session, float s, float clock) {
    const float w = static_cast<float>(Platform::windowWidth());
    const float cx = w - 110.0f * s;
    for (const Hazard& h : session.view().hazards) {
        if (h.kind != kWheel) continue;
        const int32_t t = h.prize % 6;
        // Segment t ends under the pointer at the top; the spin starts five turns back and slows.
        float a = -kPi * 0.5f - (static_cast<float>(t) + 0.5f) * kPi / 3.0f;
        if (h.phase == 0) {
            const float left = 1.0f - progressOf(h);
            // left cubed eases out: of five turns at p = 0, 0.625 remain at p = 0.5 and none at p
            // = 1.
            a -= left * left * left * kTwoPi * 5.0f;
        }
        fillRoundedRect(Rect{cx - 86.0f * s, 152.0f * s, 172.0f * s, 208.0f * s}, 0.12f, 4, 0xD712060Bu);
        drawTextCenteredShadow("WHEEL OF FORTUNE", cx, 160.0f * s, 11.0f * s, 0xFFC85AFFu);
        // While spinning, -1 matches no segment, so only the settled prize flashes.
        drawWheel(Vec2{cx, 260.0f * s}, 62.0f * s, a, clock, h.phase != 0 ? t : -1);
        if (h.phase == 0)
            drawTextCenteredShadow("SPINNING...", cx, 336.0f * s, 13.0f * s, 0xFFF7EDE6u);
        else
            drawTextCenteredShadow(wheelPrizeName(t), cx, 336.0f * s, 13.0f * s, 0xFF3DD2FFu);
    }
}

// A six-segment wheel of radius r at c, rotated by angle radians: 60-degree pies each with a dot,
// a ring of 24 chasing bulbs outside the rim, a hub, and a pointer above the top.
void drawWheel(Vec2 c, float r, float angle, float clock, int32_t highlight) {
    static constexpr Color kSegments[6] = {0xFF3DD2FFu, 0xFF3D5AFFu, 0xFFC85AFFu, 0xFFFFC85Au, 0xFF8AFF7Du, 0xFFFF6CB5u};
    fillCircle(c, r + 8.0f, 0xFF30182Au);
    for (int32_t i = 0; i < 6; ++i) {
        // Segment i spans i·60 to i·60 + 60 degrees plus the rotation, so at angle 0 segment 0
        // starts on the positive x axis.
        const float start = static_cast<float>(i) * 60.0f + angle * 57.295776f;
        const Color col = i == highlight ? lerpColor(kSegments[i], kWhite, 0.35f + 0.35f * std::sin(14.0f * clock)) : kSegments[i];
        fillPie(c, r, start, start + 60.0f, 10, col);
        const float mid = (start + 30.0f) / kDegrees;
        fillCircle(Vec2{c.x + 0.66f * r * std::cos(mid), c.y + 0.66f * r * std::sin(mid)}, 0.11f * r, withAlpha(kWhite, 0.85f));
    }
    // Every third rim bulb is lit; the pattern moves 8 steps a second.
    const int32_t shift = truncToInt(-8.0f * clock);
    for (int32_t j = 0; j < 24; ++j) {
        const float a = kTwoPi * static_cast<float>(j) / 24.0f;
        // shift changes by 1 every eighth of a second; the double modulo keeps the phase in 0..2
        // even when j - shift is negative, and phase 0 bulbs are lit.
        const int64_t phase = ((static_cast<int64_t>(j) - shift) % 3 + 3) % 3;
        fillCircle(Vec2{c.x + (r + 4.0f) * std::cos(a), c.y + (r + 4.0f) * std::sin(a)}, 2.6f, phase == 0 ? 0xFFC2F4FFu : 0xFF3A5A6Au);
    }
    fillCircle(c, 0.16f * r, 0xFF3DD2FFu);
    fillCircle(c, 0.08f * r, 0xFF30182Au);
    // The pointer's tip sits 10 units inside the rim at the top, its base 14 above it.
    fillTriangle(Vec2{c.x, c.y - r + 10.0f}, Vec2{c.x - 9.0f, c.y - r - 14.0f}, Vec2{c.x + 9.0f, c.y - r - 14.0f}, kWhite);
}
