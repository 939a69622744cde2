/*
 * Tests the ambient effects record of a level. It covers binding to a theme and map, resets on a
 * change, the clamped frame step, reading void cells, drawing random void spots, judging nearness
 * to rooms, and the spark showers, explosion queue and room flicker it drives. Most tests build
 * the small map below and call update once, with a zero step, to bind the record. They then set or
 * read its public fields directly to check one behaviour.
 */
#include "world/ambient_effects.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/level_theme.h"

namespace {

// A 10 x 8 level: void everywhere but a floor room at cells (3..5, 2..4) and one wall cell.
TileMap smallMap(uint32_t seed = 77, int32_t level = 1) {
    TileMap map;
    // Cells are 40 units, so the floor block covers x 120..240 and y 80..200, and the wall cell
    // (8, 7) covers x 320..360 and y 280..320.
    map.allocate(10, 8);
    map.seed = seed;
    map.level = level;
    for (int32_t r = 2; r <= 4; ++r)
        for (int32_t c = 3; c <= 5; ++c) map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = TileFloor;
    map.tiles[static_cast<size_t>(map.cellIndex(8, 7))] = TileWall;
    Room room;
    room.x = 3;
    room.y = 2;
    room.w = 3;
    room.h = 3;
    // The room matches the floor block, so nearRoom and the flicker see the same area that
    // isVoidAround reads as non-void.
    map.rooms.push_back(room);
    return map;
}

// Left, top, right and bottom: exactly the 400 x 320 of the map, so no part of the level lies
// outside the view.
const ViewRect kView{0.0f, 0.0f, 400.0f, 320.0f};
const std::vector<Vec2> kNoSpots;

// Repeats the xorshift step (shifts 13, 17, 5) that the record's rng is checked against, so a test
// can count steps from the state change alone.
uint32_t xorshiftSteps(uint32_t x, int32_t steps) {
    for (int32_t i = 0; i < steps; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
    }
    return x;
}

}  // namespace

TEST(AmbientEffects, FirstUpdateResetsAndKeepsTheRandomState) {
    const TileMap map = smallMap();
    AmbientEffects a;
    // A leftover spark from before binding must be cleared by the first update.
    a.sparks.push_back(AmbientSpark{{1, 1}, {0, 0}, 5.0f, 5.0f, kWhite});
    a.update(0.0f, levelTheme(1), map, kView, kNoSpots);
    EXPECT_TRUE(a.sparks.empty()) << "a fresh record is unbound, so even level 1 resets";
    // With a zero step the timers keep their reset values: 1 s to the first spark shower, 9 s on
    // the flicker timer, 4 s to a chase and 2 s to a fire.
    EXPECT_FLOAT_EQ(a.sparkTimer, 1.0f);
    EXPECT_FLOAT_EQ(a.flickerTimer, 9.0f);
    EXPECT_FLOAT_EQ(a.chaseTimer, 4.0f);
    EXPECT_FLOAT_EQ(a.fireTimer, 2.0f);
    EXPECT_EQ(a.rng, 0x9E3779B9u);
    // The record points at the theme entry and the map it was given, while level and seed are kept
    // as values to notice a change.
    EXPECT_EQ(a.boundTheme, &levelTheme(1));
    EXPECT_EQ(a.map, &map);
    EXPECT_EQ(a.boundLevel, 1);
    EXPECT_EQ(a.boundSeed, 77u);
}

TEST(AmbientEffects, FrameStepIsClampedToATenthOfASecond) {
    const TileMap map = smallMap();
    AmbientEffects a;
    a.update(0.5f, levelTheme(1), map, kView, kNoSpots);
    // The 0.5 s step is clamped to 0.1 s, so the timer falls from 1.0 to 0.9.
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.9f);
    a.update(-1.0f, levelTheme(1), map, kView, kNoSpots);
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.9f) << "a clock that went back updates with 0";
}

