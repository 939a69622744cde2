#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

namespace {

void countDown(float& timer) { timer = std::max(timer - kStepSeconds, 0.0f); }

float distanceSq(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}

// Absolute difference of two angles, wrapped to [0, pi].
float angleGap(float a, float b) {
    float d = std::fmod(a - b, kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    if (d > kPi) d = kTwoPi - d;
    return d;
}

}  // namespace

void World::updatePlayer(PlayerState& p) {
    const float dt = kStepSeconds;
    const bool abilityPressed = consumeInputs(p);

    if (!p.alive) {
        p.respawnTime -= dt;
        if (p.respawnTime <= 0.0f) {
            // The respawn point depends on the player's place in the list.
            int32_t index = 0;
            for (size_t i = 0; i < players.size(); ++i) {
                if (players[i].id == p.id) index = static_cast<int32_t>(i);
            }
            respawnPlayer(p, index);
        }
        return;
    }

    for (float& b : p.buffs) countDown(b);
    for (float& d : p.debuffs) countDown(d);
    countDown(p.spawnGuard);

    if (p.buffs[kBuffRegen] > 0.0f) p.health = std::min(p.health + 0.06666667f, p.maxHealth());

    tickActionTimers(p);
    updateClassAbility(p, abilityPressed);

    // A held fire button keeps firing for 11 steps after the last input arrived, which bridges
    // the gaps of an online player's input stream.
    p.fireCooldown -= dt;
    const bool bulwarkUp = p.role == static_cast<uint8_t>(Role::Tank) && p.abilityTime > 0.0f;
    if ((p.lastInput.buttons & kButtonFire) && p.idleSteps < 12 && !bulwarkUp) {
        if (p.fireCooldown <= 0.0f) fireWeapon(p);
    } else {
        p.fireCooldown = std::max(p.fireCooldown, 0.0f);
    }

    const float shieldMax = p.maxShield();
    if (p.shield < shieldMax) {
        for (const MapPoint& outlet : map.outlets) {
            if (distanceSq(p.position, Vec2{outlet.x, outlet.y}) < 3844.0f) {
                p.shield = std::min(p.shield + 0.53333336f, shieldMax);
                break;
            }
        }
    }

    const int32_t r = map.roomAt(p.position);
    for (int32_t j = static_cast<int32_t>(map.savePoints.size()) - 1; j > savePoint; --j) {
        const MapPoint& sp = map.savePoints[static_cast<size_t>(j)];
        if (sp.room == r || distanceSq(p.position, Vec2{sp.x, sp.y}) < 4096.0f) {
            savePoint = j;
            pushEvent(EventType::SavePointReached, Vec2{sp.x, sp.y}, 0.0f, static_cast<uint16_t>(j), p.id);
            break;
        }
    }

    if (r != p.room) {
        p.room = r;
        if (r >= 0) {
            if (static_cast<size_t>(r) < roomCounters.size() && !roomCounters[static_cast<size_t>(r)].entered) {
                // The first visit sizes the room's enemies to the party.
                const int32_t party = std::max(static_cast<int32_t>(players.size()), 1);
                const float factor = 1.0f + 0.4f * static_cast<float>(party - 1);
                for (Enemy& e : enemies) {
                    if (e.room != r || e.kind == 7) continue;  // kind 7: bosses scale when they wake
                    e.health *= factor;
                    e.maxHealth *= factor;
                    e.shield *= factor;
                    e.maxShield *= factor;
                }
                roomCounters[static_cast<size_t>(r)].entered = 1;
            }
            wakeRoom(r);
        }
    }

    // Indexed: taking a pickup may add pickups to the list.
    for (size_t i = 0; i < pickups.size(); ++i) {
        Pickup& pickup = pickups[i];
        if (pickup.spent) continue;
        if (pickup.kind == 9 && std::find(pickup.takers.begin(), pickup.takers.end(), p.id) != pickup.takers.end()) continue;
        const float reach = pickup.kind == 7 ? 56.0f : 30.0f;
        if (distanceSq(p.position, pickup.position) > reach * reach) continue;
        if (pickup.dropper == p.id && pickup.delay > 0.0f) continue;
        takePickup(p, pickup);
    }
}

void World::respawnPlayer(PlayerState& p, int32_t index) {
    p.alive = 1;
    p.health = p.maxHealth();
    p.shield = std::max(p.shield, p.maxShield() * 0.5f);
    p.dashDirection = Vec2{};
    p.dashTime = 0.0f;
    p.dashCooldown = 0.0f;
    p.prevButtons = 0;
    p.drift = Vec2{};
    p.position = respawnPoint(index);
    p.fireCooldown = 0.0f;
    p.abilityTime = 0.0f;
    p.drained = 0.0f;
    p.exhausted = 0;
    p.spawnGuard = 2.5f;
    p.energy = 100.0f;
    p.room = -1;
    pushEvent(EventType::PlayerAppeared, p.position, 0.0f, 0, p.id);
}

void World::updateClassAbility(PlayerState& p, bool pressed) {
    const float dt = kStepSeconds;
    const RoleInfo& info = roleInfo(p.role);

    if (p.role != static_cast<uint8_t>(Role::Tank) && p.role != static_cast<uint8_t>(Role::Healer)) {
        // OVERDRIVE: its effect is read by the damage and fire-rate multipliers.
        if (p.abilityTime > 0.0f) {
            p.abilityTime -= dt;
            if (p.abilityTime <= 0.0f) {
                p.abilityTime = 0.0f;
                p.abilityRecharge = info.abilityCooldown;
            }
            return;
        }
        p.abilityRecharge = std::max(p.abilityRecharge - dt, 0.0f);
        if (pressed && p.abilityRecharge <= 0.0f) {
            p.abilityTime = info.abilityDuration;
            pushEvent(EventType::AbilityUsed, p.position, 0.0f, p.role, p.id);
        }
        return;
    }

    const bool tank = p.role == static_cast<uint8_t>(Role::Tank);

    p.energyIdle += dt;
    if (p.drained <= 0.0f && p.energyIdle > (tank ? 1.5f : 1.0f)) {
        p.energy = std::min(p.energy + (1.0f + p.gearStats.energy) * (tank ? 12.0f : 15.0f) * dt, 100.0f);
    }
    if (p.energy <= 0.0f) {
        p.exhausted = 1;
    } else if (p.energy >= 25.0f) {
        p.exhausted = 0;
    }

    const float range = 190.0f * (p.buffs[kBuffReach] > 0.0f ? 1.6f : 1.0f);
    const float rangeSq = range * range;
    // Indexed by position in the list: restore may touch any player, so no reference is kept
    // across iterations other than p itself.
    for (size_t i = 0; i < players.size(); ++i) {
        PlayerState& q = players[i];
        if (!q.alive || distanceSq(p.position, q.position) > rangeSq) continue;
        restore(p, q, tank ? 4.0f : 3.0f, false);
    }

    if (p.abilityTime <= 0.0f) {
        p.abilityRecharge = std::max(p.abilityRecharge - dt, 0.0f);
        if (!(pressed && p.abilityRecharge <= 0.0f && p.drained <= 0.0f && !p.exhausted && p.energy >= 15.0f)) return;
        p.beamTarget = p.id;
        p.abilityTime = info.abilityDuration;
        if (!tank) chooseBeamTarget(p);
        pushEvent(EventType::AbilityUsed, p.position, 0.0f, p.role, p.id);
    }

    bool failed = false;
    if (tank) {
        for (size_t i = 0; i < players.size(); ++i) {
            PlayerState& q = players[i];
            if (!q.alive || distanceSq(p.position, q.position) > rangeSq) continue;
            restore(p, q, 40.0f, true);
        }
    } else {
        PlayerState* target = findPlayer(p.beamTarget);
        if (target && target->alive && distanceSq(p.position, target->position) <= 331776.0f) {
            restore(p, *target, 32.0f, true);
        } else {
            failed = true;
        }
    }

    p.abilityTime -= dt;
    if (p.energy <= 0.0f || p.drained > 0.0f) failed = true;
    if (p.abilityTime <= 0.0f || failed) {
        p.abilityTime = 0.0f;
        p.abilityRecharge = info.abilityCooldown;
    }
}

void World::chooseBeamTarget(PlayerState& healer) {
    const auto locked = [&healer](const PlayerState& q) {
        return q.healLock > 0.0f && q.healSource != healer.id && q.healBeamLock > 0.0f;
    };
    const uint16_t named = healer.lastInput.beamTarget;
    if (named != 0) {
        const PlayerState* q = findPlayer(named);
        if (q && q != &healer && q->alive && !locked(*q) && distanceSq(healer.position, q->position) <= 230400.0f &&
            !map.rayCast(healer.position, q->position, nullptr, false)) {
            healer.beamTarget = q->id;
        }
        return;
    }
    // No target named: the most hurt player near the aim line.
    float best = 0.0f;
    const PlayerState* chosen = nullptr;
    for (const PlayerState& q : players) {
        if (&q == &healer || !q.alive || locked(q)) continue;
        if (distanceSq(healer.position, q.position) > 230400.0f) continue;
        const float direction = std::atan2(q.position.y - healer.position.y, q.position.x - healer.position.x);
        const float gap = angleGap(direction, healer.aim);
        if (!(gap < 0.55f)) continue;
        const float score = gap - 0.3f * (1.0f - q.health / q.maxHealth());
        if (!chosen || score < best) {
            best = score;
            chosen = &q;
        }
    }
    if (chosen) healer.beamTarget = chosen->id;
}

void World::restore(PlayerState& restorer, PlayerState& target, float rate, bool active) {
    if (restorer.drained > 0.0f) return;
    const bool self = &restorer == &target;
    const bool free = !active && self;
    if (!free && (restorer.energy <= 0.0f || restorer.exhausted)) return;

    // TANKs restore shields, HEALERs health.
    const bool tank = restorer.role == static_cast<uint8_t>(Role::Tank);
    float& quantity = tank ? target.shield : target.health;
    const float maximum = tank ? target.maxShield() : target.maxHealth();
    const float missing = maximum - quantity;
    if (missing <= 0.0f) return;

    uint16_t& source = tank ? target.shieldSource : target.healSource;
    float& lock = tank ? target.shieldLock : target.healLock;
    float& beamLock = tank ? target.shieldBeamLock : target.healBeamLock;
    // A player being restored by someone else is left to him for 1.5 s; a beam may still take
    // over from an aura.
    if (!(lock <= 0.0f || source == restorer.id || (active && beamLock <= 0.0f))) return;
    source = restorer.id;
    lock = 1.5f;
    if (active) beamLock = 1.5f;

    float amount = std::min((1.0f + restorer.gearStats.power) * rate * kStepSeconds, missing);
    if (!free) {
        const float cost = tank ? 0.25f : 0.4f;
        amount = std::min(amount, restorer.energy / cost);
        restorer.energy = std::max(restorer.energy - amount * cost, 0.0f);
        if (tank || active) restorer.energyIdle = 0.0f;
    }
    quantity += amount;
    if (!self) addScore(restorer, amount * (tank ? 1.9f : 5.5f));
}
