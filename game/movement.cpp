#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

namespace {

constexpr int32_t kEnemyBucketSize = 96;
constexpr float kObstacleReach = 140.0f;
// Radians per unit of an input's 16-bit aim.
constexpr float kAimUnit = 9.58738e-5f;

// Bucket of a coordinate, clamped to [0, count - 1]; also safe for values far outside the grid.
int32_t bucketIndex(float v, int32_t count) {
    const float f = std::floor(v / static_cast<float>(kEnemyBucketSize));
    if (!(f >= 0.0f)) return 0;
    if (f >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int32_t>(f);
}

bool isBoundRow(uint8_t row) { return row == 4 || row == 6 || row == 7; }

}  // namespace

DashTuning dashTuning(const PowerupLevel& longDash) {
    const float s = powerupStrength(longDash);
    return DashTuning{dashReach(s), dashRecharge(s)};
}

void World::pushInput(uint16_t playerId, const PlayerInput& input) {
    PlayerState* p = findPlayer(playerId);
    if (!p) return;
    if (p->inputs.size() >= kMaxQueuedInputs) p->inputs.erase(p->inputs.begin());
    p->inputs.push_back(input);
}

float World::speedMultiplier(const PlayerState& p) const {
    float m = 1.0f + p.gearStats.speed;
    m *= 1.0f + 0.06f * static_cast<float>(p.statUps[kStatSpeed]);
    m *= p.buffs[kBuffHaste] > 0.0f ? 1.3f : 1.0f;
    m *= roleInfo(p.role).speedFactor;
    m *= p.debuffs[kDebuffSlowed] > 0.0f ? 0.72f : 1.0f;
    m *= 1.0f + powerupBonus(2, powerupStrength(p.powerups[2]));
    return m;
}

void World::gatherObstacles(Vec2 position) {
    obstacles.clear();
    if (enemyGridColumns <= 0 || enemyGridRows <= 0) return;
    const int32_t c0 = bucketIndex(position.x - kObstacleReach, enemyGridColumns);
    const int32_t c1 = bucketIndex(position.x + kObstacleReach, enemyGridColumns);
    const int32_t r0 = bucketIndex(position.y - kObstacleReach, enemyGridRows);
    const int32_t r1 = bucketIndex(position.y + kObstacleReach, enemyGridRows);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            const size_t bucket = static_cast<size_t>(row) * static_cast<size_t>(enemyGridColumns) + static_cast<size_t>(col);
            if (bucket >= enemyGrid.size()) continue;
            for (int32_t index : enemyGrid[bucket]) {
                if (index < 0 || static_cast<size_t>(index) >= enemies.size()) continue;
                const Enemy& e = enemies[static_cast<size_t>(index)];
                if (e.dead || e.materialiseTime > 0.0f) continue;
                obstacles.push_back(ObstacleCircle{e.position.x, e.position.y, e.radius});
            }
        }
    }
}

bool World::consumeInputs(PlayerState& p) {
    p.inputCredit = std::min(p.inputCredit + 1.0f, 8.0f);
    // A backlog drains at two inputs a step, never faster than the credit allows.
    const int n = p.inputs.size() > 3 ? 2 : 1;
    bool abilityPressed = false;
    bool consumed = false;
    for (int k = 0; k < n; ++k) {
        if (p.inputCredit < 1.0f || p.inputs.empty()) break;
        const PlayerInput input = p.inputs.front();
        p.inputs.erase(p.inputs.begin());
        p.inputCredit -= 1.0f;
        p.lastInput = input;
        p.lastSequence = input.sequence;
        consumed = true;

        if ((input.buttons & kButtonAbility) && !(p.prevButtons & kButtonAbility)) abilityPressed = true;

        if (!p.alive) {
            p.prevButtons = input.buttons;
            continue;
        }

        gatherObstacles(p.position);
        const DashTuning tuning = dashTuning(p.powerups[6]);
        const LevelRule rule = levelRule(map, hazards, p.position);
        const float speed = speedMultiplier(p);
        if (map.movePlayer(p, input, speed, obstacles.data(), obstacles.size(), rule, tuning)) {
            pushEvent(EventType::Dash, p.position, std::atan2(p.dashDirection.y, p.dashDirection.x), 0, p.id);
        }

        p.aim = static_cast<float>(input.aim) * kAimUnit;

        const uint8_t c = input.choice;
        if (c <= 7 && ((p.weapons >> c) & 1u) != 0) {
            // Role-bound weapons can only be held by their own role.
            if (!isBoundRow(c) || roleWeapon(p.role, c) == c) p.weapon = c;
        }
    }
    p.idleSteps = consumed ? 0 : p.idleSteps + 1;
    return abilityPressed;
}

// Depends on nothing but its arguments: the online client runs it to predict its own player.
bool TileMap::movePlayer(MoveState& s, const PlayerInput& input, float speedMultiplier,
                         const ObstacleCircle* obstacles, size_t obstacleCount, const LevelRule& rule,
                         const DashTuning& tuning) const {
    const float dt = kStepSeconds;
    s.dashCooldown = std::max(s.dashCooldown - dt, 0.0f);

    Vec2 move{static_cast<float>(input.moveX) / 127.0f, static_cast<float>(input.moveY) / 127.0f};
    const float moveLength = std::sqrt(move.x * move.x + move.y * move.y);
    if (moveLength > 1.0f) {
        move.x /= moveLength;
        move.y /= moveLength;
    }
    const float moveSq = move.x * move.x + move.y * move.y;

    bool dashStarted = false;
    if ((input.buttons & kButtonDash) && !(s.prevButtons & kButtonDash) && s.dashCooldown <= 0.0f &&
        s.dashTime <= 0.0f) {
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
        if (fc >= 0.0f && fr >= 0.0f && fc < static_cast<float>(width) && fr < static_cast<float>(height) &&
            tileAt(static_cast<int32_t>(fc), static_cast<int32_t>(fr)) == TileSlow) {
            slow = 0.62f;
        }
    }

    const float baseSpeed = speedMultiplier * 255.0f;
    const bool dashing = s.dashTime > 0.0f;
    Vec2 velocity{};
    if (dashing) {
        // A dash ignores slow ground.
        s.dashTime = std::max(s.dashTime - dt, 0.0f);
        velocity.x = s.dashDirection.x * 830.0f * tuning.reach;
        velocity.y = s.dashDirection.y * 830.0f * tuning.reach;
        if (rule.drift) {
            s.drift.x = s.dashDirection.x * baseSpeed;
            s.drift.y = s.dashDirection.y * baseSpeed;
        }
    } else if (rule.drift) {
        const float targetX = move.x * baseSpeed * 0.92f * slow;
        const float targetY = move.y * baseSpeed * 0.92f * slow;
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
