// The colony's walls, one of five looks by the kind the level analysis gave each wall cell: the
// hull where a lit room meets the asteroid, the plated inner walls of lit rooms, the raw rock of
// dark rooms, the ribbed corridor walls and the door jambs with their status lamps. A wall whose
// cell below is open shows its front face on its lower part.
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"

namespace art {

using namespace asteroid;

namespace {

// Floor, pit or slow ground inside the map; everything else (void, wall, outside) is closed.
bool isOpen(const TileMap& m, int32_t col, int32_t row) {
    // The bounds check comes first, so tileAt is only read for cells inside the map.
    if (!m.inside(col, row)) return false;
    const TileKind k = m.tileAt(col, row);
    return k == TileFloor || k == TilePit || k == TileSlow;
}

// Which edge neighbours are open; up is row - 1.
struct Sides {
    bool up;
    bool down;
    bool left;
    bool right;
};

Sides openSides(const TileMap& m, int32_t col, int32_t row) {
    return Sides{isOpen(m, col, row - 1), isOpen(m, col, row + 1), isOpen(m, col - 1, row), isOpen(m, col + 1, row)};
}

// A hull cell is either a plain plated block or, when wallCorner gives 0 to 3, a rounded quarter
// disc over the surface. Trim is then painted on each side facing an open cell, and a front face
// or roof lamp is added.
void drawHull(const ArtView& view, const AsteroidArt& art, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // Brightness 0.93 to 1.01 comes from the low 16 bits of a per-cell hash, so cells vary but
    // stay fixed every frame. For example, low bits of 32768 give about 0.97.
    const Color b = scaleColor(0xFFA4978Eu, 0.93f + 0.08f * static_cast<float>(low16(cellHash(col, row, m.seed, 0x77u))) / 65535.0f);
    // A negative corner means no rounding. Otherwise it indexes the four-entry corner tables
    // below.
    const int32_t corner = art.wallCorner(m, col, row);
    const Sides open = openSides(m, col, row);

    if (corner < 0) {
        fillRect(x, y, 40.0f, 40.0f, b);
        fillRect(x, y, 40.0f, 1.5f, scaleColor(b, 1.12f));
        fillRect(x + 38.5f, y, 1.5f, 40.0f, scaleColor(b, 0.8f));
        fillRect(x + 6.0f, y + 6.0f, 28.0f, 28.0f, scaleColor(b, 0.96f));
        fillRect(x + 4.0f, y + 4.0f, 2.0f, 2.0f, scaleColor(b, 0.7f));
        fillRect(x + 34.0f, y + 4.0f, 2.0f, 2.0f, scaleColor(b, 0.7f));
    } else {
        // A rounded outer corner over the asteroid's surface.
        const Color tl = AsteroidArt::surfaceColorAt(m, col, row);
        const Color tr = AsteroidArt::surfaceColorAt(m, col + 1, row);
        const Color br = AsteroidArt::surfaceColorAt(m, col + 1, row + 1);
        const Color bl = AsteroidArt::surfaceColorAt(m, col, row + 1);
        fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y}, tr, Vec2{x + 40.0f, y + 40.0f}, br);
        fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y + 40.0f}, br, Vec2{x, y + 40.0f}, bl);
        static constexpr float kCornerX[4] = {40.0f, 0.0f, 40.0f, 0.0f};
        static constexpr float kCornerY[4] = {40.0f, 40.0f, 0.0f, 0.0f};
        static constexpr float kStart[4] = {180.0f, 270.0f, 90.0f, 0.0f};
        // The disc is centred on one cell corner: corner 0 on (x + 40, y + 40), 3 on (x, y). It is
        // drawn as a shadow offset by 3, a darker disc of radius 40 and the face at 37.5, leaving
        // a 2.5 rim.
        const Vec2 o{x + kCornerX[corner], y + kCornerY[corner]};
        const float a0 = kStart[corner];
        fillPie(vadd(o, Vec2{3.0f, 3.0f}), 40.0f, a0, a0 + 90.0f, 12, withAlpha(AsteroidArt::kShadow, 0.5f));
        fillPie(o, 40.0f, a0, a0 + 90.0f, 12, scaleColor(b, 0.62f));
        fillPie(o, 37.5f, a0, a0 + 90.0f, 12, b);
    }

    if (corner < 0) {
        const Color edge = scaleColor(b, 0.62f);
        // Dark edges appear only on top, left and right sides that meet void.
        if (m.tileAt(col, row - 1) == TileVoid) fillRect(x, y, 40.0f, 2.5f, edge);
        if (m.tileAt(col - 1, row) == TileVoid) fillRect(x, y, 2.5f, 40.0f, edge);
        if (m.tileAt(col + 1, row) == TileVoid) fillRect(x + 37.5f, y, 2.5f, 40.0f, edge);
    }

    // Painted trim toward the open cells.
    const Color trim = 0xFF705A2Bu;
    const Color line = withAlpha(0xFFFFE39Fu, 0.55f);
    // With an open cell below, the lower 15 units hold the front face drawn later, so side trim
    // stops at 25.
    const float sideHeight = open.down ? 25.0f : 40.0f;
    if (open.up) {
        fillRect(x, y, 40.0f, 9.0f, trim);
        fillRect(x, y + 1.5f, 40.0f, 1.5f, line);
    }
    if (open.down) {
        fillRect(x, y + 16.0f, 40.0f, 9.0f, trim);
        fillRect(x, y + 17.5f, 40.0f, 1.5f, line);
    }
    if (open.left) {
        fillRect(x, y, 9.0f, sideHeight, trim);
        fillRect(x + 1.5f, y, 1.5f, sideHeight, line);
    }
    if (open.right) {
        fillRect(x + 31.0f, y, 9.0f, sideHeight, trim);
        fillRect(x + 32.5f, y, 1.5f, sideHeight, line);
    }
    // Where both neighbours toward a corner are closed but the diagonal cell is open, a 9 by 9
    // patch carries the trim round that corner.
    if (!open.up) {
        if (!open.left && isOpen(m, col - 1, row - 1)) {
            fillRect(x, y, 9.0f, 9.0f, trim);
            fillRect(x, y + 1.5f, 9.0f, 1.5f, line);
        }
        if (!open.right && isOpen(m, col + 1, row - 1)) {
            fillRect(x + 31.0f, y, 9.0f, 9.0f, trim);
            fillRect(x + 31.0f, y + 1.5f, 9.0f, 1.5f, line);
        }
    }
    if (!open.down) {
        if (!open.left && isOpen(m, col - 1, row + 1)) {
            fillRect(x, y + 31.0f, 9.0f, 9.0f, trim);
            fillRect(x, y + 32.5f, 9.0f, 1.5f, line);
        }
        if (!open.right && isOpen(m, col + 1, row + 1)) {
            fillRect(x + 31.0f, y + 31.0f, 9.0f, 9.0f, trim);
            fillRect(x + 31.0f, y + 32.5f, 9.0f, 1.5f, line);
        }
    }

    // A second hash with its own salt makes the front-face and lamp choices independent of the
    // colour.
    const uint32_t h = cellHash(col, row, m.seed, 0xD3u);
    if (open.down) {
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF6F625Au);
        fillRect(x, y + 25.0f, 40.0f, 2.0f, 0xFF90837Au);
        fillRect(x + 38.5f, y + 25.0f, 1.5f, 15.0f, 0xFF574C45u);
        fillRect(x, y + 38.0f, 40.0f, 2.0f, 0xFF372F2Au);
        // One front face in three by hash gets hazard stripes. The rest get two framed light
        // panels sharing one glow.
        if (h % 3u == 0) {
            AsteroidArt::drawHazardStripes(x + 4.0f, y + 30.0f, 32.0f, 5.0f, true, 0.6f);
        } else {
            for (int32_t i = 0; i < 2; ++i) {
                const float fi = static_cast<float>(i);
                fillRect(x + 7.0f + 16.0f * fi, y + 30.0f, 10.0f, 5.0f, 0xFF2D231Bu);
                fillRect(x + 8.0f + 16.0f * fi, y + 31.0f, 8.0f, 3.0f, withAlpha(0xFFBAE6FFu, 0.55f));
            }
            view.addGlow(Vec2{x + 20.0f, y + 35.0f}, 26.0f, withAlpha(0xFFBAE6FFu, 0.1f));
        }
    } else if (h % 5u == 0) {  // a roof lamp
        fillCircle(Vec2{x + 20.0f, y + 20.0f}, 4.0f, 0xFF4C413Au);
        fillCircle(Vec2{x + 20.0f, y + 20.0f}, 2.2f, 0xFFFFE67Fu);
        view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 22.0f, withAlpha(0xFFFFE67Fu, 0.22f));
    }
}

void drawInnerWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // Brightness 0.94 to 1.02 comes from its own per-cell hash.
    const Color w = scaleColor(0xFF897C73u, 0.94f + 0.08f * static_cast<float>(low16(cellHash(col, row, m.seed, 0x78u))) / 65535.0f);
    const Sides open = openSides(m, col, row);
    // The full cell at 0.62 under a face inset by 1.5 leaves a dark border, and a lighter strip
    // runs along the top.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(w, 0.62f));
    fillRect(x + 1.5f, y + 1.5f, 37.0f, 37.0f, w);
    fillRect(x + 1.5f, y + 1.5f, 37.0f, 2.0f, scaleColor(w, 1.22f));
    // A stub between two floors gets its seam upright.
    if (open.left && open.right) {
        fillRect(x + 15.0f, y, 9.0f, 40.0f, scaleColor(w, 0.7f));
    } else {
        fillRect(x, y + 15.0f, 40.0f, 9.0f, scaleColor(w, 0.7f));
    }
    fillCircle(Vec2{x + 20.0f, y + 19.5f}, 2.0f, scaleColor(w, 1.3f));
    // The front face is 15 high like the hull's, with a faint lit strip.
    if (open.down) {
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF61544Cu);
        fillRect(x, y + 25.0f, 40.0f, 2.0f, 0xFF80736Au);
        fillRect(x + 5.0f, y + 31.0f, 30.0f, 2.0f, withAlpha(0xFFFFE67Fu, 0.35f));
        fillRect(x, y + 38.0f, 40.0f, 2.0f, 0xFF312A26u);
    }
}

void drawRockWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // e fixes the rocks' sizes, places, jags and cracks, while a separately salted hash sets the
    // colour, 0.92 to 1.04.
    const uint32_t e = cellHash(col, row, m.seed, 0x40Cu);
    const Color r = scaleColor(0xFF78848Au, 0.92f + 0.12f * static_cast<float>(low16(cellHash(col, row, m.seed, 0x40Du))) / 65535.0f);
    const Sides open = openSides(m, col, row);
    fillRect(x, y, 40.0f, 40.0f, scaleColor(r, 0.45f));

    const float band = open.down ? 26.0f : 40.0f;
    for (uint32_t i = 0; i < 3; ++i) {
        // The radius o is 8 plus e shifted by 4i modulo 5, so 8 to 12. For e = 291: i = 0 gives
        // 291 % 5 = 1, so 9; i = 1 gives 18 % 5 = 3, so 11.
        const float o = 8.0f + static_cast<float>((e >> (4 * i)) % 5u);
        // cx runs from x + o to x + 40 - o as the fraction goes from 0 to 1, keeping the rock
        // inside the cell. cy starts at y + 0.8o and spans the band, which is only the upper 26
        // when a front face takes the rest.
        const float cx = x + o + hashFraction(e, 5 * i + 2) * (40.0f - 2.0f * o);
        const float cy = y + 0.8f * o + hashFraction(e, 5 * i + 12) * std::max(band - 1.6f * o, 0.0f);
        const float q = 2.0f * hashFraction(e, 3 * i + 1);
        // Each rock is a hexagon: a darker copy offset by 1.5, the body, a smaller lighter top
        // shifted toward -x and -y, and a highlight circle.
        fillPolygon(Vec2{cx + 1.5f, cy + 1.5f}, 6, o, q, scaleColor(r, 0.45f));
        fillPolygon(Vec2{cx, cy}, 6, o, q, scaleColor(r, 0.78f));
        fillPolygon(Vec2{cx - 0.15f * o, cy - 0.18f * o}, 6, 0.78f * o, q, r);
        fillCircle(Vec2{cx - 0.38f * o, cy - 0.42f * o}, 0.3f * o, scaleColor(r, 1.2f));
    }

    if (open.left) fillRect(x, y, 2.0f, 40.0f, scaleColor(r, 0.35f));
    if (open.right) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(r, 0.35f));
    if (open.up) fillRect(x, y, 40.0f, 2.0f, scaleColor(r, 1.25f));

    // The rock front face is a dark band from 26 down, with four triangular jags hanging from its
    // top whose tips are set by bits of e. Two cracks are shifted 0 to 5 units, and a shadow line
    // runs at the bottom.
    if (open.down) {
        fillRect(x, y + 26.0f, 40.0f, 14.0f, 0xFF2C3134u);
        for (uint32_t i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            fillTriangle(Vec2{x + 10.0f * fi, y + 26.0f}, Vec2{x + 10.0f * fi + 10.0f, y + 26.0f},
                         Vec2{x + 10.0f * fi + 3.0f + static_cast<float>((e >> (3 * i)) % 5u),
                              y + 29.0f + static_cast<float>((e >> (2 * i + 1)) % 5u)},
                         scaleColor(r, 0.7f));
        }
        const float c1 = static_cast<float>(e % 6u);
        const float c2 = static_cast<float>((e >> 4) % 6u);
        drawLine(Vec2{x + 9.0f + c1, y + 30.0f}, Vec2{x + 7.0f + c1, y + 39.0f}, 1.2f, 0xFF1C1F21u);
        drawLine(Vec2{x + 26.0f + c2, y + 32.0f}, Vec2{x + 28.0f + c2, y + 39.0f}, 1.2f, 0xFF1C1F21u);
        fillRect(x, y + 38.5f, 40.0f, 1.5f, AsteroidArt::kShadow);
    }
}

