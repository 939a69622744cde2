// The one-time analysis of the level: cell records for the tile and wall looks, the padded grids
// around the map, the installations and craters on the ground, and the planet's screen spot.
// Everything here follows from the map and its seed (the planet also from the first frame's
// camera), so every client draws the same colony.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "game/random.h"
#include "world/art_noise.h"
#include "world/tile_view.h"

namespace art {

namespace asteroid {

// An index outside the room list counts as dark. Start, side, secret and last rooms are always
// lit. A room with a path index is lit at even positions (0, 2, 4 and so on). Any other room takes
// bit 0 of mixSeed of the level seed and its index, so every client makes the same choice.
bool isRoomLit(const TileMap& map, int32_t room) {
    if (room < 0 || static_cast<size_t>(room) >= map.rooms.size()) return false;
    const Room& r = map.rooms[static_cast<size_t>(room)];
    if (r.kind == RoomStart || r.kind == RoomSide || r.kind == RoomSecret || r.kind == RoomLast) return true;
    if (r.pathIndex >= 0) return (r.pathIndex & 1) == 0;
    return (mixSeed(map.seed, static_cast<uint32_t>(room)) & 1u) == 0;
}

// A negative index gives 0. An index past the room list still reaches isRoomLit, which returns
// false for it, so it reads 2 (dark) and not 0.
uint8_t lightState(const TileMap& map, int32_t room) {
    if (room < 0) return 0;
    return isRoomLit(map, room) ? 1 : 2;
}

}  // namespace asteroid

using namespace asteroid;

namespace {

// The start value of both distance grids. chamferDistance saturates at 255, so cells that no
// source reaches keep this value.
constexpr uint8_t kFar = 255;

// The footprint and the ring of cells around it lie in the grids, are free, and keep at least
// minDistance from the level.
bool clearArea(const AsteroidArt& a, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint8_t minDistance) {
    // Any cell off the padded grids fails the test, so a footprint that spills past the margin is
    // rejected rather than clipped.
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const int32_t i = a.paddedIndex(c, r);
            if (i < 0) return false;
            // With chamfer steps of 2 and 3, a minDistance of 3 rejects cells that share an edge
            // with a level cell but lets diagonal neighbours pass. A minDistance of 2 keeps off
            // only the level cells themselves. Any occupancy value, crater included, blocks.
            if (a.occupancy[static_cast<size_t>(i)] != 0 || a.levelDistance[static_cast<size_t>(i)] < minDistance)
                return false;
        }
    }
    return true;
}

// Cells off the grids are skipped without notice. Cells that are marked already get overwritten,
// so callers test with clearArea first.
void markArea(AsteroidArt& a, int32_t c0, int32_t r0, int32_t c1, int32_t r1, uint8_t value) {
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            const int32_t i = a.paddedIndex(c, r);
            if (i >= 0) a.occupancy[static_cast<size_t>(i)] = value;
        }
    }
}

// Returns -1 off the grids, otherwise the 0..255 chamfer distance. Callers treat a negative value
// as a rejection.
int32_t levelDistanceAt(const AsteroidArt& a, int32_t col, int32_t row) {
    const int32_t i = a.paddedIndex(col, row);
    return i < 0 ? -1 : a.levelDistance[static_cast<size_t>(i)];
}

struct Footprint {
    AsteroidArt::SurfaceKind kind;
    int32_t w;
    int32_t h;
};

// The installation a coarse grid point gets, by u = 0..99; width 0 for none.
Footprint buildingFor(uint32_t u) {
    // Of the hundred values, 26 give solar arrays, 10 domes, 10 masts, 10 tanks and 24 boulder
    // fields. The last 20 give a Pad of width 0, which the caller skips, so this table never
    // places a second pad.
    if (u < 26) return {AsteroidArt::SolarArray, 4, 3};
    if (u < 36) return {AsteroidArt::Dome, 3, 3};
    if (u < 46) return {AsteroidArt::Mast, 2, 3};
    if (u < 56) return {AsteroidArt::Tanks, 3, 2};
    if (u < 80) return {AsteroidArt::Boulders, 2, 2};
    return {AsteroidArt::Pad, 0, 0};
}

}  // namespace

