// The ship's hull grown around the level, its distance field and the lookups on it; the sea colour
// grid and the deck guns of the view; what a rebuild keeps.
#include <cmath>

#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using warship_test::floorWhere;
using warship_test::Scene;

TEST(WarshipHull, BeforeTheFirstBuildEverythingIsOpenSea) {
    const WarshipArt art;
    for (const int32_t c : {-9, -8, 0, 5, 1000})
        for (const int32_t r : {-9, 0, 7}) EXPECT_EQ(art.hullCornerAt(c, r), 99.0f) << c << "," << r;
    EXPECT_EQ(art.hullDistanceAt(Vec2{13.0f, -71.5f}), 99.0f);
    EXPECT_EQ(art.hullDistanceAt(Vec2{1e30f, -1e30f}), 99.0f);
    EXPECT_EQ(art.hullDistanceAt(Vec2{NAN, 0.0f}), 99.0f);
    // Without ships a turret sweeps round its normal, by at most 0.4 rad, each at its own phase.
    const WarshipArt::Ship someShip;
    float low = 10.0f, high = -10.0f;
    bool outOfStep = false;
    for (float clock = 0.0f; clock < 40.0f; clock += 0.25f) {
        const WarshipArt::Ship* target = &someShip;
        const float a = art.turretAim(Vec2{}, Vec2{0.0f, 1.0f}, 5u, clock, &target);
        EXPECT_EQ(target, nullptr);
        low = std::min(low, a);
        high = std::max(high, a);
        outOfStep = outOfStep || std::fabs(a - art.turretAim(Vec2{}, Vec2{0.0f, 1.0f}, 6u, clock, nullptr)) > 0.05f;
    }
    EXPECT_NEAR(low, kPi / 2.0f - 0.4f, 0.01f);
    EXPECT_NEAR(high, kPi / 2.0f + 0.4f, 0.01f);
    EXPECT_TRUE(outOfStep);
}

