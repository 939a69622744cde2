// The bots' flow field: step counts over hand-drawn maps, the steering rule and its corner and
// tie rules, and the properties a walker relies on over every generated level.
#include "session/flow_field.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/level_generator.h"
#include "game/random.h"
#include "support/map_sketch.h"

using namespace vxm;

namespace {

constexpr uint16_t X = kFlowUnreachable;

int32_t cell(const TileMap& map, int32_t col, int32_t row) { return map.cellIndex(col, row); }

// The unit vector from p to the centre of a cell.
Vec2 toward(Vec2 p, int32_t col, int32_t row) {
    const Vec2 c = cellCentre(col, row);
    return normalizeVec2({c.x - p.x, c.y - p.y});
}

void expectVec(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-6f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6f) << what;
}

// Maps drawn as rows of text: '.' floor, '#' wall.
TileMap sketch(const std::vector<std::string>& rows) { return testing_support::sketchMap(rows, 1); }

// A 12 x 10 floor with a wall ring, for steering cases.
TileMap openField() {
    return sketch({
        "############",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "#..........#",
        "############",
    });
}

}  // namespace

TEST(FlowField, CountsFourNeighbourStepsAndLeavesPocketsUnreachable) {
    // A loop round a pillar, a crate in the way, and a walled-off pocket on the right.
    TileMap map = sketch({
        "########",
        "#...#..#",
        "#.#.#..#",
        "#...####",
        "########",
    });
    map.addProp(3, 2, kCrate);
    FlowField field;
    field.build(map, cell(map, 1, 1));
    EXPECT_EQ(field.target, cell(map, 1, 1));
    const std::vector<uint16_t> expected = {
        X, X, X, X, X, X, X, X,  //
        X, 0, 1, 2, X, X, X, X,  //
        X, 1, X, X, X, X, X, X,  //  the crate's cell is solid
        X, 2, 3, 4, X, X, X, X,  //
        X, X, X, X, X, X, X, X,
    };
    EXPECT_EQ(field.distances, expected);

    // A rebuild toward another cell reuses the field in place.
    field.build(map, cell(map, 3, 3));
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 1, 1))], 4);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 3, 1))], 6);
}

TEST(FlowField, SolidTargetIsStillTheSourceOfTheField) {
    const TileMap map = sketch({
        "#####",
        "#.#.#",
        "#####",
    });
    FlowField field;
    field.build(map, cell(map, 2, 1));  // the wall between the two floor cells
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 2, 1))], 0);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 1, 1))], 1);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 3, 1))], 1);
}

TEST(FlowField, GoalOutsideTheMapLeavesEveryCellUnreachable) {
    const TileMap map = openField();
    for (int32_t target : {-1, map.width * map.height, map.width * map.height + 5}) {
        FlowField field;
        field.build(map, target);
        EXPECT_EQ(field.target, target);
        ASSERT_EQ(field.distances.size(), static_cast<size_t>(map.width * map.height));
        for (uint16_t d : field.distances) ASSERT_EQ(d, X);
        for (int32_t r = 0; r < map.height; ++r) {
            for (int32_t c = 0; c < map.width; ++c) expectVec(field.steer(map, cellCentre(c, r)), {}, "no goal");
        }
    }
}

TEST(FlowField, StopsCountingBeforeTheUnreachableMarker) {
    // A corridor longer than the counts can go.
    const int32_t length = 65600;
    TileMap map;
    map.allocate(length, 3);
    for (int32_t c = 0; c < length; ++c) map.tiles[static_cast<size_t>(map.cellIndex(c, 1))] = TileFloor;
    FlowField field;
    field.build(map, cell(map, 0, 1));
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 65519, 1))], 65519);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 65520, 1))], 65520);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, 65521, 1))], X);
    EXPECT_EQ(field.distances[static_cast<size_t>(cell(map, length - 1, 1))], X);
}

TEST(FlowField, SteeringRules) {
    TileMap open = openField();
    // A wall beside the diagonal from (6, 6) to (5, 5): that corner must not be cut.
    TileMap cornered = openField();
    cornered.tiles[static_cast<size_t>(cornered.cellIndex(5, 6))] = TileWall;
    // A crate standing on a cell of the way.
    TileMap crated = openField();
    crated.addProp(8, 5, kCrate);

    struct Case {
        const char* name;
        const TileMap* map;
        Vec2 position;
        Vec2 want;
    };
    const Vec2 at76 = cellCentre(7, 6);
    const Vec2 at66 = cellCentre(6, 6);
    const Vec2 onCrate = cellCentre(8, 5);
    const Case cases[] = {
        {"on the target", &open, {205.0f, 213.0f}, {}},
        {"left of the map", &open, {-3.0f, 100.0f}, {}},
        {"below the map", &open, {100.0f, 400.0f}, {}},
        {"not a number", &open, {std::nanf(""), 100.0f}, {}},
        // Two steps nearer on the diagonal (6, 5) beats one step on the straight (7, 5).
        {"diagonal when it is nearer", &open, at76, toward(at76, 6, 5)},
        {"diagonal straight at the target", &open, at66, toward(at66, 5, 5)},
        {"no corner cutting", &cornered, at66, toward(at66, 6, 5)},
        // The crate's cell is unreachable; its neighbour (7, 5) leads on.
        {"out of a blocked cell", &crated, onCrate, toward(onCrate, 7, 5)},
    };
    for (const Case& c : cases) {
        FlowField field;
        field.build(*c.map, c.map->cellIndex(5, 5));
        expectVec(field.steer(*c.map, c.position), c.want, c.name);
    }
}

