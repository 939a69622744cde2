// The two layers of the jungle drawn over the tiles: the lianas with the swingers on them, leaf
// tufts at the liana nodes, creepers hanging from the walls and the birds' shadows before the
// entities; and after them sun shafts, fireflies and dragonflies with the falling leaves,
// butterflies and birds.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

// Shadow offset per unit of height: a point h units up casts its shadow at point + kSun * h, so 80
// units gives (36, 48).
const Vec2 kSun{0.45f, 0.6f};
// Shared by shafts, glows and motes; each use sets its own alpha.
constexpr Color kSunlight = 0xFFB5EFFFu;

// Liana rows and node columns to walk, both inclusive.
struct LatticeRange {
    int32_t row0, row1, col0, col1;
};

// Inclusive cell bounds. Its fields run column first, unlike LatticeRange, and brace initialisers
// must follow that order.
struct CellRange {
    int32_t col0, row0, col1, row1;
};

// The view's cells clipped to the map; empty when the view misses it.
CellRange mapCellsInView(const ArtView& view) {
    // When the view misses the map, a minimum ends up above its maximum, so loops over the range
    // run zero times.
    return {std::max(view.area.col0, 0), std::max(view.area.row0, 0), std::min(view.area.col1, view.map->width - 1),
            std::min(view.area.row1, view.map->height - 1)};
}

// Rows reach 160 units above and 60 below the view, and columns 2 left and 1 right of it, so
// segments whose sag, shadow or straying nodes enter the view are still walked. For example, y0 0
// starts at row -1.
LatticeRange lianasInView(const ViewBox& rect) {
    return {floorToInt((rect.y0 - 160.0f) / 200.0f), floorToInt((rect.y1 + 60.0f) / 200.0f),
            floorToInt(rect.x0 / 190.0f) - 2, floorToInt(rect.x1 / 190.0f) + 1};
}

void drawVine(const ArtView& view, int32_t col, int32_t row) {
    const uint32_t seed = view.map->seed;
    const Vec2 a = vineNode(col, row, seed);
    const Vec2 b = vineNode(col + 1, row, seed);
    const HashDraw h{hash3(col, row, static_cast<int32_t>(seed ^ 0x5A6u))};
    const HashDraw z{hash3(col, row, static_cast<int32_t>(seed ^ 0x1A4u))};
    // The same sag and bend as vinePoint, which the swingers hold on to.
    const float sag = (h(2) * 16.0f + 18.0f) * 4.0f;
    const float bend = (h(3) - 0.5f) * 24.0f * 4.0f;
    Vec2 points[11];
    float heights[11];
    for (int32_t i = 0; i <= 10; ++i) {
        const float f = static_cast<float>(i) / 10.0f;
        const float q = f * (1.0f - f);
        points[i] = Vec2{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y) + bend * q};
        heights[i] = 80.0f - sag * q;
    }
    // The shadow polyline, each point shifted by kSun times its height, is drawn first so the
    // strands cover it.
    for (int32_t i = 1; i <= 10; ++i)
        drawLine(add(points[i - 1], mul(kSun, heights[i - 1])), add(points[i], mul(kSun, heights[i])), 3.0f, black(0.22f));

    const float twist = 6.0f * z(1);
    for (int32_t j = 1; j <= 10; ++j) {
        const Vec2 p0 = points[j - 1];
        const Vec2 p1 = points[j];
        // Each piece gets three strokes: a dark core, a thin highlight 0.8 units up, and a strand
        // twisting 2.5 units either side with a phase step of 1.9 per point.
        drawLine(p0, p1, 3.0f, 0xFF162E2Cu);
        drawLine(add(p0, Vec2{0.0f, -0.8f}), add(p1, Vec2{0.0f, -0.8f}), 1.0f, 0xFF30625Au);
        const Vec2 d = normalizeVec2(sub(p1, p0));
        const Vec2 left{d.y, -d.x};
        const float fj = static_cast<float>(j);
        drawLine(along(p0, left, 2.5f * std::sin(twist + 1.9f * (fj - 1.0f))), along(p1, left, 2.5f * std::sin(twist + 1.9f * fj)),
                 1.1f, 0xFF1E4A3Eu);
        // Leaves grow at points 2, 4, 6 and 8: on the right-hand normal at 2 and 6, on the left at
        // 4 and 8. The hash turns each by up to 0.6 rad.
        if (j % 2 == 0 && j <= 8) {
            const float k = (j == 2 || j == 6) ? -1.0f : 1.0f;
            const float angle = std::atan2(k * left.y, k * left.x) + (z(j + 4) - 0.5f) * 1.2f;
            fillLeaf(along(p1, polar(angle), 3.5f), 7.0f, 3.5f, angle, 0xFF2A6A3Fu);
        }
    }
}

