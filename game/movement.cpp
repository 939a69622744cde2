// The World's side of player movement: the input queue, the share of it each step consumes, the
// speed multiplier and the enemy bodies a walking player is pushed out of. The movement step itself
// is TileMap::movePlayer (game/player_movement.cpp).
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/world.h"

namespace {

constexpr float kObstacleReach = 140.0f;

}  // namespace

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
    m *= 1.0f + p.powerupBonusOf(kPowerupSwiftness);
    return m;
}

void World::gatherObstacles(Vec2 position) {
    obstacles.clear();
    forEachEnemyNear(*this, position, kObstacleReach, [&](int32_t index) {
        const Enemy& e = enemies[static_cast<size_t>(index)];
        if (e.dead || e.materialiseTime > 0.0f) return;
        obstacles.push_back(ObstacleCircle{e.position.x, e.position.y, e.radius});
    });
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
        const DashTuning tuning = dashTuning(p.powerups[kPowerupLongDash]);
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