// Worked example with kMargin 18 and a map 10 wide: paddedWidth is 46, cell (-18, -18) maps to 0,
// and cell (0, 0) maps to 18 * 46 + 18 = 846.
int32_t AsteroidArt::paddedIndex(int32_t col, int32_t row) const {
    // Compared before adding the margin, so a far-off cell cannot overflow.
    if (col < -kMargin || row < -kMargin || col >= width + kMargin || row >= height + kMargin) return -1;
    // Before the analysis paddedWidth is still 0, so every lookup returns -1 and the callers treat
    // the cell as off the grids.
    if (paddedWidth <= 0) return -1;
    return (row + kMargin) * paddedWidth + col + kMargin;
}

// Shares the row-major layout (col + row * width) that analyseLevel fills.
const AsteroidArt::TileInfo& AsteroidArt::infoAt(int32_t col, int32_t row) const {
    static const TileInfo kNone{};
    if (col < 0 || row < 0 || col >= width || row >= height) return kNone;
    const size_t i = static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(width);
    // Before the first analysis tileInfo is empty, so even cells inside the map get the zero
    // record.
    return i < tileInfo.size() ? tileInfo[i] : kNone;
}

// A two-pass chamfer transform. The forward pass runs from the top left and pulls from the left,
// upper, upper-left and upper-right cells, which are already finished. The backward pass mirrors
// it from the bottom right. For example, one source at (0, 0) gives 6 at (3, 0), 6 at (2, 2) and 3
// + 2 + 2 = 7 at (3, 1).
void AsteroidArt::chamferDistance(std::vector<uint8_t>& grid) const {
    const int32_t w = paddedWidth;
    const int32_t h = paddedHeight;
    // A grid smaller than the padded size, or a call made before the padded size is set, leaves
    // the grid untouched.
    if (w <= 0 || h <= 0 || grid.size() < static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    auto at = [&](int32_t c, int32_t r) -> uint8_t& { return grid[static_cast<size_t>(r * w + c)]; };
    auto relax = [](uint8_t& v, uint8_t n, int32_t step) {
        // The sum is done in int32 so that, for example, 254 + 3 saturates at 255 instead of
        // wrapping to 1 in a uint8.
        const int32_t candidate = std::min(255, static_cast<int32_t>(n) + step);
        if (candidate < v) v = static_cast<uint8_t>(candidate);
    };
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            uint8_t& v = at(c, r);
            if (c > 0) relax(v, at(c - 1, r), 2);
            if (r > 0) {
                relax(v, at(c, r - 1), 2);
                if (c > 0) relax(v, at(c - 1, r - 1), 3);
                if (c + 1 < w) relax(v, at(c + 1, r - 1), 3);
            }
        }
    }
    for (int32_t r = h - 1; r >= 0; --r) {
        for (int32_t c = w - 1; c >= 0; --c) {
            uint8_t& v = at(c, r);
            if (c + 1 < w) relax(v, at(c + 1, r), 2);
            if (r + 1 < h) {
                relax(v, at(c, r + 1), 2);
                if (c + 1 < w) relax(v, at(c + 1, r + 1), 3);
                if (c > 0) relax(v, at(c - 1, r + 1), 3);
            }
        }
    }
}

