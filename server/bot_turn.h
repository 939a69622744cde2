#pragma once
// What the two halves of one companion bot step share: the values of the step that are not kept
// in the brain. Only the controller's own files include this.
#include <cmath>
#include <cstdint>

#include "game/input.h"
#include "game/tilemap.h"
#include "game/vecmath.h"
#include "server/bot_brain.h"
#include "session/player_view.h"

namespace vxm::bot {

inline constexpr float kDt = kStepSeconds;

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 scale(Vec2 v, float s) { return {v.x * s, v.y * s}; }
inline float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float lengthSq(Vec2 v) { return v.x * v.x + v.y * v.y; }
inline float length(Vec2 v) { return std::sqrt(lengthSq(v)); }
inline Vec2 perp(Vec2 v) { return {-v.y, v.x}; }
inline Vec2 unit(Vec2 v) { return normalizeVec2(v); }
inline float angleOf(Vec2 v) { return std::atan2(v.y, v.x); }

// The angle brought into [-pi, pi).
inline float wrapAngle(float a) {
    float r = std::fmod(a + kPi, kTwoPi);
    if (r < 0.0f) r += kTwoPi;
    return r - kPi;
}

// A uniform float in [0, 1) from one draw, and one draw taken whole.
inline float drawUnit(BotBrain& brain) { return brain.rng.nextFloat(0.0f, 1.0f); }
inline uint32_t drawWhole(BotBrain& brain) { return brain.rng.next(); }

struct Turn {
    const PlayerView* view = nullptr;
    Vec2 own{};
    Vec2 focus{};
    uint8_t role = 0;  // 0 DPS, 1 TANK, 2 HEALER
    // The current enemy as found in this step's view, or none.
    const ViewEnemy* current = nullptr;
    // The awake enemy nearest the focus within 760 units, or none.
    const ViewEnemy* nearestToFocus = nullptr;
    float nearEdge = 1e9f;  // the smallest distance from the bot to an enemy's edge
    bool low = false;       // health low enough to fall back (set by a decision step)
    PlayerInput input{};
};

// The second half of a step: aim, fire, weapon, dodges, class ability, and the input written out.
void aimAndAct(BotBrain& brain, Turn& turn, const TileMap& map);

}  // namespace vxm::bot
