// The airborne layer: the life of a splash column, formations that show only over open water,
// faint smoke over the level, birds' shadows, tracers leaving the muzzle, and the blend mode.
#include <cmath>

#include "tests/art/warship/warship_scene.h"

namespace {

using art::WarshipArt;
using warship_test::countRgb;
using warship_test::floorWhere;
using warship_test::Scene;

constexpr Color kSilhouette = 0xff3a3530u;

// A 10 x 10 block of level at the origin; the camera east of it over its hull edge and the sea.
struct BlockScene : Scene {
    BlockScene() : Scene(floorWhere(10, 10, [](int32_t, int32_t) { return true; })) {
        camera = Vec2{700.0f, 200.0f};
        update();
        art.birds.clear();
    }
};

Capture overlay(Scene& s, float clock = 1.0f) {
    return capture(s.world, [&] { s.art.drawOverlay(s.view(clock)); });
}

TEST(WarshipOverlay, ASplashColumnRisesFallsAndIsGoneAt2Point3Seconds) {
    WorldView world;
    // 2.3 itself is left out: in single precision (2.3 - 0.7) / 1.6 falls a hair short of 1.
    for (const float age : {0.0f, 0.1f, 0.6f, 1.5f, 2.29f, 2.31f, 3.0f}) {
        SCOPED_TRACE(age);
        const Capture cap = capture(world, [&] { WarshipArt::drawSplashColumn(WarshipArt::Splash{500.0f, 300.0f, age, 1.0f}); });
        EXPECT_TRUE(cap.allFinite());
        if (age >= 2.3f) {
            EXPECT_EQ(cap.count(), 0);
            continue;
        }
        EXPECT_GT(cap.count(), 0);
        if (age < 0.15f) {
            // Before the spray flies every droplet sits on a ring round the column at height 60.
            const Color droplet = withAlpha(WarshipArt::kFoam, 0.8f);
            const Color shadow = withAlpha(0xff33210au, 0.2f);
            const warship_test::Box drops = warship_test::boxOfRgb(cap, 0xff33210au);
            EXPECT_GT(drops.x1, 500.0f + 27.0f) << "droplet shadows 60 units up, cast 27 right";
            EXPECT_TRUE(cap.hasColour(droplet) && cap.hasColour(shadow));
        }
    }
}

TEST(WarshipOverlay, FormationsShowOnlyOverOpenWater) {
    struct Case {
        float tiles;    // hull distance of the lead plane, east of the block
        float opacity;  // of the silhouette; 0 not drawn
    };
    for (const Case c : {Case{1.0f, 0.0f}, Case{1.2f, 0.0f}, Case{1.8f, 0.5f}, Case{2.4f, 1.0f}, Case{4.0f, 1.0f}}) {
        SCOPED_TRACE(c.tiles);
        BlockScene s;
        WarshipArt::Flight f;
        f.x = 400.0f + c.tiles * 40.0f;
        f.y = 200.0f;
        f.velY = 150.0f;
        f.life = 17.0f;
        f.planes = 3;
        s.art.flights = {f};
        ASSERT_NEAR(s.art.hullDistanceAt(Vec2{f.x, f.y}), c.tiles, 1e-4f);
        const Capture cap = overlay(s);
        const int32_t n = countRgb(cap, kSilhouette);
        if (c.opacity == 0.0f) {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_GT(n, 0);
        for (const Vertex2D& v : cap.vertices) {
            if (v.r == colorRed(kSilhouette) && v.g == colorGreen(kSilhouette) && v.b == colorBlue(kSilhouette)) {
                ASSERT_NEAR(v.a, 255.0f * c.opacity, 1.0f);
            }
        }
        // Three planes in a V: three times one plane's shapes.
        s.art.flights[0].planes = 1;
        EXPECT_EQ(countRgb(overlay(s), kSilhouette) * 3, n);
    }
}

TEST(WarshipOverlay, SmokeOverTheLevelIsFaint) {
    BlockScene s;
    const Color grey = 0xff5c5855u;
    auto lobeAlpha = [&](Vec2 at) {
        s.art.smokePuffs = {WarshipArt::SmokePuff{at.x, at.y, 0.0f, 0.0f, 1.0f, 4.0f, 8.0f, 0.8f, grey}};
        const Capture cap = overlay(s);
        EXPECT_GT(cap.count(), 0);
        return static_cast<int32_t>(cap.vertices.front().a);
    };
    // Age 1 of 4: (1 - 1/4) x 0.8, times 0.55 for a lobe.
    const int32_t sea = lobeAlpha(Vec2{700.0f, 200.0f});
    const int32_t level = lobeAlpha(Vec2{300.0f, 200.0f});
    EXPECT_EQ(sea, static_cast<int32_t>(std::lround(255.0f * 0.75f * 0.8f * 0.55f)));
    EXPECT_EQ(level, static_cast<int32_t>(std::lround(255.0f * 0.3f * 0.75f * 0.8f * 0.55f)));
    // A puff is culled 90 units outside the view.
    const VisibleArea a = warship_test::areaAround(s.camera);
    s.art.smokePuffs[0].x = a.x1 + 90.0f;
    EXPECT_EQ(overlay(s).count(), 0);
}

TEST(WarshipOverlay, BirdsCastShadowsOnTheWaterOnlyAndKeepTheirBeakSmall) {
    BlockScene s;
    const Color shade = withAlpha(kBlack, 0.14f);
    struct Case {
        Vec2 at;
        float size;
        bool shadow;
    };
    // The shadow falls 27 right and 36 down: on the block from (300, 100), on the sea from (600, 100).
    for (const Case c : {Case{{300.0f, 100.0f}, 1.0f, false}, Case{{600.0f, 100.0f}, 0.85f, true}, Case{{600.0f, 100.0f}, 1.15f, true}}) {
        SCOPED_TRACE(c.size);
        s.art.birds = {WarshipArt::Bird{c.at.x, c.at.y, 0.0f, 50.0f, 0.5f, c.size}};
        const Capture cap = overlay(s, 0.9f);
        EXPECT_EQ(cap.hasColour(shade), c.shadow);
        const warship_test::Box beak = warship_test::boxOfRgb(cap, WarshipArt::kHazardYellow);
        ASSERT_GT(beak.count, 0);
        EXPECT_NEAR(beak.x1 - beak.x0, 1.4f, 0.01f) << "radius 0.7 at every size";
        EXPECT_NEAR((beak.x0 + beak.x1) * 0.5f, c.at.x + 5.6f * c.size, 0.01f);
    }
}

TEST(WarshipOverlay, TracersShowOnceOutOfTheMuzzleAndTheLightIsAdditive) {
    BlockScene s;
    const Color tracer = 0xff4a8affu;
    struct Case {
        float out;  // head's distance ahead of the muzzle along the flight; negative is behind it
        bool drawn;
    };
    // Rounds 1-5 of a burst start up to 170 units behind the muzzle: they must not streak over the
    // deck behind the gun. The distance counts along the round's own flight, whichever way it goes.
    const float d = std::sqrt(0.5f);
    for (const Vec2 u : {Vec2{1.0f, 0.0f}, Vec2{-1.0f, 0.0f}, Vec2{d, d}}) {
        for (const Case c : {Case{-170.0f, false}, Case{-34.0f, false}, Case{-20.0f, false}, Case{0.0f, false},
                             Case{19.9f, false}, Case{20.0f, true}, Case{300.0f, true}}) {
            SCOPED_TRACE(testing::Message() << "flying " << u.x << "," << u.y << ", " << c.out << " out");
            s.art.tracers = {WarshipArt::Tracer{600.0f + u.x * c.out, 200.0f + u.y * c.out, 950.0f * u.x, 950.0f * u.y,
                                                0.1f, 0.5f, 600.0f, 200.0f}};
            s.art.flashes.clear();
            const Capture cap = overlay(s);
            EXPECT_EQ(countRgb(cap, tracer) > 0, c.drawn);
            if (c.drawn) {
                EXPECT_EQ(cap.additiveVertices(), cap.count());
            }
        }
    }
    s.art.tracers.clear();
    s.art.flashes = {WarshipArt::Flash{650.0f, 250.0f, 0.05f, 0.2f, 1.0f}};
    const Capture cap = overlay(s);
    EXPECT_GT(cap.count(), 0);
    EXPECT_EQ(cap.additiveVertices(), cap.count());
    EXPECT_EQ(currentBlendMode(), BlendMode::Normal);
}

}  // namespace
