// The ground of the level: boardwalks in the corridors, plank, tiled, checkered, diamond and dusty
// tent floors in the rooms with a little litter, duck ponds on slow ground and dark shafts in the
// pits. Fixed by the level seed; only the dance floor, the secret room's glint and the ponds move.
#include <algorithm>

#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

namespace {

constexpr Color kNailColour = 0xff70808au;

float cellX(int32_t col) { return static_cast<float>(col) * 40.0f; }
float cellY(int32_t row) { return static_cast<float>(row) * 40.0f; }

// Turns the grid column into the cell's left edge in world units, with each cell 40 units square;
// cellY does the same for rows.
void drawBoardwalk(const TileMap& map, int32_t col, int32_t row, float k) {
    const float x = cellX(col);
    const float y = cellY(row);
    // The layout decides which way the planks run and where this cell sits across the corridor; a
    // cell outside every corridor gets the default layout.
    const BoardwalkLayout layout = boardwalkLayout(map, col, row);
    fillRect(x, y, 40.0f, 40.0f, 0xff0c0e15u);
    const Color base = scaleColor(0xff2a3445u, k);
    // Five planks 8 units apart, each 7 wide, fill the 40-unit cell and leave a one-unit gap
    // between them.
    for (int32_t i = 0; i < 5; ++i) {
        const float o = 8.0f * static_cast<float>(i);
        // The hash is keyed on a plank number that runs across the whole map (5 * col + i, or 5 *
        // row + i), so every plank gets its own shade and neighbouring cells never repeat a
        // pattern. g % 5 gives a brightness factor from 0.88 to 1.08.
        const uint32_t g = layout.vertical ? cellHash(5 * col + i, row, map.seed ^ 0xb0a7u)
                                           : cellHash(col, 5 * row + i, map.seed ^ 0xb0a7u);
        const Color plank = scaleColor(base, 0.88f + 0.05f * static_cast<float>(g % 5u));
        const Color highlight = scaleColor(plank, 1.15f);
        if (layout.vertical) {
            fillRect(x + o, y, 7.0f, 40.0f, plank);
            fillRect(x + o, y, 1.2f, 40.0f, highlight);
            // Nails go only on planks in a cell off the corridor's middle line: across is -1 near
            // one side and +1 near the other, so a three-wide corridor has nails along both edges
            // and none in the centre.
            if (layout.across < 0) fillRect(x + o + 3.0f, y + 7.0f, 1.5f, 1.5f, kNailColour);
            if (layout.across > 0) fillRect(x + o + 3.0f, y + 31.0f, 1.5f, 1.5f, kNailColour);
        } else {
            fillRect(x, y + o, 40.0f, 7.0f, plank);
            fillRect(x, y + o, 40.0f, 1.2f, highlight);
            if (layout.across < 0) fillRect(x + 7.0f, y + o + 3.0f, 1.5f, 1.5f, kNailColour);
            if (layout.across > 0) fillRect(x + 31.0f, y + o + 3.0f, 1.5f, 1.5f, kNailColour);
        }
    }
}

void drawPlankFloor(const TileMap& map, int32_t col, int32_t row, float k, bool vertical) {
    const float x = cellX(col);
    const float y = cellY(row);
    fillRect(x, y, 40.0f, 40.0f, 0xff101018u);
    const Color base = scaleColor(0xff242b3au, k);
    // Four boards 10 units apart and 9 wide, hashed per board in the same way as the boardwalk but
    // with a different salt.
    for (int32_t i = 0; i < 4; ++i) {
        const float o = 10.0f * static_cast<float>(i);
        const uint32_t g = vertical ? cellHash(4 * col + i, row, map.seed ^ 0x51a7u)
                                    : cellHash(col, 4 * row + i, map.seed ^ 0x51a7u);
        const Color board = scaleColor(base, 0.88f + 0.05f * static_cast<float>(g % 5u));
        // About one board in three gets a butt joint. Its offset m = (g / 16) % 30 + 5 lies
        // between 5 and 34, so the nail marks at m - 3 and m + 2 stay inside the cell.
        const bool joint = g % 3u == 0;
        const float m = static_cast<float>((g / 16u) % 30u + 5u);
        if (vertical) {
            fillRect(x + o, y, 9.0f, 40.0f, board);
            fillRect(x + o, y, 1.2f, 40.0f, scaleColor(board, 1.12f));
            if (joint) fillRect(x + o, y + m, 9.0f, 1.2f, 0xff101018u);
        } else {
            fillRect(x, y + o, 40.0f, 9.0f, board);
            fillRect(x, y + o, 40.0f, 1.2f, scaleColor(board, 1.12f));
            if (joint) {
                fillRect(x + m, y + o, 1.2f, 9.0f, 0xff101018u);
                fillRect(x + m - 3.0f, y + o + 2.0f, 1.3f, 1.3f, 0xff58606au);
                fillRect(x + m + 2.0f, y + o + 6.0f, 1.3f, 1.3f, 0xff58606au);
            }
        }
    }
}

void drawDanceFloor(int32_t col, int32_t row, float k, float time) {
    const float x = cellX(col);
    const float y = cellY(row);
    fillRect(x, y, 40.0f, 40.0f, 0xff120a0eu);
    // Each cell holds a 2 x 2 checker of 20-unit squares whose shades swap where qx ^ qy is set.
    for (int32_t qy = 0; qy < 2; ++qy) {
        for (int32_t qx = 0; qx < 2; ++qx) {
            const float sx = x + 20.0f * static_cast<float>(qx);
            const float sy = y + 20.0f * static_cast<float>(qy);
            const Color f = scaleColor((qx ^ qy) ? 0xff361b27u : 0xff2a2014u, k);
            fillRect(sx + 1.0f, sy + 1.0f, 18.0f, 18.0f, f);
            fillRect(sx + 1.0f, sy + 1.0f, 18.0f, 1.0f, scaleColor(f, 1.35f));
            // A diagonal wave of coloured light runs across the squares.
            const int32_t m = 2 * col + qx;
            const int32_t h = 2 * row + qy;
            const float v = std::sin(1.4f * time - 0.55f * static_cast<float>(m) - 0.35f * static_cast<float>(h));
            if (v > 0.75f)
                fillRect(sx + 2.0f, sy + 2.0f, 16.0f, 16.0f,
                         withAlpha(kBulbPalette[1 + wrapIndex(static_cast<int64_t>(m) + 3 * static_cast<int64_t>(h), 4)],
                                   0.45f * (v - 0.75f)));
        }
    }
}

void drawDustFloor(const TileMap& map, int32_t col, int32_t row, Color base) {
    const float x = cellX(col);
    const float y = cellY(row);
    // Corner shades come from noise sampled at world coordinates. Neighbouring cells therefore
    // agree at their shared corners, and the gradient runs on without seams.
    auto corner = [&](float cx, float cy) {
        return scaleColor(base, 0.88f + 0.22f * valueNoise(cx, cy, 150.0f, map.seed ^ 0x5du));
    };
    const Vec2 tl{x, y}, tr{x + 40.0f, y}, br{x + 40.0f, y + 40.0f}, bl{x, y + 40.0f};
    const Color ctl = corner(tl.x, tl.y), ctr = corner(tr.x, tr.y), cbr = corner(br.x, br.y), cbl = corner(bl.x, bl.y);
    // The two triangles split the square along its top-left to bottom-right diagonal, and each
    // blends its three corner shades.
    fillTriangleGradient(tl, ctl, tr, ctr, br, cbr);
    fillTriangleGradient(tl, ctl, br, cbr, bl, cbl);
    const uint32_t t = cellHash(col, row, map.seed ^ 0x5a7du);
    // Six specks each take a 5-bit step of one cell hash, with x from bit 5i and y from bit 5i +
    // 2. Reducing by 36 and adding 2 keeps them between 2 and 37. Specks 0 and 3 are darker and
    // the rest lighter.
    for (uint32_t i = 0; i < 6; ++i) {
        fillRect(x + 2.0f + static_cast<float>((t >> (5 * i)) % 36u), y + 2.0f + static_cast<float>((t >> (5 * i + 2)) % 36u),
                 2.0f + static_cast<float>(i & 1u), 1.5f, scaleColor(base, i % 3 == 0 ? 0.7f : 1.35f));
    }
}

void drawFloorLitter(const TileMap& map, int32_t col, int32_t row) {
    // Uses the same salted hash as hasFloorLitter, so a cell drawn here is one that passes that
    // test.
    if (!hasFloorLitter(map, col, row)) return;
    const uint32_t a = cellHash(col, row, map.seed ^ 0x117eu);
    // The centre lies 9 to 30 units into the cell, which leaves room for the confetti spread of up
    // to 9 units either side.
    const float c = cellX(col) + 9.0f + static_cast<float>((a >> 8) % 22u);
    const float e = cellY(row) + 9.0f + static_cast<float>((a >> 14) % 22u);
    // Seven cases over the hash bits from bit 20: confetti takes three of them, so it turns up
    // about three times as often as each other kind.
    switch ((a >> 20) % 7u) {
    case 0:
    case 1:
    case 2:  // confetti
        for (uint32_t i = 0; i < 5; ++i)
            fillRotatedRect(Vec2{c - 9.0f + static_cast<float>((a >> (3 * i)) % 18u),
                                 e - 8.0f + static_cast<float>((a >> (4 * i + 1)) & 15u)},
                            3.0f, 2.0f, 1.1f * static_cast<float>(i), withAlpha(balloonPalette((a >> i) % 5u), 0.55f));
        break;
    case 3:  // popcorn
        for (uint32_t i = 0; i < 5; ++i)
            fillCircle(Vec2{c - 7.0f + static_cast<float>((a >> (3 * i)) % 14u),
                            e - 6.0f + static_cast<float>((a >> (4 * i + 2)) % 12u)},
                       1.8f, withAlpha(0xffb0dce8u, 0.6f));
        break;
    case 4: {  // a crushed carton
        // The carton's angle l steps by 0.4 from 0 to 2.4. The crease is set 3 units along that
        // angle, so it turns with the carton.
        const float l = 0.4f * static_cast<float>(a % 7u);
        fillRotatedRect(Vec2{c, e}, 11.0f, 6.0f, l, withAlpha(0xff4e38b8u, 0.6f));
        fillRotatedRect(Vec2{c + 3.0f * std::cos(l), e + 3.0f * std::sin(l)}, 1.0f, 6.0f, l, withAlpha(kBlack, 0.3f));
        break;
    }
    case 5:  // a stain
        fillEllipse(c, e, 10.0f, 6.0f, withAlpha(0xff1a0e2au, 0.35f));
        fillEllipse(c + 6.0f, e + 3.0f, 4.0f, 2.5f, withAlpha(0xff1a0e2au, 0.3f));
        break;
    default:  // a ticket
        fillRotatedRect(Vec2{c, e}, 10.0f, 6.0f, 0.4f, withAlpha(0xffa8bcc8u, 0.55f));
        fillRotatedRect(Vec2{c + 2.0f, e + 0.8f}, 3.0f, 6.0f, 0.4f, withAlpha(0xff3f30c0u, 0.5f));
        break;
    }
}

}  // namespace

