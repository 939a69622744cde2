// The asteroid colony's level analysis: cell records of corridors and walls, the padded distance
// grids, where the landing pad, buildings and craters go, the ground, and the planet's spot.
#include <algorithm>

#include "game/level_generator.h"
#include "tests/art/asteroid/asteroid_fixture.h"

namespace {

using art::AsteroidArt;
using asteroid_test::addRoom;
using testing_support::sketchMap;

class AsteroidAnalysis : public asteroid_test::AsteroidFixture {};

// A lit start room (left) and a dark main-path room (right) joined by a corridor along row 2; a
// lone wall column at the right edge touches nothing open.
TileMap twoRooms() {
    TileMap map = sketchMap({
                                "##############",
                                "#...#####...##",
                                "#...........##",
                                "#...#####...##",
                                "##############",
                            },
                            10);
    addRoom(map, 1, 1, 3, 3, RoomStart, 0);
    addRoom(map, 9, 1, 3, 3, RoomMain, 1);
    map.corridors.push_back(Corridor{4, 2, 5, 1});
    map.mainPath = {0, 1};
    return map;
}

TEST_F(AsteroidAnalysis, CorridorCellsKnowTheirLanesEndsAndJambs) {
    const TileMap map = twoRooms();
    analyse(map);
    for (int32_t c = 4; c <= 8; ++c) {
        const AsteroidArt::TileInfo& t = art.infoAt(c, 2);
        EXPECT_EQ(t.zone, 3) << c;
        EXPECT_EQ(t.horizontal, 1) << c;
        EXPECT_EQ(t.across, 0) << c;
        EXPECT_EQ(t.endLight, c == 4 ? 1 : c == 8 ? 2 : 0) << c;
    }
    struct Jamb {
        int32_t c, r, light;
    };
    for (const Jamb j : {Jamb{4, 1, 1}, Jamb{4, 3, 1}, Jamb{8, 1, 2}, Jamb{8, 3, 2}}) {
        const AsteroidArt::TileInfo& t = art.infoAt(j.c, j.r);
        EXPECT_EQ(t.wallKind, 5) << j.c << "," << j.r;
        EXPECT_EQ(t.zone, j.light) << j.c << "," << j.r;
        EXPECT_EQ(t.endLight, j.light) << j.c << "," << j.r;
    }
    EXPECT_EQ(art.infoAt(2, 2).zone, 1);  // lit room floor
    EXPECT_EQ(art.infoAt(10, 2).zone, 2);  // dark room floor
}

TEST_F(AsteroidAnalysis, WallsTakeTheirLookFromWhatIsBesideThem) {
    const TileMap map = twoRooms();
    analyse(map);
    struct Case {
        int32_t c, r, zone, wallKind;
        const char* what;
    };
    const Case cases[] = {
        {0, 0, 1, 1, "lit-room wall on the map's border touches void"},
        {2, 0, 1, 1, "lit-room wall on the top edge"},
        {1, 4, 1, 1, "lit-room wall on the bottom edge"},
        {6, 1, 3, 4, "corridor wall"},
        {12, 2, 2, 3, "dark-room wall"},
        {13, 2, 0, 4, "a wall with only walls and void about it"},
    };
    for (const Case& k : cases) {
        const AsteroidArt::TileInfo& t = art.infoAt(k.c, k.r);
        EXPECT_EQ(t.zone, k.zone) << k.what;
        EXPECT_EQ(t.wallKind, k.wallKind) << k.what;
    }
    EXPECT_EQ(art.infoAt(6, 1).horizontal, 1) << "corridor floor lies below it";
    EXPECT_EQ(art.infoAt(6, 0).wallKind, 4);
    EXPECT_EQ(art.infoAt(6, 0).horizontal, 0) << "nothing of the corridor touches its column's row above or below";
    // Outside the map every record reads as zero.
    EXPECT_EQ(art.infoAt(-1, 0).wallKind, 0);
    EXPECT_EQ(art.infoAt(0, 99).zone, 0);
}

TEST_F(AsteroidAnalysis, AShortWideCorridorBetweenRoomsAboveAndBelowIsVertical) {
    TileMap map = sketchMap({
                                "######",
                                "#....#",
                                "#....#",
                                "#....#",
                                "######",
                            },
                            10);
    addRoom(map, 1, 1, 4, 1, RoomMain, 1);  // dark
    addRoom(map, 1, 3, 4, 1, RoomSide);     // lit
    map.corridors.push_back(Corridor{1, 2, 4, 1});
    map.mainPath = {0};
    analyse(map);
    for (int32_t c = 1; c <= 4; ++c) {
        const AsteroidArt::TileInfo& t = art.infoAt(c, 2);
        EXPECT_EQ(t.horizontal, 0) << c;
        EXPECT_EQ(t.across, c - 3) << c;
        EXPECT_EQ(t.endLight, 1) << "one cell long: the end room below wins, col " << c;
    }
}

TEST_F(AsteroidAnalysis, ACorridorEndIntoNoRoomLeavesItsWallsToTheWallPass) {
    TileMap map = sketchMap({
                                "#######",
                                "#..####",
                                "#......",
                                "#..####",
                                "#######",
                            },
                            10);
    addRoom(map, 1, 1, 2, 3, RoomSide);
    map.corridors.push_back(Corridor{3, 2, 4, 1});
    map.mainPath = {0};
    analyse(map);
    EXPECT_EQ(art.infoAt(3, 1).wallKind, 5);
    EXPECT_EQ(art.infoAt(3, 3).wallKind, 5);
    EXPECT_EQ(art.infoAt(6, 1).wallKind, 4);
    EXPECT_EQ(art.infoAt(6, 3).wallKind, 4);
    EXPECT_EQ(art.infoAt(6, 2).endLight, 0);
}

TEST_F(AsteroidAnalysis, ChamferStepsCountTwoStraightAndThreeDiagonalAndSaturate) {
    TileMap map = sketchMap({"."}, 10);  // one level cell: padded grid 37 x 37
    analyse(map);
    auto level = [&](int32_t c, int32_t r) { return static_cast<int32_t>(art.levelDistance[static_cast<size_t>(art.paddedIndex(c, r))]); };
    EXPECT_EQ(level(0, 0), 0);
    EXPECT_EQ(level(1, 0), 2);
    EXPECT_EQ(level(0, -5), 10);
    EXPECT_EQ(level(1, 1), 3);
    EXPECT_EQ(level(3, 2), 8);  // two diagonal steps and one straight
    EXPECT_EQ(level(-18, -18), 54);
    // A grid with no source stays at 255 everywhere.
    std::vector<uint8_t> empty(art.levelDistance.size(), 255);
    art.chamferDistance(empty);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t v) { return v == 255; }));
    // Far from a source the distance saturates instead of wrapping.
    std::vector<uint8_t> corner(art.levelDistance.size(), 255);
    corner[0] = 200;
    art.chamferDistance(corner);
    EXPECT_EQ(corner[static_cast<size_t>(36 * 37 + 36)], 255);
    EXPECT_EQ(corner[1], 202);
}

