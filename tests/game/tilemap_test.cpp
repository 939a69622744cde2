#include "game/tilemap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it, to show the collision queries allocate
// nothing. Left out under AddressSanitizer, whose own operator new must stay in place for the
// rest of the test program; the optimised build runs the check.
#if defined(__SANITIZE_ADDRESS__)
#define VEXMOR_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXMOR_COUNT_ALLOCATIONS 0
#endif
#endif
#ifndef VEXMOR_COUNT_ALLOCATIONS
#define VEXMOR_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<bool> gCountAllocations{false};
std::atomic<int> gAllocations{0};
}  // namespace

#if VEXMOR_COUNT_ALLOCATIONS
// Kept out of line: when GCC inlines the free behind operator delete into a caller that got its
// pointer from operator new, it takes the pair for a mismatched one and warns.
void* operator new(std::size_t size) {
    if (gCountAllocations.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

namespace {

// 8 x 6 cells, walled round:
//   row 0  W W W W W W W W
//   row 1  W . . . . . . W
//   row 2  W . ~ . , . . W      ~ pit at (2,2), , slow ground at (4,2)
//   row 3  W . . . . . W W      wall at (6,3)
//   row 4  W . . . . P . V      P prop 0 at (5,4), V void at (7,4)
//   row 5  W W W W W W W W
// Room 0 covers columns 1-3 of rows 1-4; the rest of the floor belongs to no room.
TileMap fixture() {
    TileMap m;
    m.allocate(8, 6);
    for (int32_t row = 0; row < 6; ++row) {
        for (int32_t col = 0; col < 8; ++col) {
            const bool rim = row == 0 || row == 5 || col == 0 || col == 7;
            m.tiles[static_cast<size_t>(m.cellIndex(col, row))] = rim ? TileWall : TileFloor;
        }
    }
    auto set = [&](int32_t col, int32_t row, TileKind t) { m.tiles[static_cast<size_t>(m.cellIndex(col, row))] = t; };
    set(2, 2, TilePit);
    set(4, 2, TileSlow);
    set(6, 3, TileWall);
    set(7, 4, TileVoid);
    m.addProp(5, 4, 0);
    Room r;
    r.x = 1;
    r.y = 1;
    r.w = 3;
    r.h = 4;
    m.rooms.push_back(r);
    for (int32_t row = 1; row < 5; ++row) {
        for (int32_t col = 1; col < 4; ++col) m.roomGrid[static_cast<size_t>(m.cellIndex(col, row))] = 0;
    }
    return m;
}

Vec2 centreOf(int32_t col, int32_t row) { return {col * 40.0f + 20.0f, row * 40.0f + 20.0f}; }

}  // namespace

TEST(TileMap, AllocateStartsEmpty) {
    TileMap m;
    m.allocate(5, 3);
    EXPECT_EQ(m.width, 5);
    EXPECT_EQ(m.height, 3);
    ASSERT_EQ(m.tiles.size(), 15u);
    for (size_t i = 0; i < 15; ++i) {
        EXPECT_EQ(m.tiles[i], TileVoid);
        EXPECT_EQ(m.propGrid[i], kNoProp);
        EXPECT_EQ(m.roomGrid[i], kNoRoom);
    }
}

TEST(TileMap, WalkingAndShotRulesPerCell) {
    const TileMap m = fixture();
    struct Case {
        int32_t col, row;
        bool walkBlocked, shotBlocked;
    };
    const Case cases[] = {
        {1, 1, false, false},  // floor
        {0, 0, true, true},    // wall
        {2, 2, true, false},   // pit: blocks walkers, not shots
        {4, 2, false, false},  // slow ground
        {5, 4, true, true},    // prop
        {7, 4, true, true},    // void
        {-1, 0, true, true},   // outside on every side
        {8, 1, true, true},
        {1, -1, true, true},
        {1, 6, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.isSolid(c.col, c.row), c.walkBlocked) << c.col << "," << c.row;
        EXPECT_EQ(m.blocksShots(c.col, c.row), c.shotBlocked) << c.col << "," << c.row;
    }
    EXPECT_EQ(m.tileAt(-1, 0), TileVoid);
    EXPECT_EQ(m.propAt(5, 4), 0);
    EXPECT_EQ(m.propAt(99, 4), -1);
}

TEST(TileMap, RayCastModesAndHitRecord) {
    TileMap m = fixture();
    // Over the pit: a wall for walkers, open to shots. The pit starts 20 units into an 80-unit ray.
    RayHit hit;
    EXPECT_TRUE(m.rayCast(centreOf(1, 2), centreOf(3, 2), &hit, true));
    EXPECT_FLOAT_EQ(hit.fraction, 0.25f);
    EXPECT_EQ(hit.col, 2);
    EXPECT_EQ(hit.row, 2);
    EXPECT_FLOAT_EQ(hit.point.x, 80.0f);
    EXPECT_EQ(hit.normal.x, -1.0f);
    EXPECT_EQ(hit.normal.y, 0.0f);
    EXPECT_EQ(hit.prop, -1);
    EXPECT_FALSE(m.rayCast(centreOf(1, 2), centreOf(3, 2), nullptr, false));
    // Slow ground stops neither.
    EXPECT_FALSE(m.rayCast(centreOf(3, 2), centreOf(5, 2), nullptr, true));
    EXPECT_FALSE(m.rayCast(centreOf(3, 2), centreOf(5, 2), nullptr, false));

    // A prop stops shots and names itself.
    RayHit propHit;
    EXPECT_TRUE(m.rayCast(centreOf(3, 4), centreOf(6, 4), &propHit, false));
    EXPECT_EQ(propHit.prop, 0);
    EXPECT_EQ(propHit.col, 5);

    // A miss leaves the record as the caller set it.
    RayHit untouched;
    untouched.fraction = 1.0f;
    untouched.col = 77;
    EXPECT_FALSE(m.rayCast(centreOf(1, 1), centreOf(6, 1), &untouched, false));
    EXPECT_EQ(untouched.fraction, 1.0f);
    EXPECT_EQ(untouched.col, 77);
    EXPECT_EQ(untouched.prop, -1);

    // Going up the ray meets the wall row from below.
    RayHit up;
    EXPECT_TRUE(m.rayCast(centreOf(1, 3), {60.0f, -50.0f}, &up, false));
    EXPECT_EQ(up.row, 0);
    EXPECT_EQ(up.normal.y, 1.0f);
    EXPECT_FLOAT_EQ(up.point.y, 40.0f);
}

TEST(TileMap, RayCastEdges) {
    TileMap m = fixture();
    // The wall at column 7 begins exactly at the end of the segment: t = 1 is still tested.
    RayHit atEnd;
    EXPECT_TRUE(m.rayCast({120.0f, 60.0f}, {280.0f, 60.0f}, &atEnd, false));
    EXPECT_EQ(atEnd.fraction, 1.0f);
    EXPECT_EQ(atEnd.col, 7);
    EXPECT_FALSE(m.rayCast({120.0f, 60.0f}, {279.0f, 60.0f}, nullptr, false));

    // Starting inside a wall: fraction 0 at the start, the normal pointing back along the ray.
    RayHit inWall;
    EXPECT_TRUE(m.rayCast({20.0f, 20.0f}, {50.0f, 60.0f}, &inWall, false));
    EXPECT_EQ(inWall.fraction, 0.0f);
    EXPECT_EQ(inWall.point.x, 20.0f);
    EXPECT_EQ(inWall.point.y, 20.0f);
    EXPECT_FLOAT_EQ(inWall.normal.x, -0.6f);
    EXPECT_FLOAT_EQ(inWall.normal.y, -0.8f);
    RayHit stillInWall;
    EXPECT_TRUE(m.rayCast({20.0f, 20.0f}, {20.0f, 20.0f}, &stillInWall, true));
    EXPECT_EQ(stillInWall.normal.x, 0.0f);
    EXPECT_EQ(stillInWall.normal.y, 0.0f);

    // Through a gap in the east wall the ray stops at the first cell outside the map.
    m.tiles[static_cast<size_t>(m.cellIndex(7, 2))] = TileFloor;
    RayHit outside;
    EXPECT_TRUE(m.rayCast(centreOf(6, 2), {500.0f, 100.0f}, &outside, false));
    EXPECT_EQ(outside.col, 8);
    EXPECT_EQ(outside.prop, -1);
    EXPECT_FLOAT_EQ(outside.point.x, 320.0f);

    // A segment of length 0 inside an open cell hits nothing.
    EXPECT_FALSE(m.rayCast(centreOf(1, 1), centreOf(1, 1), nullptr, true));
}

TEST(TileMap, CircleBlockedIsStrictAtTheEdge) {
    const TileMap m = fixture();
    // Centre of (2,3) is 20 units below the pit.
    EXPECT_FALSE(m.circleBlocked(centreOf(2, 3), 13.0f));
    EXPECT_FALSE(m.circleBlocked(centreOf(2, 3), 20.0f));
    EXPECT_TRUE(m.circleBlocked(centreOf(2, 3), 20.01f));
    // The corner of the lone wall at (6,3) counts by its true distance (18.38), not by the
    // bounding square.
    EXPECT_FALSE(m.circleBlocked({227.0f, 107.0f}, 18.0f));
    EXPECT_TRUE(m.circleBlocked({227.0f, 107.0f}, 18.5f));
    EXPECT_TRUE(m.circleBlocked({-100.0f, -100.0f}, 1.0f));
}

// Positions far outside any map (a corrupt or runaway value) read as solid ground, and neither
// they nor a NaN reach arithmetic that could overflow; the sanitizer build checks the latter.
TEST(TileMap, FarOffAndNonFinitePositionsAreHandledWithoutOverflow) {
    const TileMap m = fixture();
    for (const float far : {3.0e9f, -3.0e9f, 4.0e10f}) {
        SCOPED_TRACE(far);
        EXPECT_TRUE(m.circleBlocked({far, 100.0f}, 13.0f));
        EXPECT_TRUE(m.circleBlocked({100.0f, far}, 13.0f));
        EXPECT_TRUE(m.rayCast({far, 100.0f}, {far + 100.0f, 100.0f}, nullptr, true));
        Vec2 p{far, far};
        m.pushCircleOut(p, 13.0f);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_EQ(m.roomAt({far, 100.0f}), -1);
    }
    const float nan = std::nanf("");
    Vec2 p{nan, 100.0f};
    m.pushCircleOut(p, 13.0f);
    m.moveCircle({nan, nan}, {10.0f, 0.0f}, 13.0f);
    m.circleBlocked({nan, 100.0f}, 13.0f);
    EXPECT_EQ(m.roomAt({nan, nan}), -1);
}

TEST(TileMap, MoveCircleSlidesAndCannotTunnel) {
    TileMap m = fixture();
    // A zero move still pushes the circle out of the wall it overlaps.
    const Vec2 pushed = m.moveCircle({50.0f, 60.0f}, {0.0f, 0.0f}, 13.0f);
    EXPECT_FLOAT_EQ(pushed.x, 53.001f);
    EXPECT_EQ(pushed.y, 60.0f);

    // Sliding diagonally into the top wall keeps the x motion.
    const Vec2 slid = m.moveCircle(centreOf(3, 1), {30.0f, -30.0f}, 13.0f);
    EXPECT_NEAR(slid.x, 170.0f, 0.01f);
    EXPECT_NEAR(slid.y, 53.001f, 0.01f);

    // A thin wall at (4,4) stops a fast circle that a single step would carry past it.
    m.tiles[static_cast<size_t>(m.cellIndex(4, 4))] = TileWall;
    const Vec2 stopped = m.moveCircle(centreOf(2, 4), {120.0f, 0.0f}, 13.0f);
    EXPECT_LE(stopped.x, 160.0f - 13.0f + 0.01f);
    EXPECT_FALSE(m.circleBlocked(stopped, 12.99f));
}

TEST(TileMap, PushCircleOutOfAWallCell) {
    const TileMap m = fixture();
    // Centre inside the wall at (6,3): left (10 units) and up (10 units) tie; left comes first.
    Vec2 p{250.0f, 130.0f};
    m.pushCircleOut(p, 13.0f);
    EXPECT_EQ(p.x, 240.0f - 13.0f);
    EXPECT_EQ(p.y, 130.0f);

    // Walled in on all four sides: left where it is.
    TileMap solid;
    solid.allocate(3, 3);
    for (auto& t : solid.tiles) t = TileWall;
    Vec2 q{60.0f, 60.0f};
    solid.pushCircleOut(q, 13.0f);
    EXPECT_EQ(q.x, 60.0f);
    EXPECT_EQ(q.y, 60.0f);
}

TEST(TileMap, CollisionQueriesAllocateNothing) {
    if (!VEXMOR_COUNT_ALLOCATIONS) GTEST_SKIP() << "allocation counting is off under AddressSanitizer";
    const TileMap m = fixture();
    RayHit hit;
    gAllocations = 0;
    gCountAllocations = true;
    bool any = false;
    Vec2 p = centreOf(3, 3);
    for (int i = 0; i < 100; ++i) {
        any = m.circleBlocked(p, 13.0f) || any;
        p = m.moveCircle(p, {7.0f, -3.0f}, 13.0f);
        m.pushCircleOut(p, 13.0f);
        any = m.rayCast(centreOf(1, 1), centreOf(6, 4), &hit, i & 1) || any;
        any = m.roomAt(p) >= 0 || any;
    }
    gCountAllocations = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_TRUE(any);
}

TEST(TileMap, RoomAtAndCover) {
    TileMap m = fixture();
    EXPECT_EQ(m.roomAt(centreOf(2, 3)), 0);
    EXPECT_EQ(m.roomAt(centreOf(5, 1)), -1);        // floor of no room
    EXPECT_EQ(m.roomAt({-5.0f, 50.0f}), -1);         // left of the map
    EXPECT_EQ(m.roomAt({50.0f, 240.0f}), -1);        // just below it
    EXPECT_EQ(m.roomAt({39.999f, 60.0f}), -1);       // wall cell left of the room

    struct Case {
        uint8_t kind;
        int32_t pathIndex;
        bool covered;
    };
    const Case cases[] = {{RoomStart, 0, true}, {RoomMain, 1, false}, {RoomMain, 2, true}, {RoomMain, 5, false},
                          {RoomSide, -1, true}, {RoomSecret, -1, true}, {RoomLast, 9, true}};
    m.rooms.clear();
    for (const Case& c : cases) {
        Room r;
        r.kind = c.kind;
        r.pathIndex = c.pathIndex;
        m.rooms.push_back(r);
    }
    for (size_t i = 0; i < m.rooms.size(); ++i) EXPECT_EQ(m.isRoomCovered(static_cast<int32_t>(i)), cases[i].covered) << i;
    EXPECT_FALSE(m.isRoomCovered(-1));
    EXPECT_FALSE(m.isRoomCovered(static_cast<int32_t>(m.rooms.size())));
}

TEST(TileMap, PropsComeAndGoWithoutChangingTheHash) {
    TileMap m = fixture();
    const uint64_t before = m.hash();
    const int32_t crate = m.addProp(1, 1, 0);
    EXPECT_EQ(crate, 1);
    EXPECT_TRUE(m.isSolid(1, 1));
    const uint64_t withCrate = m.hash();
    EXPECT_NE(withCrate, before);

    m.removeProp(crate);
    EXPECT_FALSE(m.isSolid(1, 1));
    EXPECT_EQ(m.propAlive[1], 0);
    EXPECT_EQ(m.hash(), withCrate) << "removed props stay in the hash";
    m.removeProp(crate);
    m.removeProp(-1);
    m.removeProp(99);
    EXPECT_EQ(m.hash(), withCrate);
    EXPECT_FALSE(m.isSolid(1, 1));

    // Undoing a decoration drops props from the end and frees their cells.
    m.addProp(2, 1, 3);
    m.addProp(3, 1, 4);
    m.truncateProps(2);
    EXPECT_EQ(m.props.size(), 2u);
    EXPECT_EQ(m.propAlive.size(), 2u);
    EXPECT_FALSE(m.isSolid(2, 1));
    EXPECT_FALSE(m.isSolid(3, 1));
    EXPECT_TRUE(m.isSolid(5, 4));

    // The order of the prop list is part of the hash.
    m.addProp(2, 1, 3);
    const uint64_t ordered = m.hash();
    std::swap(m.props[1], m.props[2]);
    EXPECT_NE(m.hash(), ordered);
}

// Worked out by hand from the digest's definition: negative room coordinates, a truncated negative
// mine coordinate and every kind of point.
TEST(TileMap, HashKnownAnswer) {
    TileMap m;
    m.allocate(3, 2);
    const TileKind tiles[6] = {TileWall, TileFloor, TileWall, TileVoid, TilePit, TileSlow};
    for (size_t i = 0; i < 6; ++i) m.tiles[i] = tiles[i];
    m.addProp(1, 0, 5);
    m.addProp(2, 1, 7);
    Room a;
    a.kind = RoomMain;
    a.x = -1;
    a.y = 2;
    a.w = 3;
    a.h = 4;
    Room b;
    b.kind = RoomLast;
    b.x = 5;
    b.y = -7;
    b.w = 26;
    b.h = 22;
    b.dark = 1;
    m.rooms = {a, b};
    m.savePoints.push_back({60.0f, 20.5f, 0});
    m.mines.push_back({101.9f, -3.7f});
    m.closets.push_back({340.0f, 52.0f, 1});
    m.terminalPos = {220.0f, 52.0f};
    m.hasTerminal = 1;
    m.outlets.push_back({60.0f, 10.0f, 0});
    EXPECT_EQ(m.hash(), 0xee8c6839a21194bfULL);
}

TEST(TileMap, HashCoversTheContractAndNothingElse) {
    TileMap base = fixture();
    base.savePoints.push_back({60.0f, 60.0f, 0});
    base.mines.push_back({100.0f, 100.0f});
    base.closets.push_back({140.0f, 52.0f, 0});
    base.outlets.push_back({60.0f, 50.0f, 0});
    base.terminalPos = {100.0f, 52.0f};
    base.hasTerminal = 1;
    const uint64_t h = base.hash();

    // Left out on purpose: seed, level, grids other than tiles, liveness, corridors, path,
    // pickups, point rooms and the two room indices.
    TileMap same = base;
    same.seed = 99;
    same.level = 7;
    same.roomGrid.assign(same.roomGrid.size(), kNoRoom);
    same.propAlive[0] = 0;
    same.corridors.push_back({1, 1, 3, 3});
    same.mainPath = {0};
    same.pickups.push_back({1.0f, 2.0f, 3, 4});
    same.savePoints[0].room = 5;
    same.lastRoom = 3;
    same.secretRoom = 2;
    same.rooms[0].progress = 0.5f;
    same.rooms[0].templateIndex = 3;
    same.rooms[0].pathIndex = 4;
    EXPECT_EQ(same.hash(), h);

    // Each of these does change it.
    const auto changed = [&](auto edit) {
        TileMap m = base;
        edit(m);
        return m.hash() != h;
    };
    EXPECT_TRUE(changed([](TileMap& m) { m.tiles[9] = TileSlow; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.props[0].kind = 1; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.rooms[0].dark = 1; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.rooms[0].h = 5; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.savePoints[0].x = 61.0f; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.mines[0].y = 141.0f; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.closets.clear(); }));
    EXPECT_TRUE(changed([](TileMap& m) { m.hasTerminal = 0; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.outlets[0].y = 90.0f; }));
    EXPECT_TRUE(changed([](TileMap& m) { m.width = 9; }));
    // A point's kind is part of its word: a mine and a save point on one spot differ.
    EXPECT_TRUE(changed([](TileMap& m) {
        m.savePoints[0] = {100.0f, 100.0f, 0};
        m.mines[0] = {60.0f, 60.0f};
    }));
}
