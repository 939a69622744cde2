/*
 * Checks the weapon and figure-part drawing by capturing the vertices each draw call records into
 * a WorldView, then testing their counts, extents, colours and deferred glows. frameAt builds a
 * WeaponFrame by hand from an aim angle and a facing, and standing builds a pose from a default
 * FigureAnim. Each test wraps one draw call in capture and inspects the resulting Capture.
 */
#include "world/weapons.h"

#include <gtest/gtest.h>

#include "draw_capture.h"
#include "world/figure_parts.h"

namespace {

WeaponFrame frameAt(Vec2 origin, float aim, float facing, float scale, float alpha = 1.0f) {
    WeaponFrame f;
    f.origin = origin;
    f.u = {std::cos(aim), std::sin(aim)};
    // v is u turned a quarter turn, and the turn is mirrored by facing so that local +y always
    // points down the screen: aim 0 with facing 1 gives u (1, 0) and v (0, 1), and aim pi with
    // facing -1 gives u (-1, 0) and v (0, 1) as well.
    f.v = facing > 0.0f ? Vec2{-f.u.y, f.u.x} : Vec2{f.u.y, -f.u.x};
    f.scale = scale;
    f.angle = aim;
    f.alpha = alpha;
    return f;
}

FigurePose standing(float aim, Vec2 at = {100.0f, 100.0f}) {
    FigureAnim anim;
    return makeFigurePose(anim, at, aim, 15.6f, 1.0f);
}

}  // namespace

TEST(Weapons, GripsHangTowardTheBottomWhicheverWayTheFigureFaces) {
    for (float aim : {0.0f, kPi, 0.4f, kPi - 0.4f}) {
        // The facing follows the side the aim points to, as a figure turning to face its aim
        // would.
        const float facing = std::cos(aim) > 0.0f ? 1.0f : -1.0f;
        const WeaponFrame f = frameAt({50, 50}, aim, facing, 1.0f);
        EXPECT_GT(f.at({0.0f, 5.0f}).y, f.at({0.0f, 0.0f}).y) << aim;
        // Multiplying both sides by facing turns "further along the aim" into one comparison for
        // both sides: at aim 0.4 the point at local x 20 lands near x 68.4, past 50.
        EXPECT_GT(f.at({20.0f, 0.0f}).x * facing, 50.0f * facing) << "the barrel points along the aim";
    }
}

TEST(Weapons, EveryKindDrawsBoundedFiniteAndNearItsGrip) {
    WorldView view;
    for (int32_t kind = 0; kind < 8; ++kind) {
        // The three aims cover right, left and nearly straight up (-1.6 has a negative cosine, so
        // it is drawn facing left).
        for (float aim : {0.3f, 2.8f, -1.6f}) {
            const WeaponFrame f = frameAt({200, 200}, aim, std::cos(aim) >= 0 ? 1.0f : -1.0f, 1.0f);
            const Capture c = capture(view, [&] { drawWeapon(kind, f, 1.7f, view); });
            EXPECT_GT(c.count(), 40) << kind;
            EXPECT_LT(c.count(), 2000) << kind;
            EXPECT_TRUE(c.allFinite());
            // The longest weapon reaches 31 local units and its glows 9 more.
            EXPECT_LT(c.reach({200, 200}), 40.0f) << kind;
        }
    }
}

// Separate views keep anything the first draw leaves in a view from touching the second.
TEST(Weapons, KindsWrapModuloEight) {
    WorldView a, b;
    const FigurePose pose = standing(0.5f);
    const Capture nine = capture(a, [&] { drawHeldWeapon(pose, 9, 1.0f, 1.0f, 0.0f, kWhite, kWhite, true, a); });
    const Capture one = capture(b, [&] { drawHeldWeapon(pose, 1, 1.0f, 1.0f, 0.0f, kWhite, kWhite, true, b); });
    EXPECT_TRUE(nine.sameAs(one)) << "the weapon and its fore grip both wrap";
    EXPECT_EQ(weaponForeGrip(9).x, 11.2f);
    // Kind -1 matches kind 7, so the wrap is a true modulo; a plain % remainder would give -1.
    EXPECT_EQ(weaponForeGrip(-1).x, weaponForeGrip(7).x);
}

TEST(Weapons, AlphaZeroShowsNothingNotEvenGlows) {
    WorldView view;
    for (int32_t kind = 0; kind < 8; ++kind) {
        const Capture c = capture(view, [&] { drawWeapon(kind, frameAt({0, 0}, 0, 1, 1, 0.0f), 0.0f, view); });
        EXPECT_EQ(c.count(), 0) << kind;
    }
}

