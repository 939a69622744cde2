/*
 * Checks the worn-gear drawing functions by counting the vertices that `capture` records while
 * each one draws onto a pose made from a default FigureAnim. It also counts the glows queued in
 * the view's deferredGlows. An empty ItemLook draws nothing, and leaves the leg colours at the
 * base colours passed in with no extras. Tiers, roles, backpack sizes and rarities each add or
 * hold back parts. Turning the pose so it is seen from behind moves and widens the shield
 * generator.
 */
#include "world/worn_gear.h"

#include <gtest/gtest.h>

#include "draw_capture.h"

TEST(WornGear, EmptySlotsAndTiers) {
    WorldView view;
    FigureAnim anim;
    const FigurePose pose = makeFigurePose(anim, {0, 0}, 0.3f, 15.6f, 1.0f);
    EXPECT_EQ(capture(view, [&] { drawVest(ItemLook{}, pose, 1.0f, view); }).count(), 0);
    EXPECT_EQ(capture(view, [&] { drawHeadgear(ItemLook{}, pose, {0, -20}, 1.0f, view); }).count(), 0);
    EXPECT_EQ(capture(view, [&] { drawShieldGenerator(ItemLook{}, pose, 1, 1.0f, view); }).count(), 0);
    const LegColours none = wornLegColours(ItemLook{}, ItemLook{}, 0xFF102030u, 0xFF405060u, 1.0f);
    EXPECT_EQ(none.leg, 0xFF102030u);
    EXPECT_EQ(none.boot, 0xFF405060u);
    EXPECT_EQ(none.stripe | none.kneePad | none.patch | none.cuff, 0u);

    // Vest style 0: tier + 2 lines across and one down; shoulder studs from tier 1; a gem from tier 2.
    ItemLook vest{1, 0xFF3366AAu, 0xFF22CCEEu, 0, 0, 0};
    const int32_t tier0 = capture(view, [&] { drawVest(vest, pose, 1.0f, view); }).count();
    // At tier 0, style 0 draws 0 + 2 lines across and one down, three lines of six vertices each:
    // 3 * 6 = 18.
    EXPECT_EQ(tier0, 3 * 6);
    vest.tier = 2;
    view.deferredGlows.clear();
    const int32_t tier2 = capture(view, [&] {
        drawVest(vest, pose, 1.0f, view);
        EXPECT_EQ(view.deferredGlows.size(), 1u);
    }).count();
    // Tier 2 gives 2 + 2 = 4 lines across plus one down, five lines of six vertices. The bound
    // adds the studs' share to that, and the gem is the one queued glow.
    EXPECT_GT(tier2, 5 * 6 + 4 * 3 * 20);

    // Headgear made for the tank: a spike, horns only at tier 2; a healer's halo glows from tier 1.
    ItemLook hat{1, 0xFF3366AAu, 0xFF22CCEEu, 3, 1, 1};
    const int32_t spike = capture(view, [&] { drawHeadgear(hat, pose, {0, -20}, 1.0f, view); }).count();
    hat.tier = 2;
    // Going up to tier 2 adds only the horns, two triangles of three vertices, to the spike count.
    EXPECT_EQ(capture(view, [&] { drawHeadgear(hat, pose, {0, -20}, 1.0f, view); }).count(), spike + 2 * 3);
    hat.role = 2;
    for (int32_t tier = 0; tier < 3; ++tier) {
        hat.tier = tier;
        view.deferredGlows.clear();
        // Each tier starts a fresh frame directly rather than through capture, since only the
        // queued glows are counted here.
        setRenderBackend(nullptr);
        beginFrame();
        drawHeadgear(hat, pose, {0, -20}, 1.0f, view);
        EXPECT_EQ(view.deferredGlows.size(), tier >= 1 ? 1u : 0u) << "a healer's halo glows from tier 1";
    }
    // A dps antenna from tier 1.
    view.deferredGlows.clear();
    hat.role = 0;
    hat.tier = 0;
    const int32_t bare = capture(view, [&] { drawHeadgear(hat, pose, {0, -20}, 1.0f, view); }).count();
    hat.tier = 1;
    // At tier 1 the dps antenna adds 6 + 30 vertices to the bare tier-0 headgear.
    EXPECT_EQ(capture(view, [&] { drawHeadgear(hat, pose, {0, -20}, 1.0f, view); }).count(), bare + 6 + 30);
}

TEST(WornGear, BackpacksBySizeAndRarity) {
    WorldView view;
    FigureAnim anim;
    const FigurePose pose = makeFigurePose(anim, {0, 0}, 0.3f, 15.6f, 1.0f);
    // Each of these size and rarity pairs must draw nothing; the size is printed when one fails.
    for (const Bag bad : {Bag{5, 0}, Bag{8, 4}, Bag{18, 0}, Bag{0, 0}})
        EXPECT_EQ(capture(view, [&] { drawBackpack(bad.size, bad.rarity, pose, 1, 1.0f, view); }).count(), 0) << int(bad.size);
    const int32_t small = capture(view, [&] { drawBackpack(10, 1, pose, 1, 1.0f, view); }).count();
    const int32_t bedroll = capture(view, [&] { drawBackpack(12, 1, pose, 1, 1.0f, view); }).count();
    EXPECT_GT(bedroll, small) << "twelve slots and more carry a bedroll";
    view.deferredGlows.clear();
    setRenderBackend(nullptr);
    beginFrame();
    drawBackpack(12, 2, pose, 1, 1.0f, view);
    EXPECT_TRUE(view.deferredGlows.empty());
    // The same frame and the same glow list carry on, so the single glow after this call can only
    // come from rarity 3.
    drawBackpack(12, 3, pose, 1, 1.0f, view);
    EXPECT_EQ(view.deferredGlows.size(), 1u) << "only rarity 3 glows";
    // Seen from behind, the shield generator is centred and 0.56 s wide instead of 0.34 s.
    const ItemLook gen{1, 0xFF3366AAu, 0xFF22CCEEu, 0, 0, 0};
    FigureAnim upAnim;
    const FigurePose up = makeFigurePose(upAnim, {0, 0}, -1.57f, 15.6f, 1.0f);
    const Capture side = capture(view, [&] { drawShieldGenerator(gen, pose, 1, 1.0f, view); });
    const Capture back = capture(view, [&] { drawShieldGenerator(gen, up, 1, 1.0f, view); });
    // Measures the x span of the vertices in one colour only, so the other parts of the figure
    // don't widen the result.
    auto width = [](const Capture& c) {
        float x0 = 1e9f, x1 = -1e9f;
        for (int32_t i = 0; i < c.count(); ++i) {
            if (Capture::colour(c.vertices[i]) != 0xFF140F0Cu) continue;
            x0 = std::min(x0, c.vertices[i].x);
            x1 = std::max(x1, c.vertices[i].x);
        }
        return std::pair{x0, x1};
    };
    // From the side: 0.34 * 15.6 + 2.4 = 7.704. From behind: 0.56 * 15.6 + 2.4 = 11.136.
    EXPECT_NEAR(width(side).second - width(side).first, 0.34f * 15.6f + 2.4f, 1e-3f);
    EXPECT_NEAR(width(back).second - width(back).first, 0.56f * 15.6f + 2.4f, 1e-3f);
    // Ends that sum to zero mean the generator is centred on the pose's origin at x 0.
    EXPECT_NEAR(width(back).first + width(back).second, 0.0f, 1e-3f);
    EXPECT_LT(width(side).second, 0.0f) << "facing right, the generator hangs on the left";
}
