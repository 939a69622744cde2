// The set pieces of the jungle's rooms: a campfire in the start room, a stone circle around the
// boss's arena, and a ruined shrine in the secret room with rune lanterns along its corridor.
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

constexpr Color kViolet = 0xFFFF6CB5u;
constexpr Color kMoss = 0xFF2E7A4Eu;

// Three embers brighten and dim at rates 3, 4 and 5 with differing phases; the sine is mapped to
// 0..1 and then to 0.5..1, so each ember's alpha stays in that range. Eight ring stones sit 15
// units out, 45 degrees apart.
void drawCampfire(const ArtView& view, Vec2 p) {
    const float t = view.clock;
    fillCircle(p, 15.0f, black(0.25f));
    fillCircle(p, 11.0f, 0xFF32373Au);
    fillCircle(add(p, Vec2{1.0f, 1.0f}), 7.0f, 0xFF50565Au);
    drawLine(add(p, Vec2{-9.0f, -5.0f}), add(p, Vec2{9.0f, 5.0f}), 3.2f, 0xFF14181Eu);
    drawLine(add(p, Vec2{-8.0f, 6.0f}), add(p, Vec2{8.0f, -6.0f}), 3.0f, 0xFF18202Au);
    for (int32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        const float glow = (std::sin((fi + 3.0f) * t + 2.0f * fi) * 0.5f + 0.5f) * 0.5f + 0.5f;
        fillCircle(add(p, Vec2{4.0f * fi - 4.0f, 2.5f * std::sin(2.0f * fi)}), 1.3f, withAlpha(0xFF2A7AFFu, glow));
    }
    view.addGlow(p, 30.0f, withAlpha(0xFF2A7AFFu, 0.12f));
    for (int32_t i = 0; i < 8; ++i) {
        const Vec2 q = along(p, polar(static_cast<float>(i) * kTwoPi / 8.0f + 0.2f), 15.0f);
        fillCircle(add(q, Vec2{1.0f, 1.5f}), 4.0f, black(0.3f));
        fillCircle(q, 4.0f, 0xFF525E5Cu);
        fillCircle(sub(q, Vec2{1.2f, 1.2f}), 1.8f, 0xFF6E7C7Au);
    }
    // The world drawing turns a vent into rising smoke.
    view.addSteamVent(add(p, Vec2{0.0f, -4.0f}));
}