// Hangs four links of len / 4 each, starting 23 units below the wall cell's top edge and 5 to 35
// units across. Angle π/2 points along +y, and link j bends by (j + 1) * 0.6 * sway, so the tip
// swings most. Lengths run 14 to 44 units.
void drawCreeper(const ArtView& view, int32_t col, int32_t row, uint32_t w) {
    const HashDraw h{w};
    const float t = view.clock;
    const float len = h(2) * 30.0f + 14.0f;
    const float sway = 0.14f * std::sin((h(3) * 0.5f + 0.8f) * t + h(4) * 6.28f);
    Vec2 at{cellEdge(col) + 5.0f + h(1) * 30.0f, cellEdge(row) + 23.0f};
    for (int32_t j = 0; j < 4; ++j) {
        const float a = static_cast<float>(j + 1) * 0.6f * sway + kPi * 0.5f;
        const Vec2 end = along(at, polar(a), len / 4.0f);
        drawLine(at, end, 1.9f - 0.25f * static_cast<float>(j), 0xFF245A3Bu);
        const bool even = (j & 1) == 0;
        const float k = even ? 1.0f : -1.0f;
        // Leaves alternate sides at each joint, turned one radian off the link.
        fillLeaf(add(end, Vec2{3.0f * k, -1.0f}), 6.5f, 3.4f, a - k, even ? 0xFF2E7A4Au : 0xFF286A3Eu);
        at = end;
    }
    // A flower caps the tip when the low two bits of w are zero; bit 3 picks its petal colour.
    if ((w & 3u) == 0u) {
        const Color petal = (w & 8u) ? 0xFFF0E2F2u : 0xFF6A4AE8u;
        for (int32_t m = 0; m < 4; ++m) fillCircle(along(at, polar(static_cast<float>(m) * kPi * 0.5f), 1.8f), 1.6f, petal);
        fillCircle(at, 1.0f, 0xFF4AD0F5u);
    }
}

