/*
 * Property-tests the level generator. For many seeds, for every level from 1 to 10, and for each
 * of three option sets, the TileMap from generateLevel goes to LevelChecker. Its run method walks
 * layout, cells, connectivity, fixtures, mines and pickups, and decoration in that order, and
 * collects up to eight failure messages. fixtures must run before the last two checks because it
 * fills cellsUsed_, the set of door and fixture cells those checks test against. Other tests drive
 * planLayout, attachRoom, checkRoomConnected, buildTileMap and decorateRoom directly on hand-built
 * LevelGenerator states, comparing random-stream positions through Pcg32 state, and pin recorded
 * hashes and digests that every build must reproduce.
 */
#include "game/level_generator.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// The sanitizer build runs at -O0: fewer seeds keep it within a few seconds.
#ifdef NDEBUG
constexpr uint32_t kSeeds = 300;
#else
// Each seed index is generated at levels 1 to 10, so a run checks kSeeds * 10 maps per option set:
// 200 here and 3000 with NDEBUG. The secret-room share bounds in the parameterised test scale with
// that product.
constexpr uint32_t kSeeds = 20;
#endif

// Gives a fixed seed for index i through mixSeed from a constant base, so every run and every test
// that calls seedAt(i) sees the same maps.
uint32_t seedAt(uint32_t i) { return mixSeed(0x5eed0000u, i); }

// Gives the expected main-path length. Levels below 1 get 5, and other levels get level + 4 capped
// at 10: level 1 gives 5, level 5 gives 9, and level 6 onward gives 10.
int32_t mainRoomCount(int32_t level) { return level < 1 ? 5 : std::min(level + 4, 10); }

// Converts a world coordinate to a cell at 40 units per cell. floor rounds down for negative
// values, so -1.0 gives cell -1 rather than 0, and 100.0 gives cell 2.
int32_t cellOfPoint(float v) { return static_cast<int32_t>(std::floor(v / 40.0f)); }

// Tests the room's half-open rectangle, columns x to x + w - 1 and rows y to y + h - 1.
bool inRect(const Room& r, int32_t col, int32_t row) {
    return col >= r.x && col < r.x + r.w && row >= r.y && row < r.y + r.h;
}
bool onOuterRing(const Room& r, int32_t col, int32_t row) {
    // Tests only whether the cell shares a border column or row with the rectangle, not whether it
    // lies inside. Callers pair it with inRect or with cells already known to be in the room.
    return col == r.x || col == r.x + r.w - 1 || row == r.y || row == r.y + r.h - 1;
}

// Direction in which a room was attached to its parent: 0 east, 1 north, 2 south.
int32_t attachDirection(const Room& parent, const Room& room) {
    // Decides by position alone: a room starting at or past the parent's right edge is east. Of
    // the rest, a room whose bottom is at or above the parent's top is north, and any other is
    // counted as south.
    if (room.x >= parent.x + parent.w) return 0;
    return room.y + room.h <= parent.y ? 1 : 2;
}

// Every rule a generated level must obey, whatever its seed. Reports the first few breaks.
class LevelChecker {
public:
    // Keeps a reference to the map, which must outlive the checker. The level sets the expected
    // path length through mainRoomCount, and the options decide whether a secret room is
    // forbidden.
    LevelChecker(const TileMap& map, int32_t level, GeneratorOptions options) : m_(map), level_(level), options_(options) {}

    // Returns the collected messages, which are empty when the map passes. The order matters only
    // in that fixtures must come before minesAndPickups and decoration, since both read
    // cellsUsed_.
    std::vector<std::string> run() {
        layout();
        cells();
        connectivity();
        fixtures();
        minesAndPickups();
        decoration();
        return errors_;
    }

private:
    void fail(const std::string& what) {
        // Keeps at most eight messages so that a badly broken map does not flood the output. Later
        // breaks are dropped silently, but the checks still run.
        if (errors_.size() < 8) errors_.push_back(what);
    }
    void expect(bool ok, const char* what) {
        if (!ok) fail(what);
    }
    // Takes messages built at run time, for example with a count appended. Like the literal
    // overload, it records only on failure.
    void expect(bool ok, const std::string& what) {
        if (!ok) fail(what);
    }
    // Does no bounds check, so parent indices are guarded with r.parent >= 0 before the call, and
    // the && short-circuits the call away when the guard fails.
    const Room& room(int32_t i) const { return m_.rooms[static_cast<size_t>(i)]; }

    // Checks room kinds and sizes, the 3-cell spacing between all rectangles, the main path's
    // order, progress and turning rules, and that each corridor joins exactly two rooms through
    // walkable doors.
    void layout() {
        const int32_t n = mainRoomCount(level_);
        expect(!m_.rooms.empty() && m_.rooms[0].kind == RoomStart, "room 0 is the start room");
        expect(static_cast<int32_t>(m_.mainPath.size()) == n, "main path length " + std::to_string(m_.mainPath.size()));
        // The checks below read front() and back(), so an empty path stops here once its length
        // failure is recorded.
        if (m_.mainPath.empty()) return;
        expect(m_.mainPath.front() == 0, "main path starts at room 0");
        expect(m_.lastRoom == m_.mainPath.back(), "last room ends the main path");
        int32_t starts = 0, lasts = 0, sides = 0, secrets = 0;
        for (size_t i = 0; i < m_.rooms.size(); ++i) {
            const Room& r = m_.rooms[i];
            switch (r.kind) {
                case RoomStart:
                    ++starts;
                    expect(r.w == 12 && r.h == 10, "start room 12 x 10");
                    break;
                case RoomMain:
                    expect(r.w >= 14 && r.w <= 22 && r.h >= 12 && r.h <= 18, "main room size");
                    break;
                case RoomSide:
                    ++sides;
                    expect(r.w >= 9 && r.w <= 11 && r.h >= 8 && r.h <= 10, "side room size");
                    expect(r.pathIndex == -1, "side room off the path");
                    expect(r.parent >= 0 && room(r.parent).kind == RoomMain, "side room hangs off a path room");
                    break;
                case RoomSecret:
                    ++secrets;
                    expect(r.w == 22 && r.h == 20, "secret room 22 x 20");
                    expect(static_cast<int32_t>(i) == m_.secretRoom, "secretRoom names the secret room");
                    // The upper bound is max(2, n - 3), so a five-room path still allows position
                    // 2, where n - 3 is exactly 2. A ten-room path allows positions 2 to 7.
                    expect(r.parent >= 0 && room(r.parent).pathIndex >= 2 && room(r.parent).pathIndex <= std::max(2, n - 3),
                           "secret room hangs off path positions 2 to N - 3");
                    break;
                case RoomLast:
                    ++lasts;
                    expect(r.w == 26 && r.h == 22, "last room 26 x 22");
                    expect(static_cast<int32_t>(i) == m_.lastRoom, "lastRoom names the last room");
                    break;
                default:
                    fail("unknown room kind");
            }
            if (r.kind == RoomSide || r.kind == RoomSecret) {
                // A room hanging off the path must carry exactly its parent's progress value,
                // since it has no path position of its own.
                expect(r.parent >= 0 && r.progress == room(r.parent).progress, "off-path room copies its parent's progress");
            }
            // Rooms keep 3 cells apart.
            for (size_t k = 0; k < i; ++k) {
                const Room& o = m_.rooms[k];
                // Grows r by 3 cells on every side and tests that grown box for overlap with o.
                // With r.x = 10 and r.w = 12, the grown right edge is 25. If o.x = 24, then 24 <
                // 25 and the pair fails with a 2-cell gap. If o.x = 25, the gap is columns 22 to
                // 24 and the pair passes.
                expect(!(r.x - 3 < o.x + o.w && o.x < r.x + r.w + 3 && r.y - 3 < o.y + o.h && o.y < r.y + r.h + 3),
                       "rooms closer than 3 cells");
            }
        }
        // Exactly one start room and one last room; checking the count also catches a duplicate
        // start room hidden behind room 0.
        expect(starts == 1 && lasts == 1, "one start room and one last room");
        // Side rooms are limited to a quarter of the path length, with at least one allowed: n = 5
        // allows 1, and n = 10 allows 2.
        expect(sides <= std::max(1, n / 4), "side room count");
        // secretRoom and the number of secret-kind rooms must agree: -1 with none, or an index
        // with exactly one. The switch above already checked that the index matches.
        expect(secrets == (m_.secretRoom >= 0 ? 1 : 0), "at most one secret room");
        // Only neverSecret on its own forbids the room. With both flags set, alwaysSecret
        // prevails, as the recorded hashes for {1, 1} and {1, 0} also show.
        if (options_.neverSecret && !options_.alwaysSecret) expect(secrets == 0, "neverSecret leaves it out");

        // previous holds the last attachment direction. turns counts consecutive north or south
        // attachments, and an eastward room resets it.
        int32_t previous = 0, turns = 0;
        for (size_t j = 0; j < m_.mainPath.size(); ++j) {
            const Room& r = room(m_.mainPath[j]);
            expect(r.pathIndex == static_cast<int32_t>(j), "pathIndex matches the path position");
            // An exact float comparison, so the generator must produce progress by the same j /
            // 9.0f division. Position 9 gives 1.0, and position 3 gives the float nearest one
            // third.
            expect(r.progress == static_cast<float>(j) / 9.0f, "progress is pathIndex / 9");
            if (j == 0) continue;
            expect(r.parent == m_.mainPath[j - 1], "path rooms attach to their predecessor");
            const int32_t dir = attachDirection(room(r.parent), r);
            // j + 1 == size marks the last path room. It and the first room after the start must
            // both attach to the east.
            if (j == 1 || j + 1 == m_.mainPath.size()) expect(dir == 0, "first and last path rooms go east");
            // After two turns in a row the next room must go east. North, south-free north, then
            // east passes; north, north, north fails.
            if (turns >= 2) expect(dir == 0, "no third turn in a row");
            // A north attachment may not be followed directly by a south one, or the reverse.
            // Since previous is 0 after an east room, north, east, south passes.
            expect(!(previous == 1 && dir == 2) && !(previous == 2 && dir == 1), "no reversal north/south");
            turns = dir == 0 ? 0 : turns + 1;
            previous = dir;
        }

        // Every room except the start is attached by exactly one corridor. So there are rooms - 1
        // corridors, and corridor i belongs to room i + 1, as used below.
        expect(m_.corridors.size() + 1 == m_.rooms.size(), "one corridor per attached room");
        for (size_t i = 0; i < m_.corridors.size(); ++i) {
            const Corridor& c = m_.corridors[i];
            // An east-west corridor is 3 rows tall and 3 to 8 columns long. A north-south corridor
            // is the same turned through a quarter.
            const bool eastWest = c.h == 3 && c.w >= 3 && c.w <= 8;
            const bool northSouth = c.w == 3 && c.h >= 3 && c.h <= 8;
            expect(eastWest || northSouth, "corridor 3 cells wide and 3 to 8 long");
            // Its two ends open onto room cells on its centre line: the doors.
            const std::pair<int32_t, int32_t> ends[4] = {
                {c.x - 1, c.y + 1}, {c.x + c.w, c.y + 1}, {c.x + 1, c.y - 1}, {c.x + 1, c.y + c.h}};
            // The four candidates are the cells one step beyond the centre line: left and right of
            // an east-west corridor, above and below a north-south one. Exactly two of them must
            // be room cells, and each such door must be walkable.
            int32_t doors = 0;
            for (const auto& [col, row] : ends) {
                // Cells outside the map, or marked kNoRoom in roomGrid, are not counted as doors.
                if (!m_.inside(col, row) || m_.roomGrid[static_cast<size_t>(m_.cellIndex(col, row))] == kNoRoom) continue;
                ++doors;
                expect(!m_.isSolid(col, row), "door cell walkable");
            }
            expect(doors == 2, "corridor joins two rooms");
            // Corridor i was made when room i + 1 was attached, so that room's entry door must be
            // a walkable cell on its own rim.
            const Room& r = room(static_cast<int32_t>(i) + 1);
            expect(!m_.isSolid(r.entryCol, r.entryRow) && onOuterRing(r, r.entryCol, r.entryRow), "entry door on the rim");
        }
    }