// Everything sits on rings around c: lines at 238 and 148, 24 marks alternating dashes (even i,
// 156 to 172) and dots (odd i, at 226), then twelve slabs at 196. The slabs are placed half a step
// between the twelve angles and turned to lie across the radius.
void drawStoneCircle(const ArtView& view, Vec2 c) {
    const uint32_t seed = view.map->seed;
    const Color b = withAlpha(0xFF2E41C2u, 0.26f);
    strokeCircle(c, 238.0f, 4.0f, b);
    strokeCircle(c, 148.0f, 2.5f, b);
    for (int32_t i = 0; i < 24; ++i) {
        const Vec2 d = polar(static_cast<float>(i) * kTwoPi / 24.0f);
        if (i & 1) {
            fillCircle(along(c, d, 226.0f), 3.0f, b);
        } else {
            drawLine(along(c, d, 156.0f), along(c, d, 172.0f), 3.0f, b);
        }
    }

    const Color glyph = 0xFF252C2Au;
    for (int32_t i = 0; i < 12; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f) * kTwoPi / 12.0f;
        const float across = angle + kPi * 0.5f;
        const Vec2 d = polar(angle);
        const Vec2 e = polar(across);
        const Vec2 m = along(c, d, 196.0f);
        // Each slab's glyph and moss offset come from hash3 of its index and the map seed, so the
        // circle looks the same every frame and changes only with the seed.
        const uint32_t r = hash3(i, 77, static_cast<int32_t>(seed));
        fillRotatedRect(add(m, Vec2{2.0f, 3.0f}), 34.0f, 20.0f, across, black(0.3f));
        fillRotatedRect(m, 34.0f, 20.0f, across, 0xFF38413Eu);
        fillRotatedRect(sub(m, Vec2{0.8f, 1.0f}), 30.0f, 16.0f, across, 0xFF44504Cu);
        switch (r % 3u) {
        case 0u:
            strokeCircle(m, 4.5f, 1.4f, glyph);
            break;
        case 1u:
            drawLine(along(m, e, -8.0f), along(m, e, 8.0f), 1.4f, glyph);
            drawLine(along(m, d, -4.0f), along(m, d, 4.0f), 1.4f, glyph);
            break;
        default:
            fillTriangle(along(m, d, 5.0f), along(along(m, d, -3.0f), e, 5.0f), along(along(m, d, -3.0f), e, -5.0f), glyph);
            break;
        }
        const HashDraw h{r};
        fillCircle(along(along(m, d, -4.0f), e, h(1) * 10.0f - 5.0f), 3.5f, withAlpha(kMoss, 0.55f));
    }

    // The central stone: a shadow, a two-tone disc, an inner ring with twelve notches whose tips
    // point outward from 38 to 45 units, dark holes and bars, moss, and a faint ring at 30 in the
    // line colour.
    fillCircle(add(c, Vec2{2.0f, 3.0f}), 50.0f, black(0.3f));
    fillCircle(c, 50.0f, 0xFF343D3Au);
    fillCircle(sub(c, Vec2{1.0f, 1.0f}), 46.0f, 0xFF3E4A46u);
    strokeCircle(c, 36.0f, 2.0f, 0xFF272E2Cu);
    for (int32_t i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 12.0f;
        fillTriangle(along(c, polar(a), 45.0f), along(c, polar(a + 0.12f), 38.0f), along(c, polar(a - 0.12f), 38.0f),
                     0xFF272E2Cu);
    }
    fillCircle(add(c, Vec2{-10.0f, -6.0f}), 4.5f, 0xFF1F2624u);
    fillCircle(add(c, Vec2{10.0f, -6.0f}), 4.5f, 0xFF1F2624u);
    fillRect(c.x - 2.0f, c.y - 4.0f, 4.0f, 10.0f, 0xFF272E2Cu);
    fillRect(c.x - 11.0f, c.y + 10.0f, 22.0f, 4.0f, 0xFF1F2624u);
    fillCircle(add(c, Vec2{-16.0f, -20.0f}), 9.0f, withAlpha(kMoss, 0.4f));
    strokeCircle(c, 30.0f, 3.0f, b);
}

// Twenty-two rubble blocks are placed by hash3(i, 91, seed) at 110 to 250 units from c, so they
// hold still across frames; those with e % 3 == 0 get moss. pulse runs 0..1 with a period of pi
// clock units.
void drawShrine(const ArtView& view, Vec2 c) {
    const uint32_t seed = view.map->seed;
    const float t = view.clock;
    const float pulse = std::sin(2.0f * t) * 0.5f + 0.5f;
    for (int32_t i = 0; i < 22; ++i) {
        const uint32_t e = hash3(i, 91, static_cast<int32_t>(seed));
        const HashDraw h{e};
        const Vec2 p = along(c, polar(h(0) * kTwoPi), h(1) * 140.0f + 110.0f);
        const float a = h(2) * 14.0f + 24.0f;
        const float w = h(3) * 8.0f + 18.0f;
        const float tilt = (h(4) - 0.5f) * 0.3f;
        fillRotatedRect(add(p, Vec2{1.5f, 2.5f}), a, w, tilt, black(0.3f));
        fillRotatedRect(p, a, w, tilt, 0xFF46353Au);
        fillRotatedRect(sub(p, Vec2{0.6f, 0.8f}), a - 3.0f, w - 3.0f, tilt, 0xFF523F44u);
        drawLine(add(along(p, polar(tilt), 0.3f * a), Vec2{0.0f, -0.4f * w}), add(p, Vec2{0.0f, 0.3f * w}), 1.0f, 0xFF2F2327u);
        if (e % 3u == 0u) fillCircle(add(p, Vec2{-0.25f * a, -0.2f * w}), 0.35f * w, withAlpha(kMoss, 0.5f));
    }
    const Color figure = withAlpha(kViolet, 0.08f * pulse + 0.22f);
    // A hexagon of radius 210 turns at 0.1 per clock unit. Two triangles of radius 150 turn the
    // other way at 0.15, the second offset by pi, so together they form a six-pointed star.
    strokePolygon(c, 6, 210.0f, 0.1f * t, 3.0f, figure);
    strokePolygon(c, 3, 150.0f, -0.15f * t, 2.0f, figure);
    strokePolygon(c, 3, 150.0f, kPi - 0.15f * t, 2.0f, figure);
    const Color rune = withAlpha(kViolet, 0.2f * pulse + 0.55f);
    for (int32_t i = 0; i < 6; ++i) {
        // The runes use the hexagon's radius and its 0.1 * t rotation, so they turn with it.
        const Vec2 corner = along(c, polar(static_cast<float>(i) * kTwoPi / 6.0f + 0.1f * t), 210.0f);
        strokeCircle(corner, 7.0f, 2.0f, rune);
        drawLine(sub(corner, Vec2{0.0f, 5.0f}), add(corner, Vec2{0.0f, 5.0f}), 1.6f, rune);
        view.addGlow(corner, 30.0f, withAlpha(kViolet, 0.1f * pulse + 0.18f));
    }
    view.addGlow(c, 220.0f, withAlpha(kViolet, 0.03f * pulse + 0.07f));
}