namespace carnival {

BoardwalkLayout boardwalkLayout(const TileMap& map, int32_t col, int32_t row) {
    const int32_t rooms = static_cast<int32_t>(map.rooms.size());
    // Corridor j is paired with room j + 1. Capping the count at rooms - 1 keeps that room index
    // inside the room list.
    const int32_t count = std::min(static_cast<int32_t>(map.corridors.size()), rooms - 1);
    for (int32_t j = 0; j < count; ++j) {
        const Corridor& c = map.corridors[static_cast<size_t>(j)];
        // The first corridor that contains the cell decides its layout, so where corridors overlap
        // the lower index wins.
        if (col < c.x || col >= c.x + c.w || row < c.y || row >= c.y + c.h) continue;
        // Corridor j was dug with room j + 1 and leads to that room's parent.
        const int32_t parent = map.rooms[static_cast<size_t>(j + 1)].parent;
        if (parent < 0 || parent >= rooms) return {};
        const Room& p = map.rooms[static_cast<size_t>(parent)];
        // The corridor leads up or down when its column span overlaps the parent room's. Its
        // planks then lie horizontally, and across counts columns from one past its left edge:
        // with c.x = 10, column 10 gives -1, column 11 gives 0 and column 12 gives 1.
        const bool upDown = c.x < p.x + p.w && p.x < c.x + c.w;
        if (upDown) return {false, col - c.x - 1};
        return {true, row - c.y - 1};
    }
    return {};
}

bool hasFloorLitter(const TileMap& map, int32_t col, int32_t row) {
    // About 16 cells in 100 pass the hash test, and litter is skipped wherever propAt reports a
    // prop (a non-negative index).
    return cellHash(col, row, map.seed ^ 0x117eu) % 100u < 16u && map.propAt(col, row) < 0;
}

}  // namespace carnival

void CarnivalArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    // A per-cell brightness factor of 0.93 plus up to a tenth, taken from the level seed, so floor
    // tiles vary slightly but stay the same from frame to frame.
    const float k = 0.93f + 0.1f * hashUnit(cellHash(col, row, map.seed));
    const int32_t i = view.roomAt(col, row);
    if (i < 0) {
        drawBoardwalk(map, col, row, k);
    } else {
        const Room& room = map.rooms[static_cast<size_t>(i)];
        // Keyed on the room index rather than the cell, so every plank floor in a room runs the
        // same way. About a third of rooms get vertical boards.
        const bool verticalBoards = cellHash(i, 1, map.seed) % 3u == 0;
        switch (room.kind) {
        case RoomStart:
            drawPlankFloor(map, col, row, k, verticalBoards);
            break;
        case RoomSide: {
            // Side rooms use a two-colour checker picked by the parity of col + row. A darker
            // one-unit border and a lighter top strip make each tile look raised.
            const Color g = scaleColor(((col + row) & 1) ? 0xff18303cu : 0xff221a34u, k);
            fillRect(x, y, 40.0f, 40.0f, scaleColor(g, 0.7f));
            fillRect(x + 1.0f, y + 1.0f, 38.0f, 38.0f, g);
            fillRect(x + 1.0f, y + 1.0f, 38.0f, 1.5f, scaleColor(g, 1.3f));
            break;
        }
        case RoomSecret: {
            fillRect(x, y, 40.0f, 40.0f, 0xff1c0c12u);
            const Color tile = scaleColor(0xff381c24u, k);
            fillRect(x + 1.0f, y + 1.0f, 38.0f, 38.0f, tile);
            fillRect(x + 1.0f, y + 1.0f, 38.0f, 1.5f, scaleColor(tile, 1.5f));
            // A pale band sweeps from each tile's top-left corner to its diagonal, in a wave
            // across the floor.
            const float v = 50.0f * std::fmod(static_cast<float>(col + row) * 0.12f + 0.35f * view.clock, 2.2f) - 20.0f;
            if (v > 0.0f && v < 70.0f) {
                const float w = std::min(40.0f, v);
                const float a = std::max(v - 6.0f, 0.0f);
                if (w > a)
                    fillQuad(Vec2{x + a, y + 1.0f}, Vec2{x + w, y + 1.0f}, Vec2{x + 1.0f, y + w}, Vec2{x + 1.0f, y + a},
                             withAlpha(0xffffb8d9u, 0.09f * std::sin(kPi * v / 70.0f)));
            }
            break;
        }
        case RoomLast:
            drawDustFloor(map, col, row, 0xff26324au);
            break;
        default:
            // Ordinary rooms pick a floor from their template: dust, dance floor or diamonds, with
            // planks for every other template.
            switch (room.templateIndex) {
            case 1:
                drawDustFloor(map, col, row, 0xff2a3846u);
                break;
            case 2:
                drawDanceFloor(col, row, k, view.clock);
                break;
            case 3: {
                fillRect(x, y, 40.0f, 40.0f, scaleColor(0xff201319u, k));
                const Vec2 top{x + 20.0f, y}, right{x + 40.0f, y + 20.0f}, bottom{x + 20.0f, y + 40.0f}, left{x, y + 20.0f};
                fillQuad(top, right, bottom, left, scaleColor(((col + row) & 1) ? 0xff2a1830u : 0xff361e25u, k));
                const Color edge = withAlpha(0xff40a0c9u, 0.15f);
                drawLine(top, right, 1.0f, edge);
                drawLine(right, bottom, 1.0f, edge);
                drawLine(bottom, left, 1.0f, edge);
                drawLine(left, top, 1.0f, edge);
                break;
            }
            default:
                drawPlankFloor(map, col, row, k, verticalBoards);
                break;
            }
            break;
        }
    }
    // Litter goes on after the floor and before the wall shadow, so the shadow darkens it too.
    drawFloorLitter(map, col, row);
    view.drawWallShadow(col, row);
}