TEST(AmbientEffects, ChangeOfThemeSeedOrLevelResets) {
    const TileMap first = smallMap(77, 1);
    const TileMap sameRowNextLoop = smallMap(77, 11);  // the same theme row and seed
    const TileMap otherSeed = smallMap(78, 11);
    AmbientEffects a;
    a.update(0.05f, levelTheme(1), first, kView, kNoSpots);
    a.update(0.05f, levelTheme(1), first, kView, kNoSpots);
    // Two steps of 0.05 s from the reset value 1.0.
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.9f) << "no reset while bound to the same level";
    a.update(0.05f, levelTheme(11), sameRowNextLoop, kView, kNoSpots);
    // Level 11 shares level 1's theme row and seed but not its level number, so the record resets
    // to 1.0 and then steps to 0.95.
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.95f);
    a.update(0.05f, levelTheme(11), otherSeed, kView, kNoSpots);
    // Only the seed differs: the record resets again, and 1.0 minus 0.05 gives 0.95.
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.95f);
    a.update(0.05f, levelTheme(4), otherSeed, kView, kNoSpots);
    EXPECT_FLOAT_EQ(a.sparkTimer, 0.95f) << "another theme entry resets too";
}

TEST(AmbientEffects, IsVoidAroundReadsTheSquareOfCells) {
    const TileMap map = smallMap();
    AmbientEffects a;
    a.update(0.0f, levelTheme(1), map, kView, kNoSpots);
    struct Case {
        Vec2 point;
        int32_t radius;
        bool expected;
    };
    // A point's cell is its coordinates divided by 40 and floored, and radius r reads the (2r + 1)
    // x (2r + 1) square around that cell. Cells outside the map count as void.
    const Case cases[] = {
        {{100.0f, 100.0f}, 0, true},    // cell (2, 2) alone is void
        {{100.0f, 100.0f}, 1, false},   // its neighbour (3, 2) is floor
        {{139.9f, 60.0f}, 0, true},     // cell (3, 1)
        {{120.0f, 80.0f}, 0, false},    // exactly on the corner of cell (3, 2)
        {{-5.0f, 100.0f}, 0, true},     // left of the map: void
        {{-30.0f, 100.0f}, 3, true},    // columns -4..2 of rows 0..5: nothing but void
        {{-30.0f, 100.0f}, 4, false},   // column 3 reaches the room
        {{345.0f, 285.0f}, 0, false},   // the wall cell (8, 7)
        {{385.0f, 325.0f}, 0, true},    // below and right of the map
    };
    for (const Case& c : cases)
        EXPECT_EQ(a.isVoidAround(c.point, c.radius), c.expected) << c.point.x << ", " << c.point.y << " r " << c.radius;
}

TEST(AmbientEffects, RandomVoidSpotGivesUpAfterTwentyDraws) {
    TileMap map = smallMap();
    for (TileKind& t : map.tiles) t = TileFloor;  // nowhere void
    AmbientEffects a;
    a.update(0.0f, levelTheme(1), map, kView, kNoSpots);
    const uint32_t before = a.rng;
    Vec2 out{-7.0f, -9.0f};
    // A negative margin shrinks the view. With every cell floor, all 20 draws fail, so the call
    // returns false and leaves out as it was.
    EXPECT_FALSE(a.randomVoidSpot(out, -40.0f, 0));
    EXPECT_EQ(out.x, -7.0f);
    EXPECT_EQ(out.y, -9.0f);
    // The rng must sit exactly 20 xorshift steps past where it was, which pins down how much
    // drawing was done.
    EXPECT_EQ(a.rng, xorshiftSteps(before, 20));
}

TEST(AmbientEffects, RandomVoidSpotStaysInTheGrownViewAndFindsVoid) {
    const TileMap map = smallMap();
    AmbientEffects a;
    // The view spans x 100..300 and y 50..250; grown by the 30 margin it spans x 70..330 and y
    // 20..280, the bounds checked below. Calls that find no void are skipped.
    a.update(0.0f, levelTheme(1), map, ViewRect{100.0f, 50.0f, 300.0f, 250.0f}, kNoSpots);
    for (int32_t i = 0; i < 200; ++i) {
        Vec2 p;
        if (!a.randomVoidSpot(p, 30.0f, 0)) continue;
        EXPECT_GE(p.x, 70.0f);
        EXPECT_LT(p.x, 330.0f);
        EXPECT_GE(p.y, 20.0f);
        EXPECT_LT(p.y, 280.0f);
        EXPECT_TRUE(a.isVoidAround(p, 0));
    }
}

