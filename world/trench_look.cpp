// The built-in look of THE TRENCHES: the rooms and corridors are trenches dug into open ground,
// with mud floors, duckboards along the corridors, muddy puddles, sandbagged walls and, in the
// void around the level, the same ground strewn with the leftovers of the battle.
#include <algorithm>
#include <cmath>

#include "world/builtin_look.h"

namespace {

// Indexed by a room's templateIndex modulo 5 in trenchFloorBase, so rooms from different templates
// get different floor tints; kinds with their own case never read it.
constexpr Color kTrenchTemplateFloors[5] = {0xFF33414Eu, 0xFF2F4655u, 0xFF353F48u, 0xFF31464Cu, 0xFF3A4A58u};

// Picks the base floor colour before any per-cell shading: a null room takes the corridor colour,
// the four special kinds take fixed colours, and every other kind falls through to the template
// table.
Color trenchFloorBase(const Room* room) {
    if (!room) return 0xFF303B46u;  // corridors
    switch (room->kind) {
    case RoomStart:
        return 0xFF364A4Bu;
    case RoomSide:
        return 0xFF3A5562u;
    case RoomSecret:
        return 0xFF4A3645u;
    case RoomLast:
        return 0xFF2A2E40u;
    default:
        return kTrenchTemplateFloors[room->templateIndex % 5];
    }
}

// Draws one 40-unit tile of duckboards: two thin rails 8 and 29 units in from one side running the
// tile's full length, then four planks 8 wide laid across them at 1, 11, 21 and 31 along, each
// with a 1.5-unit lit front edge. For a horizontal corridor the rails run along x and the planks
// stand across y; otherwise the axes swap.
void drawDuckboards(uint32_t g, float x, float y, bool horizontal) {
    const Color rail = 0xFF283A4Au;
    if (horizontal) {
        fillRect(x, y + 8.0f, 40.0f, 3.0f, rail);
        fillRect(x, y + 29.0f, 40.0f, 3.0f, rail);
    } else {
        fillRect(x + 8.0f, y, 3.0f, 40.0f, rail);
        fillRect(x + 29.0f, y, 3.0f, 40.0f, rail);
    }
    for (uint32_t i = 0; i < 4; ++i) {
        // Shifting g by 2*i gives each plank a different slice of the hash; modulo 5 then picks
        // 0.86, 0.93, 1.00, 1.07 or 1.14 times the base wood colour.
        const Color k = scaleColor(0xFF49708Eu, 0.86f + 0.07f * static_cast<float>((g >> (2 * i)) % 5u));
        const float along = 1.0f + 10.0f * static_cast<float>(i);
        if (horizontal) {
            fillRect(x + along, y + 4.0f, 8.0f, 32.0f, k);
            fillRect(x + along, y + 4.0f, 8.0f, 1.5f, scaleColor(k, 1.18f));
        } else {
            fillRect(x + 4.0f, y + along, 32.0f, 8.0f, k);
            fillRect(x + 4.0f, y + along, 32.0f, 1.5f, scaleColor(k, 1.18f));
        }
    }
}

// Draws one of six debris kinds at a hashed spot whose centre lands 9 to 28 units into the tile on
// each axis. Separate shifts of g pick x, y and the kind, e.g. (g >> 20) % 6 == 3 draws the
// puddle.
void drawMudDecal(uint32_t g, float x, float y) {
    const float cx = x + 9.0f + static_cast<float>((g >> 8) % 20u);
    const float cy = y + 9.0f + static_cast<float>((g >> 14) % 20u);
    switch ((g >> 20) % 6u) {
    case 0:  // straw
        // Five short straws, each offset by its own slice of g within about ±7 across and ±6 down,
        // and rotated by i radians so they point in different directions.
        for (uint32_t i = 0; i < 5; ++i) {
            fillRotatedRect(Vec2{cx + static_cast<float>((g >> (3 * i)) % 15u) - 7.0f,
                                 cy + static_cast<float>((g >> (4 * i + 1)) % 13u) - 6.0f},
                            4.0f, 1.6f, static_cast<float>(i), 0xFF48A5C9u);
        }
        break;
    case 1:  // a helmet
        fillEllipse(cx + 1.0f, cy + 3.0f, 8.5f, 4.0f, withAlpha(kBlack, 0.3f));
        fillEllipse(cx, cy + 1.0f, 8.5f, 5.5f, 0xFF32584Bu);
        fillCircle(Vec2{cx, cy - 0.5f}, 5.5f, 0xFF3D6E5Eu);
        fillCircle(Vec2{cx - 1.5f, cy - 2.0f}, 1.8f, 0xFF629A8Au);
        break;
    case 2:  // a plank
        fillRotatedRect(Vec2{cx, cy}, 24.0f, 5.0f, 0.5f * static_cast<float>(g % 6u), 0xFF3E5F7Au);
        break;
    case 3:  // a puddle
        fillEllipse(cx, cy, 12.0f, 7.0f, withAlpha(0xFF20252Au, 0.4f));
        fillEllipse(cx - 2.0f, cy - 1.0f, 6.0f, 3.0f, withAlpha(0xFF83948Cu, 0.25f));
        break;
    case 4:  // sand
        fillCircle(Vec2{cx, cy}, 7.0f, withAlpha(0xFF78A6B8u, 0.5f));
        fillCircle(Vec2{cx + 5.0f, cy + 3.0f}, 4.0f, withAlpha(0xFF8AB8C9u, 0.45f));
        break;
    default:  // footprints
        // Three prints 8 units apart, alternating 3 units above and below the centre line like a
        // walking track.
        for (int32_t i = 0; i < 3; ++i)
            fillEllipse(cx - 8.0f + 8.0f * static_cast<float>(i), (i & 1) ? cy + 3.0f : cy - 3.0f, 3.2f, 1.8f,
                        withAlpha(kBlack, 0.25f));
        break;
    }
}

// Adds rare scenery to open ground: v takes 150 values and only 0 to 25 draw anything, 26 of the
// 150. The bands are uneven: 0–3 crater, 4–5 obstacle, 6–7 mine, 8–10 and 19 wire, 17–18 rocks,
// and the remaining twelve values grass. m is the tile's mid ground colour, so the crater rim is a
// lighter shade of whatever ground surrounds it.
void drawGroundDetail(uint32_t r, Color m, float x, float y) {
    const uint32_t v = (r >> 9) % 150u;
    if (v > 25u) return;
    const float cx = x + 20.0f;
    const float cy = y + 20.0f;
    // The three ellipses step down and right by 1.5 units each, so the light rim shows mostly on
    // the upper left and the darkest part sits lower right.
    if (v <= 3u) {  // a shell crater
        fillEllipse(cx - 1.5f, cy - 1.5f, 17.0f, 12.5f, scaleColor(m, 1.2f));
        fillEllipse(cx, cy, 15.5f, 11.0f, 0xFF3A4854u);
        fillEllipse(cx + 1.5f, cy + 1.5f, 10.0f, 7.0f, 0xFF29323Bu);
    } else if (v <= 5u) {  // an anti-tank obstacle
        fillEllipse(cx + 3.0f, cy + 9.0f, 13.0f, 4.0f, withAlpha(kBlack, 0.25f));
        drawLine(Vec2{cx - 11.0f, cy + 8.0f}, Vec2{cx + 11.0f, cy - 10.0f}, 3.5f, 0xFF403D3Au);
        drawLine(Vec2{cx + 11.0f, cy + 8.0f}, Vec2{cx - 11.0f, cy - 10.0f}, 3.5f, scaleColor(0xFF403D3Au, 1.25f));
        drawLine(Vec2{cx, cy + 10.0f}, Vec2{cx, cy - 13.0f}, 3.0f, scaleColor(0xFF403D3Au, 0.8f));
    } else if (v <= 7u) {  // a mine
        fillEllipse(cx + 3.0f, cy + 4.0f, 9.0f, 5.0f, withAlpha(kBlack, 0.25f));
        fillCircle(Vec2{cx, cy}, 7.5f, 0xFF2A3C4Eu);
        fillCircle(Vec2{cx - 0.5f, cy - 0.5f}, 5.0f, 0xFF50708Au);
        fillCircle(Vec2{cx, cy}, 2.0f, 0xFF334A5Eu);
    } else if (v <= 10u || v == 19u) {  // barbed wire
        drawLine(Vec2{x + 5.0f, y + 19.0f}, Vec2{x + 5.0f, y + 6.0f}, 2.5f, 0xFF30465Au);
        drawLine(Vec2{x + 35.0f, y + 33.0f}, Vec2{x + 35.0f, y + 20.0f}, 2.5f, 0xFF30465Au);
        Vec2 from{x + 5.0f, y + 9.0f};
        for (int32_t i = 1; i <= 6; ++i) {
            const float fi = static_cast<float>(i);
            const Vec2 to{x + 5.0f + 30.0f * fi / 6.0f, y + 13.0f + 14.0f * fi / 6.0f + ((i & 1) ? 2.0f : -4.0f)};
            drawLine(from, to, 1.2f, 0xFF2E3539u);
            from = to;
        }
    } else if (v == 17u || v == 18u) {  // rocks
        fillCircle(Vec2{cx - 5.0f, cy + 3.0f}, 5.0f, 0xFF6A767Bu);
        fillCircle(Vec2{cx - 6.0f, cy + 2.0f}, 2.5f, 0xFF88959Au);
        fillCircle(Vec2{cx + 6.0f, cy - 2.0f}, 3.5f, 0xFF5C676Cu);
    } else {  // grass
        // r % 5 sets one shade for all four blades; each blade takes its foot from other bits of r
        // and leans by i - 1.5 units at the tip, so the tips splay from -1.5 to +1.5.
        const Color c = scaleColor(0xFF3A8A6Fu, 0.9f + 0.04f * static_cast<float>(r % 5u));
        for (uint32_t i = 0; i < 4; ++i) {
            const Vec2 p{x + 8.0f + static_cast<float>((r >> (4 * i)) % 24u), y + 14.0f + static_cast<float>((r >> (3 * i + 2)) % 20u)};
            drawLine(p, Vec2{p.x + static_cast<float>(i) - 1.5f, p.y - 6.0f}, 1.5f, c);
        }
    }
}

}  // namespace

