// The lab's floors: each kind of room, and each decoration template of the main-path rooms, has
// its own tiling, colours and grime; corridors have worn plates with painted edge lines. Value
// noise lays grime over the level, hazard stripes mark the edges of pits, and a few cells carry
// litter.
#include <algorithm>
#include <cmath>

#include "art/lab/lab_art_class.h"

namespace art {

namespace {

// Colour that grime blends toward in all four floor patterns; at grime 0 each pattern keeps its
// own colours.
constexpr Color kDarkTint = 0xff1d272bu;
constexpr Color kHazardYellow = 0xff2ab4d9u;

// floorStyle returns this for any cell that lies in no room; the styles below are picked by room
// kind.
constexpr LabFloorStyle kCorridorFloor{4, 0xff3f433au, 0xff43473fu, 0xff252722u, 0.9f};
constexpr LabFloorStyle kStartFloor{0, 0xff5c604du, 0xff575f58u, 0xff2e302au, 0.35f};
constexpr LabFloorStyle kSideFloor{1, 0xff365057u, 0xff2e4346u, 0xff162225u, 0.5f};
constexpr LabFloorStyle kSecretFloor{0, 0xff39282fu, 0xff442e38u, 0xff1c1116u, 0.3f};
constexpr LabFloorStyle kLastFloor{1, 0xff3c3e4au, 0xff35343au, 0xff19191eu, 0.7f};
// Main-path rooms by decoration template; templates past the table take its last row.
constexpr LabFloorStyle kTemplateFloors[5] = {
    {1, 0xff565a48u, 0xff505a58u, 0xff2a2c26u, 0.8f},
    {2, 0xff454a49u, 0xff4c5555u, 0xff272b2au, 1.0f},
    {0, 0xff545c58u, 0xff595e4cu, 0xff2b2e29u, 0.7f},
    {3, 0xff49483eu, 0xff535248u, 0xff27251fu, 0.8f},
    {0, 0xff585c4au, 0xff595f55u, 0xff2d2f27u, 0.7f},
};

// Each hash here XORs this seed with its own constant, so grime noise, tile cracks, slab specks,
// corridor scuffs and litter vary independently at the same cell.
uint32_t seedOf(const ArtView& view) { return view.map->seed; }

// Wall, void or outside the map: what a corridor paints its edge lines against.
bool closed(const TileMap& map, int32_t col, int32_t row) {
    const TileKind k = map.tileAt(col, row);
    return k == TileWall || k == TileVoid;
}

// Draws the cell as four 18.5 px tiles over a grout fill of c3. Counting the neighbouring cell's
// edge, this leaves 1.5 px grout lines everywhere. e picks the quarter: bit 0 gives the column and
// bit 1 the row, so e = 2 is the bottom-left tile.
void drawTilePattern(const LabFloorStyle& style, int32_t col, int32_t row, uint32_t seed, float grime) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    fillRect(x, y, 40.0f, 40.0f, lerpColor(style.c3, kDarkTint, 0.5f * grime));
    for (int32_t e = 0; e < 4; ++e) {
        const int32_t sx = e & 1;
        const int32_t sy = e >> 1;
        const float u = x + 1.0f + 20.0f * static_cast<float>(sx);
        const float v = y + 1.0f + 20.0f * static_cast<float>(sy);
        // Hashing the tile's own coordinates (2*col+sx, 2*row+sy) gives each quarter its own r, so
        // missing, cracked and chipped tiles are chosen per tile rather than per cell.
        const uint32_t r = LabArt::hashFinalize32(hash3(2 * col + sx, 2 * row + sy, static_cast<int32_t>(seed ^ 0x7113u)));
        if (r % 131u == 0) {  // a missing tile
            fillRect(u, v, 18.5f, 18.5f, lerpColor(style.c3, 0xff3c4445u, 0.5f));
            // The hole takes the grout tone and one small fragment, offset 0 to 8 px on each axis
            // by bits 8 and 12 of r; continue skips the shading and cracks below.
            fillRect(u + 3.0f + static_cast<float>((r >> 8) % 9u), v + 4.0f + static_cast<float>((r >> 12) % 9u), 4.0f, 3.0f,
                     scaleColor(style.c1, 0.8f));
            continue;
        }
        // Pattern 1 checkerboards the tiles inside a cell: c1 goes on the top-right and
        // bottom-left quarters, where sx^sy is 1. Other patterns use c1 for most tiles and c2
        // where r is a multiple of 9, about one tile in nine.
        Color c = style.pattern == 1 ? ((sx ^ sy) == 1 ? style.c1 : style.c2) : (r % 9u == 0 ? style.c2 : style.c1);
        // Each tile gets its own brightness and its own hashed share of grime, so grimy areas look
        // patchy rather than evenly dark.
        c = scaleColor(c, LabArt::byteUnit(r, 4) * 0.1f + 0.88f);
        c = lerpColor(c, kDarkTint, (LabArt::byteUnit(r, 12) * 0.3f + 0.2f) * grime);
        fillRect(u, v, 18.5f, 18.5f, c);
        // One-pixel lighter strip along each tile's top edge.
        fillRect(u, v, 18.5f, 1.0f, scaleColor(c, 1.13f));
        // Residues 0 and 1 of r mod 29 exclude each other, so about one tile in 29 is cracked and
        // another one in 29 is chipped, never both.
        if (r % 29u == 0) {  // cracked
            const Vec2 p1{u + 7.0f + LabArt::byteUnit(r, 20) * 5.0f, v + 9.0f};
            drawLine(Vec2{u + 2.0f + LabArt::byteUnit(r, 16) * 6.0f, v + 0.5f}, p1, 1.0f, withAlpha(kBlack, 0.45f));
            drawLine(p1, Vec2{p1.x - 2.0f, v + 18.0f}, 1.0f, withAlpha(kBlack, 0.4f));
            // r >> 24 is the top byte, 0 to 255, so this branch ends between v + 5 and v + 13 on
            // the tile's right side.
            drawLine(p1, Vec2{u + 18.0f, v + 5.0f + static_cast<float>(r >> 24) / 255.0f * 8.0f}, 0.8f,
                     withAlpha(kBlack, 0.35f));
        } else if (r % 29u == 1) {  // a chipped corner
            fillTriangle(Vec2{u, v}, Vec2{u + 7.0f, v}, Vec2{u, v + 6.0f}, scaleColor(style.c3, 1.1f));
        }
    }
}

// Pattern 2 lays slabs of 2 x 2 cells with seams and specks, occasional stains, and faint stripes
// tied to the room's columns.
void drawSlabs(const LabFloorStyle& style, const Room& room, int32_t col, int32_t row, uint32_t seed, float grime) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    // g is finalized and drives the specks and stains; n is the raw hash3 and only jitters
    // brightness.
    const uint32_t g = LabArt::hashFinalize32(hash3(col, row, static_cast<int32_t>(seed ^ 0xc0cu)));
    const uint32_t n = hash3(col, row, static_cast<int32_t>(seed));
    // Slabs of 2 x 2 cells alternate; the arithmetic shift halves toward minus infinity.
    Color c = (((col >> 1) + (row >> 1)) & 1) ? style.c1 : style.c2;
    c = scaleColor(c, LabArt::low16Unit(n) * 0.07f + 0.95f);
    c = lerpColor(c, kDarkTint, 0.45f * grime);
    fillRect(x, y, 40.0f, 40.0f, c);
    // Seams go on the left of even columns and the top of even rows only, so together they outline
    // each 2 x 2 slab.
    if ((col & 1) == 0) fillRect(x, y, 1.5f, 40.0f, style.c3);
    if ((row & 1) == 0) fillRect(x, y, 40.0f, 1.5f, style.c3);
    // Three 2 px specks are placed from 6-bit windows of g, each offset 0 to 31 px, so they stay
    // within x + 4 to x + 35. The middle speck is lighter and the others darker.
    for (uint32_t k = 0; k < 3; ++k)
        fillRect(x + 4.0f + static_cast<float>((g >> (6 * k)) & 31u), y + 4.0f + static_cast<float>((g >> (6 * k + 3)) & 31u),
                 2.0f, 2.0f, scaleColor(c, k == 1 ? 1.15f : 0.8f));
    // A faint stripe marks the right edge of every fourth column counted from room.x, except the
    // room's last column. With room.x = 10 and room.w = 8, column 13 gets one. Column 17 has
    // wrapMod 3 but is the last column (10 + 8 - 1), so it gets none.
    if (LabArt::wrapMod(col - room.x, 4) == 3 && col < room.x + room.w - 1)
        fillRect(x + 37.0f, y, 3.0f, 40.0f, withAlpha(kHazardYellow, 0.16f));
    // About one cell in 23 gets a soft dark stain with radius 6 plus 6 times byteUnit.
    if (g % 23u == 0)
        fillCircle(Vec2{x + 12.0f + static_cast<float>((g >> 5) & 15u), y + 14.0f + static_cast<float>((g >> 9) % 14u)},
                   LabArt::byteUnit(g, 12) * 6.0f + 6.0f, withAlpha(kBlack, 0.14f));
}