TEST(WarshipHull, TheFieldIsTheDistanceToTheNearestSolidSquareWithinSixCells) {
    Scene s(floorWhere(1, 1, [](int32_t, int32_t) { return true; }));
    s.art.buildHull(s.map);
    EXPECT_EQ(s.art.fieldWidth, 18);
    EXPECT_EQ(s.art.fieldHeight, 18);
    struct Case {
        int32_t c;
        int32_t r;
        float value;
    };
    const Case cases[] = {
        {0, 0, 0.0f},   {1, 1, 0.0f},  {2, 0, 1.0f},    {4, 1, 3.0f},  {7, 0, 6.0f},  {8, 0, 99.0f},
        {-6, 0, 6.0f},  {-7, 1, 99.0f}, {0, -6, 6.0f},  {1, 7, 6.0f},  {1, 8, 99.0f}, {4, 5, 5.0f},
        {7, 7, 8.485281f}, {-3, -3, 4.2426405f}, {9, 0, 99.0f},  {-8, -8, 99.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(s.art.hullCornerAt(c.c, c.r), c.value) << c.c << "," << c.r;
    // Between corners the field is mixed bilinearly.
    EXPECT_FLOAT_EQ(s.art.hullDistanceAt(Vec2{100.0f, 20.0f}), 1.5f);
    EXPECT_FLOAT_EQ(s.art.hullDistanceAt(Vec2{60.0f, -20.0f}), 0.85355339f);
    EXPECT_FLOAT_EQ(s.art.hullDistanceAt(Vec2{-40.0f, 40.0f}), 1.0f);
}

TEST(WarshipHull, AMapWithoutLevelCellsIsOpenSeaEverywhere) {
    for (const int32_t size : {0, 12}) {
        SCOPED_TRACE(size);
        Scene s(floorWhere(size, size, [](int32_t, int32_t) { return false; }));
        s.update();
        ASSERT_FALSE(s.art.hullField.empty());
        for (const float v : s.art.hullField) ASSERT_EQ(v, 99.0f);
        EXPECT_TRUE(s.art.turrets.empty());
        EXPECT_TRUE(s.art.flakGuns.empty());
    }
}

TEST(WarshipHull, WaterTheSeaCannotReachBecomesShip) {
    // A ring of floor 30 cells across: the closing leaves its middle open, the flood from the
    // border cannot get in, so the middle is filled and the field is computed again.
    Scene s(floorWhere(30, 30, [](int32_t c, int32_t r) { return c == 0 || r == 0 || c == 29 || r == 29; }));
    s.art.buildHull(s.map);
    EXPECT_EQ(s.art.hullCornerAt(15, 15), 0.0f);
    EXPECT_EQ(s.art.hullDistanceAt(Vec2{400.0f, 700.0f}), 0.0f);
    EXPECT_EQ(s.art.hullCornerAt(-7, 15), 99.0f) << "outside the ring the sea stays";
    // The same ring with a gap in it is open to the sea: its middle stays water.
    Scene open(floorWhere(30, 30, [](int32_t c, int32_t r) { return (c == 0 || r == 0 || c == 29 || r == 29) && !(c == 29 && r > 3 && r < 26); }));
    open.art.buildHull(open.map);
    EXPECT_EQ(open.art.hullCornerAt(15, 15), 99.0f);
}

TEST(WarshipHull, TheClosingJoinsRunsUpToEightRowsApart) {
    struct Case {
        int32_t gap;
        float middle;
    };
    for (const Case c : {Case{8, 0.0f}, Case{9, 4.0f}}) {
        SCOPED_TRACE(c.gap);
        const int32_t gap = c.gap;
        Scene s(floorWhere(40, gap + 2, [&](int32_t, int32_t r) { return r == 0 || r == gap + 1; }));
        s.art.buildHull(s.map);
        EXPECT_FLOAT_EQ(s.art.hullCornerAt(20, 1 + gap / 2), c.middle);
        EXPECT_FLOAT_EQ(s.art.hullCornerAt(20, 1 + (gap + 1) / 2), c.middle);
    }
}

TEST(WarshipHull, ARebuildEmptiesTheAmbientListsAndKeepsTheGeneratorIdsAndTimers) {
    Scene s(floorWhere(8, 8, [](int32_t c, int32_t r) { return c > 2 && r > 2 && c < 5 && r < 5; }));
    s.update();
    s.art.splashes.push_back(WarshipArt::Splash{-900.0f, -900.0f, 0.0f, 1.0f});
    s.art.smokePuffs.push_back(WarshipArt::SmokePuff{-900.0f, -900.0f, 0.0f, 0.0f, 0.0f, 9.0f, 8.0f, 0.5f, 0xff000000u});
    s.update();
    EXPECT_EQ(s.art.splashes.size(), 1u) << "the same seed and size keep everything";
    EXPECT_EQ(s.art.smokePuffs.size(), 1u);

    s.art.ships.push_back(WarshipArt::Ship{});
    s.art.shellImpacts.push_back(WarshipArt::ShellImpact{});
    s.art.flashes.push_back(WarshipArt::Flash{});
    s.art.tracers.push_back(WarshipArt::Tracer{});
    s.art.flights.push_back(WarshipArt::Flight{});
    s.art.birds.push_back(WarshipArt::Bird{});
    s.art.rng = 12345u;
    s.art.nextShipId = 7;
    s.art.shipTimer = 0.5f;
    s.art.flightTimer = 0.25f;
    for (const int32_t change : {0, 1}) {
        TileMap map = s.map;
        if (change == 0) map.seed ^= 1u;
        else map.allocate(9, 8);
        s.art.buildHull(map);
        EXPECT_TRUE(s.art.ships.empty() && s.art.shellImpacts.empty() && s.art.splashes.empty() && s.art.smokePuffs.empty() &&
                    s.art.flashes.empty() && s.art.tracers.empty() && s.art.flights.empty() && s.art.birds.empty());
        EXPECT_EQ(s.art.rng, 12345u);
        EXPECT_EQ(s.art.nextShipId, 7);
        EXPECT_EQ(s.art.shipTimer, 0.5f);
        EXPECT_EQ(s.art.flightTimer, 0.25f);
        EXPECT_EQ(s.art.builtSeed, map.seed);
        EXPECT_EQ(s.art.builtWidth, map.width);
    }
    // update notices a new size by itself.
    s.map.allocate(10, 10);
    s.art.splashes.push_back(WarshipArt::Splash{});
    s.update();
    EXPECT_EQ(s.art.builtWidth, 10);
    EXPECT_TRUE(s.art.splashes.empty());
}

TEST(WarshipHull, NoTwoFittingsStandSideBySide) {
    int32_t perKind[10] = {};
    for (int32_t r = -50; r < 150; ++r) {
        for (int32_t c = -50; c < 150; ++c) {
            const uint8_t k = WarshipArt::fittingKindAt(c, r, 99u);
            ASSERT_LE(k, 9);
            ++perKind[k];
            if (k == 0) continue;
            ASSERT_EQ(WarshipArt::fittingKindAt(c + 1, r, 99u), 0) << c << "," << r;
            ASSERT_EQ(WarshipArt::fittingKindAt(c, r + 1, 99u), 0) << c << "," << r;
        }
    }
    for (int32_t k = 1; k <= 9; ++k) EXPECT_GT(perKind[k], 100) << "kind " << k;
    // Turrets and flak guns each take 4 of every 100 hash values, about half of them blocked by a
    // neighbour: roughly 2 % of the cells.
    EXPECT_NEAR(perKind[1] / 40000.0, 0.02, 0.006);
    EXPECT_NEAR(perKind[2] / 40000.0, 0.02, 0.006);
    int32_t changed = 0;
    for (int32_t r = 0; r < 20; ++r)
        for (int32_t c = 0; c < 20; ++c) changed += WarshipArt::fittingKindAt(c, r, 99u) != WarshipArt::fittingKindAt(c, r, 98u);
    EXPECT_GT(changed, 20) << "the level seed changes the layout";
}

TEST(WarshipHull, TurretsAimAtTheNearestShipAheadThatIsNotLeaving) {
    struct ShipAt {
        float x;
        float y;
        bool leaving;
    };
    struct Case {
        const char* what;
        std::vector<ShipAt> ships;
        int32_t target;  // index into ships, -1 none
    };
    const Case cases[] = {
        {"straight ahead", {{1000.0f, 0.0f, false}}, 0},
        {"leaving", {{1000.0f, 0.0f, true}}, -1},
        {"1800 units away", {{1800.0f, 0.0f, false}}, -1},
        {"just inside 1800 units", {{1799.0f, 0.0f, false}}, 0},
        {"behind", {{-500.0f, 0.0f, false}}, -1},
        {"70 degrees off the normal", {{342.0f, 940.0f, false}}, 0},
        {"75 degrees off the normal", {{259.0f, 966.0f, false}}, -1},
        {"equal distance: the first wins", {{1000.0f, 100.0f, false}, {1000.0f, -100.0f, false}}, 0},
        {"a nearer later ship wins", {{1000.0f, 100.0f, false}, {600.0f, -100.0f, false}}, 1},
        {"a nearer ship behind is no target", {{1000.0f, 100.0f, false}, {-300.0f, 0.0f, false}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WarshipArt art;
        for (const ShipAt& at : c.ships) {
            WarshipArt::Ship ship;
            ship.x = at.x;
            ship.y = at.y;
            ship.leaving = at.leaving;
            art.ships.push_back(ship);
        }
        const WarshipArt::Ship* target = nullptr;
        const float a = art.turretAim(Vec2{}, Vec2{1.0f, 0.0f}, 0u, 0.0f, &target);
        if (c.target < 0) {
            EXPECT_EQ(target, nullptr);
            EXPECT_FLOAT_EQ(a, 0.0f) << "hash 0 at clock 0: the sweep is at the normal";
        } else {
            ASSERT_EQ(target, &art.ships[static_cast<size_t>(c.target)]);
            EXPECT_FLOAT_EQ(a, std::atan2(target->y, target->x));
        }
    }
}

TEST(WarshipViewState, TheSeaGridCoversTheViewUpToItsCap) {
    Scene s(floorWhere(4, 4, [](int32_t, int32_t) { return false; }));
    s.update();
    const VisibleArea a = warship_test::areaAround(s.camera);
    EXPECT_EQ(s.art.seaCols, a.col1 - a.col0 + 2);
    EXPECT_EQ(s.art.seaRows, a.row1 - a.row0 + 2);
    EXPECT_EQ(s.art.seaColors.size(), static_cast<size_t>(s.art.seaCols * s.art.seaRows));
    for (const Color c : s.art.seaColors)
        for (const int32_t shift : {0, 8, 16}) {
            const uint32_t v = (c >> shift) & 0xFFu;
            ASSERT_GE(v, std::min((WarshipArt::kDeepSea >> shift) & 0xFFu, (WarshipArt::kLightSea >> shift) & 0xFFu));
            ASSERT_LE(v, std::max((WarshipArt::kDeepSea >> shift) & 0xFFu, (WarshipArt::kLightSea >> shift) & 0xFFu));
        }

    // A view far wider than any screen: the grid stops at its cap and the corners past it read as
    // the deep sea.
    ArtView wide = s.view(3.0f);
    wide.area.col0 = -100;
    wide.area.col1 = 9000;
    wide.area.row0 = 0;
    wide.area.row1 = 3;
    s.art.update(wide);
    EXPECT_EQ(s.art.seaCols, 4096);
    EXPECT_EQ(s.art.seaRows, 1);
    EXPECT_EQ(s.art.seaColors.size(), 4096u);
    EXPECT_EQ(s.art.seaColors.capacity(), 4096u) << "the grid never grows past its reserve";
    EXPECT_EQ(s.art.seaColorAt(-100 + 4096, 0), WarshipArt::kDeepSea);
    EXPECT_EQ(s.art.seaColorAt(0, 1), WarshipArt::kDeepSea);
    wide.area.row1 = 40;
    s.art.update(wide);
    EXPECT_EQ(s.art.seaColors.size(), 4096u);

    // An inverted rectangle has no grid at all.
    ArtView inverted = s.view();
    inverted.area.col1 = inverted.area.col0 - 5;
    s.art.update(inverted);
    EXPECT_EQ(s.art.seaColors.size(), 0u);
    EXPECT_EQ(s.art.seaColorAt(inverted.area.col0, inverted.area.row0), WarshipArt::kDeepSea);
}

TEST(WarshipViewState, OnlyTheFirst64GunsOfTheViewAreListed) {
    // A ring 200 cells across whose inside becomes one huge deck: far more guns than the lists
    // hold when the whole of it is in view.
    Scene s(floorWhere(200, 200, [](int32_t c, int32_t r) { return c == 0 || r == 0 || c == 199 || r == 199; }));
    ArtView v = s.view();
    v.area.col0 = -2;
    v.area.row0 = -2;
    v.area.col1 = 201;
    v.area.row1 = 201;
    s.art.update(v);
    ASSERT_EQ(s.art.turrets.size(), 64u);
    ASSERT_EQ(s.art.flakGuns.size(), 64u);
    // They are the first in row-major order of the deck's void cells well inside the hull.
    std::vector<Vec2> expected;
    for (int32_t r = v.area.row0; r <= v.area.row1 && expected.size() < 64; ++r)
        for (int32_t c = v.area.col0; c <= v.area.col1 && expected.size() < 64; ++c) {
            if (s.map.tileAt(c, r) != TileVoid || WarshipArt::fittingKindAt(c, r, s.map.seed) != 1) continue;
            if (s.art.hullCornerAt(c, r) < 1.3f && s.art.hullCornerAt(c + 1, r + 1) < 1.3f && s.art.hullCornerAt(c + 1, r) < 1.3f &&
                s.art.hullCornerAt(c, r + 1) < 1.3f)
                expected.push_back(cellCentre(c, r));
        }
    ASSERT_EQ(expected.size(), 64u);
    for (size_t i = 0; i < 64; ++i) {
        EXPECT_EQ(s.art.turrets[i].x, expected[i].x) << i;
        EXPECT_EQ(s.art.turrets[i].y, expected[i].y) << i;
    }
    // Outside the ring the normals point away from it. Inside, the water the sea cannot reach
    // became ship only where it lay more than about two cells from the ring (a cell is open water
    // when its corners add up past 7.4), so a shallow dip of the field runs along the ring's
    // inside; beyond it the field is flat and there is no normal.
    int32_t inside = 0;
    for (const WarshipArt::Fitting& f : s.art.turrets) {
        if (f.y < 0.0f) {
            EXPECT_FLOAT_EQ(f.normalY, -1.0f);
        } else if (f.x > 120.0f && f.y > 120.0f && f.x < 7880.0f && f.y < 7880.0f) {
            ++inside;
            EXPECT_EQ(f.normalX, 0.0f);
            EXPECT_EQ(f.normalY, 0.0f);
        }
    }
    EXPECT_GT(inside, 40);
}

TEST(WarshipViewState, GunsStandOnlyOnVoidDeckWithAnOutwardNormal) {
    // A block of floor with void deck cells in a notch on its south side; the gun normals there
    // point away from the level.
    Scene s(floorWhere(60, 60, [](int32_t c, int32_t r) { return c >= 10 && c < 50 && r >= 10 && r < 50 && !(r >= 45 && c >= 20 && c < 40); }));
    ArtView v = s.view();
    v.area.col0 = -10;
    v.area.row0 = -10;
    v.area.col1 = 70;
    v.area.row1 = 70;
    s.art.update(v);
    ASSERT_FALSE(s.art.turrets.empty() && s.art.flakGuns.empty());
    for (const auto* list : {&s.art.turrets, &s.art.flakGuns})
        for (const WarshipArt::Fitting& f : *list) {
            const int32_t c = floorCell(f.x);
            const int32_t r = floorCell(f.y);
            EXPECT_EQ(s.map.tileAt(c, r), TileVoid) << c << "," << r;
            EXPECT_LT(s.art.hullCornerAt(c, r), 1.3f);
            const float length = std::hypot(f.normalX, f.normalY);
            if (length == 0.0f) continue;
            EXPECT_NEAR(length, 1.0f, 1e-5f);
            // Stepping along the normal leads out to sea, never into the hull.
            EXPECT_GE(s.art.hullDistanceAt(Vec2{f.x + 30.0f * f.normalX, f.y + 30.0f * f.normalY}),
                      s.art.hullDistanceAt(Vec2{f.x, f.y}));
        }
}

}  // namespace
