// Room markings, the bulbs along the top walls, the corner strings and the high striker's cycle.
#include <gtest/gtest.h>

#include <map>

#include "tests/art/carnival/carnival_fixture.h"

namespace {

using namespace art::carnival;
using carnival_test::CarnivalTest;

// Every room sits at cell (2, 2) and only its size and kind vary, so the functions under test see
// nothing else that differs between cases.
Room sized(int32_t w, int32_t h, uint8_t kind = RoomMain) {
    Room r;
    r.x = 2;
    r.y = 2;
    r.w = w;
    r.h = h;
    r.kind = kind;
    return r;
}

// Each expected radius is 16.8 units per cell of the smaller side until a cap: 3x3 gives 50.4 and
// 16x15 gives 252. For 20x30 the raw 336 is held at the marking's cap of 260, and from 6x12 on the
// star stops at 90.
TEST(CarnivalRoomMarks, MarkingsGrowWithTheSmallerSideUpToTheirCaps) {
    struct Case {
        int32_t w, h;
        float mark, star;
    };
    const Case cases[] = {
        {3, 3, 50.4f, 50.4f}, {10, 4, 67.2f, 67.2f}, {6, 12, 100.8f, 90.0f}, {20, 30, 260.0f, 90.0f}, {16, 15, 252.0f, 90.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(roomMarkRadius(sized(c.w, c.h)), c.mark, 1e-3f) << c.w << "x" << c.h;
        EXPECT_NEAR(sideRoomStarRadius(sized(c.w, c.h)), c.star, 1e-3f) << c.w << "x" << c.h;
    }
}

// A marking is detected only by whether drawRoom emitted any vertices, so a main-path room must
// draw nothing at all, at either size.
TEST_F(CarnivalTest, EveryRoomKindButTheMainPathGetsAFloorMarking) {
    useMap(carnival_test::voidMap(20, 20));
    art::CarnivalArt art;
    const std::map<uint8_t, bool> marked = {{RoomStart, true}, {RoomMain, false}, {RoomSide, true}, {RoomSecret, true}, {RoomLast, true}};
    for (const auto& [kind, expected] : marked) {
        for (const Room& r : {sized(3, 3, kind), sized(14, 9, kind)}) {
            const int32_t vertices = verticesOf([&] { art.drawRoom(view(), r, 0); });
            EXPECT_EQ(vertices > 0, expected) << "kind " << int(kind) << ", " << r.w << "x" << r.h;
        }
    }
}

TEST(CarnivalTopWallBulbs, NarrowRoomsHaveNoneAndADoorBreaksTheString) {
    // These counts are only sampled widths: 3 gives none, 4 gives one, 9 gives three and 14 gives
    // four.
    EXPECT_EQ(topWallSegmentCount(sized(3, 8)), 0);
    EXPECT_EQ(topWallSegmentCount(sized(4, 8)), 1);
    EXPECT_EQ(topWallSegmentCount(sized(9, 8)), 3);
    EXPECT_EQ(topWallSegmentCount(sized(14, 8)), 4);

    // A 9-wide room at x 2 under a wall row 1, with a door in the wall over column 7.
    TileMap m = carnival_test::voidMap(14, 10);
    carnival_test::fillTiles(m, 1, 1, 11, 1, TileWall);
    carnival_test::fillTiles(m, 2, 2, 9, 6, TileFloor);
    carnival_test::setTile(m, 7, 1, TileFloor);
    const Room room = sized(9, 6);
    // Segment 0 and segment 2 have unbroken wall above them. Segment 3 is past the three segments
    // a 9-wide room has, and a 3-wide room has no segment 0.
    EXPECT_TRUE(topWallSegmentHung(m, room, 0));
    EXPECT_FALSE(topWallSegmentHung(m, room, 1)) << "the segment over columns 5 to 7 ends at the door";
    EXPECT_TRUE(topWallSegmentHung(m, room, 2));
    EXPECT_FALSE(topWallSegmentHung(m, room, 3));
    EXPECT_FALSE(topWallSegmentHung(m, sized(3, 6), 0));
}

// The same index and seed are used for the bright, dark and too-small rooms. The only thing that
// can turn strings off is darkness, a width of 5 or a height of 4.
TEST(CarnivalCornerStrings, AboutSevenInTenLargeBrightRoomsHaveThemAndDarkOrSmallOnesNever) {
    int32_t strung = 0;
    for (int32_t i = 0; i < 2000; ++i) {
        Room r = sized(6, 5);
        strung += hasCornerStrings(r, i, 31337u);
        r.dark = 1;
        EXPECT_FALSE(hasCornerStrings(r, i, 31337u));
        EXPECT_FALSE(hasCornerStrings(sized(5, 9), i, 31337u));
        EXPECT_FALSE(hasCornerStrings(sized(9, 4), i, 31337u));
    }
    EXPECT_NEAR(strung / 2000.0, 0.7, 0.04);
}

TEST(CarnivalHighStriker, ThePuckRestsMostOfItsCycleAndOnlyFullStrikesRingTheBell) {
    for (const uint32_t hash : {0u, 7u, 1234567u, 0xffffffffu}) {
        SCOPED_TRACE(hash);
        // The period and offset are rebuilt here from the hash, so each inner loop spans exactly
        // one cycle. For hash 7 the period is 4.5 + 0.6 x 2 = 5.7 s and the offset is 0.91 s.
        const float period = 4.5f + 0.6f * static_cast<float>(hash % 5u);
        const float offset = 0.13f * static_cast<float>(hash % 100u);
        int32_t resting = 0;
        int32_t samples = 0;
        int32_t rung = 0;
        // Cycle by cycle: the bell rings in a cycle exactly when the puck reaches the top.
        for (int32_t n = 1; n < 120; ++n) {
            float peak = 0.0f;
            bool ringing = false;
            for (int32_t i = 0; i < 200; ++i) {
                // Samples sit at the midpoints of 200 equal slices of cycle n.
                const float time = (static_cast<float>(n) + (static_cast<float>(i) + 0.5f) / 200.0f) * period - offset;
                const StrikerState s = strikerState(hash, time);
                peak = std::max(peak, s.height);
                ringing = ringing || s.ringing;
                resting += s.height == 0.0f;
                ++samples;
                EXPECT_GE(s.height, 0.0f);
                EXPECT_LE(s.height, 1.0f);
            }
            // A peak above 0.999 counts as reaching the top, because sampling may miss the exact
            // top by a hair.
            EXPECT_EQ(ringing, peak > 0.999f) << "cycle " << n << " peak " << peak;
            rung += ringing;
        }
        // More than 65 % of the samples must be at rest, and roughly one cycle in three rings,
        // within 0.15.
        EXPECT_GT(static_cast<double>(resting) / samples, 0.65);
        EXPECT_NEAR(rung / 119.0, 1.0 / 3.0, 0.15);
    }
}

}  // namespace