// Pattern 3 draws a plate inset 1 px into a c3 border, checkerboarded by the parity of col ^ row,
// with four raised ridges and four corner rivets.
void drawTreadPlate(const LabFloorStyle& style, int32_t col, int32_t row, uint32_t seed, float grime) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t n = hash3(col, row, static_cast<int32_t>(seed));
    Color c = ((col ^ row) & 1) ? style.c1 : style.c2;
    c = scaleColor(c, LabArt::low16Unit(n) * 0.08f + 0.95f);
    c = lerpColor(c, kDarkTint, 0.35f * grime);
    fillRect(x, y, 40.0f, 40.0f, style.c3);
    fillRect(x + 1.0f, y + 1.0f, 38.0f, 38.0f, c);
    for (int32_t i = 0; i < 4; ++i) {
        // The top-left and bottom-right quarters (i 0 and 3) lean at +0.785 rad and the other two
        // at -0.785 rad, so diagonally opposite ridges match.
        const float angle = (i == 0 || i == 3) ? 0.785f : -0.785f;
        fillRotatedRect(Vec2{x + 10.0f + 20.0f * static_cast<float>(i & 1), y + 10.0f + 20.0f * static_cast<float>(i >> 1)},
                        10.0f, 2.0f, angle, scaleColor(c, 1.18f));
    }
    // Rivets sit 4 px in from each corner.
    for (int32_t i = 0; i < 4; ++i)
        fillCircle(Vec2{x + 4.0f + 32.0f * static_cast<float>(i & 1), y + 4.0f + 32.0f * static_cast<float>(i >> 1)}, 1.3f,
                   scaleColor(c, 1.3f));
}

