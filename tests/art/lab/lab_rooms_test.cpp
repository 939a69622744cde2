// What the lab draws for whole rooms: light pools by room size, the containment ring by the size
// of the last room, and the floor cables that run from the equipment's foot to a box inside their
// room.
#include <gtest/gtest.h>

#include "game/level_generator.h"
#include "tests/art/lab/lab_scene.h"

namespace {

using art::LabArt;
using lab_test::boxOf;
using lab_test::Scene;
using testing_support::addSketchRoom;
using testing_support::sketchMap;

constexpr int32_t kLabLevel = 7;

// A floor room of w x h cells of the given kind inside a ring of walls.
TileMap walledRoom(int32_t w, int32_t h, uint8_t kind, uint8_t dark = 0) {
    std::vector<std::string> rows(static_cast<size_t>(h + 2), std::string(static_cast<size_t>(w + 2), '#'));
    for (int32_t r = 1; r <= h; ++r)
        for (int32_t c = 1; c <= w; ++c) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = '.';
    TileMap map = sketchMap(rows, kLabLevel);
    addSketchRoom(map, 1, 1, w, h, kind);
    map.rooms[0].dark = dark;
    return map;
}

size_t glowsOfRoom(Scene& s) {
    setRenderBackend(nullptr);
    beginFrame();
    s.world.deferredGlows.clear();
    s.art.drawRoom(s.view(1.0f), s.map.rooms[0], 0);
    return s.world.deferredGlows.size();
}

TEST(LabRooms, LightPoolsComeOneEveryFiveCellsTwoCellsInFromTheWalls) {
    // The secret room lights every pool and adds five glows of its own (four pulses and its core).
    struct Case {
        int32_t w;
        int32_t h;
        size_t pools;
    };
    const Case cases[] = {{3, 10, 0}, {10, 3, 0}, {4, 4, 1}, {8, 8, 1}, {9, 4, 2}, {13, 13, 4}, {14, 9, 6}};
    for (const Case& c : cases) {
        Scene s(walledRoom(c.w, c.h, RoomSecret));
        EXPECT_EQ(glowsOfRoom(s), c.pools + 5) << c.w << " x " << c.h;
    }
}

TEST(LabRooms, ADarkRoomHasNoLightPoolsButKeepsItsDecorations) {
    Scene dark(walledRoom(14, 9, RoomSecret, 1));
    EXPECT_EQ(glowsOfRoom(dark), 5u);
    Scene lit(walledRoom(14, 9, RoomSecret, 0));
    EXPECT_EQ(glowsOfRoom(lit), 11u);
}

TEST(LabRooms, PoolsOutOfSightAreLeftOut) {
    Scene s(walledRoom(30, 30, RoomSecret));
    const size_t all = glowsOfRoom(s);
    // A view of the room's top-left corner only: pools farther than 120 units out are skipped.
    s.area = lab_test::areaOver(0.0f, 0.0f, 200.0f, 200.0f);
    const size_t some = glowsOfRoom(s);
    EXPECT_EQ(all, 36u + 5u);
    EXPECT_LT(some, all);
    EXPECT_GT(some, 5u);
}

TEST(LabRooms, TheContainmentRingGrowsWithTheLastRoom) {
    struct Case {
        int32_t w;
        int32_t h;
        float radius;
    };
    const Case cases[] = {{6, 20, 110.0f}, {20, 8, 110.0f}, {9, 9, 130.0f}, {10, 12, 150.0f}, {13, 20, 210.0f}, {14, 14, 230.0f}, {30, 40, 230.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        Scene s(walledRoom(c.w, c.h, RoomLast));
        EXPECT_EQ(LabArt::containmentRadius(s.map.rooms[0]), c.radius);
        const Capture cap = capture(s.world, [&] { s.art.drawRoom(s.view(0.0f), s.map.rooms[0], 0); });
        const lab_test::ColourBox band = boxOf(cap, withAlpha(0xff2ab4d9u, 0.26f));
        const float centreX = (1.0f + static_cast<float>(c.w) * 0.5f) * 40.0f;
        EXPECT_NEAR(band.x1 - centreX, c.radius + 7.0f, 0.01f) << "a band 14 units wide on the radius";
        EXPECT_NEAR(centreX - band.x0, c.radius + 7.0f, 0.05f);
    }
}

TEST(LabRooms, FloorCablesRunFromTheEquipmentToABoxInsideTheirRoom) {
    int32_t cables = 0;
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        Scene s(generateLevel(seed, kLabLevel, GeneratorOptions{}));
        s.art.layoutRooms(s.map);
        for (const LabArt::EquipmentItem& item : s.art.equipment) {
            const Room& room = s.map.rooms[static_cast<size_t>(item.room)];
            const Vec2 end = LabArt::cableEnd(room, item);
            EXPECT_GE(end.x, static_cast<float>(room.x) * 40.0f + 14.0f) << "seed " << seed;
            EXPECT_LE(end.x, static_cast<float>(room.x + room.w) * 40.0f - 14.0f) << "seed " << seed;
            EXPECT_GT(end.y, item.y) << "on the floor, below the wall";
            // The junction box is drawn around that end.
            const Capture cap = capture(s.world, [&] { LabArt::drawEquipmentCable(s.view(), room, item); });
            const lab_test::ColourBox box = boxOf(cap, 0xff2c2f2au);
            EXPECT_FLOAT_EQ((box.x0 + box.x1) * 0.5f, end.x);
            EXPECT_FLOAT_EQ((box.y0 + box.y1) * 0.5f, end.y);
            // It leaves from the equipment's foot: the first segment's first two corners lie either
            // side of the start point.
            const float sx = (item.hash & 8u) ? item.x0 + 8.0f : item.x1 - 8.0f;
            const int32_t first = cap.firstOf(0xff181916u);
            ASSERT_GE(first, 0);
            const Vertex2D& a = cap.vertices[static_cast<size_t>(first)];
            const Vertex2D& b = cap.vertices[static_cast<size_t>(first) + 1];
            EXPECT_NEAR((a.x + b.x) * 0.5f, sx, 1e-3f) << "seed " << seed;
            EXPECT_NEAR((a.y + b.y) * 0.5f, item.y + 4.0f, 1e-3f) << "seed " << seed;
            ++cables;
        }
    }
    EXPECT_GT(cables, 50);
}

}  // namespace
