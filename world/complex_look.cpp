// The built-in look of THE COMPLEX: tinted floor plates, dark water, lit pits, heavy wall blocks
// with front faces and lamp strips, and the outer fascia with its pipe in the void around the level.
#include <cmath>

#include "world/builtin_look.h"

namespace {

// Floor bases for rooms of any other kind, indexed by templateIndex modulo 5 so every template
// index lands in the table.
constexpr Color kComplexTemplateFloors[5] = {0xFF3B2B24u, 0xFF272B2Du, 0xFF34301Fu, 0xFF32262Fu, 0xFF2B3127u};

// Four room kinds get their own fixed base, every other kind falls back to the template table, and
// a tile outside any room gets a separate fixed colour.
Color complexFloorBase(const Room* room) {
    if (!room) return 0xFF2D211Cu;
    switch (room->kind) {
    case RoomStart:
        return 0xFF3B3121u;
    case RoomSide:
        return 0xFF1F3135u;
    case RoomSecret:
        return 0xFF361F2Bu;
    case RoomLast:
        return 0xFF251F35u;
    default:
        return kComplexTemplateFloors[room->templateIndex % 5];
    }
}

// Draws one of six decals chosen by bits of the hash t. The centre sits 8 to 27 pixels into the
// tile on each axis, taken from bits 8 and 14 upward; for example (t >> 8) % 20 = 5 gives cx = x +
// 13. Bits 20 and upward pick the kind modulo 6, and remainder 5 falls to the debris default.
void drawFloorDecal(const TileView& view, uint32_t t, float x, float y) {
    const float cx = x + 8.0f + static_cast<float>((t >> 8) % 20u);
    const float cy = y + 8.0f + static_cast<float>((t >> 14) % 20u);
    switch ((t >> 20) % 6u) {
    case 0:  // cracks
        drawLine(Vec2{cx - 7.0f, cy - 4.0f}, Vec2{cx + 2.0f, cy + 1.0f}, 1.5f, withAlpha(kBlack, 0.4f));
        drawLine(Vec2{cx + 2.0f, cy + 1.0f}, Vec2{cx + 4.0f, cy + 9.0f}, 1.5f, withAlpha(kBlack, 0.4f));
        drawLine(Vec2{cx + 2.0f, cy + 1.0f}, Vec2{cx + 10.0f, cy - 2.0f}, 1.0f, withAlpha(kBlack, 0.3f));
        break;
    case 1:  // stains
        fillCircle(Vec2{cx, cy}, 9.0f, withAlpha(kBlack, 0.22f));
        fillCircle(Vec2{cx + 2.0f, cy - 1.0f}, 5.0f, withAlpha(kBlack, 0.2f));
        break;
    case 2:  // papers
        // The angles come from low bits of t, so both papers are tilted differently on different
        // tiles.
        fillRotatedRect(Vec2{cx, cy}, 7.0f, 9.0f, static_cast<float>(t % 7u), withAlpha(0xFFD8CEC9u, 0.5f));
        fillRotatedRect(Vec2{cx + 5.0f, cy + 3.0f}, 7.0f, 9.0f, static_cast<float>(t % 5u) + 1.0f, withAlpha(0xFFC0B4AEu, 0.4f));
        break;
    case 3: {  // a floor grate that steams
        // Truncating snaps the grate and its bars to whole pixels.
        const float gx = std::trunc(cx - 9.0f);
        const float gy = std::trunc(cy - 6.0f);
        fillRect(gx, gy, 18.0f, 12.0f, withAlpha(kBlack, 0.45f));
        // k takes 0, 3, 6 and 9, which gives four bars 3 pixels apart inside the 12-pixel-tall
        // grate.
        for (int32_t k = 0; k < 10; k += 3)
            fillRect(std::trunc(cx - 7.0f), std::trunc(cy - 4.0f) + static_cast<float>(k), 14.0f, 1.0f, withAlpha(0xFF80665Au, 0.7f));
        // This is the only decal kind that registers a steam vent with the view, at the grate
        // centre.
        view.addSteamVent(Vec2{cx, cy});
        break;
    }
    case 4:  // moss
        fillCircle(Vec2{cx, cy}, 7.0f, withAlpha(0xFF4A6B3Du, 0.25f));
        fillCircle(Vec2{cx + 5.0f, cy + 3.0f}, 4.0f, withAlpha(0xFF4A6B3Du, 0.22f));
        break;
    default:  // debris
        // Each of the three chips takes x from t shifted by 0, 3 or 6 and y from t shifted by 2, 6
        // or 10, each modulo 14, which scatters them in a 14-pixel square around the centre.
        for (uint32_t i = 0; i < 3; ++i) {
            fillRect(std::trunc(cx - 7.0f + static_cast<float>((t >> (3 * i)) % 14u)),
                     std::trunc(cy - 7.0f + static_cast<float>((t >> (4 * i + 2)) % 14u)), 3.0f, 3.0f,
                     withAlpha(0xFFA6938Au, 0.5f));
        }
        break;
    }
}

// Only f % 9 equal to 0 or 1 draws anything, so about 2 in 9 fascia tiles carry a fixture and the
// rest stay bare.
void drawComplexFixture(const TileView& view, uint32_t f, float fx, float fy) {
    if (f % 9u == 0) {  // a valve
        fillCircle(Vec2{fx, fy}, 5.0f, 0xFF30221Bu);
        strokeCircle(Vec2{fx, fy}, 4.0f, 1.5f, 0xFF3A5A8Au);
        drawLine(Vec2{fx - 3.0f, fy - 3.0f}, Vec2{fx + 3.0f, fy + 3.0f}, 1.2f, 0xFF3A5A8Au);
        // A valve only steams while bit 5 of f is clear.
        if (!(f & 0x20u)) view.addSteamVent(Vec2{fx, fy});
    } else if (f % 9u == 1) {  // a warning lamp, some of them dead
        // Bit 8 of f picks one of two lamp colours.
        const Color g = (f & 0x100u) ? 0xFF3D4AFFu : 0xFF2EB0FFu;
        // A lamp is dead when (f >> 5) % 5 is 0. Otherwise it blinks once every 1 / 0.6 clock
        // units and is lit for half of each cycle, with its phase shifted by f % 100 hundredths.
        // For example, f % 100 = 50 gives a lit lamp while fmod(0.5 + 0.6 * clock, 1) < 0.5.
        const bool lit = (f >> 5) % 5u != 0 &&
                         std::fmod(static_cast<float>(f % 100u) * 0.01f + 0.6f * view.clock, 1.0f) < 0.5f;
        fillRect(fx - 5.0f, fy - 4.0f, 10.0f, 8.0f, 0xFF3B2B23u);
        // Dead lamps and lamps in their off half both show the colour at a quarter of its
        // brightness.
        fillCircle(Vec2{fx, fy}, 1.8f, lit ? g : scaleColor(g, 0.25f));
        if (lit) view.addGlow(Vec2{fx, fy}, 20.0f, withAlpha(g, 0.3f));
    }
}

}  // namespace

