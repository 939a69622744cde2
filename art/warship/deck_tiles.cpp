// The level's own cells as the decks of a warship: plated, planked or tread-plate floors by room,
// grating in the corridors, flooded deck on slow ground, hatches or burning shafts for pits, and
// riveted bulkheads for walls.
#include <cmath>
#include <string>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"
#include "render/font.h"
#include "world/tile_view.h"

namespace art {

namespace {

using warship::low16Fraction;
using warship::saltedHash;

// Deck palette; the floor styles from roomDeckStyle map to kPlanks (style 1), kTreadPlate (2),
// kTreadPlateSecret (3) and kPlating or kPlatingLastRoom (0).
constexpr Color kPlating = 0xff69625au;
constexpr Color kPlatingLastRoom = 0xff59585du;
constexpr Color kTreadPlate = 0xff605a53u;
constexpr Color kTreadPlateSecret = 0xff4f4344u;
constexpr Color kPlankDark = 0xff50687au;
constexpr Color kPlankLight = 0xff6d767au;
constexpr Color kCaulking = 0xff1b232au;
constexpr Color kGratingBase = 0xff2d2822u;
constexpr Color kGratingSlats = 0xff6a6158u;
constexpr Color kPitShadow = 0xff0d1014u;
constexpr Color kFloodWater = 0xff93752fu;
constexpr Color kFloodShimmer = 0xffeed88au;
constexpr Color kFloodStreaks = 0xfffaf0c2u;
constexpr Color kBulkhead = 0xff938a81u;
constexpr Color kBulkheadFace = 0xff554e46u;
constexpr Color kLifeRingRed = 0xff2a6aeeu;
constexpr Color kCorrosion = 0xff2c4a7au;
constexpr Color kShadowBlack = 0xff000000u;

// Each cell is 40 by 40 units in world space.
float cellX(int32_t col) { return static_cast<float>(col) * 40.0f; }
float cellY(int32_t row) { return static_cast<float>(row) * 40.0f; }

bool isWall(const TileMap& map, int32_t col, int32_t row) { return map.tileAt(col, row) == TileWall; }

// A pit cell whose look is the burning shaft (as opposed to an open hatch).
bool isShaftPit(const TileMap& map, int32_t col, int32_t row) {
    if (map.tileAt(col, row) != TilePit) return false;
    // A room index that roomHasHatchPits rejects, negative or past the room list, counts as having
    // no hatches. Such pits therefore draw as shafts.
    return !WarshipArt::roomHasHatchPits(map, checkedRoomAt(map, col, row));
}

// Wall cells along the outside of one pair of a rectangle's edges: above and below it (across)
// or left and right of it.
int32_t wallsAlongEdges(const TileMap& map, const Corridor& c, bool aboveAndBelow) {
    // Each wall cell adds 1 through bool-to-int promotion. Example: a 3 by 1 corridor with walls
    // along its full top and bottom and at both ends scores 6 across and 2 beside.
    int32_t n = 0;
    if (aboveAndBelow) {
        for (int32_t col = c.x; col < c.x + c.w; ++col) n += isWall(map, col, c.y - 1) + isWall(map, col, c.y + c.h);
    } else {
        for (int32_t row = c.y; row < c.y + c.h; ++row) n += isWall(map, c.x - 1, row) + isWall(map, c.x + c.w, row);
    }
    return n;
}

// Whether the grating of a corridor cell runs left to right. The first corridor rectangle holding
// the cell decides for all its cells: a long one runs along its length; a square one (a corridor
// as long as it is wide) runs between its open ends, the walls closing its other two edges, so
// its middle row never turns crosswise. A cell in no recorded corridor runs along whatever walls
// close it above or below.
bool gratingRunsHorizontally(const TileMap& map, int32_t col, int32_t row) {
    // Only the first matching corridor counts, even where recorded corridors overlap.
    for (const Corridor& c : map.corridors) {
        if (col < c.x || row < c.y || col >= c.x + c.w || row >= c.y + c.h) continue;
        if (c.w != c.h) return c.w > c.h;
        // A tie counts as vertical. Example: a 2 by 2 corridor walled above and below (4) and open
        // at both ends (0) gives 4 > 0, so it runs horizontally.
        return wallsAlongEdges(map, c, true) > wallsAlongEdges(map, c, false);
    }
    return isWall(map, col, row - 1) || isWall(map, col, row + 1);
}

// Corridor grating: slats across the walking direction, rails, and hazard trim along the walls.
void drawGrating(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    const bool horizontal = gratingRunsHorizontally(map, col, row);

    fillRect(x, y, 40.0f, 40.0f, kGratingBase);
    // Each cell's slats get their own shade, 0.94 to 1.02 of the base, so a long corridor shows a
    // faint patchwork.
    const Color slat = scaleColor(kGratingSlats, 0.94f + 0.08f * low16Fraction(saltedHash(col, row, map.seed, 0x6au)));
    const Color rail = scaleColor(kGratingSlats, 0.82f);
    // Eight slats 2.2 wide sit at offsets 2, 7, ..., 37. They are vertical strips when the
    // corridor runs horizontally, so they lie across the walking direction.
    for (int32_t i = 0; i < 8; ++i) {
        const float at = 2.0f + 5.0f * static_cast<float>(i);
        if (horizontal)
            fillRect(x + at, y, 2.2f, 40.0f, slat);
        else
            fillRect(x, y + at, 40.0f, 2.2f, slat);
    }
    // The rails follow the walking direction: one heavy rail at the cell edge and a lighter one at
    // the middle (19). A thin line on the crossing edge marks where one cell ends and the next
    // begins.
    if (horizontal) {
        fillRect(x, y, 40.0f, 2.5f, rail);
        fillRect(x, y + 19.0f, 40.0f, 1.5f, scaleColor(rail, 0.9f));
        fillRect(x, y, 1.5f, 40.0f, rail);
    } else {
        fillRect(x, y, 2.5f, 40.0f, rail);
        fillRect(x + 19.0f, y, 1.5f, 40.0f, scaleColor(rail, 0.9f));
        fillRect(x, y, 40.0f, 1.5f, rail);
    }
    // Hazard trim is drawn last, 4 units deep on every side that touches a wall, over the slats
    // and rails.
    const Color trim = withAlpha(WarshipArt::kHazardYellow, 0.75f);
    if (isWall(map, col, row - 1)) fillRect(x, y, 40.0f, 4.0f, trim);
    if (isWall(map, col, row + 1)) fillRect(x, y + 36.0f, 40.0f, 4.0f, trim);
    if (isWall(map, col - 1, row)) fillRect(x, y, 4.0f, 40.0f, trim);
    if (isWall(map, col + 1, row)) fillRect(x + 36.0f, y, 4.0f, 40.0f, trim);
}

// A wooden deck: boards of 8 units running three cells long, their joints staggered.
void drawPlanks(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    // The base tone comes from value noise over world coordinates at scale 210, so it drifts
    // smoothly across many cells rather than changing per cell.
    const Color base = lerpColor(kPlankDark, kPlankLight, 0.15f + 0.55f * valueNoise(x, y, 210.0f, map.seed ^ 0x7eu));
    for (int32_t i = 0; i < 5; ++i) {
        const float by = y + 8.0f * static_cast<float>(i);
        // Room cells lie inside the map, so o is never negative and / and % are floor division.
        const int32_t k = row * 5 + i;
        // k numbers every 8-unit board row across the whole map. o = col + 2k shifts each board
        // row by two cells; with e = o mod 3, joints fall on cells where e == 0, every third
        // column. Example: board row k = 0 has joints at col 0, 3, 6, and k = 1 (o = col + 2) has
        // them at col 1, 4, 7.
        const int32_t o = col + 2 * k;
        const int32_t q = o / 3;
        const int32_t e = o - 3 * q;
        // q is the board's index along its row, so the three cells of one board share a shade. The
        // shade runs from 0.87 to just under 1.04.
        const Color v = scaleColor(base, 0.87f + 0.17f * low16Fraction(saltedHash(q, k, map.seed, 0x9du)));
        fillRect(x, by, 40.0f, 8.0f, v);
        fillRect(x, by, 40.0f, 1.3f, withAlpha(kCaulking, 0.85f));
        // The board's first cell draws the caulked joint and the left nail; its third cell (e ==
        // 2) draws the right nail, so each board has a nail at each end.
        if (e == 0) {
            fillRect(x, by, 1.3f, 8.0f, kCaulking);
            fillCircle(Vec2{x + 4.0f, by + 4.6f}, 1.0f, scaleColor(v, 0.78f));
        } else if (e == 2) {
            fillCircle(Vec2{x + 37.0f, by + 4.6f}, 1.0f, scaleColor(v, 0.78f));
        }
    }
}

// Now and then a small thing on a room's floor; never under a prop.
void drawLitter(const ArtView& view, int32_t col, int32_t row, uint8_t style) {
    const TileMap& map = *view.map;
    const uint32_t h = saltedHash(col, row, map.seed, 0xc1u);
    // About one cell in ten gets litter, chosen by h % 100 < 10. A cell holding a prop is skipped.
    if (h % 100u >= 10u || map.propAt(col, row) >= 0) return;
    // The anchor point lies 10 to 29 units in from the cell's top-left corner, keeping most of
    // each item inside the cell.
    const Vec2 p{cellX(col) + 10.0f + static_cast<float>((h >> 8) % 20u), cellY(row) + 10.0f + static_cast<float>((h >> 14) % 20u)};
    const bool planks = style == 1;
    // There are nine kinds, chosen from bits 20 and up; cases 4, 5 and the default draw a
    // different item on planked floors than on plated ones.
    switch ((h >> 20) % 9u) {
    case 0:  // drain with a corrosion streak
        fillRectGradientV(p.x - 1.5f, p.y + 3.0f, 3.0f, 12.0f, withAlpha(kCorrosion, 0.45f), withAlpha(kCorrosion, 0.0f));
        fillCircle(p, 5.5f, 0xff34302au);
        strokeCircle(p, 5.5f, 1.2f, 0xff8b837au);
        for (int32_t j = -1; j <= 1; ++j) fillRect(p.x - 3.0f, p.y + 2.2f * static_cast<float>(j) - 0.5f, 6.0f, 1.0f, 0xff7b736au);
        break;
    case 1:  // deck eye
        fillRect(p.x - 4.0f, p.y - 1.5f, 8.0f, 3.0f, 0xff4e473fu);
        strokeCircle(Vec2{p.x, p.y - 2.5f}, 3.2f, 1.4f, 0xff8e867du);
        break;
    case 2: {  // scorch
        fillCircle(p, 10.0f, withAlpha(kShadowBlack, 0.24f));
        fillCircle(Vec2{p.x + 3.0f, p.y - 2.0f}, 6.0f, withAlpha(kShadowBlack, 0.22f));
        // Four soot rays, each at an angle of 0 to 5.6 from a 3-bit window of h, reach 14 units
        // out from the scorch.
        for (const uint32_t o : {0u, 3u, 6u, 9u}) {
            const float a = static_cast<float>((h >> o) & 7u) * 0.8f;
            drawLine(p, Vec2{p.x + 14.0f * std::cos(a), p.y + 14.0f * std::sin(a)}, 1.5f, withAlpha(kShadowBlack, 0.15f));
        }
        break;
    }
    case 3:  // chain
        // Six links 6 units apart along a small sine wobble. Odd links are flat bars and even
        // links are rings whose holes show the plating colour.
        for (int32_t i = 0; i < 6; ++i) {
            const float fi = static_cast<float>(i);
            const Vec2 link{p.x - 15.0f + 6.0f * fi, p.y + 2.0f * std::sin(1.1f * fi + static_cast<float>(h % 5u))};
            if (i % 2 == 1) {
                fillRect(link.x - 3.5f, link.y - 1.0f, 7.0f, 2.0f, 0xff524d47u);
            } else {
                fillEllipse(link.x, link.y, 4.0f, 2.6f, 0xff36322eu);
                fillEllipse(link.x, link.y, 2.0f, 0.9f, scaleColor(kPlating, 0.9f));
            }
        }
        break;
    case 4:
        if (planks) {  // brass plug
            fillCircle(p, 6.0f, 0xff326a7eu);
            fillCircle(p, 4.6f, WarshipArt::kBrass);
            fillRect(p.x - 2.5f, p.y - 0.6f, 5.0f, 1.2f, 0xff2a5a6eu);
        } else {  // hatch
            fillRect(p.x - 11.0f, p.y - 9.0f, 22.0f, 18.0f, 0xff423c35u);
            fillRect(p.x - 9.5f, p.y - 7.5f, 19.0f, 15.0f, 0xff7b736au);
            fillRect(p.x - 9.5f, p.y - 7.5f, 19.0f, 1.5f, 0xff978f86u);
            for (int32_t j = 0; j < 4; ++j)
                fillRect(j > 1 ? p.x + 10.0f : p.x - 12.5f, p.y - 6.0f + 10.0f * static_cast<float>(j & 1), 2.5f, 3.0f, WarshipArt::kDarkMetal);
            fillRect(p.x - 4.0f, p.y - 0.8f, 8.0f, 1.6f, 0xff47413au);
        }
        break;
    case 5:
        if (planks) {  // knot
            fillEllipse(p.x, p.y, 3.5f, 1.8f, withAlpha(kCaulking, 0.35f));
        } else {  // stencilled number
            // The stencil shows a two-digit number from 10 to 98.
            drawText(std::to_string((h >> 4) % 89u + 10u), p.x - 8.0f, p.y - 5.0f, 10.0f, withAlpha(WarshipArt::kRoomWhite, 0.3f));
        }
        break;
    case 6:  // spent casings
        for (uint32_t i = 0; i < 5; ++i) {
            // Each casing takes its offsets from overlapping bit windows of h, giving -8..7 across
            // and -6..5 down.
            const Vec2 at{p.x + static_cast<float>((h >> (3 * i)) & 15u) - 8.0f, p.y + static_cast<float>((h >> (4 * i + 1)) % 12u) - 6.0f};
            fillRotatedRect(at, 6.0f, 2.2f, 1.3f * static_cast<float>(i) + static_cast<float>((h >> 2) % 3u), WarshipArt::kBrass);
        }
        break;
    case 7:  // oil stain
        fillEllipse(p.x, p.y, 12.0f, 7.0f, withAlpha(0xff26221eu, 0.32f));
        fillEllipse(p.x - 3.0f, p.y - 1.0f, 5.0f, 2.0f, withAlpha(0xffc8b69fu, 0.18f));
        break;
    default:
        if (planks) {  // loose rope
            drawLine(Vec2{p.x - 10.0f, p.y + 2.0f}, Vec2{p.x - 2.0f, p.y - 3.0f}, 1.6f, WarshipArt::kRope);
            drawLine(Vec2{p.x - 2.0f, p.y - 3.0f}, Vec2{p.x + 9.0f, p.y + 1.0f}, 1.6f, WarshipArt::kRope);
            fillCircle(Vec2{p.x + 9.0f, p.y + 1.0f}, 2.2f, scaleColor(WarshipArt::kRope, 0.8f));
        } else {  // floor panel
            fillRect(p.x - 8.0f, p.y - 6.0f, 16.0f, 12.0f, scaleColor(kPlating, 0.96f));
            strokeRect(Rect{p.x - 8.0f, p.y - 6.0f, 16.0f, 12.0f}, 1.5f, scaleColor(kPlating, 1.2f));
        }
        break;
    }
}

// Along a horizontal band from y0 (5 high) or a vertical band from x0 (5 wide): four slanted
// hazard stripes.
void drawCoaming(float x, float y, int32_t side) {
    const Color band = 0xff2c2824u;
    const Color stripe = WarshipArt::kHazardYellow;
    if (side < 2) {
        const float y0 = side == 0 ? y : y + 35.0f;
        fillRect(x, y0, 40.0f, 5.0f, band);
        for (int32_t i = 0; i < 4; ++i) {
            const float s = 10.0f * static_cast<float>(i);
            fillQuad(Vec2{x + 1.0f + s, y0 + 5.0f}, Vec2{x + 6.0f + s, y0 + 5.0f}, Vec2{x + 10.0f + s, y0}, Vec2{x + 5.0f + s, y0}, stripe);
        }
    } else {
        const float x0 = side == 2 ? x : x + 35.0f;
        fillRect(x0, y, 5.0f, 40.0f, band);
        for (int32_t i = 0; i < 4; ++i) {
            const float s = 10.0f * static_cast<float>(i);
            fillQuad(Vec2{x0, y + 1.0f + s}, Vec2{x0, y + 6.0f + s}, Vec2{x0 + 5.0f, y + 10.0f + s}, Vec2{x0 + 5.0f, y + 5.0f + s}, stripe);
        }
    }
}

}  // namespace

// Style 0 is plain plating, 1 planks, 2 tread plate and 3 the secret rooms' tread plate. An index
// outside the room list gets 0, so a bad index still yields a floor.
uint8_t WarshipArt::roomDeckStyle(const TileMap& map, int32_t roomIndex) {
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= map.rooms.size()) return 0;
    const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
    switch (room.kind) {
    case RoomStart:
    case RoomLast:
        return 0;
    case RoomSide:
        return 1;
    case RoomSecret:
        return 3;
    default:
        if (room.templateIndex == 0 || room.templateIndex == 4) return 1;
        if (room.templateIndex == 3) return 2;
        return 0;
    }
}

