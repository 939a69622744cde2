// Hull fixtures and spacecraft: where the first update mounts fixtures on the outer walls, how
// much open space each kind gets, how they keep apart, and how fixtures and craft are drawn (the
// docking cycle, the blinking lights, a flight of fighters, a freighter's containers).
#include <cmath>
#include <set>

#include "game/level_generator.h"
#include "tests/art/station/station_scene.h"

namespace {

using art::StationArt;
using station_test::boxOf;
using station_test::Scene;
using testing_support::sketchMap;

// The hash that decides whether a wall cell's face in direction d carries a fixture.
uint32_t faceHash(int32_t col, int32_t row, uint32_t d, uint32_t seed) {
    return hash3(col, row, static_cast<int32_t>(seed ^ (0xfea7u + d)));
}
bool chosen(int32_t col, int32_t row, uint32_t d, uint32_t seed) { return faceHash(col, row, d, seed) % 100u < 12u; }

// The first seed from 1 up for which pick holds; fails the test when none does.
template <typename Pick>
uint32_t seedWhere(Pick pick) {
    for (uint32_t seed = 1; seed < (1u << 24); ++seed)
        if (pick(seed)) return seed;
    ADD_FAILURE() << "no seed fits";
    return 0;
}

std::vector<StationArt::Fixture> placed(TileMap map) {
    StationArt art;
    art.placeFixtures(map);
    return art.fixtures;
}

TEST(StationFixtures, EveryFixtureOfAGeneratedLevelStandsOnAStraightOuterWallWithRoomToSpare) {
    size_t total = 0;
    std::set<int32_t> kinds;
    for (const uint32_t seed : {1234u, 98765u, 7u, 4242u, 31337u}) {
        const TileMap map = generateLevel(seed, station_test::kStationLevel, GeneratorOptions{});
        const std::vector<StationArt::Fixture> fixtures = placed(map);
        total += fixtures.size();
        for (size_t i = 0; i < fixtures.size(); ++i) {
            const StationArt::Fixture& f = fixtures[i];
            SCOPED_TRACE(testing::Message() << "seed " << seed << " fixture " << i);
            kinds.insert(f.kind);
            ASSERT_EQ(std::fabs(f.nx) + std::fabs(f.ny), 1.0f);
            const int32_t dx = static_cast<int32_t>(f.nx);
            const int32_t dy = static_cast<int32_t>(f.ny);
            const int32_t c = floorCell(f.x - f.nx * 20.0f);
            const int32_t r = floorCell(f.y - f.ny * 20.0f);
            EXPECT_EQ(f.x, (static_cast<float>(c) + 0.5f) * 40.0f + f.nx * 20.0f);
            EXPECT_EQ(f.y, (static_cast<float>(r) + 0.5f) * 40.0f + f.ny * 20.0f);
            EXPECT_EQ(map.tileAt(c, r), TileWall);
            EXPECT_EQ(map.tileAt(c - dy, r + dx), TileWall);
            EXPECT_EQ(map.tileAt(c + dy, r - dx), TileWall);
            // The open space in front holds as many strips of five as the kind needs.
            const int32_t need = StationArt::kFixtureClearance[f.kind];
            for (int32_t k = 1; k <= need; ++k)
                for (int32_t j = -2; j <= 2; ++j) EXPECT_EQ(map.tileAt(c + k * dx - j * dy, r + k * dy + j * dx), TileVoid);
            for (size_t o = 0; o < i; ++o)
                EXPECT_GE(std::hypot(f.x - fixtures[o].x, f.y - fixtures[o].y), 320.0f) << "fixture " << o;
        }
    }
    EXPECT_GT(total, 10u);
    EXPECT_GT(kinds.size(), 2u);
}

TEST(StationFixtures, ARolledKindDropsToTheLargestThatFitsTheOpenSpace) {
    // A five-cell wall with a deck `depth` cells above it: the wall's middle cell faces up into
    // that much open space. The seed gives it a roll of 4 and leaves the earlier faces unchosen.
    struct Case {
        int32_t depth;
        int32_t kind;  // -1: no fixture faces up
    };
    for (const Case& c : {Case{1, -1}, Case{2, 1}, Case{3, 2}, Case{4, 2}, Case{5, 3}, Case{6, 3}, Case{7, 4}}) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth);
        std::vector<std::string> rows = {"....."};
        for (int32_t i = 0; i < c.depth; ++i) rows.push_back("     ");
        rows.push_back("#####");
        const int32_t r = c.depth + 1;
        const uint32_t seed = seedWhere([&](uint32_t s) {
            return chosen(2, r, 0, s) && (faceHash(2, r, 0, s) >> 8) % 5u == 4u && !chosen(1, r, 0, s) && !chosen(1, r, 2, s);
        });
        const std::vector<StationArt::Fixture> fixtures = placed(sketchMap(rows, station_test::kStationLevel, seed));
        const StationArt::Fixture* up = nullptr;
        for (const StationArt::Fixture& f : fixtures)
            if (f.ny < 0.0f) up = &f;
        if (c.kind < 0) {
            EXPECT_EQ(up, nullptr);
            continue;
        }
        ASSERT_NE(up, nullptr);
        EXPECT_EQ(up->x, 100.0f);
        EXPECT_EQ(up->y, static_cast<float>(r) * 40.0f);
        EXPECT_EQ(up->kind, c.kind);
        EXPECT_EQ(up->hash, faceHash(2, r, 0, seed));
    }
}

