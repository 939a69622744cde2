// Controls to inputs, and how many fixed steps a frame holds.
#include "session/session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vxm;

namespace {

// By default, quantise passes no latched presses and a weapon of -1, which means no choice.
PlayerInput quantise(const ControlState& c, bool fire = false, bool dash = false, bool ability = false,
                     int32_t weapon = -1) {
    return quantiseControls(c, fire, dash, ability, weapon);
}

ControlState move(float x, float y) {
    ControlState c;
    c.moveX = x;
    c.moveY = y;
    return c;
}

}  // namespace

TEST(QuantiseControls, MoveIsLimitedToUnitLengthAndRoundedHalfAway) {
    struct Case {
        float x, y;
        int expectX, expectY;
    };
    const Case cases[] = {
        {1.0f, 1.0f, 90, 90},      // 0.70710677 * 127 = 89.80
        {0.5f, 0.0f, 64, 0},       // 63.5 rounds away from zero
        {-0.5f, 0.0f, -64, 0},
        {0.0f, -1.0f, 0, -127},
        {3.0f, 4.0f, 76, 102},     // scaled to (0.6, 0.8)
        {0.1f, -0.2f, 13, -25},    // 12.7 and -25.4
        {0.0f, 0.0f, 0, 0},
    };
    // Vectors longer than 1 are scaled to unit length, then each axis is multiplied by 127 and
    // rounded half away from zero: (3, 4) becomes (0.6, 0.8), which gives 76.2 and 101.6, so 76
    // and 102.
    for (const Case& c : cases) {
        const PlayerInput in = quantise(move(c.x, c.y));
        EXPECT_EQ(in.moveX, c.expectX) << c.x << "," << c.y;
        EXPECT_EQ(in.moveY, c.expectY) << c.x << "," << c.y;
    }
    // A NaN on x yields 0 on that axis, and y is still scaled as if alone: 0.5 × 127 = 63.5, which
    // gives 64.
    const PlayerInput nan = quantise(move(std::nanf(""), 0.5f));
    EXPECT_EQ(nan.moveX, 0);  // no direction: no movement on that axis, never a cast of NaN
    EXPECT_EQ(nan.moveY, 64);
}

TEST(QuantiseControls, AimWrapsIntoOneTurn) {
    struct Case {
        float aim;
        int expected;
    };
    const Case cases[] = {
        {-1.5707964f, 49152},
        {6.2831855f, 0},
        {-6.2831855f, 0},
        {12.566371f, 0},
        {1.5707964f, 16384},
    };
    // One turn maps onto 65536: π/2 gives 16384 and -π/2 wraps to 65536 − 16384 = 49152. Any whole
    // number of turns gives 0.
    for (const Case& c : cases) {
        ControlState s;
        s.aim = c.aim;
        EXPECT_EQ(quantise(s).aim, c.expected) << c.aim;
    }
}

TEST(QuantiseControls, DistanceWeaponButtonsAndBeam) {
    struct DistanceCase {
        float distance;
        int expected;
    };
    const DistanceCase distances[] = {{1100.0f, 255}, {-5.0f, 0}, {3.9f, 0}, {4.0f, 1}, {1019.9f, 254},
                                      {std::numeric_limits<float>::infinity(), 255}};
    // Each unit of 0..255 covers 4 units of distance, rounded down and clamped: 1019.9 / 4 =
    // 254.97 gives 254, and infinity, like 1100, gives 255. Negative distances give 0.
    for (const DistanceCase& d : distances) {
        ControlState s;
        s.aimDistance = d.distance;
        EXPECT_EQ(quantise(s).aimDistance, d.expected) << d.distance;
    }

    const ControlState none;
    // Only weapons 0 to 7 pass through; 8 and -1 both come out as 255.
    EXPECT_EQ(quantise(none, false, false, false, 8).choice, 255);
    EXPECT_EQ(quantise(none, false, false, false, -1).choice, 255);
    EXPECT_EQ(quantise(none, false, false, false, 0).choice, 0);
    EXPECT_EQ(quantise(none, false, false, false, 7).choice, 7);

    EXPECT_EQ(quantise(none).buttons, 0);
    // The button bits are fire 1, dash 2 and ability 4, so all three together give 7. Of the held
    // flags in ControlState, only fire reaches the buttons.
    EXPECT_EQ(quantise(none, true, true, true).buttons, 7);
    ControlState held;
    held.fire = true;
    held.dash = true;     // the dash flag alone is not a press: only the latch sends it
    held.ability = true;
    EXPECT_EQ(quantise(held).buttons, 1);
    EXPECT_EQ(quantise(none, false, true, false).buttons, 2);

    ControlState beam;
    beam.beamTarget = 513;
    EXPECT_EQ(quantise(beam).beamTarget, 513);
    // quantiseControls leaves the sequence at 0 while passing beamTarget through unchanged.
    EXPECT_EQ(quantise(beam).sequence, 0u);
}