// Corridor plates hash map.seed directly. The 39 x 39 plate leaves a 1 px c3 line only on the
// right and bottom, so each join between plates gets one line.
void drawCorridorFloor(const LabFloorStyle& style, const TileMap& map, int32_t col, int32_t row, float grime) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t g = LabArt::hashFinalize32(hash3(col, row, static_cast<int32_t>(map.seed ^ 0x11fu)));
    const uint32_t n = hash3(col, row, static_cast<int32_t>(map.seed));
    Color c = ((col + row) & 1) ? style.c1 : style.c2;
    c = scaleColor(c, LabArt::low16Unit(n) * 0.07f + 0.95f);
    c = lerpColor(c, kDarkTint, 0.5f * grime);
    fillRect(x, y, 40.0f, 40.0f, style.c3);
    fillRect(x, y, 39.0f, 39.0f, c);
    // One cell in three gets a faint scuff at a hashed angle of up to 3 times byteUnit radians.
    if (g % 3u == 0)
        fillRotatedRect(Vec2{x + 20.0f, y + 20.0f}, 16.0f, 2.0f, LabArt::byteUnit(g, 4) * 3.0f, withAlpha(kBlack, 0.12f));
    const Color line = withAlpha(kHazardYellow, 0.2f);
    if (closed(map, col, row - 1)) fillRect(x, y + 6.0f, 40.0f, 2.5f, line);
    if (closed(map, col, row + 1)) fillRect(x, y + 31.5f, 40.0f, 2.5f, line);
    if (closed(map, col - 1, row)) fillRect(x + 6.0f, y, 2.5f, 40.0f, line);
    if (closed(map, col + 1, row)) fillRect(x + 31.5f, y, 2.5f, 40.0f, line);
}

}  // namespace