// Finds which corridor covers a cell. Corridor i is paired with room i + 1, whose parent field
// names the room it leads from; the loop stops at whichever list runs out first and the first
// match decides. An out-of-range parent or no match gives the default cell. The last field counts
// from one past the corridor's first column (vertical run) or first row (horizontal run), so in a
// vertical corridor the cell at column k.x + 1 gets 0.
CorridorCell corridorCellAt(const TileMap& map, int32_t col, int32_t row) {
    for (size_t i = 0; i + 1 < map.rooms.size() && i < map.corridors.size(); ++i) {
        const Corridor& k = map.corridors[i];
        if (col < k.x || col >= k.x + k.w || row < k.y || row >= k.y + k.h) continue;
        const int32_t p = map.rooms[i + 1].parent;
        if (p < 0 || static_cast<size_t>(p) >= map.rooms.size()) return CorridorCell{};
        const Room& parent = map.rooms[static_cast<size_t>(p)];
        // A corridor whose columns overlap its parent room's runs up or down to it.
        if (k.x < parent.x + parent.w && parent.x < k.x + k.w) return CorridorCell{1, 0, col - k.x - 1};
        return CorridorCell{1, 1, row - k.y - 1};
    }
    return CorridorCell{};
}

// Draws one open floor tile: a base colour from its room, shaded by large-scale noise and a small
// per-cell jitter, then three specks, then either duckboards on corridor cells at offset 0 or,
// sometimes, a mud decal, and the wall shadow last.
void drawTrenchFloor(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const Room* room = view.roomOf(col, row);
    const uint32_t g = hash3(col, row, static_cast<int32_t>(map.seed ^ 0xC1u));
    const float n = valueNoise(x, y, 120.0f, map.seed ^ 0x31u);
    const Color c = scaleColor(trenchFloorBase(room),
                               0.9f + 0.16f * n + 0.04f * h16(hash3(col, row, static_cast<int32_t>(map.seed))));
    fillRect(x, y, 40.0f, 40.0f, c);
    // Each speck sits 3 to 35 units in, from a 6-bit-spaced slice of g taken modulo 33; the middle
    // one is lighter (1.22) and the outer two darker (0.78), and the widths run 2, 3, 2.
    for (uint32_t i = 0; i < 3; ++i) {
        fillRect(x + 3.0f + static_cast<float>((g >> (6 * i)) % 33u), y + 3.0f + static_cast<float>((g >> (6 * i + 3)) % 33u),
                 2.0f + static_cast<float>(i & 1u), 2.0f, scaleColor(c, i == 1 ? 1.22f : 0.78f));
    }
    // Only cells outside every room are searched for a corridor, so rooms never get duckboards.
    const CorridorCell corridor = room ? CorridorCell{} : corridorCellAt(map, col, row);
    if (corridor.inCorridor && corridor.offset == 0)
        drawDuckboards(g, x, y, corridor.horizontal != 0);
    else if (g % 100u < 10u && !view.hasProp(col, row))
        drawMudDecal(g, x, y);
    // Drawn last so the shadow also darkens boards and decals.
    view.drawWallShadow(col, row);
}

