/*
 * Checks WorldView's camera easing and snapping, its visible area and its circle culling against a
 * windowless platform size. The fixture sets a 1280 x 720 window before each test and resets it to
 * 0 x 0 afterwards, so no test inherits another's size. The first update and any jump longer than
 * 900 units go straight to the goal, and shorter moves ease by an amount that depends on the frame
 * step. Non-finite targets and leads must leave the camera where it was, and a zero-sized window
 * must give empty cell ranges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/platform.h"
#include "world/world_view.h"

namespace {

class CameraTest : public ::testing::Test {
protected:
    // The size must be set before updateCamera, since the zoom comes from the window height (720 /
    // 780).
    void SetUp() override { Platform::setWindowlessSize(1280, 720); }
    void TearDown() override { Platform::setWindowlessSize(0, 0); }
    WorldView view;
};

}  // namespace

TEST_F(CameraTest, FirstCallSnapAndLongJumpsGoStraightToTheGoal) {
    view.updateCamera(0.016f, Vec2{100.0f, 200.0f}, Vec2{50.0f, -100.0f}, false);
    // The first call snaps to the goal, which is the target plus 0.16 of the lead: 100 + 50 × 0.16
    // = 108 and 200 - 100 × 0.16 = 184.
    EXPECT_FLOAT_EQ(view.camera.position.x, 108.0f);
    EXPECT_FLOAT_EQ(view.camera.position.y, 184.0f);
    view.updateCamera(0.016f, Vec2{300.0f, 200.0f}, Vec2{}, true);
    EXPECT_FLOAT_EQ(view.camera.position.x, 300.0f);
    // The snap threshold is strict: 901 units snaps, while exactly 900 units (the next step) still
    // eases.
    view.updateCamera(0.016f, Vec2{1201.0f, 200.0f}, Vec2{}, false);  // 901 units away
    EXPECT_FLOAT_EQ(view.camera.position.x, 1201.0f);
    view.updateCamera(0.016f, Vec2{2101.0f, 200.0f}, Vec2{}, false);  // exactly 900: eases
    EXPECT_LT(view.camera.position.x, 2101.0f);
}

TEST_F(CameraTest, EasesBySteps) {
    struct Case {
        float dt;
        float covered;
    };
    // Fraction of a 400-unit move covered in one step: 55 % for 0.05 s, all of it from 0.1 s on,
    // and none for a zero or negative step.
    for (const Case c : {Case{0.05f, 0.55f}, Case{0.1f, 1.0f}, Case{0.3f, 1.0f}, Case{0.0f, 0.0f}, Case{-1.0f, 0.0f}}) {
        WorldView v;
        // The zero-step first call snaps to the origin, so the second call eases from 0 toward x =
        // 400.
        v.updateCamera(0.0f, Vec2{}, Vec2{}, false);
        v.updateCamera(c.dt, Vec2{400.0f, 0.0f}, Vec2{}, false);
        EXPECT_NEAR(v.camera.position.x, 400.0f * c.covered, 1e-3f) << c.dt;
    }
}

TEST_F(CameraTest, BrokenTargetOrLeadLeavesTheCameraSane) {
    view.updateCamera(0.05f, Vec2{10.0f, 20.0f}, Vec2{}, true);
    // A NaN target is ignored: the position stays at 10 from the snap before.
    view.updateCamera(0.05f, Vec2{NAN, 0.0f}, Vec2{}, false);
    EXPECT_FLOAT_EQ(view.camera.position.x, 10.0f);
    view.updateCamera(0.05f, Vec2{10.0f, 20.0f}, Vec2{INFINITY, 3.0f}, true);
    EXPECT_FLOAT_EQ(view.camera.position.x, 10.0f) << "a lead that is not finite counts as none";
    EXPECT_FLOAT_EQ(view.camera.position.y, 20.0f);
}

TEST_F(CameraTest, VisibleAreaOfA720PointWindow) {
    view.updateCamera(0.0f, Vec2{1000.0f, 500.0f}, Vec2{}, true);
    // A 720-point-high window shows 780 world units, so the width is 1280 / zoom = 1386.67 units;
    // the area adds a 20-unit pad on each side, hence +40.
    EXPECT_FLOAT_EQ(view.camera.zoom, 720.0f / 780.0f);
    const VisibleArea a = view.visibleArea();
    EXPECT_NEAR(a.x1 - a.x0, 1386.6667f + 40.0f, 0.01f);
    EXPECT_NEAR(a.y1 - a.y0, 780.0f + 40.0f, 0.01f);
    EXPECT_NEAR(a.x0, 1000.0f - 693.3333f - 20.0f, 0.01f);
    // Cells in view widened by one on every side.
    EXPECT_EQ(a.col0, static_cast<int32_t>(std::floor((1000.0f - 693.3333f) / 40.0f)) - 1);
    // row1 = floor((500 + 390) / 40) + 1 = 22 + 1 = 23.
    EXPECT_EQ(a.row1, static_cast<int32_t>(std::floor((500.0f + 390.0f) / 40.0f)) + 1);
    // Culling is strict: a circle just touching the padded edge is out.
    EXPECT_FALSE(view.isCircleVisible(Vec2{a.x0 - 10.0f, 500.0f}, 10.0f));
    EXPECT_TRUE(view.isCircleVisible(Vec2{a.x0 - 9.9f, 500.0f}, 10.0f));
}

TEST_F(CameraTest, WithoutAWindowNothingIsInView) {
    // With no window, col1 < col0 and row1 < row0, so loops over the visible cells do nothing.
    Platform::setWindowlessSize(0, 0);
    view.updateCamera(0.0f, Vec2{1000.0f, 500.0f}, Vec2{}, true);
    const VisibleArea a = view.visibleArea();
    EXPECT_LT(a.col1, a.col0);
    EXPECT_LT(a.row1, a.row0);
}