// Each room flips its own coin from its index and the level seed, so every pit in one room shares
// the same look. An invalid index returns false, which means shafts.
bool WarshipArt::roomHasHatchPits(const TileMap& map, int32_t roomIndex) {
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= map.rooms.size()) return false;
    return saltedHash(roomIndex, 11, map.seed, 0x4a7u) % 2u == 0;
}

void WarshipArt::drawDeckPlate(const ArtView& view, int32_t col, int32_t row, Color base, bool tread) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    // Brightness combines smooth noise (0.9 to 1.04) with a small per-cell jitter of up to 0.04.
    const float k = 0.9f + 0.14f * valueNoise(x, y, 170.0f, map.seed ^ 0x51u) +
                    0.04f * low16Fraction(hash3(col, row, static_cast<int32_t>(map.seed)));
    const Color b = scaleColor(base, k);
    fillRect(x, y, 40.0f, 40.0f, b);
    const Color dark = scaleColor(b, 0.7f);
    const Color light = scaleColor(b, 1.13f);
    const Color rivet = scaleColor(b, 1.22f);
    fillRect(x, y, 40.0f, 1.5f, dark);
    fillRect(x, y + 1.5f, 40.0f, 1.0f, light);
    // Plates are two cells wide.
    if ((col + row) % 2 == 0) {
        fillRect(x, y, 1.5f, 40.0f, dark);
        fillRect(x + 1.5f, y, 1.0f, 40.0f, light);
        for (int32_t i = 0; i < 4; ++i) fillRect(x + 4.5f, y + 5.5f + 9.5f * static_cast<float>(i), 1.6f, 1.6f, rivet);
    }
    if (tread) {
        for (int32_t u = 0; u < 9; ++u) {
            // (u / 3 + u) is odd only for u = 1, 4 and 7, the middle column of the 3 by 3 grid.
            // That column leans at -0.7 and the outer columns at 0.7.
            const float angle = (u / 3 + u) % 2 == 1 ? -0.7f : 0.7f;
            fillRotatedRect(Vec2{x + 8.0f + 12.0f * static_cast<float>(u % 3), y + 8.0f + 12.0f * static_cast<float>(u / 3)}, 6.0f,
                            1.8f, angle, scaleColor(b, 1.16f));
        }
    } else {
        const uint32_t g = saltedHash(col, row, map.seed, 0xa3u);
        // Five faint specks; each takes its position from a shifted window of g, landing 3 to 36
        // units across and 4 to 36 down.
        for (const uint32_t s : {0u, 5u, 10u, 15u, 20u})
            fillRect(x + 3.0f + static_cast<float>((g >> s) % 34u), y + 4.0f + static_cast<float>((g >> (s + 2)) % 33u), 1.3f, 1.3f,
                     withAlpha(kShadowBlack, 0.16f));
    }
}

void WarshipArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    const int32_t room = view.roomAt(col, row);
    // Floor cells outside any room are corridors and get grating, with no litter.
    if (room < 0) {
        drawGrating(view, col, row);
    } else {
        const uint8_t style = roomDeckStyle(map, room);
        if (style == 1)
            drawPlanks(view, col, row);
        else if (style == 2)
            drawDeckPlate(view, col, row, kTreadPlate, true);
        else if (style == 3)
            drawDeckPlate(view, col, row, kTreadPlateSecret, true);
        else
            drawDeckPlate(view, col, row, map.rooms[static_cast<size_t>(room)].kind == RoomLast ? kPlatingLastRoom : kPlating, false);
        drawLitter(view, col, row, style);
    }
    // Shafts breathe a shadow onto the floor beside them; hatches have a coaming instead.
    const Color dark = withAlpha(kPitShadow, 0.45f);
    const Color clear = withAlpha(kPitShadow, 0.0f);
    // Each shadow is 16 units deep and darkest at the edge shared with the shaft. Hatch pits are
    // left out by isShaftPit, since their coamings stand in for the shadow.
    if (isShaftPit(map, col, row - 1)) fillRectGradientV(x, y, 40.0f, 16.0f, dark, clear);
    if (isShaftPit(map, col, row + 1)) fillRectGradientV(x, y + 24.0f, 40.0f, 16.0f, clear, dark);
    if (isShaftPit(map, col - 1, row)) fillRectGradientH(x, y, 16.0f, 40.0f, dark, clear);
    if (isShaftPit(map, col + 1, row)) fillRectGradientH(x + 24.0f, y, 16.0f, 40.0f, clear, dark);
    // The wall shadow comes after every other layer, so it darkens the litter and pit shadows too.
    view.drawWallShadow(col, row);
}

void WarshipArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    const float x = cellX(col);
    const float y = cellY(row);
    const float fc = static_cast<float>(col);
    const float fr = static_cast<float>(row);
    // The per-cell tone varies from 0.95 to 1.03 of the water colour.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(kFloodWater, 0.95f + 0.08f * low16Fraction(saltedHash(col, row, map.seed, 0x3fu))));
    // Plate seams under the water.
    const Color seam = withAlpha(kShadowBlack, 0.16f);
    fillRect(x, y, 40.0f, 1.5f, seam);
    if ((col + row) % 2 == 0) fillRect(x, y, 1.5f, 40.0f, seam);

    // o lies in -1..1. It sets the shimmer's alpha (0.02 to 0.14) and also sways the ripples and
    // bubbles sideways.
    const float o = std::sin(0.45f * fc + 1.25f * t + 0.2f * fr);
    fillRect(x, y, 40.0f, 40.0f, withAlpha(kFloodShimmer, 0.08f + 0.06f * o));
    // Ripples: the phase takes a constant 5, not the level seed, so every level's water moves alike.
    const float u = low16Fraction(hash3(col, row, 5)) * 6.28f + 1.9f * t;
    for (int32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        // Ripple lengths of 12 to 19 units use hash3 with a fixed 9, so they are the same on every
        // level.
        const float length = 12.0f + 7.0f * low16Fraction(hash3(col + i, row, 9));
        fillRect(x + 4.0f + 5.0f * o + 4.0f * std::sin(2.3f * fi + 0.7f * u), y + 7.0f + 12.0f * fi + 3.0f * std::sin(1.7f * fi + u), length,
                 1.8f, withAlpha(kFloodStreaks, 0.32f + 0.15f * std::sin(fi + 1.3f * u)));
    }
    // Foam where the water meets a dry edge.
    const float e = 3.5f + 1.5f * std::sin(static_cast<float>(3 * col + 5 * row) + 2.6f * t);
    const Color foam = withAlpha(WarshipArt::kFoam, 0.6f);
    // Foam goes on every side whose neighbour is not slow ground, whether that neighbour is floor,
    // wall or pit.
    if (map.tileAt(col, row - 1) != TileSlow) fillRect(x, y, 40.0f, e, foam);
    if (map.tileAt(col, row + 1) != TileSlow) fillRect(x, y + 40.0f - e, 40.0f, e, foam);
    if (map.tileAt(col - 1, row) != TileSlow) fillRect(x, y, e, 40.0f, foam);
    if (map.tileAt(col + 1, row) != TileSlow) fillRect(x + 40.0f - e, y, e, 40.0f, foam);
    const uint32_t g = saltedHash(col, row, map.seed, 0xb0u);
    // Three bubbles with radii 1.1, 1.6 and 2.1 take their positions from 6-bit steps of g and
    // drift sideways with o.
    for (uint32_t j = 0; j < 3; ++j)
        fillCircle(Vec2{x + 5.0f + static_cast<float>((g >> (6 * j)) % 30u) + 3.0f * o, y + 5.0f + static_cast<float>((g >> (6 * j + 3)) % 30u)},
                   1.1f + 0.5f * static_cast<float>(j), withAlpha(WarshipArt::kFoam, 0.4f));
}