// Cells off the grids count as open space (0). The ground thins out with the settlement distance s
// from step 10 of analyseLevel, which is why groundAt is only meaningful after that step.
float AsteroidArt::groundAt(int32_t col, int32_t row) const {
    const int32_t i = paddedIndex(col, row);
    if (i < 0) return 0.0f;
    const float v = valueNoise(tileX(col), tileX(row), 260.0f, levelSeed ^ 0x5A1u);
    const float settlement = static_cast<float>(settlementDistance[static_cast<size_t>(i)]);
    // With noise v = 0.5 the noise term is 0 and g = 4 - s / 4. A settlement distance of 12 or
    // less gives 1, 14 gives 0.5, and 16 or more gives 0. Higher noise pulls the ground's edge
    // inward and lower noise pushes it out.
    const float g = (8.0f - ((v - 0.5f) * 5.0f + settlement * 0.5f)) * 0.5f;
    return std::clamp(g, 0.0f, 1.0f);
}

bool AsteroidArt::isOpenGround(Vec2 point, float threshold) const {
    // A map cell spans 40 world units; floor division keeps negative coordinates in the correct
    // cell.
    const int32_t col = floorToInt(point.x / 40.0f);
    const int32_t row = floorToInt(point.y / 40.0f);
    const int32_t i = paddedIndex(col, row);
    if (i < 0) return false;
    // A distance of 4 is two side steps, so cells next to the level, and diagonal cells one step
    // out, are refused.
    if (levelDistance[static_cast<size_t>(i)] < 4) return false;
    const uint8_t o = occupancy[static_cast<size_t>(i)];
    // Bare ground (0) and craters (2) can be crossed. Pads and buildings (1) and boulder fields
    // (3) block.
    if (o != 0 && o != 2) return false;
    return groundAt(col, row) >= threshold;
}

