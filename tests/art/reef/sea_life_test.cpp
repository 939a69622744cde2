// The reef's state: the distance field of the open water and its samplers, the generator's seed,
// and the simulation of the sea life (placement, steering, schools, darting shoals).
#include <gtest/gtest.h>

#include <cmath>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using art::ReefDarterShoal;
using art::ReefSwimmer;
using reef_test::reefMap;
using reef_test::Scene;

constexpr float kDiagonal = 1.41421f;

// A wide stretch of open sea with a small reef in its middle, so creatures find water in view.
TileMap seaWithReef() {
    TileMap map = reef_test::openSea(60, 40);
    for (int32_t r = 18; r < 22; ++r)
        for (int32_t c = 28; c < 32; ++c) reef_test::setTile(map, c, r, TileFloor);
    return map;
}

bool insideGrown(const VisibleArea& a, float x, float y, float m) {
    return a.x0 - m < x && x < a.x1 + m && a.y0 - m < y && y < a.y1 + m;
}

TEST(ReefDistanceField, BeforeTheFirstUpdateEveryCellReadsEight) {
    const ReefArt art;
    for (const auto& [c, r] : {std::pair{0, 0}, {5, -3}, {-100, 7}, {1000000, 1000000}})
        EXPECT_FLOAT_EQ(art.distanceAt(c, r), 8.0f) << c << "," << r;
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{123.0f, -45.0f}), 8.0f);
}

TEST(ReefDistanceField, LevelCellsAreZeroAndTheSeaCountsChamferSteps) {
    // One cell of each kind that is not void; the sea around them.
    const TileMap map = reefMap({
        "       ",
        " .#o~  ",
        "       ",
        "       ",
        "      .",
    });
    ReefArt art;
    art.buildDistanceField(map);
    ASSERT_EQ(art.fieldWidth, 7);
    ASSERT_EQ(art.fieldHeight, 5);
    ASSERT_EQ(art.distanceField.size(), 35u);
    struct Case {
        int32_t col, row;
        float distance;
    };
    const Case cases[] = {
        {1, 1, 0.0f}, {2, 1, 0.0f}, {3, 1, 0.0f}, {4, 1, 0.0f}, {6, 4, 0.0f},  // floor, wall, pit, slow ground
        {0, 1, 1.0f}, {2, 0, 1.0f}, {5, 1, 1.0f}, {6, 3, 1.0f},                 // an edge neighbour
        {0, 0, kDiagonal}, {5, 0, kDiagonal}, {5, 3, kDiagonal},              // a diagonal neighbour only
        {0, 3, 1.0f + kDiagonal}, {3, 3, 2.0f}, {0, 4, 2.0f + kDiagonal},           // farther out
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(art.distanceAt(c.col, c.row), c.distance) << c.col << "," << c.row;
}

TEST(ReefDistanceField, OutsideTheMapTheSeaDeepensByTheLargerAxisDistance) {
    // Cell (0, 5) lies two cells from the floor at (2, 5); cell (0, 0) is floor.
    TileMap map = reefMap({".  ", "   ", "   ", "   ", "   ", "  .", "   "});
    ReefArt art;
    art.buildDistanceField(map);
    ASSERT_FLOAT_EQ(art.distanceAt(0, 5), 2.0f);
    EXPECT_FLOAT_EQ(art.distanceAt(-3, 5), 5.0f);
    EXPECT_FLOAT_EQ(art.distanceAt(-3, -1), 3.0f);
    EXPECT_FLOAT_EQ(art.distanceAt(-1, -3), 3.0f);
    EXPECT_FLOAT_EQ(art.distanceAt(2, 9), art.distanceAt(2, 6) + 3.0f);
    // Far beyond the int range's middle the difference still counts, without overflowing.
    EXPECT_GT(art.distanceAt(INT32_MIN, INT32_MAX), 1e9f);
}

TEST(ReefDistanceField, MapsWithoutLevelOrWithoutCells) {
    ReefArt art;
    art.buildDistanceField(reef_test::openSea(4, 3));
    EXPECT_FLOAT_EQ(art.distanceAt(2, 1), 10000.0f);  // no level to measure from
    EXPECT_FLOAT_EQ(art.distanceAt(-2, 1), 10002.0f);
    art.buildDistanceField(TileMap{});
    EXPECT_TRUE(art.distanceField.empty());
    EXPECT_FLOAT_EQ(art.distanceAt(0, 0), 8.0f);
}

TEST(ReefDistanceField, PointSamplesMixTheFourNearestCellCentres) {
    const TileMap map = reefMap({".   ", "    "});
    ReefArt art;
    art.buildDistanceField(map);
    // Cell centres give their cell's value.
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{20.0f, 20.0f}), 0.0f);
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{100.0f, 20.0f}), 2.0f);
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{60.0f, 60.0f}), kDiagonal);
    // Halfway between (0, 0) and (1, 0), and the middle of four cells.
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{40.0f, 20.0f}), 0.5f);
    EXPECT_NEAR(art.sampleDistance(Vec2{40.0f, 40.0f}), (0.0f + 1.0f + 1.0f + kDiagonal) / 4.0f, 1e-6f);
    // Left of the map: the edge cell plus the distance beyond it.
    EXPECT_FLOAT_EQ(art.sampleDistance(Vec2{-60.0f, 20.0f}), 2.0f);
}

