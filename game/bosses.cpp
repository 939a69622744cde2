// Bosses: their idle movement, the fixed attack sequence of each boss, enrage, the leash that
// resets a boss whose room was left, and the death that clears the level.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/steering.h"
#include "game/world.h"

namespace {

enum BossAttack : int32_t {
    kFan = 0,
    kSpiral = 1,
    kRing = 2,
    kCharge = 3,
    kSummon = 4,
    kMeteors = 5,
    kWall = 6,
    kTeleport = 7,
    kDisrupt = 8,
};

constexpr int32_t kSequences[4][6] = {
    {kFan, kCharge, kDisrupt, kSpiral, kSummon, kRing},         // THE WARDEN
    {kSummon, kRing, kDisrupt, kMeteors, kFan, kMeteors},       // HIVE MOTHER
    {kSpiral, kMeteors, kDisrupt, kWall, kRing, kSpiral},       // SIEGE CORE
    {kTeleport, kFan, kDisrupt, kWall, kTeleport, kSpiral},     // THE PHANTOM
};

// A charge that moves less than this in a step has run into something. The value is the float
// just above the nearest float to 4.8, so a free dash of 12 units never trips it by rounding.
constexpr float kChargeStall = 4.8000007f;

int32_t cellRoom(const TileMap& map, Vec2 p) { return map.roomAt(p); }

// What every boss rule of one step works from.
struct BossTurn {
    PlayerState& target;
    float distance;
    Vec2 toward;   // unit vector to the target; (1, 0) when standing on it
    float aim;     // angle of toward
    float haste;   // 1.3 with HASTE: faster idle movement and shorter pauses between volleys
    float damage;  // damage factor: the boss's scale, with FURY
};

// One volley of an attack that fires several: the pause before the next, and the attack's end
// after its last.
void finishVolley(World& w, Enemy& e, float pause, float haste) {
    e.attackCooldown = pause / haste;
    e.burstLeft -= 1;
    if (e.burstLeft < 1) w.endBossAttack(e);
}

// count shots spread evenly round the full circle, the first at angle start; only the first
// shot reports the Shot event.
void shootRing(World& w, Enemy& e, int count, float start, uint8_t kind, float speed, float damage, float lifetime) {
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / static_cast<float>(count) + start;
        w.enemyShoot(e, a, kind, speed, damage, lifetime, i == 0);
    }
}

// Between attacks: each boss keeps its own distance, strafing, and starts the next attack of its
// sequence once its idle time has run out.
void idleBetweenAttacks(World& w, Enemy& e, const BossTurn& t) {
    w.advanceStrafe(e, 1.2f, 1.6f);
    const float s = enemyInfo(e.kind).speed * t.haste;
    const Vec2 u = t.toward;
    const float d = t.distance;
    Vec2 v{};
    switch (e.variant & 3) {
    case kWarden:
        v = d > 260.0f ? alongAt(u, 1.0f, s) : acrossAt(u, s, e.strafeSign, 0.6f);
        break;
    case kHiveMother:
        if (d < 300.0f) {
            v = alongAt(u, -0.7f, s);
        } else if (d > 460.0f) {
            v = alongAt(u, 0.7f, s);
        } else {
            v = acrossAt(u, s, e.strafeSign, 0.4f);
        }
        break;
    case kSiegeCore: {
        // Stays at home.
        const float hx = e.home.x - e.position.x;
        const float hy = e.home.y - e.position.y;
        const float away = std::sqrt(hx * hx + hy * hy);
        if (away > 30.0f) v = alongAt(Vec2{hx / away, hy / away}, 0.5f, s);
        break;
    }
    default: {  // kPhantom circles the target, closing in from afar and backing off near it
        const float side = s * e.strafeSign * 1.5f;
        const float forward = d > 320.0f ? s : -0.5f * s;
        v = Vec2{-u.y * side + u.x * forward, u.x * side + u.y * forward};
        break;
    }
    }
    w.moveEnemy(e, v, 6.0f);
    e.facing = turnToward(e.facing, t.aim, 1.0f / 12.0f);
    countDown(e.actionTime);
    if (e.actionTime <= 0.0f) w.startBossAttack(e);
}

// A fan of 7 (enraged 9) shots across 0.9 rad at the target, three volleys (enraged four).
void fanAttack(World& w, Enemy& e, const BossTurn& t) {
    w.moveEnemy(e, Vec2{}, 6.0f);
    e.facing = turnToward(e.facing, t.aim, 0.1f);
    if (e.attackCooldown > 0.0f) return;
    const int m = e.enraged ? 8 : 6;
    for (int i = 0; i <= m; ++i) {
        const float a = t.aim + (static_cast<float>(i) / static_cast<float>(m) - 0.5f) * 0.9f;
        w.enemyShoot(e, a, kProjectileBossShot, 400.0f, 10.0f * t.damage, 3.0f, i == 0);
    }
    finishVolley(w, e, 0.38f, t.haste);
}