// Puddle tile: a flat base colour, two animated ripple strokes, then rims where it meets other
// ground.
void drawTrenchPuddle(const TileView& view, int32_t col, int32_t row) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    fillRect(x, y, 40.0f, 40.0f, 0xFF4C6155u);
    // Ripple phase: the clock term advances it at 1.1 per second, and the hashed term gives each
    // cell its own offset so neighbouring puddles don't ripple in step. The ripple alpha swings
    // between 0.2 and 0.4.
    const float v = 1.1f * view.clock + 6.28f * h16(hash3(col, row, 5));
    const Color ripple = withAlpha(0xFF9AB7A9u, 0.3f + 0.1f * std::sin(1.3f * v));
    for (int32_t k = 0; k < 2; ++k) {
        const float fk = static_cast<float>(k);
        // The two strokes sit near 11 and 28 units down; each sways up to 4 units sideways and 2
        // vertically, the second shifted in phase.
        fillRect(x + 7.0f + 4.0f * std::sin(0.6f * v + 2.0f * fk), y + 11.0f + 17.0f * fk + 2.0f * std::sin(v + fk), 15.0f,
                 1.5f, ripple);
    }
    drawSlowGroundRims(*view.map, col, row, 0xFF2C373Du);
}

void drawTrenchPit(const TileView& view, int32_t col, int32_t row) {
    drawPitCell(view, col, row, PitColors{0xFF12161Cu, 0xFF2C3B4Au, 0xFF3C586Eu, 0xFF242E3Au});
}

