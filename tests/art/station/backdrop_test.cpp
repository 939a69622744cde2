// The space backdrop: star layers that tile without seams and scroll by their parallax, the
// planet, moon and battle anchored around the level's centre, the planet's looks, and the battle's
// tracers and flashes.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "tests/art/station/station_scene.h"

namespace {

using art::StationArt;
using station_test::boxOf;
using station_test::countRgb;
using station_test::Scene;
using testing_support::sketchMap;

// Star centres of one layer over a rectangle, from the six vertices of each star's square (small
// stars have no flare).
std::vector<Vec2> starsOver(const ArtView& v, const Rect& rect, float parallax, float cell, uint32_t seed) {
    const Capture cap = capture(*v.world, [&] { StationArt::drawStarLayer(v, rect, parallax, cell, 50, 1.1f, 0.9f, seed); });
    std::vector<Vec2> centres;
    for (size_t i = 0; i + 6 <= cap.vertices.size(); i += 6) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (size_t k = i; k < i + 6; ++k) {
            x0 = std::min(x0, cap.vertices[k].x);
            x1 = std::max(x1, cap.vertices[k].x);
            y0 = std::min(y0, cap.vertices[k].y);
            y1 = std::max(y1, cap.vertices[k].y);
        }
        centres.push_back(Vec2{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f});
    }
    EXPECT_EQ(cap.vertices.size() % 6, 0u);
    return centres;
}

bool near(Vec2 a, Vec2 b, float eps = 0.01f) { return std::fabs(a.x - b.x) <= eps && std::fabs(a.y - b.y) <= eps; }

class StationBackdrop : public ::testing::Test {
protected:
    StationBackdrop() : scene(sketchMap(std::vector<std::string>(10, std::string(12, '#')), station_test::kStationLevel)) {}
    void SetUp() override {
        setRenderBackend(nullptr);
        scene.art.update(scene.view());
    }

    // A seed whose planet hash (the level's, under the seed) passes pick.
    static uint32_t seedWhere(bool (*pick)(uint32_t planetHash)) {
        for (uint32_t s = 1; s < 100000; ++s)
            if (pick(hash3(station_test::kStationLevel, 7, static_cast<int32_t>(s ^ 0x9au)))) return s;
        ADD_FAILURE() << "no seed fits";
        return 0;
    }

    Scene scene;
};

TEST_F(StationBackdrop, StarTilesJoinWithoutSeamsOrDoubles) {
    scene.camera = Vec2{123.0f, -77.0f};
    const ArtView v = scene.view();
    const std::vector<Vec2> whole = starsOver(v, Rect{0.0f, 0.0f, 400.0f, 400.0f}, 0.12f, 13.0f, 0x9177u);
    ASSERT_GT(whole.size(), 100u);
    std::vector<Vec2> tiled;
    for (int32_t r = 0; r < 10; ++r)
        for (int32_t c = 0; c < 10; ++c) {
            const std::vector<Vec2> part = starsOver(v, Rect{40.0f * c, 40.0f * r, 40.0f, 40.0f}, 0.12f, 13.0f, 0x9177u);
            for (const Vec2& s : part) {
                EXPECT_GE(s.x, 40.0f * c - 0.01f);
                EXPECT_LT(s.x, 40.0f * c + 40.0f + 0.01f);
            }
            tiled.insert(tiled.end(), part.begin(), part.end());
        }
    ASSERT_EQ(tiled.size(), whole.size());
    for (const Vec2& s : whole)
        EXPECT_EQ(std::count_if(tiled.begin(), tiled.end(), [&](Vec2 t) { return near(s, t); }), 1) << s.x << ", " << s.y;
}