    // Rebuilds room ownership from the rectangles and compares it with roomGrid. It also checks
    // the void border, that walkable tiles never touch void, that props stand on room floor and
    // agree with propGrid, that corridors are bare, and that the layout's bounding box sits 3
    // cells in.
    void cells() {
        // Cells outside every room keep -1. A later room would overwrite an earlier one, but
        // layout has already required that rectangles never overlap.
        std::vector<int32_t> owners(m_.tiles.size(), -1);
        for (size_t k = 0; k < m_.rooms.size(); ++k) {
            const Room& r = m_.rooms[k];
            for (int32_t row = r.y; row < r.y + r.h; ++row) {
                for (int32_t col = r.x; col < r.x + r.w; ++col) {
                    if (m_.inside(col, row)) owners[static_cast<size_t>(m_.cellIndex(col, row))] = static_cast<int32_t>(k);
                }
            }
        }
        for (int32_t row = 0; row < m_.height; ++row) {
            for (int32_t col = 0; col < m_.width; ++col) {
                const size_t i = static_cast<size_t>(m_.cellIndex(col, row));
                const TileKind t = m_.tiles[i];
                // Gives the distance to the nearest border, 0 on the outermost ring. Rings 0 and 1
                // must be void, ring 2 may add wall, and anything else starts at ring 3.
                const int32_t edge = std::min(std::min(col, row), std::min(m_.width - 1 - col, m_.height - 1 - row));
                if (edge < 2) expect(t == TileVoid, "outer two rings are void");
                if (edge < 3) expect(t == TileVoid || t == TileWall, "nothing but void and wall within 3 of the edge");
                // Such tiles lie at least 3 cells in by the rule above, so all eight neighbours
                // are inside the map. None of them may be void, which makes walls enclose every
                // walkable or pit tile.
                if (t != TileVoid && t != TileWall) {
                    bool touchesVoid = false;
                    for (int32_t dy = -1; dy <= 1; ++dy) {
                        for (int32_t dx = -1; dx <= 1; ++dx) touchesVoid = touchesVoid || m_.tileAt(col + dx, row + dy) == TileVoid;
                    }
                    expect(!touchesVoid, "floor touches void");
                }
                // Reads the roomGrid byte as signed, so a cell outside every room must compare
                // equal to the -1 kept in owners.
                const int32_t rg = static_cast<int8_t>(m_.roomGrid[i]);
                const int32_t owner = owners[i];
                expect(rg == owner, "roomGrid matches the room rectangles");
                // A negative propAt result means no prop. Otherwise it indexes props, and that
                // prop must record this same cell.
                const int16_t p = m_.propAt(col, row);
                if (p >= 0) {
                    expect(static_cast<size_t>(p) < m_.props.size() && m_.props[static_cast<size_t>(p)].col == col &&
                               m_.props[static_cast<size_t>(p)].row == row,
                           "propGrid points at the prop standing there");
                    expect(t == TileFloor && owner >= 0, "props stand on room floor");
                }
            }
        }
        for (const Corridor& c : m_.corridors) {
            for (int32_t row = c.y; row < c.y + c.h; ++row) {
                for (int32_t col = c.x; col < c.x + c.w; ++col) {
                    // Corridor cells must stay plain floor with no prop, so decoration never
                    // narrows or blocks a passage.
                    expect(m_.tileAt(col, row) == TileFloor && m_.propAt(col, row) < 0, "corridors stay bare floor");
                }
            }
        }
        // The layout is shifted so that its bounding box starts 3 cells in and ends 3 before the edge.
        int32_t minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
        // Extends the box with half-open extents, so maxX is one past the rightmost occupied
        // column. Requiring maxX == width - 3 therefore leaves columns width - 3 to width - 1
        // empty, matching columns 0 to 2 on the left.
        auto extend = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            maxX = std::max(maxX, x + w);
            maxY = std::max(maxY, y + h);
        };
        for (const Room& r : m_.rooms) extend(r.x, r.y, r.w, r.h);
        for (const Corridor& c : m_.corridors) extend(c.x, c.y, c.w, c.h);
        expect(minX == 3 && minY == 3 && maxX == m_.width - 3 && maxY == m_.height - 3, "margin of 3 cells");
    }

    // Flood-fills walkable cells with four-neighbour steps and counts the separate regions. It
    // then requires a single region and checks that every point the player must reach stands on
    // walkable ground.
    void connectivity() {
        std::vector<uint8_t> seen(m_.tiles.size(), 0);
        std::vector<std::pair<int32_t, int32_t>> stack;
        int32_t regions = 0;
        for (int32_t row = 0; row < m_.height; ++row) {
            for (int32_t col = 0; col < m_.width; ++col) {
                // A new region is counted only at a walkable cell that no earlier fill reached.
                // Using an explicit stack instead of recursion keeps large maps from exhausting
                // the call stack.
                if (m_.isSolid(col, row) || seen[static_cast<size_t>(m_.cellIndex(col, row))]) continue;
                ++regions;
                seen[static_cast<size_t>(m_.cellIndex(col, row))] = 1;
                stack.push_back({col, row});
                while (!stack.empty()) {
                    const auto [c, r] = stack.back();
                    stack.pop_back();
                    const std::pair<int32_t, int32_t> next[4] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
                    for (const auto& [nc, nr] : next) {
                        if (m_.isSolid(nc, nr) || seen[static_cast<size_t>(m_.cellIndex(nc, nr))]) continue;
                        seen[static_cast<size_t>(m_.cellIndex(nc, nr))] = 1;
                        stack.push_back({nc, nr});
                    }
                }
            }
        }
        expect(regions == 1, "walkable cells form " + std::to_string(regions) + " regions");
        // Everything the player must reach stands on walkable ground (so inside that one region).
        auto walkable = [&](float x, float y, const char* what) {
            // Converts the world point to its cell first, so a point is judged by the cell it
            // falls in.
            expect(!m_.isSolid(cellOfPoint(x), cellOfPoint(y)), std::string(what) + " on walkable ground");
        };
        for (const MapPoint& p : m_.savePoints) walkable(p.x, p.y, "save point");
        for (const MapPoint& p : m_.outlets) walkable(p.x, p.y, "outlet");
        for (const MapPoint& p : m_.closets) walkable(p.x, p.y, "closet");
        if (m_.hasTerminal) walkable(m_.terminalPos.x, m_.terminalPos.y, "terminal");
        for (const Vec2& p : m_.mines) walkable(p.x, p.y, "mine");
        for (const MapPickup& p : m_.pickups) walkable(p.x, p.y, "pickup");
    }

    // Checks save points, outlets, the terminal and closets, the door cells, dark flags and
    // template indices. No two claimed items may share a cell. The claimed set is kept in
    // cellsUsed_ for the later checks.
    void fixtures() {
        // Uses the actual path length rather than the expected one, so a length mismatch that
        // layout already reported does not set off a cascade of index errors here.
        const int32_t s = static_cast<int32_t>(m_.mainPath.size());
        std::set<std::pair<int32_t, int32_t>> cellsUsed;
        auto claim = [&](float x, float y, const char* what) {
            expect(cellsUsed.insert({cellOfPoint(x), cellOfPoint(y)}).second, std::string(what) + " shares a cell");
        };

        // Save points at path positions 0, 3, 6, ... and S - 2; two cells inside the entry door.
        std::vector<int32_t> expected;
        // Expected save-point positions are 0, every multiple of 3, and s - 2, stopping before the
        // last room. s = 10 gives 0, 3, 6, 8; s = 7 gives 0, 3, 5; s = 5 gives 0 and 3, where 3 is
        // also s - 2.
        for (int32_t j = 0; j <= s - 2; ++j) {
            if (j == 0 || j % 3 == 0 || j == s - 2) expected.push_back(j);
        }
        expect(m_.savePoints.size() == expected.size(), "save point count");
        // Walks only the shorter list, so a count mismatch reported above cannot index past either
        // list.
        for (size_t k = 0; k < std::min(expected.size(), m_.savePoints.size()); ++k) {
            const MapPoint& p = m_.savePoints[k];
            const int32_t roomIndex = m_.mainPath[static_cast<size_t>(expected[k])];
            const Room& r = room(roomIndex);
            expect(p.room == roomIndex, "save point room");
            const int32_t col = cellOfPoint(p.x), row = cellOfPoint(p.y);
            // A cell centre is (cell + 0.5) * 40, so cell 2 maps to exactly 100.0. The comparison
            // is exact.
            expect(p.x == (static_cast<float>(col) + 0.5f) * 40.0f && p.y == (static_cast<float>(row) + 0.5f) * 40.0f,
                   "save point at a cell centre");
            if (expected[k] == 0) {
                expect(col == r.x + r.w / 2 && row == r.y + r.h / 2, "start save point at the centre");
            } else {
                // The save point must be exactly Manhattan distance 2 from the entry and not on
                // the rim. For a door at (x, y + 4) on the left rim, (x + 2, y + 4) and (x + 1, y
                // + 3) both pass.
                const int32_t dist = std::abs(col - r.entryCol) + std::abs(row - r.entryRow);
                expect(dist == 2 && inRect(r, col, row) && !onOuterRing(r, col, row), "save point 2 cells inside the entry");
            }
            claim(p.x, p.y, "save point");
        }

        std::set<int32_t> outletRooms;
        for (const MapPoint& p : m_.outlets) {
            const Room& r = room(p.room);
            // Rooms allowed an outlet are the start, side rooms, and path rooms at even positions
            // from 2 up or at s - 2. The last room is never allowed one, even at an even position.
            const bool wanted = r.kind == RoomStart || r.kind == RoomSide ||
                                (r.kind != RoomLast && ((r.pathIndex > 0 && r.pathIndex % 2 == 0) || r.pathIndex == s - 2));
            expect(wanted, "outlet in a room that gets one");
            expect(outletRooms.insert(p.room).second, "one outlet per room");
            const int32_t col = cellOfPoint(p.x);
            // y = r.y * 40 + 10 falls in cell row r.y, the room's top rim. The column must be
            // strictly between the two side walls.
            expect(p.y == static_cast<float>(r.y * 40 + 10) && col > r.x && col < r.x + r.w - 1, "outlet on the top row");
            claim(p.x, p.y, "outlet");
        }
        expect(outletRooms.count(0) == 1, "start room outlet");

        // hasTerminal is compared with 1, so it is held as a 0 or 1 flag, and the terminal must
        // exist.
        expect(m_.hasTerminal == 1, "start room terminal");
        if (m_.hasTerminal) {
            const Room& r = room(0);
            const int32_t col = cellOfPoint(m_.terminalPos.x);
            // The terminal sits 12 units into the start room's top row, at the same height closets
            // use, away from the side walls.
            expect(m_.terminalPos.y == static_cast<float>(r.y * 40 + 12) && col > r.x && col < r.x + r.w - 1,
                   "terminal on the start room's top row");
            claim(m_.terminalPos.x, m_.terminalPos.y, "terminal");
        }

        std::set<int32_t> closetRooms;
        for (const MapPoint& p : m_.closets) {
            const Room& r = room(p.room);
            // The start room is excluded by its kind, so closets go only in path rooms up to s - 2
            // and in side rooms.
            expect((r.kind == RoomMain && r.pathIndex <= s - 2) || r.kind == RoomSide, "closet room kind");
            expect(closetRooms.insert(p.room).second, "one closet per room");
            const int32_t col = cellOfPoint(p.x);
            expect(p.y == static_cast<float>(r.y * 40 + 12) && col > r.x && col < r.x + r.w - 1, "closet on the top row");
            claim(p.x, p.y, "closet");
        }
        // Never three path rooms in a row without a closet (placing did not fail in these rooms).
        int32_t without = 0;
        // without counts consecutive path rooms from position 1 to s - 2 that lack a closet.
        // Closets at 1 and 4 leave 2 and 3 without, a count of 2, which passes. None at 1, 2 and 3
        // fails.
        for (int32_t j = 1; j <= s - 2; ++j) {
            without = closetRooms.count(m_.mainPath[static_cast<size_t>(j)]) ? 0 : without + 1;
            expect(without <= 2, "three path rooms in a row without a closet");
        }

        for (size_t i = 1; i < m_.rooms.size(); ++i) {
            const Room& r = m_.rooms[i];
            // Claims the entry door cell of every attached room, so a fixture standing on a door
            // shows up as a shared cell.
            claim((static_cast<float>(r.entryCol) + 0.5f) * 40.0f, (static_cast<float>(r.entryRow) + 0.5f) * 40.0f, "door");
        }
        // Kept for minesAndPickups and decoration, which run after this in run.
        cellsUsed_ = cellsUsed;

        for (size_t i = 0; i < m_.rooms.size(); ++i) {
            const Room& r = m_.rooms[i];
            // The start, secret and last rooms, and the first path room after the start, must
            // never be dark.
            if (r.kind == RoomStart || r.kind == RoomSecret || r.kind == RoomLast || (r.kind == RoomMain && r.pathIndex == 1)) {
                expect(!r.dark, "this room is never dark");
            }
            expect(r.templateIndex < 5, "template 0-4");
        }
    }

    // Mines and pickups must stand at cell centres on bare floor inside a room, off its rim, and
    // off any claimed cell. Their rooms, counts, entry distances, kinds and amounts are then
    // checked.
    void minesAndPickups() {
        const int32_t s = static_cast<int32_t>(m_.mainPath.size());
        // Uses a local copy so mines and pickups also may not share cells with each other, while
        // cellsUsed_ stays as fixtures left it for decoration.
        std::set<std::pair<int32_t, int32_t>> used = cellsUsed_;
        auto interior = [&](float x, float y, const char* what) -> int32_t {
            const int32_t col = cellOfPoint(x), row = cellOfPoint(y);
            const int32_t ri = m_.roomAt({x, y});
            expect(ri >= 0, std::string(what) + " inside a room");
            // With no room there is no rectangle to check against, so the item is skipped once its
            // failure is recorded.
            if (ri < 0) return -1;
            const Room& r = room(ri);
            expect(!onOuterRing(r, col, row), std::string(what) + " off the room's outer ring");
            expect(m_.tileAt(col, row) == TileFloor && m_.propAt(col, row) < 0, std::string(what) + " on bare floor");
            expect(x == (static_cast<float>(col) + 0.5f) * 40.0f && y == (static_cast<float>(row) + 0.5f) * 40.0f,
                   std::string(what) + " at a cell centre");
            expect(used.insert({col, row}).second, std::string(what) + " shares a cell");
            return ri;
        };

        std::vector<int32_t> minesPerRoom(m_.rooms.size(), 0);
        for (const Vec2& p : m_.mines) {
            const int32_t ri = interior(p.x, p.y, "mine");
            if (ri < 0) continue;
            const Room& r = room(ri);
            expect(r.kind == RoomMain && r.pathIndex > 1, "mines only in path rooms past the first");
            const float dx = p.x - (static_cast<float>(r.entryCol) + 0.5f) * 40.0f;
            const float dy = p.y - (static_cast<float>(r.entryRow) + 0.5f) * 40.0f;
            // Compares squared distances to avoid a square root. 180 units is 4.5 cells, so a mine
            // four cells straight in from the entry centre, at 160 units, fails.
            expect(dx * dx + dy * dy >= 180.0f * 180.0f, "mine at least 180 units from the entry");
            // Counts mines per room as they are met, so the fifth mine in a room is the first to
            // fail.
            expect(++minesPerRoom[static_cast<size_t>(ri)] <= 4, "at most 4 mines in a room");
        }

        // Holds per-room counts indexed by pickup kind 0 to 5, used for the per-room limits after
        // the loop.
        std::vector<std::vector<int32_t>> kinds(m_.rooms.size(), std::vector<int32_t>(6, 0));
        for (const MapPickup& p : m_.pickups) {
            const int32_t ri = interior(p.x, p.y, "pickup");
            if (ri < 0) continue;
            const Room& r = room(ri);
            expect(p.kind <= 5 && p.kind != 4, "pickup kind");
            // Kinds above 5 are skipped after being reported, which keeps the kinds index within
            // its six slots. Kind 4 is counted but already reported.
            if (p.kind > 5) continue;
            ++kinds[static_cast<size_t>(ri)][p.kind];
            // Only kinds 3 and 5 carry an amount: a weapon choice from 1 to 5, or a stat-up index
            // from 0 to 4. Every other kind must carry 0.
            if (p.kind == 3) expect(p.amount >= 1 && p.amount <= 5, "weapon choice 1-5");
            if (p.kind == 5) expect(p.amount <= 4, "stat-up index 0-4");
            if (p.kind != 3 && p.kind != 5) expect(p.amount == 0, "plain pickups carry no amount");
            if (r.kind == RoomMain) {
                expect(p.kind != 5, "no stat-ups on the path");
                if (p.kind == 1) expect(r.pathIndex == s - 2, "large health before the boss room");
                if (p.kind == 3) {
                    // Path weapons appear only at positions 1 and s / 2: 1 and 5 for s = 10, 1 and
                    // 2 for s = 5. When the two positions differ, the weapon at position 1 must
                    // have amount 1 or 2.
                    expect(r.pathIndex == 1 || r.pathIndex == s / 2, "weapons at path position 1 and S / 2");
                    if (r.pathIndex == 1 && r.pathIndex != s / 2) expect(p.amount <= 2, "first weapon is 1 or 2");
                }
            } else {
                expect(r.kind == RoomSide, "pickups only in path and side rooms");
            }
        }
        for (size_t i = 0; i < m_.rooms.size(); ++i) {
            const auto& k = kinds[i];
            if (m_.rooms[i].kind == RoomSide) {
                // A side room has no pickups of kind 0 and at most one of each other kind. Path
                // rooms allow two of kinds 2 and 3.
                expect(k[0] == 0 && k[1] <= 1 && k[2] <= 1 && k[3] <= 1 && k[5] <= 1, "side room pickups");
            } else if (m_.rooms[i].kind == RoomMain) {
                expect(k[0] <= 1 && k[1] <= 1 && k[2] <= 2 && k[3] <= 2, "path room pickups");
            }
        }
    }

    // Checks each prop's kind, room and placement against the rules for that room's kind, and that
    // no prop covers a door or fixture. It then checks the fixed pillars and pits of the secret
    // and last rooms where the entry leaves space.
    void decoration() {
        for (size_t i = 0; i < m_.props.size(); ++i) {
            const Prop& p = m_.props[i];
            expect(m_.propAlive[i] == 1, "props start present");
            expect(p.kind <= 7, "prop kind");
            // Reads the room of the prop's cell from roomGrid as a signed byte, so a cell outside
            // every room is negative.
            const int32_t ri = static_cast<int8_t>(m_.roomGrid[static_cast<size_t>(m_.cellIndex(p.col, p.row))]);
            if (ri < 0) {
                fail("prop outside every room");
                continue;
            }
            const Room& r = room(ri);
            // A corner cell lies on both a border column and a border row of the room.
            const bool corner = (p.col == r.x || p.col == r.x + r.w - 1) && (p.row == r.y || p.row == r.y + r.h - 1);
            if (p.kind == 5) expect(corner, "plants stand in corners");
            switch (r.kind) {
                case RoomSide: expect(p.kind == 0 || p.kind == 1 || p.kind == 5, "side room props"); break;
                case RoomSecret: fail("the secret room has no props"); break;
                case RoomLast: expect(p.kind == 1, "the last room has only barrels"); break;
                case RoomStart:
                    // The start room allows plants anywhere, and kind 3 only on its top or bottom
                    // rim row.
                    expect(p.kind == 5 || (p.kind == 3 && (p.row == r.y || p.row == r.y + r.h - 1)), "start room props");
                    break;
                default: break;
            }
            // No prop may stand on any cell claimed in fixtures, which includes the entry door of
            // every attached room.
            expect(!cellsUsed_.count({p.col, p.row}), "prop on a door or fixture");
        }
        // Fixed pillars and pits, wherever the entry's reservation leaves room.
        for (const Room& r : m_.rooms) {
            auto clearOfEntry = [&](int32_t col, int32_t row) {
                // Chebyshev distance greater than 2, so a cell qualifies only if it lies outside
                // the 5 by 5 block centred on the entry door.
                return std::max(std::abs(col - r.entryCol), std::abs(row - r.entryRow)) > 2;
            };
            if (r.kind == RoomSecret) {
                // For the 22 by 20 secret room, tw = 7 and th = 6. The pillars fall at (x + 7, y +
                // 6), (x + 14, y + 6), (x + 7, y + 13) and (x + 14, y + 13).
                const int32_t tw = r.w / 3, th = r.h / 3;
                const std::pair<int32_t, int32_t> pillars[4] = {{r.x + tw, r.y + th},
                                                                {r.x + r.w - tw - 1, r.y + th},
                                                                {r.x + tw, r.y + r.h - th - 1},
                                                                {r.x + r.w - tw - 1, r.y + r.h - th - 1}};
                for (const auto& [c, rw] : pillars) {
                    if (clearOfEntry(c, rw)) expect(m_.tileAt(c, rw) == TileWall, "secret room pillar");
                }
                for (int32_t j = 0; j < 2; ++j) {
                    // With j = 0 and 1, each corner gets two pits along the row just inside the
                    // top or bottom rim, one cell in from the side: columns x + 1 and x + 2 on the
                    // left, x + 20 and x + 19 on the right.
                    const std::pair<int32_t, int32_t> pits[4] = {{r.x + 1 + j, r.y + 1},
                                                                 {r.x + r.w - 2 - j, r.y + 1},
                                                                 {r.x + 1 + j, r.y + r.h - 2},
                                                                 {r.x + r.w - 2 - j, r.y + r.h - 2}};
                    for (const auto& [c, rw] : pits) {
                        if (clearOfEntry(c, rw)) expect(m_.tileAt(c, rw) == TilePit, "secret room pit");
                    }
                }
            }
            if (r.kind == RoomLast) {
                // For the 26 by 22 last room, qw = 6 and qh = 5. The 2 by 2 pillars have their
                // top-left cells at columns x + 5 and x + 19 and rows y + 4 and y + 16.
                const int32_t qw = r.w / 4, qh = r.h / 4;
                const int32_t cols[2] = {r.x + qw - 1, r.x + r.w - qw - 1};
                const int32_t rows[2] = {r.y + qh - 1, r.y + r.h - qh - 1};
                for (int32_t row : rows) {
                    for (int32_t col : cols) {
                        bool clear = true;
                        // k from 0 to 3 walks the 2 by 2 block, with bit 0 adding a column and bit
                        // 1 a row. A pillar is checked only when all four of its cells are clear
                        // of the entry.
                        for (int32_t k = 0; k < 4; ++k) clear = clear && clearOfEntry(col + (k & 1), row + (k >> 1));
                        if (!clear) continue;
                        for (int32_t k = 0; k < 4; ++k) expect(m_.tileAt(col + (k & 1), row + (k >> 1)) == TileWall, "boss room pillar");
                    }
                }
            }
        }
    }

    const TileMap& m_;
    int32_t level_;
    GeneratorOptions options_;
    // Holds the door and fixture cells claimed in fixtures, which minesAndPickups copies and
    // decoration reads.
    std::set<std::pair<int32_t, int32_t>> cellsUsed_;
    // Holds at most eight messages, in the order the checks ran.
    std::vector<std::string> errors_;
};

