/*
 * Answers geometric questions about a grid of square cells for movement, shots and hashing: which
 * cells block walking or shots, whether a circle overlaps them, how a moving circle slides out of
 * them, where a segment first hits one, and which room a point is in. Props are kept in a list
 * with a parallel alive flag, while per-cell grids hold tile kinds, prop indices and room indices;
 * addProp, removeProp and truncateProps keep the list and grid in step. moveCircle breaks motion
 * into sub-steps and runs pushCircleOut after each. hash folds dimensions, tiles, props, rooms and
 * the point lists into one FNV-1a style value in a fixed order.
 */
#include "game/tilemap.h"

#include <cmath>
#include <limits>

namespace {

// floor(v / 40) as a cell coordinate. Saturates (and maps NaN to far outside) instead of
// converting an out-of-range float, which would be undefined; such cells lie outside the map
// and read as void either way.
int32_t cellOf(float v) {
    const float f = std::floor(v / kTileSizeF);
    // Written as a negated comparison so that NaN, for which every comparison is false, also takes
    // this branch.
    if (!(f >= -1.0e9f)) return -1000000000;
    if (f > 1.0e9f) return 1000000000;
    return static_cast<int32_t>(f);
}

// Multiplied in 64 bits: a saturated far-off cell (up to 1e9) would overflow 32.
float cellEdge(int32_t cell) { return static_cast<float>(static_cast<int64_t>(cell) * kTileSize); }

// Squared distance from p to the nearest point of the cell's square.
float cellDistanceSq(Vec2 p, int32_t col, int32_t row, Vec2* nearest) {
    const float x0 = cellEdge(col);
    const float y0 = cellEdge(row);
    // Clamping p into the square gives its nearest point, and a p inside gets distance 0; e.g. for
    // cell (0,0) and p = (50, 20): q = (40, 20), result 100.
    const float qx = std::fmin(std::fmax(p.x, x0), x0 + kTileSizeF);
    const float qy = std::fmin(std::fmax(p.y, y0), y0 + kTileSizeF);
    const float dx = p.x - qx;
    const float dy = p.y - qy;
    if (nearest) *nearest = {qx, qy};
    return dx * dx + dy * dy;
}

// Feeds a 64-bit value into the FNV-1a state, least significant byte first.
void feed(uint64_t& h, uint64_t v) {
    constexpr uint64_t kPrime = 0x100000001b3ULL;
    for (int i = 0; i < 8; ++i) {
        h = (h ^ ((v >> (8 * i)) & 0xffULL)) * kPrime;
    }
}

// A position as the hash sees it: both coordinates truncated toward zero to signed 64 bits.
uint64_t pointWord(float x, float y) {
    // Truncation toward zero maps 0.7 and -0.7 alike to 0; e.g. (3.9, 2.1) becomes (3 << 32) ^ 2.
    const uint64_t xi = static_cast<uint64_t>(static_cast<int64_t>(x));
    const uint64_t yi = static_cast<uint64_t>(static_cast<int64_t>(y));
    return (xi << 32) ^ yi;
}

}  // namespace

void TileMap::allocate(int32_t w, int32_t h) {
    // A negative dimension gives an empty 0 by 0 map; otherwise all three grids get w * h cells,
    // starting as void, no prop and no room.
    if (w < 0 || h < 0) w = h = 0;
    width = w;
    height = h;
    const size_t cells = static_cast<size_t>(w) * static_cast<size_t>(h);
    tiles.assign(cells, TileVoid);
    propGrid.assign(cells, kNoProp);
    roomGrid.assign(cells, kNoRoom);
}

bool TileMap::isSolid(int32_t col, int32_t row) const {
    // Cells outside the map count as solid, so circles and rays are stopped at the border.
    if (!inside(col, row)) return true;
    const size_t i = static_cast<size_t>(cellIndex(col, row));
    const uint8_t t = tiles[i];
    // Pits block walking here, while blocksShots leaves them out so shots cross them.
    if (t == TileVoid || t == TileWall || t == TilePit) return true;
    // A cell holds a prop when its grid entry, read as signed 16 bits, is non-negative.
    return static_cast<int16_t>(propGrid[i]) >= 0;
}

