/*
 * Tests the drawing of map fixtures, pickups, spills, area strikes and mine blinking by capturing
 * the vertices each draw call emits and checking their colours, counts and alpha. The Fixtures
 * fixture sets a windowless size of 1280 x 720, builds a 30 x 20 all-floor map, places the camera
 * at (600, 400) and puts a living viewer there. TearDown sets the windowless size back to 0 x 0.
 * fixtures() and pickup() wrap drawFixtures and drawPickup in capture. MineBlink calls mineBlink
 * directly, without the fixture.
 */
#include "world/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/content.h"
#include "platform/platform.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"

namespace {

// A 30 x 20 floor map seen from its middle at 1280 x 720.
class Fixtures : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setWindowlessSize(1280, 720);
        map = testing_support::sketchMap(std::vector<std::string>(20, std::string(30, '.')), 1);
        view.updateCamera(0.0f, Vec2{600.0f, 400.0f}, Vec2{}, true);
        pv.own.alive = 1;
        pv.own.movement.position = Vec2{600.0f, 400.0f};
    }
    void TearDown() override { Platform::setWindowlessSize(0, 0); }

    Capture fixtures() {
        return capture(view, [&] { drawFixtures(view, map, pv); });
    }
    Capture pickup(vxm::ViewPickup k, Vec2 own = Vec2{}, uint8_t role = 0) {
        return capture(view, [&] { drawPickup(view, k, own, role); });
    }

    TileMap map;
    vxm::PlayerView pv;
    WorldView view;
};

vxm::ViewPickup pickupOf(uint8_t kind, uint8_t sub, Vec2 at = Vec2{600.0f, 400.0f}) {
    vxm::ViewPickup k;
    k.id = 3;
    k.kind = kind;
    k.sub = sub;
    k.position = at;
    return k;
}

}  // namespace

TEST_F(Fixtures, SavePointsShowWhichAreReachedAndPulseOnlyTheCurrentOne) {
    // Three save points, at x 300, 500 and 700.
    for (int32_t i = 0; i < 3; ++i) map.savePoints.push_back(MapPoint{300.0f + 200.0f * static_cast<float>(i), 400.0f, -1});
    // With index 1 reached, points 0 and 1 count as reached and point 2 is still ahead.
    pv.savePoint = 1;
    const Capture c = fixtures();
    // Reached (0, 1) in the green, the one ahead in grey; one pulse ring and glow, for point 1.
    EXPECT_TRUE(c.hasColour(withAlpha(0xFFD2FF4Du, 0.9f)));
    EXPECT_TRUE(c.hasColour(withAlpha(0xFF80665Au, 0.5f)));
    // 36 triangles of additive vertices make up the single glow, the one for point 1.
    EXPECT_EQ(c.additiveVertices(), 36 * 3) << "one glow";
}

TEST_F(Fixtures, RechargePointChargesOnlyAShieldBelowItsMaximum) {
    map.outlets.push_back(MapPoint{620.0f, 400.0f, -1});
    pv.own.maxShield = 50.0f;
    // The outlet is 20 units from the viewer, so it counts as near.
    pv.own.shield = 49.995f;  // within 0.01 of full: near, not charging
    const Capture full = fixtures();
    EXPECT_TRUE(full.hasColour(0xFFFFF3BFu)) << "pale bolt";
    EXPECT_TRUE(full.hasColour(withAlpha(0xFFFFE15Cu, 0.45f))) << "near ring";
    pv.own.shield = 20.0f;
    const Capture charging = fixtures();
    EXPECT_TRUE(charging.hasColour(kWhite)) << "white bolt";
    EXPECT_GT(charging.additiveVertices(), full.additiveVertices()) << "the charge line and the larger glow";
}

TEST_F(Fixtures, ClosetsOpenOnlyThroughTheirMaskBit) {
    // 34 closets, two more than the 32 bits of pv.closets can mark as open.
    for (int32_t i = 0; i < 34; ++i) map.closets.push_back(MapPoint{600.0f, 400.0f, -1});
    pv.closets = 0xFFFFFFFFu;  // all of the first 32 opened
    const Capture c = fixtures();
    // Interiors of the 32 opened ones, doors of the two beyond the mask.
    int32_t interiors = 0, doors = 0;
    for (const Vertex2D& v : c.vertices) {
        interiors += Capture::colour(v) == 0xFF0C0907u;
        doors += Capture::colour(v) == 0xFF38628Au;
    }
    // Each interior is 6 vertices. Each of the two shut closets draws 2 door pieces of 6 vertices.
    EXPECT_EQ(interiors, 32 * 6);
    EXPECT_EQ(doors, 2 * 2 * 6);
}

TEST_F(Fixtures, PickupLabelsShowWithin110Units) {
    const Vec2 at{600.0f, 400.0f};
    // The label is drawn only when the viewer is under 110 units away. At 110 there is none, at
    // 109 there is one, which adds vertices.
    const int32_t without = pickup(pickupOf(kPickupAmmo, 0, at), Vec2{at.x + 110.0f, at.y}).count();
    const int32_t with = pickup(pickupOf(kPickupAmmo, 0, at), Vec2{at.x + 109.0f, at.y}).count();
    EXPECT_GT(with, without);
}