// Everything the generator produced, including what TileMap::hash leaves out (pickups, grids,
// path, room fields): the World starts from all of it.
uint64_t fullDigest(const TileMap& m) {
    // Folds every field into the digest in a fixed order, so any change of value or order changes
    // the result. The three point lists are length-prefixed, so a point moving from one list to
    // the next also changes the digest.
    testing_support::Digest d;
    d.add(m.width);
    d.add(m.height);
    d.add(m.seed);
    d.add(m.level);
    d.bytes(m.tiles.data(), m.tiles.size());
    // propGrid holds uint16_t entries, so its byte count is the element count times
    // sizeof(uint16_t).
    d.bytes(m.propGrid.data(), m.propGrid.size() * sizeof(uint16_t));
    d.bytes(m.roomGrid.data(), m.roomGrid.size());
    for (const Prop& p : m.props) {
        d.add(p.col);
        d.add(p.row);
        d.add(p.kind);
    }
    for (const Room& r : m.rooms) {
        for (int32_t v : {r.x, r.y, r.w, r.h, r.pathIndex, r.parent, r.entryCol, r.entryRow}) d.add(v);
        d.add(r.kind);
        d.add(r.templateIndex);
        d.add(r.progress);
        d.add(r.dark);
    }
    for (const Corridor& c : m.corridors) {
        for (int32_t v : {c.x, c.y, c.w, c.h}) d.add(v);
    }
    for (int32_t i : m.mainPath) d.add(i);
    // Pointers to the three MapPoint lists let one loop hash them in the fixed order: save points,
    // outlets, then closets.
    for (const auto* list : {&m.savePoints, &m.outlets, &m.closets}) {
        d.add<uint64_t>(list->size());
        for (const MapPoint& p : *list) {
            d.add(p.x);
            d.add(p.y);
            d.add(p.room);
        }
    }
    for (const MapPickup& p : m.pickups) {
        d.add(p.x);
        d.add(p.y);
        d.add(p.kind);
        d.add(p.amount);
    }
    for (const Vec2& p : m.mines) {
        d.add(p.x);
        d.add(p.y);
    }
    d.add(m.terminalPos.x);
    d.add(m.terminalPos.y);
    d.add(m.hasTerminal);
    d.add(m.lastRoom);
    d.add(m.secretRoom);
    return d.value();
}

