// The walls of the level: striped tent canvas in the colours of the room they close, with
// valances, lamps and chasing marquees where they face the floor, a picket fence where no room is
// near, and the shadows, skirts and guy ropes that spill onto the void around them.
#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

namespace {

constexpr Color kFenceCap = 0xff98aeb8u;

// Floor, pit and slow ground: the tile byte with bit 1 cleared is not 0.
bool isOpenGround(TileKind t) { return (t & ~2u) != 0; }

// These flags record which side cells are open ground, as tested by isOpenGround.
struct Neighbours {
    bool up, down, left, right;
};

Neighbours openNeighbours(const TileMap& map, int32_t col, int32_t row) {
    // The values are listed in the struct's field order: up, down, left, right.
    return {isOpenGround(map.tileAt(col, row - 1)), isOpenGround(map.tileAt(col, row + 1)),
            isOpenGround(map.tileAt(col - 1, row)), isOpenGround(map.tileAt(col + 1, row))};
}

void drawFence(const TileMap& map, int32_t col, int32_t row, const Neighbours& n) {
    const float x = static_cast<float>(col) * 40.0f;
    const float y = static_cast<float>(row) * 40.0f;
    // Boards run across when the fence faces floor above or below, or has no open side at all.
    // Otherwise they run down the cell.
    const bool rails = n.up || n.down || !(n.left || n.right);
    // A per-cell hash nudges the wood's brightness, so neighbouring cells differ.
    const Color o = scaleColor(0xff444a26u, 0.94f + 0.1f * hashUnit(cellHash(col, row, map.seed ^ 0xfeu)));
    fillRect(x, y, 40.0f, 40.0f, scaleColor(o, 0.6f));
    // Four boards 8.5 wide on a 10-unit pitch leave 1.5-unit gaps that show the darker backing.
    for (int32_t j = 0; j < 4; ++j) {
        const Color board = scaleColor(o, (j & 1) ? 0.9f : 1.0f);
        const float f = 10.0f * static_cast<float>(j);
        if (rails)
            fillRect(x, y + 1.0f + f, 40.0f, 8.5f, board);
        else
            fillRect(x + 1.0f + f, y, 8.5f, 40.0f, board);
    }
    // Caps go only on sides that face open ground, and the right cap is darker.
    if (n.up) fillRect(x, y, 40.0f, 4.0f, kFenceCap);
    if (n.left) fillRect(x, y, 4.0f, 40.0f, kFenceCap);
    if (n.right) fillRect(x + 36.0f, y, 4.0f, 40.0f, scaleColor(kFenceCap, 0.75f));
    if (map.tileAt(col, row - 1) == TileVoid) fillRect(x, y, 40.0f, 2.0f, withAlpha(kBlack, 0.4f));
    // Only a fence with floor directly below gets the front face with five pointed pickets.
    if (!n.down) return;
    // The face of the fence over the floor below it.
    fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xff100c12u);
    fillRect(x, y + 30.0f, 40.0f, 2.0f, scaleColor(kFenceCap, 0.55f));
    fillRect(x, y + 36.0f, 40.0f, 2.0f, scaleColor(kFenceCap, 0.5f));
    for (int32_t j = 0; j < 5; ++j) {
        const float px = x + 1.5f + 8.0f * static_cast<float>(j);
        fillRect(px, y + 28.0f, 5.0f, 12.0f, scaleColor(kFenceCap, 0.82f));
        fillRect(px, y + 28.0f, 1.5f, 12.0f, kFenceCap);
        fillTriangle(Vec2{px, y + 28.0f}, Vec2{px + 5.0f, y + 28.0f}, Vec2{px + 2.5f, y + 24.5f}, scaleColor(kFenceCap, 0.9f));
    }
    fillRectGradientV(x, y + 34.0f, 40.0f, 6.0f, withAlpha(kBlack, 0.0f), withAlpha(kBlack, 0.35f));
}

