#pragma once
// One player's input for one fixed step: what the client quantises from its controls, the wire
// carries and the World queues. The step length lives here because an input stands for exactly
// one step.
#include <cstdint>

// Length of one step in seconds (the single-precision 1/60); every timer of the simulation counts
// down by exactly this, and a session turns frame time into steps of this length.
inline constexpr float kStepSeconds = 0.016666668f;

// Radians per unit of PlayerInput::aim (65536 per turn).
inline constexpr float kAimUnit = 9.58738e-5f;

// Bits of PlayerInput::buttons.
inline constexpr uint8_t kButtonFire = 1;
inline constexpr uint8_t kButtonDash = 2;
inline constexpr uint8_t kButtonAbility = 4;

struct PlayerInput {
    uint32_t sequence = 0;
    int8_t moveX = 0;         // -127..127, read as value / 127
    int8_t moveY = 0;
    uint16_t aim = 0;         // 65536 per turn
    uint8_t buttons = 0;      // kButtonFire | kButtonDash | kButtonAbility
    uint8_t choice = 255;     // weapon row 0-7 to switch to, 255 none
    uint8_t aimDistance = 0;  // world units / 4
    uint16_t beamTarget = 0;  // player id, 0 none
};
