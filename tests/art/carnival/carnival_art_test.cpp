// The carnival's ambient effects: how the sky is seeded, how frame steps are taken, and the rules
// that keep fireworks and balloons off the level and within their pools.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/art/carnival/carnival_fixture.h"

namespace {

using art::CarnivalArt;
using namespace art::carnival;
using carnival_test::CarnivalTest;

void expectSameSky(const CarnivalArt& a, const CarnivalArt& b) {
    EXPECT_EQ(a.rng, b.rng);
    EXPECT_EQ(a.fireworkTimer, b.fireworkTimer);
    EXPECT_EQ(a.balloonTimer, b.balloonTimer);
    EXPECT_EQ(a.crossingTimer, b.crossingTimer);
    ASSERT_EQ(a.fireworks.size(), b.fireworks.size());
    for (size_t i = 0; i < a.fireworks.size(); ++i) {
        EXPECT_EQ(a.fireworks[i].age, b.fireworks[i].age);
        EXPECT_EQ(a.fireworks[i].burstX, b.fireworks[i].burstX);
        EXPECT_EQ(a.fireworks[i].seed, b.fireworks[i].seed);
    }
    ASSERT_EQ(a.balloons.size(), b.balloons.size());
    for (size_t i = 0; i < a.balloons.size(); ++i) {
        EXPECT_EQ(a.balloons[i].x, b.balloons[i].x);
        EXPECT_EQ(a.balloons[i].fade, b.balloons[i].fade);
    }
    EXPECT_EQ(a.crossingBalloon.active, b.crossingBalloon.active);
    EXPECT_EQ(a.crossingBalloon.x, b.crossingBalloon.x);
}

// One xorshift32 step, as the art's generator takes it.
uint32_t xorshift(uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

class CarnivalSky : public CarnivalTest {
protected:
    void SetUp() override {
        CarnivalTest::SetUp();
        // A small level far from the camera, so the view shows open ground only.
        TileMap m = carnival_test::voidMap(10, 10, 4321u);
        carnival_test::fillTiles(m, 2, 2, 6, 6, TileFloor);
        useMap(std::move(m));
        lookAt(Vec2{3000.0f, 3000.0f});
    }
};

TEST_F(CarnivalSky, FrameStepsAreHeldWithinZeroToATenth) {
    struct Case {
        float given;
        float taken;
    };
    const Case cases[] = {{5.0f, 0.1f}, {0.25f, 0.1f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        CarnivalArt given;
        CarnivalArt taken;
        // Long enough for fireworks, balloons and the crossing balloon to have happened.
        for (int32_t i = 0; i < 400; ++i) {
            given.update(view(c.given));
            taken.update(view(c.taken));
        }
        expectSameSky(given, taken);
    }
}

TEST_F(CarnivalSky, TheFirstUpdateSeedsTheSkyFromTheLevelSeedAlone) {
    CarnivalArt a;
    a.update(view(0.01f));
    EXPECT_TRUE(a.seeded);
    EXPECT_EQ(a.rng, 4321u * 0x9e3779b1u | 1u);

    // Another level with the same seed but another layout and camera has the same sky ahead.
    TileMap other = carnival_test::voidMap(30, 4, 4321u);
    carnival_test::fillTiles(other, 0, 0, 30, 4, TileWall);
    CarnivalArt b;
    ArtView v = view(0.01f);
    v.map = &other;
    v.area = carnival_test::areaAround(Vec2{-5000.0f, 900.0f});
    b.update(v);
    EXPECT_EQ(a.rng, b.rng);

    TileMap reseeded = map;
    reseeded.seed = 4322u;
    CarnivalArt c;
    v = view(0.01f);
    v.map = &reseeded;
    c.update(v);
    EXPECT_NE(a.rng, c.rng);
}

TEST_F(CarnivalSky, AFullSkyReArmsItsTimerWithoutTryingToLaunch) {
    CarnivalArt art;
    art.update(view(0.0f));
    for (size_t i = 0; i < kMaxFireworks; ++i) {
        Firework f;
        f.rise = 1.0f;
        art.fireworks.push_back(f);
    }
    art.fireworkTimer = 0.01f;
    art.balloonTimer = 100.0f;
    const uint32_t before = art.rng;
    art.update(view(0.05f));

    const uint32_t first = xorshift(before);
    const uint32_t second = xorshift(first);
    EXPECT_EQ(art.rng, second) << "exactly the two timer draws";
    const float quick = static_cast<float>(first & 0xFFFFFFu) / 16777216.0f;
    const float wait = static_cast<float>(second & 0xFFFFFFu) / 16777216.0f;
    EXPECT_FLOAT_EQ(art.fireworkTimer, quick < 0.3f ? 0.25f + 0.45f * wait : 2.5f + 3.5f * wait);
    EXPECT_EQ(art.fireworks.size(), kMaxFireworks);
}

TEST_F(CarnivalSky, FireworksAndBalloonsAppearOnlyOverOpenGroundAndStayWithinTheirPools) {
    // The view straddles the edge of a large level: half of it is floor.
    TileMap m = carnival_test::voidMap(80, 80, 99u);
    carnival_test::fillTiles(m, 0, 0, 80, 80, TileFloor);
    useMap(std::move(m));
    lookAt(Vec2{3200.0f, 1600.0f});
    CarnivalArt art;
    int32_t fireworksSeen = 0;
    int32_t balloonsSeen = 0;
    for (int32_t i = 0; i < 6000; ++i) {
        art.update(view(1.0f / 30.0f));
        ASSERT_LE(art.fireworks.size(), kMaxFireworks);
        ASSERT_LE(art.balloons.size(), kMaxBalloons);
        // Everything made in this update is the only thing of age 0.
        for (const Firework& f : art.fireworks) {
            if (f.age != 0.0f) continue;
            ++fireworksSeen;
            EXPECT_TRUE(isAreaClearOfTiles(map, f.burstX - 110.0f, f.burstY - 110.0f, f.burstX + 110.0f, f.burstY + 110.0f));
            EXPECT_GE(f.burstX, area.x0 + 100.0f);
            EXPECT_LE(f.burstX, area.x1 - 100.0f);
        }
        for (const Balloon& b : art.balloons) {
            if (b.age != 0.0f) continue;
            ++balloonsSeen;
            EXPECT_TRUE(isAreaClearOfTiles(map, b.x - 40.0f, b.y - 40.0f, b.x + 40.0f, b.y + 40.0f));
        }
    }
    EXPECT_GT(fireworksSeen, 20);
    EXPECT_GT(balloonsSeen, 20);
}

TEST_F(CarnivalSky, ABalloonOverTheLevelFadesOutWhileOneOverTheGrassLivesItsLife) {
    TileMap m = carnival_test::voidMap(20, 20, 5u);
    carnival_test::fillTiles(m, 0, 0, 10, 20, TileFloor);
    useMap(std::move(m));
    lookAt(Vec2{200.0f, 400.0f});  // over the level: no new balloons
    constexpr Color kMarked = 0xff123456u;
    auto marked = [&](const CarnivalArt& art) {
        return std::find_if(art.balloons.begin(), art.balloons.end(), [](const Balloon& b) { return b.colour == kMarked; });
    };
    for (const float startX : {100.0f, 2000.0f}) {
        SCOPED_TRACE(startX);
        CarnivalArt art;
        Balloon b;
        b.x = startX;
        b.y = 400.0f;
        b.life = 12.0f;
        b.colour = kMarked;
        art.balloons.push_back(b);
        float lived = 0.0f;
        while (marked(art) != art.balloons.end() && lived < 20.0f) {
            art.update(view(0.05f));
            lived += 0.05f;
        }
        if (startX < 400.0f) {
            EXPECT_GT(lived, 0.3f);
            EXPECT_LE(lived, 0.45f);
        } else {
            EXPECT_GT(lived, 11.9f);
            EXPECT_LE(lived, 12.1f);
        }
    }
}

TEST_F(CarnivalSky, TheCrossingBalloonLeavesOnly200UnitsPastTheViewAndStopsItsTimerMeanwhile) {
    CarnivalArt art;
    art.update(view(0.0f));
    art.crossingBalloon.active = true;
    art.crossingBalloon.x = area.x1 + 150.0f;
    art.crossingBalloon.y = (area.y0 + area.y1) / 2.0f;
    art.crossingBalloon.vx = 55.0f;
    art.crossingTimer = 0.5f;
    art.update(view(0.1f));
    EXPECT_TRUE(art.crossingBalloon.active);
    EXPECT_EQ(art.crossingTimer, 0.5f);
    int32_t steps = 1;
    while (art.crossingBalloon.active && steps < 100) {
        art.update(view(0.1f));
        ++steps;
    }
    EXPECT_GT(art.crossingBalloon.x, area.x1 + 200.0f);
    EXPECT_LT(art.crossingBalloon.x, area.x1 + 200.0f + 5.6f);
    // Waiting again: the timer runs from the frame the balloon left.
    EXPECT_LT(art.crossingTimer, 0.5f);

    // The first one of a level comes ten seconds after the art was made.
    CarnivalArt fresh;
    float waited = 0.0f;
    while (!fresh.crossingBalloon.active && waited < 20.0f) {
        fresh.update(view(0.05f));
        waited += 0.05f;
    }
    EXPECT_NEAR(waited, 10.0f, 0.06f);
    // It enters just outside the side it flies from.
    const CrossingBalloon& c = fresh.crossingBalloon;
    EXPECT_EQ(c.x, c.vx > 0.0f ? area.x0 - 40.0f : area.x1 + 40.0f);
    EXPECT_EQ(std::fabs(c.vx), 55.0f);
}

TEST(CarnivalLightLists, ACrowdedFrameDropsTheLightsPastTheCaps) {
    CarnivalLights lights;
    for (int32_t i = 0; i < 2000; ++i) {
        lights.bulb(Vec2{}, 2.0f, kBulbColour);
        lights.glow(Vec2{}, 10.0f, kBulbColour);
    }
    EXPECT_EQ(lights.bulbs.size(), kMaxBulbs);
    EXPECT_EQ(lights.glows.size(), kMaxGlows);
}

}  // namespace
