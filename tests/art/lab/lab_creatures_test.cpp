// The lab's rats and rover: where they may stand, how they run, flee and turn, where they appear,
// and that their clock is the clamped frame step alone.
#include <gtest/gtest.h>

#include "game/level_generator.h"
#include "tests/art/lab/lab_scene.h"

namespace {

using art::LabArt;
using lab_test::Scene;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

constexpr int32_t kLabLevel = 7;

// Row 0 holds wall, floor, slow ground, pit and void in columns 0 to 4, and row 1 is floor with a
// prop at column 1. Cells are 40 units wide, so (79.9, 0) still lies in floor cell 1. Points off
// the map, or NaN, read as not clear.
TEST(LabCreatures, OnlyBareFloorIsClearFloor) {
    TileMap map = sketchMap({"#.~o ", "....."}, kLabLevel);
    map.addProp(1, 1, 0);
    struct Case {
        Vec2 point;
        bool clear;
    };
    const Case cases[] = {
        {{60.0f, 20.0f}, true},      // floor
        {{79.9f, 0.0f}, true},       // floor, at its cell's edges
        {{20.0f, 20.0f}, false},     // wall
        {{100.0f, 20.0f}, false},    // slow ground
        {{140.0f, 20.0f}, false},    // pit
        {{180.0f, 20.0f}, false},    // void
        {{60.0f, 60.0f}, false},     // floor with a prop
        {{100.0f, 60.0f}, true},
        {{-0.1f, 60.0f}, false},     // left of the map
        {{100.0f, 80.0f}, false},    // below it
        {{200.0f, 60.0f}, false},    // right of it
        {{std::nanf(""), 60.0f}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabArt::isClearFloor(map, c.point), c.clear) << c.point.x << ", " << c.point.y;
}

// A room with pits, pools and props in it, a narrow dead-end passage, and a player walking to and
// fro so the rats flee at full speed now and then.
TileMap obstacleRoom() {
    // Pits fill columns 3-4 of rows 2-3 and column 6 of row 5, and swamp fills columns 9-10 of
    // rows 2-3. A passage one cell wide runs down column 7 from row 7 to row 9 and is closed at
    // row 10.
    TileMap map = sketchMap({"##############",
                             "#............#",
                             "#..oo....~~..#",
                             "#..oo....~~..#",
                             "#............#",
                             "#.....o......#",
                             "#............#",
                             "#######.######",
                             "      #.#     ",
                             "      #.#     ",
                             "      ###     "},
                            kLabLevel);
    // The room covers only the open area, rows 1 to 6, and the passage lies outside it. The three
    // props block three more floor cells.
    addSketchRoom(map, 1, 1, 12, 6, RoomMain);
    map.addProp(6, 2, 0);
    map.addProp(11, 5, 4);
    map.addProp(2, 6, 2);
    return map;
}

// Runs 6000 frames at 0.1 s, the largest step that survives the clamp, with a player sweeping the
// room. At every frame, each active rat and the rover must stand on clear floor.
TEST(LabCreatures, RatsAndTheRoverNeverLeaveBareFloorEvenAtTheLongestFrameStep) {
    Scene s(obstacleRoom());
    s.addPlayer(Vec2{280.0f, 160.0f});
    int32_t ratFrames = 0;
    for (int32_t frame = 0; frame < 6000; ++frame) {
        const float t = static_cast<float>(frame) * 0.1f;
        // The player swings 200 units either side horizontally and 60 units vertically around
        // (280, 160), with t in seconds.
        s.players.players[0].position = Vec2{280.0f + 200.0f * std::sin(0.3f * t), 160.0f + 60.0f * std::sin(0.7f * t)};
        s.art.update(s.view(t, 0.1f));
        for (size_t i = 0; i < s.art.rats.size(); ++i) {
            const LabArt::Rat& r = s.art.rats[i];
            if (!r.active) continue;
            ++ratFrames;
            ASSERT_TRUE(LabArt::isClearFloor(s.map, Vec2{r.x, r.y})) << "rat " << i << " at " << r.x << ", " << r.y << " frame " << frame;
            // Exactly one of dirX and dirY is zero and the other has magnitude 1, so a rat runs
            // along a single axis.
            ASSERT_TRUE((r.dirX == 0.0f) != (r.dirY == 0.0f) && std::fabs(r.dirX + r.dirY) == 1.0f) << "rat " << i;
        }
        if (s.art.rover.active) {
            ASSERT_TRUE(LabArt::isClearFloor(s.map, Vec2{s.art.rover.x, s.art.rover.y})) << "rover, frame " << frame;
        }
    }
    // ratFrames counts active rats over all slots and frames, so more than 6000 means more than
    // one rat per frame on average.
    EXPECT_GT(ratFrames, 6000) << "rats should be about most of the time";
}

// The rat starts at (300, 320), the centre of row 8 in the passage, running down at 150 units per
// second. It must pass y = 380, the centre of row 9 (the last open cell), and then climb above y =
// 280, the top of row 7, within 600 frames.
TEST(LabCreatures, ARatFindsItsWayOutOfADeadEnd) {
    Scene s(obstacleRoom());
    // Down the passage (column 7, rows 7 to 9) toward its closed end.
    LabArt::Rat& rat = s.art.rats[0];
    rat = LabArt::Rat{};
    rat.x = 7.5f * 40.0f;
    rat.y = 8.0f * 40.0f;
    rat.dirX = 0.0f;
    rat.dirY = 1.0f;
    rat.speed = 150.0f;
    rat.life = 100.0f;
    rat.active = 1;
    s.art.ratSpawnTimer = 1000.0f;  // no other rats
    float deepest = rat.y;
    bool out = false;
    for (int32_t frame = 0; frame < 600 && !out; ++frame) {
        s.art.update(s.view(static_cast<float>(frame) / 60.0f, 1.0f / 60.0f));
        ASSERT_TRUE(LabArt::isClearFloor(s.map, Vec2{rat.x, rat.y}));
        deepest = std::max(deepest, rat.y);
        out = rat.y < 7.0f * 40.0f;
    }
    EXPECT_GT(deepest, 9.5f * 40.0f) << "it ran to the end first";
    EXPECT_TRUE(out) << "and came back out into the room";
}

// The rat at (260, 180) heads left toward a player 70 units to its left and 20 units below. After
// one frame it must run straight right at 250, with its pause dropped, so it has already moved.
TEST(LabCreatures, ARatFleesFromAPlayerAtFullSpeed) {
    Scene s(obstacleRoom());
    s.art.ratSpawnTimer = 1000.0f;
    LabArt::Rat& rat = s.art.rats[0];
    const auto place = [&] {
        rat = LabArt::Rat{};
        rat.x = 6.5f * 40.0f;
        rat.y = 4.5f * 40.0f;
        rat.dirX = -1.0f;  // heading for the player
        rat.speed = 120.0f;
        rat.pause = 0.5f;
        rat.life = 10.0f;
        rat.active = 1;
    };
    place();
    s.addPlayer(Vec2{rat.x - 70.0f, rat.y + 20.0f});
    s.art.update(s.view(0.0f, 1.0f / 60.0f));
    EXPECT_EQ(rat.dirX, 1.0f);
    EXPECT_EQ(rat.dirY, 0.0f);
    EXPECT_EQ(rat.speed, 250.0f);
    EXPECT_GT(rat.x, 6.5f * 40.0f) << "its pause is cut short";

    // Reach is 120 units. With a frame step of 0 nothing random happens, so the outcome is exact.
    struct Case {
        float distance;
        bool flees;
    };
    // 119 and 121 units bracket the 120-unit reach. Even with a zero step, a fleeing rat still
    // turns, speeds up and loses its pause.
    for (const Case c : {Case{119.0f, true}, Case{121.0f, false}}) {
        place();
        s.players.players[0].position = Vec2{rat.x - c.distance, rat.y};
        s.art.update(s.view(0.1f, 0.0f));
        EXPECT_EQ(rat.speed, c.flees ? 250.0f : 120.0f) << c.distance;
        EXPECT_EQ(rat.pause, c.flees ? 0.0f : 0.5f) << c.distance;
        EXPECT_EQ(rat.dirX, c.flees ? 1.0f : -1.0f) << c.distance;
    }
}

// Everything the object keeps between frames, field by field (the records have padding).
bool sameState(const LabArt& a, const LabArt& b) {
    for (size_t i = 0; i < a.rats.size(); ++i) {
        const LabArt::Rat& p = a.rats[i];
        const LabArt::Rat& q = b.rats[i];
        if (p.x != q.x || p.y != q.y || p.dirX != q.dirX || p.dirY != q.dirY || p.speed != q.speed || p.pause != q.pause ||
            p.life != q.life || p.phase != q.phase || p.active != q.active)
            return false;
    }
    const LabArt::Rover& p = a.rover;
    const LabArt::Rover& q = b.rover;
    return p.x == q.x && p.y == q.y && p.heading == q.heading && p.turnRate == q.turnRate && p.timer == q.timer &&
           p.mode == q.mode && p.active == q.active && a.ratSpawnTimer == b.ratSpawnTimer && a.rng == b.rng &&
           a.lifetime == b.lifetime;
}

// Two scenes from one generated level run 120 identical frames. Then a gets the raw step and b the
// step it should clamp to, and after 30 frames their state must match. A step of 5 must act as
// 0.1, while a negative, NaN or zero step acts as 0 and must leave positions, lives and timers
// untouched.
TEST(LabCreatures, TheFrameStepIsClampedToZeroToATenthOfASecond) {
    const TileMap map = generateLevel(99, kLabLevel, GeneratorOptions{});
    const Room& start = map.rooms[0];
    struct Case {
        float given;
        float meant;
    };
    const Case cases[] = {{5.0f, 0.1f}, {0.1f, 0.1f}, {-1.0f, 0.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.given);
        Scene a(map);
        Scene b(map);
        const Vec2 centre = cellCentre(start.x + start.w / 2, start.y + start.h / 2);
        // Both scenes see the same 1400 by 800 units around the start room's centre.
        a.area = b.area = lab_test::areaOver(centre.x - 700.0f, centre.y - 400.0f, centre.x + 700.0f, centre.y + 400.0f);
        // Two seconds of life first, so there are rats, a rover and running timers to freeze.
        for (int32_t i = 0; i < 120; ++i) {
            a.art.update(a.view(static_cast<float>(i) / 60.0f, 1.0f / 60.0f));
            b.art.update(b.view(static_cast<float>(i) / 60.0f, 1.0f / 60.0f));
        }
        ASSERT_TRUE(a.art.rover.active);
        // Copy of the state before the 30 frames; the zero-step cases compare against it to show
        // that nothing moved or aged.
        const LabArt frozen = a.art;
        for (int32_t i = 0; i < 30; ++i) {
            // The clock stays at 2.0, so only the step differs between a and b.
            a.art.update(a.view(2.0f, c.given));
            b.art.update(b.view(2.0f, c.meant));
        }
        EXPECT_TRUE(sameState(a.art, b.art));
        if (c.meant == 0.0f) {
            for (size_t i = 0; i < a.art.rats.size(); ++i) {
                EXPECT_EQ(a.art.rats[i].x, frozen.rats[i].x) << "rat " << i;
                EXPECT_EQ(a.art.rats[i].y, frozen.rats[i].y) << "rat " << i;
                EXPECT_EQ(a.art.rats[i].life, frozen.rats[i].life) << "rat " << i;
            }
            EXPECT_EQ(a.art.rover.x, frozen.rover.x);
            EXPECT_EQ(a.art.rover.y, frozen.rover.y);
            EXPECT_EQ(a.art.ratSpawnTimer, frozen.ratSpawnTimer);
            EXPECT_EQ(a.art.lifetime, frozen.lifetime);
        }
    }
}

// A slot that was inactive before an update and active after it counts as one spawn. Each new rat
// must sit 13 units off its cell's centre, toward a wall or void neighbour, and run across that
// offset. Its cell centre must be at least 160 units from the player, and its life must be at
// least 6 and below 12.
TEST(LabCreatures, RatsAppearAgainstAWallAwayFromThePlayers) {
    Scene s(obstacleRoom());
    s.addPlayer(Vec2{7.0f * 40.0f, 3.5f * 40.0f});
    int32_t spawns = 0;
    for (int32_t frame = 0; frame < 3000; ++frame) {
        std::array<uint8_t, LabArt::kRatSlots> wasActive{};
        for (size_t i = 0; i < s.art.rats.size(); ++i) wasActive[i] = s.art.rats[i].active;
        s.art.update(s.view(static_cast<float>(frame) * 0.05f, 0.05f));
        for (size_t i = 0; i < s.art.rats.size(); ++i) {
            const LabArt::Rat& r = s.art.rats[i];
            if (!r.active || wasActive[i]) continue;
            ++spawns;
            const int32_t col = floorCell(r.x);
            const int32_t row = floorCell(r.y);
            const Vec2 c = cellCentre(col, row);
            // Moved 13 units from its cell's centre toward the wall it runs along.
            const int32_t dc = r.x > c.x ? 1 : r.x < c.x ? -1 : 0;
            const int32_t dr = r.y > c.y ? 1 : r.y < c.y ? -1 : 0;
            EXPECT_EQ(std::fabs(r.x - c.x) + std::fabs(r.y - c.y), 13.0f);
            const TileKind beside = s.map.tileAt(col + dc, row + dr);
            EXPECT_TRUE(beside == TileWall || beside == TileVoid) << "col " << col << " row " << row;
            EXPECT_EQ(r.dirX * static_cast<float>(dc) + r.dirY * static_cast<float>(dr), 0.0f) << "it runs along the wall";
            EXPECT_GE(squaredDistance(c, s.players.players[0].position), 160.0f * 160.0f);
            EXPECT_GE(r.life, 6.0f);
            EXPECT_LT(r.life, 12.0f);
        }
    }
    EXPECT_GT(spawns, 20);
}

// The view spans 1386 by 780 units around a room halfway along the main path. At clock 2.0, every
// successful spawn must lie outside the view widened by 20 units on each side, start in a room,
// and have its own cell and the four cells 40 units around it clear.
TEST(LabCreatures, AfterTheFirstMomentsTheRoverTurnsUpOnlyOutOfSight) {
    const TileMap map = generateLevel(4242, kLabLevel, GeneratorOptions{});
    Scene s(map);
    const Room& room = map.rooms[static_cast<size_t>(map.mainPath[map.mainPath.size() / 2])];
    const Vec2 centre = cellCentre(room.x + room.w / 2, room.y + room.h / 2);
    s.area = lab_test::areaOver(centre.x - 693.0f, centre.y - 390.0f, centre.x + 693.0f, centre.y + 390.0f);
    int32_t spawned = 0;
    for (int32_t attempt = 0; attempt < 400; ++attempt) {
        // Each try starts from an inactive rover, so a try that places nothing leaves active at 0
        // and is skipped.
        s.art.rover.active = 0;
        s.art.spawnRover(s.view(2.0f, 0.0f));
        if (!s.art.rover.active) continue;
        ++spawned;
        const Vec2 p{s.art.rover.x, s.art.rover.y};
        const VisibleArea& a = s.area;
        EXPECT_FALSE(a.x0 - 20.0f < p.x && p.x < a.x1 + 20.0f && a.y0 - 20.0f < p.y && p.y < a.y1 + 20.0f)
            << p.x << ", " << p.y << " is in sight";
        EXPECT_GE(s.map.roomAt(p), 0) << "it starts in a room";
        for (const Vec2 o : {Vec2{0.0f, 0.0f}, Vec2{40.0f, 0.0f}, Vec2{-40.0f, 0.0f}, Vec2{0.0f, 40.0f}, Vec2{0.0f, -40.0f}})
            EXPECT_TRUE(LabArt::isClearFloor(s.map, Vec2{p.x + o.x, p.y + o.y})) << "with room to drive";
    }
    EXPECT_GT(spawned, 20);
    // In the first moments of a level it may start right in view.
    bool seenInView = false;
    for (int32_t attempt = 0; attempt < 400 && !seenInView; ++attempt) {
        s.art.rover.active = 0;
        s.art.spawnRover(s.view(0.5f, 0.0f));
        const VisibleArea& a = s.area;
        seenInView = s.art.rover.active && a.x0 < s.art.rover.x && s.art.rover.x < a.x1 && a.y0 < s.art.rover.y && s.art.rover.y < a.y1;
    }
    EXPECT_TRUE(seenInView);
    // The drawing clock wraps round its period and reads small again: a rover lost then still
    // turns up only out of sight, since the art has long left its first moments.
    for (int32_t i = 0; i < 40; ++i) s.art.update(s.view(0.05f * static_cast<float>(i), 0.05f));
    spawned = 0;
    for (int32_t attempt = 0; attempt < 400; ++attempt) {
        s.art.rover.active = 0;
        s.art.spawnRover(s.view(0.5f, 0.0f));
        if (!s.art.rover.active) continue;
        ++spawned;
        const VisibleArea& a = s.area;
        EXPECT_FALSE(a.x0 - 20.0f < s.art.rover.x && s.art.rover.x < a.x1 + 20.0f && a.y0 - 20.0f < s.art.rover.y &&
                     s.art.rover.y < a.y1 + 20.0f)
            << "after a wrap of the clock";
    }
    EXPECT_GT(spawned, 20);
}

// First the rover must appear within 60 frames. Once moved 1801 units right of the view's centre,
// it must be dropped. On the first later frame it is active again, it must lie within 1000 units
// of that centre, and the test ends there; if that never happens within 30 frames, the test fails.
TEST(LabCreatures, TheRoverIsLostFarFromTheViewAndComesBackNearIt) {
    const TileMap map = generateLevel(4242, kLabLevel, GeneratorOptions{});
    Scene s(map);
    const Room& room = map.rooms[0];
    const Vec2 centre = cellCentre(room.x + room.w / 2, room.y + room.h / 2);
    s.area = lab_test::areaOver(centre.x - 693.0f, centre.y - 390.0f, centre.x + 693.0f, centre.y + 390.0f);
    for (int32_t i = 0; i < 60 && !s.art.rover.active; ++i) s.art.update(s.view(static_cast<float>(i) / 60.0f, 1.0f / 60.0f));
    ASSERT_TRUE(s.art.rover.active);
    s.art.rover.x = centre.x + 1801.0f;  // beyond 1800 units of the view's centre
    s.art.rover.y = centre.y;
    // Lost at once; put back (on that frame when a spawn try succeeds) somewhere near the view.
    for (int32_t i = 0; i < 30; ++i) {
        s.art.update(s.view(3.0f + static_cast<float>(i) / 60.0f, 1.0f / 60.0f));
        if (!s.art.rover.active) continue;
        EXPECT_LT(squaredDistance(Vec2{s.art.rover.x, s.art.rover.y}, centre), 1000.0f * 1000.0f) << "frame " << i;
        return;
    }
    ADD_FAILURE() << "the rover never came back";
}

}  // namespace
