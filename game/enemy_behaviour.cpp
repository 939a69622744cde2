// What every ordinary enemy does in one step: spawn-in and stun, buff timers, shield and REGEN
// recovery, sleeping and waking, picking a target, and the fighting style of its kind. Bosses
// share the first stages and then follow their own rules (game/bosses.cpp).
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/steering.h"
#include "game/world.h"

namespace {

Vec2 unitOr(Vec2 v, Vec2 fallback) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 1e-6f ? Vec2{v.x / length, v.y / length} : fallback;
}

// What an awake enemy knows of its target in one step, worked out once before its kind acts.
struct Engagement {
    PlayerState& target;
    const EnemyInfo& info;
    float distance;
    Vec2 toward;  // unit vector to the target; (1, 0) when standing on it
    float aim;    // angle of toward
    bool sight;   // no wall or prop on the line to the target
    float speed;  // the kind's speed, with HASTE
    float damage;  // damage factor: the level's scale, with FURY
    float interval;  // factor on attack pauses, shorter with HASTE
    float contactRange;
};

Engagement engage(World& w, const Enemy& e, PlayerState& target, float distance) {
    const EnemyInfo& info = enemyInfo(e.kind);
    const float dx = target.position.x - e.position.x;
    const float dy = target.position.y - e.position.y;
    const Vec2 u = distance > 0.01f ? Vec2{dx / distance, dy / distance} : Vec2{1.0f, 0.0f};
    const bool haste = e.buffTime[kBuffHaste] > 0.0f;
    return Engagement{target,
                      info,
                      distance,
                      u,
                      std::atan2(u.y, u.x),
                      !w.map.rayCast(e.position, target.position, nullptr, false),
                      info.speed * (haste ? 1.35f : 1.0f),
                      e.damageScale * (e.buffTime[kBuffFury] > 0.0f ? 1.5f : 1.0f),
                      haste ? 0.7f : 1.0f,
                      e.radius + 17.0f};
}

Vec2 chaseVelocity(const World& w, const Enemy& e, const PlayerState& target, float factor, float speed) {
    return alongAt(w.steerToward(e, target), factor, speed);
}

// A shot of the enemy kind, its direction spread evenly over width around the aim (one draw).
void shootJittered(World& w, Enemy& e, float aim, float width, float speed, float damage) {
    const float spread = w.rng.nextFloat(0.0f, 1.0f);
    w.enemyShoot(e, aim + width * spread - width * 0.5f, kProjectileEnemyShot, speed, damage, 3.0f, true);
}

void updateScout(World& w, Enemy& e, const Engagement& g) {
    const Vec2 s = w.steerToward(e, g.target);
    // A slow weave by id keeps a pack of scouts from arriving in single file.
    const float t = 0.45f * std::sin(0.11f * static_cast<float>(w.tick) + 1.7f * static_cast<float>(e.id));
    const Vec2 dir = unitOr(Vec2{s.x - s.y * t, s.y + s.x * t}, Vec2{});
    w.moveEnemy(e, alongAt(dir, 1.0f, g.speed), 10.0f);
    float aim = g.aim;
    if (std::sqrt(e.velocity.x * e.velocity.x + e.velocity.y * e.velocity.y) > 1.0f) {
        aim = std::atan2(e.velocity.y, e.velocity.x);
    }
    e.facing = turnToward(e.facing, aim, 1.0f / 6.0f);
    w.enemyContact(e, g.target, g.distance, g.contactRange, g.damage * g.info.contactDamage, g.info.attackInterval);
}

void updateGunner(World& w, Enemy& e, const Engagement& g) {
    e.facing = turnToward(e.facing, g.aim, 2.0f / 15.0f);
    w.keepRange(e, g.target, g.distance, g.toward, g.sight, g.info.range, g.speed);
    if (g.sight && g.distance < 1.7f * g.info.range && e.attackCooldown <= 0.0f) {
        shootJittered(w, e, g.aim, 0.18f, 340.0f, g.damage * g.info.shotDamage);
        const float pause = w.rng.nextFloat(0.0f, 1.0f);
        e.attackCooldown = (0.85f + 0.35f * pause) * g.interval * g.info.attackInterval;
    }
}

// Runs at the target, then slows down and bursts once its fuse has run out.
void updateBomber(World& w, Enemy& e, const Engagement& g) {
    e.facing = turnToward(e.facing, g.aim, 1.0f / 6.0f);
    if (e.actionState == 0) {
        w.moveEnemy(e, chaseVelocity(w, e, g.target, 1.0f, g.speed), 10.0f);
        if (g.distance < g.info.range + 13.0f && g.sight) {
            e.actionState = 1;
            e.actionTime = g.info.attackInterval;
            e.attackPose = 1;
        }
        return;
    }
    w.moveEnemy(e, chaseVelocity(w, e, g.target, 0.35f, g.speed), 10.0f);
    countDown(e.actionTime);
    if (e.actionTime <= 0.0f) {
        w.queueExplosion(e.position, 88.0f, g.damage * g.info.shotDamage, kBlastHurtsPlayers, 0);
        w.killEnemy(e, 0, false);
    }
}