// Splits edge a to b into four quarters, one torn tooth each. A tooth's tip is pushed inward from
// the quarter's middle by 5 plus 1.7 times three bits of bits, giving 5 to 16.9 units. A skew of
// -0.05, 0 or 0.05 of the edge, chosen by bits % 3, leans it sideways. Example: if (bits >> 3i) &
// 7 is 4, the depth is 11.8.
void WarshipArt::drawTornRim(Vec2 a, Vec2 b, Vec2 inward, uint32_t bits, Color fill, Color line) {
    const Vec2 ab = warship::sub(b, a);
    for (uint32_t i = 0; i < 4; ++i) {
        const float s = 0.25f * static_cast<float>(i);
        const Vec2 p = warship::along(a, ab, s);
        const Vec2 q = warship::along(a, ab, s + 0.25f);
        const float depth = 5.0f + 1.7f * static_cast<float>((bits >> (3 * i)) & 7u);
        const float skew = 0.05f * (static_cast<float>((bits >> (3 * i + 1)) % 3u) - 1.0f);
        const Vec2 tip = warship::along(warship::along(a, ab, s + 0.125f + skew), inward, depth);
        fillTriangle(p, q, tip, fill);
        drawLine(p, tip, 1.0f, line);
    }
}

void WarshipArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float t = view.clock;
    const float x = cellX(col);
    const float y = cellY(row);
    // The order is up, down, left, right. A side is open when its neighbour is not a pit, so a run
    // of pit cells reads as one hole with rims only on its outside.
    const bool open[4] = {map.tileAt(col, row - 1) != TilePit, map.tileAt(col, row + 1) != TilePit, map.tileAt(col - 1, row) != TilePit,
                          map.tileAt(col + 1, row) != TilePit};
    if (roomHasHatchPits(map, view.roomAt(col, row))) {
        fillRect(x, y, 40.0f, 40.0f, 0xff0e0b08u);
        if (open[0]) {
            // An open top edge shows the hatch's lit inner wall, fading into the dark. One hatch
            // in three adds four ladder rungs that fade as they go deeper.
            fillRectGradientV(x, y, 40.0f, 22.0f, 0xff49423au, 0xff0e0b08u);
            if (saltedHash(col, row, map.seed, 0x1au) % 3u == 0)
                for (int32_t i = 0; i < 4; ++i)
                    fillRect(x + 13.0f, y + 7.0f + 5.0f * static_cast<float>(i), 14.0f, 1.5f,
                             withAlpha(0xff7f776eu, 1.0f - 0.22f * static_cast<float>(i)));
        }
        for (int32_t side = 0; side < 4; ++side)
            if (open[side]) drawCoaming(x, y, side);
        return;
    }
    // A deep shaft with a fire glowing far below.
    fillRect(x, y, 40.0f, 40.0f, 0xff08090bu);
    const uint32_t h = saltedHash(col, row, map.seed, 0x50u);
    // The product of two sines lies in -1..1, so q flickers between 0.2 and 1.0 at uneven rates.
    const float q = 0.6f + 0.4f * std::sin(static_cast<float>(h % 13u) + 7.0f * t) * std::sin(static_cast<float>((h >> 4) % 7u) + 3.1f * t);
    fillCircle(Vec2{x + 20.0f, y + 23.0f}, 13.0f, withAlpha(0xff0a1a3au, 0.8f));
    fillCircle(Vec2{x + 20.0f, y + 23.0f}, 7.0f, withAlpha(0xff0c348au, 0.35f + 0.3f * q));
    // Only shafts with an even h queue a glow.
    if (h % 2u == 0) view.addGlow(Vec2{x + 20.0f, y + 22.0f}, 34.0f, withAlpha(0xff3a9affu, 0.12f + 0.08f * q));
    if (open[0]) fillRectGradientV(x, y, 40.0f, 18.0f, 0xff2a303bu, withAlpha(0xff08090bu, 0.0f));
    const Color rimFill = 0xff41454au;
    const Color rimLine = 0xff6a7077u;
    // Each side reads its rim bits from h shifted by 0, 5, 10 or 15. Neighbouring sides of one pit
    // therefore tear differently.
    if (open[0]) drawTornRim(Vec2{x, y}, Vec2{x + 40.0f, y}, Vec2{0.0f, 1.0f}, h, rimFill, rimLine);
    if (open[1]) drawTornRim(Vec2{x, y + 40.0f}, Vec2{x + 40.0f, y + 40.0f}, Vec2{0.0f, -1.0f}, h >> 5, rimFill, rimLine);
    if (open[2]) drawTornRim(Vec2{x, y}, Vec2{x, y + 40.0f}, Vec2{1.0f, 0.0f}, h >> 10, rimFill, rimLine);
    if (open[3]) drawTornRim(Vec2{x + 40.0f, y}, Vec2{x + 40.0f, y + 40.0f}, Vec2{-1.0f, 0.0f}, h >> 15, rimFill, rimLine);
    // Two embers rise through each shaft. r cycles from 0 to 1 at 0.7 per clock unit, lifting an
    // ember from y + 30 to y + 8 as it fades out, then it starts again.
    for (uint32_t i = 0; i < 2; ++i) {
        const float r = std::fmod(static_cast<float>((h >> (4 * i)) & 15u) * 0.0625f + 0.7f * t, 1.0f);
        fillCircle(Vec2{x + 10.0f + static_cast<float>((h >> (5 * i + 2)) % 20u) + 2.0f * std::sin(9.0f * r), y + 30.0f - 22.0f * r}, 1.3f,
                   withAlpha(0xff3a9affu, 0.9f * (1.0f - r)));
    }
}

