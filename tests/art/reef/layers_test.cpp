// The reef's world-wide layers: caustics over the floors, and the sea life, darting fish and
// bubbles over everything, with what dark rooms hide.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using reef_test::countRgb;
using reef_test::reefMap;
using reef_test::Scene;

constexpr Color kBubble = 0xFFFFEBBCu;

// Every creature gone, so a test shows only what it puts back.
void emptyTheSea(ReefArt& art) {
    for (art::ReefSwimmer& s : art.swimmers) s.alive = false;
    for (art::ReefSchool& s : art.schools) s.leader.alive = false;
    for (art::ReefDrifter& d : art.drifters) d.alive = false;
    for (art::ReefDarterShoal& d : art.darters) d.alive = false;
}

TEST(ReefCaustics, NodesWanderNearTheirCellAndCrossingsLieOnTheSharedEdge) {
    for (int32_t c = -6; c < 6; ++c) {
        for (int32_t r = -6; r < 6; ++r) {
            for (const float t : {0.0f, 1.7f, 33.3f, 400.0f}) {
                const Vec2 n = ReefArt::causticNode(c, r, t);
                EXPECT_LE(std::hypot(n.x - (c + 0.5f) * 40.0f, n.y - (r + 0.5f) * 40.0f), 14.0f + 8.0f + 1e-3f);
                for (const int32_t v : {0, 1}) {
                    const art::ReefCausticCrossing e = ReefArt::causticCrossing(c, r, v, t);
                    ASSERT_TRUE(std::isfinite(e.point.x) && std::isfinite(e.point.y));
                    // On the right edge (v = 0) or the bottom edge (v = 1), within the cell's span.
                    const float edge = v == 0 ? e.point.x : e.point.y;
                    const float along = v == 0 ? e.point.y : e.point.x;
                    const float start = 40.0f * static_cast<float>(v == 0 ? r : c);
                    EXPECT_EQ(edge, 40.0f * static_cast<float>((v == 0 ? c : r) + 1));
                    EXPECT_GT(along, start);
                    EXPECT_LT(along, start + 40.0f);
                    EXPECT_NEAR(std::hypot(e.direction.x, e.direction.y), 1.0f, 1e-5f);
                    EXPECT_GE(e.brightness, 0.3f - 1e-6f);
                    EXPECT_LE(e.brightness, 1.0f + 1e-6f);
                }
            }
        }
    }
}

TEST(ReefCaustics, AFloorUnderAWallCatchesLessLight) {
    // The same floors; only the cell above (1, 1) changes, from a pit (open) to a wall.
    Scene open(reefMap({".o.", "...", "..."}));
    Scene roofed(reefMap({".#.", "...", "..."}));
    const Capture a = capture(open.world, [&] { open.art.drawOverTiles(open.view(2.5f)); });
    const Capture b = capture(roofed.world, [&] { roofed.art.drawOverTiles(roofed.view(2.5f)); });
    ASSERT_EQ(a.count(), b.count());
    int32_t dimmed = 0;
    for (size_t i = 0; i < a.vertices.size(); ++i) {
        const Vertex2D& va = a.vertices[i];
        const Vertex2D& vb = b.vertices[i];
        ASSERT_EQ(va.x, vb.x);
        ASSERT_EQ(va.y, vb.y);
        if (va.a == vb.a) continue;
        ++dimmed;
        EXPECT_NEAR(static_cast<float>(vb.a), 0.55f * static_cast<float>(va.a), 1.0f) << i;
        // Only the strokes of cell (1, 1) change.
        EXPECT_GE(va.x, 40.0f - 3.0f);
        EXPECT_LE(va.x, 80.0f + 3.0f);
        EXPECT_GE(va.y, 40.0f - 3.0f);
        EXPECT_LE(va.y, 80.0f + 3.0f);
    }
    EXPECT_GT(dimmed, 48);
}

