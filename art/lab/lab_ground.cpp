// The lab's slow ground, pits and void: a bubbling green pool with banks along its outline, dark
// shafts with a lit back wall, broken rims and hanging cables, and around the level dark overgrown
// ground that shows the outer faces of the walls next to it.
#include <algorithm>
#include <cmath>

#include "art/lab/lab_art_class.h"

namespace art {

namespace {

// Signed copy of the map seed; each drawing XORs it with its own constant so pools, pits and void
// ground vary independently.
int32_t seedOf(const ArtView& view) { return static_cast<int32_t>(view.map->seed); }

}  // namespace

// Animated from view.clock; the hashed phase f offsets each cell so neighbouring pool cells don't
// swirl in step.
void LabArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const float time = view.clock;
    const uint32_t e = hashFinalize32(hash3(col, row, seedOf(view) ^ 0xe2));
    const float f = byteUnit(e, 0) * kTwoPi + 0.6f * time;

    fillRect(x, y, 40.0f, 40.0f, 0xff1c5a2au);
    // A faint dark cross through the cell's centre.
    fillRect(x + 19.5f, y, 1.0f, 40.0f, withAlpha(0xff0e3a15u, 0.7f));
    fillRect(x, y + 19.5f, 40.0f, 1.0f, withAlpha(0xff0e3a15u, 0.7f));

    fillCircle(Vec2{x + 14.0f + 5.0f * std::sin(f), y + 13.0f + 4.0f * std::cos(0.8f * f)}, 8.0f, withAlpha(0xff268f4eu, 0.55f));
    fillCircle(Vec2{x + 28.0f + 4.0f * std::cos(0.7f * f), y + 27.0f + 4.0f * std::sin(1.1f * f)}, 6.0f,
               withAlpha(0xff2ca25fu, 0.45f));

    // swell runs -1 to 1, moving the first highlight's alpha between 0.15 and 0.35 and the glow's
    // between 0.05 and 0.09.
    const float swell = std::sin(2.0f * f);
    fillRect(x + 6.0f + 4.0f * std::sin(1.3f * f), y + 9.0f, 12.0f, 1.6f, withAlpha(0xff9affd8u, 0.1f * swell + 0.25f));
    fillRect(x + 20.0f + 4.0f * std::cos(1.1f * f), y + 31.0f, 9.0f, 1.4f, withAlpha(0xff9affd8u, 0.2f));

    // Each cell has two bubbles, from e and e >> 9, each on its own period of 1.6 plus 1.6 times
    // byteUnit; u is how far through that cycle the bubble is.
    for (const uint32_t o : {0u, 9u}) {
        const uint32_t q = e >> o;
        const float period = byteUnit(q, 1) * 1.6f + 1.6f;
        const float u = std::fmod(byteUnit(q, 5) * 4.0f + time, period) / period;
        // Bubble centres fall 7 to 32 px into the cell.
        const Vec2 b{x + 7.0f + static_cast<float>(q % 26u), y + 7.0f + static_cast<float>((q / 16u) % 26u)};
        if (u < 0.8f) {  // growing
            // Radius grows from 1 to 4.6 over the first 80 % of the cycle: u = 0.4 gives 3.6 * 0.5
            // + 1 = 2.8, with a small highlight up and to the left.
            const float r = 3.6f * u / 0.8f + 1.0f;
            fillCircle(b, r, withAlpha(0xff4ae89cu, 0.8f));
            fillCircle(Vec2{b.x - 0.35f * r, b.y - 0.35f * r}, 0.35f * r, withAlpha(kWhite, 0.5f));
        } else {  // popping
            // Over the last 20 % a ring widens from 4 to 10 and fades: u = 0.9 gives w = 0.5,
            // radius 7 and alpha 0.3.
            const float w = (u - 0.8f) / 0.2f;
            strokeCircle(b, 6.0f * w + 4.0f, 1.2f, withAlpha(0xff7affc8u, 0.6f * (1.0f - w)));
        }
    }