// Places at most one shaft per 540-unit cell, for 55 of every 100 hash values. Its base lies
// within the middle 60% of the cell, and it is drawn only where that base lands on floor or slow
// ground outside dark rooms.
void drawSunShafts(const ArtView& view, const ViewBox& rect) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    // d points up and to the left, so a shaft reaches 330 units up-left of its base. The wider
    // margins on the right and below let bases outside the view still show.
    const int32_t c0 = floorToInt((rect.x0 - 100.0f) / 540.0f);
    const int32_t c1 = floorToInt((rect.x1 + 300.0f) / 540.0f);
    const int32_t r0 = floorToInt((rect.y0 - 100.0f) / 540.0f);
    const int32_t r1 = floorToInt((rect.y1 + 400.0f) / 540.0f);
    const Vec2 d = normalizeVec2(Vec2{-0.38f, -1.0f});
    const Vec2 n{-d.y, d.x};
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const uint32_t s = hash3(c, r, static_cast<int32_t>(map.seed ^ 0x5AF7u));
            if (s % 100u >= 55u) continue;
            const HashDraw h{s};
            const Vec2 p{(static_cast<float>(c) + 0.2f + 0.6f * h(0)) * 540.0f, (static_cast<float>(r) + 0.2f + 0.6f * h(1)) * 540.0f};
            const int32_t col = floorCell(p.x);
            const int32_t row = floorCell(p.y);
            const TileKind k = map.tileAt(col, row);
            if ((k != TileFloor && k != TileSlow) || inDarkRoom(view, col, row)) continue;
            // Pulses slowly between 0.0065 and 0.065 alpha, with a phase of its own per shaft.
            const float b = (0.45f * std::sin(0.22f * t + 6.28f * h(2)) + 0.55f) * 0.065f;
            const Color lit = withAlpha(kSunlight, b);
            const Color none = withAlpha(kSunlight, 0.0f);
            const Vec2 far = along(p, d, 330.0f);
            const Vec2 a0 = along(p, n, -46.0f);
            const Vec2 a1 = along(p, n, 46.0f);
            const Vec2 b1 = along(far, n, 24.0f);
            const Vec2 b0 = along(far, n, -24.0f);
            // Two triangles make a band 92 units wide at the base, narrowing to 48 at the far end
            // and fading to nothing there.
            fillTriangleGradient(a0, lit, a1, lit, b1, none);
            fillTriangleGradient(a0, lit, b1, none, b0, none);
            drawGlow(p, 70.0f, withAlpha(kSunlight, 1.3f * b));
            // Motes rise up the shaft and fade.
            for (int32_t j = 0; j < 4; ++j) {
                // Each mote climbs 9 units per second and wraps after 330; its alpha falls
                // linearly from 5 * b to 0 on the way.
                const float m = std::fmod(9.0f * t + 330.0f * h(j + 3), 330.0f);
                const float o = 5.0f * std::sin(static_cast<float>(j) + t) + (h(j + 8) - 0.5f) * 40.0f;
                fillCircle(along(along(p, d, m), n, o), 1.1f, withAlpha(kSunlight, (1.0f - m / 330.0f) * 5.0f * b));
            }
        }
    }
}

// Walks an 80-unit grid padded by one cell on each side; 26 of every 100 hash values hold a
// firefly homed somewhere in its cell.
void drawFireflies(const ArtView& view, const ViewBox& rect) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    const int32_t c0 = floorToInt(rect.x0 / 80.0f) - 1;
    const int32_t c1 = floorToInt(rect.x1 / 80.0f) + 1;
    const int32_t r0 = floorToInt(rect.y0 / 80.0f) - 1;
    const int32_t r1 = floorToInt(rect.y1 / 80.0f) + 1;
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const uint32_t s = hash3(c, r, static_cast<int32_t>(map.seed ^ 0xF1F1u));
            if (s % 100u >= 26u) continue;
            const HashDraw h{s};
            const Vec2 home{(static_cast<float>(c) + h(0)) * 80.0f, (static_cast<float>(r) + h(1)) * 80.0f};
            const int32_t col = floorCell(home.x);
            const int32_t row = floorCell(home.y);
            const TileKind k = map.tileAt(col, row);
            const bool dark = inDarkRoom(view, col, row);
            // Over the forest only some, over the foliage all, and on open ground only in the dark.
            if (k == TileVoid ? (s & 0x100u) == 0u : (k != TileWall && !dark)) continue;
            const float o = std::sin((0.8f * h(2) + 0.9f) * t + 6.28f * h(3));
            // A firefly is lit only while its sine is at least 0.35, which maps to brightness 0 to
            // 1, capped at 0.75 outside dark rooms.
            if (o < 0.35f) continue;
            const float bright = (o - 0.35f) / 0.65f * (dark ? 1.0f : 0.75f);
            // Wanders up to 16 units across and 11 down from home.
            const Vec2 p{home.x + 16.0f * std::sin(0.7f * t + 6.0f * h(4)), home.y + 11.0f * std::cos(0.55f * t + 6.0f * h(5))};
            drawGlow(p, dark ? 16.0f : 11.0f, withAlpha(0xFF5AFFC8u, 0.55f * bright));
            fillCircle(p, 1.4f, withAlpha(0xFFB0FFF2u, bright));
        }
    }
}