TileMap seaWithReef() {
    TileMap map = reef_test::openSea(60, 40);
    for (int32_t r = 10; r < 30; ++r)
        for (int32_t c = 20; c < 40; ++c) reef_test::setTile(map, c, r, TileFloor);
    return map;
}

TEST(ReefOverlay, ASchoolShowsOnlyWhileItsLeaderLives) {
    Scene s(seaWithReef());
    s.art.update(s.view(0.0f, 0.0f));
    const art::ReefSchool school = s.art.schools[0];
    ASSERT_TRUE(school.leader.alive);
    emptyTheSea(s.art);
    const Capture none = capture(s.world, [&] { s.art.drawOverlay(s.view(1.0f)); });
    s.art.schools[0] = school;
    s.art.schools[0].leader.fade = 1.0f;
    const Capture shown = capture(s.world, [&] { s.art.drawOverlay(s.view(1.0f)); });
    s.art.schools[0].leader.alive = false;
    const Capture dead = capture(s.world, [&] { s.art.drawOverlay(s.view(1.0f)); });
    // Twenty-two fish of a tail and an eight-triangle body, some with a glint.
    EXPECT_GE(shown.count() - none.count(), 22 * 27);
    EXPECT_TRUE(dead.sameAs(none));
}

TEST(ReefOverlay, DartingFishOverADarkRoomAreHidden) {
    TileMap map = seaWithReef();
    testing_support::addSketchRoom(map, 20, 10, 20, 20, RoomMain);
    const art::ReefDarterShoal shoal = [] {
        art::ReefDarterShoal d;
        d.x = 30.0f * 40.0f;  // the room's middle: every fish of the shoal lies within 20 units
        d.y = 20.0f * 40.0f;
        d.dirX = 1.0f;
        d.count = 6;
        d.seed = 4242;
        d.colour = 0xFF4AD2F2u;
        d.alive = true;
        return d;
    }();
    for (const bool dark : {false, true}) {
        Scene s(map);
        s.map.rooms[0].dark = dark ? 1 : 0;
        emptyTheSea(s.art);
        s.art.darters[1] = shoal;
        const Capture c = capture(s.world, [&] { s.art.drawOverlay(s.view(1.0f)); });
        EXPECT_EQ(countRgb(c, shoal.colour), dark ? 0 : 6 * 24) << dark;
    }
}

TEST(ReefOverlay, ReefRockStopsBubblingWhenEitherSideIsDark) {
    // A wall row between two rooms; a seed whose middle wall cell bubbles and whose floors hold no
    // burrow (the floor's own bubble source).
    const std::vector<std::string> rows = {"...", "...", "###", "...", "..."};
    uint32_t seed = 1;
    for (;; ++seed) {
        ASSERT_LT(seed, 1000000u);
        if (art::reef::cellHash(1, 2, seed, 0xB0B1u) % 9u != 0) continue;
        Scene probe(reefMap(rows, seed));
        bool burrow = false;
        for (int32_t r = 0; r < 5; ++r)
            for (int32_t c = 0; c < 3; ++c) burrow = burrow || ReefArt::floorDecorAt(probe.view(), c, r) == 6;
        if (!burrow) break;
    }
    struct Case {
        bool above, below;
        bool bubbles;
    };
    const Case cases[] = {{false, false, true}, {true, false, false}, {false, true, false}, {true, true, false}};
    for (const Case& k : cases) {
        TileMap map = reefMap(rows, seed);
        testing_support::addSketchRoom(map, 0, 0, 3, 2, RoomMain);
        testing_support::addSketchRoom(map, 0, 3, 3, 2, RoomSide);
        map.rooms[0].dark = k.above ? 1 : 0;
        map.rooms[1].dark = k.below ? 1 : 0;
        Scene s(map);
        emptyTheSea(s.art);
        const Capture c = capture(s.world, [&] { s.art.drawOverlay(s.view(3.0f)); });
        EXPECT_EQ(countRgb(c, kBubble) > 0, k.bubbles) << k.above << k.below;
    }
}

}  // namespace