LabFloorStyle LabArt::floorStyle(const TileMap& map, int32_t roomIndex) {
    // Negative or out-of-range indices get the corridor style.
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= map.rooms.size()) return kCorridorFloor;
    const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
    switch (room.kind) {
    case RoomStart:
        return kStartFloor;
    case RoomSide:
        return kSideFloor;
    case RoomSecret:
        return kSecretFloor;
    case RoomLast:
        return kLastFloor;
    default:
        // Kinds not listed above fall through to the template table, and std::min caps the index,
        // so templateIndex 7 reads row 4.
        return kTemplateFloors[std::min<uint32_t>(room.templateIndex, 4u)];
    }
}

// Draw order matters: pattern first, then pit stripes, then litter, then the wall shadow over all
// of it.
void LabArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const int32_t room = view.roomAt(col, row);
    const LabFloorStyle style = floorStyle(map, room);
    // Grime is zero where the noise (scale 170, own seed) is at or below 0.3 and saturates near
    // 0.89; the result is scaled by the style's grime. Noise 0.6 gives (0.6 - 0.3) * 1.7 = 0.51,
    // times 0.9 for a corridor is 0.459.
    const float grime =
        std::clamp((valueNoise(x, y, 170.0f, seedOf(view) ^ 0x6du) - 0.3f) * 1.7f, 0.0f, 1.0f) * style.grime;
    switch (style.pattern) {
    case 2:
        // drawSlabs gets the cell's room so its stripe spacing follows the room's left edge and
        // stops at its right edge.
        drawSlabs(style, map.rooms[static_cast<size_t>(room)], col, row, seedOf(view), grime);
        break;
    case 3:
        drawTreadPlate(style, col, row, seedOf(view), grime);
        break;
    case 4:
        drawCorridorFloor(style, map, col, row, grime);
        break;
    default:
        drawTilePattern(style, col, row, seedOf(view), grime);
        break;
    }
    // A 5 px band goes on each side that borders a pit, drawn over the floor pattern so it shows
    // on any style.
    if (map.tileAt(col, row - 1) == TilePit) drawHazardStripes(x, y, 40.0f, 5.0f, 0.55f);
    if (map.tileAt(col, row + 1) == TilePit) drawHazardStripes(x, y + 35.0f, 40.0f, 5.0f, 0.55f);
    if (map.tileAt(col - 1, row) == TilePit) drawHazardStripes(x, y, 5.0f, 40.0f, 0.55f);
    if (map.tileAt(col + 1, row) == TilePit) drawHazardStripes(x + 35.0f, y, 5.0f, 40.0f, 0.55f);
    // Only cells without a prop get litter; outside marks cells in no room, which get it slightly
    // less often.
    if (map.propAt(col, row) < 0) drawFloorLitter(view, col, row, room < 0);
    // The wall shadow comes last so it also lies over the stripes and litter.
    view.drawWallShadow(col, row);
}