// Turning rings of slow orbs for the attack's time, the boss spinning with them.
void spiralAttack(World& w, Enemy& e, const BossTurn& t) {
    const Vec2 v = e.variant == kSiegeCore ? Vec2{} : acrossAt(t.toward, 1.0f, e.strafeSign, 40.0f);
    w.moveEnemy(e, v, 6.0f);
    e.spinAngle += e.strafeSign * 2.4f * kStepSeconds;
    e.facing = e.spinAngle;
    countDown(e.actionTime);
    if (e.actionTime <= 0.0f) {
        w.endBossAttack(e);
        return;
    }
    if (e.attackCooldown > 0.0f) return;
    const int n = 3 + (e.enraged ? 1 : 0) + (e.variant == kSiegeCore ? 1 : 0);
    shootRing(w, e, n, e.spinAngle, kProjectileBossOrb, 250.0f, 11.0f * t.damage, 4.0f);
    e.attackCooldown = 0.085f / t.haste;
}

// Three full rings of 22 orbs.
void ringAttack(World& w, Enemy& e, const BossTurn& t) {
    w.moveEnemy(e, Vec2{}, 6.0f);
    e.facing = turnToward(e.facing, t.aim, 1.0f / 12.0f);
    if (e.attackCooldown > 0.0f) return;
    // Each volley turns a little, so the gaps of one ring are covered by the next.
    const float offset = 0.14f * static_cast<float>(e.burstLeft);
    shootRing(w, e, 22, offset, kProjectileBossOrb, 230.0f, 11.0f * t.damage, 4.5f);
    finishVolley(w, e, 0.6f, t.haste);
}

// Three volleys of meteor strikes: one close to every living player in the boss's room, then
// three (enraged five) scattered round the target.
void meteorAttack(World& w, Enemy& e, const BossTurn& t) {
    w.moveEnemy(e, acrossAt(t.toward, 1.0f, e.strafeSign, 50.0f), 6.0f);
    e.facing = turnToward(e.facing, t.aim, 1.0f / 12.0f);
    if (e.attackCooldown > 0.0f) return;
    const float damage = 24.0f * t.damage;
    for (const PlayerState& q : w.players) {
        if (!q.alive || q.room != e.room) continue;
        const float angleDraw = w.rng.nextFloat(0.0f, 1.0f);
        const float distanceDraw = w.rng.nextFloat(0.0f, 1.0f);
        const float a = kTwoPi * angleDraw;
        const float r = 36.0f * distanceDraw;
        w.addStrike(kStrikeMeteor, Vec2{q.position.x + std::cos(a) * r, q.position.y + std::sin(a) * r}, 68.0f, 1.15f,
                    damage, 0);
    }
    const Vec2 p = t.target.position;
    const int scattered = e.enraged ? 5 : 3;
    for (int i = 0; i < scattered; ++i) {
        const float ox = w.rng.nextFloat(0.0f, 1.0f);
        const float oy = w.rng.nextFloat(0.0f, 1.0f);
        w.addStrike(kStrikeMeteor, Vec2{p.x + (460.0f * ox - 230.0f), p.y + (460.0f * oy - 230.0f)}, 68.0f, 1.15f,
                    damage, 0);
    }
    w.pushEvent(EventType::Shot, e.position, t.aim, 108, e.id);
    finishVolley(w, e, 0.75f, t.haste);
}

// Rings of 34 shots with a gap of about 0.76 rad near the target's side, two volleys (enraged three).
void wallAttack(World& w, Enemy& e, const BossTurn& t) {
    w.moveEnemy(e, Vec2{}, 6.0f);
    e.facing = turnToward(e.facing, t.aim, 1.0f / 12.0f);
    if (e.attackCooldown > 0.0f) return;
    const float gapDraw = w.rng.nextFloat(0.0f, 1.0f);
    const float gap = t.aim + (gapDraw - 0.5f);
    bool first = true;
    for (int i = 0; i < 34; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 34.0f;
        float wrapped = std::fmod(gap - a + kPi, kTwoPi);
        if (wrapped < 0.0f) wrapped += kTwoPi;
        if (std::fabs(wrapped - kPi) < 0.38f) continue;
        w.enemyShoot(e, a, kProjectileBossShot, 300.0f, 10.0f * t.damage, 4.0f, first);
        first = false;
    }
    finishVolley(w, e, 0.8f, t.haste);
}

