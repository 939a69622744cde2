// The sea under the level: the contour fill of the hull's bands, the deck plating and ship's side
// on void cells, what the underlay leaves out, and the ships' wakes.
#include <cmath>

#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using warship_test::areaOf;
using warship_test::floorWhere;
using warship_test::Scene;

constexpr Color kSideUpper = 0xff898075u;
constexpr Color kWaterline = 0xff26231fu;

TEST(WarshipSea, TheContourFillCoversWhereTheCornersInterpolateBelowTheThreshold) {
    struct Case {
        const char* what;
        float v[4];  // top-left, top-right, bottom-right, bottom-left
        float area;
        int32_t triangles;
    };
    const Case cases[] = {
        {"all inside", {0.0f, 0.0f, 1.0f, 1.5f}, 1600.0f, 2},
        {"none inside", {2.0f, 1.6f, 9.0f, 99.0f}, 0.0f, 0},
        {"on the threshold counts as outside", {1.6f, 1.6f, 1.6f, 1.6f}, 0.0f, 0},
        {"one corner", {0.0f, 3.2f, 3.2f, 3.2f}, 200.0f, 1},
        {"the top half", {0.0f, 0.0f, 3.2f, 3.2f}, 800.0f, 2},
        {"a quarter of the way down", {1.2f, 1.2f, 2.8f, 2.8f}, 400.0f, 2},
        {"three corners", {0.0f, 0.0f, 0.0f, 3.2f}, 1400.0f, 3},
        {"a saddle: both inside corners, joined", {0.0f, 3.2f, 0.0f, 3.2f}, 1200.0f, 4},
    };
    WorldView world;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Capture cap = capture(world, [&] { WarshipArt::fillHullContour(80.0f, 120.0f, c.v, 1.6f, 0xff102030u); });
        EXPECT_EQ(cap.count(), 3 * c.triangles);
        EXPECT_NEAR(areaOf(cap, 0xff102030u), c.area, 0.01f);
        for (const Vertex2D& v : cap.vertices) {
            EXPECT_GE(v.x, 80.0f);
            EXPECT_LE(v.x, 120.0f);
            EXPECT_GE(v.y, 120.0f);
            EXPECT_LE(v.y, 160.0f);
        }
    }
}

