// The small things scattered on about one floor cell in eight: shells, starfish, pebbles,
// urchins, sand dollars, burrows, slivers, sea cucumbers, garden eels and, in side rooms, gold.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

// Converts the degree angles used for the fan shell's ribs into the radians dir() takes.
constexpr float kDegree = kPi / 180.0f;
constexpr Color kGold = 0xFF4ABCE2u;

// Kinds by eight bits of the cell hash: in sixteenths, 2 fan shells, 1 cone shell, 2 starfish,
// 3 pebbles, 1 urchin, 1 sand dollar, 2 burrows, 1 slivers, 1 sea cucumber, 1 garden eels, 1 gold.
constexpr std::array<int32_t, 16> kDecorTable = {0, 0, 1, 2, 2, 3, 3, 3, 4, 5, 6, 6, 7, 8, 9, 10};
// Gold survives only in side rooms; elsewhere its slot becomes pebbles, so outside side rooms
// pebbles take 4 of the 16 slots.
constexpr int32_t kGoldKind = 10;
constexpr int32_t kPebblesKind = 3;

// One shadow colour is shared by every item so their shadows match.
Color shadow() { return black(0.22f); }

// The shell's colour is one of two tones, picked by hash 1. Its pie spans 215 to 325 degrees, and
// five ribs at 222 + 24i degrees (222 to 318) stay inside it. A small rectangle below the centre
// forms the hinge.
void drawFanShell(Vec2 at, uint32_t h) {
    const Color c = scaleColor(hashUnit(h, 1) < 0.5f ? 0xFFA0B8D8u : 0xFF8A9AC8u, 0.82f);
    const Vec2 centre{at.x, at.y + 4.0f};
    fillPie(Vec2{centre.x + 1.5f, centre.y + 1.5f}, 8.0f, 215.0f, 325.0f, 7, shadow());
    fillPie(centre, 8.0f, 215.0f, 325.0f, 7, c);
    for (int32_t i = 0; i < 5; ++i)
        drawLine(centre, add(centre, mul(dir((222.0f + 24.0f * static_cast<float>(i)) * kDegree), 7.5f)), 0.9f,
                 scaleColor(c, 0.72f));
    fillRect(at.x - 3.0f, at.y + 2.5f, 6.0f, 2.5f, scaleColor(c, 0.85f));
}

void drawConeShell(Vec2 at, uint32_t h) {
    const Color c = scaleColor(0xFF7AA2C9u, 0.8f + 0.2f * hashUnit(h, 1));
    // The spire points in a hashed direction 6 units out. The base corners lie at ±0.6 of d turned
    // a quarter, which is 3.6 units either side of the centre.
    const Vec2 tip = add(at, mul(dir(kTwoPi * hashUnit(h, 2)), 6.0f));
    const Vec2 d = sub(tip, at);
    fillCircle(Vec2{at.x + 1.5f, at.y + 1.5f}, 5.0f, shadow());
    fillTriangle(Vec2{at.x - 0.6f * d.y, at.y + 0.6f * d.x}, tip, Vec2{at.x + 0.6f * d.y, at.y - 0.6f * d.x},
                 scaleColor(c, 0.85f));
    fillCircle(at, 4.8f, c);
    fillCircle(add(at, mul(d, 0.18f)), 3.0f, scaleColor(c, 1.15f));
    fillCircle(add(at, mul(d, 0.3f)), 1.5f, scaleColor(c, 0.75f));
}

void drawStarfish(Vec2 at, uint32_t h) {
    constexpr std::array<Color, 4> kStarColours = {0xFF3A70D0u, 0xFF404AB8u, 0xFFAE5A8Au, 0xFFBE784Au};
    // The colour is one of four, picked by hash bits 3 and 4.
    const Color c = scaleColor(kStarColours[(h >> 3) & 3u], 0.85f);
    const float r = kTwoPi * hashUnit(h, 1);
    const float reach = 8.0f + 2.0f * hashUnit(h, 2);
    // The same shape draws both shadow and body. Each arm is a triangle from 2.8 units out at ±0.6
    // radians to a tip at reach, and a pentagon turned π/5 fills the gaps between the arm bases.
    auto star = [&](Vec2 centre, Color colour) {
        for (int32_t j = 0; j < 5; ++j) {
            const float a = r + kTwoPi * static_cast<float>(j) / 5.0f;
            fillTriangle(add(centre, mul(dir(a - 0.6f), 2.8f)), add(centre, mul(dir(a), reach)),
                         add(centre, mul(dir(a + 0.6f), 2.8f)), colour);
        }
        fillPolygon(centre, 5, 3.4f, r + kPi / 5.0f, colour);
    };
    star(Vec2{at.x + 1.5f, at.y + 1.5f}, shadow());
    star(at, c);
    const Color dot = lerpColor(c, kWhite, 0.4f);
    // One pale dot halfway along each arm.
    for (int32_t j = 0; j < 5; ++j)
        fillCircle(add(at, mul(dir(r + kTwoPi * static_cast<float>(j) / 5.0f), 0.5f * reach)), 0.9f, dot);
}