TEST(ReefGenerator, ReseedingNeverLeavesTheGeneratorAtZero) {
    // The level seed whose product with the multiplier is exactly the mask.
    uint32_t inverse = 0x9E3779B1u;
    for (int32_t i = 0; i < 5; ++i) inverse *= 2u - 0x9E3779B1u * inverse;
    const uint32_t unlucky = 0x9E3779B9u * inverse;
    ASSERT_EQ(unlucky * 0x9E3779B1u, 0x9E3779B9u);
    EXPECT_EQ(ReefArt::seedFor(unlucky), 1u);
    EXPECT_EQ(ReefArt::seedFor(0), 0x9E3779B9u);

    ReefArt art;
    art.rng = 1;
    for (int32_t i = 0; i < 1000; ++i) {
        const float u = art.nextUnit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
        ASSERT_NE(art.rng, 0u);
    }
}

TEST(ReefSeaLife, FirstFramePlacesAllButOneSharkInViewFadingIn) {
    for (const uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        TileMap map = seaWithReef();
        map.seed = seed;
        Scene s(map);
        s.art.update(s.view(0.0f, 0.0f));
        ASSERT_TRUE(s.art.initialised);
        for (size_t i = 0; i < s.art.swimmers.size(); ++i) {
            const ReefSwimmer& sw = s.art.swimmers[i];
            SCOPED_TRACE(i);
            ASSERT_TRUE(sw.alive);
            EXPECT_GE(s.art.sampleDistance(Vec2{sw.x, sw.y}), sw.clearance + 0.6f);
            if (i == 2) {
                // Out of sight, 80 to 460 units beyond the view, already at full strength.
                EXPECT_FALSE(insideGrown(s.area, sw.x, sw.y, 80.0f));
                EXPECT_TRUE(insideGrown(s.area, sw.x, sw.y, 460.0f));
                EXPECT_EQ(sw.fade, 1.0f);
            } else {
                EXPECT_TRUE(insideGrown(s.area, sw.x, sw.y, -60.0f));
                EXPECT_EQ(sw.fade, 0.0f);
            }
            EXPECT_GE(sw.orbitRadius, 180.0f);
            EXPECT_LE(sw.orbitRadius, 520.0f);
        }
        // Each school's fish start on their places about the leader, sharing its heading.
        for (const art::ReefSchool& school : s.art.schools) {
            ASSERT_TRUE(school.leader.alive);
            for (const art::ReefSchoolFish& f : school.fish) {
                EXPECT_LE(std::hypot(f.x - school.leader.x, f.y - school.leader.y), std::hypot(60.0f, 28.0f) + 0.01f);
                EXPECT_EQ(f.heading, school.leader.heading);
            }
        }
        for (const art::ReefDrifter& d : s.art.drifters) EXPECT_TRUE(d.alive);
    }
}