void CarnivalArt::drawSlowGround(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    const float time = view.clock;
    fillRect(x, y, 40.0f, 40.0f, 0xff5e4017u);
    // A fixed salt rather than the level seed: ponds ripple alike on every level.
    const float g = 1.5f * time + 6.28f * hashUnit(hash3(col, row, 5));
    for (int32_t i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        // Two light ripple strips sit near y + 10 and y + 28. Each sways 5 units sideways and 3
        // units up and down.
        fillRect(x + 6.0f + 5.0f * std::sin(2.0f * fi + 0.7f * g), y + 10.0f + 18.0f * fi + 3.0f * std::sin(fi + g), 16.0f,
                 2.0f, withAlpha(0xffffdf8fu, 0.26f + 0.12f * std::sin(1.3f * g)));
    }
    fillRect(x + 20.0f + 6.0f * std::sin(0.5f * g), y + 22.0f, 9.0f, 1.5f,
             withAlpha(bulbPalette(cellHash(col, row, map.seed) % 5u), 0.3f + 0.15f * std::sin(2.1f * g)));

    const uint32_t b = cellHash(col, row, map.seed ^ 0xd0c4u);
    // About one slow cell in four gets a duck. It circles an ellipse 9 wide and 6 high around the
    // cell centre, starting at a hash-chosen point of up to 6.3 radians.
    if ((b & 3u) == 0) {
        // A rubber duck swims its own ellipse, facing the way it goes.
        const float d = 0.1f * static_cast<float>(b & 63u) + 0.5f * time;
        const float f = x + 20.0f + 9.0f * std::cos(d);
        const float i = y + 20.0f + 6.0f * std::sin(d);
        // The x motion is 9 * cos(d), so its rate of change has the sign of -sin(d). s is +1 while
        // the duck moves right and -1 while it moves left, and it mirrors the tail, head, beak and
        // eye.
        const float s = -std::sin(d) >= 0.0f ? 1.0f : -1.0f;
        // A small bob of at most 0.6 units, with its phase hashed per duck.
        const float l = 0.6f * std::sin(static_cast<float>(b % 9u) + 3.0f * time);
        outlineEllipse(f, i + 3.0f, 10.0f, 4.0f, withAlpha(0xffffdf8fu, 0.35f));
        fillEllipse(f, i + 1.0f + l, 7.0f, 4.0f, 0xff229ac9u);
        fillEllipse(f, i + l, 6.5f, 3.5f, 0xff3ec9f2u);
        fillTriangle(Vec2{f - 6.0f * s, i + l - 1.0f}, Vec2{f - 9.0f * s, i + l - 4.0f}, Vec2{f - 4.0f * s, i + l - 2.0f},
                     0xff3ec9f2u);
        fillCircle(Vec2{f + 4.0f * s, i + l - 4.0f}, 3.0f, 0xff5ad6f7u);
        fillTriangle(Vec2{f + 6.5f * s, i + l - 4.5f}, Vec2{f + 9.5f * s, i + l - 3.5f}, Vec2{f + 6.5f * s, i + l - 2.5f},
                     0xff2a74e8u);
        fillCircle(Vec2{f + 4.8f * s, i + l - 5.0f}, 0.8f, 0xff10141au);
    }

    // Each side that borders non-slow ground gets a rim strip: a top lip with a shadow below it, a
    // lighter bottom lip and two side lips, so a pond made of several cells shows only its outer
    // edge.
    if (map.tileAt(col, row - 1) != TileSlow) {
        fillRect(x, y, 40.0f, 4.0f, 0xff4e38b8u);
        fillRect(x, y + 4.0f, 40.0f, 1.5f, withAlpha(kBlack, 0.4f));
    }
    if (map.tileAt(col, row + 1) != TileSlow) fillRect(x, y + 37.0f, 40.0f, 3.0f, 0xffa8c8d8u);
    if (map.tileAt(col - 1, row) != TileSlow) fillRect(x, y, 3.0f, 40.0f, 0xff4e38b8u);
    if (map.tileAt(col + 1, row) != TileSlow) fillRect(x + 37.0f, y, 3.0f, 40.0f, 0xff4e38b8u);
}