TEST_F(AsteroidAnalysis, TheLevelSeedAloneSetsTheGenerator) {
    // With no ground anywhere every one of the five first-frame spawns spends its 24 attempts of
    // two draws, so the generator ends 240 steps after the reseed.
    auto stepped = [](uint32_t x, int32_t steps) {
        for (int32_t i = 0; i < steps; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
        }
        return x;
    };
    for (const uint32_t seed : {0u, 1u, 0xDEADBEEFu}) {
        TileMap map;
        map.seed = seed;
        AsteroidArt fresh;
        fresh.analyseLevel(viewOf(map, Vec2{}));
        const uint32_t reseeded = 0x9E3779B9u ^ (1u + seed * 2654435761u);
        if (seed == 0) {
            EXPECT_EQ(reseeded, 0x9E3779B8u);
        }
        EXPECT_EQ(fresh.rng, stepped(reseeded, 240)) << seed;
        EXPECT_TRUE(fresh.rovers.empty());
        EXPECT_TRUE(fresh.walkers.empty());
    }
}

// A 5 x 5 start room walled in at the middle of a 21 x 21 map: the free spots nearest its centre
// lie eight cells above it and eight to the left and right, all at the same distance.
TEST_F(AsteroidAnalysis, ThePadGoesToTheFirstOfEquallyNearSpots) {
    std::vector<std::string> rows(21, std::string(21, ' '));
    for (int32_t r = 7; r <= 13; ++r)
        for (int32_t c = 7; c <= 13; ++c) rows[static_cast<size_t>(r)][static_cast<size_t>(c)] = r == 7 || r == 13 || c == 7 || c == 13 ? '#' : '.';
    TileMap map = sketchMap(rows, 10);
    addRoom(map, 8, 8, 5, 5, RoomStart, 0);
    map.mainPath = {0};
    analyse(map);
    ASSERT_GE(art.padIndex, 0);
    const AsteroidArt::SurfaceItem& pad = art.items[static_cast<size_t>(art.padIndex)];
    EXPECT_EQ(pad.kind, AsteroidArt::Pad);
    EXPECT_EQ(pad.col, 8);
    EXPECT_EQ(pad.row, 0);
    EXPECT_EQ(pad.hash, hash3(8, 0, static_cast<int32_t>(map.seed)));
    // The pad and the three rows above it are taken.
    for (int32_t r = -3; r <= 4; ++r)
        for (int32_t c = 8; c <= 12; ++c) EXPECT_EQ(art.occupancy[static_cast<size_t>(art.paddedIndex(c, r))], 1) << c << "," << r;
}