// The lower part of a wall over the floor: a scalloped valance, now and then with a lamp.
void drawValance(const ArtView& view, float x, float y, float k, const StripeScheme& s, int32_t col, int32_t row,
                 uint32_t t) {
    // The backing stripes are drawn at half brightness. Each scallop then takes the opposite
    // stripe colour to the backing above it.
    for (int32_t j = 0; j < 4; ++j)
        fillRect(x + 10.0f * static_cast<float>(j), k, 10.0f, 15.0f, scaleColor((j & 1) ? s.stripeB : s.stripeA, 0.5f));
    fillRectGradientV(x, k + 4.0f, 40.0f, 11.0f, withAlpha(kBlack, 0.0f), withAlpha(kBlack, 0.4f));
    for (int32_t j = 0; j < 4; ++j)
        fillPie(Vec2{x + 5.0f + 10.0f * static_cast<float>(j), k}, 5.0f, 0.0f, 180.0f, 6, (j & 1) ? s.stripeA : s.stripeB);
    fillRect(x, k - 1.0f, 40.0f, 2.0f, s.trim);
    // The hash puts a lamp on only one wall cell in six.
    if (t % 6u != 0) return;
    fillRect(x + 18.0f, y + 18.0f, 4.0f, 22.0f, 0xff30405au);
    fillRect(x + 18.0f, y + 18.0f, 1.5f, 22.0f, 0xff405a7au);
    // q runs from 0.7 to 1.0. Its phase depends on row + 3·col, so neighbouring lamps flicker out
    // of step.
    const float q = 0.85f + 0.15f * std::sin(static_cast<float>(row + 3 * col) + 7.0f * view.clock);
    fillCircle(Vec2{x + 20.0f, k + 4.0f}, 3.2f, 0xff1a2a3au);
    fillCircle(Vec2{x + 20.0f, k + 4.0f}, 2.2f, scaleColor(kBulbColour, q));
    view.addGlow(Vec2{x + 20.0f, k + 8.0f}, 34.0f, withAlpha(kBulbColour, 0.22f * q));
}

// The lower part of a wall over the floor: a marquee of chasing bulbs.
void drawMarquee(const ArtView& view, float x, float k, const StripeScheme& s, int32_t col, uint32_t t) {
    const Color l = scaleColor(s.stripeA, 0.5f);
    fillRect(x, k, 40.0f, 15.0f, l);
    fillRect(x, k, 40.0f, 2.5f, s.trim);
    fillRect(x, k + 11.0f, 40.0f, 4.0f, scaleColor(l, 0.6f));
    const int32_t faulty = marqueeFaultyBulb(t);
    for (int32_t j = 0; j < 4; ++j) {
        const Vec2 bulb{x + 5.0f + 10.0f * static_cast<float>(j), k + 7.0f};
        // The faulty bulb showers sparks whether or not it is lit.
        if (j == faulty) view.addSparkSpot(bulb);
        const bool lit = marqueeBulbLit(col, j, view.clock, t);
        fillCircle(bulb, 2.6f, 0xff141a2au);
        fillCircle(bulb, 2.0f, lit ? kBulbColour : 0xff305a7au);
        if (lit) view.addGlow(Vec2{bulb.x, k + 10.0f}, 18.0f, withAlpha(kBulbColour, 0.32f));
    }
}

}  // namespace