// Maps the low 16 bits of v onto 0 to 1; for example, low bits of 32768 give about 0.5.
float h16(uint32_t v) { return static_cast<float>(v & 0xFFFFu) / 65535.0f; }

// Walls use these kinds to decide which of their edges face open ground.
bool isOpenTile(TileKind kind) { return kind == TileFloor || kind == TilePit || kind == TileSlow; }

void drawComplexFloor(const TileView& view, int32_t col, int32_t row) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const int32_t seed = static_cast<int32_t>(view.map->seed);
    // The shade runs from 0.92 to 1.04, and odd checker cells add 0.035, which gives at most
    // 1.075.
    float shade = h16(hash3(col, row, seed)) * 0.12f + 0.92f;
    if ((col + row) & 1) shade += 0.035f;
    const Color c = scaleColor(complexFloorBase(view.roomOf(col, row)), shade);
    // The 39 x 39 plate over the 40 x 40 one leaves a dark seam on the right and bottom.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(c, 0.78f));
    fillRect(x, y, 39.0f, 39.0f, c);
    // A differently mixed seed keeps the decal hash apart from the shade hash.
    const uint32_t t = hash3(col, row, static_cast<int32_t>(view.map->seed ^ 0xC1u));
    // About 9 in 100 floor tiles get a decal, and never one under a prop.
    if (t % 100u < 9u && !view.hasProp(col, row)) drawFloorDecal(view, t, x, y);
    // The wall shadow is drawn last so it lies over the plate and any decal.
    view.drawWallShadow(col, row);
}