TEST_F(AsteroidAnalysis, WithoutRoomsThereIsNoPadAndAnEmptyPathStartsAtRoomZero) {
    const std::vector<std::string> rows = {
        "#####",
        "#...#",
        "#...#",
        "#####",
    };
    TileMap roomless = sketchMap(rows, 10);
    roomless.mainPath = {0};  // names a room the map does not have
    analyse(roomless);
    EXPECT_EQ(art.padIndex, -1);
    EXPECT_TRUE(std::none_of(art.items.begin(), art.items.end(), [](const AsteroidArt::SurfaceItem& i) { return i.kind == AsteroidArt::Pad; }));

    TileMap oneRoom = sketchMap(rows, 10);
    addRoom(oneRoom, 1, 1, 3, 2, RoomStart, 0);
    AsteroidArt other;
    other.analyseLevel(viewOf(oneRoom, Vec2{100.0f, 60.0f}));
    EXPECT_GE(other.padIndex, 0) << "an empty main path starts at room 0";
}

// What must hold of every generated level: items keep their clearances and never overlap, the
// order is craters first then by bottom edge, the pad index is right, and the ground is solid
// near the settlement and open far from it.
TEST_F(AsteroidAnalysis, GeneratedLevelsKeepTheSurfaceInvariants) {
    for (const uint32_t seed : {1234u, 98765u, 7u, 0xC0FFEEu}) {
        const TileMap map = generateLevel(seed, 10, GeneratorOptions{});
        AsteroidArt a;
        const Vec2 centre{static_cast<float>(map.width) * 20.0f, static_cast<float>(map.height) * 20.0f};
        a.analyseLevel(viewOf(map, centre));
        SCOPED_TRACE(seed);
        ASSERT_EQ(a.tileInfo.size(), static_cast<size_t>(map.width * map.height));
        ASSERT_EQ(a.paddedWidth, map.width + 36);

        std::vector<int32_t> owner(a.occupancy.size(), -1);
        int32_t pads = 0;
        bool seenInstallation = false;
        int32_t lastBottom = -1000000;
        for (size_t i = 0; i < a.items.size(); ++i) {
            const AsteroidArt::SurfaceItem& it = a.items[i];
            const bool crater = it.kind == AsteroidArt::Crater;
            if (crater) {
                EXPECT_FALSE(seenInstallation) << "a crater after an installation at " << i;
            } else if (!seenInstallation) {
                seenInstallation = true;
                lastBottom = -1000000;
            }
            EXPECT_GE(it.row + it.height, lastBottom) << "out of order at " << i;
            lastBottom = it.row + it.height;
            if (it.kind == AsteroidArt::Pad) {
                ++pads;
                EXPECT_EQ(a.padIndex, static_cast<int32_t>(i));
            }
            const uint8_t minDistance = crater ? 2 : 3;
            const uint8_t mark = crater ? 2 : it.kind == AsteroidArt::Boulders ? 3 : 1;
            for (int32_t r = it.row - 1; r <= it.row + it.height; ++r) {
                for (int32_t c = it.col - 1; c <= it.col + it.width; ++c) {
                    const int32_t p = a.paddedIndex(c, r);
                    ASSERT_GE(p, 0) << "item " << i << " reaches past the grids";
                    EXPECT_GE(a.levelDistance[static_cast<size_t>(p)], minDistance) << "item " << i;
                    const bool inside = r >= it.row && r < it.row + it.height && c >= it.col && c < it.col + it.width;
                    if (!inside) continue;
                    EXPECT_EQ(a.occupancy[static_cast<size_t>(p)], mark) << "item " << i;
                    EXPECT_EQ(owner[static_cast<size_t>(p)], -1) << "items " << owner[static_cast<size_t>(p)] << " and " << i << " overlap";
                    owner[static_cast<size_t>(p)] = static_cast<int32_t>(i);
                }
            }
        }
        EXPECT_LE(pads, 1);
        if (pads == 0) {
            EXPECT_EQ(a.padIndex, -1);
        }
        EXPECT_GT(a.items.size(), 10u) << "a level is surrounded by installations and craters";

        for (int32_t r = -18; r < map.height + 18; ++r) {
            for (int32_t c = -18; c < map.width + 18; ++c) {
                const uint8_t s = a.settlementDistance[static_cast<size_t>(a.paddedIndex(c, r))];
                const float g = a.groundAt(c, r);
                if (s <= 7) {
                    EXPECT_EQ(g, 1.0f) << c << "," << r;
                } else if (s >= 21) {
                    EXPECT_EQ(g, 0.0f) << c << "," << r;
                }
            }
        }
        EXPECT_EQ(a.groundAt(-19, 0), 0.0f);
        EXPECT_EQ(a.groundAt(0, map.height + 18), 0.0f);
        EXPECT_FALSE(a.isOpenGround(Vec2{20.0f + 40.0f * static_cast<float>(map.rooms[0].x), 20.0f + 40.0f * static_cast<float>(map.rooms[0].y)}, 0.0f))
            << "the level itself is never open ground";
    }
}

