// What every ordinary enemy does in one step: spawn-in and stun, buff timers, shield and REGEN
// recovery, sleeping and waking, picking a target, and the fighting style of its kind. Bosses
// share the first stages and then follow their own rules.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/world.h"

namespace {

constexpr uint8_t kScout = 0;
constexpr uint8_t kGunner = 1;
constexpr uint8_t kBomber = 2;
constexpr uint8_t kLancer = 3;
constexpr uint8_t kHealer = 4;
constexpr uint8_t kTank = 5;
constexpr uint8_t kElite = 6;
constexpr uint8_t kBoss = 7;

constexpr float kDt = kStepSeconds;

void countDown(float& timer) { timer = std::max(timer - kDt, 0.0f); }

Vec2 unitOr(Vec2 v, Vec2 fallback) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1e-6f ? Vec2{v.x / length, v.y / length} : fallback;
}

}  // namespace

void World::updateEnemies() {
    // By index and against the live size: nothing joins the list during the step, but a killed
    // enemy may mark others dead, which the check below skips.
    for (size_t i = 0; i < enemies.size(); ++i) {
        if (!enemies[i].dead) updateEnemy(enemies[i]);
    }
}

void World::updateEnemy(Enemy& e) {
    if (e.materialiseTime > 0.0f) {
        countDown(e.materialiseTime);
        return;
    }
    if (e.stunTime > 0.0f) {
        e.velocity = Vec2{};
        e.attackPose = 0;
        countDown(e.stunTime);
        return;
    }
    for (float& t : e.buffTime) {
        if (t > 0.0f) countDown(t);
    }
    e.attackCooldown = std::max(e.attackCooldown - kDt, -1.0f);
    countDown(e.contactCooldown);
    if (e.maxShield > 0.0f) {
        countDown(e.shieldDelay);
        if (e.shieldDelay <= 0.0f && e.shield < e.maxShield) {
            e.shield = std::min(e.shield + 0.2f * e.maxShield * kDt, e.maxShield);
        }
    }
    const bool boss = e.kind == kBoss;
    if (e.buffTime[kBuffRegen] > 0.0f && e.health < e.maxHealth) {
        const float rate = boss ? 0.005f : 0.02f;
        e.health = std::min(e.health + rate * e.maxHealth * kDt, e.maxHealth);
    }
    e.healTarget = 0xFFFF;

    if (!e.awake) {
        e.velocity = Vec2{};
        if (boss) return;
        // Sight checks are spread over eight steps by id: a level full of sleepers costs one
        // eighth of the rays per step.
        if (((tick + e.id) & 7u) != 0) return;
        PlayerState* seen = findEnemyTarget(e.position, 340.0f, -1);
        if (seen && !map.rayCast(e.position, seen->position, nullptr, false)) {
            if (e.room >= 0) {
                wakeRoom(e.room);
            } else {
                wakeEnemy(e);
            }
        }
        return;
    }

    PlayerState* target = boss ? findEnemyTarget(e.position, 5000.0f, e.room) : findEnemyTarget(e.position, 1200.0f, -1);
    if (!target) {
        e.attackPose = 0;
        if (boss) {
            const Vec2 back{e.home.x - e.position.x, e.home.y - e.position.y};
            const float away = std::sqrt(back.x * back.x + back.y * back.y);
            Vec2 v{};
            if (away > 20.0f) v = Vec2{back.x / away * 90.0f, back.y / away * 90.0f};
            moveEnemy(e, v, 6.0f);
            return;
        }
        moveEnemy(e, Vec2{}, 10.0f);
        e.lostTime += kDt;
        if (e.lostTime > 4.0f) e.awake = 0;
        return;
    }

    PlayerState& p = *target;
    e.lostTime = 0.0f;
    const float dx = p.position.x - e.position.x;
    const float dy = p.position.y - e.position.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (boss) {
        updateBoss(e, p, d);
        return;
    }

    const EnemyInfo& info = enemyInfo(e.kind);
    const Vec2 u = d > 0.01f ? Vec2{dx / d, dy / d} : Vec2{1.0f, 0.0f};
    float aimAngle = std::atan2(u.y, u.x);
    const bool sight = !map.rayCast(e.position, p.position, nullptr, false);
    const bool haste = e.buffTime[kBuffHaste] > 0.0f;
    const float speed = info.speed * (haste ? 1.35f : 1.0f);
    const float damage = e.damageScale * (e.buffTime[kBuffFury] > 0.0f ? 1.5f : 1.0f);
    const float interval = haste ? 0.7f : 1.0f;
    const float contactRange = e.radius + 17.0f;

    switch (e.kind) {
    case kScout: {
        const Vec2 s = steerToward(e, p);
        // A slow weave by id keeps a pack of scouts from arriving in single file.
        const float t = 0.45f * std::sin(0.11f * static_cast<float>(tick) + 1.7f * static_cast<float>(e.id));
        const Vec2 dir = unitOr(Vec2{s.x - s.y * t, s.y + s.x * t}, Vec2{});
        moveEnemy(e, Vec2{dir.x * speed, dir.y * speed}, 10.0f);
        if (std::sqrt(e.velocity.x * e.velocity.x + e.velocity.y * e.velocity.y) > 1.0f) {
            aimAngle = std::atan2(e.velocity.y, e.velocity.x);
        }
        e.facing = turnToward(e.facing, aimAngle, 1.0f / 6.0f);
        if (d < contactRange && e.contactCooldown <= 0.0f) {
            damagePlayer(p, damage * info.contactDamage);
            e.contactCooldown = info.attackInterval;
        }
        break;
    }
    case kGunner: {
        e.facing = turnToward(e.facing, aimAngle, 2.0f / 15.0f);
        keepRange(e, p, d, u, sight, info.range, speed);
        if (sight && d < 1.7f * info.range && e.attackCooldown <= 0.0f) {
            const float spread = rng.nextFloat(0.0f, 1.0f);
            enemyShoot(e, aimAngle + 0.18f * spread - 0.09f, 6, 340.0f, damage * info.shotDamage, 3.0f, true);
            const float pause = rng.nextFloat(0.0f, 1.0f);
            e.attackCooldown = (0.85f + 0.35f * pause) * interval * info.attackInterval;
        }
        break;
    }
    case kBomber: {
        e.facing = turnToward(e.facing, aimAngle, 1.0f / 6.0f);
        const Vec2 s = steerToward(e, p);
        if (e.actionState == 0) {
            moveEnemy(e, Vec2{s.x * speed, s.y * speed}, 10.0f);
            if (d < info.range + 13.0f && sight) {
                e.actionState = 1;
                e.actionTime = info.attackInterval;
                e.attackPose = 1;
            }
        } else {
            moveEnemy(e, Vec2{s.x * 0.35f * speed, s.y * 0.35f * speed}, 10.0f);
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f) {
                PendingExplosion blast;
                blast.position = e.position;
                blast.radius = 88.0f;
                blast.damage = damage * info.shotDamage;
                blast.delay = 0.0f;
                blast.side = 1;
                blast.owner = 0;
                explosions.push_back(blast);
                killEnemy(e, 0, false);
            }
        }
        break;
    }
    case kLancer: {
        if (e.actionState == 0) {
            e.facing = turnToward(e.facing, aimAngle, 0.1f);
            keepRange(e, p, d, u, sight, info.range, speed);
            if (sight && d < 1.25f * info.range && e.attackCooldown <= 0.0f) {
                e.actionState = 1;
                e.actionTime = 0.8f;
                e.attackPose = 1;
            }
        } else {
            moveEnemy(e, Vec2{}, 10.0f);
            countDown(e.actionTime);
            // The aim freezes just before the shot, which is what makes a lance dodgeable.
            if (e.actionTime > 0.18f) e.facing = turnToward(e.facing, aimAngle, 0.1f);
            if (!sight && e.actionTime > 0.3f) {
                e.actionState = 0;
                e.attackPose = 0;
                e.attackCooldown = 0.5f;
            } else if (e.actionTime <= 0.0f) {
                enemyShoot(e, e.facing, 7, 880.0f, damage * info.shotDamage, 1.4f, true);
                e.actionState = 0;
                e.attackPose = 0;
                e.attackCooldown = interval * info.attackInterval;
            }
        }
        break;
    }
    case kHealer: {
        Enemy* patient = nullptr;
        float bestRatio = 0.995f;
        const float reachSquared = info.range * info.range;
        forEachEnemyNear(*this, e.position, info.range, [&](int32_t index) {
            Enemy& q = enemies[static_cast<size_t>(index)];
            if (&q == &e || q.dead || q.materialiseTime > 0.0f || q.kind == kHealer || q.kind == kBoss) return;
            if (!(q.maxHealth > 0.0f)) return;
            const float qx = q.position.x - e.position.x;
            const float qy = q.position.y - e.position.y;
            if (!(qx * qx + qy * qy < reachSquared)) return;
            const float ratio = q.health / q.maxHealth;
            if (ratio < bestRatio) {
                bestRatio = ratio;
                patient = &q;
            }
        });
        if (patient) {
            e.healTarget = patient->id;
            patient->health = std::min(patient->health + (0.035f * patient->maxHealth + 8.0f) * kDt, patient->maxHealth);
        }
        Vec2 v{};
        float patientDistance = 0.0f;
        Vec2 toPatient{};
        if (patient) {
            toPatient = Vec2{patient->position.x - e.position.x, patient->position.y - e.position.y};
            patientDistance = std::sqrt(toPatient.x * toPatient.x + toPatient.y * toPatient.y);
        }
        if (d < 230.0f) {
            v = Vec2{-u.x * speed, -u.y * speed};
        } else if (patient && patientDistance > 150.0f) {
            v = Vec2{toPatient.x / patientDistance * 0.8f * speed, toPatient.y / patientDistance * 0.8f * speed};
        } else if (d > 460.0f) {
            const Vec2 s = steerToward(e, p);
            v = Vec2{s.x * 0.7f * speed, s.y * 0.7f * speed};
        } else {
            e.strafeTime -= kDt;
            if (e.strafeTime <= 0.0f) {
                e.strafeSign = -e.strafeSign;
                const float w = rng.nextFloat(0.0f, 1.0f);
                e.strafeTime = 1.0f + 1.5f * w;
            }
            v = Vec2{-u.y * speed * e.strafeSign * 0.3f, u.x * speed * e.strafeSign * 0.3f};
        }
        moveEnemy(e, v, 10.0f);
        if (patient) aimAngle = std::atan2(toPatient.y, toPatient.x);
        e.facing = turnToward(e.facing, aimAngle, 0.1f);
        break;
    }
    case kTank: {
        const int buff = e.variant == 1 ? kBuffFury : (e.variant == 2 ? kBuffHaste : kBuffArmor);
        const float reachSquared = info.range * info.range;
        forEachEnemyNear(*this, e.position, info.range, [&](int32_t index) {
            Enemy& q = enemies[static_cast<size_t>(index)];
            if (&q == &e || q.dead || q.kind == kTank || q.kind == kBoss) return;
            const float qx = q.position.x - e.position.x;
            const float qy = q.position.y - e.position.y;
            if (!(qx * qx + qy * qy < reachSquared)) return;
            float& t = q.buffTime[static_cast<size_t>(buff)];
            t = std::max(0.35f, t);
        });
        Vec2 v{};
        if (d > 190.0f) {
            const Vec2 s = steerToward(e, p);
            v = Vec2{s.x * speed, s.y * speed};
        }
        moveEnemy(e, v, 5.0f);
        e.facing = turnToward(e.facing, aimAngle, 1.0f / 30.0f);
        break;
    }
    case kElite: {
        if (e.actionState == 0) {
            e.facing = turnToward(e.facing, aimAngle, 2.0f / 15.0f);
            keepRange(e, p, d, u, sight, info.range, speed);
            if (e.burstLeft < 1) {
                if (sight && d < 1.6f * info.range && e.attackCooldown <= 0.0f) e.burstLeft = 3;
            } else if (e.attackCooldown <= 0.0f) {
                const float spread = rng.nextFloat(0.0f, 1.0f);
                enemyShoot(e, aimAngle + 0.12f * spread - 0.06f, 6, 400.0f, damage * info.shotDamage, 3.0f, true);
                e.burstLeft -= 1;
                e.attackCooldown = e.burstLeft < 1 ? interval * info.attackInterval : 0.13f;
            }
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f && sight && d > 90.0f && d < 380.0f) {
                e.actionState = 1;
                e.actionTime = 0.42f;
                e.attackPose = 1;
            }
        } else if (e.actionState == 1) {
            moveEnemy(e, Vec2{-u.x * 40.0f, -u.y * 40.0f}, 10.0f);
            e.facing = aimAngle;
            e.dashDir = u;
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f) {
                e.actionState = 2;
                e.actionTime = 0.36f;
                e.attackPose = 0;
            }
        } else {
            moveEnemy(e, Vec2{e.dashDir.x * 580.0f, e.dashDir.y * 580.0f}, 60.0f);
            if (d < contactRange + 2.0f && e.contactCooldown <= 0.0f) {
                damagePlayer(p, damage * info.contactDamage);
                e.contactCooldown = 0.5f;
            }
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f) {
                e.actionState = 0;
                const float rest = rng.nextFloat(0.0f, 1.0f);
                e.actionTime = 3.5f + 2.5f * rest;
            }
        }
        break;
    }
    default:
        break;
    }
}