void drawComplexWater(const TileView& view, int32_t col, int32_t row) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    fillRect(x, y, 40.0f, 40.0f, 0xFF5A4014u);
    // The phase advances 1.6 per clock unit, and each tile adds an offset of up to about 2π. That
    // offset comes from a hash with the fixed seed 5, so it is the same in every map.
    const float v = 1.6f * view.clock + h16(hash3(col, row, 5)) * 6.28f;
    // Ripple alpha swings between 0.16 and 0.40.
    const Color ripple = withAlpha(0xFFFFD87Fu, 0.28f + 0.12f * std::sin(1.3f * v));
    // Two streaks rest near y + 10 and y + 28, and each sways up to 5 pixels sideways and 3 pixels
    // vertically.
    for (int32_t i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        fillRect(std::trunc(x + 6.0f + 5.0f * std::sin(2.0f * fi + 0.7f * v)),
                 std::trunc(y + 10.0f + 18.0f * fi + 3.0f * std::sin(fi + v)), 16.0f, 2.0f, ripple);
    }
    drawSlowGroundRims(*view.map, col, row, withAlpha(0xFFFFE38Fu, 0.4f));
}

// A rim strip goes only on sides whose neighbour is not TileSlow, so a patch of such tiles gets
// one outline around its border rather than one per tile. The top strip is 3 pixels thick and the
// others are 2.
void drawSlowGroundRims(const TileMap& map, int32_t col, int32_t row, Color rim) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    if (map.tileAt(col, row - 1) != TileSlow) fillRect(x, y, 40.0f, 3.0f, rim);
    if (map.tileAt(col, row + 1) != TileSlow) fillRect(x, y + 38.0f, 40.0f, 2.0f, rim);
    if (map.tileAt(col - 1, row) != TileSlow) fillRect(x, y, 2.0f, 40.0f, rim);
    if (map.tileAt(col + 1, row) != TileSlow) fillRect(x + 38.0f, y, 2.0f, 40.0f, rim);
}

void drawPitCell(const TileView& view, int32_t col, int32_t row, const PitColors& colors) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    fillRect(x, y, 40.0f, 40.0f, colors.fill);
    // Only the top row of a pit gets the gradient back wall, which fades from backWall into the
    // fill colour.
    if (map.tileAt(col, row - 1) != TilePit) {
        // The lit inner back wall under the pit's upper edge.
        fillRectGradientV(x, y, 40.0f, 18.0f, colors.backWall, colors.fill);
        fillRect(x, y, 40.0f, 2.0f, colors.backWallEdge);
    }
    if (map.tileAt(col, row + 1) != TilePit) fillRect(x, y + 38.0f, 40.0f, 2.0f, colors.rim);
    if (map.tileAt(col - 1, row) != TilePit) fillRect(x, y, 2.0f, 40.0f, colors.rim);
    if (map.tileAt(col + 1, row) != TilePit) fillRect(x + 38.0f, y, 2.0f, 40.0f, colors.rim);
}

