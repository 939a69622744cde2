/*
 * Turns one frame's controls into a quantised PlayerInput and keeps the fixed-step clock's carried
 * time and button latches. Latches stay set across frames until clearLatches() runs after a step,
 * so a press shorter than a step still reaches an input.
 */
#include "session/session.h"

#include <algorithm>
#include <cmath>

namespace vxm {

Session::~Session() = default;

PlayerInput quantiseControls(const ControlState& controls, bool fireLatch, bool dashLatch,
                             bool abilityLatch, int32_t weaponChoice) {
    PlayerInput input;

    float x = controls.moveX;
    float y = controls.moveY;
    const float length = std::sqrt(x * x + y * y);
    // A diagonal stick longer than unit length is scaled back: (1,1) becomes about (0.707,0.707),
    // and each axis goes out as 90.
    if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    // A NaN would pass std::clamp untouched and reach the cast; it counts as no movement.
    auto axis = [](float v) {
        if (std::isnan(v)) return int8_t{0};
        return static_cast<int8_t>(std::round(std::clamp(v, -1.0f, 1.0f) * 127.0f));
    };
    input.moveX = axis(x);
    input.moveY = axis(y);

    input.aim = encodeAngle16(controls.aim);
    input.buttons = static_cast<uint8_t>(((controls.fire || fireLatch) ? kButtonFire : 0) |
                                         (dashLatch ? kButtonDash : 0) | (abilityLatch ? kButtonAbility : 0));
    // Any weapon row outside 0-7, including -1 for none, goes out as 255.
    input.choice = weaponChoice >= 0 && weaponChoice <= 7 ? static_cast<uint8_t>(weaponChoice) : 255;
    // Aim distance travels in 4-unit steps: 1000 units gives 250, 1100 is capped at 255, and a
    // negative or NaN distance gives 0.
    const float distance = std::trunc(controls.aimDistance * 0.25f);
    input.aimDistance = distance > 0.0f ? static_cast<uint8_t>(std::min(distance, 255.0f)) : 0;
    input.beamTarget = controls.beamTarget;
    return input;
}

void FixedStepClock::latch(const ControlState& controls) {
    dash_ = dash_ || controls.dash;
    fire_ = fire_ || controls.fire;
    ability_ = ability_ || controls.ability;
}

void FixedStepClock::addTime(float dt) {
    // Written as a negation so that NaN, zero and negative frame times are all rejected.
    if (!(dt > 0.0f)) return;
    carried_ = std::min(carried_ + dt, kMaxCarriedSeconds);
}

bool FixedStepClock::takeStep() {
    if (carried_ < kStepSeconds) return false;
    carried_ -= kStepSeconds;
    return true;
}

void FixedStepClock::clearLatches() {
    fire_ = false;
    dash_ = false;
    ability_ = false;
}

float FixedStepClock::fraction() const { return std::clamp(carried_ / kStepSeconds, 0.0f, 1.0f); }

}  // namespace vxm