    // Banks only where the pool ends, so a pool of several cells has them on its outline alone.
    constexpr Color kBank = 0xff224a3du;
    // The lip lines the inner side of each bank, 1.5 px toward the pool's centre.
    const Color lip = withAlpha(0xff5ad8b8u, 0.45f);
    if (map.tileAt(col, row - 1) != TileSlow) {
        fillRect(x, y, 40.0f, 3.0f, kBank);
        fillRect(x, y + 3.0f, 40.0f, 1.5f, lip);
    }
    if (map.tileAt(col, row + 1) != TileSlow) {
        fillRect(x, y + 37.0f, 40.0f, 3.0f, kBank);
        fillRect(x, y + 35.5f, 40.0f, 1.5f, lip);
    }
    if (map.tileAt(col - 1, row) != TileSlow) {
        fillRect(x, y, 3.0f, 40.0f, kBank);
        fillRect(x + 3.0f, y, 1.5f, 40.0f, lip);
    }
    if (map.tileAt(col + 1, row) != TileSlow) {
        fillRect(x + 37.0f, y, 3.0f, 40.0f, kBank);
        fillRect(x + 35.5f, y, 1.5f, 40.0f, lip);
    }
    // The wall shadow comes last so it covers the pool, banks and bubbles alike.
    view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 36.0f, withAlpha(0xff3aff8cu, 0.02f * swell + 0.07f));
    view.drawWallShadow(col, row);
}

// A pit cell gets a dark shaft, an optional ledge or faint glow, and rims on each side not
// bordered by another pit. The far wall and cable appear only on the top side.
void LabArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t d = hashFinalize32(hash3(col, row, seedOf(view) ^ 0x9177));
    // The rim takes c1 of the cell's own floor style at 90 % brightness, so it matches the floor
    // around it.
    const Color rim = scaleColor(floorStyle(map, view.roomAt(col, row)).c1, 0.9f);
    constexpr Color kShaft = 0xff040403u;
    constexpr Color kLip = 0xff4b514eu;

    fillRect(x, y, 40.0f, 40.0f, kShaft);
    // One shaft in three gets a ledge band 18 to 29 px down.
    if (d % 3u == 0) fillRect(x, y + 18.0f + static_cast<float>((d / 8u) % 12u), 40.0f, 4.0f, 0xff12130eu);
    // Low two bits equal to 1 give a faint glow deep in the shaft; equal to 0 they give the cable
    // below, so no cell gets both.
    if ((d & 3u) == 1) fillEllipse(x + 12.0f + static_cast<float>((d >> 5) & 15u), y + 26.0f, 6.0f, 2.5f, withAlpha(0xff3aff8cu, 0.12f));

    // Outside the map counts as no pit, so a shaft at the border still gets its rim there.
    const bool openAbove = map.tileAt(col, row - 1) != TilePit;
    if (openAbove) {
        // The far wall is a gradient fading into the shaft below a 9 px lip, with the rim colour
        // on the lip's top 2 px.
        fillRectGradientV(x, y + 9.0f, 40.0f, 18.0f, 0xff1c1e1au, withAlpha(kShaft, 0.0f));
        fillRect(x, y, 40.0f, 9.0f, kLip);
        fillRect(x, y, 40.0f, 2.0f, rim);
        // Three broken fragments hang below the lip, 12 px apart with 0 to 4 px jitter, each
        // pointing 3 to 6 px down.
        for (uint32_t i = 0; i < 3; ++i) {
            const float f = x + 3.0f + 12.0f * static_cast<float>(i) + static_cast<float>((d >> (3 * i)) % 5u);
            fillTriangle(Vec2{f, y + 9.0f}, Vec2{f + 9.0f, y + 9.0f},
                         Vec2{f + 3.0f, y + 12.0f + static_cast<float>((d >> (4 * i)) & 3u)}, kLip);
        }
        // Two short lines drop from the lip, each placed and lengthened by its own bits of d.
        for (uint32_t j = 0; j < 2; ++j) {
            const float px = x + 9.0f + 18.0f * static_cast<float>(j) + static_cast<float>((d >> (5 * j + 1)) % 6u);
            drawLine(Vec2{px, y + 5.0f}, Vec2{px + 2.0f, y + 13.0f + static_cast<float>((d >> (3 * j + 2)) % 6u)}, 1.6f,
                     0xff304a6eu);
        }
    }
    // Left, right and bottom rims carry teeth pointing into the shaft; all three use the same d
    // and bits, so a cell's sides share one tooth spacing.
    if (map.tileAt(col - 1, row) != TilePit) {
        fillRect(x, y, 2.0f, 40.0f, rim);
        drawPitTeeth(Vec2{x + 2.0f, y}, Vec2{0.0f, 1.0f}, Vec2{1.0f, 0.0f}, d, rim);
    }
    if (map.tileAt(col + 1, row) != TilePit) {
        fillRect(x + 38.0f, y, 2.0f, 40.0f, rim);
        drawPitTeeth(Vec2{x + 38.0f, y}, Vec2{0.0f, 1.0f}, Vec2{-1.0f, 0.0f}, d, rim);
    }
    if (map.tileAt(col, row + 1) != TilePit) {
        fillRect(x, y + 37.0f, 40.0f, 3.0f, rim);
        drawPitTeeth(Vec2{x, y + 37.0f}, Vec2{1.0f, 0.0f}, Vec2{0.0f, -1.0f}, d, rim);
    }
    // About a quarter of open-top pits (d & 3 == 0) hang a cable whose end swings up to 3 px; when
    // bit 4 is clear the end also sparks.
    if (openAbove && (d & 3u) == 0) {  // a cable hanging into the shaft
        const Vec2 top{x + 8.0f + static_cast<float>((d >> 9) % 24u), y + 8.0f};
        const float s = 3.0f * std::sin(byteUnit(d, 2) * 6.0f + 1.4f * view.clock);
        const Vec2 mid{top.x + 0.5f * s, y + 18.0f};
        const Vec2 end{top.x + s, y + 28.0f};
        drawLine(top, mid, 2.0f, 0xff1c1d1au);
        drawLine(mid, end, 2.0f, 0xff1c1d1au);
        fillCircle(end, 1.4f, 0xff3a70b0u);
        if (!(d & 0x10u)) view.addSparkSpot(end);
    }
}