// A void tile beside a wall on any of its four sides draws fascia for each such side plus at most
// one fixture, then returns. Other void tiles only draw pipe elbows toward diagonal walls.
void drawComplexVoid(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const bool above = map.tileAt(col, row - 1) == TileWall;
    const bool below = map.tileAt(col, row + 1) == TileWall;
    const bool left = map.tileAt(col - 1, row) == TileWall;
    const bool right = map.tileAt(col + 1, row) == TileWall;
    const Color pipe = 0xFF49352Bu;
    if (above || below || left || right) {
        // Fascia gradients fade into the theme clear colour, so their far edge matches the empty
        // void.
        const Color b = view.view->theme->clearColor;
        const uint32_t f = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x9Eu));
        if (above) {
            fillRectGradientV(x, y, 40.0f, 30.0f, 0xFF30211Au, b);
            fillRect(x, y, 40.0f, 2.0f, 0xFF47342Au);
            fillRect(x, y + 5.0f, 40.0f, 4.0f, pipe);
            fillRect(x, y + 5.0f, 40.0f, 1.0f, 0xFF6F5244u);
            for (uint32_t i = 0; i < 3; ++i) {
                // A drip is skipped when (f >> i) % 3 is 0. Drip lengths run from 14 to 29 pixels,
                // taken from 4-bit fields of f.
                if ((f >> i) % 3u == 0) continue;
                fillRectGradientV(x + 6.0f + 13.0f * static_cast<float>(i), y + 9.0f, 2.0f,
                                  static_cast<float>((f >> (4 * i)) & 15u) + 14.0f, 0xFF30221Bu, b);
            }
        }
        if (below) {
            fillRectGradientV(x, y + 18.0f, 40.0f, 22.0f, b, 0xFF211611u);
            fillRect(x, y + 27.0f, 40.0f, 5.0f, pipe);
            fillRect(x, y + 27.0f, 40.0f, 1.5f, 0xFF6F5244u);
            fillRect(x, y + 35.0f, 40.0f, 2.5f, 0xFF30221Bu);
            // f & 3 picks at most one bracket: 0 for below, 1 for right, 2 for left, and 3 for
            // none.
            if ((f & 3u) == 0) fillRect(x + 14.0f, y + 25.0f, 4.0f, 9.0f, 0xFF664B3Du);
        }
        if (right) {
            fillRectGradientH(x + 18.0f, y, 22.0f, 40.0f, b, 0xFF211611u);
            fillRect(x + 27.0f, y, 5.0f, 40.0f, pipe);
            fillRect(x + 27.0f, y, 1.5f, 40.0f, 0xFF6F5244u);
            fillRect(x + 35.0f, y, 2.5f, 40.0f, 0xFF30221Bu);
            if ((f & 3u) == 1) fillRect(x + 25.0f, y + 14.0f, 9.0f, 4.0f, 0xFF664B3Du);
        }
        if (left) {
            fillRectGradientH(x, y, 22.0f, 40.0f, 0xFF211611u, b);
            fillRect(x + 8.0f, y, 5.0f, 40.0f, pipe);
            fillRect(x + 8.0f, y, 1.5f, 40.0f, 0xFF6F5244u);
            fillRect(x + 2.5f, y, 2.5f, 40.0f, 0xFF30221Bu);
            if ((f & 3u) == 2) fillRect(x + 6.0f, y + 20.0f, 9.0f, 4.0f, 0xFF664B3Du);
        }
        // One fixture, on the first fascia of: below, above, then right or left.
        float fx, fy;
        if (below) {
            fx = x + 24.0f;
            fy = y + 29.5f;
        } else if (above) {
            fx = x + 24.0f;
            fy = y + 7.0f;
        } else {
            fx = x + (right ? 29.5f : 10.5f);
            fy = y + 22.0f;
        }
        drawComplexFixture(view, f, fx, fy);
        return;
    }
    // The pipe turns around the outer corners of diagonal walls.
    if (map.tileAt(col + 1, row + 1) == TileWall) {
        fillRect(x + 27.0f, y + 27.0f, 13.0f, 5.0f, pipe);
        fillRect(x + 27.0f, y + 27.0f, 5.0f, 13.0f, pipe);
    }
    if (map.tileAt(col - 1, row + 1) == TileWall) {
        fillRect(x, y + 27.0f, 13.0f, 5.0f, pipe);
        fillRect(x + 8.0f, y + 27.0f, 5.0f, 13.0f, pipe);
    }
    if (map.tileAt(col + 1, row - 1) == TileWall) {
        fillRect(x + 27.0f, y + 5.0f, 13.0f, 4.0f, pipe);
        fillRect(x + 27.0f, y, 5.0f, 9.0f, pipe);
    }
    if (map.tileAt(col - 1, row - 1) == TileWall) {
        fillRect(x, y + 5.0f, 13.0f, 4.0f, pipe);
        fillRect(x + 8.0f, y, 5.0f, 9.0f, pipe);
    }
}