TEST(Weapons, GlowsGoToTheViewFadedWithTheFigure) {
    WorldView view;
    // Expected deferred glow count per kind, indexed by kind.
    const int32_t glows[8] = {0, 0, 0, 2, 0, 2, 2, 1};
    for (int32_t kind = 0; kind < 8; ++kind) {
        // The view is reused for every kind, so without this the glow counts would add up.
        view.deferredGlows.clear();
        capture(view, [&] {
            drawWeapon(kind, frameAt({0, 0}, 0, 1, 2.0f, 0.5f), 0.0f, view);
            EXPECT_EQ(static_cast<int32_t>(view.deferredGlows.size()), glows[kind]) << kind;
            if (kind == 5) {
                // Plasma: glow at the cell (3.5, 0) of radius 9 local units at alpha 0.3 + 0.2 P, P = 0.5 at clock 0.
                EXPECT_FLOAT_EQ(view.deferredGlows[0].radius, 18.0f);
                // Worked through with scale 2 and origin 0: radius 9 × 2 = 18, centre x 3.5 × 2 =
                // 7, alpha (0.3 + 0.2 × 0.5) × frame alpha 0.5 = 0.2, so 255 × 0.2 = 51.
                EXPECT_FLOAT_EQ(view.deferredGlows[0].centre.x, 7.0f);
                EXPECT_EQ(colorAlpha(view.deferredGlows[0].color), static_cast<uint32_t>(std::lround(255 * 0.4f * 0.5f)));
            }
        });
    }
}

TEST(Weapons, OutlineGrowsByFixedUnitsWhateverTheScale) {
    WorldView view;
    // The Rifle's first part is the outline of its stock, local x -8..-1 and 4.2 high.
    for (float scale : {1.0f, 2.0f, 0.5f}) {
        const Capture c = capture(view, [&] { drawWeapon(0, frameAt({0, 0}, 0, 1, scale), 0.0f, view); });
        ASSERT_GE(c.count(), 6);
        float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
        // Only the first six vertices are taken, the outline's shape, so later parts cannot widen
        // the box.
        for (int32_t i = 0; i < 6; ++i) {
            x0 = std::min(x0, c.vertices[i].x);
            x1 = std::max(x1, c.vertices[i].x);
            y0 = std::min(y0, c.vertices[i].y);
            y1 = std::max(y1, c.vertices[i].y);
        }
        // The outline adds 2.2 in total, 1.1 on each side, whatever the scale: at scale 2 the
        // width is 7 × 2 + 2.2 = 16.2 and the height 4.2 × 2 + 2.2 = 10.6.
        EXPECT_NEAR(x1 - x0, 7.0f * scale + 2.2f, 1e-3f) << scale;
        EXPECT_NEAR(y1 - y0, 4.2f * scale + 2.2f, 1e-3f) << scale;
        EXPECT_EQ(Capture::colour(c.vertices[0]), 0xFF16110Eu);
    }
}

TEST(FigureParts, ShadowSitsOnWholeUnits) {
    WorldView view;
    FigureAnim anim;
    const FigurePose pose = makeFigurePose(anim, {10.7f, -20.6f}, 0.0f, 10.0f, 1.0f);
    const Capture c = capture(view, [&] { drawFigureShadow(pose, 1.0f); });
    ASSERT_GT(c.count(), 0);
    EXPECT_EQ(c.vertices[0].x, 10.0f);
    // The shadow is snapped with trunc, toward zero: 10.7 becomes 10, and -20.6 + 9.5 = -11.1
    // becomes -11, not -12.
    EXPECT_EQ(c.vertices[0].y, std::trunc(-20.6f + 9.5f));
    // 0.36 × 255 = 91.8, which rounds to 92.
    EXPECT_EQ(c.vertices[0].a, 92) << "black at 0.36";
}

TEST(FigureParts, StandingLegsDoNotStride) {
    WorldView view;
    FigureAnim anim;
    anim.walkPhase = 1.0f;  // mid-stride, but standing still
    const FigurePose pose = makeFigurePose(anim, {0.0f, 0.0f}, 0.0f, 10.0f, 1.0f);
    const Capture c = capture(view, [&] { drawFigureLegs(pose, 0xFF0000FFu, 0xFF00FF00u, 0.2f, 0.25f); });
    // Without cuffs, pads, stripes and patches each leg is a limb and a boot: two lines, four discs.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vertex2D& v : c.vertices) {
        // Only the leg colour is measured; the boot colour is skipped.
        if (Capture::colour(v) != 0xFF0000FFu) continue;
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    // Hips at x -+2.5 and y 0.32 s, feet straight below at 0.95 s - t s: the leg colour spans the
    // limbs grown by their radius t s (2 units, drawn as 10-sided discs).
    EXPECT_NEAR(minX, -2.5f - 2.0f, 0.11f);
    EXPECT_NEAR(maxX, 2.5f + 2.0f, 0.11f);
    EXPECT_NEAR(minY, 3.2f - 2.0f, 0.11f);
    EXPECT_NEAR(maxY, 7.5f + 2.0f, 0.11f);
    const Capture extras = capture(view, [&] {
        drawFigureLegs(pose, 0xFF0000FFu, 0xFF00FF00u, 0.2f, 0.25f, 0xFF111111u, 0xFF222222u, 0xFF333333u, 0xFF444444u);
    });
    // Each of the four extra colours must show up, and drawing them must add vertices.
    for (Color c : {0xFF111111u, 0xFF222222u, 0xFF333333u, 0xFF444444u}) EXPECT_TRUE(extras.hasColour(c)) << std::hex << c;
    EXPECT_GT(extras.count(), c.count());
}
