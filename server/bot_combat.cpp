// The second half of a companion bot's step: a human-looking aim (an error that drifts, a turning
// speed, leading the target), fire in bursts, the weapon for the enemy, dodges against shots,
// crowds and draining strikes, the class ability, and the input written out.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "server/bot_controller.h"
#include "server/bot_turn.h"
#include "session/protocol.h"

namespace vxm::bot {

namespace {

constexpr float kAimErrorFollow = 0.11666667f;  // 7/60: the error closes 7 tenths a second
// Compared against squared distances, so the healer range check needs no square root.
constexpr float kHealRangeSq = 230400.0f;       // 480 units
// Lower bound on the projectile speed used for leading, so a slow or zero-speed weapon cannot
// produce a huge lead time or a division by zero.
constexpr float kMinLeadSpeed = 200.0f;

// Bit `weapon` of the owned-weapons mask must be set and that slot's ammo must be positive; for
// example, weapons 0b0101 owns slots 0 and 2.
bool ownsLoaded(const OwnPlayer& own, uint8_t weapon) {
    return ((own.weapons >> weapon) & 1u) != 0 && own.ammo[weapon] > 0;
}

// Heavy weapons against tough enemies, the shotgun up close, else the SMG, else the rifle.
uint8_t weaponFor(const OwnPlayer& own, const ViewEnemy& enemy, float distance) {
    // Walks a fixed preference list and returns the first owned, loaded weapon. The rifle fallback
    // is returned without any ownership or ammo check.
    if (enemy.kind == kTank || enemy.kind == kElite || enemy.kind == kBoss) {
        for (const uint8_t w : {kWeaponPlasma, kWeaponRockets, kWeaponRailgun, kWeaponSmg, kWeaponShotgun}) {
            if (ownsLoaded(own, w)) return w;
        }
        return kWeaponRifle;
    }
    // The shotgun is only picked when the enemy is closer than 190 units; beyond that, or without
    // a loaded shotgun, the SMG is tried.
    if (distance < 190.0f && ownsLoaded(own, kWeaponShotgun)) return kWeaponShotgun;
    if (ownsLoaded(own, kWeaponSmg)) return kWeaponSmg;
    return kWeaponRifle;
}

// Clamps to [-1, 1], scales to 127 and rounds half away from zero: 0.5 gives 63.5, which becomes
// 64, and -1 gives -127, so -128 is never produced.
int8_t moveAxis(float v) { return static_cast<int8_t>(roundHalfAway(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }

}  // namespace

// Runs after moveOn within the same step and reads what the movement half left behind:
// turn.current and brain.smoothMove. Its random draws follow a fixed order after that half's
// draws, so reordering the blocks below changes every later outcome for the same brain.
void aimAndAct(BotBrain& brain, Turn& turn, const TileMap& map) {
    const PlayerView& view = *turn.view;
    const OwnPlayer& own = view.own;
    const Vec2 self = turn.own;
    const bool tank = turn.role == static_cast<uint8_t>(Role::Tank);
    const bool healer = turn.role == static_cast<uint8_t>(Role::Healer);
    // Shared gate for both the healer beam and the tank ability: the bot must not be drained and
    // must have at least 25 energy.
    const bool skillReady = own.drained <= 0.0f && own.energy >= 25.0f;
    const float dashRecharge = own.movement.dashCooldown;
    PlayerInput& input = turn.input;

    brain.aimErrorTimer -= kDt;
    // When the timer runs out, a new hold time of 0.22 to 0.6 s is drawn, and then a new error
    // target.
    if (brain.aimErrorTimer <= 0.0f) {
        const float u = drawUnit(brain);
        brain.aimErrorTimer = 0.22f + 0.38f * u;
        // Without an enemy, the error is scaled as if one were 200 units away; at 900 units the
        // factor reaches 2.
        const float dd = turn.current != nullptr ? length(sub(turn.current->position, self)) : 200.0f;
        const float u1 = drawUnit(brain);
        const float u2 = drawUnit(brain);
        const float u3 = drawUnit(brain);
        // The sum of three uniform draws minus 1.5 lies in [-1.5, 1.5] and clusters near zero. For
        // example, draws of 0.9, 0.8 and 0.7 with jitter 0.02 at distance 450 give 0.9 * 2 * 0.02
        // * 1.5 = 0.054.
        brain.aimErrorTarget = (u1 + u2 + u3 - 1.5f) * 2.0f * brain.aimJitter * (1.0f + dd / 900.0f);
    }
    brain.aimError += (brain.aimErrorTarget - brain.aimError) * kAimErrorFollow;

    // A healer looks for the ally who needs a beam most (the leader a little first).
    const ViewPlayer* ally = nullptr;
    if (healer && skillReady && own.abilityRecharge <= 0.0f && own.abilityTime <= 0.0f) {
        // Health is a byte out of 255, so only allies below about 62% health qualify. The leader
        // is counted 0.08 lower: a leader at 166/255 (0.651) scores 0.571 and beats another ally
        // at 0.6.
        float bestNeed = 0.62f;
        for (const ViewPlayer& p : view.players) {
            if (p.id == view.playerId || (p.flags & kPlayerAlive) == 0) continue;
            if (lengthSq(sub(p.position, self)) > kHealRangeSq) continue;
            const float need = static_cast<float>(p.health) / 255.0f - (p.id == brain.leaderId ? 0.08f : 0.0f);
            if (need < bestNeed) {
                ally = &p;
                bestNeed = need;
            }
        }
        // The delay is armed once, at 0.9 to 1.6 times the reaction time, and is not redrawn while
        // it runs. Low own health also arms it, but beaming still needs an ally. With no reason to
        // heal, -1 disarms it.
        if (ally != nullptr || own.health < 0.5f * own.maxHealth) {
            if (brain.abilityDelay < 0.0f) {
                const float u = drawUnit(brain);
                brain.abilityDelay = (0.9f + 0.7f * u) * brain.reaction;
            }
        } else {
            brain.abilityDelay = -1.0f;
        }
    }
    // The armed delay only counts down in the ability block further on; from the moment it is
    // armed, the aim already turns toward the ally.
    const bool beaming = ally != nullptr && brain.abilityDelay >= 0.0f;

    // A quiet mine ahead on the way, shot before the bot walks into it.
    const ViewMine* mine = nullptr;
    // Mines are only looked for while the bot has no enemy and is moving noticeably.
    if (turn.current == nullptr && lengthSq(brain.smoothMove) > 0.05f) {
        const Vec2 n = unit(brain.smoothMove);
        float nearest = 0.0f;
        for (const ViewMine& m : view.mines) {
            if (m.armed != 0) continue;
            const Vec2 d = sub(m.position, self);
            const float l = length(d);
            // A mine must be 130 to 340 units away and within about 32 degrees (cosine 0.85) of
            // the smoothed move direction.
            if (l < 130.0f || l > 340.0f || dot(unit(d), n) < 0.85f) continue;
            // A mine is skipped when rayCast reports a hit between the bot and the mine.
            if (map.rayCast(self, m.position, nullptr, false)) continue;
            if (mine == nullptr || l < nearest) {
                mine = &m;
                nearest = l;
            }
        }
    }

    // desired is the true direction to the target, while goal adds the drifting error. The fire
    // checks compare desired with the current aim, so the error can keep the bot outside its fire
    // window.
    float desired = 0.0f;
    float goal = 0.0f;
    // Priority order is: beam an ally, then the enemy, then a mine, then idle looking.
    if (beaming) {
        desired = angleOf(sub(ally->position, self));
        goal = desired;
    } else if (turn.current != nullptr) {
        const Vec2 e = turn.current->position;
        // Lead time equals distance / speed * leadFactor. For example, an enemy 400 units away
        // with speed 800 and leadFactor 1 gives 0.5 s, so the bot aims at position + velocity *
        // 0.5.
        const float speed = std::max(weaponInfo(own.weapon).projectileSpeed, kMinLeadSpeed);
        const float t = length(sub(e, self)) / speed * brain.leadFactor;
        desired = angleOf(sub(add(e, scale(brain.enemyVelocity, t)), self));
        goal = desired + brain.aimError;
    } else if (mine != nullptr) {
        desired = angleOf(sub(mine->position, self));
        goal = desired + brain.aimError;
    } else {
        // When idle, desired is the current aim, so nothing fires. The goal follows the walking
        // direction, or the leader's aim with extra error and a side offset, or else holds still.
        desired = brain.aimAngle;
        if (lengthSq(brain.smoothMove) > 0.05f) {
            goal = angleOf(brain.smoothMove) + 2.0f * brain.aimError;
        } else if (brain.leaderId != 0) {
            goal = brain.leaderAim + 3.0f * brain.aimError + brain.sideBias * 0.5f;
        } else {
            goal = brain.aimAngle;
        }
    }

    const float diff = wrapAngle(goal - brain.aimAngle);
    // The turn equals diff times a factor capped at 1 while |diff| < 1, and is at most 1 once
    // |diff| >= 1, so the turn never overshoots the goal. The +0.55 keeps small corrections from
    // stalling.
    const float turnBy = std::min(1.0f, (std::fabs(diff) + 0.55f) * brain.turnRate * kDt) * std::clamp(diff, -1.0f, 1.0f);
    brain.aimAngle = wrapAngle(brain.aimAngle + turnBy);

    if (turn.current != nullptr && !beaming) {
        const ViewEnemy& enemy = *turn.current;
        const float de = length(sub(enemy.position, self));
        // This is the angular half-width of 1.6 times the enemy radius seen from the bot; the
        // distance is floored at 1 to avoid dividing by zero. Radius 20 at 320 units gives
        // atan2(32, 320), about 0.0997, and the window is never narrower than 0.07.
        const float half = std::atan2(companionEnemyRadius(enemy) * 1.6f, std::max(de, 1.0f));
        const float off = std::fabs(wrapAngle(desired - brain.aimAngle));
        // burstLeft only drains while actually firing on target. When it runs out, a pause of 0.08
        // to 0.32 s and a new burst of 0.5 to 1.7 s are drawn.
        if (brain.burstPause > 0.0f) {
            brain.burstPause -= kDt;
        } else if (off < std::max(half, 0.07f)) {
            input.buttons |= kButtonFire;
            brain.burstLeft -= kDt;
            if (brain.burstLeft <= 0.0f) {
                const float u1 = drawUnit(brain);
                brain.burstPause = 0.08f + 0.24f * u1;
                const float u2 = drawUnit(brain);
                brain.burstLeft = 0.5f + 1.2f * u2;
            }
        }
        // Switched only just before the next decision, so the bot does not flick between weapons.
        const uint8_t choice = weaponFor(own, enemy, de);
        // decisionCountdown is 1 only on the step before decide runs again. Otherwise input.choice
        // keeps the 255 that companionInput set.
        if (choice != own.weapon && brain.decisionCountdown == 1) input.choice = choice;
    } else if (mine != nullptr && turn.current == nullptr) {
        // A mine is shot only once the aim is within 0.05 of its exact direction.
        if (std::fabs(wrapAngle(desired - brain.aimAngle)) < 0.05f) input.buttons |= kButtonFire;
    }

    brain.dodgeCooldown = std::max(0.0f, brain.dodgeCooldown - kDt);
    // A new dodge is considered only when none is pending, the cooldown has ended and the dash is
    // at most 0.3 s from recharged.
    if (brain.dodgeDelay < 0.0f && brain.dodgeCooldown <= 0.0f && dashRecharge <= 0.3f) {
        int32_t touching = 0;
        for (const ViewEnemy& e : view.enemies) {
            // An enemy counts as touching when the bot is within that enemy's radius plus 21
            // units.
            if (length(sub(e.position, self)) < companionEnemyRadius(e) + 21.0f) touching += 1;
        }
        for (const ViewProjectile& p : view.projectiles) {
            // Projectile kinds at or above kProjectileEnemyShot are treated as shots to dodge.
            if (p.kind < kProjectileEnemyShot) continue;
            const Vec2 rel = sub(self, p.position);
            const Vec2 v = p.velocity;
            const float speed = length(v);
            // rel points from the shot to the bot, so a positive dot product means the shot is
            // still approaching; shots beyond 230 units or nearly stopped are ignored.
            if (length(rel) > 230.0f || speed < 1.0f || dot(rel, v) <= 0.0f) continue;
            // The cross product divided by speed is the bot's distance from the shot's line. For v
            // = (100, 0) and rel = (50, 20), that is |0 - 2000| / 100 = 20, which is within 28, so
            // the bot dodges.
            if (std::fabs(v.y * rel.x - v.x * rel.y) / speed > 28.0f) continue;
            const float u = drawUnit(brain);
            // The cooldown is set even when the 40% branch skips the dodge, and the break means
            // only the first threatening shot is weighed.
            brain.dodgeCooldown = 0.35f + 0.55f * u;
            const uint32_t k = drawWhole(brain);
            if (k % 100 < 60) {
                const float u2 = drawUnit(brain);
                brain.dodgeDelay = (0.6f + 0.5f * u2) * brain.reaction;
                const uint32_t k2 = drawWhole(brain);
                const float side = k2 % 100 < 50 ? 1.0f : -1.0f;
                // The dodge goes along the shot's perpendicular, at unit length, to a random side.
                brain.dodgeDir = scale(Vec2{-v.y, v.x}, side / speed);
            }
            break;
        }
        // A crowd of two or more touching enemies triggers a dash toward the slot after one
        // reaction time, or backward from the facing when the bot already stands on the slot.
        if (brain.dodgeDelay < 0.0f && touching >= 2) {
            brain.dodgeDelay = brain.reaction;
            brain.dodgeCooldown = 0.6f;
            const Vec2 toSlot = sub(brain.slot, self);
            brain.dodgeDir = lengthSq(toSlot) > 1.0f ? unit(toSlot) : scale(brain.facing, -1.0f);
        }
    }

    if (tank || healer) {
        // A dash at the moment a draining strike lands keeps the energy.
        for (const ViewAreaStrike& s : view.strikes) {
            // Only a disrupt strike within 0.1 s of landing, with the bot inside its radius, the
            // dash fully ready and no dodge pending or cooling down, triggers this.
            if (s.kind != kStrikeDisrupt || s.fuse > 0.1f) continue;
            if (dashRecharge > 0.0f || brain.dodgeDelay >= 0.0f || brain.dodgeCooldown > 0.0f) continue;
            if (length(sub(self, s.position)) >= s.radius) continue;
            brain.dodgeCooldown = 1.0f;
            const uint32_t k = drawWhole(brain);
            if (k % 100 < 55) {
                brain.dodgeDelay = 0.0f;
                brain.dodgeDir = lengthSq(brain.smoothMove) > 0.05f ? unit(brain.smoothMove) : unit(sub(self, s.position));
            }
        }
    }

    if (brain.dodgeDelay >= 0.0f) {
        brain.dodgeDelay -= kDt;
        // If the dash is still recharging when the delay crosses zero, the dodge is dropped,
        // because the delay is now negative.
        if (brain.dodgeDelay < 0.0f && dashRecharge <= 0.0f) {
            input.buttons |= kButtonDash;
            brain.smoothMove = brain.dodgeDir;
        }
    }

    // Only tanks and healers use the ability; every other role keeps its delay disarmed.
    if (!tank && !healer) {
        brain.abilityDelay = -1.0f;
    } else {
        if (!skillReady) {
            brain.abilityDelay = -1.0f;
        } else if (tank && own.abilityRecharge <= 0.0f && own.abilityTime <= 0.0f) {
            bool wants = false;
            if (turn.nearestToFocus != nullptr) {
                // The tank only wants the ability while an awake enemy is near the focus, and then
                // if its own shield is below 45%, or another living player within 190 units has a
                // shield value under 90. The delay is 1 to 2.2 times the reaction time.
                wants = own.shield < 0.45f * own.maxShield;
                for (const ViewPlayer& p : view.players) {
                    if (wants) break;
                    wants = p.id != view.playerId && (p.flags & kPlayerAlive) != 0 && p.shield < 90 &&
                            length(sub(p.position, self)) <= 190.0f;
                }
            }
            if (!wants) {
                brain.abilityDelay = -1.0f;
            } else if (brain.abilityDelay < 0.0f) {
                const float u = drawUnit(brain);
                brain.abilityDelay = (1.0f + 1.2f * u) * brain.reaction;
            }
        }
        if (brain.abilityDelay >= 0.0f) {
            brain.abilityDelay -= kDt;
            // Only a beaming healer needs to be aimed within 0.33 of the ally. When the bot is not
            // beaming, including a healer armed by low health alone, aimed is true.
            const bool aimed = !beaming || std::fabs(wrapAngle(desired - brain.aimAngle)) < 0.33f;
            if (brain.abilityDelay < 0.0f) {
                if (aimed) {
                    input.buttons |= kButtonAbility;
                    brain.abilityDelay = -1.0f;
                } else {
                    // Leaving the delay at 0 retries on the next step, since 0 - kDt drops below
                    // zero again.
                    brain.abilityDelay = 0.0f;
                }
            }
        }
    }

    Vec2 m = brain.smoothMove;
    const float l = length(m);
    // The movement is capped at unit length so diagonals are not faster: (0.9, 0.9) has length
    // 1.27 and becomes (0.707, 0.707), which moveAxis writes as 90, 90.
    if (l > 1.0f) m = scale(m, 1.0f / l);
    input.moveX = moveAxis(m.x);
    input.moveY = moveAxis(m.y);
    input.aim = encodeAngle16(brain.aimAngle);
    input.aimDistance = 0;
    input.beamTarget = 0;
}

}  // namespace vxm::bot