// Draws three teeth along one rim, their bases 13 px apart. Each has a 10 px base on the edge and
// a tip 4 px along and 3 to 6 px inward. With all bits 0 the bases span 2–12, 15–25 and 28–38.
// along and inward are unit axes, so one routine serves every side.
void LabArt::drawPitTeeth(Vec2 origin, Vec2 along, Vec2 inward, uint32_t hash, Color color) {
    for (uint32_t i = 0; i < 3; ++i) {
        const float a = static_cast<float>((hash >> (2 * i + 7)) & 3u) + 13.0f * static_cast<float>(i) + 2.0f;
        const float b = static_cast<float>((hash >> (3 * i + 11)) & 3u) + 3.0f;
        fillTriangle(add(origin, mul(along, a)), add(origin, mul(along, a + 10.0f)),
                     add(add(origin, mul(along, a + 4.0f)), mul(inward, b)), color);
    }
}

void LabArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t l = hashFinalize32(hash3(col, row, seedOf(view) ^ 0xd00d));
    drawVoidGround(view, col, row, l);
    bool nearWall = false;
    // The 3 x 3 scan includes diagonals and stops at the first wall. Every drawing below tests a
    // direct neighbour, so a wall touching only at a corner adds nothing.
    for (int32_t dr = -1; dr <= 1 && !nearWall; ++dr)
        for (int32_t dc = -1; dc <= 1 && !nearWall; ++dc) nearWall = map.tileAt(col + dc, row + dr) == TileWall;
    if (!nearWall) return;

    constexpr Color kFace = 0xff191c19u;
    const Color moss = withAlpha(0xff1a3a1eu, 0.75f);
    // A side wall shows an 8 px dark face with a moss strip on its inner edge; a wall below adds
    // only a moss line.
    if (map.tileAt(col - 1, row) == TileWall) {
        fillRect(x, y, 8.0f, 40.0f, kFace);
        fillRect(x + 8.0f, y, 2.0f, 40.0f, moss);
    }
    if (map.tileAt(col + 1, row) == TileWall) {
        fillRect(x + 32.0f, y, 8.0f, 40.0f, kFace);
        fillRect(x + 30.0f, y, 2.0f, 40.0f, moss);
    }
    if (map.tileAt(col, row + 1) == TileWall) fillRect(x, y + 37.0f, 40.0f, 3.0f, moss);
    if (map.tileAt(col, row - 1) != TileWall) return;

    // The outer face of the wall above hangs into this cell, overgrown with creepers.
    constexpr Color kJoint = 0xff191b18u;
    // The face is 15 px tall with a joint halfway down. Its vertical joint appears only on even
    // columns, so blocks span two cells. A shadow gradient fades below it.
    fillRect(x, y, 40.0f, 15.0f, 0xff242723u);
    fillRect(x, y + 7.5f, 40.0f, 1.0f, kJoint);
    if ((col & 1) == 0) fillRect(x, y, 1.0f, 15.0f, kJoint);
    fillRectGradientV(x, y + 15.0f, 40.0f, 10.0f, withAlpha(kBlack, 0.5f), withAlpha(kBlack, 0.0f));
    // l mod 3 splits cells: 0 has creepers only, 1 creepers and a weed, 2 neither.
    if (l % 3u != 2) {
        for (uint32_t j = 0; j < 2; ++j) {
            // Each creeper is 10 to 23 px long. Leaves sit every 5 px from 3 and switch sides as k
            // turns odd or even (3, 8, 13, 18).
            const uint32_t length = ((l >> (4 * j + 3)) % 14u) + 10u;
            const float cx = x + 6.0f + static_cast<float>((l >> (5 * j)) % 28u);
            drawLine(Vec2{cx, y}, Vec2{cx + 1.5f, y + static_cast<float>(length)}, 1.2f, 0xff1a3a1eu);
            for (uint32_t k = 3; k < length; k += 5)
                fillCircle(Vec2{cx + ((k & 1u) ? 2.5f : -1.5f), y + static_cast<float>(k)}, 2.0f, 0xff1f4827u);
        }
    }
    if (l % 3u == 1) drawWeed(Vec2{x + 8.0f + static_cast<float>((l / 16u) % 24u), y + 22.0f}, l >> 3, 1.0f, 0xff1c3a22u);
}