void drawComplexWall(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t seed = map.seed;
    // Each wall block's brightness varies from 0.94 to 1.04 by hash.
    const Color e = scaleColor(0xFF664B3Du, h16(hash3(col, row, static_cast<int32_t>(seed ^ 0x77u))) * 0.1f + 0.94f);
    fillRect(x, y, 40.0f, 40.0f, e);
    const TileKind above = map.tileAt(col, row - 1);
    // The top edge is highlighted only when the tile above is inside the map and is neither wall
    // nor void.
    if (map.inside(col, row - 1) && above != TileWall && above != TileVoid) fillRect(x, y, 40.0f, 3.0f, scaleColor(e, 1.35f));
    // The left edge facing open ground is brightened and the right edge is darkened.
    if (isOpenTile(map.tileAt(col - 1, row))) fillRect(x, y, 2.0f, 40.0f, scaleColor(e, 1.15f));
    if (isOpenTile(map.tileAt(col + 1, row))) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(e, 0.8f));
    // A wall with no open tile below shows only its top surface, and about 1 in 7 of those gets an
    // outlined panel.
    if (!isOpenTile(map.tileAt(col, row + 1))) {
        // The top of the wall mass: now and then a panel.
        if (hash3(col, row, static_cast<int32_t>(seed ^ 9u)) % 7u == 0)
            outlineRect(x + 6.0f, y + 6.0f, 28.0f, 28.0f, scaleColor(e, 0.82f));
        return;
    }
    // A wall with open ground below gets a darker front face over its lower 15 pixels, topped by a
    // lighter 2-pixel lip.
    fillRect(x, y + 25.0f, 40.0f, 15.0f, scaleColor(e, 0.52f));
    fillRect(x, y + 25.0f, 40.0f, 2.0f, scaleColor(e, 0.72f));
    const uint32_t h = hash3(col, row, static_cast<int32_t>(seed));
    // One front face in five gets a lamp strip. It flickers only when bits 8 and 9 of h are both
    // clear, which is a quarter of the lamps.
    if (h % 5u != 0) return;
    const bool flickers = (h & 0x300u) == 0;
    const float b = flickers ? lampFlicker(view.clock, h) : 1.0f;
    fillRect(x + 8.0f, y + 31.0f, 24.0f, 3.0f, withAlpha(0xFFFFD966u, flickers ? 0.45f * b : 0.25f));
    // Steady lamps stop here, with no spark spot and no glow.
    if (!flickers) return;
    view.addSparkSpot(Vec2{x + 20.0f, y + 32.5f});
    // The glow appears only while the flicker brightness is above 0.5, centred just past the
    // tile's bottom edge so it falls on the floor below.
    if (b > 0.5f) view.addGlow(Vec2{x + 20.0f, y + 40.5f}, 26.0f, withAlpha(0xFFFFD966u, 0.1f));
}