TEST_F(AsteroidAnalysis, ThePlanetTakesOpenSkyAndKeepsItsPlaceOverSolidGround) {
    // Over the middle of a wide floor no spot is open: the planet keeps its default place.
    const TileMap map = sketchMap(std::vector<std::string>(40, std::string(60, '.')), 10);
    AsteroidArt solid;
    const Vec2 inside{1200.0f, 800.0f};
    solid.analyseLevel(viewOf(map, inside));
    EXPECT_FLOAT_EQ(solid.planetPos.x, 0.76f);
    EXPECT_FLOAT_EQ(solid.planetPos.y, 0.26f);
    EXPECT_FLOAT_EQ(solid.planetAnchor.x, inside.x);

    // Far out in space every spot is open: the first spot high up near the middle wins, never a
    // top corner.
    AsteroidArt open;
    open.analyseLevel(viewOf(map, Vec2{-5000.0f, -5000.0f}));
    EXPECT_NE(open.planetPos.x, 0.76f);
    EXPECT_LT(open.planetPos.y, 0.12f);
    EXPECT_FALSE(open.planetPos.x < 0.3f && open.planetPos.y < 0.24f);
    EXPECT_FALSE(open.planetPos.x > 0.74f && open.planetPos.y < 0.3f);
}

}  // namespace