TEST_F(StationBackdrop, AStarOnARectanglesLeftOrTopEdgeIsDrawnAndOnItsRightOrBottomEdgeIsNot) {
    scene.camera = Vec2{};
    const ArtView v = scene.view();
    // With the camera at 0 a star's centre is a whole multiple of a quarter unit (a 256th of the
    // 64-unit cell), so it can be put exactly on an edge.
    const std::vector<Vec2> stars = starsOver(v, Rect{0.0f, 0.0f, 600.0f, 600.0f}, 0.0f, 64.0f, 0x52u);
    ASSERT_GT(stars.size(), 10u);
    const Vec2 s{std::round(stars[5].x * 4.0f) / 4.0f, std::round(stars[5].y * 4.0f) / 4.0f};
    ASSERT_TRUE(near(s, stars[5]));
    auto drawsAt = [&](const Rect& r) {
        const std::vector<Vec2> found = starsOver(v, r, 0.0f, 64.0f, 0x52u);
        return std::any_of(found.begin(), found.end(), [&](Vec2 f) { return near(f, s); });
    };
    EXPECT_TRUE(drawsAt(Rect{s.x, s.y - 8.0f, 16.0f, 16.0f}));
    EXPECT_TRUE(drawsAt(Rect{s.x - 8.0f, s.y, 16.0f, 16.0f}));
    EXPECT_FALSE(drawsAt(Rect{s.x - 16.0f, s.y - 8.0f, 16.0f, 16.0f}));
    EXPECT_FALSE(drawsAt(Rect{s.x - 8.0f, s.y - 16.0f, 16.0f, 16.0f}));
}

TEST_F(StationBackdrop, LayersScrollByTheirParallax) {
    // A camera move of 100 units moves a layer's stars 100 (1 - parallax) in the world, so on
    // screen they move 100 parallax: far stars 3 units, near ones 18.
    for (const float parallax : {0.03f, 0.08f, 0.18f}) {
        SCOPED_TRACE(parallax);
        scene.camera = Vec2{500.0f, 300.0f};
        const Rect big{-1000.0f, -1000.0f, 3000.0f, 3000.0f};
        const std::vector<Vec2> before = starsOver(scene.view(), big, parallax, 64.0f, 0x53u);
        scene.camera.x += 100.0f;
        const std::vector<Vec2> after = starsOver(scene.view(), big, parallax, 64.0f, 0x53u);
        int32_t matched = 0;
        for (const Vec2& s : before) {
            if (s.x > 1800.0f) continue;
            const Vec2 moved{s.x + 100.0f * (1.0f - parallax), s.y};
            const bool found = std::any_of(after.begin(), after.end(), [&](Vec2 a) { return near(a, moved, 0.02f); });
            EXPECT_TRUE(found) << s.x << ", " << s.y;
            matched += found ? 1 : 0;
        }
        EXPECT_GT(matched, 200);
    }
}

TEST_F(StationBackdrop, WithTheCameraOnTheLevelsCentreThePlanetMoonAndBattleSitAtTheirOffsets) {
    for (const bool flipped : {false, true}) {
        SCOPED_TRACE(flipped);
        scene.map.seed = flipped ? seedWhere([](uint32_t a2) { return (a2 & 0x10u) != 0; })
                                 : seedWhere([](uint32_t a2) { return (a2 & 0x10u) == 0; });
        const uint32_t a2 = hash3(station_test::kStationLevel, 7, static_cast<int32_t>(scene.map.seed ^ 0x9au));
        const uint32_t a = hash3(station_test::kStationLevel, 3, static_cast<int32_t>(scene.map.seed ^ 0xba7u));
        const float s = flipped ? -1.0f : 1.0f;
        const Vec2 c = scene.art.levelCentre;
        scene.camera = c;
        const ArtView v = scene.view();

        const Capture sky = capture(scene.world, [&] { scene.art.drawPlanetAndMoon(v); });
        const Color base[3] = {0xff50280eu, 0xff16263eu, 0xff403816u};
        const station_test::ColourBox planet = boxOf(sky, base[a2 % 3u]);
        ASSERT_GT(planet.count, 0);
        EXPECT_NEAR(planet.centre().x, c.x + 540.0f * s, 0.5f);
        EXPECT_NEAR(planet.centre().y, c.y + 700.0f, 0.5f);
        EXPECT_NEAR(planet.x1 - planet.x0, 1640.0f, 1.0f);
        const station_test::ColourBox moon = boxOf(sky, 0xff68615eu);
        ASSERT_GT(moon.count, 0);
        EXPECT_NEAR(moon.centre().x, c.x - 520.0f * s, 0.1f);
        EXPECT_NEAR(moon.centre().y, c.y - 250.0f, 0.1f);

        // The two engine glows at the ships' sterns: their centres are the only vertices of
        // their exact colour.
        const Capture battle = capture(scene.world, [&] { scene.art.drawDistantBattle(v); });
        const Vec2 b{c.x + static_cast<float>(a % 100u + 440u) * -s, c.y + static_cast<float>((a >> 8) % 100u) - 40.0f};
        std::vector<Vec2> engines;
        for (const Vertex2D& vx : battle.vertices)
            if (Capture::colour(vx) == withAlpha(0xffffd89fu, 0.7f)) engines.push_back(Vec2{vx.x, vx.y});
        ASSERT_FALSE(engines.empty());
        for (const Vec2& e : engines)
            EXPECT_TRUE(near(e, Vec2{b.x + 85.0f, b.y - 14.0f}, 0.05f) || near(e, Vec2{b.x - 80.0f, b.y + 15.0f}, 0.05f))
                << e.x << ", " << e.y;
    }
}