// h1 equals HashDraw{s}(wrapIndex(k, 50) + 2), so waypoints repeat every 50 beats; h2 reads the
// key 25 further round the same ring. Offsets reach 30 units across and 20 down.
Vec2 dragonflyWaypoint(Vec2 home, uint32_t s, int32_t k) {
    const int32_t salt = static_cast<int32_t>(s & 0x7FFFu);
    const float h1 = static_cast<float>(hash3(wrapIndex(k, 50) + 2, salt, static_cast<int32_t>(s)) & 0xFFFFu) / 65535.0f;
    const float h2 = static_cast<float>(hash3(wrapIndex(k + 25, 50) + 2, salt, static_cast<int32_t>(s)) & 0xFFFFu) / 65535.0f;
    return Vec2{home.x + (h1 - 0.5f) * 60.0f, home.y + (h2 - 0.5f) * 40.0f};
}

void drawDragonfly(Vec2 home, uint32_t s, float t) {
    const HashDraw h{s};
    // It hovers for three quarters of each beat and darts to the next waypoint in the last.
    const float beat = 10.0f * h(1) + 0.7f * t;
    // k is the current beat and names its two waypoints. beat advances 0.7 per second from an
    // offset of up to 10.
    const int32_t k = floorToInt(beat);
    // f stays 0 for the first 0.75 of a beat, then eases to 1. For example, a fraction of 0.875
    // clamps to 0.5, and smoothstep gives 0.5.
    const float f = smoothstep01(std::clamp((beat - std::floor(beat) - 0.75f) * 4.0f, 0.0f, 1.0f));
    const Vec2 from = dragonflyWaypoint(home, s, k);
    const Vec2 to = dragonflyWaypoint(home, s, k + 1);
    const Vec2 p = add(lerpVec(from, to, f), Vec2{0.0f, std::sin(6.0f * h(3) + 6.0f * t)});
    // Adding 0.001 keeps the heading nonzero when both waypoints coincide.
    const Vec2 d = normalizeVec2(add(sub(to, from), Vec2{0.001f, 0.0f}));
    const Vec2 n{-d.y, d.x};
    const float flap = 0.8f * std::sin(60.0f * t);
    // w is the angle of n, since (cos w, sin w) = (-d.y, d.x). Adding π for i = -1 points the
    // other pair of wings along -n.
    const float w = std::atan2(d.x, -d.y);

    fillEllipse(p.x + 6.0f, p.y + 14.0f, 4.0f, 1.6f, black(0.15f));
    for (const float i : {-1.0f, 1.0f}) {
        const float turn = w + (i < 0.0f ? kPi : 0.0f);
        // Each side has a forewing and a hindwing; flap lengthens one as it shortens the other, by
        // up to 0.8.
        fillLeaf(along(along(p, d, 1.5f), n, 4.0f * i), 7.0f + flap, 2.4f, turn - 0.2f * i, withAlpha(0xFFFFF0D8u, 0.45f));
        fillLeaf(along(along(p, d, -0.5f), n, 3.6f * i), 6.0f - flap, 2.2f, turn + 0.25f * i, withAlpha(0xFFFFF0D8u, 0.4f));
    }
    // Bit 4 of the hash picks the body colour.
    drawLine(along(p, d, 3.0f), along(p, d, -8.0f), 1.5f, (s & 0x10u) ? 0xFF2A40D8u : 0xFFD8B82Au);
    fillCircle(along(p, d, 3.5f), 1.5f, 0xFF6A5A1Eu);
}

}  // namespace