void WarshipArt::drawLifeRing(Vec2 centre, float radius, float band) {
    for (int32_t i = 0; i < 4; ++i) {
        // Four 90-degree segments start at 20, 110, 200 and 290, alternating red and white. A thin
        // shadow arc from 200 to 340 then lines the inside of the ring.
        const float start = 90.0f * static_cast<float>(i) + 20.0f;
        fillArc(centre, radius - band, radius, start, start + 90.0f, i % 2 == 0 ? kLifeRingRed : WarshipArt::kRoomWhite);
    }
    fillArc(centre, radius - band - 0.8f, radius - band, 200.0f, 340.0f, withAlpha(kShadowBlack, 0.25f));
}

void WarshipArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    // e chooses the ornaments, while a separately salted hash sets the tone, so tone and ornament
    // do not track each other.
    const uint32_t e = saltedHash(col, row, map.seed, 0x77u);
    const Color c = scaleColor(kBulkhead, 0.95f + 0.07f * low16Fraction(saltedHash(col, row, map.seed, 0x78u)));
    fillRect(x, y, 40.0f, 40.0f, c);
    const Color seam = scaleColor(c, 0.72f);
    const Color rivet = scaleColor(c, 1.2f);
    // Bulkhead plates span two cells. Walls lie inside the map, so col and row are not negative.
    if (isWall(map, col - 1, row) && col % 2 == 0) {
        fillRect(x, y, 1.5f, 40.0f, seam);
        for (int32_t i = 0; i < 3; ++i) fillCircle(Vec2{x + 4.0f, y + 8.0f + 12.0f * static_cast<float>(i)}, 1.4f, rivet);
    }
    if (isWall(map, col, row - 1) && row % 2 == 0) {
        fillRect(x, y, 40.0f, 1.5f, seam);
        for (int32_t i = 0; i < 3; ++i) fillCircle(Vec2{x + 8.0f + 12.0f * static_cast<float>(i), y + 4.0f}, 1.4f, rivet);
    }
    // Open edges are lit from the top left, as on the floors: the top at 1.22, the left at 1.1 and
    // the right darkened to 0.74.
    if (!isWall(map, col, row - 1)) fillRect(x, y, 40.0f, 3.0f, scaleColor(c, 1.22f));
    if (!isWall(map, col - 1, row)) fillRect(x, y, 2.5f, 40.0f, scaleColor(c, 1.1f));
    if (!isWall(map, col + 1, row)) fillRect(x + 37.5f, y, 2.5f, 40.0f, scaleColor(c, 0.74f));

    // Only values 0 to 3 of e % 31 add an ornament, so about 4 walls in 31 carry one.
    switch (e % 31u) {
    case 0:  // round cover
        fillCircle(Vec2{x + 21.5f, y + 18.0f}, 8.5f, withAlpha(kShadowBlack, 0.25f));
        fillCircle(Vec2{x + 20.0f, y + 16.0f}, 8.0f, scaleColor(c, 0.72f));
        fillCircle(Vec2{x + 20.0f, y + 16.0f}, 6.5f, scaleColor(c, 1.1f));
        fillCircle(Vec2{x + 18.0f, y + 14.0f}, 2.2f, withAlpha(kWhite, 0.25f));
        break;
    case 1:  // porthole
        fillCircle(Vec2{x + 21.5f, y + 18.0f}, 8.0f, withAlpha(kShadowBlack, 0.25f));
        fillCircle(Vec2{x + 20.0f, y + 16.0f}, 7.5f, 0xff423c35u);
        fillCircle(Vec2{x + 20.8f, y + 16.8f}, 5.5f, 0xffdfd3bcu);
        fillCircle(Vec2{x + 18.8f, y + 14.8f}, 2.0f, kWhite);
        break;
    case 2:  // cable
        fillCircle(Vec2{x + 20.0f, y + 16.0f}, 3.0f, 0xff423c35u);
        drawLine(Vec2{x + 20.0f, y + 16.0f}, Vec2{x + 29.0f, y - 10.0f}, 1.3f, 0xff332f2au);
        break;
    case 3:  // cable run
        fillRect(x, y + 12.0f, 40.0f, 8.0f, scaleColor(c, 0.7f));
        for (int32_t i = 0; i < 3; ++i) fillRect(x, y + 13.0f + 2.5f * static_cast<float>(i), 40.0f, 1.2f, 0xff332f2au);
        break;
    default:
        break;
    }

    // A wall above another wall shows no front face; only the bottom cell of a run draws one.
    if (isWall(map, col, row + 1)) return;
    // The front face, seen where the bulkhead ends above open deck (or the map's edge).
    fillRect(x, y + 25.0f, 40.0f, 15.0f, kBulkheadFace);
    fillRect(x, y + 25.0f, 40.0f, 2.0f, scaleColor(kBulkheadFace, 1.4f));
    fillRect(x, y + 38.0f, 40.0f, 2.0f, scaleColor(kBulkheadFace, 0.7f));
    // Bits from 8 up choose the fixture: a valve for 2 of 9 values, one value each for the next
    // five cases, and rivets for the remaining 2.
    switch ((e >> 8) % 9u) {
    case 0:
    case 1:  // valve
        fillCircle(Vec2{x + 20.0f, y + 33.0f}, 5.0f, 0xff58889au);
        fillCircle(Vec2{x + 20.0f, y + 33.0f}, 3.6f, 0xff33281au);
        fillCircle(Vec2{x + 18.8f, y + 31.8f}, 1.1f, withAlpha(kWhite, 0.7f));
        break;
    case 2:
        drawLifeRing(Vec2{x + 20.0f, y + 32.5f}, 6.5f, 2.8f);
        break;
    case 3:  // hand rail
        fillRect(x, y + 30.0f, 40.0f, 3.5f, 0xff70685eu);
        fillRect(x, y + 30.0f, 40.0f, 1.0f, 0xff8f877du);
        fillRect(x + 8.0f, y + 29.0f, 2.5f, 6.0f, 0xff3b3630u);
        fillRect(x + 28.0f, y + 29.0f, 2.5f, 6.0f, 0xff3b3630u);
        break;
    case 4:  // alarm box
        fillRect(x + 13.0f, y + 28.0f, 14.0f, 9.0f, 0xff222a8eu);
        fillRect(x + 13.0f, y + 28.0f, 14.0f, 1.5f, 0xff3a44c0u);
        strokeCircle(Vec2{x + 20.0f, y + 33.0f}, 2.6f, 1.0f, 0xffb0d9e6u);
        break;
    case 5:  // small door
        fillRoundedRect(Rect{x + 11.0f, y + 27.5f, 18.0f, 12.5f}, 0.4f, 3, scaleColor(kBulkheadFace, 1.25f));
        fillRoundedRect(Rect{x + 12.5f, y + 29.0f, 15.0f, 11.0f}, 0.4f, 3, scaleColor(kBulkheadFace, 0.85f));
        fillRect(x + 13.0f, y + 33.0f, 3.0f, 1.5f, 0xff332f2au);
        fillRect(x + 24.0f, y + 33.0f, 3.0f, 1.5f, 0xff332f2au);
        break;
    case 6:  // hazard plate
        fillRect(x + 12.0f, y + 29.0f, 16.0f, 7.0f, 0xff1e1e1eu);
        for (int32_t i = 0; i < 3; ++i) {
            const float s = 5.5f * static_cast<float>(i);
            fillQuad(Vec2{x + 12.0f + s, y + 36.0f}, Vec2{x + 15.0f + s, y + 36.0f}, Vec2{x + 18.0f + s, y + 29.0f}, Vec2{x + 15.0f + s, y + 29.0f},
                     WarshipArt::kHazardYellow);
        }
        break;
    default:  // rivets
        for (int32_t i = 0; i < 5; ++i)
            fillCircle(Vec2{x + 4.0f + 8.0f * static_cast<float>(i), y + 33.0f}, 1.1f, scaleColor(kBulkheadFace, 1.35f));
        break;
    }
}

}  // namespace art