// Hashes whether and what litter to draw: b mod 100 must be below 10 in rooms or below 8 outside.
// a is a hashed orientation, d its direction, m the perpendicular, and p an anchor 10 to 29 px
// into the cell.
void LabArt::drawFloorLitter(const ArtView& view, int32_t col, int32_t row, bool outside) {
    const uint32_t b = hashFinalize32(hash3(col, row, static_cast<int32_t>(seedOf(view) ^ 0x11cu)));
    if (b % 100u >= (outside ? 8u : 10u)) return;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const float a = byteUnit(b, 3) * kTwoPi;
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 m{-d.y, d.x};
    const Vec2 p{x + 10.0f + static_cast<float>((b >> 7) % 20u), y + 10.0f + static_cast<float>((b >> 12) % 20u)};
    // Bits 17 to 19 pick the kind; values 1 and 2 both fall to the default spill, so spills are
    // twice as common as each other kind.
    switch ((b >> 17) & 7u) {
    case 7:  // a drain
        fillCircle(p, 7.0f, 0xff20221eu);
        fillCircle(p, 5.5f, 0xff0d0e0cu);
        for (int32_t i = -1; i <= 1; ++i) fillRect(p.x - 5.0f, p.y - 0.6f + 2.5f * static_cast<float>(i), 10.0f, 1.2f, 0xff3c403au);
        // About half the drains (bit 9 clear) also register a steam vent at their centre.
        if (!(b & 0x200u)) view.addSteamVent(p);
        break;
    case 0: {  // cracks
        const Color c = withAlpha(kBlack, 0.42f);
        const Vec2 e = frame(p, d, 9.0f, m, -4.0f);
        drawLine(frame(p, d, -13.0f, m, 3.0f), p, 1.5f, c);
        drawLine(p, e, 1.3f, c);
        drawLine(e, frame(p, d, 15.0f, m, 0.0f), 1.0f, c);
        drawLine(p, frame(p, d, 2.0f, m, 8.0f), 1.0f, c);
        break;
    }
    case 3:  // papers
        fillRotatedRect(p, 8.0f, 10.0f, a, withAlpha(0xffbeccc9u, 0.5f));
        fillRotatedRect(frame(p, d, 6.0f, m, 3.0f), 8.0f, 10.0f, a + 0.6f, withAlpha(0xffa8b8b4u, 0.45f));
        fillRotatedRect(frame(p, d, 6.0f, m, 2.0f), 5.0f, 1.0f, a + 0.6f, withAlpha(0xff4c5450u, 0.4f));
        break;
    case 4: {  // glass shards with a glint that comes and goes
        for (int32_t i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            const float reach = 3.0f * fi + 2.0f;
            const Vec2 corner{p.x + reach * std::cos(a + 1.7f * fi), p.y + reach * std::sin(a + 1.7f * fi)};
            const float e = a + 2.3f * fi;
            fillTriangle(corner, Vec2{corner.x + 5.0f * std::cos(e), corner.y + 5.0f * std::sin(e)},
                         Vec2{corner.x - 3.0f * std::sin(e), corner.y + 3.0f * std::cos(e)}, withAlpha(0xfff2efcfu, 0.4f));
        }
        // Glint alpha is 0.2 + 0.6 s³ with s clamped at zero. s = 0.5 gives 0.275 and s = 1 gives
        // 0.8, so the glint flashes briefly near each peak. The 3a term puts shards of different
        // angles out of step.
        const float s = std::max(0.0f, std::sin(1.3f * view.clock + 3.0f * a));
        fillCircle(add(p, mul(d, 3.0f)), 1.2f, withAlpha(kWhite, 0.6f * s * s * s + 0.2f));
        break;
    }
    case 5: {  // a loose cable, sparking at its bare end now and then
        Vec2 previous = frame(p, d, -18.0f, m, 0.0f);
        for (int32_t i = 1; i <= 5; ++i) {
            const float fi = static_cast<float>(i);
            // Five segments run from -18 to +17 along d (7 * 5 - 18 = 17) and wave up to 4 px
            // across it.
            const Vec2 point = frame(p, d, 7.0f * fi - 18.0f, m, 4.0f * std::sin(1.7f * fi + a));
            drawLine(previous, point, 2.6f, 0xff161714u);
            previous = point;
        }
        fillCircle(previous, 1.8f, 0xff3a70b0u);
        // About a third of cables, chosen by the bits from 9 up, spark at the bare end.
        if ((b >> 9) % 3u == 0) view.addSparkSpot(previous);
        break;
    }
    case 6:  // torn tape
        for (int32_t i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            // Pieces alternate hazard yellow and dark; the sideways offset 0.4 i² (0, 0.4, 1.6,
            // 3.6) curls the strip.
            fillRotatedRect(frame(p, d, 6.0f * fi - 9.0f, m, 0.4f * fi * fi), 6.0f, 4.0f, a + 0.08f * fi,
                            withAlpha((i & 1) ? 0xff0f1415u : kHazardYellow, 0.4f));
        }
        break;
    default: {  // a chemical spill
        constexpr Color kSpill[4] = {0xff3ae07bu, 0xff3ad2e8u, 0xffe05aa0u, 0xffe0d83au};
        // Bits 5 and 6 choose one of four tints; the translucent blobs overlap so colour builds
        // where they cross.
        const Color c = kSpill[(b >> 5) & 3u];
        fillCircle(p, 8.0f, withAlpha(c, 0.2f));
        fillCircle(frame(p, d, 7.0f, m, 0.0f), 5.5f, withAlpha(c, 0.2f));
        fillCircle(frame(p, d, 2.0f, m, -6.0f), 4.0f, withAlpha(c, 0.18f));
        fillCircle(frame(p, d, 12.0f, m, 3.0f), 1.8f, withAlpha(c, 0.25f));
        fillCircle(Vec2{p.x - 2.0f, p.y - 3.0f}, 2.0f, withAlpha(kWhite, 0.16f));
        break;
    }
    }
}

}  // namespace art