// Colours the cell's four corners from noise in world coordinates and blends them over two
// gradient triangles. Cells sharing a corner get the same colour there, so the ground has no
// seams. One hashed detail may follow.
void LabArt::drawVoidGround(const ArtView& view, int32_t col, int32_t row, uint32_t l) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t seed = view.map->seed ^ 0xfu;
    const auto ground = [&](float cx, float cy) {
        // Noise at or below 0.42 gives the darkest tone, and about 0.84 or more gives the
        // greenest.
        return lerpColor(0xff0b0d0au, 0xff0f1d11u, std::clamp((valueNoise(cx, cy, 260.0f, seed) - 0.42f) * 2.4f, 0.0f, 1.0f));
    };
    const Color tl = ground(x, y);
    const Color tr = ground(x + 40.0f, y);
    const Color br = ground(x + 40.0f, y + 40.0f);
    const Color bl = ground(x, y + 40.0f);
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y}, tr, Vec2{x + 40.0f, y + 40.0f}, br);
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y + 40.0f}, br, Vec2{x, y + 40.0f}, bl);

    const Vec2 q{x + 8.0f + static_cast<float>((l / 32u) % 24u), y + 10.0f + static_cast<float>((l / 1024u) % 24u)};
    // l mod 19 picks the detail: 0 to 2 a weed, 3 two rubble polygons, 4 a crack, anything else
    // nothing. About 5 cells in 19 get one.
    switch (l % 19u) {
    case 0:
    case 1:
    case 2:
        if (colorGreen(tl) > 16u) drawWeed(q, l, 1.0f, 0xff18301cu);  // weeds only on the greener patches
        break;
    case 3:
        fillPolygon(q, 5, 4.5f, byteUnit(l, 4) * 3.0f, 0xff1c1f1cu);
        fillPolygon(Vec2{q.x + 6.0f, q.y + 3.0f}, 4, 3.0f, byteUnit(l, 8), 0xff171a17u);
        break;
    case 4:
        drawLine(Vec2{q.x - 9.0f, q.y - 2.0f}, q, 1.2f, 0xff060706u);
        drawLine(q, Vec2{q.x + 7.0f, q.y + 6.0f}, 1.0f, 0xff060706u);
        break;
    default:
        break;
    }
}

// Draws five blades: blade i sits i fifths of a turn round, plus up to 0.6 of a step of jitter,
// and turn rotates them all. Lengths are 5 to 9 times scale, and odd blades are brighter.
void LabArt::drawWeed(Vec2 centre, uint32_t a, float scale, Color color) {
    const float turn = byteUnit(a, 17) * kTwoPi;
    for (uint32_t i = 0; i < 5; ++i) {
        const float angle = (byteUnit(a, 3 * i) * 0.6f + static_cast<float>(i)) * kTwoPi / 5.0f + turn;
        const float length = static_cast<float>(((a >> (4 * i)) % 5u) + 5u) * scale;
        drawLine(centre, Vec2{centre.x + length * std::cos(angle), centre.y + length * std::sin(angle)}, 1.3f,
                 (i & 1u) ? scaleColor(color, 1.3f) : color);
    }
}

}  // namespace art
