/*
 * Tests hazard and ambient event drawing through drawWorldEvents, along with eventRand and the
 * wheel banner. The fixture fixes a windowless 1280 x 720 screen, sketches a 40 x 30 map with two
 * rooms and places the camera at (600, 500). events() makes the given hazard the only one in the
 * player view and captures one layer. hazard() builds a hazard partway through its phase by
 * setting the time left from a progress fraction.
 */
#include "world/world_events.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/hazards.h"
#include "platform/platform.h"
#include "tests/support/map_session.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"

namespace {

// A 40 x 30 floor map with two rooms, seen from (600, 500) at 1280 x 720.
class WorldEvents : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setWindowlessSize(1280, 720);
        map = testing_support::sketchMap(std::vector<std::string>(30, std::string(40, '.')), 1);
        testing_support::addSketchRoom(map, 5, 5, 10, 8, RoomMain);    // room 0
        testing_support::addSketchRoom(map, 20, 5, 10, 8, RoomStart);  // room 1: always covered
        map.rooms[0].pathIndex = 1;  // an odd path position: open to the sky
        view.updateCamera(0.0f, Vec2{600.0f, 500.0f}, Vec2{}, true);
    }
    // Resets the windowless size so later tests do not inherit it.
    void TearDown() override { Platform::setWindowlessSize(0, 0); }

    Capture events(const Hazard& h, int32_t layer) {
        pv.hazards = {h};
        return capture(view, [&] { drawWorldEvents(view, map, pv, layer); });
    }

    TileMap map;
    vxm::PlayerView pv;
    WorldView view;
};

// timeLeft is the unspent share of the phase: progress 0.3 of a 4 s phase leaves 2.8 s. The fixed
// id 17 keeps every eventRand-driven detail the same from run to run.
Hazard hazard(uint8_t kind, uint8_t phase, float progress, float length = 4.0f) {
    Hazard h;
    h.id = 17;
    h.kind = kind;
    h.phase = phase;
    h.phaseLength = length;
    h.timeLeft = (1.0f - progress) * length;
    h.position = Vec2{600.0f, 500.0f};
    h.room = 0;
    return h;
}

}  // namespace