TEST(FixedStepClock, CountsStepsPerFrame) {
    struct Case {
        float dt;
        int frames;
        int expectedSteps;
    };
    const Case cases[] = {
        {1.0f, 1, 15},                 // capped at 0.25 s
        {1.0f / 30.0f, 1, 2},
        {0.01f, 1, 0},
        {0.006f, 3, 1},                // carried over frames, the step comes at the third
        {1.0f / 60.0f, 600, 600},
        {0.25f, 1, 15},
    };
    // A frame adds at most 0.25 s, and 0.25 s holds 15 steps, so a step is about 1/60 s. The three
    // frames of 0.006 s add up to 0.018 s, which is enough for one step only at the third frame.
    for (const Case& c : cases) {
        FixedStepClock clock;
        int steps = 0;
        for (int f = 0; f < c.frames; ++f) {
            clock.addTime(c.dt);
            while (clock.takeStep()) ++steps;
        }
        EXPECT_EQ(steps, c.expectedSteps) << c.dt << " x " << c.frames;
        EXPECT_LT(clock.carried(), kStepSeconds);
        EXPECT_GE(clock.fraction(), 0.0f);
        EXPECT_LT(clock.fraction(), 1.0f);
    }
}

TEST(FixedStepClock, ExcessOfALongFrameIsLostAndNonsenseTimeAddsNothing) {
    FixedStepClock clock;
    clock.addTime(0.2f);
    clock.addTime(0.2f);
    // The second 0.2 s would carry 0.4 s, but the total stops at kMaxCarriedSeconds. Because no
    // step is taken, fraction then reads 1.0, while after steps are taken it stays below 1.
    EXPECT_EQ(clock.carried(), kMaxCarriedSeconds);
    clock.addTime(std::nanf(""));
    clock.addTime(-1.0f);
    EXPECT_EQ(clock.carried(), kMaxCarriedSeconds);
    EXPECT_FLOAT_EQ(clock.fraction(), 1.0f);
}

TEST(FixedStepClock, APressReachesOnlyTheFirstStepThatFollows) {
    FixedStepClock clock;
    ControlState pressed;
    pressed.dash = true;
    pressed.fire = true;
    ControlState released;

    // The press falls in a frame without a step: it is carried, not lost.
    clock.latch(pressed);
    // A press latched before a frame with no step stays latched into the next frame.
    clock.addTime(0.005f);
    EXPECT_FALSE(clock.takeStep());

    // A later frame of three steps sends it with the first only; fire is no longer held.
    clock.latch(released);
    // Together with the 0.005 s already carried, this makes 0.055 s, which is three steps.
    clock.addTime(0.05f);
    std::vector<uint8_t> buttons;
    while (clock.takeStep()) {
        buttons.push_back(
            quantiseControls(released, clock.fireLatch(), clock.dashLatch(), clock.abilityLatch(), -1).buttons);
        // The latches are cleared after each step, so only the first step gets fire and dash (1 +
        // 2 = 3) and the next two get 0.
        clock.clearLatches();
    }
    EXPECT_EQ(buttons, (std::vector<uint8_t>{3, 0, 0}));
}