// Keeps its range, then stands and aims for 0.8 s before a fast lance.
void updateLancer(World& w, Enemy& e, const Engagement& g) {
    if (e.actionState == 0) {
        e.facing = turnToward(e.facing, g.aim, 0.1f);
        w.keepRange(e, g.target, g.distance, g.toward, g.sight, g.info.range, g.speed);
        if (g.sight && g.distance < 1.25f * g.info.range && e.attackCooldown <= 0.0f) {
            e.actionState = 1;
            e.actionTime = 0.8f;
            e.attackPose = 1;
        }
        return;
    }
    w.moveEnemy(e, Vec2{}, 10.0f);
    countDown(e.actionTime);
    // The aim freezes just before the shot, which is what makes a lance dodgeable.
    if (e.actionTime > 0.18f) e.facing = turnToward(e.facing, g.aim, 0.1f);
    if (!g.sight && e.actionTime > 0.3f) {
        e.actionState = 0;
        e.attackPose = 0;
        e.attackCooldown = 0.5f;
    } else if (e.actionTime <= 0.0f) {
        w.enemyShoot(e, e.facing, kProjectileLance, 880.0f, g.damage * g.info.shotDamage, 1.4f, true);
        e.actionState = 0;
        e.attackPose = 0;
        e.attackCooldown = g.interval * g.info.attackInterval;
    }
}

// The most hurt enemy within reach below 99.5 % health (first found on a tie), never a healer, a
// boss or one still spawning; none when nobody is hurt.
Enemy* findPatient(World& w, const Enemy& healer, float reach) {
    Enemy* patient = nullptr;
    float bestRatio = 0.995f;
    const float reachSquared = reach * reach;
    forEachEnemyNear(w, healer.position, reach, [&](int32_t index) {
        Enemy& q = w.enemies[static_cast<size_t>(index)];
        if (&q == &healer || q.dead || q.materialiseTime > 0.0f || q.kind == kHealer || q.kind == kBoss) return;
        if (!(q.maxHealth > 0.0f)) return;
        const float qx = q.position.x - healer.position.x;
        const float qy = q.position.y - healer.position.y;
        if (!(qx * qx + qy * qy < reachSquared)) return;
        const float ratio = q.health / q.maxHealth;
        if (ratio < bestRatio) {
            bestRatio = ratio;
            patient = &q;
        }
    });
    return patient;
}

// Heals the most hurt ally nearby and keeps away from the target: flees when it comes close,
// follows a distant patient, closes in from far off, strafes otherwise.
void updateHealer(World& w, Enemy& e, const Engagement& g) {
    Enemy* patient = findPatient(w, e, g.info.range);
    if (patient) {
        e.healTarget = patient->id;
        patient->health = std::min(patient->health + (0.035f * patient->maxHealth + 8.0f) * kStepSeconds, patient->maxHealth);
    }
    float patientDistance = 0.0f;
    Vec2 toPatient{};
    if (patient) {
        toPatient = Vec2{patient->position.x - e.position.x, patient->position.y - e.position.y};
        patientDistance = std::sqrt(toPatient.x * toPatient.x + toPatient.y * toPatient.y);
    }
    Vec2 v{};
    if (g.distance < 230.0f) {
        v = alongAt(g.toward, -1.0f, g.speed);
    } else if (patient && patientDistance > 150.0f) {
        v = alongAt(Vec2{toPatient.x / patientDistance, toPatient.y / patientDistance}, 0.8f, g.speed);
    } else if (g.distance > 460.0f) {
        v = chaseVelocity(w, e, g.target, 0.7f, g.speed);
    } else {
        w.advanceStrafe(e, 1.0f, 1.5f);
        v = acrossAt(g.toward, g.speed, e.strafeSign, 0.3f);
    }
    w.moveEnemy(e, v, 10.0f);
    const float aim = patient ? std::atan2(toPatient.y, toPatient.x) : g.aim;
    e.facing = turnToward(e.facing, aim, 0.1f);
}

// Holds its aura buff on every other enemy within reach (not tanks or bosses) and walks up to the
// target slowly.
void updateTank(World& w, Enemy& e, const Engagement& g) {
    const int buff = e.variant == 1 ? kBuffFury : (e.variant == 2 ? kBuffHaste : kBuffArmor);
    const float reachSquared = g.info.range * g.info.range;
    forEachEnemyNear(w, e.position, g.info.range, [&](int32_t index) {
        Enemy& q = w.enemies[static_cast<size_t>(index)];
        if (&q == &e || q.dead || q.kind == kTank || q.kind == kBoss) return;
        const float qx = q.position.x - e.position.x;
        const float qy = q.position.y - e.position.y;
        if (!(qx * qx + qy * qy < reachSquared)) return;
        float& t = q.buffTime[static_cast<size_t>(buff)];
        t = std::max(0.35f, t);
    });
    Vec2 v{};
    if (g.distance > 190.0f) v = chaseVelocity(w, e, g.target, 1.0f, g.speed);
    w.moveEnemy(e, v, 5.0f);
    e.facing = turnToward(e.facing, g.aim, 1.0f / 30.0f);
}