// A wall is plain ground without scattered details, dressed on each side that borders an open
// tile: sandbag rows along the top, left and right edges, and a dug face with sandbags along the
// bottom edge.
void drawTrenchWall(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    drawTrenchGround(map, col, row, false);  // the wall is the ground between the trenches
    const uint32_t g = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x3Bu));
    // Outside the map is void, never open: no sandbags face the map's edge.
    if (isOpenTile(map.tileAt(col, row - 1)))
        for (uint32_t k = 0; k < 3; ++k) drawSandbag(x + 13.4f * static_cast<float>(k), y, 13.0f, 6.0f, g >> k);
    if (isOpenTile(map.tileAt(col - 1, row)))
        for (uint32_t k = 0; k < 3; ++k) drawSandbag(x, y + 13.4f * static_cast<float>(k), 6.0f, 13.0f, g >> (k + 3));
    if (isOpenTile(map.tileAt(col + 1, row)))
        for (uint32_t k = 0; k < 3; ++k) drawSandbag(x + 34.0f, y + 13.4f * static_cast<float>(k), 6.0f, 13.0f, g >> (k + 6));
    if (isOpenTile(map.tileAt(col, row + 1))) {
        // The trench wall as seen from the trench below it.
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF2F4357u);
        for (int32_t k = 0; k < 5; ++k) fillRect(x + 3.0f + 8.0f * static_cast<float>(k), y + 25.0f, 1.5f, 15.0f, 0xFF212F3Eu);
        fillRect(x, y + 33.0f, 40.0f, 2.0f, 0xFF40607Au);
        for (uint32_t k = 0; k < 3; ++k) drawSandbag(x + 13.4f * static_cast<float>(k), y + 18.0f, 13.0f, 7.0f, g >> (k + 9));
    }
}