TEST(StationFixtures, AWallOnTheMapsEdgeFacesTheSpaceBeyondIt) {
    // The bottom row's faces look out of the map; its end cells have no wall beside them.
    const std::vector<std::string> rows = {".....", "#####"};
    const uint32_t seed = seedWhere([](uint32_t s) { return chosen(2, 1, 2, s) && !chosen(1, 1, 2, s); });
    const std::vector<StationArt::Fixture> fixtures = placed(sketchMap(rows, station_test::kStationLevel, seed));
    ASSERT_EQ(fixtures.size(), 1u);
    EXPECT_EQ(fixtures[0].x, 100.0f);
    EXPECT_EQ(fixtures[0].y, 80.0f);
    EXPECT_EQ(fixtures[0].ny, 1.0f);
    // The end cells of the run are chosen, the middle ones not: ends are corners, so none stands.
    const uint32_t ends = seedWhere([](uint32_t s) {
        return chosen(0, 1, 2, s) && chosen(4, 1, 2, s) && !chosen(1, 1, 2, s) && !chosen(2, 1, 2, s) && !chosen(3, 1, 2, s);
    });
    EXPECT_TRUE(placed(sketchMap(rows, station_test::kStationLevel, ends)).empty());
}

TEST(StationFixtures, FixturesExactly320ApartBothStandAndCloserOnesLoseToTheFirstScanned) {
    // The top row faces out of the map; below it is deck, so only the upward faces count.
    const std::vector<std::string> rows = {std::string(20, '#'), std::string(20, '.')};
    for (const int32_t gap : {8, 7}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        int32_t first = -1;
        const uint32_t seed = seedWhere([&](uint32_t s) {
            std::vector<int32_t> picked;
            for (int32_t c = 1; c <= 18; ++c)
                if (chosen(c, 0, 0, s)) picked.push_back(c);
            if (picked.size() != 2 || picked[1] - picked[0] != gap) return false;
            first = picked[0];
            return true;
        });
        const std::vector<StationArt::Fixture> fixtures = placed(sketchMap(rows, station_test::kStationLevel, seed));
        ASSERT_EQ(fixtures.size(), gap == 8 ? 2u : 1u);
        EXPECT_EQ(fixtures[0].x, (static_cast<float>(first) + 0.5f) * 40.0f);
        EXPECT_EQ(fixtures[0].y, 0.0f);
    }
}

TEST(StationFixtures, TheDockingShuttleStaysDocksLeavesAndComesBack) {
    // Hash 0: a 44 s cycle starting at clock 0.
    struct Case {
        float clock;
        bool present;
        bool docked;
        float distance;
        float thrust;
        float retro;
    };
    const float arrivingTwoThirds = 44.0f - 8.0f * (2.0f / 3.0f);
    const Case cases[] = {
        {10.0f, true, true, 94.0f, 0.0f, 0.0f},
        {24.0f, true, false, 94.0f, 0.0f, 0.0f},
        {26.0f, true, false, 94.0f + 420.0f / 16.0f, 1.0f, 0.0f},
        {32.0f, false, false, 0.0f, 0.0f, 0.0f},
        {36.0f, false, false, 0.0f, 0.0f, 0.0f},
        {arrivingTwoThirds, true, false, 94.0f + 420.0f * 4.0f / 9.0f, 0.0f, 1.0f},
        {43.0f, true, false, 94.0f + 420.0f / 64.0f, 0.0f, 1.0f},
        {43.7f, true, false, 94.0f + 420.0f * 0.0375f * 0.0375f, 0.0f, 0.0f},
        {44.0f + 10.0f, true, true, 94.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clock);
        const art::station::DockingState d = art::station::dockingState(0, c.clock);
        EXPECT_EQ(d.present, c.present);
        EXPECT_EQ(d.docked, c.docked);
        if (!c.present) continue;
        EXPECT_NEAR(d.distance, c.distance, 0.01f);
        EXPECT_NEAR(d.thrust, c.thrust, 1e-4f);
        EXPECT_NEAR(d.retro, c.retro, 1e-3f);
        EXPECT_NEAR(d.scale, 1.0f - 0.5f * std::sqrt((d.distance - 94.0f) / 420.0f), 1e-3f);
    }
    // The arriving retro jets come up from nothing at T - 8 s.
    EXPECT_NEAR(art::station::dockingState(0, 36.01f).retro, 0.0f, 0.01f);
}