void drawRuneLantern(const ArtView& view, Vec2 p, int32_t index) {
    // A wave of light travelling along the corridor.
    const float e = std::sin(2.5f * view.clock - 0.7f * static_cast<float>(index)) * 0.4f + 0.6f;
    fillRect(p.x - 8.0f, p.y - 7.0f, 16.0f, 14.0f, 0xFF362A2Eu);
    fillRect(p.x - 7.0f, p.y - 6.0f, 14.0f, 12.0f, 0xFF48383Eu);
    fillRect(p.x - 7.0f, p.y - 6.0f, 14.0f, 1.5f, 0xFF624C54u);
    const Color rune = withAlpha(kViolet, 0.45f * e + 0.55f);
    strokeCircle(p, 3.4f, 1.3f, rune);
    drawLine(sub(p, Vec2{0.0f, 5.0f}), add(p, Vec2{0.0f, 5.0f}), 1.2f, rune);
    view.addGlow(p, 24.0f, withAlpha(kViolet, 0.2f * e));
}

// A corridor taller than wide is vertical; a square one is treated as horizontal. Every second
// tile along its length gets a lantern on each long edge, shifted 9 units outward, and only where
// that tile is floor. In a one-tile-wide corridor both lanterns share the tile, one on each side.
void drawRuneLanterns(const ArtView& view, const Corridor& k) {
    const TileMap& map = *view.map;
    const bool vertical = k.w < k.h;
    const int32_t n = vertical ? k.h : k.w;
    const Vec2 shift = vertical ? Vec2{9.0f, 0.0f} : Vec2{0.0f, 9.0f};
    for (int32_t i = 0; i < n; i += 2) {
        const int32_t c1 = vertical ? k.x : k.x + i;
        const int32_t r1 = vertical ? k.y + i : k.y;
        if (map.tileAt(c1, r1) == TileFloor) drawRuneLantern(view, sub(cellCentre(c1, r1), shift), i);
        const int32_t c2 = vertical ? k.x + k.w - 1 : k.x + i;
        const int32_t r2 = vertical ? k.y + i : k.y + k.h - 1;
        if (map.tileAt(c2, r2) == TileFloor) drawRuneLantern(view, add(cellCentre(c2, r2), shift), i);
    }
}

}  // namespace

void JungleArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    const Vec2 c{(static_cast<float>(room.x) + static_cast<float>(room.w) * 0.5f) * kCell,
                 (static_cast<float>(room.y) + static_cast<float>(room.h) * 0.5f) * kCell};
    switch (room.kind) {
    case RoomLast:
        drawStoneCircle(view, c);
        break;
    case RoomSecret:
        drawShrine(view, c);
        // Corridor i - 1 was dug with room i and leads to it.
        if (roomIndex >= 1 && static_cast<size_t>(roomIndex - 1) < view.map->corridors.size())
            drawRuneLanterns(view, view.map->corridors[static_cast<size_t>(roomIndex - 1)]);
        break;
    case RoomStart: {
        // One camp per level, drawn with the start room it was found in.
        const int32_t col = floorCell(campX);
        const int32_t row = floorCell(campY);
        if (hasCamp && col >= room.x && col < room.x + room.w && row >= room.y && row < room.y + room.h)
            drawCampfire(view, Vec2{campX, campY});
        break;
    }
    default:
        break;
    }
}

}  // namespace art::jungle