void drawPebbles(Vec2 at, uint32_t h) {
    for (int32_t i = 0; i < 3; ++i) {
        // The three pebbles land within a 14 by 10 box centred on at.
        const Vec2 c{at.x + 14.0f * (hashUnit(h, i) - 0.5f), at.y + 10.0f * (hashUnit(h, i + 3) - 0.5f)};
        const float r = 2.2f + 2.6f * hashUnit(h, i + 6);
        const Color p = scaleColor(0xFF70665Eu, 0.8f + 0.35f * hashUnit(h, i + 9));
        fillCircle(Vec2{c.x + 1.0f, c.y + 1.3f}, r, shadow());
        fillCircle(c, r, p);
        fillCircle(Vec2{c.x - 0.35f * r, c.y - 0.35f * r}, 0.4f * r, scaleColor(p, 1.3f));
    }
}

void drawUrchin(Vec2 at, uint32_t h) {
    constexpr Color kUrchin = 0xFF4E2A4Au;
    const Color spine = scaleColor(kUrchin, 1.2f);
    // Twelve spines spaced evenly, each 6.5 plus up to 1.5 units long by hash.
    for (int32_t i = 0; i < 12; ++i) {
        // The offset is in radians as it stands, not a fraction of a turn.
        const float a = hashUnit(h, 1) + kTwoPi * static_cast<float>(i) / 12.0f;
        drawLine(at, add(at, mul(dir(a), 6.5f + 1.5f * hashUnit(h, i + 2))), 0.9f, spine);
    }
    fillCircle(at, 4.0f, kUrchin);
    fillCircle(Vec2{at.x - 1.2f, at.y - 1.2f}, 1.5f, white(0.2f));
}

void drawSandDollar(Vec2 at) {
    const Color c = scaleColor(0xFFA8C0C8u, 0.85f);
    fillCircle(Vec2{at.x + 1.2f, at.y + 1.2f}, 5.5f, shadow());
    fillCircle(at, 5.5f, c);
    for (int32_t i = 0; i < 5; ++i) {
        // The five petal grooves start straight up at -π/2 and step a fifth of a turn.
        const Vec2 d = dir(kTwoPi * static_cast<float>(i) / 5.0f - kPi / 2.0f);
        drawLine(add(at, mul(d, 1.2f)), add(at, mul(d, 3.8f)), 1.1f, scaleColor(c, 0.72f));
    }
}

void drawBurrow(Vec2 at, uint32_t h, Color floor) {
    // A pale halo, a hole in the darker floor colour and a darker core offset down-right. Three
    // grains sit 6.5 out, about 2.1 radians apart.
    fillCircle(at, 7.5f, withAlpha(0xFFB8D2D8u, 0.25f));
    fillCircle(at, 5.0f, scaleColor(floor, 0.72f));
    fillCircle(Vec2{at.x + 0.6f, at.y + 0.6f}, 2.8f, scaleColor(floor, 0.48f));
    for (int32_t i = 0; i < 3; ++i)
        fillCircle(add(at, mul(dir(3.0f * hashUnit(h, 1) + 2.1f * static_cast<float>(i)), 6.5f)), 1.4f,
                   withAlpha(0xFFCCE2E8u, 0.4f));
}

void drawSlivers(Vec2 at, uint32_t h) {
    for (int32_t i = 0; i < 4; ++i) {
        const Vec2 q{at.x + 16.0f * (hashUnit(h, i) - 0.5f), at.y + 12.0f * (hashUnit(h, i + 4) - 0.5f)};
        // A half turn is enough for the angle because a rectangle looks the same turned by π.
        const float angle = kPi * hashUnit(h, i + 8);
        fillRotatedRect(Vec2{q.x + 1.0f, q.y + 1.2f}, 7.0f, 2.6f, angle, shadow());
        fillRotatedRect(q, 7.0f, 2.6f, angle, scaleColor(0xFFC4CFD8u, 0.8f));
    }
}

void drawSeaCucumber(Vec2 at, uint32_t h, float t) {
    constexpr Color kBody = 0xFF343E6Eu;
    // The heading is a hashed half turn plus a slow rock of at most 0.08 radians.
    const float a = kPi * hashUnit(h, 1) + 0.08f * std::sin(0.3f * t + 6.0f * hashUnit(h, 2));
    ReefArt::fillRotatedEllipse(Vec2{at.x + 1.5f, at.y + 2.0f}, 9.0f, 3.6f, a, shadow(), 12);
    ReefArt::fillRotatedEllipse(at, 9.0f, 3.6f, a, kBody, 12);
    const Vec2 f = dir(a);
    const Vec2 s{-f.y, f.x};
    // Five bumps along the body alternate sides: even i (-2, 0, 2) sits on +s and odd i on -s, one
    // unit out.
    for (int32_t i = -2; i <= 2; ++i) {
        const float side = (i & 1) == 0 ? 1.0f : -1.0f;
        fillCircle(add(add(at, mul(f, 3.4f * static_cast<float>(i))), mul(s, side)), 0.9f, scaleColor(kBody, 1.5f));
    }
}