std::string describe(uint32_t seed, int32_t level, GeneratorOptions o) {
    char buf[96];
    // snprintf is bounded by the buffer, so even the longest output, with a ten-character negative
    // level, cannot overrun the 96 bytes.
    std::snprintf(buf, sizeof buf, "seed 0x%08x level %d always %d never %d", seed, level, o.alwaysSecret, o.neverSecret);
    return buf;
}

}  // namespace

// One run per option set, so ctest can spread them over cores.
class LevelRules : public testing::TestWithParam<GeneratorOptions> {};

// For each option set, generates levels 1 to 10 for every seed index, runs the checker on each
// map, and counts how many levels got a secret room. The share is compared with bounds that depend
// on the options.
TEST_P(LevelRules, HoldForEveryLevelOverManySeeds) {
    const GeneratorOptions options = GetParam();
    int32_t withSecret = 0;
    int32_t failures = 0;
    // The failure limit is tested only between seed indices, so the ten levels of the current seed
    // always finish. A run can therefore report up to fourteen failing maps.
    for (uint32_t i = 0; i < kSeeds && failures < 5; ++i) {
        for (int32_t level = 1; level <= 10; ++level) {
            // All ten levels of index i share one seed, so they differ only through the level
            // entering the generator.
            const uint32_t seed = seedAt(i);
            const TileMap map = generateLevel(seed, level, options);
            EXPECT_EQ(map.seed, seed);
            EXPECT_EQ(map.level, level);
            // Counts a level when secretRoom is not negative, so every level counts at most once.
            withSecret += map.secretRoom >= 0;
            const auto errors = LevelChecker(map, level, options).run();
            if (errors.empty()) continue;
            ++failures;
            std::string all;
            for (const auto& e : errors) all += "\n  " + e;
            ADD_FAILURE() << describe(seed, level, options) << all;
        }
    }
    const int32_t levels = static_cast<int32_t>(kSeeds) * 10;
    if (options.alwaysSecret) {
        // More than 90 % of levels: with 3000 levels, more than 2700 must hold a secret room under
        // alwaysSecret.
        EXPECT_GT(withSecret, levels * 9 / 10) << "alwaysSecret nearly always fits one";
    } else if (options.neverSecret) {
        EXPECT_EQ(withSecret, 0);
    } else {
        // About one level in five tries a secret room.
        EXPECT_GT(withSecret, levels / 20);
        // The share must lie strictly between 5 % and 33 %: with 3000 levels, above 150 and below
        // 1000.
        EXPECT_LT(withSecret, levels / 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Options, LevelRules,
                         testing::Values(GeneratorOptions{0, 0}, GeneratorOptions{1, 0}, GeneratorOptions{0, 1}),
                         [](const testing::TestParamInfo<GeneratorOptions>& info) {
                             // Gives each parameter a readable suffix. The first field of
                             // GeneratorOptions is alwaysSecret, so {1, 0} is named AlwaysSecret
                             // and {0, 1} NeverSecret.
                             return info.param.alwaysSecret ? std::string("AlwaysSecret")
                                                            : info.param.neverSecret ? std::string("NeverSecret")
                                                                                     : std::string("Default");
                         });

// Levels 0 and -4 must both give five main rooms and pass every rule. The level also enters the
// random stream, so level 0 and level 1 of the same seed hash differently despite equal room
// counts.
TEST(LevelGenerator, LevelsBelowOneUseFiveMainRoomsWithTheirOwnDraws) {
    for (uint32_t i = 0; i < 20; ++i) {
        const TileMap zero = generateLevel(seedAt(i), 0, {});
        const TileMap negative = generateLevel(seedAt(i), -4, {});
        EXPECT_EQ(zero.mainPath.size(), 5u);
        EXPECT_EQ(negative.mainPath.size(), 5u);
        EXPECT_TRUE(LevelChecker(zero, 0, {}).run().empty());
        EXPECT_TRUE(LevelChecker(negative, -4, {}).run().empty());
        EXPECT_NE(zero.hash(), generateLevel(seedAt(i), 1, {}).hash()) << "the level enters the stream";
    }
}

TEST(LevelGenerator, RelaxedLayoutsGoEastButStillDrawTheTurnRoll) {
    for (uint32_t i = 0; i < 50; ++i) {
        for (int32_t level = 3; level <= 10; level += 7) {
            LevelGenerator strict;
            // Both generators start from the same state, since relaxed is copied from strict
            // before planning. Any difference between them comes only from the relaxed flag.
            strict.rng.seed(seedAt(i), 7);
            strict.level = level;
            strict.options.neverSecret = 1;
            LevelGenerator relaxed = strict;
            // The strict plan may fail. The relaxed plan must succeed and place every path room
            // east of its predecessor.
            const bool strictOk = planLayout(strict, false);
            ASSERT_TRUE(planLayout(relaxed, true));
            for (size_t j = 1; j < relaxed.mainPath.size(); ++j) {
                const Room& r = relaxed.rooms[static_cast<size_t>(relaxed.mainPath[j])];
                EXPECT_EQ(attachDirection(relaxed.rooms[static_cast<size_t>(r.parent)], r), 0);
            }
            // The same draws are made either way, so a strict layout that happened to run east
            // only leaves its generator where the relaxed one is.
            bool allEast = strictOk;
            for (size_t j = 1; strictOk && j < strict.mainPath.size(); ++j) {
                const Room& r = strict.rooms[static_cast<size_t>(strict.mainPath[j])];
                allEast = allEast && attachDirection(strict.rooms[static_cast<size_t>(r.parent)], r) == 0;
            }
            // When the strict plan succeeded and also went east every time, its generator must be
            // at exactly the relaxed one's state. This shows the relaxed mode still draws the turn
            // roll and only ignores it.
            if (allEast) {
                EXPECT_EQ(strict.rng.state, relaxed.rng.state);
            }
        }
    }
}

TEST(LevelGenerator, SecretRoomOptions) {
    int32_t rolledOut = 0;
    for (uint32_t i = 0; i < 100; ++i) {
        LevelGenerator base;
        base.rng.seed(seedAt(i), 11);
        base.level = 6;

        // A strict layout under alwaysSecret succeeds only with its secret room.
        LevelGenerator always = base;
        always.options.alwaysSecret = 1;
        // Both flags are set here, and alwaysSecret prevails: a strict plan that succeeds must
        // hold a secret room.
        always.options.neverSecret = 1;
        if (planLayout(always, false)) {
            EXPECT_GE(always.secretRoom, 0);
        }

        // neverSecret spends no draw on the 20 % roll: where the default roll said no, the
        // default generator stands exactly one draw past the neverSecret one.
        LevelGenerator never = base;
        never.options.neverSecret = 1;
        LevelGenerator byDefault = base;
        // The neverSecret and default plans must succeed or fail together. Both calls run,
        // whatever the outcome.
        ASSERT_TRUE(planLayout(never, false) == planLayout(byDefault, false));
        EXPECT_LT(never.secretRoom, 0);
        // Advances a copy of the neverSecret generator by one draw. If that equals the default
        // generator's state, the default made exactly one extra draw, the roll, and it said no, so
        // its rooms must match in number and hold no secret room.
        Pcg32 oneMore = never.rng;
        oneMore.next();
        if (oneMore.state == byDefault.rng.state) {
            ++rolledOut;
            EXPECT_LT(byDefault.secretRoom, 0);
            EXPECT_EQ(byDefault.rooms.size(), never.rooms.size());
        }
    }
    // Roughly four in five rolls say no, so over 100 seeds the count must lie between 61 and 94.
    EXPECT_GT(rolledOut, 60);
    EXPECT_LT(rolledOut, 95);
}

TEST(LevelGenerator, AttachRoomKeepsTriesDrawsAndRefusesCrowding) {
    LevelGenerator gen;
    // The start room stays at its default origin; the test reads the new room's row as 10 + 4,
    // placing the start's bottom edge at row 10.
    gen.rng.seed(1, 2);
    Room start;
    start.w = 12;
    start.h = 10;
    start.pathIndex = 0;
    gen.rooms.push_back(start);
    // A blocker east of the start room leaves no place for an eastern neighbour.
    Room blocker;
    // The blocker covers columns 14 to 43 and rows -40 to 49, so every eastern room at a 3-cell
    // corridor from the start's right edge overlaps it, whatever vertical position is drawn.
    blocker.x = 14;
    blocker.y = -40;
    blocker.w = 30;
    blocker.h = 90;
    blocker.kind = RoomSide;
    gen.rooms.push_back(blocker);
    Pcg32 expected = gen.rng;
    // Returns -1 when no try fits. All ten tries spend their position draw, and no corridor or
    // room is left behind.
    EXPECT_EQ(attachRoom(gen, 0, 0, 14, 12, 3, RoomMain), -1);
    for (int i = 0; i < 10; ++i) expected.next();  // one position draw per failed try
    EXPECT_EQ(gen.rng.state, expected.state);
    EXPECT_TRUE(gen.corridors.empty());

    // South is free: the new room, its corridor and both doors line up.
    const int32_t placed = attachRoom(gen, 0, 2, 9, 8, 4, RoomSide);
    ASSERT_EQ(placed, 2);
    const Room& r = gen.rooms[2];
    // The new room starts 4 rows below the start's bottom edge at row 10, one row per corridor
    // cell.
    EXPECT_EQ(r.y, 10 + 4);
    EXPECT_EQ(r.parent, 0);
    ASSERT_EQ(gen.corridors.size(), 1u);
    const Corridor& c = gen.corridors[0];
    EXPECT_EQ(c.w, 3);
    EXPECT_EQ(c.h, 4);
    // The corridor is 3 wide and 4 tall, filling rows 10 to 13 between the two rooms.
    EXPECT_EQ(c.y, 10);
    ASSERT_EQ(gen.doors.size(), 2u);
    EXPECT_EQ(gen.doors[0].room, 0);
    EXPECT_EQ(gen.doors[0].row, 9);
    EXPECT_EQ(gen.doors[1].room, 2);
    EXPECT_EQ(gen.doors[1].row, r.y);
    // Both doors lie on the corridor's centre column c.x + 1. One is on the start's bottom rim row
    // 9, the other on the new room's top row, and the latter is also recorded as the room's entry.
    EXPECT_EQ(gen.doors[0].col, c.x + 1);
    EXPECT_EQ(gen.doors[1].col, c.x + 1);
    EXPECT_EQ(r.entryCol, c.x + 1);
    EXPECT_EQ(r.entryRow, r.y);
}

// A room split by a wall: the door on one side, a closet on the other.
TEST(LevelGenerator, RoomConnectionCheck) {
    // Builds a 12 by 8 map holding one floor room over columns 1 to 9 and rows 1 to 6, with a
    // reserved door at (1, 3) and a reserved closet at (8, 1).
    TileMap map;
    map.allocate(12, 8);
    Room r;
    r.x = 1;
    r.y = 1;
    r.w = 9;
    r.h = 6;
    map.rooms.push_back(r);
    for (int32_t row = 1; row < 7; ++row) {
        for (int32_t col = 1; col < 10; ++col) map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileFloor;
    }
    ReservationGrid reservation(12, 8);
    reservation.reserve(1, 3, 0);  // door on the left wall
    reservation.reserve(8, 1, 0);  // closet on the top row, right half
    // A full wall down column 5 leaves the door and the closet on opposite sides, so the check
    // fails.
    for (int32_t row = 1; row < 7; ++row) map.tiles[static_cast<size_t>(map.cellIndex(5, row))] = TileWall;
    EXPECT_FALSE(checkRoomConnected(map, 0, reservation));

    // A gap through a slow-ground cell joins them; a pocket walled off by props and a pit is
    // filled in with wall, the pit and the props stay.
    map.tiles[static_cast<size_t>(map.cellIndex(5, 4))] = TileSlow;
    map.tiles[static_cast<size_t>(map.cellIndex(2, 6))] = TilePit;
    map.addProp(1, 5, 0);
    map.addProp(2, 5, 0);
    EXPECT_TRUE(checkRoomConnected(map, 0, reservation));
    EXPECT_EQ(map.tileAt(1, 6), TileWall);
    EXPECT_EQ(map.tileAt(2, 6), TilePit);
    EXPECT_EQ(map.tileAt(3, 6), TileFloor);
    EXPECT_EQ(map.tileAt(5, 4), TileSlow);
    EXPECT_EQ(map.props.size(), 2u);
}

// The fallback builds whatever its layout placed, even a path cut short.
TEST(LevelGenerator, ShortLayoutsStillBuildSoundMaps) {
    // Builds paths of one to three rooms by hand, ending in a last room, and checks that
    // buildTileMap still yields sealed, fully connected maps with the start fixtures. A
    // single-room path has no save point; three rooms give save points at positions 0 and 1.
    for (int32_t rooms = 1; rooms <= 3; ++rooms) {
        LevelGenerator gen;
        gen.rng.seed(static_cast<uint64_t>(rooms), 3);
        gen.level = 1;
        Room start;
        start.w = 12;
        start.h = 10;
        start.pathIndex = 0;
        start.entryCol = 6;
        start.entryRow = 5;
        gen.rooms.push_back(start);
        gen.mainPath.push_back(0);
        for (int32_t j = 1; j < rooms; ++j) {
            // Attaches each path room east with a 16 by 14 room and a 4-cell corridor. The final
            // room is created as the last room.
            const int32_t placed = attachRoom(gen, gen.mainPath.back(), 0, 16, 14, 4, j == rooms - 1 ? RoomLast : RoomMain);
            ASSERT_GE(placed, 0);
            gen.rooms[static_cast<size_t>(placed)].pathIndex = j;
            gen.mainPath.push_back(placed);
        }
        gen.lastRoom = gen.mainPath.back();
        const TileMap map = buildTileMap(gen);
        EXPECT_EQ(map.rooms.size(), static_cast<size_t>(rooms));
        EXPECT_EQ(map.savePoints.size(), static_cast<size_t>(rooms - 1)) << "save points stop before the last path room";
        EXPECT_EQ(map.hasTerminal, 1);
        EXPECT_FALSE(map.outlets.empty());
        EXPECT_EQ(map.tileAt(0, 0), TileVoid);
        // The cell just left of the start room, level with its fifth row, must be wall, so rooms
        // are closed by walls on their outer side.
        EXPECT_EQ(map.tileAt(map.rooms[0].x - 1, map.rooms[0].y + 4), TileWall);
        // Every walkable cell is reachable from the start room's centre.
        std::vector<uint8_t> seen(map.tiles.size(), 0);
        // Starts the fill from (x + 6, y + 5), the centre of the 12 by 10 start room. Every
        // non-solid cell in the map must then be reached.
        std::vector<std::pair<int32_t, int32_t>> stack{{map.rooms[0].x + 6, map.rooms[0].y + 5}};
        seen[static_cast<size_t>(map.cellIndex(stack[0].first, stack[0].second))] = 1;
        while (!stack.empty()) {
            const auto [c, r] = stack.back();
            stack.pop_back();
            const std::pair<int32_t, int32_t> next[4] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
            for (const auto& [nc, nr] : next) {
                if (map.isSolid(nc, nr) || seen[static_cast<size_t>(map.cellIndex(nc, nr))]) continue;
                seen[static_cast<size_t>(map.cellIndex(nc, nr))] = 1;
                stack.push_back({nc, nr});
            }
        }
        for (int32_t row = 0; row < map.height; ++row) {
            for (int32_t col = 0; col < map.width; ++col) {
                if (!map.isSolid(col, row)) {
                    EXPECT_TRUE(seen[static_cast<size_t>(map.cellIndex(col, row))]) << col << "," << row;
                }
            }
        }
    }
}

// Whether any main-path room of the map turned north or south off its predecessor.
bool anyTurn(const TileMap& map) {
    // Returns true at the first path room attached north or south. A one-room path yields false.
    for (size_t j = 1; j < map.mainPath.size(); ++j) {
        const Room& r = map.rooms[static_cast<size_t>(map.mainPath[j])];
        if (attachDirection(map.rooms[static_cast<size_t>(r.parent)], r) != 0) return true;
    }
    return false;
}

// The map that one generator makes, seeded as a level's attempt or fallback is.
TileMap planned(uint64_t state, int32_t level, GeneratorOptions options, bool relaxed, uint32_t levelSeed) {
    LevelGenerator gen;
    // The second seed argument is the level widened through int64_t, so negative levels convert
    // predictably, plus a fixed constant. This matches generateLevelFrom for the cases the test
    // compares.
    gen.rng.seed(state, static_cast<uint64_t>(static_cast<int64_t>(level)) + 0x51ed270bULL);
    gen.level = level;
    gen.options = options;
    // A failed plan is recorded as a test failure, but the map is still built from whatever was
    // placed.
    EXPECT_TRUE(planLayout(gen, relaxed));
    TileMap map = buildTileMap(gen);
    // Sets seed and level so the map's fields hold what generateLevelFrom stores, which lets the
    // hashes be compared directly.
    map.seed = levelSeed;
    map.level = level;
    return map;
}

// Natural seeds almost never get past attempt 0, so the late attempts and the fallback are
// reached by starting there.
TEST(LevelGenerator, AttemptsRelaxFromTheFortiethAndTheFallbackUsesTheLevelSeedItself) {
    constexpr int32_t kLevel = 5;  // nine main rooms: plenty of chances to turn
    int strictTurns = 0;
    for (uint32_t i = 0; i < 12; ++i) {
        const uint32_t seed = seedAt(i);
        SCOPED_TRACE(seed);
        // generateLevelFrom starts at the given attempt number. At attempt 39 layouts are still
        // strict and may turn.
        const TileMap strict = generateLevelFrom(seed, kLevel, GeneratorOptions{}, 39);
        strictTurns += anyTurn(strict) ? 1 : 0;

        const TileMap relaxed = generateLevelFrom(seed, kLevel, GeneratorOptions{}, 40);
        EXPECT_FALSE(anyTurn(relaxed));
        // Attempt 40 is relaxed and seeded with mixSeed(seed, 40). Its map must equal a relaxed
        // plan seeded the same way.
        EXPECT_EQ(relaxed.hash(), planned(mixSeed(seed, 40), kLevel, GeneratorOptions{}, true, seed).hash());

        // The fallback ignores alwaysSecret and seeds from the level seed, unmixed.
        const TileMap fallback = generateLevelFrom(seed, kLevel, GeneratorOptions{1, 0}, kLayoutAttempts);
        // At kLayoutAttempts the fallback runs: a relaxed plan seeded with the raw level seed
        // under neverSecret, even though alwaysSecret was requested.
        EXPECT_EQ(fallback.hash(), planned(seed, kLevel, GeneratorOptions{0, 1}, true, seed).hash());
        EXPECT_EQ(fallback.secretRoom, -1);
        EXPECT_EQ(fallback.seed, seed);
        EXPECT_EQ(fallback.level, kLevel);
        EXPECT_FALSE(anyTurn(fallback));
    }
    // At least one of the twelve seeds must turn at attempt 39, showing that relaxing starts only
    // at attempt 40.
    EXPECT_GT(strictTurns, 0) << "attempt 39 is not relaxed";
}

// Lights: a fifth of the main-path rooms (but the first after the start), three in ten side rooms,
// no other room. The shares must lie within four standard deviations of their sample; the sanitizer
// build takes fewer levels and so checks more loosely.
TEST(LevelGenerator, DarkRoomsAreAFifthOfMainRoomsAndThreeTenthsOfSideRooms) {
#ifdef NDEBUG
    constexpr uint32_t kDarkSeeds = 80;
#else
    constexpr uint32_t kDarkSeeds = 16;
#endif
    int main = 0, mainDark = 0, side = 0, sideDark = 0;
    for (uint32_t i = 0; i < kDarkSeeds; ++i) {
        for (int32_t level = 1; level <= 10; ++level) {
            const TileMap map = generateLevel(seedAt(i), level, GeneratorOptions{});
            for (const Room& r : map.rooms) {
                if (r.kind == RoomMain && r.pathIndex != 1) {
                    ++main;
                    mainDark += r.dark;
                } else if (r.kind == RoomSide) {
                    ++side;
                    sideDark += r.dark;
                } else {
                    EXPECT_EQ(r.dark, 0);
                }
            }
        }
    }
    // Allows four binomial standard deviations. With 4000 main rooms at a share of 0.2, the spread
    // is 4 * sqrt(0.16 / 4000), about 0.025, so the dark share must lie between about 0.175 and
    // 0.225.
    auto within = [](int dark, int rooms, double share) {
        const double spread = 4.0 * std::sqrt(share * (1.0 - share) / rooms);
        EXPECT_NEAR(static_cast<double>(dark) / rooms, share, spread) << rooms << " rooms";
    };
    // Requires more than 50 counted main rooms and 14 side rooms per seed across its ten levels,
    // so the sample is large enough for the bound to mean something.
    ASSERT_GT(main, 50 * static_cast<int>(kDarkSeeds));
    ASSERT_GT(side, 14 * static_cast<int>(kDarkSeeds));
    within(mainDark, main, 0.20);
    within(sideDark, side, 0.30);
}

// Levels far outside play still make a sound map: the main room count is capped before any
// arithmetic that could overflow.
TEST(LevelGenerator, ExtremeLevelsGetTheCappedRoomCount) {
    struct Case {
        int32_t level;
        size_t mainRooms;
    };
    for (const Case c : {Case{INT32_MAX, 10}, Case{INT32_MAX - 3, 10}, Case{INT32_MIN, 5}}) {
        // INT32_MAX and INT32_MAX - 3 must cap at ten main rooms and INT32_MIN must get five,
        // while the map still records the level it was asked for.
        const TileMap map = generateLevel(77u, c.level, GeneratorOptions{0, 1});
        EXPECT_EQ(map.mainPath.size(), c.mainRooms) << c.level;
        EXPECT_EQ(map.level, c.level);
    }
}

// A main-path room of 10 x 7 cells with a door cell in the middle of each side: crowded enough
// that its decoration often cuts a door off and is undone and tried again.
struct CrowdedRoom {
    // The map is 14 by 11, and the 10 by 7 room starts at (2, 2), leaving two void rings around
    // it.
    static constexpr int32_t kX = 2, kY = 2, kW = 10, kH = 7;
    TileMap map;
    // The reservation grid must match the map's 14 by 11 size. The member initialiser builds it
    // before the constructor body reserves the doors.
    ReservationGrid reservation{kW + 4, kH + 4};

    explicit CrowdedRoom(uint8_t templateIndex) {
        map.allocate(kW + 4, kH + 4);
        Room r;
        r.x = kX;
        r.y = kY;
        r.w = kW;
        r.h = kH;
        r.kind = RoomMain;
        r.templateIndex = templateIndex;
        r.pathIndex = 3;
        map.rooms.push_back(r);
        for (int32_t row = kY; row < kY + kH; ++row) {
            for (int32_t col = kX; col < kX + kW; ++col) {
                map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileFloor;
                map.roomGrid[static_cast<size_t>(map.cellIndex(col, row))] = 0;
            }
        }
        // Reserves the four door cells (2, 5), (11, 5), (7, 2) and (7, 8), one at the middle of
        // each side.
        reservation.reserve(kX, kY + kH / 2, 0);
        reservation.reserve(kX + kW - 1, kY + kH / 2, 0);
        reservation.reserve(kX + kW / 2, kY, 0);
        reservation.reserve(kX + kW / 2, kY + kH - 1, 0);
    }

    // Decorates with a generator seeded so; returns the digest of the room's tiles and props and
    // of where the generator was left.
    uint64_t decorate(uint64_t seed) {
        // A fresh generator per call, seeded (seed, 3) at level 5. Its final state goes into the
        // digest, so draws spent by failed attempts change the recorded value.
        LevelGenerator gen;
        gen.rng.seed(seed, 3u);
        gen.level = 5;
        decorateRoom(map, 0, gen, reservation);
        testing_support::Digest d;
        d.bytes(map.tiles.data(), map.tiles.size());
        for (const Prop& p : map.props) {
            d.add(p.col);
            d.add(p.row);
            d.add(p.kind);
        }
        d.add(gen.rng.state);
        return d.value();
    }
};

// Recorded once. A failed attempt's draws stay spent, attempts 3 and 4 leave the optional parts
// out, an undone attempt takes its props and tiles with it, and five failures leave the room bare,
// so each of these shows in the recorded results.
TEST(RoomDecoration, CrowdedRoomsAreRetriedAndLeftBareAfterFiveFailures) {
    struct Case {
        uint8_t templateIndex;
        uint64_t seed;
        const char* attempt;  // the attempt that succeeds
        size_t props;
        uint64_t digest;
    };
    // Each case records the template, the seed, which attempt succeeds, the prop count, and the
    // digest of tiles, props and generator state.
    const Case cases[] = {
        {1, 1, "first", 6, 0xe08eea1fc2658475ull},
        {1, 14, "third", 10, 0xaecf8f334e693494ull},
        {1, 282, "fourth, without the optional wall strips", 7, 0x14891d392d9beb86ull},
        {4, 53, "fourth, without the optional clusters", 4, 0x4fe7368ce778c5baull},
        {4, 260, "none: bare", 0, 0xb0571d48e4ecdf8full},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "template " << int(c.templateIndex) << " seed " << c.seed << " " << c.attempt);
        CrowdedRoom room(c.templateIndex);
        const std::vector<TileKind> bareTiles = room.map.tiles;
        const uint64_t digest = room.decorate(c.seed);
        EXPECT_EQ(room.map.props.size(), c.props);
        EXPECT_EQ(digest, c.digest);
        if (c.props == 0) {
            // When nothing was placed, every tile must be back to the bare room, so undone
            // attempts leave no tiles behind.
            EXPECT_EQ(room.map.tiles, bareTiles);
        }
        // Whatever stands, the doors are free and reach each other.
        for (int32_t row = 0; row < room.map.height; ++row) {
            for (int32_t col = 0; col < room.map.width; ++col) {
                // Every reserved door cell must stay plain floor without a prop.
                if (room.reservation.at(col, row) != ReservationGrid::kTaken) continue;
                EXPECT_EQ(room.map.tileAt(col, row), TileFloor) << col << "," << row;
                EXPECT_LT(room.map.propAt(col, row), 0) << col << "," << row;
            }
        }
        // The four doors must still reach one another.
        EXPECT_TRUE(checkRoomConnected(room.map, 0, room.reservation));
    }

    // A wall between the left and the right door that no decoration can open: every attempt
    // fails, and the room is left as it was, its draws spent.
    CrowdedRoom split(1);
    for (int32_t row = CrowdedRoom::kY; row < CrowdedRoom::kY + CrowdedRoom::kH; ++row) {
        // A wall down column 5 cuts the left door at column 2 off from the other three.
        split.map.tiles[static_cast<size_t>(split.map.cellIndex(CrowdedRoom::kX + 3, row))] = TileWall;
    }
    const std::vector<TileKind> before = split.map.tiles;
    const uint64_t digest = split.decorate(7);
    EXPECT_TRUE(split.map.props.empty());
    EXPECT_EQ(split.map.tiles, before);
    // The recorded digest shows the draws of all five failed attempts stay spent, even though
    // tiles and props are unchanged.
    EXPECT_EQ(digest, 0xb4ec4bf148516aebull);
}

TEST(LevelGenerator, RecordedHashesAreStableAcrossBuilds) {
    struct Case {
        uint32_t seed;
        int32_t level;
        GeneratorOptions options;
        uint64_t hash;
        uint64_t digest;  // of the whole map
    };
    // Recorded once; every build (GCC and Clang, -O0 and -O2) must reproduce them, since client
    // and server compare them before play.
    const Case cases[] = {
        {0x00000000u, 1, {0, 0}, 0xc29b7a4d94f9b12dull, 0x42ed06296604ae57ull},
        {0x00000001u, 2, {0, 0}, 0x75700c29f9038784ull, 0x01a3f6e34b24f2e2ull},
        {0xdeadbeefu, 3, {0, 0}, 0x26cbe9e8d0cc4224ull, 0xd628cf8230b0e7a5ull},
        {0x12345678u, 4, {0, 0}, 0xf26a901b39455272ull, 0xe6b251ba870b867aull},
        {0x9e3779b9u, 5, {0, 0}, 0x3e9982ce47b4c1f2ull, 0x1e70824527f957fcull},
        {0xffffffffu, 6, {0, 0}, 0xec47c68ffd76e4bcull, 0x1693f97ad055ae0cull},
        {0x0badf00du, 7, {0, 0}, 0x05ba01f21b0da175ull, 0x9477876fc52d923bull},
        {0x31415926u, 8, {0, 0}, 0xe38ce73206cb86f3ull, 0x2273ce10821f1764ull},
        {0x27182818u, 9, {0, 0}, 0xf393795a4baf90f4ull, 0xe62573141f43fba6ull},
        {0x80000000u, 10, {0, 0}, 0xac1e91bb75401797ull, 0x0dca64bcce17ee43ull},
        {0x00c0ffeeu, 3, {1, 0}, 0x64844187439a2764ull, 0xce10e2deded73111ull},
        {0x00c0ffeeu, 3, {0, 1}, 0x794a03465d7ff799ull, 0x0cbf73f6d5812befull},
        {0x00c0ffeeu, 3, {1, 1}, 0x64844187439a2764ull, 0xce10e2deded73111ull},
        {0x7fffffffu, 10, {1, 0}, 0x335b66daa169b0e8ull, 0xb42a5758d9948e6full},
        {0x55aa55aau, 8, {0, 1}, 0xe908c0028cb2bb13ull, 0xd6f30e026195de1bull},
        {0x00000007u, 0, {0, 0}, 0x8f3e409eae357096ull, 0x1960d077934569e4ull},
        {0x00000007u, -3, {0, 0}, 0x9f1f559d624809c6ull, 0xec4265c2a915528cull},
        {0x00000007u, 11, {0, 0}, 0x55181cfaf7edd830ull, 0xfe9479a1449992d7ull},
        {0xa5a50001u, 1, {1, 0}, 0x577df1d95cbc7197ull, 0xd7e1994a4247aaa8ull},
    };
    for (const Case& c : cases) {
        const TileMap map = generateLevel(c.seed, c.level, c.options);
        // Compares both TileMap::hash and fullDigest, which also covers pickups, grids, path and
        // room fields. The recorded cases include levels 0, -3 and 11, and both option flags set
        // together.
        EXPECT_EQ(map.hash(), c.hash) << describe(c.seed, c.level, c.options);
        EXPECT_EQ(fullDigest(map), c.digest) << describe(c.seed, c.level, c.options);
        // Generating the same case again must give the same hash, so nothing carries over between
        // calls.
        EXPECT_EQ(generateLevel(c.seed, c.level, c.options).hash(), map.hash());
    }
}