TEST_F(StationBackdrop, OnlyTheFirstPlanetLooksHasCityLightsAndTheBandedGiantHasNoStreaks) {
    // Planets of the same side of the sky, so the moon draws alike in all three.
    auto planetOfLook = [&](uint32_t look) {
        for (uint32_t s = 1; s < 100000; ++s) {
            const uint32_t a2 = hash3(station_test::kStationLevel, 7, static_cast<int32_t>(s ^ 0x9au));
            if (a2 % 3u == look && (a2 & 0x10u) == 0) {
                scene.map.seed = s;
                scene.camera = scene.art.levelCentre;
                const ArtView v = scene.view();
                return capture(scene.world, [&] { scene.art.drawPlanetAndMoon(v); });
            }
        }
        ADD_FAILURE() << "no seed";
        return Capture{};
    };
    const Capture lit = planetOfLook(0);
    const Capture banded = planetOfLook(1);
    const Capture streaked = planetOfLook(2);
    const int32_t ellipse = capture(scene.world, [] { fillEllipse(0.0f, 0.0f, 5.0f, 3.0f, 0xffffffffu); }).count();
    // Forty 2 x 2 city lights are all that the first look draws beyond the third.
    EXPECT_EQ(lit.count() - streaked.count(), 40 * 6);
    EXPECT_EQ(countRgb(lit, 0xff70c8ffu), 40 * 6);
    // Thirteen rows of three cloud streaks; the banded giant has seven bands of that colour.
    EXPECT_EQ(countRgb(lit, 0xffffebddu), 39 * ellipse);
    EXPECT_EQ(countRgb(streaked, 0xffecf4c8u), 39 * ellipse);
    EXPECT_EQ(countRgb(banded, 0xff90c6e8u), 7 * ellipse);
    EXPECT_EQ(countRgb(banded, 0xff3d8affu), 0);
}

TEST_F(StationBackdrop, BattleEffectsShowWhileYoungerThanTheirDurationAndTracersStartAtTheirOrigin) {
    scene.camera = scene.art.levelCentre;
    const ArtView v = scene.view();
    for (StationArt::BattleEffect& e : scene.art.battleEffects) e.age = e.duration = 1.0f;
    StationArt::BattleEffect& tracer = scene.art.battleEffects[3];
    tracer = StationArt::BattleEffect{-50.0f, 0.0f, 50.0f, 0.0f, 0.05f, 0.5f, 0.0f, true, 0xff123456u};
    const Color drawn = withAlpha(0xff123456u, 0.9f);
    const Capture young = capture(scene.world, [&] { scene.art.drawDistantBattle(v); });
    const station_test::ColourBox streak = boxOf(young, drawn);
    ASSERT_EQ(streak.count, 6);
    const float bx = streak.x0 + 50.0f;  // the battle's centre, from the streak's start
    // A tenth of the way in, still within its first 0.12: from the origin to 10 units on.
    EXPECT_NEAR(streak.x1 - streak.x0, 10.0f, 0.01f);
    EXPECT_NEAR(streak.y1 - streak.y0, 1.4f, 0.01f);
    tracer.age = 0.4f;  // t = 0.8: the streak trails from t - 0.12
    const station_test::ColourBox later = boxOf(capture(scene.world, [&] { scene.art.drawDistantBattle(v); }), drawn);
    EXPECT_NEAR(later.x0, bx - 50.0f + 100.0f * 0.68f, 0.01f);
    EXPECT_NEAR(later.x1, bx - 50.0f + 100.0f * 0.8f, 0.01f);
    tracer.age = tracer.duration;
    EXPECT_EQ(boxOf(capture(scene.world, [&] { scene.art.drawDistantBattle(v); }), drawn).count, 0);
}

}  // namespace
