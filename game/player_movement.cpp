// One player's movement step over the map. It reads nothing but its arguments: the World runs it
// for every consumed input, and the online client runs the same code to predict its own player.
#include "game/player_movement.h"

#include <algorithm>
#include <cmath>

#include "game/input.h"
#include "game/powerups.h"
#include "game/tilemap.h"

// The LONG DASH level becomes one strength value that feeds both curves. An unowned level gives
// strength 0, for which the curves return the plain 1.0 reach and 0.85 s recharge.
DashTuning dashTuning(const PowerupLevel& longDash) {
    const float s = powerupStrength(longDash);
    return DashTuning{dashReach(s), dashRecharge(s)};
}

// Advances s by one fixed step of kStepSeconds and returns true only on the step a dash begins.
// The order matters: cooldown, stick, dash trigger, ground, velocity, wall move, drift stop, enemy
// push, then the button memory that the next call reads.
bool TileMap::movePlayer(MoveState& s, const PlayerInput& input, float speedMultiplier,
                         const ObstacleCircle* obstacles, size_t obstacleCount, const LevelRule& rule,
                         const DashTuning& tuning) const {
    const float dt = kStepSeconds;
    s.dashCooldown = std::max(s.dashCooldown - dt, 0.0f);

    // Stick axes are scaled by 127 and the vector is clamped to length 1, so a full diagonal (127,
    // 127) becomes about (0.707, 0.707) rather than a faster 1.41.
    Vec2 move{static_cast<float>(input.moveX) / 127.0f, static_cast<float>(input.moveY) / 127.0f};
    const float moveLength = std::sqrt(move.x * move.x + move.y * move.y);
    if (moveLength > 1.0f) {
        move.x /= moveLength;
        move.y /= moveLength;
    }
    const float moveSq = move.x * move.x + move.y * move.y;

    bool dashStarted = false;
    // A dash needs a fresh press: the button is down now but was up in prevButtons. prevButtons is
    // written only at the end of the step, so holding the button never retriggers a dash.
    if ((input.buttons & kButtonDash) && !(s.prevButtons & kButtonDash) && s.dashCooldown <= 0.0f &&
        s.dashTime <= 0.0f) {
        // A stick below length 0.1 (squared 0.01) counts as idle, so the dash follows the aim
        // angle instead.
        if (moveSq > 0.01f) {
            s.dashDirection = normalizeVec2(move);
        } else {
            const float a = static_cast<float>(input.aim) * kAimUnit;
            s.dashDirection = Vec2{std::cos(a), std::sin(a)};
        }
        s.dashTime = 0.17f;
        s.dashCooldown = tuning.recharge;
        dashStarted = true;
    }

    float slow = 1.0f;
    {
        const float fc = std::floor(s.position.x / kTileSizeF);
        const float fr = std::floor(s.position.y / kTileSizeF);
        // Only the tile under the centre counts, and a centre off the map keeps full speed.
        if (fc >= 0.0f && fr >= 0.0f && fc < static_cast<float>(width) && fr < static_cast<float>(height) &&
            tileAt(static_cast<int32_t>(fc), static_cast<int32_t>(fr)) == TileSlow) {
            slow = 0.62f;
        }
    }

    const float baseSpeed = speedMultiplier * 255.0f;
    // Sampled before the countdown, so the step that runs the dash timer out still moves at dash
    // speed and still skips the enemy push.
    const bool dashing = s.dashTime > 0.0f;
    Vec2 velocity{};
    if (dashing) {
        // A dash ignores slow ground.
        s.dashTime = std::max(s.dashTime - dt, 0.0f);
        // Dash speed ignores speedMultiplier: it is 830 times reach, for example 1328 units per
        // second at the 1.6 cap.
        velocity.x = s.dashDirection.x * 830.0f * tuning.reach;
        velocity.y = s.dashDirection.y * 830.0f * tuning.reach;
        if (rule.drift) {
            s.drift.x = s.dashDirection.x * baseSpeed;
            s.drift.y = s.dashDirection.y * baseSpeed;
        }
    } else if (rule.drift) {
        const float targetX = move.x * baseSpeed * 0.92f * slow;
        const float targetY = move.y * baseSpeed * 0.92f * slow;
        // Blends toward the target at 5 per second while steering and 2.2 while coasting, capped
        // at 1 so a long step cannot overshoot.
        const float rate = std::min((moveSq > 0.01f ? 5.0f : 2.2f) * dt, 1.0f);
        s.drift.x += (targetX - s.drift.x) * rate;
        s.drift.y += (targetY - s.drift.y) * rate;
        velocity = s.drift;
    } else {
        s.drift = Vec2{};
        velocity.x = move.x * baseSpeed * slow;
        velocity.y = move.y * baseSpeed * slow;
    }

    const Vec2 displacement{(rule.pull.x + velocity.x) * dt, (rule.pull.y + velocity.y) * dt};
    const Vec2 before = s.position;
    s.position = moveCircle(s.position, displacement, kPlayerRadius);

    if (rule.drift && !dashing) {
        // A wall stops the slide on the axis it blocked.
        if (std::fabs(displacement.x / dt) > std::fabs((s.position.x - before.x) / dt) + 0.5f) s.drift.x = 0.0f;
        if (std::fabs(displacement.y / dt) > std::fabs((s.position.y - before.y) / dt) + 0.5f) s.drift.y = 0.0f;
    }

    if (obstacles && obstacleCount > 0 && !dashing) {
        const float reach =
            std::sqrt(displacement.x * displacement.x + displacement.y * displacement.y) + 1.5f;
        bool pushed = false;
        for (size_t i = 0; i < obstacleCount; ++i) {
            const ObstacleCircle& c = obstacles[i];
            const float r = c.radius + kPlayerRadius;
            const float dx = s.position.x - c.x;
            const float dy = s.position.y - c.y;
            const float distSq = dx * dx + dy * dy;
            if (distSq >= r * r) continue;
            const float dist = std::sqrt(distSq);
            const float push = std::min(reach, r - dist);
            // Coincident centres have no direction, so the player is pushed along +x.
            if (dist <= 0.01f) {
                s.position.x += push;
            } else {
                s.position.x += dx / dist * push;
                s.position.y += dy / dist * push;
            }
            pushed = true;
        }
        // Walls win over enemy bodies.
        if (pushed) s.position = moveCircle(s.position, Vec2{}, kPlayerRadius);
    }

    s.prevButtons = input.buttons;
    return dashStarted;
}