void CarnivalArt::drawPit(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = cellX(col);
    const float y = cellY(row);
    const uint32_t d = cellHash(col, row, map.seed ^ 0x9177u);
    fillRect(x, y, 40.0f, 40.0f, 0xff080204u);
    // Only the top row of a pit, where the cell above is solid, shows the lit back wall. Deeper
    // cells stay plain black.
    if (map.tileAt(col, row - 1) != TilePit) {
        // The lit back wall of the shaft.
        fillRectGradientV(x, y, 40.0f, 20.0f, 0xff181e2au, 0xff080204u);
        for (int32_t i = 0; i < 2; ++i)
            fillRectGradientV(x + 7.0f + 20.0f * static_cast<float>(i), y, 5.0f, 24.0f, 0xff1e2a3au, 0xff080204u);
        // About one top cell in three adds a panel with three insets and two fittings at its upper
        // edge.
        if (d % 3u == 0) {
            fillRect(x + 5.0f, y + 1.0f, 30.0f, 10.0f, 0xff18222eu);
            for (int32_t i = 0; i < 3; ++i) fillRect(x + 6.0f + 10.0f * static_cast<float>(i), y + 2.0f, 8.0f, 8.0f, 0xff202e3eu);
            fillRect(x + 9.0f, y, 4.0f, 3.0f, 0xff50606au);
            fillRect(x + 27.0f, y, 4.0f, 3.0f, 0xff50606au);
        }
    }
    constexpr Color kRim = 0xff28384au;
    const bool below = map.tileAt(col, row + 1) != TilePit;
    const bool left = map.tileAt(col - 1, row) != TilePit;
    const bool right = map.tileAt(col + 1, row) != TilePit;
    // Each open side gets four ledge segments 10 units apart. Each segment takes its depth from
    // three hash bits: (bits % 7) + 2 gives 2 to 8 units, so the rim looks ragged. The three sides
    // read bit fields starting at 4, 8 and 12, and these overlap.
    for (uint32_t i = 0; i < 4; ++i) {
        const float o = 10.0f * static_cast<float>(i);
        if (below) {
            const float g = static_cast<float>(((d >> 4) >> (3 * i)) % 7u + 2u);
            fillRect(x + o, y + 40.0f - g, 9.0f, g, kRim);
            fillRect(x + o, y + 40.0f - g, 9.0f, 1.0f, 0xff38506au);
        }
        if (left) fillRect(x, y + o, static_cast<float>(((d >> 8) >> (3 * i)) % 7u + 2u), 9.0f, kRim);
        if (right) {
            const float h = static_cast<float>(((d >> 12) >> (3 * i)) % 7u + 2u);
            fillRect(x + 40.0f - h, y + o, h, 9.0f, kRim);
        }
    }
}

}  // namespace art
