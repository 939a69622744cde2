/*
 * Exercises WorldView::updateFigureAnim, which keeps one FigureAnim per key and advances it at
 * most once per clock value, and makeFigurePose, which turns such a record plus an aim, size and
 * width into a FigurePose. The update tests move the view's clock and frameDt by hand before each
 * call, because a call at an unchanged clock leaves the record as it was. The pose tests build
 * FigureAnim records directly and check facing, bob and step direction, and also check that
 * makeFigurePose writes the facing back into the record.
 */
#include "world/figure_anim.h"

#include <gtest/gtest.h>

#include <cmath>

#include "world/world_view.h"

namespace {

// Moves the view's clock one frame of dt and draws the figure at p.
FigureAnim& drawAt(WorldView& view, uint32_t key, Vec2 p, float dt, float step = 13.0f) {
    // The clock must change between calls: an update at the same clock value is ignored, as
    // DrawnTwiceInOneFrameAdvancesOnce checks.
    view.clock += dt;
    view.frameDt = dt;
    return view.updateFigureAnim(key, p, step);
}

}  // namespace

TEST(FigureAnim, FirstDrawingOnlyRemembersThePosition) {
    WorldView view;
    view.clock = 3.0f;
    const FigureAnim& a = view.updateFigureAnim(5, {10.0f, 20.0f}, 13.0f);
    EXPECT_TRUE(a.initialised);
    EXPECT_EQ(a.lastPosition.x, 10.0f);
    EXPECT_EQ(a.lastClock, 3.0f);
    EXPECT_EQ(a.walkPhase, 0.0f);
    EXPECT_EQ(a.facing, 1.0f);
}

TEST(FigureAnim, WalkingAdvancesPhaseDirectionAndSpeed) {
    WorldView view;
    drawAt(view, 9, {0.0f, 0.0f}, 0.02f);
    FigureAnim& a = drawAt(view, 9, {2.0f, 0.0f}, 0.02f);
    // 2 units at step size 13 advance the phase by 2 * 2.6 / 13 = 0.4. The speed factor eases from
    // 0 toward full speed 1 by min(12 * 0.02, 1) = 0.24 of the way, giving the 0.24 checked below.
    EXPECT_FLOAT_EQ(a.walkPhase, 2.0f * 2.6f / 13.0f);
    EXPECT_FLOAT_EQ(a.stepDirection.x, 1.0f);  // normalised 0.25 * (1, 0)
    // 100 units a second is above the 90 that count as full speed.
    EXPECT_FLOAT_EQ(a.speedFactor, 0.24f);
    // A small step size counts as 8.
    drawAt(view, 10, {0.0f, 0.0f}, 0.02f, 3.0f);
    // A step size of 3 is raised to 8, so 4 units give 4 * 2.6 / 8 = 1.3. Key 10 gets a fresh
    // record, so key 9's phase does not carry over.
    EXPECT_FLOAT_EQ(drawAt(view, 10, {0.0f, 4.0f}, 0.02f, 3.0f).walkPhase, 4.0f * 2.6f / 8.0f);
}

TEST(FigureAnim, DrawnTwiceInOneFrameAdvancesOnce) {
    WorldView view;
    drawAt(view, 1, {0.0f, 0.0f}, 0.02f);
    drawAt(view, 1, {3.0f, 0.0f}, 0.02f);
    const float phase = view.figureAnims[1].walkPhase;
    const float speed = view.figureAnims[1].speedFactor;
    // The clock has not moved, so this 6-unit position is dropped and not even stored as the last
    // position.
    view.updateFigureAnim(1, {6.0f, 0.0f}, 13.0f);  // same clock
    EXPECT_EQ(view.figureAnims[1].walkPhase, phase);
    EXPECT_EQ(view.figureAnims[1].speedFactor, speed);
    EXPECT_EQ(view.figureAnims[1].lastPosition.x, 3.0f);
}