namespace carnival {

const StripeScheme& roomStripeColors(const TileMap& map, int32_t roomIndex) {
    const uint8_t kind = map.rooms[static_cast<size_t>(roomIndex)].kind;
    // The last room always uses scheme 0 and a secret room scheme 1. Other rooms get scheme 0, 1
    // or 2 for hash values 0–4, 5–7 or 8–9 of ten. The hash is keyed by room index, so every wall
    // of one room agrees.
    if (kind == RoomLast) return kStripeSchemes[0];
    if (kind == RoomSecret) return kStripeSchemes[1];
    const uint32_t h = cellHash(roomIndex, 11, map.seed ^ 0xca7bu) % 10u;
    return kStripeSchemes[h < 5 ? 0 : h < 8 ? 1 : 2];
}

int32_t nearbyRoom(const ArtView& view, int32_t col, int32_t row) {
    // The four side cells are tried before the diagonals, and the first room found wins. The
    // result is −1 when none of the eight cells is in a room.
    static constexpr int32_t kOffsets[8][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (const auto& o : kOffsets) {
        const int32_t i = view.roomAt(col + o[0], row + o[1]);
        if (i >= 0) return i;
    }
    return -1;
}

int32_t marqueeFaultyBulb(uint32_t wallHash) {
    // One wall hash in nine has a faulty bulb, picked by bits 4–5. For example, 144 gives 144 % 9
    // = 0 and (144 >> 4) & 3 = 1, so bulb 1 is faulty.
    return wallHash % 9u == 0 ? static_cast<int32_t>((wallHash >> 4) & 3u) : -1;
}

bool marqueeBulbLit(int32_t col, int32_t j, float time, uint32_t wallHash) {
    // step advances seven times a second. 4·col + j numbers the bulbs along a row across cells, so
    // the chase runs on unbroken from one cell to the next.
    const int64_t step = floorToInt(7.0f * time);
    if (wrapIndex(4 * static_cast<int64_t>(col) + j - step, 4) != 0) return false;
    // A faulty bulb stays dark even on its chase turn, except during 0.6 of each 3-unit phase
    // cycle. That is about 0.26 s in every 1.3 s.
    return !(j == marqueeFaultyBulb(wallHash) && std::fmod(2.3f * time + static_cast<float>(col), 3.0f) > 0.6f);
}

}  // namespace carnival

void CarnivalArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * 40.0f;
    const float y = static_cast<float>(row) * 40.0f;
    const Neighbours n = openNeighbours(map, col, row);
    const int32_t room = nearbyRoom(view, col, row);
    // A wall with no room among its eight neighbours is drawn as a fence instead of canvas.
    if (room < 0) {
        drawFence(map, col, row, n);
        return;
    }
    const StripeScheme& s = roomStripeColors(map, room);
    // This per-cell hash picks both the valance lamps and the marquee's faulty bulb.
    const uint32_t t = cellHash(col, row, map.seed ^ 0x3a11u);

    // Stripes run down a wall that faces the floor above or below, across one facing sideways;
    // a wall with no open side follows its wall neighbours.
    bool upright = n.up || n.down;
    if (!upright && !n.left && !n.right)
        upright = map.tileAt(col - 1, row) == TileWall || map.tileAt(col + 1, row) == TileWall;
    for (int32_t j = 0; j < 4; ++j) {
        const Color c = (j & 1) ? s.stripeB : s.stripeA;
        const float f = 10.0f * static_cast<float>(j);
        if (upright)
            fillRect(x + f, y, 10.0f, 40.0f, c);
        else
            fillRect(x, y + f, 40.0f, 10.0f, c);
    }
    const Color lightTop = withAlpha(kWhite, 0.1f);
    const Color lightEnd = withAlpha(kWhite, 0.0f);
    // The lit half and the shaded half split along the stripe direction, with a bright seam
    // between them.
    if (upright) {
        fillRectGradientV(x, y, 40.0f, 20.0f, lightTop, lightEnd);
        fillRectGradientV(x, y + 20.0f, 40.0f, 20.0f, withAlpha(kBlack, 0.12f), withAlpha(kBlack, 0.34f));
        fillRect(x, y + 19.5f, 40.0f, 1.5f, withAlpha(kWhite, 0.14f));
    } else {
        fillRectGradientH(x, y, 20.0f, 40.0f, lightTop, lightEnd);
        fillRectGradientH(x + 20.0f, y, 20.0f, 40.0f, withAlpha(kBlack, 0.12f), withAlpha(kBlack, 0.34f));
        fillRect(x + 19.5f, y, 1.5f, 40.0f, withAlpha(kWhite, 0.14f));
    }
    // Trim goes only on sides facing open ground; the right side is darker.
    if (n.up) fillRect(x, y, 40.0f, 2.0f, s.trim);
    if (n.left) fillRect(x, y, 2.0f, 40.0f, s.trim);
    if (n.right) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(s.trim, 0.7f));
    // Edges against void get a dark line.
    if (map.tileAt(col, row - 1) == TileVoid) fillRect(x, y, 40.0f, 2.0f, withAlpha(kBlack, 0.45f));
    if (map.tileAt(col - 1, row) == TileVoid) fillRect(x, y, 2.0f, 40.0f, withAlpha(kBlack, 0.35f));
    if (map.tileAt(col + 1, row) == TileVoid) fillRect(x + 38.0f, y, 2.0f, 40.0f, withAlpha(kBlack, 0.45f));
    if (!n.down) return;
    // Three cells in a row share their face, so valances and marquees come in runs.
    const float k = y + 25.0f;
    const uint32_t g = cellHash(col / 3, row, map.seed ^ 0xb007u);
    // The value g % 3 gives valances to two runs in three and marquees to the third.
    if (g % 3u != 0)
        drawValance(view, x, y, k, s, col, row, t);
    else
        drawMarquee(view, x, k, s, col, t);
}

void CarnivalArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const bool wallLeft = map.tileAt(col - 1, row) == TileWall;
    const bool wallRight = map.tileAt(col + 1, row) == TileWall;
    const bool wallAbove = map.tileAt(col, row - 1) == TileWall;
    const bool wallBelow = map.tileAt(col, row + 1) == TileWall;
    // A void cell that touches no wall draws nothing. Otherwise each wall side casts a gradient
    // shadow into it.
    if (!(wallLeft || wallRight || wallAbove || wallBelow)) return;
    const float x = static_cast<float>(col) * 40.0f;
    const float y = static_cast<float>(row) * 40.0f;
    const uint32_t t = cellHash(col, row, map.seed ^ 0x6e7au);
    const Color clear = withAlpha(kBlack, 0.0f);
    if (wallLeft) fillRectGradientH(x, y, 16.0f, 40.0f, withAlpha(kBlack, 0.45f), clear);
    if (wallRight) fillRectGradientH(x + 24.0f, y, 16.0f, 40.0f, clear, withAlpha(kBlack, 0.45f));
    if (wallBelow) fillRectGradientV(x, y + 30.0f, 40.0f, 10.0f, clear, withAlpha(kBlack, 0.35f));
    if (wallAbove) {
        // The room is looked up from the wall cell, so the skirt matches the stripes of the wall
        // above.
        const int32_t room = nearbyRoom(view, col, row - 1);
        if (room >= 0) {
            // The tent's skirt hangs over the grass.
            const StripeScheme& s = roomStripeColors(map, room);
            for (int32_t j = 0; j < 4; ++j)
                fillRect(x + 10.0f * static_cast<float>(j), y, 10.0f, 12.0f, scaleColor((j & 1) ? s.stripeB : s.stripeA, 0.28f));
        } else {
            fillRect(x, y, 40.0f, 9.0f, 0xff1e2014u);
            fillRect(x, y + 3.0f, 40.0f, 1.5f, 0xff303422u);
        }
        fillRectGradientV(x, y + 12.0f, 40.0f, 18.0f, withAlpha(kBlack, 0.5f), clear);
    }
    // Guy ropes appear only when t % 5 is 0 or 1, in two of five void cells that touch a wall.
    if (t % 5u > 1) return;
    // A guy rope from the wall to a peg in the grass.
    const float v = static_cast<float>((t >> 3) % 24u + 8u);
    const float c = static_cast<float>(static_cast<int32_t>((t >> 9) % 13u) - 6);
    Vec2 from, to;
    // A wall above takes priority, then below, then left; right is the remaining case.
    if (wallAbove) {
        from = {x + v, y + 11.0f};
        to = {x + v + c, y + 33.0f};
    } else if (wallBelow) {
        from = {x + v, y + 40.0f};
        to = {x + v + c, y + 12.0f};
    } else if (wallLeft) {
        from = {x, y + v};
        to = {x + 27.0f, y + v + c};
    } else {
        from = {x + 40.0f, y + v};
        to = {x + 13.0f, y + v + c};
    }
    drawLine(from, to, 1.2f, withAlpha(kStringColour, 0.4f));
    fillRect(to.x - 1.5f, to.y - 2.0f, 3.0f, 4.0f, 0xff1e2a3au);
}

}  // namespace art