// Fights at range with bursts of three; now and then winds up (state 1) and dashes through the
// target (state 2).
void updateElite(World& w, Enemy& e, const Engagement& g) {
    if (e.actionState == 0) {
        e.facing = turnToward(e.facing, g.aim, 2.0f / 15.0f);
        w.keepRange(e, g.target, g.distance, g.toward, g.sight, g.info.range, g.speed);
        if (e.burstLeft < 1) {
            if (g.sight && g.distance < 1.6f * g.info.range && e.attackCooldown <= 0.0f) e.burstLeft = 3;
        } else if (e.attackCooldown <= 0.0f) {
            shootJittered(w, e, g.aim, 0.12f, 400.0f, g.damage * g.info.shotDamage);
            e.burstLeft -= 1;
            e.attackCooldown = e.burstLeft < 1 ? g.interval * g.info.attackInterval : 0.13f;
        }
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f && g.sight && g.distance > 90.0f && g.distance < 380.0f) {
            e.actionState = 1;
            e.actionTime = 0.42f;
            e.attackPose = 1;
        }
    } else if (e.actionState == 1) {
        w.moveEnemy(e, alongAt(g.toward, -1.0f, 40.0f), 10.0f);
        e.facing = g.aim;
        e.dashDir = g.toward;
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) {
            e.actionState = 2;
            e.actionTime = 0.36f;
            e.attackPose = 0;
        }
    } else {
        w.moveEnemy(e, alongAt(e.dashDir, 1.0f, 580.0f), 60.0f);
        w.enemyContact(e, g.target, g.distance, g.contactRange + 2.0f, g.damage * g.info.contactDamage, 0.5f);
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) {
            e.actionState = 0;
            const float rest = w.rng.nextFloat(0.0f, 1.0f);
            e.actionTime = 3.5f + 2.5f * rest;
        }
    }
}

// Spawn-in, stun, buff and cool-down timers, shield recovery and REGEN. False while the enemy is
// still materialising or stunned: it does nothing else this step.
bool tickEnemyTimers(Enemy& e) {
    if (e.materialiseTime > 0.0f) {
        countDown(e.materialiseTime);
        return false;
    }
    if (e.stunTime > 0.0f) {
        e.velocity = Vec2{};
        e.attackPose = 0;
        countDown(e.stunTime);
        return false;
    }
    for (float& t : e.buffTime) {
        if (t > 0.0f) countDown(t);
    }
    e.attackCooldown = std::max(e.attackCooldown - kStepSeconds, -1.0f);
    countDown(e.contactCooldown);
    if (e.maxShield > 0.0f) {
        countDown(e.shieldDelay);
        if (e.shieldDelay <= 0.0f && e.shield < e.maxShield) {
            e.shield = std::min(e.shield + 0.2f * e.maxShield * kStepSeconds, e.maxShield);
        }
    }
    if (e.buffTime[kBuffRegen] > 0.0f && e.health < e.maxHealth) {
        const float rate = e.kind == kBoss ? 0.005f : 0.02f;
        e.health = std::min(e.health + rate * e.maxHealth * kStepSeconds, e.maxHealth);
    }
    return true;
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
    if (!tickEnemyTimers(e)) return;
    const bool boss = e.kind == kBoss;
    e.healTarget = 0xFFFF;

    if (!e.awake) {
        e.velocity = Vec2{};
        if (boss) return;
        // Sight checks are spread over eight steps by id: a level full of sleepers costs one
        // eighth of the rays per step.
        if (((tick + e.id) & 7u) != 0) return;
        PlayerState* seen = findEnemyTarget(e.position, 340.0f, -1);
        if (seen && !map.rayCast(e.position, seen->position, nullptr, false)) wakeWithRoom(e);
        return;
    }

    PlayerState* target = boss ? findEnemyTarget(e.position, 5000.0f, e.room) : findEnemyTarget(e.position, 1200.0f, -1);
    if (!target) {
        e.attackPose = 0;
        if (boss) {
            // A boss without anyone in its room walks back to where it started.
            const Vec2 back{e.home.x - e.position.x, e.home.y - e.position.y};
            const float away = std::sqrt(back.x * back.x + back.y * back.y);
            Vec2 v{};
            if (away > 20.0f) v = Vec2{back.x / away * 90.0f, back.y / away * 90.0f};
            moveEnemy(e, v, 6.0f);
            return;
        }
        moveEnemy(e, Vec2{}, 10.0f);
        e.lostTime += kStepSeconds;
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

    const Engagement g = engage(*this, e, p, d);
    switch (e.kind) {
    case kScout: updateScout(*this, e, g); break;
    case kGunner: updateGunner(*this, e, g); break;
    case kBomber: updateBomber(*this, e, g); break;
    case kLancer: updateLancer(*this, e, g); break;
    case kHealer: updateHealer(*this, e, g); break;
    case kTank: updateTank(*this, e, g); break;
    case kElite: updateElite(*this, e, g); break;
    default: break;
    }
}