TEST(EventRand, StaysInRangeAndDependsOnIdAndPurpose) {
    float lo = 1.0f, hi = 0.0f;
    for (uint32_t k = 0; k < 500; ++k) {
        const float r = eventRand(17, k);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    // A spread above 0.9 over 500 purposes shows the values cover nearly all of [0, 1], not a
    // narrow band.
    EXPECT_GT(hi - lo, 0.9f);
    EXPECT_EQ(eventRand(17, 3), eventRand(17, 3));
    EXPECT_NE(eventRand(17, 3), eventRand(18, 3));
}

TEST_F(WorldEvents, RaidNeedsItsRoomAndShowsItsPartsInTurn) {
    Hazard h = hazard(kRaid, 0, 0.3f);
    const int32_t early = events(h, 0).count();
    EXPECT_GT(early, 0);
    // Progress 0.3 is before the 45 % point, so layer 1 draws nothing yet.
    EXPECT_EQ(events(h, 1).count(), 0) << "no bombers before 45 % of the warning";
    h = hazard(kRaid, 0, 0.6f);
    EXPECT_GT(events(h, 0).count(), early) << "aiming marks after half of it";
    EXPECT_GT(events(h, 1).count(), 0) << "bombers";
    // -1 and 2 both name no room of this two-room map, and then neither layer draws anything.
    for (const int16_t room : {int16_t(-1), int16_t(2)}) {
        h.room = room;
        EXPECT_EQ(events(h, 0).count() + events(h, 1).count(), 0) << room;
    }
}

TEST_F(WorldEvents, FarMeteorsAndPortalsAreNotDrawn) {
    Hazard meteor = hazard(kMeteor, 0, 0.5f);
    EXPECT_GT(events(meteor, 1).count(), 0);
    const VisibleArea a = view.visibleArea();
    meteor.position = Vec2{a.x1 + 1140.0f, 500.0f};
    EXPECT_EQ(events(meteor, 1).count(), 0) << "1140 units outside the view: not drawn, though its rock could be";
    Hazard portal = hazard(kPortal, 1, 0.5f);
    // The portal at x1 + 119 is still drawn but at x1 + 120 is not, so its margin past the view
    // edge lies between those two.
    portal.position = Vec2{a.x1 + 119.0f, 500.0f};
    EXPECT_GT(events(portal, 0).count(), 0);
    portal.position.x += 1.0f;
    EXPECT_EQ(events(portal, 0).count(), 0);
}

TEST_F(WorldEvents, FlareTintsOnlyRoomsOpenToTheSky) {
    const Capture c = events(hazard(kFlare, 1, 0.5f), 1);
    // The open room's rectangle is tinted; the covered start room's is not (drawn untransformed).
    bool open = false, covered = false;
    for (const Vertex2D& v : c.vertices) {
        const Vec2 world{v.x, v.y};
        // Room 0's corner at tile (5, 5) and room 1's at (20, 5) are expected at (200, 200) and
        // (800, 200), 40 units per tile.
        open = open || (std::fabs(world.x - 200.0f) < 0.5f && std::fabs(world.y - 200.0f) < 0.5f);
        covered = covered || (std::fabs(world.x - 800.0f) < 0.5f && std::fabs(world.y - 200.0f) < 0.5f);
    }
    EXPECT_TRUE(open);
    EXPECT_FALSE(covered);
}

TEST_F(WorldEvents, BreachAirStaysInsideItsRoom) {
    Hazard h = hazard(kBreach, 1, 0.2f);
    h.position = Vec2{200.0f, 300.0f};  // the left wall of room 0, blowing into it
    h.angle = 0.0f;
    const Capture c = events(h, 1);
    ASSERT_GT(c.count(), 0);
    // Streaks start inside the room (x 200-600, y 200-520) and run toward the hole.
    for (const Vertex2D& v : c.vertices) {
        // Room 0 spans tiles 5 to 15 across and 5 to 13 down, x 200–600 and y 200–520; the 2-unit
        // slack allows for streak width.
        EXPECT_LT(v.x, 602.0f);
        EXPECT_GT(v.y, 198.0f);
        EXPECT_LT(v.y, 522.0f);
    }
}

TEST_F(WorldEvents, ZeroPhaseLengthsAndPastDeadlinesStayFinite) {
    for (uint8_t kind = kRaid; kind <= kBreach; ++kind) {
        for (uint8_t phase = 0; phase < 2; ++phase) {
            // With a zero phase length, progress would be a division by zero, and a time left of
            // -2 puts the hazard past its deadline; every kind, phase and layer must still give
            // finite vertices.
            Hazard h = hazard(kind, phase, 0.0f, 0.0f);
            h.timeLeft = -2.0f;
            for (int32_t layer = 0; layer < 2; ++layer) EXPECT_TRUE(events(h, layer).allFinite()) << int(kind);
        }
    }
}

TEST_F(WorldEvents, BubblesRiseOnlyInTheReef) {
    vxm::ViewPlayer p;
    p.id = 1;
    p.position = Vec2{600.0f, 500.0f};
    p.flags = vxm::kPlayerAlive;
    pv.players = {p};
    pv.hazards.clear();
    auto drawn = [&](int32_t level, int32_t layer) {
        view.theme = &levelTheme(level);
        return capture(view, [&] { drawWorldEvents(view, map, pv, layer); }).count();
    };
    // Level 8's theme draws bubbles on layer 1 only; level 7 draws none.
    EXPECT_GT(drawn(8, 1), 0);
    EXPECT_EQ(drawn(8, 0), 0);
    EXPECT_EQ(drawn(7, 1), 0);
    pv.players[0].flags = 0;
    EXPECT_EQ(drawn(8, 1), 0) << "the dead breathe no bubbles";
}

TEST(Wheel, StopsOnThePrizeUnderThePointer) {
    Platform::setWindowlessSize(1280, 720);
    testing_support::MapSession session;
    Hazard h;
    h.kind = kWheel;
    h.prize = 3;
    h.phase = 0;
    h.phaseLength = 3.6f;
    WorldView view;
    // The last moment of the spin and the result look the same but for the highlight and text.
    h.timeLeft = 0.0f;
    session.playerView.hazards = {h};
    const Capture stopped = capture(view, [&] { drawWheelBanner(session, 1.0f, 0.0f); });
    // Segment 3 (blue) is centred under the pointer: the point straight above the centre at
    // 0.66 R is that segment's dot.
    const Vec2 centre{1280.0f - 110.0f, 260.0f};
    bool dotUnderPointer = false;
    for (const Vertex2D& v : stopped.vertices)
        dotUnderPointer = dotUnderPointer || (std::fabs(v.x - centre.x) < 0.01f && std::fabs(v.y - (centre.y - 0.66f * 62.0f)) < 0.01f);
    EXPECT_TRUE(dotUnderPointer);
    // Five full turns earlier at the start of the spin: the same picture of the wheel.
    h.timeLeft = 3.6f;
    session.playerView.hazards = {h};
    const Capture start = capture(view, [&] { drawWheelBanner(session, 1.0f, 0.0f); });
    // Comparing vertex by vertex needs both pictures to record the same number of vertices.
    ASSERT_EQ(start.count(), stopped.count());
    float most = 0.0f;
    for (int32_t i = 0; i < start.count(); ++i)
        most = std::max(most, std::hypot(start.vertices[i].x - stopped.vertices[i].x, start.vertices[i].y - stopped.vertices[i].y));
    EXPECT_LT(most, 0.05f);
    Platform::setWindowlessSize(0, 0);
}