TEST(AmbientEffects, NearRoomComparesStrictly) {
    const TileMap map = smallMap();
    AmbientEffects a;
    EXPECT_FALSE(a.nearRoom(Rect{0, 0, 1000, 1000})) << "unbound: no map, no rooms";
    a.update(0.0f, levelTheme(1), map, kView, kNoSpots);
    // The room (3, 2, 3, 3) grown by a cell and 26 units spans x 54..306, y 14..266.
    EXPECT_FALSE(a.nearRoom(Rect{306.0f, 100.0f, 10.0f, 10.0f}));  // touching the right edge
    EXPECT_TRUE(a.nearRoom(Rect{305.9f, 100.0f, 10.0f, 10.0f}));
    EXPECT_FALSE(a.nearRoom(Rect{44.0f, 100.0f, 10.0f, 10.0f}));   // touching the left edge
    EXPECT_TRUE(a.nearRoom(Rect{44.0f, 100.0f, 10.1f, 10.0f}));
    EXPECT_FALSE(a.nearRoom(Rect{100.0f, 266.0f, 10.0f, 10.0f}));
    EXPECT_TRUE(a.nearRoom(Rect{100.0f, 265.5f, 10.0f, 10.0f}));
    EXPECT_FALSE(a.nearRoom(Rect{100.0f, 4.0f, 10.0f, 10.0f}));
    TileMap empty;
    a.update(0.0f, levelTheme(1), empty, kView, kNoSpots);
    // An empty map has no rooms, so even a huge rect is not near.
    EXPECT_FALSE(a.nearRoom(Rect{-1e6f, -1e6f, 2e6f, 2e6f}));
}

TEST(AmbientEffects, SparkShowersNeverPassTwoHundred) {
    const TileMap map = smallMap();
    const std::vector<Vec2> spots{{160.0f, 100.0f}, {200.0f, 140.0f}};
    AmbientEffects a;
    size_t showers = 0;
    for (int32_t frame = 0; frame < 2000; ++frame) {
        // Theme 4 shows sparks at the given spots, and 2000 steps of 0.1 s make 200 s of play.
        a.update(0.1f, levelTheme(4), map, kView, spots);
        // A shower's flash is added after the old ones aged, so only a new one has its full life.
        if (!a.flashes.empty() && a.flashes.back().life == 0.12f) ++showers;
        // The cap holds after every step, and every live spark keeps a life in (0, maxLife].
        EXPECT_LE(a.sparks.size(), kMaxAmbientSparks);
        for (const AmbientSpark& s : a.sparks) {
            EXPECT_GT(s.life, 0.0f);
            EXPECT_LE(s.life, s.maxLife);
        }
    }
    EXPECT_GT(showers, 50u);
    // Nearly full: a shower adds only what fits, and its flash all the same.
    a.sparks.assign(kMaxAmbientSparks - 3, AmbientSpark{{0, 0}, {0, 0}, 10.0f, 10.0f, kWhite});
    a.flashes.clear();
    a.sparkTimer = 0.0f;
    // A zero timer starts a shower within this zero step, and only 3 of its sparks fit.
    a.update(0.0f, levelTheme(4), map, kView, spots);
    EXPECT_EQ(a.sparks.size(), kMaxAmbientSparks);
    ASSERT_EQ(a.flashes.size(), 1u);
    EXPECT_EQ(a.flashes[0].color, 0xFFFFF3CFu);
    a.sparkTimer = 0.0f;
    // The list is full now, so no spark fits, yet a second flash is still added.
    a.update(0.0f, levelTheme(4), map, kView, spots);
    EXPECT_EQ(a.sparks.size(), kMaxAmbientSparks);
    EXPECT_EQ(a.flashes.size(), 2u) << "the flash comes even when no spark fits";
}