TEST_F(Fixtures, PickupKindsAndSubsPickTheirPictures) {
    // Role-bound weapons show the viewer's class weapon; plasma is plasma for everyone.
    EXPECT_TRUE(pickup(pickupOf(kPickupWeapon, 4), Vec2{}, 2).hasColour(0xFFB4FF7Du)) << "healer sees Remedy";
    EXPECT_TRUE(pickup(pickupOf(kPickupWeapon, 6), Vec2{}, 1).hasColour(0xFFFFE15Cu)) << "tank sees Bastion";
    EXPECT_TRUE(pickup(pickupOf(kPickupWeapon, 5), Vec2{}, 1).hasColour(0xFF9AFF6Bu));
    // Unknown kinds draw as stat-ups.
    EXPECT_TRUE(pickup(pickupOf(12, 1)).sameAs(pickup(pickupOf(kPickupStatUp, 1))));
    // Coins: 2 below sub 4, 3 below 12, else 4.
    struct Case {
        uint8_t sub;
        int32_t coins;
    };
    // The cases sit on both sides of each threshold: subs 3 and 4, then 11 and 12.
    for (const Case c : {Case{3, 2}, Case{4, 3}, Case{11, 3}, Case{12, 4}}) {
        const Capture cap = pickup(pickupOf(kPickupCoins, c.sub));
        int32_t faces = 0;
        for (const Vertex2D& v : cap.vertices) faces += Capture::colour(v) == 0xFF146A8Au;
        // Each coin face is 14 triangles in that colour.
        EXPECT_EQ(faces, c.coins * 14 * 3) << int(c.sub);
    }
}

TEST_F(Fixtures, SpillsBuildUpAndStayInTheirRoom) {
    // An 8 x 6 room at cells 10..17 by 5..10. The spill starts in cell (13, 8), inside it.
    testing_support::addSketchRoom(map, 10, 5, 8, 6);
    vxm::ViewSpill spill;
    spill.kind = kSpillFire;
    spill.room = 0;
    spill.origin = cellCentre(13, 8);
    spill.duration = 8.0f;
    // Draws the spill at the given age and returns the vertex count and the highest vertex alpha.
    auto layerAlpha = [&](float age) {
        spill.elapsed = age;
        pv.spills = {spill};
        const Capture c = capture(view, [&] { drawSpills(view, map, pv, 0); });
        uint8_t most = 0;
        for (const Vertex2D& v : c.vertices) most = std::max(most, v.a);
        return std::pair<int32_t, uint8_t>{c.count(), most};
    };
    EXPECT_EQ(layerAlpha(0.0f).second, 0) << "a fresh spill is not visible yet";
    const auto grown = layerAlpha(0.25f);
    EXPECT_GT(grown.second, 0);
    EXPECT_EQ(layerAlpha(1.0f).second, grown.second) << "full intensity from 0.25 s";
    // At 0.25 s the fire reaches 165 units: only cells of the room within it burn.
    EXPECT_LT(grown.first, layerAlpha(2.0f).first);
    spill.room = 7;  // no such room on this map
    pv.spills = {spill};
    // A spill whose room index is not on the map draws nothing.
    EXPECT_EQ(capture(view, [&] { drawSpills(view, map, pv, 1); }).count(), 0);
}

TEST_F(Fixtures, AreaStrikesSurviveOddTimesAndRadii) {
    vxm::ViewAreaStrike s;
    s.position = Vec2{600.0f, 400.0f};
    s.radius = 90.0f;
    s.duration = 0.0f;  // divides by 0.01 instead
    s.fuse = 0.0f;
    for (const uint8_t kind : {kStrikeMeteor, kStrikeDisrupt, kStrikeGrenade}) {
        s.kind = kind;
        const Capture c = capture(view, [&] { drawAreaStrike(view, s); });
        EXPECT_GT(c.count(), 0);
        EXPECT_TRUE(c.allFinite()) << int(kind);
    }
    // A radius near the float maximum must still give finite vertices.
    s.radius = 3.0e38f;
    EXPECT_TRUE(capture(view, [&] { drawAreaStrike(view, s); }).allFinite());
    // A NaN radius draws nothing at all.
    s.radius = NAN;
    EXPECT_EQ(capture(view, [&] { drawAreaStrike(view, s); }).count(), 0);
}

TEST(MineBlink, ArmedMinesBlinkHalfTheTimeUnarmedOnesBriefly) {
    vxm::ViewMine m;
    m.id = 5;
    int32_t armedOn = 0, unarmedOn = 0;
    for (int32_t i = 0; i < 1000; ++i) {
        // 1000 samples 0.0137 s apart cover about 13.7 s. Armed mines are lit for about half the
        // samples and unarmed ones for about 16 percent, each within 60.
        const float t = static_cast<float>(i) * 0.0137f;
        m.armed = 1;
        armedOn += mineBlink(m, t);
        m.armed = 0;
        unarmedOn += mineBlink(m, t);
    }
    EXPECT_NEAR(armedOn, 500, 60);
    EXPECT_NEAR(unarmedOn, 160, 60);
}
