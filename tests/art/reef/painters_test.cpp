// The painters of the reef's creatures, read back from the vertices they record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/art/reef/reef_scene.h"

namespace {

using art::ReefArt;
using reef_test::countColour;
using reef_test::hasPoint;

TEST(ReefPainters, RotatedEllipseIsAClosedFanOfNTriangles) {
    WorldView world;
    for (const int32_t n : {3, 8, 14}) {
        SCOPED_TRACE(n);
        const Vec2 centre{50.0f, -20.0f};
        const Capture c = capture(world, [&] { ReefArt::fillRotatedEllipse(centre, 9.0f, 3.6f, 0.7f, 0xFF112233u, n); });
        ASSERT_EQ(c.count(), 3 * n);
        for (int32_t i = 0; i < n; ++i) {
            const Vertex2D& hub = c.vertices[static_cast<size_t>(3 * i)];
            EXPECT_EQ(hub.x, centre.x);
            EXPECT_EQ(hub.y, centre.y);
            // Each triangle starts where the last one ended; the last ends exactly on the first point.
            const Vertex2D& end = c.vertices[static_cast<size_t>(3 * i + 2)];
            const Vertex2D& next = c.vertices[static_cast<size_t>(3 * ((i + 1) % n) + 1)];
            EXPECT_EQ(end.x, next.x) << i;
            EXPECT_EQ(end.y, next.y) << i;
        }
        // Semi-axis 9 along the angle, 3.6 across it.
        EXPECT_TRUE(hasPoint(c, Vec2{centre.x + 9.0f * std::cos(0.7f), centre.y + 9.0f * std::sin(0.7f)}, 1e-4f));
    }
    EXPECT_EQ(capture(world, [] { ReefArt::fillRotatedEllipse(Vec2{}, 5.0f, 5.0f, 0.0f, 0xFFFFFFFFu, 0); }).count(), 0);
}

TEST(ReefPainters, AFishShinesWhiteOnlyAboveTheThreshold) {
    WorldView world;
    struct Case {
        Color colour;
        float shine;
        bool glint;
    };
    const Case cases[] = {{0xFF2A7AF0u, 0.0f, false}, {0xFF2A7AF0u, 0.02f, false}, {0xFF2A7AF0u, 0.021f, true},
                          {0xFF4AD2F2u, 0.5f, true}, {0xFF000000u, 1.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.shine);
        const Capture c = capture(world, [&] { ReefArt::drawFish(Vec2{10.0f, 10.0f}, 0.3f, 9.0f, k.colour, k.shine); });
        // Tail and eight-triangle body, then the glint as one line.
        EXPECT_EQ(c.count(), k.glint ? 33 : 27);
        EXPECT_EQ(countColour(c, withAlpha(0xFFFFFFFFu, k.shine)), k.glint ? 6 : 0);
    }
}

TEST(ReefPainters, ASharksHeadHoldsStillWhileItsTailSwings) {
    WorldView world;
    art::ReefSwimmer shark;
    shark.x = 300.0f;
    shark.y = 200.0f;
    shark.heading = 0.0f;
    shark.size = 100.0f;
    shark.fade = 1.0f;
    // The snout's tip lies 0.3 S + 0.08 S ahead of the position at every stroke.
    const Vec2 snout{300.0f + 38.0f, 200.0f};
    float tailLow = 1e9f;
    float tailHigh = -1e9f;
    for (const float age : {0.0f, 0.2f, 0.5f, 0.9f, 1.3f}) {
        shark.age = age;
        const Capture c = capture(world, [&] { ReefArt::drawShark(shark); });
        ASSERT_TRUE(c.allFinite());
        EXPECT_TRUE(hasPoint(c, snout, 1e-3f)) << age;
        // Everything lies within the body's length and the tail's swing.
        for (const Vertex2D& v : c.vertices) {
            EXPECT_LE(v.x, snout.x + 1e-3f);
            EXPECT_GE(v.x, 300.0f - 0.7f * 100.0f - 0.2f * 100.0f);
            if (v.x < 300.0f - 0.6f * 100.0f) {
                tailLow = std::min(tailLow, v.y);
                tailHigh = std::max(tailHigh, v.y);
            }
        }
    }
    EXPECT_GT(tailHigh - tailLow, 8.0f) << "the tail should swing from side to side";
}

TEST(ReefPainters, ARayAtRestHasTheOutlineOfItsTable) {
    WorldView world;
    art::ReefSwimmer ray;
    ray.x = 100.0f;
    ray.y = 50.0f;
    ray.heading = 0.0f;  // forward +x, side +y
    ray.size = 140.0f;
    ray.fade = 1.0f;
    ray.age = 0.0f;
    const Capture c = capture(world, [&] { ReefArt::drawRay(ray); });
    const std::array<Vec2, 11> outline = {Vec2{0.16f, 0.06f}, {0.13f, 0.14f}, {0.07f, 0.25f}, {-0.01f, 0.36f},
                                          {-0.09f, 0.45f},   {-0.17f, 0.51f}, {-0.15f, 0.42f}, {-0.13f, 0.30f},
                                          {-0.15f, 0.18f},   {-0.19f, 0.08f}, {-0.20f, 0.0f}};
    for (const float k : {1.0f, -1.0f})
        for (const Vec2& p : outline)
            EXPECT_TRUE(hasPoint(c, Vec2{100.0f + p.x * 140.0f, 50.0f + k * p.y * 140.0f}, 1e-3f)) << p.x << "," << k * p.y;

    // Mid-beat the tips sweep back and draw in: the outermost point moves.
    ray.age = 1.2f;
    const Capture beat = capture(world, [&] { ReefArt::drawRay(ray); });
    EXPECT_FALSE(hasPoint(beat, Vec2{100.0f - 0.17f * 140.0f, 50.0f + 0.51f * 140.0f}, 0.5f));
}

TEST(ReefPainters, AJellyfishAtRestCollapsesItsTentaclesWithoutFault) {
    WorldView world;
    art::ReefDrifter d;
    d.x = 40.0f;
    d.y = 40.0f;
    d.size = 10.0f;
    d.fade = 1.0f;
    d.colour = 0xFFE8A6F2u;
    const Capture still = capture(world, [&] { ReefArt::drawJellyfish(d, 2.0f); });
    d.velocityX = 12.0f;
    const Capture drifting = capture(world, [&] { ReefArt::drawJellyfish(d, 2.0f); });
    EXPECT_TRUE(still.allFinite());
    EXPECT_TRUE(drifting.allFinite());
    // Seven tentacles of five segments and two arms, one quad each, vanish at rest.
    EXPECT_EQ(drifting.count() - still.count(), (7 * 5 + 2) * 6);
    // The tentacles trail behind: away from the direction of drift.
    float leftmost = 1e9f;
    for (const Vertex2D& v : drifting.vertices) leftmost = std::min(leftmost, v.x);
    EXPECT_LT(leftmost, 40.0f - 33.0f);  // beyond the glow's reach
}

}  // namespace