void drawGardenEels(Vec2 at, uint32_t h, float t, Color floor) {
    for (int32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // Three eels 8 units apart in x, each with a hashed y, a dark hole ellipse and a body
        // bending by w at the head.
        const float bx = at.x + 8.0f * (fi - 1.0f);
        const float by = at.y + 8.0f * (hashUnit(h, i) - 0.5f);
        const float w = 2.5f * std::sin(1.3f * fi + 1.2f * t);
        const float length = 7.0f + 3.0f * hashUnit(h, i + 3);
        fillEllipse(bx, by, 2.6f, 1.4f, scaleColor(floor, 0.4f));
        const Vec2 mid{bx + 0.5f * w, by - 0.55f * length};
        const Vec2 head{bx + w + 1.5f, by - length};
        drawLine(Vec2{bx, by}, mid, 2.2f, 0xFFA4B4B8u);
        drawLine(mid, head, 2.0f, 0xFFB4C4C8u);
        fillCircle(head, 1.5f, 0xFFC4D4D8u);
        fillCircle(Vec2{head.x + 0.8f, head.y - 0.3f}, 0.5f, kBlack);
    }
}

void drawGold(const ArtView& view, Vec2 at, uint32_t h) {
    for (int32_t i = 0; i < 5; ++i) {
        const Vec2 q{at.x + 18.0f * (hashUnit(h, i) - 0.5f), at.y + 14.0f * (hashUnit(h, i + 5) - 0.5f)};
        fillCircle(q, 2.6f, scaleColor(kGold, 0.6f));
        fillCircle(Vec2{q.x - 0.4f, q.y - 0.4f}, 2.0f, kGold);
    }
    // Only the top of the sine above 0.9 makes a glint. k = 10(s - 0.9) runs up to 1, so s = 0.95
    // gives k = 0.5 and cross arms 2.5 long each side.
    const float s = std::max(std::sin(1.7f * view.clock + 20.0f * hashUnit(h, 11)), 0.0f);
    if (s > 0.9f) {
        const float k = 10.0f * (s - 0.9f);
        drawLine(Vec2{at.x - 5.0f * k, at.y}, Vec2{at.x + 5.0f * k, at.y}, 1.0f, white(k));
        drawLine(Vec2{at.x, at.y - 5.0f * k}, Vec2{at.x, at.y + 5.0f * k}, 1.0f, white(k));
        view.addGlow(at, 14.0f, withAlpha(kGold, 0.35f * k));
    }
}

}  // namespace

// Returns -1 on prop cells or when the hash modulo 100 is 12 or more, so about 12 cells in 100 get
// decor. The kind comes from hash bits 8 to 11. drawFloorDecor rebuilds the same hash with the
// same salt, so position and look match this choice.
int32_t ReefArt::floorDecorAt(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    if (map.propAt(col, row) >= 0) return -1;
    const uint32_t h = cellHash(col, row, map.seed, 0xDEC0u);
    if (h % 100u >= 12u) return -1;
    const int32_t kind = kDecorTable[(h >> 8) & 15u];
    if (kind != kGoldKind) return kind;
    const int32_t room = view.roomAt(col, row);
    const bool sideRoom = room >= 0 && map.rooms[static_cast<size_t>(room)].kind == RoomSide;
    return sideRoom ? kGoldKind : kPebblesKind;
}

void ReefArt::drawFloorDecor(const ArtView& view, int32_t col, int32_t row, int32_t kind, Color floor) {
    const uint32_t h = cellHash(col, row, view.map->seed, 0xDEC0u);
    // (h >> 14) % 20 and (h >> 19) % 20 give 0 to 19, placing the item 10 to 29 units into the
    // tile on each axis.
    const Vec2 at{tileX(col) + 10.0f + static_cast<float>((h >> 14) % 20u), tileX(row) + 10.0f + static_cast<float>((h >> 19) % 20u)};
    switch (kind) {
    case 0: drawFanShell(at, h); break;
    case 1: drawConeShell(at, h); break;
    case 2: drawStarfish(at, h); break;
    case 3: drawPebbles(at, h); break;
    case 4: drawUrchin(at, h); break;
    case 5: drawSandDollar(at); break;
    case 6: drawBurrow(at, h, floor); break;
    case 7: drawSlivers(at, h); break;
    case 8: drawSeaCucumber(at, h, view.clock); break;
    case 9: drawGardenEels(at, h, view.clock, floor); break;
    case 10: drawGold(view, at, h); break;
    default: break;
    }
}

}  // namespace art