TEST(ReefSeaLife, NoOpenWaterMeansNoCreaturesAndNoChange) {
    // A level filling the view and far beyond: nowhere is 2.4 cells from it.
    TileMap map = reefMap(std::vector<std::string>(60, std::string(80, '.')));
    Scene s(map);
    s.area = reef_test::areaOver(1200.0f, 800.0f, 1800.0f, 1200.0f);
    for (int32_t i = 0; i < 30; ++i) s.art.update(s.view(0.1f * static_cast<float>(i), 0.1f));
    for (const ReefSwimmer& sw : s.art.swimmers) EXPECT_FALSE(sw.alive);
    for (const art::ReefDrifter& d : s.art.drifters) EXPECT_FALSE(d.alive);
    for (const art::ReefSchool& school : s.art.schools) EXPECT_FALSE(school.leader.alive);
}

TEST(ReefSeaLife, FrameStepIsClampedToATenthOfASecondAndNeverNegative) {
    auto placed = [] {
        auto s = std::make_unique<Scene>(seaWithReef());
        s->art.update(s->view(0.0f, 0.0f));
        return s;
    };
    auto a = placed();
    auto b = placed();
    auto c = placed();
    a->art.update(a->view(0.5f, 0.5f));
    b->art.update(b->view(0.1f, 0.1f));
    c->art.update(c->view(0.0f, -0.3f));
    for (size_t i = 0; i < a->art.swimmers.size(); ++i) {
        EXPECT_EQ(a->art.swimmers[i].x, b->art.swimmers[i].x) << i;
        EXPECT_EQ(a->art.swimmers[i].y, b->art.swimmers[i].y) << i;
        EXPECT_FLOAT_EQ(a->art.swimmers[i].age, 0.1f) << i;
        EXPECT_EQ(c->art.swimmers[i].age, 0.0f) << i;
    }
    EXPECT_FLOAT_EQ(a->art.darterTimer, 1.4f);
    EXPECT_FLOAT_EQ(c->art.darterTimer, 1.5f);
}

TEST(ReefSeaLife, ASwimmerOnTopOfItsCentreSteersAsIfTheCentreLayTowardsPlusX) {
    Scene s(seaWithReef());
    ReefSwimmer sw;
    sw.alive = true;
    sw.x = sw.centreX = 200.0f;
    sw.y = sw.centreY = 200.0f;
    sw.centreX += 0.5f;
    sw.heading = 1.5707964f;
    sw.turnRate = 100.0f;  // turns all the way in one frame
    sw.clearance = 0.0f;
    s.art.steerSwimmer(s.view(0.0f, 0.1f), sw, 0.1f);
    // Inside its circle it is pushed out (t = -0.8) along -x and sent round it along +y.
    EXPECT_NEAR(sw.heading, std::atan2(1.0f, -0.8f), 1e-5f);
    EXPECT_NEAR(sw.x, 200.0f + std::cos(sw.heading) * sw.speed * 0.1f, 1e-3f);
}