// A wind-up backing off from the target (burstLeft 0), then a dash along the locked direction
// that ends in a ring of 16 shots when its time runs out or something stops it.
void chargeAttack(World& w, Enemy& e, const BossTurn& t) {
    if (e.burstLeft == 0) {
        w.moveEnemy(e, alongAt(t.toward, -1.0f, 30.0f), 6.0f);
        e.dashDir = t.toward;
        e.facing = t.aim;
        e.attackPose = 1;
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) {
            e.burstLeft = 1;
            e.actionTime = 0.65f;
            e.attackPose = 0;
        }
        return;
    }
    const Vec2 before = e.position;
    w.moveEnemy(e, alongAt(e.dashDir, 1.0f, 720.0f), 60.0f);
    countDown(e.actionTime);
    const float mx = e.position.x - before.x;
    const float my = e.position.y - before.y;
    const float moved = std::sqrt(mx * mx + my * my);
    if (!(e.actionTime > 0.0f && moved >= kChargeStall)) {
        shootRing(w, e, 16, 0.0f, kProjectileBossShot, 360.0f, 10.0f * t.damage, 3.0f);
        e.velocity = Vec2{};
        w.endBossAttack(e);
    }
}

// Fades out (burstLeft 0), blinks to a free floor cell 200-440 units from the target, then fires
// a fan of five.
void teleportAttack(World& w, Enemy& e, const BossTurn& t) {
    const Vec2 p = t.target.position;
    if (e.burstLeft == 0) {
        e.attackPose = 1;
        w.moveEnemy(e, Vec2{}, 8.0f);
        countDown(e.actionTime);
        if (e.actionTime > 0.0f) return;
        w.pushEvent(EventType::BossBlink, e.position, 0.0f, 0, 0);
        Vec2 cell;
        for (int k = 0; k < 16; ++k) {
            if (!w.randomRoomFloor(std::max(e.room, 0), 0.0f, cell)) continue;
            const float cx = p.x - cell.x;
            const float cy = p.y - cell.y;
            const float reach = std::sqrt(cx * cx + cy * cy);
            if (reach >= 200.0f && reach <= 440.0f && !w.map.circleBlocked(cell, 30.0f)) {
                e.position = cell;
                break;
            }
        }
        e.velocity = Vec2{};
        w.pushEvent(EventType::BossBlink, e.position, 0.0f, 0, 0);
        e.attackPose = 0;
        e.burstLeft = 1;
        e.attackCooldown = 0.22f;
        e.facing = std::atan2(p.y - e.position.y, p.x - e.position.x);
    } else if (e.attackCooldown <= 0.0f) {
        for (int i = 0; i < 5; ++i) {
            w.enemyShoot(e, t.aim + static_cast<float>(i - 2) * 0.14f, kProjectileBossShot, 430.0f, 10.0f * t.damage,
                         3.0f, i == 0);
        }
        w.endBossAttack(e);
    }
}

// Stands while the disrupt strike laid at the attack's start counts down.
void disruptAttack(World& w, Enemy& e, const BossTurn& t) {
    w.moveEnemy(e, Vec2{}, 8.0f);
    e.facing = turnToward(e.facing, t.aim, 1.0f / 15.0f);
    countDown(e.actionTime);
    if (e.actionTime <= 0.0f) w.endBossAttack(e);
}

// Up to 6 minions in a ring round the boss: bombers and scouts for the HIVE MOTHER, gunners and
// scouts for the others. They join the enemy list at the end of the step.
void summonMinions(World& w, Enemy& e) {
    const int32_t n = std::min(w.level / 2 + (e.enraged ? 4 : 3), 6);
    const float startDraw = w.rng.nextFloat(0.0f, 1.0f);
    const float start = kTwoPi * startDraw;
    // Copies: createEnemy does not touch the enemy list, but the boss's fields are read
    // after each pending push all the same.
    const Vec2 centre = e.position;
    const float ring = e.radius + 55.0f;
    const int32_t room = e.room;
    const bool hive = e.variant == kHiveMother;
    for (int32_t i = 0; i < n; ++i) {
        const float a = start + static_cast<float>(i) * kTwoPi / static_cast<float>(n);
        const Vec2 spot = w.map.moveCircle(centre, Vec2{std::cos(a) * ring, std::sin(a) * ring}, 16.0f);
        const uint32_t pick = w.rng.next() % 100u;
        const uint8_t kind = hive ? (pick < 50u ? kBomber : kScout) : (pick < 40u ? kGunner : kScout);
        Enemy minion = w.createEnemy(kind, spot, room, 0.5f, 0);
        minion.summoned = 1;
        minion.awake = 1;
        minion.materialiseTime = 0.7f;
        w.pushEvent(EventType::EnemyAppeared, spot, minion.radius, 0, 0);
        w.pendingEnemies.push_back(minion);
    }
}

}  // namespace