bool TileMap::blocksShots(int32_t col, int32_t row) const {
    if (!inside(col, row)) return true;
    const size_t i = static_cast<size_t>(cellIndex(col, row));
    const uint8_t t = tiles[i];
    if (t == TileVoid || t == TileWall) return true;
    return static_cast<int16_t>(propGrid[i]) >= 0;
}

bool TileMap::circleBlocked(Vec2 centre, float radius) const {
    // Only cells in the circle's bounding box are tested; the strict comparison means a circle
    // that just touches a solid cell's edge is not blocked.
    const int32_t row0 = cellOf(centre.y - radius);
    const int32_t row1 = cellOf(centre.y + radius);
    const int32_t col0 = cellOf(centre.x - radius);
    const int32_t col1 = cellOf(centre.x + radius);
    const float r2 = radius * radius;
    for (int32_t row = row0; row <= row1; ++row) {
        for (int32_t col = col0; col <= col1; ++col) {
            if (!isSolid(col, row)) continue;
            if (r2 > cellDistanceSq(centre, col, row, nullptr)) return true;
        }
    }
    return false;
}

Vec2 TileMap::moveCircle(Vec2 position, Vec2 delta, float radius) const {
    // Sub-steps are at most half the radius long, with 2 units as the floor; e.g. radius 12 and
    // delta length 20: step 6, ceil(20 / 6) = 4 sub-steps of length 5.
    const float step = std::fmax(radius * 0.5f, 2.0f);
    const float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
    const float steps = std::ceil(length / step);
    // The cap only matters for a corrupt delta (infinite or far beyond any level's size); it
    // keeps the loop bounded. NaN falls through to one sub-step.
    int32_t n = 1;
    if (steps >= 65536.0f) {
        n = 65536;
    } else if (steps >= 2.0f) {
        // A zero delta or one no longer than a step keeps n = 1, so the circle is still pushed out
        // once.
        n = static_cast<int32_t>(steps);
    }
    const float fn = static_cast<float>(n);
    const Vec2 sub{delta.x / fn, delta.y / fn};
    for (int32_t i = 0; i < n; ++i) {
        position.x += sub.x;
        position.y += sub.y;
        pushCircleOut(position, radius);
    }
    return position;
}

void TileMap::pushCircleOut(Vec2& p, float radius) const {
    const float r2 = radius * radius;
    // Each pass resolves only the nearest overlapping solid cell; after six passes the circle may
    // still overlap.
    for (int pass = 0; pass < 6; ++pass) {
        const int32_t row0 = cellOf(p.y - radius);
        const int32_t row1 = cellOf(p.y + radius);
        const int32_t col0 = cellOf(p.x - radius);
        const int32_t col1 = cellOf(p.x + radius);
        bool found = false;
        // Starting at r2 admits only cells strictly closer than the radius.
        float best = r2;
        int32_t bestCol = 0;
        int32_t bestRow = 0;
        Vec2 bestPoint;
        for (int32_t row = row0; row <= row1; ++row) {
            for (int32_t col = col0; col <= col1; ++col) {
                if (!isSolid(col, row)) continue;
                Vec2 q;
                const float d2 = cellDistanceSq(p, col, row, &q);
                if (d2 < best) {
                    best = d2;
                    bestCol = col;
                    bestRow = row;
                    bestPoint = q;
                    found = true;
                }
            }
        }
        if (!found) return;

        // A distance near zero means the centre is on or inside the cell, where the direction away
        // from the nearest point is undefined.
        if (best > 1e-8f) {
            const float dist = std::sqrt(best);
            // Moves the centre along the line from the nearest point to 0.001 beyond the radius;
            // e.g. radius 12, distance 10: push 2.001, ending 12.001 away.
            const float push = radius - dist + 0.001f;
            p.x = p.x + (p.x - bestPoint.x) / dist * push;
            p.y = p.y + (p.y - bestPoint.y) / dist * push;
            continue;
        }

        // The centre lies inside the blocking cell: leave through the nearest free side.
        const float left = cellEdge(bestCol);
        const float top = cellEdge(bestRow);
        float bestDistance = std::numeric_limits<float>::infinity();
        bool moved = false;
        Vec2 target;
        // Only sides whose neighbour is free are candidates; the nearest wins, and on a tie the
        // earlier check (left, right, top, bottom) is kept because the tests are strict. The
        // target puts the centre one radius past that edge.
        if (!isSolid(bestCol - 1, bestRow)) {
            const float d = p.x - left;
            if (d < bestDistance) {
                bestDistance = d;
                target = {left - radius, p.y};
                moved = true;
            }
        }
        if (!isSolid(bestCol + 1, bestRow)) {
            const float d = left + kTileSizeF - p.x;
            if (d < bestDistance) {
                bestDistance = d;
                target = {left + kTileSizeF + radius, p.y};
                moved = true;
            }
        }
        if (!isSolid(bestCol, bestRow - 1)) {
            const float d = p.y - top;
            if (d < bestDistance) {
                bestDistance = d;
                target = {p.x, top - radius};
                moved = true;
            }
        }
        if (!isSolid(bestCol, bestRow + 1)) {
            const float d = top + kTileSizeF - p.y;
            if (d < bestDistance) {
                bestDistance = d;
                target = {p.x, top + kTileSizeF + radius};
                moved = true;
            }
        }
        // With all four neighbours solid the position is left as it is.
        if (!moved) return;
        p = target;
    }
}