// A straight and a diagonal neighbour never share a count in a field built over the grid (their
// counts differ in parity), but a field's counts are the caller's to set: with equal counts the
// straight one wins, before or after the diagonal in the order.
TEST(FlowField, StraightNeighbourWinsATieWithADiagonal) {
    const TileMap map = openField();
    FlowField field;
    field.build(map, map.cellIndex(1, 1));
    auto set = [&](int32_t c, int32_t r, uint16_t d) { field.distances[static_cast<size_t>(map.cellIndex(c, r))] = d; };
    for (uint16_t& d : field.distances) d = d == X ? X : 9;
    const Vec2 p = cellCentre(5, 5);
    set(4, 4, 3);  // diagonal, first in the order
    set(6, 5, 3);  // straight, later
    expectVec(field.steer(map, p), toward(p, 6, 5), "diagonal first");
    set(4, 4, 9);
    set(6, 5, 9);
    set(5, 4, 3);  // straight, second in the order
    set(6, 6, 3);  // diagonal, last
    expectVec(field.steer(map, p), toward(p, 5, 4), "diagonal last");
}

TEST(FlowField, FieldOfAnotherMapSizeSteersNowhereUntilRebuilt) {
    const TileMap small = sketch({"#####", "#...#", "#####"});
    const TileMap big = openField();
    FlowField field;
    field.build(small, small.cellIndex(1, 1));
    EXPECT_FALSE(field.covers(big));
    expectVec(field.steer(big, cellCentre(3, 1)), {}, "stale field");
    field.build(big, big.cellIndex(1, 1));
    EXPECT_TRUE(field.covers(big));
    expectVec(field.steer(big, cellCentre(3, 1)), toward(cellCentre(3, 1), 2, 1), "rebuilt");
}

// On every generated level, from the centre of every cell that can reach the boss room, the
// field points at a neighbour that is strictly nearer, and never across a solid corner: a walker
// that keeps following it arrives.
TEST(FlowField, LeadsEveryReachableCellOfGeneratedLevelsOneStepNearer) {
    for (int32_t level = 1; level <= 10; ++level) {
        const uint32_t seed = mixSeed(0x0F10Fu, static_cast<uint32_t>(level));
        const TileMap map = generateLevel(seed, level, GeneratorOptions{});
        ASSERT_GE(map.lastRoom, 0);
        const Room& last = map.rooms[static_cast<size_t>(map.lastRoom)];
        const int32_t target = map.cellIndex(last.x + last.w / 2, last.y + last.h / 2);
        FlowField field;
        field.build(map, target);

        int reachable = 0;
        for (int32_t r = 0; r < map.height; ++r) {
            for (int32_t c = 0; c < map.width; ++c) {
                const uint16_t d = field.distances[static_cast<size_t>(map.cellIndex(c, r))];
                if (d == X || d == 0) continue;
                ++reachable;
                const Vec2 p = cellCentre(c, r);
                const Vec2 dir = field.steer(map, p);
                // A unit vector from a cell centre points at a neighbour's centre.
                const int32_t dc = static_cast<int32_t>(std::lround(dir.x / std::max(std::fabs(dir.x), std::fabs(dir.y))));
                const int32_t dr = static_cast<int32_t>(std::lround(dir.y / std::max(std::fabs(dir.x), std::fabs(dir.y))));
                ASSERT_TRUE(dc != 0 || dr != 0) << "level " << level << " cell " << c << "," << r;
                expectVec(dir, toward(p, c + dc, r + dr), "unit vector to the neighbour");
                const uint16_t next = field.distances[static_cast<size_t>(map.cellIndex(c + dc, r + dr))];
                ASSERT_LT(next, d) << "level " << level << " cell " << c << "," << r;
                if (dc != 0 && dr != 0) {
                    ASSERT_FALSE(map.isSolid(c + dc, r)) << "corner cut at level " << level;
                    ASSERT_FALSE(map.isSolid(c, r + dr)) << "corner cut at level " << level;
                }
            }
        }
        EXPECT_GT(reachable, 200) << "level " << level;
    }
}