TEST(StationFixtures, AFixtureLightBlinksForAFifthOfItsPeriod) {
    WorldView world;
    struct Case {
        float clock;
        bool lit;
    };
    for (const Case& c : {Case{0.0f, true}, Case{0.23f, true}, Case{0.25f, false}, Case{1.1f, false}, Case{1.2f, true},
                          Case{1.43f, true}, Case{1.45f, false}}) {
        SCOPED_TRACE(c.clock);
        TileMap map;
        ArtView v;
        v.world = &world;
        v.map = &map;
        v.clock = c.clock;
        world.deferredGlows.clear();
        const Capture cap = capture(world, [&] { StationArt::drawFixtureLight(v, Vec2{50.0f, 50.0f}, 0xff3d4affu, 1.2f, 0.0f); });
        EXPECT_EQ(cap.hasColour(0xff3d4affu), c.lit);
        EXPECT_EQ(cap.hasColour(scaleColor(0xff3d4affu, 0.25f)), !c.lit);
        EXPECT_EQ(cap.additiveVertices() > 0, c.lit) << "a lit light glows";
    }
}

class StationCraftLooks : public ::testing::Test {
protected:
    StationCraftLooks() : scene(sketchMap({"#"}, station_test::kStationLevel)) { scene.camera = Vec2{0.0f, 0.0f}; }
    void SetUp() override { setRenderBackend(nullptr); }

    Capture draw(uint8_t kind, uint32_t seed, float scale) {
        StationArt::Craft c;
        c.kind = kind;
        c.parallax = 0.5f;
        c.scale = scale;
        c.vx = 50.0f;  // heading +x: the side vector is +y
        c.seed = seed;
        const ArtView v = scene.view();
        return capture(scene.world, [&] { StationArt::drawCraft(v, c); });
    }

    Scene scene;
};

TEST_F(StationCraftLooks, AFlightOfFightersFliesInAVOfThreeToFive) {
    constexpr Color kLitHull = 0xffb5a49au;
    const float k = 0.8f;
    for (const uint32_t seed : {0u, 1u, 2u}) {
        SCOPED_TRACE(seed);
        const Capture cap = draw(StationArt::FighterFlight, seed, k);
        const int32_t fighters = static_cast<int32_t>(seed % 3u) + 3;
        // The lit half of each hull is one triangle whose first corner is the fighter's nose, 13
        // units ahead of its centre.
        std::vector<Vec2> noses;
        for (const Vertex2D& v : cap.vertices)
            if (Capture::colour(v) == kLitHull) noses.push_back(Vec2{v.x, v.y});
        ASSERT_EQ(noses.size(), static_cast<size_t>(3 * fighters));
        for (int32_t j = 0; j < fighters; ++j) {
            const float rank = static_cast<float>((j + 1) / 2);
            const float side = j == 0 ? 0.0f : (j % 2 == 1 ? -1.0f : 1.0f);
            const Vec2 nose = noses[static_cast<size_t>(3 * j)];
            EXPECT_NEAR(nose.x, 13.0f * k - 26.0f * rank * k, 1e-3f) << j;
            EXPECT_NEAR(nose.y, 22.0f * side * rank * k, 1e-3f) << j;
        }
    }
}

TEST_F(StationCraftLooks, AFreighterLeavesAContainerSlotEmptyByItsSeed) {
    const Color containers[5] = {0xff28549au, 0xff80582cu, 0xff7c736eu, 0xff368aa8u, 0xff606e3bu};
    const float k = 0.5f;
    // The first slot runs from -70 to -53 along the hull.
    auto firstSlotFilled = [&](uint32_t seed) {
        const Capture cap = draw(StationArt::Freighter, seed, k);
        for (const Vertex2D& v : cap.vertices) {
            bool container = false;
            for (const Color c : containers) container = container || Capture::colour(v) == c;
            if (container && v.x >= -70.0f * k - 1e-3f && v.x <= -53.0f * k + 1e-3f) return true;
        }
        return false;
    };
    EXPECT_FALSE(firstSlotFilled(0u));
    EXPECT_FALSE(firstSlotFilled(5u << 12));
    EXPECT_TRUE(firstSlotFilled(1u << 12));
    EXPECT_TRUE(firstSlotFilled(4u << 12));
    // All seven slots full: seven containers of three quads.
    const uint32_t full = seedWhere([](uint32_t s) {
        for (uint32_t i = 0; i < 7; ++i)
            if ((s >> (i + 12)) % 5u == 0) return false;
        return true;
    });
    const Capture cap = draw(StationArt::Freighter, full, k);
    int32_t filled = 0;
    for (const Color c : containers) filled += boxOf(cap, c).count;
    EXPECT_EQ(filled, 7 * 6);
}

TEST_F(StationCraftLooks, ACraftOutOfViewDrawsNothing) {
    StationArt::Craft c;
    c.kind = StationArt::Freighter;
    c.parallax = 1.0f;
    c.scale = 0.5f;
    c.vx = 10.0f;
    const ArtView v = scene.view();
    c.x = v.area.x1 + 220.0f * c.scale + 1.0f;
    EXPECT_EQ(capture(scene.world, [&] { StationArt::drawCraft(v, c); }).count(), 0);
    c.x = v.area.x1 + 220.0f * c.scale - 1.0f;
    EXPECT_GT(capture(scene.world, [&] { StationArt::drawCraft(v, c); }).count(), 0);
}

}  // namespace