bool TileMap::rayCast(Vec2 a, Vec2 b, RayHit* hit, bool walkMode) const {
    // walkMode picks isSolid, where pits block, over blocksShots.
    auto blocks = [&](int32_t col, int32_t row) { return walkMode ? isSolid(col, row) : blocksShots(col, row); };
    int32_t col = cellOf(a.x);
    int32_t row = cellOf(a.y);
    const Vec2 d{b.x - a.x, b.y - a.y};

    // A start cell that blocks reports a hit at a with fraction 0 and a normal pointing back along
    // the ray.
    if (blocks(col, row)) {
        if (hit) {
            const Vec2 back = normalizeVec2({-d.x, -d.y});
            hit->point = a;
            hit->normal = back;
            hit->fraction = 0.0f;
            hit->col = col;
            hit->row = row;
            hit->prop = propAt(col, row);
        }
        return true;
    }

    constexpr float kInf = std::numeric_limits<float>::infinity();
    // tMax is the fraction of d at which the ray crosses the next cell line on that axis, tDelta
    // the fraction per whole cell; a zero component gives infinity so that axis never steps. E.g.
    // a.x = 10, d.x = 100 in cell 0: tMaxX = 0.3, tDeltaX = 0.4.
    const int32_t stepX = d.x > 0.0f ? 1 : -1;
    const int32_t stepY = d.y > 0.0f ? 1 : -1;
    const float tDeltaX = d.x != 0.0f ? kTileSizeF / std::fabs(d.x) : kInf;
    const float tDeltaY = d.y != 0.0f ? kTileSizeF / std::fabs(d.y) : kInf;
    float tMaxX = kInf;
    if (d.x > 0.0f) {
        tMaxX = (cellEdge(col + 1) - a.x) / d.x;
    } else if (d.x < 0.0f) {
        tMaxX = (a.x - cellEdge(col)) / -d.x;
    }
    float tMaxY = kInf;
    if (d.y > 0.0f) {
        tMaxY = (cellEdge(row + 1) - a.y) / d.y;
    } else if (d.y < 0.0f) {
        tMaxY = (a.y - cellEdge(row)) / -d.y;
    }

    // Bounds the walk at 4096 cell steps.
    for (int i = 0; i < 4096; ++i) {
        float t;
        Vec2 normal;
        // On equal crossings the row steps first, since x steps only when tMaxY is strictly
        // greater; the normal faces against the step.
        if (tMaxY > tMaxX) {
            col += stepX;
            t = tMaxX;
            tMaxX += tDeltaX;
            normal = {static_cast<float>(-stepX), 0.0f};
        } else {
            row += stepY;
            t = tMaxY;
            tMaxY += tDeltaY;
            normal = {0.0f, static_cast<float>(-stepY)};
        }
        // The next crossing lies past b, so the segment ends before any blocking cell.
        if (t > 1.0f) return false;
        if (blocks(col, row)) {
            if (hit) {
                hit->point = {a.x + d.x * t, a.y + d.y * t};
                hit->normal = normal;
                hit->fraction = t;
                hit->col = col;
                hit->row = row;
                hit->prop = propAt(col, row);
            }
            return true;
        }
    }
    return false;
}