TEST(FigureAnim, JumpOf120UnitsDoesNotWalk) {
    WorldView view;
    drawAt(view, 2, {0.0f, 0.0f}, 0.02f);
    drawAt(view, 2, {0.0f, 2.0f}, 0.02f);
    const FigureAnim before = view.figureAnims[2];
    // 120 units in 0.05 s is 2400 units a second. The phase and step direction stay put, yet the
    // last position still moves, so the next frame measures from x 120.
    const FigureAnim& a = drawAt(view, 2, {120.0f, 2.0f}, 0.05f);
    EXPECT_EQ(a.walkPhase, before.walkPhase);
    EXPECT_EQ(a.stepDirection.x, before.stepDirection.x);
    EXPECT_EQ(a.stepDirection.y, before.stepDirection.y);
    // The speed still eases toward the clamped speed, by min(12 dt, 1) = 0.6 of the way.
    EXPECT_FLOAT_EQ(a.speedFactor, before.speedFactor + (1.0f - before.speedFactor) * 0.6f);
    EXPECT_EQ(a.lastPosition.x, 120.0f);
}

TEST(FigureAnim, FacingFollowsClearAimsOnly) {
    FigureAnim anim;
    struct Case {
        float aim;
        float facing;
    };
    // Each case starts from the previous one's facing.
    const Case cases[] = {{0.0f, 1.0f}, {kPi, -1.0f}, {-kPi / 2.0f, -1.0f}, {kPi / 2.0f + 0.1f, -1.0f},
                          {0.3f, 1.0f},  {-kPi / 2.0f - 0.15f, 1.0f}, {1.8f, -1.0f}};
    // Aims within 0.15 rad of straight up or down keep the previous facing. An aim of 1.8 rad,
    // about 0.23 rad past vertical, turns the figure to -1.
    for (const Case& c : cases) {
        // makeFigurePose stores the new facing in anim, which is why each case depends on the one
        // before.
        const FigurePose pose = makeFigurePose(anim, {0, 0}, c.aim, 15.6f, 1.0f);
        EXPECT_EQ(pose.facing, c.facing) << c.aim;
        EXPECT_EQ(anim.facing, c.facing) << c.aim;
    }
}

TEST(FigureAnim, PoseOfAStandingFigure) {
    FigureAnim anim;
    anim.walkPhase = 1.3f;
    anim.facing = -1.0f;
    anim.stepDirection = {0.05f, 0.05f};  // too short to point anywhere
    // The step direction is too short to use, so the pose falls back to (facing, 0), here (-1, 0).
    // An aim of -pi/2 counts as up.
    const FigurePose pose = makeFigurePose(anim, {5.0f, 6.0f}, -kPi / 2.0f, 20.0f, 1.3f);
    EXPECT_EQ(pose.bob, 0.0f) << "speed factor 0: no bob";
    EXPECT_EQ(pose.stepDirection.x, -1.0f);
    EXPECT_EQ(pose.stepDirection.y, 0.0f);
    EXPECT_TRUE(pose.aimUp);
    EXPECT_EQ(pose.size, 20.0f);
    EXPECT_EQ(pose.width, 1.3f);
    EXPECT_EQ(pose.walkPhase, 1.3f);
}

TEST(FigureAnim, WalkingPoseBobsWithTheStride) {
    FigureAnim anim;
    anim.walkPhase = kPi / 2.0f;
    anim.speedFactor = 0.5f;
    anim.stepDirection = {0.0f, 1.0f};
    // At phase pi/2 the bob is -0.07 * size * speed factor = -0.07 * 10 * 0.5 = -0.35.
    const FigurePose pose = makeFigurePose(anim, {0, 0}, 0.2f, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(pose.bob, -0.07f * 10.0f * 0.5f);
    EXPECT_EQ(pose.stepDirection.y, 1.0f);
    EXPECT_FALSE(pose.aimUp);
    EXPECT_FLOAT_EQ(pose.aimCos, std::cos(0.2f));
}