void AsteroidArt::analyseLevel(const ArtView& view) {
    const TileMap& m = *view.map;

    // 1. The generator's seed depends on the level seed alone.
    analysed = true;
    map = &m;
    levelSeed = m.seed;
    width = std::max(m.width, 0);
    height = std::max(m.height, 0);
    // On a fresh object rng still holds its initial value, so the generator state after this line
    // depends only on the map seed.
    rng ^= 1u + m.seed * 2654435761u;

    // 2. Zones of the open cells.
    tileInfo.assign(static_cast<size_t>(width) * static_cast<size_t>(height), TileInfo{});
    auto info = [&](int32_t c, int32_t r) -> TileInfo& {
        return tileInfo[static_cast<size_t>(c) + static_cast<size_t>(r) * static_cast<size_t>(width)];
    };
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            const TileKind k = m.tileAt(c, r);
            // Walls get their records in step 4; void cells keep the zero record.
            if (k == TileVoid || k == TileWall) continue;
            const int32_t room = checkedRoomAt(m, c, r);
            info(c, r).zone = room < 0 ? 3 : lightState(m, room);
        }
    }

    // 3. Corridors: direction, lanes, the light of the rooms at their ends, the door jambs.
    for (const Corridor& k : m.corridors) {
        const int32_t midRow = k.y + k.h / 2;
        // A corridor counts as horizontal when a room lies just left of its first column or just
        // right of its last column on the middle row. For x = 10, w = 5, y = 4, h = 3, the cells
        // tested are (9, 5) and (15, 5). Otherwise the rooms are looked up above and below the
        // middle column.
        const bool horizontal = checkedRoomAt(m, k.x - 1, midRow) >= 0 || checkedRoomAt(m, k.x + k.w, midRow) >= 0;
        const int32_t a = horizontal ? checkedRoomAt(m, k.x - 1, midRow) : checkedRoomAt(m, k.x + k.w / 2, k.y - 1);
        const int32_t b = horizontal ? checkedRoomAt(m, k.x + k.w, midRow) : checkedRoomAt(m, k.x + k.w / 2, k.y + k.h);
        auto isSecret = [&](int32_t room) { return room >= 0 && m.rooms[static_cast<size_t>(room)].kind == RoomSecret; };
        const uint8_t secret = isSecret(a) || isSecret(b) ? 1 : 0;
        const uint8_t lightA = lightState(m, a);
        const uint8_t lightB = lightState(m, b);
        for (int32_t r = k.y; r < k.y + k.h; ++r) {
            for (int32_t c = k.x; c < k.x + k.w; ++c) {
                // Cells that fall inside a room keep the room's zone, so only the corridor's own
                // floor is overwritten.
                if (!m.inside(c, r) || checkedRoomAt(m, c, r) >= 0) continue;
                TileInfo& t = info(c, r);
                t.zone = 3;
                t.horizontal = horizontal ? 1 : 0;
                // For h = 3, rows y..y+2 give across -1, 0 and 1. For an even h = 2, they give -1
                // and 0, so lane 0 is the second lane.
                const int32_t across = horizontal ? r - k.y - k.h / 2 : c - k.x - k.w / 2;
                t.across = static_cast<int8_t>(std::clamp(across, -127, 127));
                t.secret = secret;
                const int32_t along = horizontal ? c - k.x : r - k.y;
                const int32_t length = horizontal ? k.w : k.h;
                if (along == 0) t.endLight = lightA;
                // In a corridor only one cell long, both tests hit the same cell and lightB wins.
                if (along == length - 1) t.endLight = lightB;
            }
        }
        struct Jamb {
            int32_t c;
            int32_t r;
            uint8_t light;
        };
        // The wall cells on both sides of the first and last cell along the corridor. Each takes
        // the light of the room at its own end.
        const std::array<Jamb, 4> ends =
            horizontal ? std::array<Jamb, 4>{{{k.x, k.y - 1, lightA},
                                              {k.x, k.y + k.h, lightA},
                                              {k.x + k.w - 1, k.y - 1, lightB},
                                              {k.x + k.w - 1, k.y + k.h, lightB}}}
                       : std::array<Jamb, 4>{{{k.x - 1, k.y, lightA},
                                              {k.x + k.w, k.y, lightA},
                                              {k.x - 1, k.y + k.h - 1, lightB},
                                              {k.x + k.w, k.y + k.h - 1, lightB}}};
        for (const Jamb& j : ends) {
            // A jamb needs a wall there and a room at that end (light 0 means no room).
            if (!m.inside(j.c, j.r) || m.tileAt(j.c, j.r) != TileWall || j.light == 0) continue;
            TileInfo& t = info(j.c, j.r);
            // wallKind 5 makes step 4 skip these cells, so they keep the end's light.
            t.wallKind = 5;
            t.zone = j.light;
            t.endLight = j.light;
            t.horizontal = horizontal ? 1 : 0;
        }
    }

    // 4. Walls take the light of the first room beside them.
    for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            if (m.tileAt(c, r) != TileWall) continue;
            TileInfo& t = info(c, r);
            // Door jambs were finished in step 3.
            if (t.wallKind == 5) continue;
            bool touchesVoid = false;
            bool nearCorridor = false;
            uint8_t light = 0;
            for (int32_t dr = -1; dr <= 1; ++dr) {
                for (int32_t dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0) continue;
                    // Neighbours are read row by row from the top left. The first room met decides
                    // the light, which matters for a wall between a lit room and a dark one.
                    const TileKind nk = m.tileAt(c + dc, r + dr);
                    if (nk == TileVoid) {
                        touchesVoid = true;
                    } else if (nk != TileWall) {
                        const int32_t room = checkedRoomAt(m, c + dc, r + dr);
                        if (room < 0) {
                            nearCorridor = true;
                        } else if (light == 0) {
                            light = lightState(m, room);
                        }
                    }
                }
            }
            // A room beside the wall wins over a corridor. With neither beside it, the zone stays
            // 0.
            t.zone = light != 0 ? light : (nearCorridor ? 3 : 0);
            if (t.zone == 1) {
                // A lit wall that touches void is part of the outer hull (1); one between lit
                // space and other walls is inner (2). Dark-room walls get 3, and corridor or lone
                // walls get 4.
                t.wallKind = touchesVoid ? 1 : 2;
            } else if (t.zone == 2) {
                t.wallKind = 3;
            } else {
                t.wallKind = 4;
            }
            if (t.zone == 3) {
                auto corridorFloor = [&](int32_t cc, int32_t rr) {
                    return m.inside(cc, rr) && m.tileAt(cc, rr) == TileFloor && checkedRoomAt(m, cc, rr) < 0;
                };
                // A corridor wall counts as horizontal when corridor floor lies directly above or
                // below it, which means it runs along a left-right corridor.
                t.horizontal = corridorFloor(c, r - 1) || corridorFloor(c, r + 1) ? 1 : 0;
            }
        }
    }

    // 5. Distance from the level over the padded grids.
    paddedWidth = width + 2 * kMargin;
    paddedHeight = height + 2 * kMargin;
    const size_t paddedCells = static_cast<size_t>(paddedWidth) * static_cast<size_t>(paddedHeight);
    levelDistance.assign(paddedCells, kFar);
    occupancy.assign(paddedCells, 0);
    for (int32_t r = 0; r < height; ++r)
        for (int32_t c = 0; c < width; ++c)
            if (m.tileAt(c, r) != TileVoid) levelDistance[static_cast<size_t>(paddedIndex(c, r))] = 0;
    chamferDistance(levelDistance);

    // 6. The start room. A map without rooms has none, and then no landing pad either.
    int32_t startRoom = m.mainPath.empty() ? 0 : m.mainPath.front();
    if (startRoom < 0 || static_cast<size_t>(startRoom) >= m.rooms.size()) startRoom = -1;

    // 7. The landing pad: the free spot nearest the start room's centre.
    items.clear();
    items.reserve(256);
    padIndex = -1;
    if (startRoom >= 0) {
        const Room& s = m.rooms[static_cast<size_t>(startRoom)];
        const float cx = (static_cast<float>(s.x) + static_cast<float>(s.w) * 0.5f) * 40.0f;
        const float cy = (static_cast<float>(s.y) + static_cast<float>(s.h) * 0.5f) * 40.0f;
        float best = 1e30f;
        int32_t bestCol = 0;
        int32_t bestRow = 0;
        // The loops run over candidate top-left corners of the 5 x 5 pad. At row -13 and col -17
        // the clear test's top row and left column reach exactly -18, the first row and column of
        // the grids.
        for (int32_t row = -13; row <= height + 11; ++row) {
            for (int32_t col = -17; col <= width + 11; ++col) {
                const int32_t centre = levelDistanceAt(*this, col + 2, row + 2);
                // The pad's centre cell must lie within chamfer distance 14 of the level, which is
                // seven side steps.
                if (centre < 0 || centre > 14) continue;
                const float dx = (static_cast<float>(col) + 2.5f) * 40.0f - cx;
                const float dy = (static_cast<float>(row) + 2.5f) * 40.0f - cy;
                const float d2 = dx * dx + dy * dy;
                // The cheap distance test comes before clearArea. A strict less-than keeps the
                // first of several equally near spots.
                if (!(d2 < best)) continue;
                // The test covers a one-cell ring left and right of the pad and extends five rows
                // above and below its centre line.
                if (!clearArea(*this, col - 1, row - 5, col + 5, row + 5, 3)) continue;
                best = d2;
                bestCol = col;
                bestRow = row;
            }
        }
        // If no spot passed, padIndex stays -1 and no pad item exists.
        if (best < 1e29f) {
            // The marked block is one column narrower than the tested area and reaches from three
            // rows above the pad to its bottom row.
            markArea(*this, bestCol, bestRow - 3, bestCol + 4, bestRow + 4, 1);
            padIndex = static_cast<int32_t>(items.size());
            SurfaceItem pad;
            pad.kind = Pad;
            pad.col = bestCol;
            pad.row = bestRow;
            pad.width = 5;
            pad.height = 5;
            pad.hash = hash3(bestCol, bestRow, static_cast<int32_t>(m.seed));
            items.push_back(pad);
        }
    }

    // 8. Buildings and boulder fields on a coarse grid.
    for (int32_t row0 = 0; row0 < paddedHeight; row0 += 5) {
        for (int32_t col0 = 0; col0 < paddedWidth; col0 += 5) {
            const uint32_t p = hash3(col0, row0, static_cast<int32_t>(m.seed ^ 0x517Eu));
            const Footprint f = buildingFor((p >> 8) % 100u);
            if (f.w == 0) continue;
            // The coarse point is moved from padded coordinates to map coordinates (minus the
            // 18-cell margin) and jittered by -1..+1. For example, col0 = 20 with p % 3 = 2 gives
            // x = 3.
            const int32_t x = col0 + static_cast<int32_t>(p % 3u) - 19;
            const int32_t y = row0 + static_cast<int32_t>((p >> 2) % 3u) - 19;
            // Probes the footprint's middle column on its second row.
            const int32_t probe = levelDistanceAt(*this, x + f.w / 2, y + 1);
            // Boulder fields may lie a little further out (18) than installations (14).
            if (probe < 0 || probe > (f.kind == Boulders ? 18 : 14)) continue;
            // Only the footprint is marked, but every later item tests a ring one cell wider, so
            // footprints always keep at least one free cell between them. Because buildings are
            // placed before craters, they take spots first.
            if (!clearArea(*this, x - 1, y - 1, x + f.w, y + f.h, 3)) continue;
            markArea(*this, x, y, x + f.w - 1, y + f.h - 1, f.kind == Boulders ? 3 : 1);
            SurfaceItem item;
            item.kind = f.kind;
            item.col = x;
            item.row = y;
            item.width = f.w;
            item.height = f.h;
            item.hash = p;
            items.push_back(item);
        }
    }

    // 9. Craters on a finer grid.
    for (int32_t row0 = 2; row0 < paddedHeight; row0 += 4) {
        for (int32_t col0 = 2; col0 < paddedWidth; col0 += 4) {
            const uint32_t u = hash3(col0, row0, static_cast<int32_t>(m.seed ^ 0xC7A7u));
            // About 55 in 100 grid points try a crater.
            if (u % 100u >= 55u) continue;
            const uint32_t sizeClass = (u >> 7) % 100u;
            const float q = static_cast<float>((u >> 10) & 1023u) / 1023.0f;
            // In cells: 65 in 100 craters get radius 0.5..1.0, 29 get 1.0..1.9, and 6 get
            // 2.0..3.4.
            const float radius = sizeClass < 65 ? 0.5f + 0.5f * q : sizeClass < 94 ? 1.0f + 0.9f * q : 2.0f + 1.4f * q;
            const float cx = static_cast<float>(col0 - 18) + 0.5f +
                             2.0f * (static_cast<float>((u >> 20) & 1023u) / 1023.0f - 0.5f);
            const float cy = static_cast<float>(row0 - 18) + 0.5f + 2.0f * (static_cast<float>(u >> 22) / 1023.0f - 0.5f);
            // The square covers 1.3 times the radius on each side. For example, r = 1.5 gives n =
            // 2 and a side of 5.
            const int32_t n = ceilToInt(1.3f * radius);
            const int32_t left = floorToInt(cx) - n;
            const int32_t top = floorToInt(cy) - n;
            const int32_t side = 2 * n + 1;
            // minDistance 2 lets a crater lie right beside the level but never on it.
            if (!clearArea(*this, left - 1, top - 1, left + side, top + side, 2)) continue;
            markArea(*this, left, top, left + side - 1, top + side - 1, 2);
            SurfaceItem item;
            item.kind = Crater;
            item.col = left;
            item.row = top;
            item.width = side;
            item.height = side;
            item.hash = u;
            item.radius = 40.0f * radius;
            item.centreX = 40.0f * cx;
            item.centreY = 40.0f * cy;
            items.push_back(item);
        }
    }

    // 10. The settlement: the level, and the pad and buildings two and a half cells further out.
    settlementDistance.assign(paddedCells, kFar);
    for (size_t i = 0; i < paddedCells; ++i) {
        if (levelDistance[i] == 0) {
            settlementDistance[i] = 0;
        } else if (occupancy[i] == 1) {
            settlementDistance[i] = 5;
        }
    }
    chamferDistance(settlementDistance);

    // 11. The ground under each item.
    for (SurfaceItem& item : items) {
        if (item.kind == Crater) {
            item.ground = groundAt(floorToInt(item.centreX / 40.0f), floorToInt(item.centreY / 40.0f));
        } else {
            item.ground = groundAt(item.col + item.width / 2, item.row + item.height / 2);
        }
    }

    // 12. Drawing order: craters first, then by bottom edge, so lower installations overlap.
    std::stable_sort(items.begin(), items.end(), [](const SurfaceItem& a, const SurfaceItem& b) {
        const bool ca = a.kind == Crater;
        const bool cb = b.kind == Crater;
        if (ca != cb) return ca;
        return a.row + a.height < b.row + b.height;
    });
    // The sort may have moved the pad. Only step 7 ever adds a Pad, so at most one index is found.
    padIndex = -1;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].kind == Pad) padIndex = static_cast<int32_t>(i);

    // 13. The planet goes where the first frame shows open space around it.
    planetAnchor = view.cameraPosition;
    planetPos = Vec2{0.76f, 0.26f};
    const float zoom = view.zoom;
    const float centreX = view.screenCentre.x;
    const float centreY = view.screenCentre.y;
    // 7.5 % of twice the screen centre's y, turned into world units, plus 20. This sets the gap
    // between the 3 x 3 sample points around each candidate.
    const float spacing = (centreY * 2.0f * 0.075f) / zoom + 20.0f;
    float bestScore = 0.0f;
    for (float fy = 0.08f; fy < 0.75f; fy += 0.03f) {
        for (float fx = 0.05f; fx < 0.95f; fx += 0.03f) {
            // Leaves out the top-left and top-right corners of the screen.
            if ((fx < 0.3f && fy < 0.24f) || (fx > 0.74f && fy < 0.3f)) continue;
            // Maps a screen fraction to world space around the camera. fx = 0.5 lands on the
            // camera's x.
            const float wx = (fx * 2.0f * centreX - centreX) / zoom + view.cameraPosition.x;
            const float wy = (fy * 2.0f * centreY - centreY) / zoom + view.cameraPosition.y;
            float open = 1.0f;
            for (int32_t a = 0; a < 3; ++a) {
                for (int32_t b = 0; b < 3; ++b) {
                    const int32_t col = floorToInt((wx + static_cast<float>(b - 1) * spacing) / 40.0f);
                    const int32_t row = floorToInt((wy + static_cast<float>(a - 1) * spacing) / 40.0f);
                    // Openness is the worst of the nine samples, so one piece of ground near the
                    // spot spoils it.
                    open = std::min(open, 1.0f - groundAt(col, row));
                }
            }
            // The score favours spots near the middle horizontally and near the top. For example,
            // a fully open spot at fx = 0.5, fy = 0.2 scores 1 - 0.02 = 0.98.
            const float score = open - (std::fabs(fx - 0.5f) * 0.05f + fy * 0.1f);
            // A spot must beat the best by more than 0.01. Since bestScore starts at 0, a screen
            // with no spot above 0.01 keeps the default position.
            if (score > bestScore + 0.01f) {
                planetPos = Vec2{fx, fy};
                bestScore = score;
            }
        }
    }

    // 14. The traffic already under way on the first frame.
    spawnRover(view, true);
    spawnRover(view, true);
    spawnWalker(view, true);
    spawnWalker(view, true);
    spawnWalker(view, true);
}

}  // namespace art