void World::updateBoss(Enemy& e, PlayerState& p, float d) {
    const EnemyInfo& info = enemyInfo(e.kind);
    if (!e.enraged && e.health < 0.35f * e.maxHealth) {
        e.enraged = 1;
        e.buffTime[kBuffFury] = std::max(1e9f, e.buffTime[kBuffFury]);
        e.buffTime[kBuffHaste] = std::max(1e9f, e.buffTime[kBuffHaste]);
    }
    const float dx = p.position.x - e.position.x;
    const float dy = p.position.y - e.position.y;
    const Vec2 u = d > 0.01f ? Vec2{dx / d, dy / d} : Vec2{1.0f, 0.0f};
    const BossTurn t{p,
                     d,
                     u,
                     std::atan2(u.y, u.x),
                     e.buffTime[kBuffHaste] > 0.0f ? 1.3f : 1.0f,
                     e.damageScale * (e.buffTime[kBuffFury] > 0.0f ? 1.4f : 1.0f)};

    // A charging boss hits harder than one merely standing in the way.
    const bool charging = e.bossAttack == kCharge && e.actionState == 1 && e.burstLeft == 1;
    enemyContact(e, p, d, e.radius + 19.0f, t.damage * info.contactDamage * (charging ? 1.4f : 0.6f), 0.6f);

    if (e.actionState == 0) {
        idleBetweenAttacks(*this, e, t);
        return;
    }
    switch (e.bossAttack) {
    case kFan: fanAttack(*this, e, t); break;
    case kSpiral: spiralAttack(*this, e, t); break;
    case kRing: ringAttack(*this, e, t); break;
    case kMeteors: meteorAttack(*this, e, t); break;
    case kWall: wallAttack(*this, e, t); break;
    case kCharge: chargeAttack(*this, e, t); break;
    case kTeleport: teleportAttack(*this, e, t); break;
    case kDisrupt: disruptAttack(*this, e, t); break;
    default:
        // Not an attack that runs as a state (a summon ends where it starts): back to idle.
        endBossAttack(e);
        break;
    }
}

void World::startBossAttack(Enemy& e) {
    const int32_t* sequence = kSequences[e.variant & 3];
    const int32_t b = e.bossAttackCount;
    int32_t c = sequence[static_cast<uint32_t>(b) % 6u];
    e.bossAttackCount = b + 1;

    if (c == kDisrupt) {
        // The disrupt only hurts energy users; against a room of DPS players it is skipped.
        bool energyUser = false;
        for (const PlayerState& p : players) {
            if (p.alive && p.room == e.room && p.role != static_cast<uint8_t>(Role::Dps)) {
                energyUser = true;
                break;
            }
        }
        if (!energyUser) {
            e.bossAttackCount = b + 2;
            c = sequence[static_cast<uint32_t>(b + 1) % 6u];
        }
    }
    if (c == kSummon) {
        int32_t minions = 0;
        for (const Enemy& q : enemies) {
            if (!q.dead && q.summoned && q.room == e.room) ++minions;
        }
        for (const Enemy& q : pendingEnemies) {
            if (q.summoned && q.room == e.room) ++minions;
        }
        if (minions >= 8) c = kRing;
    }

    e.actionState = 1;
    e.burstLeft = 0;
    e.bossAttack = c;
    e.attackCooldown = 0.25f;
    e.attackPose = 0;
    switch (c) {
    case kFan:
        e.burstLeft = e.enraged ? 4 : 3;
        break;
    case kSpiral: {
        e.actionTime = 2.6f;
        const float spin = rng.nextFloat(0.0f, 1.0f);
        e.spinAngle = kTwoPi * spin;
        const uint32_t turn = rng.next();
        e.strafeSign = turn % 100u > 49u ? -1.0f : 1.0f;
        break;
    }
    case kRing:
    case kMeteors:
        e.burstLeft = 3;
        break;
    case kCharge:
        e.actionTime = 0.7f;
        break;
    case kSummon:
        summonMinions(*this, e);
        endBossAttack(e);
        break;
    case kWall:
        e.burstLeft = e.enraged ? 3 : 2;
        break;
    case kTeleport:
        e.actionTime = 0.35f;
        break;
    case kDisrupt:
        addStrike(kStrikeDisrupt, e.position, 380.0f, 1.2f, 0.0f, 0);
        e.actionTime = 1.35f;
        e.attackPose = 1;
        break;
    default:
        break;
    }
}