TEST(WarshipSea, VoidCellsInsideTheHullAreDeckPlatingShadedByTheWallsAboveAndLeft) {
    // A ring of walls round void: the void is enclosed, so it becomes deck.
    TileMap map = floorWhere(16, 16, [](int32_t c, int32_t r) { return c == 0 || r == 0 || c == 15 || r == 15; });
    for (int32_t r = 0; r < 16; ++r)
        for (int32_t c = 0; c < 16; ++c)
            if (map.tileAt(c, r) == TileFloor) map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = TileWall;
    Scene s(std::move(map));
    s.update();
    const Color topShadow = withAlpha(kBlack, 0.5f);
    const Color leftShadow = withAlpha(kBlack, 0.32f);
    struct Case {
        int32_t col;
        int32_t row;
        bool top;
        bool left;
    };
    for (const Case c : {Case{5, 1, true, false}, Case{1, 5, false, true}, Case{1, 1, true, true}, Case{7, 7, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.col << "," << c.row);
        const Capture cap = capture(s.world, [&] { s.art.drawVoid(s.view(), c.col, c.row); });
        ASSERT_GT(cap.count(), 0);
        EXPECT_NEAR(areaOf(cap, Capture::colour(cap.vertices[0])), 1600.0f, 0.01f) << "a whole plate first";
        EXPECT_EQ(cap.hasColour(topShadow), c.top);
        EXPECT_EQ(cap.hasColour(leftShadow), c.left);
        EXPECT_FALSE(cap.hasColour(kWaterline)) << "no ship's side inside the deck";
    }
}

TEST(WarshipSea, TheShipsSideShowsOnItsSouthernFlankAndOpenSeaIsLeftToTheUnderlay) {
    // A strip of level three rows high across the map: its deck edge runs east to west on both
    // sides. The bands reach 0.9 tiles down the south side and only 0.13 up the north side.
    Scene s(floorWhere(40, 26, [](int32_t, int32_t r) { return r >= 11 && r <= 13; }));
    s.update();
    auto sideArea = [&](int32_t row0, int32_t row1) {
        float band = 0.0f;
        for (int32_t r = row0; r <= row1; ++r)
            for (int32_t c = 10; c < 30; ++c) {
                const Capture cap = capture(s.world, [&] { s.art.drawVoid(s.view(1.0f), c, r); });
                band += areaOf(cap, kWaterline) - areaOf(cap, kSideUpper);
            }
        return band;
    };
    const float south = sideArea(14, 20);
    const float north = sideArea(4, 10);
    EXPECT_GT(north, 0.0f);
    EXPECT_GT(south, 4.0f * north);
    // Along 20 cells the waterline and lower bands measure 0.58 tiles on the south side.
    EXPECT_NEAR(south, 20.0f * 40.0f * 0.58f * 40.0f, 0.05f * south);

    // Far out, and before the hull exists, drawVoid draws nothing.
    EXPECT_EQ(capture(s.world, [&] { s.art.drawVoid(s.view(), 20, 24); }).count(), 0) << "7 tiles off: open sea";
    EXPECT_EQ(capture(s.world, [&] { s.art.drawVoid(s.view(), -50, 3); }).count(), 0) << "outside the field";
    WarshipArt fresh;
    EXPECT_EQ(capture(s.world, [&] { fresh.drawVoid(s.view(), 20, 14); }).count(), 0);
}

TEST(WarshipSea, TheUnderlayLeavesLevelCellsAlone) {
    // A level larger than the view: no sea cell, and every crest, whitecap and glint has its
    // anchor on a level cell.
    Scene land(floorWhere(100, 100, [](int32_t, int32_t) { return true; }));
    land.update();
    for (const float clock : {0.0f, 1.3f, 7.7f})
        EXPECT_EQ(capture(land.world, [&] { land.art.drawUnderlay(land.view(clock)); }).count(), 0) << clock;

    Scene sea(floorWhere(4, 4, [](int32_t, int32_t) { return false; }));
    sea.update();
    const Capture cap = capture(sea.world, [&] { sea.art.drawUnderlay(sea.view(2.0f)); });
    const VisibleArea a = warship_test::areaAround(sea.camera);
    const int32_t cells = (a.col1 - a.col0 + 1) * (a.row1 - a.row0 + 1);
    EXPECT_GT(cap.count(), 6 * cells) << "two triangles a cell and the surface detail on top";
    EXPECT_GT(cap.additiveVertices(), 0) << "glints";
    EXPECT_EQ(cap.commands.back().blend, BlendMode::Additive);
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
}

TEST(WarshipSea, SplashesAndShipsAreCulledByTheirMargins) {
    // Over a level larger than the view the underlay draws nothing of its own.
    Scene s(floorWhere(100, 100, [](int32_t, int32_t) { return true; }));
    s.update();
    const VisibleArea a = warship_test::areaAround(s.camera);
    auto drawn = [&] { return capture(s.world, [&] { s.art.drawUnderlay(s.view()); }).count(); };
    struct Case {
        float dx;  // beyond the right edge of the world rectangle
        bool splash;
        bool ship;  // length 200
    };
    for (const Case c : {Case{0.0f, true, true}, Case{79.0f, true, true}, Case{80.0f, false, true}, Case{399.0f, false, true},
                         Case{400.0f, false, false}}) {
        SCOPED_TRACE(c.dx);
        s.art.ships.clear();
        s.art.splashes = {WarshipArt::Splash{a.x1 + c.dx, s.camera.y, 0.5f, 1.0f}};
        EXPECT_EQ(drawn() > 0, c.splash);
        s.art.splashes.clear();
        WarshipArt::Ship ship;
        ship.x = a.x1 + c.dx;
        ship.y = s.camera.y;
        ship.length = 200.0f;
        ship.fade = 1.0f;
        s.art.ships = {ship};
        const int32_t n = drawn();
        EXPECT_EQ(n > 0, c.ship);
        if (c.ship) {
            // A ship partly or wholly out of view is drawn whole.
            s.art.ships[0].x = s.camera.x;
            EXPECT_EQ(drawn(), n);
        }
    }
}

TEST(WarshipSea, AShipsWakeGrowsWithItsSpeedBetweenItsLimits) {
    WorldView world;
    Scene s(floorWhere(4, 4, [](int32_t, int32_t) { return false; }));
    auto drawAt = [&](float speed) {
        WarshipArt::Ship ship;
        ship.x = 300.0f;
        ship.y = 200.0f;
        ship.dirX = 0.6f;
        ship.dirY = 0.8f;
        ship.speed = speed;
        ship.length = 250.0f;
        ship.fade = 1.0f;
        ship.aimX = 900.0f;
        ship.aimY = 100.0f;
        return capture(world, [&] { s.art.drawShip(s.view(), ship); });
    };
    EXPECT_TRUE(drawAt(-12.0f).sameAs(drawAt(-40.0f))) << "0.3 at -12 and below";
    EXPECT_TRUE(drawAt(16.0f).sameAs(drawAt(30.0f))) << "1 at 16 and above";
    const Capture slow = drawAt(-12.0f);
    const Capture fast = drawAt(16.0f);
    const Capture middle = drawAt(0.0f);
    EXPECT_FALSE(middle.sameAs(slow));
    EXPECT_FALSE(middle.sameAs(fast));
    // The wake trails behind the stern, longer the faster: measured from the bow.
    const Vec2 bow{300.0f + 0.6f * 125.0f, 200.0f + 0.8f * 125.0f};
    EXPECT_GT(fast.reach(bow), slow.reach(bow) + 150.0f);
    EXPECT_TRUE(fast.allFinite());
}

TEST(WarshipSea, AShipAimingAtOneOfItsTurretsDrawsThatTurretWithoutBarrels) {
    WorldView world;
    Scene s(floorWhere(4, 4, [](int32_t, int32_t) { return false; }));
    WarshipArt::Ship ship;
    ship.x = 300.0f;
    ship.y = 200.0f;
    ship.length = 250.0f;
    ship.fade = 1.0f;
    ship.aimX = 900.0f;
    ship.aimY = 100.0f;
    const Capture aimedAway = capture(world, [&] { s.art.drawShip(s.view(), ship); });
    // The forward turret sits a third of the length ahead of the centre.
    ship.aimX = 300.0f + 0.33f * 250.0f;
    ship.aimY = 200.0f;
    const Capture aimedAtTurret = capture(world, [&] { s.art.drawShip(s.view(), ship); });
    EXPECT_TRUE(aimedAtTurret.allFinite());
    EXPECT_EQ(aimedAway.count() - aimedAtTurret.count(), 3 * 6) << "its three barrels, one quad each";
}

}  // namespace