// Walls with info.horizontal set shade top to bottom and get a rib on every even column. The
// others shade left to right and get a rib on every even row.
void drawCorridorWall(const ArtView& view, const AsteroidArt::TileInfo& info, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const bool h = info.horizontal != 0;
    const Sides open = openSides(m, col, row);
    const Color light = scaleColor(0xFFA4978Eu, 1.04f);
    const Color dark = scaleColor(0xFFA4978Eu, 0.66f);
    if (h) {
        fillRectGradientV(x, y, 40.0f, 40.0f, light, dark);
        if ((col & 1) == 0) {
            fillRect(x + 16.0f, y, 8.0f, 40.0f, 0xFF73665Eu);
            fillRect(x + 16.0f, y, 2.0f, 40.0f, 0xFFBDB2AAu);
        }
    } else {
        fillRectGradientH(x, y, 40.0f, 40.0f, light, dark);
        if ((row & 1) == 0) {
            fillRect(x, y + 16.0f, 40.0f, 8.0f, 0xFF73665Eu);
            fillRect(x, y + 16.0f, 40.0f, 2.0f, 0xFFBDB2AAu);
        }
    }
    if (open.up) fillRect(x, y, 40.0f, 2.5f, 0xFF4C413Au);
    if (open.left) fillRect(x, y, 2.5f, 40.0f, 0xFF4C413Au);
    if (open.right) fillRect(x + 37.5f, y, 2.5f, 40.0f, 0xFF4C413Au);
    if (open.down) {
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF665A52u);
        fillRect(x, y + 25.0f, 40.0f, 2.0f, 0xFF84776Eu);
        fillRect(x, y + 38.0f, 40.0f, 2.0f, 0xFF312A26u);
        // Front faces alternate by column: odd columns get a round lit disc, even ones a dark
        // post.
        if ((col & 1) != 0) {
            fillCircle(Vec2{x + 20.0f, y + 32.5f}, 4.0f, 0xFF38302Au);
            fillCircle(Vec2{x + 20.0f, y + 32.5f}, 2.8f, withAlpha(0xFFBAE6FFu, 0.5f));
        } else {
            fillRect(x + 16.0f, y + 25.0f, 8.0f, 15.0f, 0xFF554A43u);
        }
    }
}