int32_t TileMap::roomAt(Vec2 point) const {
    const int32_t col = cellOf(point.x);
    const int32_t row = cellOf(point.y);
    if (!inside(col, row)) return -1;
    // The room entry is read as signed 8 bits, so entries above 127 come out negative.
    return static_cast<int8_t>(roomGrid[static_cast<size_t>(cellIndex(col, row))]);
}

bool TileMap::isRoomCovered(int32_t room) const {
    if (room < 0 || static_cast<size_t>(room) >= rooms.size()) return false;
    const Room& r = rooms[static_cast<size_t>(room)];
    // Start, side, secret and last rooms are always covered; e.g. pathIndex 2 is covered and 3
    // open.
    if (r.kind == RoomStart || r.kind == RoomSide || r.kind == RoomSecret || r.kind == RoomLast) return true;
    // Main-path rooms alternate: open at odd path positions, covered at even ones.
    return (r.pathIndex & 1) == 0;
}

int32_t TileMap::addProp(int32_t col, int32_t row, uint8_t kind) {
    const int32_t index = static_cast<int32_t>(props.size());
    props.push_back({static_cast<int16_t>(col), static_cast<int16_t>(row), kind});
    // propAlive runs parallel to props; the returned index is what propGrid stores and what
    // removeProp takes.
    propAlive.push_back(1);
    // Callers check the cell; the bounds test only keeps a stray call from writing outside the grid.
    if (inside(col, row)) propGrid[static_cast<size_t>(cellIndex(col, row))] = static_cast<uint16_t>(index);
    return index;
}

void TileMap::removeProp(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= props.size()) return;
    const size_t i = static_cast<size_t>(index);
    // The entry stays in props so later indices keep their meaning; a second removal does nothing.
    if (!propAlive[i]) return;
    propAlive[i] = 0;
    const Prop& p = props[i];
    if (inside(p.col, p.row)) propGrid[static_cast<size_t>(cellIndex(p.col, p.row))] = kNoProp;
}

void TileMap::truncateProps(size_t count) {
    // Unlike removeProp, these entries leave the list, popped from the back with their grid cells
    // cleared.
    while (props.size() > count) {
        const Prop& p = props.back();
        if (inside(p.col, p.row)) propGrid[static_cast<size_t>(cellIndex(p.col, p.row))] = kNoProp;
        props.pop_back();
        propAlive.pop_back();
    }
}

uint64_t TileMap::hash() const {
    // Every field goes in a fixed order, so reordering any feed changes the value.
    uint64_t h = 0x14650fb0739d0383ULL;
    constexpr uint64_t kPrime = 0x100000001b3ULL;
    feed(h, static_cast<uint64_t>(static_cast<int64_t>(width)));
    feed(h, static_cast<uint64_t>(static_cast<int64_t>(height)));
    for (TileKind t : tiles) h = (h ^ static_cast<uint64_t>(t)) * kPrime;
    for (const Prop& p : props) {
        // Props are packed as kind in the low byte, row from bit 8 and column from bit 32, each
        // coordinate taken as 16 bits unsigned.
        const uint64_t col = static_cast<uint16_t>(p.col);
        const uint64_t row = static_cast<uint16_t>(p.row);
        feed(h, static_cast<uint64_t>(p.kind) | (row << 8) | (col << 32));
    }
    for (const Room& r : rooms) {
        const auto wide = [](int32_t v) { return static_cast<uint64_t>(static_cast<int64_t>(v)); };
        uint64_t v = (static_cast<uint64_t>(r.kind) << 56) ^ (wide(r.x) << 40) ^ (wide(r.y) << 24) ^ (wide(r.w) << 12) ^
                     wide(r.h);
        if (r.dark) v ^= 1ULL << 63;
        feed(h, v);
    }
    for (const MapPoint& s : savePoints) feed(h, pointWord(s.x, s.y));
    // Mines, closets and the terminal are XORed with distinct constants, so one position in
    // different lists feeds different words.
    for (const Vec2& m : mines) feed(h, pointWord(m.x, m.y) ^ 0x4d494e45ULL);
    for (const MapPoint& c : closets) feed(h, pointWord(c.x, c.y) ^ 0x434c4f53ULL);
    if (hasTerminal) feed(h, pointWord(terminalPos.x, terminalPos.y) ^ 0x5445524dULL);
    for (const MapPoint& o : outlets) feed(h, pointWord(o.x, o.y));
    return h;
}
