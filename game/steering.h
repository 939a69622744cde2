#pragma once
// The velocities that enemy and boss movement build from a unit direction. Each multiplies in one
// fixed order, the order the behaviours are tuned in; float products round differently in another
// order, and client and server must move every enemy to the same bit.
#include "game/vecmath.h"

// Toward dir at factor * speed: dir * factor * speed. A negative factor backs away.
inline Vec2 alongAt(Vec2 dir, float factor, float speed) {
    return Vec2{dir.x * factor * speed, dir.y * factor * speed};
}

// Sideways to dir, a quarter turn to the side that sign (+1 or -1) picks:
// perpendicular * speed * sign * factor.
inline Vec2 acrossAt(Vec2 dir, float speed, float sign, float factor) {
    return Vec2{-dir.y * speed * sign * factor, dir.x * speed * sign * factor};
}