// Draws the back pass of swingers, then the lianas, the front pass, leaf tufts, creepers and bird
// shadows. Swingers still waiting out their delay stay hidden.
void JungleArt::drawOverTiles(const ArtView& view) {
    const TileMap& map = *view.map;
    const ViewBox rect = viewBox(view);
    for (const Swinger& s : swingers)
        if (s.active && s.delay <= 0.0f) drawSwinger(view, s, false);

    const LatticeRange lianas = lianasInView(rect);
    for (int32_t row = lianas.row0; row <= lianas.row1; ++row)
        for (int32_t col = lianas.col0; col <= lianas.col1; ++col)
            if (vineSegmentOpen(map, col, row)) drawVine(view, col, row);

    for (const Swinger& s : swingers)
        if (s.active && s.delay <= 0.0f) drawSwinger(view, s, true);

    // Tufts of leaves where lianas meet their trees.
    for (int32_t row = lianas.row0; row <= lianas.row1; ++row) {
        // leftOpen carries the previous column's result, so each segment is tested once per row.
        // Starting at col0 - 1 and ending at col1 + 1 covers the nodes at both ends of the walked
        // segments.
        bool leftOpen = vineSegmentOpen(map, lianas.col0 - 1, row);
        for (int32_t col = lianas.col0; col <= lianas.col1 + 1; ++col) {
            const bool rightOpen = vineSegmentOpen(map, col, row);
            // A node gets a tuft when either segment meeting it is open.
            if (leftOpen || rightOpen)
                drawTreeCrown(vineNode(col, row, map.seed), 27.0f, 2, hash3(col, row, static_cast<int32_t>(map.seed ^ 0x7E3u)),
                              view.clock);
            leftOpen = rightOpen;
        }
    }

    const CellRange cells = mapCellsInView(view);
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t col = cells.col0; col <= cells.col1; ++col) {
            // Creepers hang only from wall cells above floor, pit or slow ground, for 40 of every
            // 100 hash values.
            if (map.tileAt(col, row) != TileWall) continue;
            const TileKind below = map.tileAt(col, row + 1);
            if (below != TileFloor && below != TilePit && below != TileSlow) continue;
            const uint32_t w = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x7111u));
            if (w % 100u < 40u) drawCreeper(view, col, row, w);
        }
    }

    // Every active bird casts a shadow offset by (40, 110), with no view test.
    for (const Bird& b : birds)
        if (b.active) fillEllipse(b.x + 40.0f, b.y + 110.0f, 11.0f, 5.0f, black(0.16f));
}

void JungleArt::drawOverlay(const ArtView& view) {
    const TileMap& map = *view.map;
    const ViewBox rect = viewBox(view);
    // Only shafts and fireflies blend additively; the mode is reset before the creatures are
    // drawn.
    setBlendMode(BlendMode::Additive);
    drawSunShafts(view, rect);
    drawFireflies(view, rect);
    resetBlendMode();

    const CellRange cells = mapCellsInView(view);
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t col = cells.col0; col <= cells.col1; ++col) {
            if (map.tileAt(col, row) != TileSlow) continue;
            const uint32_t s = hash3(col, row, static_cast<int32_t>(map.seed ^ 0xD4A6u));
            // One in five slow cells, chosen by hash, holds a dragonfly at the cell centre.
            if (s % 5u == 0u) drawDragonfly(cellCentre(col, row), s, view.clock);
        }
    }

    // Leaves are drawn within 200 units of the view and butterflies always. Birds are drawn only
    // within 60 units, so a bird entering 80 units out first appears after moving 20 units closer.
    for (const FallingLeaf& l : leaves)
        if (l.active && rect.contains(Vec2{l.x, l.y}, 200.0f)) drawFallingLeaf(l);
    for (const Butterfly& b : butterflies)
        if (b.active) drawButterfly(b);
    for (const Bird& b : birds)
        if (b.active && rect.contains(Vec2{b.x, b.y}, 60.0f)) drawBird(b);
}

}  // namespace art::jungle
