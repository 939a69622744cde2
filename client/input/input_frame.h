#pragma once
// One frame's keys, mouse and gamepad as the interface reads them, copied from the platform layer
// once at the start of the frame. The input code reads only this record, so it runs the same on
// made-up input as on the real devices.
#include <array>
#include <bitset>
#include <cstdint>
#include <string>

#include "game/vecmath.h"

// SDL scancodes (USB HID usage numbers) the interface reacts to.
namespace key {
inline constexpr int A = 4;
inline constexpr int C = 6;
inline constexpr int D = 7;
inline constexpr int E = 8;
inline constexpr int F = 9;
inline constexpr int I = 12;
inline constexpr int M = 16;
inline constexpr int P = 19;
inline constexpr int Q = 20;
inline constexpr int R = 21;
inline constexpr int S = 22;
inline constexpr int W = 26;
inline constexpr int X = 27;
inline constexpr int Digit1 = 30;  // 1 to 9 follow in order
inline constexpr int Return = 40;
inline constexpr int Escape = 41;
inline constexpr int Backspace = 42;
inline constexpr int Tab = 43;
inline constexpr int Space = 44;
inline constexpr int Grave = 53;
inline constexpr int F1 = 58;
inline constexpr int F11 = 68;
inline constexpr int Right = 79;
inline constexpr int Left = 80;
inline constexpr int Down = 81;
inline constexpr int Up = 82;
inline constexpr int KeypadEnter = 88;
inline constexpr int LeftShift = 225;
inline constexpr int LeftAlt = 226;
inline constexpr int RightAlt = 230;
}  // namespace key

// Logical gamepad buttons.
namespace pad {
inline constexpr int South = 0;
inline constexpr int East = 1;
inline constexpr int West = 2;
inline constexpr int North = 3;
inline constexpr int DpadUp = 4;
inline constexpr int DpadDown = 5;
inline constexpr int DpadLeft = 6;
inline constexpr int DpadRight = 7;
inline constexpr int Back = 8;
inline constexpr int Start = 9;
inline constexpr int LeftShoulder = 10;
inline constexpr int RightShoulder = 11;
inline constexpr int LeftTrigger = 12;
inline constexpr int RightTrigger = 13;
inline constexpr int RightStick = 15;
// Axes: sticks x and y, then the triggers.
inline constexpr int LeftX = 0;
inline constexpr int LeftY = 1;
inline constexpr int RightX = 2;
inline constexpr int RightY = 3;
inline constexpr int RightTriggerAxis = 5;
}  // namespace pad

struct InputFrame {
    static constexpr int kKeys = 512;
    std::bitset<kKeys> keysDown;
    std::bitset<kKeys> keysPressed;  // went down this frame, not by repeat
    std::bitset<kKeys> keysRepeated; // a key-repeat event this frame
    std::string typed;               // this frame's text input, whole UTF-8 characters
    bool paste = false;              // Ctrl+V went down this frame
    Vec2 mouse;
    Vec2 mouseDelta;
    std::array<bool, 3> mouseDown{};     // left, right, middle
    std::array<bool, 3> mouseClicked{};  // went down this frame
    float wheel = 0.0f;                  // positive away from the user
    bool hasPad = false;
    std::array<float, 6> padAxes{};
    std::array<bool, 16> padDown{};
    std::array<bool, 16> padPressed{};

    bool down(int scancode) const { return scancode >= 0 && scancode < kKeys && keysDown.test(static_cast<size_t>(scancode)); }
    bool pressed(int scancode) const {
        return scancode >= 0 && scancode < kKeys && keysPressed.test(static_cast<size_t>(scancode));
    }
    bool repeated(int scancode) const {
        return scancode >= 0 && scancode < kKeys && keysRepeated.test(static_cast<size_t>(scancode));
    }
    bool padHeld(int button) const { return hasPad && button >= 0 && button < 16 && padDown[static_cast<size_t>(button)]; }
    bool padHit(int button) const { return hasPad && button >= 0 && button < 16 && padPressed[static_cast<size_t>(button)]; }
    float axis(int a) const { return hasPad && a >= 0 && a < 6 ? padAxes[static_cast<size_t>(a)] : 0.0f; }

    // Holds the key down from this frame on (pressed this frame).
    void press(int scancode) {
        keysDown.set(static_cast<size_t>(scancode));
        keysPressed.set(static_cast<size_t>(scancode));
    }

    static InputFrame fromPlatform();
};
