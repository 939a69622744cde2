#pragma once
// Small vector and angle helpers shared by the simulation, the renderer and the art.
#include <cmath>

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;
};

inline constexpr float kPi = 3.1415927f;
inline constexpr float kTwoPi = 6.2831855f;

inline float squaredDistance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Unit vector of v, or (0, 0) when v is too short to have a direction.
inline Vec2 normalizeVec2(Vec2 v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length > 1e-6f) return {v.x / length, v.y / length};
    return {0.0f, 0.0f};
}

// Turns the angle current toward target by at most maxStep, the short way round. The result is
// not wrapped back into any range.
inline float turnToward(float current, float target, float maxStep) {
    float d = std::fmod(target - current + kPi, kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    d -= kPi;
    if (d > maxStep) d = maxStep;
    if (d < -maxStep) d = -maxStep;
    return current + d;
}