// seed % 5 picks 0.9 to 1.1 times the base shade; a lit top strip at most 2 high (1.8 on a bag 6
// high, since 0.3 × 6 is under 2) and one-unit darker strips on the right and bottom give the bag
// volume.
void drawSandbag(float x, float y, float w, float h, uint32_t seed) {
    const Color c = scaleColor(0xFF78A6B8u, 0.9f + 0.05f * static_cast<float>(seed % 5u));
    fillRect(x, y, w, h, c);
    fillRect(x, y, w, std::min(0.3f * h, 2.0f), scaleColor(c, 1.16f));
    fillRect(x + w - 1.0f, y, 1.0f, h, scaleColor(c, 0.66f));
    fillRect(x, y + h - 1.0f, w, 1.0f, scaleColor(c, 0.72f));
}

// Ground colour at a tile corner from two noise fields: the finer one blends between two earth
// colours with extra contrast, the coarser one pulls toward a third colour by up to 40 %. It
// depends only on the corner's coordinates, so neighbouring tiles that share a corner get the same
// colour.
Color trenchGroundColor(const TileMap& map, int32_t col, int32_t row) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const float a = valueNoise(x, y, 230.0f, map.seed ^ 0xA1u);
    const float b = valueNoise(x, y, 470.0f, map.seed ^ 0xB7u);
    // (a - 0.36) * 2.6 is 0 for a at or below 0.36 and reaches 1 near a = 0.745, so the blend only
    // changes inside that narrow band.
    const Color c = lerpColor(0xFF486C7Du, 0xFF3F8373u, std::clamp((a - 0.36f) * 2.6f, 0.0f, 1.0f));
    return lerpColor(c, 0xFF5E8A9Au, 0.4f * b);
}

void drawTrenchGround(const TileMap& map, int32_t col, int32_t row, bool details) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    // The four corner colours; the tile is split along its top-left to bottom-right diagonal into
    // two gradient triangles, so shading runs on across tile edges without seams.
    const Color c00 = trenchGroundColor(map, col, row);
    const Color c10 = trenchGroundColor(map, col + 1, row);
    const Color c01 = trenchGroundColor(map, col, row + 1);
    const Color c11 = trenchGroundColor(map, col + 1, row + 1);
    fillTriangleGradient(Vec2{x, y}, c00, Vec2{x + 40.0f, y}, c10, Vec2{x + 40.0f, y + 40.0f}, c11);
    fillTriangleGradient(Vec2{x, y}, c00, Vec2{x + 40.0f, y + 40.0f}, c11, Vec2{x, y + 40.0f}, c01);
    // The middle of the diagonal, the base for the specks and for the detail pass.
    const Color m = lerpColor(c00, c11, 0.5f);
    const uint32_t r = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x5Eu));
    for (uint32_t i = 0; i < 2; ++i) {
        // Two small specks 4 to 35 units in, a darker 3-wide one and a lighter 4-wide one.
        fillRect(x + 4.0f + static_cast<float>((r >> (7 * i)) & 31u), y + 4.0f + static_cast<float>((r >> (7 * i + 3)) & 31u),
                 3.0f + static_cast<float>(i), 2.0f, scaleColor(m, i == 0 ? 0.84f : 1.14f));
    }
    // Walls pass false, so scenery only appears on plain ground.
    if (details) drawGroundDetail(r, m, x, y);
}
