// The fairground around the level: what keeps scenery off the level, which attraction a cell
// holds, the lights a view queues, the watcher, and the shapes the attractions are built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/art/carnival/carnival_fixture.h"

namespace {

using namespace art::carnival;
using carnival_test::CarnivalTest;

TEST(CarnivalClearArea, AnAreaIsClearOnlyWithAWholeCellOfVoidAroundIt) {
    TileMap m = carnival_test::voidMap(20, 20);
    // Cells are 40 units wide, so the wall at column 10 covers x and y from 400 to 440, and the
    // cases below bracket it cell by cell.
    carnival_test::setTile(m, 10, 10, TileWall);  // x 400-440, y 400-440
    struct Case {
        // A rectangle is clear only if the cells it covers, widened by one cell on every side,
        // hold no tiles. An edge at 360 lies in cell 9, whose margin cell 10 is the wall, so the
        // rectangle is not clear; an edge at 359.9 lies in cell 8 and its margin stops at cell 9.
        // A left edge at 481 lies in cell 12, whose margin is cell 11; at 479 it lies in cell 11,
        // whose margin is the wall's cell 10.
        float x0, y0, x1, y1;
        bool clear;
    };
    const Case cases[] = {
        {0.0f, 0.0f, 300.0f, 300.0f, true},       // two cells off
        {0.0f, 0.0f, 360.0f, 360.0f, false},      // its last cell touches the wall's neighbour
        {0.0f, 0.0f, 359.9f, 359.9f, true},
        {481.0f, 400.0f, 600.0f, 420.0f, true},   // the margin cell left of the range is still clear
        {479.0f, 400.0f, 600.0f, 420.0f, false},
        {-5000.0f, -5000.0f, -4000.0f, -4000.0f, true},  // all outside the map
        {-5000.0f, -5000.0f, 5000.0f, 5000.0f, false},   // around the whole map
    };
    for (const Case& c : cases)
        EXPECT_EQ(isAreaClearOfTiles(m, c.x0, c.y0, c.x1, c.y1), c.clear) << c.x0 << "," << c.y0 << " - " << c.x1 << "," << c.y1;
    // A map that was never allocated has no tiles, so any rectangle over it is clear.
    TileMap empty;
    EXPECT_TRUE(isAreaClearOfTiles(empty, -100.0f, -100.0f, 100.0f, 100.0f));
}

TEST(CarnivalPalette, IndicesOfCellsLeftOfOrAboveTheMapWrapIntoThePalette) {
    // Light strings left of or above the map have negative numbers (13 gy + 7 gx + ...).
    struct Case {
        int64_t index;
        int32_t entry;
    };
    const Case cases[] = {{0, 0}, {4, 4}, {5, 0}, {-1, 4}, {-5, 0}, {-6, 4}, {-13 * 3 - 7 * 2, 2}, {-(int64_t{1} << 40) - 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(wrapIndex(c.index, 5), c.entry) << c.index;
        // Both palettes are looked up through the same wrapped entry.
        EXPECT_EQ(bulbPalette(c.index), kBulbPalette[c.entry]) << c.index;
        EXPECT_EQ(balloonPalette(c.index), kBalloonPalette[c.entry]) << c.index;
    }
}

TEST(CarnivalAttractions, CellsShareTheAttractionsInTheirProportions) {
    // Hashes 100 x 100 cells around the origin, 10000 in all, and counts how many land on each of
    // the five attractions.
    int32_t counts[5] = {};
    for (int32_t gy = -50; gy < 50; ++gy)
        for (int32_t gx = -50; gx < 50; ++gx) ++counts[static_cast<int32_t>(attractionOf(hash3(gx, gy, 0x1234 ^ 0xfa1b)))];
    // The five shares add up to 1, and each measured fraction must come within 0.02 of its share.
    const double shares[5] = {0.24, 0.22, 0.20, 0.18, 0.16};
    for (int32_t k = 0; k < 5; ++k) EXPECT_NEAR(counts[k] / 10000.0, shares[k], 0.02) << k;
}

class CarnivalGround : public CarnivalTest {};

TEST_F(CarnivalGround, AViewOfTheLevelAloneQueuesNoLightsWhileOpenGroundIsFullOfThem) {
    // At 40 units a cell, the floor spans 4800 x 3200 units. A camera at its centre sees about 713
    // units to each side, so the whole view lies over the level.
    TileMap m = carnival_test::voidMap(120, 80);
    carnival_test::fillTiles(m, 0, 0, 120, 80, TileFloor);
    useMap(std::move(m));
    art::CarnivalArt art;
    lookAt(Vec2{2400.0f, 1600.0f});
    // verticesOf restarts the frame before drawing, so the count holds only this call's vertices.
    const int32_t vertices = verticesOf([&] { art.drawUnderlay(view()); });
    EXPECT_TRUE(art.lights.bulbs.empty());
    EXPECT_TRUE(art.lights.glows.empty());
    EXPECT_GT(vertices, 0) << "paths and haze are drawn under the tiles all the same";

    // Far from the level: attractions, lamp posts and light strings.
    for (const Vec2 spot : {Vec2{-3000.0f, -3000.0f}, Vec2{9000.0f, 900.0f}, Vec2{-20000.0f, 40000.0f}}) {
        // These spots lie far off the map in several directions. Each draw must fill the light
        // lists without passing their caps.
        lookAt(spot);
        verticesOf([&] { art.drawUnderlay(view()); });
        EXPECT_GT(art.lights.bulbs.size(), 50u);
        EXPECT_GT(art.lights.glows.size(), 20u);
        EXPECT_LE(art.lights.bulbs.size(), kMaxBulbs);
        EXPECT_LE(art.lights.glows.size(), kMaxGlows);
    }
}

TEST_F(CarnivalGround, TheUnderlayLeavesTheBlendModeNormal) {
    useMap(carnival_test::voidMap(4, 4));
    art::CarnivalArt art;
    // A firework that has risen and aged gives the underlay something to draw additively.
    Firework f;
    f.rise = 1.0f;
    f.age = 1.5f;
    art.fireworks.push_back(f);
    lookAt(Vec2{-2000.0f, 0.0f});
    verticesOf([&] { art.drawUnderlay(view()); });
    // The last command in the list was additive, yet the blend state afterwards is back to Normal.
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
    const DrawList& list = screenDrawList();
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.back().blend, BlendMode::Additive) << "the glows and fireworks go on last, additively";
}

TEST(CarnivalWatcher, TheWatcherFadesInFrom380To600UnitsAndIsAlwaysThereForTheDead) {
    vxm::PlayerView pv;
    pv.own.alive = 1;
    const Vec2 anchor{1000.0f, 1000.0f};
    struct Case {
        float distance;
        float visibility;
    };
    const Case cases[] = {{0.0f, 0.0f}, {380.0f, 0.0f}, {490.0f, 0.5f}, {600.0f, 1.0f}, {5000.0f, 1.0f}};
    for (const Case& c : cases) {
        // The offset (0.6 d, -0.8 d) has length d, because 0.36 + 0.64 = 1. Visibility rises
        // linearly: 490 is midway between 380 and 600, giving 0.5.
        pv.own.movement.position = Vec2{anchor.x + c.distance * 0.6f, anchor.y - c.distance * 0.8f};
        EXPECT_NEAR(watcherVisibility(anchor, &pv), c.visibility, 1e-4f) << c.distance;
    }
    pv.own.movement.position = anchor;
    // With a dead player or no player view, the watcher is always fully visible.
    pv.own.alive = 0;
    EXPECT_EQ(watcherVisibility(anchor, &pv), 1.0f);
    EXPECT_EQ(watcherVisibility(anchor, nullptr), 1.0f);
}

TEST(CarnivalFerrisWheel, GondolasBelowTheHubGoUnderTheRimAndOneAtHubHeightOverIt) {
    // Unturned, gondola 0 hangs exactly at hub height.
    const GondolaOrder order = orderGondolas(0.0f);
    EXPECT_EQ(order.belowHub, 5);
    for (int32_t i = 0; i < order.belowHub; ++i) {
        EXPECT_GE(order.index[i], 1);
        EXPECT_LE(order.index[i], 5);
    }
    const int32_t* zero = std::find(order.index + order.belowHub, order.index + kGondolas, 0);
    EXPECT_NE(zero, order.index + kGondolas) << "gondola 0 at hub height is drawn after the rim";
    // The drawing order sorts gondolas by height, lowest first.
    for (int32_t i = 1; i < kGondolas; ++i) EXPECT_LE(order.height[i - 1], order.height[i]);
    for (const float turn : {0.3f, 2.0f, 77.0f}) {
        const GondolaOrder turned = orderGondolas(turn);
        // At any turn, exactly the first belowHub entries lie below the hub height.
        for (int32_t i = 0; i < kGondolas; ++i) EXPECT_EQ(turned.height[i] < kWheelHubHeight, i < turned.belowHub);
    }
}

TEST(CarnivalRollerCoaster, TheTrackIsAClosedFigureEightWithHillsUpTo152) {
    CoasterTrack track;
    buildCoasterTrack(Vec2{100.0f, 200.0f}, -1.0f, track);
    float longest = 0.0f;
    float shortest = 1e9f;
    float highest = 0.0f;
    for (int32_t j = 0; j < kTrackPoints; ++j) {
        const Vec2 a = track.point[j];
        // The modulo closes the ring, so the segment from the last point back to the first is
        // measured too.
        const Vec2 b = track.point[(j + 1) % kTrackPoints];
        const float len = std::hypot(b.x - a.x, b.y - a.y);
        longest = std::max(longest, len);
        shortest = std::min(shortest, len);
        highest = std::max(highest, track.height[j]);
        // Each point's half-width vector has length 5, whatever the direction of the track there.
        EXPECT_NEAR(std::hypot(track.halfWidth[j].x, track.halfWidth[j].y), 5.0f, 1e-4f);
        EXPECT_GE(track.height[j], 22.0f);
    }
    // The segment from the last point back to the first is as short as any other.
    EXPECT_LT(longest, 25.0f);
    EXPECT_GT(shortest, 5.0f);
    EXPECT_NEAR(highest, 152.0f, 2.0f);
    // q = 0 and q = 2 pi are the same place on the track.
    EXPECT_NEAR(coasterPosition(Vec2{}, 1.0f, 0.0f).x, coasterPosition(Vec2{}, 1.0f, kTwoPi).x, 1e-3f);
    EXPECT_NEAR(coasterHeight(0.0f), coasterHeight(kTwoPi), 1e-3f);
}

class CarnivalHull : public CarnivalTest {};

TEST_F(CarnivalHull, TheHullLeavesInnerPointsOutAndNeedsThreeCorners) {
    const Vec2 square[] = {{0.0f, 0.0f}, {10.0f, 0.0f}, {5.0f, 5.0f}, {10.0f, 10.0f}, {0.0f, 10.0f}, {5.0f, 2.0f}};
    // The hull of the four corners skips the inner points (5, 5) and (5, 2); it is filled as two
    // triangles of three vertices each.
    EXPECT_EQ(verticesOf([&] { fillConvexHull(square, 6, kShadowColour); }), 6) << "two triangles for four corners";
    // With fewer than three points, or with points all on one line, nothing is drawn.
    EXPECT_EQ(verticesOf([&] { fillConvexHull(square, 2, kShadowColour); }), 0);
    const Vec2 line[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}};
    EXPECT_EQ(verticesOf([&] { fillConvexHull(line, 4, kShadowColour); }), 0);
    // Points past the 96th are ignored.
    Vec2 many[100];
    // Ninety-six points at 0.3 radian steps circle a radius of 5 several times. The four far
    // points past them would widen the hull only if they were read.
    for (int32_t i = 0; i < 96; ++i) many[i] = Vec2{std::cos(i * 0.3f) * 5.0f, std::sin(i * 0.3f) * 5.0f};
    for (int32_t i = 96; i < 100; ++i) many[i] = Vec2{1000.0f + i, 1000.0f};
    const int32_t within = verticesOf([&] { fillConvexHull(many, 96, kShadowColour); });
    EXPECT_EQ(verticesOf([&] { fillConvexHull(many, 100, kShadowColour); }), within);
}

}  // namespace