void drawDoorJamb(const ArtView& view, const AsteroidArt::TileInfo& info, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // endLight == 2 selects the striped, blinking look.
    const bool dark = info.endLight == 2;
    fillRect(x, y, 40.0f, 40.0f, 0xFF3D342Eu);
    fillRect(x + 2.0f, y + 2.0f, 36.0f, 36.0f, 0xFF5E524Au);
    fillRect(x + 2.0f, y + 2.0f, 36.0f, 2.0f, 0xFF84776Eu);
    if (dark) {
        AsteroidArt::drawHazardStripes(x + 5.0f, y + 8.0f, 30.0f, 10.0f, true, 1.0f);
    } else {
        fillRect(x + 6.0f, y + 9.0f, 28.0f, 8.0f, 0xFF453B34u);
    }

    // By default the lamp sits low in the middle. With horizontal == 0 it moves to the side whose
    // neighbour is floor, checking right first. Otherwise, floor above and none below puts it at
    // the top. An open cell below always puts it on the front face.
    Vec2 lamp{x + 20.0f, y + 28.0f};
    if (info.horizontal == 0) {
        lamp = m.inside(col + 1, row) && m.tileAt(col + 1, row) == TileFloor ? Vec2{x + 32.0f, y + 22.0f} : Vec2{x + 8.0f, y + 22.0f};
    } else if (m.tileAt(col, row - 1) == TileFloor && m.tileAt(col, row + 1) != TileFloor) {
        lamp = Vec2{x + 20.0f, y + 8.0f};
    }
    if (isOpen(m, col, row + 1)) {
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF39302Au);
        fillRect(x, y + 25.0f, 40.0f, 2.0f, 0xFF5E524Au);
        fillRect(x + 13.0f, y + 29.0f, 14.0f, 8.0f, 0xFF1D1815u);
        lamp = Vec2{x + 20.0f, y + 33.0f};
    }

    // Toward a dark room the lamp blinks red, neighbouring jambs out of step.
    const Color g = dark ? 0xFF3D4AFFu : 0xFF9AFF5Cu;
    // The lamp blinks 1.6 times a second, lit for 55% of each 0.625 s cycle, about 0.34 s. (col +
    // row) & 3 shifts neighbours by steps of 0.13 cycle. Other jambs stay lit.
    const bool on = !dark || std::fmod(0.13f * static_cast<float>((col + row) & 3) + 1.6f * view.clock, 1.0f) < 0.55f;
    fillCircle(lamp, 3.8f, 0xFF221D1Au);
    fillCircle(lamp, 2.6f, on ? g : scaleColor(g, 0.3f));
    // Only a lit lamp glows, and the blinking kind glows wider and stronger.
    if (on) view.addGlow(lamp, dark ? 34.0f : 24.0f, withAlpha(g, dark ? 0.45f : 0.28f));
}

}  // namespace

// Kinds 2 to 5 get their own looks. Any other wallKind value falls through to the hull.
void AsteroidArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileInfo& info = infoAt(col, row);
    switch (info.wallKind) {
    case 2:
        drawInnerWall(view, col, row);
        break;
    case 3:
        drawRockWall(view, col, row);
        break;
    case 4:
        drawCorridorWall(view, info, col, row);
        break;
    case 5:
        drawDoorJamb(view, info, col, row);
        break;
    default:
        drawHull(view, *this, col, row);
        break;
    }
}

}  // namespace art