TEST(AmbientEffects, SparkShowerMakesSevenToThirteenRisingSparksAtOneSpot) {
    const TileMap map = smallMap();
    const std::vector<Vec2> spots{{160.0f, 100.0f}, {200.0f, 140.0f}, {240.0f, 100.0f}};
    AmbientEffects a;
    a.update(0.0f, levelTheme(7), map, kView, spots);
    for (int32_t trial = 0; trial < 300; ++trial) {
        a.sparks.clear();
        a.sparkTimer = 0.0f;
        // Each trial clears the sparks and zeros the timer, so one zero step makes exactly one
        // fresh shower.
        a.update(0.0f, levelTheme(7), map, kView, spots);
        ASSERT_GE(a.sparks.size(), 7u);
        ASSERT_LE(a.sparks.size(), 13u);
        const Vec2 spot = a.sparks.front().pos;
        for (const AmbientSpark& s : a.sparks) {
            EXPECT_EQ(s.pos.x, spot.x);
            EXPECT_EQ(s.pos.y, spot.y);
            // Rising means a negative y speed of about 40 or more.
            EXPECT_LT(s.vel.y, -39.9f);
            EXPECT_GE(s.life, 0.35f);
            EXPECT_LE(s.life, 0.8f);
        }
        // The timer is rearmed for the next shower at 0.5 to 2.4 s.
        EXPECT_GE(a.sparkTimer, 0.5f);
        EXPECT_LE(a.sparkTimer, 2.4f);
    }
}

TEST(AmbientEffects, TrenchesShowNoSparks) {
    const TileMap map = smallMap();
    const std::vector<Vec2> spots{{160.0f, 100.0f}};
    AmbientEffects a;
    a.update(0.0f, levelTheme(2), map, kView, spots);
    a.sparkTimer = 0.0f;
    // Even with a spot and a due timer, theme 2 starts no shower and no flash.
    a.update(0.1f, levelTheme(2), map, kView, spots);
    EXPECT_TRUE(a.sparks.empty());
    EXPECT_TRUE(a.flashes.empty());
}

TEST(AmbientEffects, ExplosionsKeepTheNewestForty) {
    AmbientEffects a;
    // 45 explosions into a queue of 40 push out the first five, those at x 0..4.
    for (int32_t i = 0; i < 45; ++i) a.addExplosion({static_cast<float>(i), 0.0f}, 1.0f, 3);
    ASSERT_EQ(a.explosions.size(), kMaxTrenchExplosions);
    EXPECT_EQ(a.explosions.front().pos.x, 5.0f);
    EXPECT_EQ(a.explosions.back().pos.x, 44.0f);
    EXPECT_EQ(a.explosions.back().seed, a.rng) << "the seed is the state of its own draw";
    // Successive draws give different seeds.
    EXPECT_NE(a.explosions[0].seed, a.explosions[1].seed);
}

TEST(AmbientEffects, ComplexFlickersOnlyLitRoomsInView) {
    TileMap map = smallMap();
    Room dark = map.rooms[0];
    dark.dark = 1;
    Room far = map.rooms[0];
    far.x = 200;  // far outside the view
    // With the dark room inserted first, the lit room in view is index 1 and the far room is index
    // 2, so only index 1 may flicker.
    map.rooms.insert(map.rooms.begin(), dark);
    map.rooms.push_back(far);  // the lit room in view is index 1
    AmbientEffects a;
    a.update(0.0f, levelTheme(1), map, kView, kNoSpots);
    for (int32_t flickers = 0; flickers < 20;) {
        // Steps of 0.0625 s are exact in binary, so ages add up without rounding.
        a.update(0.0625f, levelTheme(1), map, kView, kNoSpots);
        if (a.flickerRoom == -1) continue;
        EXPECT_EQ(a.flickerRoom, 1);
        // A new flicker rearms the timer to 16..34 s.
        EXPECT_GE(a.flickerTimer, 16.0f);
        EXPECT_LE(a.flickerTimer, 34.0f);
        ++flickers;
        int32_t frames = 0;
        while (a.flickerRoom != -1) {
            a.update(0.0625f, levelTheme(1), map, kView, kNoSpots);
            ++frames;
        }
        // 21 x 0.0625 = 1.3125 is the first age past 1.3; 20 steps give only 1.25.
        EXPECT_EQ(frames, 21) << "the flicker lasts until its age exceeds 1.3 s";
    }
}