TEST(ReefSeaLife, ASwimmerNearTheLevelTurnsTowardsDeeperWater) {
    // The level lies to the right; the swimmer heads straight at it.
    TileMap map = reef_test::openSea(40, 20);
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 30; c < 40; ++c) reef_test::setTile(map, c, r, TileWall);
    Scene s(map);
    s.art.buildDistanceField(map);
    ReefSwimmer sw;
    sw.alive = true;
    sw.x = 1000.0f;
    sw.y = 400.0f;
    sw.centreX = 1200.0f;  // the circle it wants to keep lies in the reef
    sw.centreY = 400.0f;
    sw.orbitRadius = 300.0f;
    sw.heading = 0.0f;
    sw.lookAhead = 150.0f;
    sw.clearance = 2.6f;
    // Left alone it would swim straight in, and its circle runs through the reef.
    float closest = 1e9f;
    for (int32_t i = 0; i < 200; ++i) {
        s.art.steerSwimmer(s.view(0.1f * static_cast<float>(i), 0.1f), sw, 0.1f);
        closest = std::min(closest, s.art.sampleDistance(Vec2{sw.x, sw.y}));
    }
    EXPECT_GT(closest, 1.5f) << "it should have kept away from the reef";
    EXPECT_LT(sw.centreX, 1200.0f - 40.0f) << "its circle should have moved towards open water";
}

TEST(ReefSeaLife, SchoolsReverseTheirCirclingOnTheirOwnTimer) {
    Scene s(seaWithReef());
    s.art.update(s.view(0.0f, 0.0f));
    art::ReefSchool& school = s.art.schools[0];
    EXPECT_GE(school.turnTimer, 4.0f);
    EXPECT_LE(school.turnTimer, 9.0f);
    int32_t reversals = 0;
    float t = 0.0f;
    for (int32_t i = 0; i < 400 && reversals < 3; ++i) {
        const float before = school.turnTimer;
        const float sign = school.leader.orbitSign;
        t += 0.1f;
        s.art.update(s.view(t, 0.1f));
        if (school.turnTimer > before) {
            ++reversals;
            EXPECT_EQ(school.leader.orbitSign, -sign);
            EXPECT_GE(school.turnTimer, 5.0f);
            EXPECT_LE(school.turnTimer, 11.0f);
        }
    }
    EXPECT_EQ(reversals, 3);
}

TEST(ReefSeaLife, ADarterShoalFromTheLeftEdgeHeadsInAndGetsASecondToArrive) {
    Scene s(seaWithReef());
    s.area = reef_test::areaOver(0.0f, 0.0f, 1280.0f, 720.0f);
    const VisibleArea a = s.area;
    ReefDarterShoal shoal;
    for (int32_t i = 0; i < 200 && shoal.x != a.x0 - 40.0f; ++i) s.art.spawnDarterShoal(s.view(), shoal);
    ASSERT_EQ(shoal.x, a.x0 - 40.0f) << "no shoal started on the left edge";
    EXPECT_GE(shoal.y, a.y0);
    EXPECT_LE(shoal.y, a.y1);
    EXPECT_TRUE(shoal.alive);
    EXPECT_GE(shoal.count, 3);
    EXPECT_LE(shoal.count, 6);
    EXPECT_NEAR(std::hypot(shoal.dirX, shoal.dirY), 1.0f, 1e-5f);
    // Its line crosses the goal rectangle, 200 units inside horizontally and 150 vertically.
    ASSERT_GT(shoal.dirX, 0.0f);
    const float ya = shoal.y + (a.x0 + 200.0f - shoal.x) / shoal.dirX * shoal.dirY;
    const float yb = shoal.y + (a.x1 - 200.0f - shoal.x) / shoal.dirX * shoal.dirY;
    EXPECT_LE(std::min(ya, yb), a.y1 - 150.0f + 1e-3f);
    EXPECT_GE(std::max(ya, yb), a.y0 + 150.0f - 1e-3f);

    // Far outside the view it still lives through its first second, then goes.
    s.area = reef_test::areaOver(50000.0f, 50000.0f, 51280.0f, 50720.0f);
    s.art.darters[0] = shoal;
    for (int32_t i = 0; i < 9; ++i) s.art.stepDarters(0.1f, s.view());
    EXPECT_TRUE(s.art.darters[0].alive);
    for (int32_t i = 0; i < 3; ++i) s.art.stepDarters(0.1f, s.view());
    EXPECT_FALSE(s.art.darters[0].alive);
}

}  // namespace