void World::endBossAttack(Enemy& e) {
    e.actionState = 0;
    e.bossAttack = -1;
    e.attackPose = 0;
    const float w = rng.nextFloat(0.0f, 1.0f);
    e.actionTime = (0.8f + 0.4f * w) * (e.enraged ? 0.8f : 1.4f);
}

void World::checkBossLeash() {
    for (size_t slot = 0; slot < 2; ++slot) {
        const uint16_t id = bossIds[slot];
        Enemy* boss = id != 0 ? findEnemy(id) : nullptr;
        bool unattended = false;
        if (boss && !boss->dead && boss->awake) {
            unattended = true;
            for (const PlayerState& p : players) {
                if (p.alive && p.room == boss->room) {
                    unattended = false;
                    break;
                }
            }
        }
        if (!unattended) {
            bossIdle[slot] = 0.0f;
            continue;
        }
        bossIdle[slot] += kStepSeconds;
        if (bossIdle[slot] > 5.0f) {
            bossIdle[slot] = 0.0f;
            resetBoss(*boss);
        }
    }
}

void World::resetBoss(Enemy& e) {
    e.health = e.maxHealth = e.baseMaxHealth;
    e.shield = e.maxShield = e.baseMaxShield;
    e.awake = 0;
    e.attackPose = 0;
    e.enraged = 0;
    e.actionState = 0;
    e.bossAttack = -1;
    e.bossAttackCount = 0;
    e.buffTime[kBuffFury] = 0.0f;
    e.buffTime[kBuffHaste] = 0.0f;
    e.position = e.home;
    e.velocity = Vec2{};

    const int32_t room = e.room;
    for (Enemy& q : enemies) {
        if (q.summoned && !q.dead && q.room == room) q.dead = 1;
    }
    std::erase_if(pendingEnemies, [room](const Enemy& q) { return q.summoned && q.room == room; });
    for (Projectile& shot : projectiles) {
        if (shot.team == 0 && cellRoom(map, shot.position) == room) shot.done = 1;
    }
    for (AreaStrike& s : strikes) {
        if (cellRoom(map, s.position) == room) s.done = 1;
    }
}

void World::bossKilled(Enemy& e, uint16_t) {
    pushEvent(EventType::BossDefeated, e.position, 0.0f, e.variant, e.secret);

    const Vec2 centre = e.position;
    const bool secret = e.secret != 0;
    const int32_t room = e.room;
    auto spot = [&](int k) {
        const float a = 1.05f * static_cast<float>(k);
        return map.moveCircle(centre, Vec2{std::cos(a) * 58.0f, std::sin(a) * 58.0f}, 10.0f);
    };
    const int m = secret ? 3 : 2;
    for (int k = 0; k < m; ++k) {
        const uint8_t stat = static_cast<uint8_t>(rng.next() % 5u);
        spawnPickup(kPickupStatUp, stat, spot(k), false);
    }
    const uint8_t weapon = secret ? static_cast<uint8_t>(3u + rng.next() % 3u) : static_cast<uint8_t>(1u + rng.next() % 5u);
    spawnPickup(kPickupWeapon, weapon, spot(m), false);
    spawnPickup(kPickupHealthLarge, 0, spot(m + 1), false);
    if (secret) {
        const uint8_t buff = static_cast<uint8_t>(rng.next() % 5u);
        spawnPickup(kPickupBuff, buff, spot(m + 2), false);
        dropOrb(spot(m + 3), 2);
    } else {
        dropOrb(spot(m + 2), 2);
    }

    const int32_t bonus = (secret ? 500 : 250) * level;
    for (PlayerState& p : players) p.score += bonus;

    for (Enemy& q : enemies) {
        if (q.dead) continue;
        if (secret && !(q.summoned && q.room == room)) continue;
        q.dead = 1;
        pushEvent(EventType::EnemyDied, q.position, q.radius, q.kind, q.variant);
    }
    if (secret) return;

    for (Projectile& shot : projectiles) {
        if (shot.team == 0) shot.done = 1;
    }
    for (AreaStrike& s : strikes) s.done = 1;
    pendingEnemies.clear();
    for (RoomCounter& counter : roomCounters) counter.wavesLeft = 0;
    levelState = 1;
    levelTimer = config.clearDelay;
}
