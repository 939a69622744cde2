// The rules of the carnival's walls: whose canvas a wall shows, its colours, and the chasing
// marquee bulbs with their faulty ones.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/art/carnival/carnival_fixture.h"

namespace {

using namespace art::carnival;
using carnival_test::CarnivalTest;

TEST_F(CarnivalTest, AWallShowsTheCanvasOfARoomBesideItAndIsAFenceOtherwise) {
    TileMap m = carnival_test::voidMap(12, 12);
    testing_support::addSketchRoom(m, 4, 1, 4, 3);  // room 0 above
    testing_support::addSketchRoom(m, 4, 5, 4, 3);  // room 1 below
    useMap(std::move(m));
    const ArtView v = view();
    EXPECT_EQ(nearbyRoom(v, 5, 4), 1) << "between two rooms the one below comes first";
    EXPECT_EQ(nearbyRoom(v, 3, 0), 0) << "a diagonal neighbour counts";
    EXPECT_EQ(nearbyRoom(v, 8, 8), 1);
    EXPECT_EQ(nearbyRoom(v, 2, 2), -1) << "a room two cells away does not";
    EXPECT_EQ(nearbyRoom(v, -1, -1), -1);
}

TEST(CarnivalCanvas, LastAndSecretRoomsHaveTheirOwnColoursAndTheOthersShareThreeSchemes) {
    TileMap m = carnival_test::voidMap(1, 1, 2024u);
    const uint8_t kinds[] = {RoomStart, RoomMain, RoomSide, RoomLast, RoomSecret};
    for (int32_t i = 0; i < 2000; ++i) {
        Room r;
        r.kind = kinds[i % 5];
        m.rooms.push_back(r);
    }
    int32_t counts[3] = {};
    for (int32_t i = 0; i < 2000; ++i) {
        const StripeScheme& s = roomStripeColors(m, i);
        const int32_t scheme = static_cast<int32_t>(&s - kStripeSchemes);
        ASSERT_GE(scheme, 0);
        ASSERT_LT(scheme, 3);
        if (m.rooms[static_cast<size_t>(i)].kind == RoomLast)
            EXPECT_EQ(scheme, 0);
        else if (m.rooms[static_cast<size_t>(i)].kind == RoomSecret)
            EXPECT_EQ(scheme, 1);
        else
            ++counts[scheme];
    }
    EXPECT_NEAR(counts[0] / 1200.0, 0.5, 0.05);
    EXPECT_NEAR(counts[1] / 1200.0, 0.3, 0.05);
    EXPECT_NEAR(counts[2] / 1200.0, 0.2, 0.05);
}

// The bulb lit in a marquee cell at a time, -1 for none, -2 for more than one.
int32_t litBulb(int32_t col, float time, uint32_t wallHash) {
    int32_t lit = -1;
    for (int32_t j = 0; j < 4; ++j)
        if (marqueeBulbLit(col, j, time, wallHash)) lit = lit == -1 ? j : -2;
    return lit;
}

TEST(CarnivalMarquee, OneBulbInFourChasesAlongTheWallAtSevenStepsASecond) {
    const uint32_t sound = 1u;  // 1 mod 9 != 0: no faulty bulb
    ASSERT_EQ(marqueeFaultyBulb(sound), -1);
    for (const int32_t col : {0, 1, 7, 130}) {
        for (int32_t step = 0; step < 60; ++step) {
            const float time = (static_cast<float>(step) + 0.5f) / 7.0f;
            const int32_t lit = litBulb(col, time, sound);
            ASSERT_GE(lit, 0) << "col " << col << " step " << step;
            // The light moves one bulb along with every step, and on into the next cell.
            EXPECT_EQ(lit, litBulb(col, time + 1.0f / 7.0f, sound) == 0 ? 3 : litBulb(col, time + 1.0f / 7.0f, sound) - 1);
            EXPECT_EQ(litBulb(col + 1, time, sound), lit) << "neighbouring cells light the same bulb";
        }
    }
}

TEST(CarnivalMarquee, AFaultyBulbIsDarkFourFifthsOfItsTurns) {
    const uint32_t faulty = 9u * 5u;  // a multiple of 9 whose bits 4-5 pick bulb 2
    ASSERT_EQ(marqueeFaultyBulb(faulty), 2);
    for (const int32_t col : {0, 3, 11}) {
        int32_t turns = 0;
        int32_t litTurns = 0;
        for (int32_t i = 0; i < 200000; ++i) {
            const float time = static_cast<float>(i) * 0.00137f;
            const int32_t chased = litBulb(col, time, 1u);
            const int32_t lit = litBulb(col, time, faulty);
            if (chased != 2) {
                EXPECT_EQ(lit, chased);
                continue;
            }
            ++turns;
            if (lit == 2) ++litTurns;
            else EXPECT_EQ(lit, -1);
        }
        EXPECT_NEAR(static_cast<double>(litTurns) / turns, 0.2, 0.02) << col;
    }
}

}  // namespace
