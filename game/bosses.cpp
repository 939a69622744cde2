// Bosses: their idle movement, the fixed attack sequence of each boss, enrage, the leash that
// resets a boss whose room was left, and the death that clears the level.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

namespace {

constexpr uint8_t kScout = 0;
constexpr uint8_t kGunner = 1;
constexpr uint8_t kBomber = 2;
constexpr float kDt = kStepSeconds;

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

constexpr uint8_t kHiveMother = 1;
constexpr uint8_t kSiegeCore = 2;

// A charge that moves less than this in a step has run into something. The value is the float
// just above the nearest float to 4.8, so a free dash of 12 units never trips it by rounding.
constexpr float kChargeStall = 4.8000007f;

void countDown(float& timer) { timer = std::max(timer - kDt, 0.0f); }

uint16_t takeId(uint16_t& counter) {
    const uint16_t id = counter;
    counter = static_cast<uint16_t>(counter + 1);
    if (counter == 0) counter = 1;
    return id;
}

int32_t cellRoom(const TileMap& map, Vec2 p) { return map.roomAt(p); }

}  // namespace

void World::updateBoss(Enemy& e, PlayerState& p, float d) {
    const EnemyInfo& info = enemyInfo(e.kind);
    if (!e.enraged && e.health < 0.35f * e.maxHealth) {
        e.enraged = 1;
        e.buffTime[kBuffFury] = std::max(1e9f, e.buffTime[kBuffFury]);
        e.buffTime[kBuffHaste] = std::max(1e9f, e.buffTime[kBuffHaste]);
    }
    const float haste = e.buffTime[kBuffHaste] > 0.0f ? 1.3f : 1.0f;
    const float damage = e.damageScale * (e.buffTime[kBuffFury] > 0.0f ? 1.4f : 1.0f);
    const float dx = p.position.x - e.position.x;
    const float dy = p.position.y - e.position.y;
    const Vec2 u = d > 0.01f ? Vec2{dx / d, dy / d} : Vec2{1.0f, 0.0f};
    const float aim = std::atan2(u.y, u.x);

    if (d < e.radius + 19.0f && e.contactCooldown <= 0.0f) {
        const bool charging = e.bossAttack == kCharge && e.actionState == 1 && e.burstLeft == 1;
        damagePlayer(p, damage * info.contactDamage * (charging ? 1.4f : 0.6f));
        e.contactCooldown = 0.6f;
    }

    if (e.actionState == 0) {
        e.strafeTime -= kDt;
        if (e.strafeTime <= 0.0f) {
            e.strafeSign = -e.strafeSign;
            const float w = rng.nextFloat(0.0f, 1.0f);
            e.strafeTime = 1.2f + 1.6f * w;
        }
        const float s = info.speed * haste;
        Vec2 v{};
        switch (e.variant & 3) {
        case 0:
            if (d > 260.0f) {
                v = Vec2{u.x * s, u.y * s};
            } else {
                v = Vec2{-u.y * s * e.strafeSign * 0.6f, u.x * s * e.strafeSign * 0.6f};
            }
            break;
        case 1:
            if (d < 300.0f) {
                v = Vec2{-u.x * 0.7f * s, -u.y * 0.7f * s};
            } else if (d > 460.0f) {
                v = Vec2{u.x * 0.7f * s, u.y * 0.7f * s};
            } else {
                v = Vec2{-u.y * s * e.strafeSign * 0.4f, u.x * s * e.strafeSign * 0.4f};
            }
            break;
        case 2: {
            const float hx = e.home.x - e.position.x;
            const float hy = e.home.y - e.position.y;
            const float away = std::sqrt(hx * hx + hy * hy);
            if (away > 30.0f) v = Vec2{hx / away * 0.5f * s, hy / away * 0.5f * s};
            break;
        }
        default: {
            const float side = s * e.strafeSign * 1.5f;
            const float forward = d > 320.0f ? s : -0.5f * s;
            v = Vec2{-u.y * side + u.x * forward, u.x * side + u.y * forward};
            break;
        }
        }
        moveEnemy(e, v, 6.0f);
        e.facing = turnToward(e.facing, aim, 1.0f / 12.0f);
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) startBossAttack(e);
        return;
    }

    // Volley attacks fire when their cool-down is due and end after their last volley.
    auto volleyDone = [&](float pause) {
        e.attackCooldown = pause / haste;
        e.burstLeft -= 1;
        if (e.burstLeft < 1) endBossAttack(e);
    };

    switch (e.bossAttack) {
    case kFan:
        moveEnemy(e, Vec2{}, 6.0f);
        e.facing = turnToward(e.facing, aim, 0.1f);
        if (e.attackCooldown <= 0.0f) {
            const int m = e.enraged ? 8 : 6;
            for (int i = 0; i <= m; ++i) {
                const float a = aim + (static_cast<float>(i) / static_cast<float>(m) - 0.5f) * 0.9f;
                enemyShoot(e, a, 9, 400.0f, 10.0f * damage, 3.0f, i == 0);
            }
            volleyDone(0.38f);
        }
        break;
    case kSpiral: {
        if (e.variant == kSiegeCore) {
            moveEnemy(e, Vec2{}, 6.0f);
        } else {
            moveEnemy(e, Vec2{-u.y * e.strafeSign * 40.0f, u.x * e.strafeSign * 40.0f}, 6.0f);
        }
        e.spinAngle += e.strafeSign * 2.4f * kDt;
        e.facing = e.spinAngle;
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) {
            endBossAttack(e);
            break;
        }
        if (e.attackCooldown <= 0.0f) {
            const int n = 3 + (e.enraged ? 1 : 0) + (e.variant == kSiegeCore ? 1 : 0);
            for (int i = 0; i < n; ++i) {
                const float a = e.spinAngle + static_cast<float>(i) * kTwoPi / static_cast<float>(n);
                enemyShoot(e, a, 8, 250.0f, 11.0f * damage, 4.0f, i == 0);
            }
            e.attackCooldown = 0.085f / haste;
        }
        break;
    }
    case kRing:
        moveEnemy(e, Vec2{}, 6.0f);
        e.facing = turnToward(e.facing, aim, 1.0f / 12.0f);
        if (e.attackCooldown <= 0.0f) {
            // Each volley turns a little, so the gaps of one ring are covered by the next.
            const float offset = 0.14f * static_cast<float>(e.burstLeft);
            for (int i = 0; i < 22; ++i) {
                const float a = static_cast<float>(i) * kTwoPi / 22.0f + offset;
                enemyShoot(e, a, 8, 230.0f, 11.0f * damage, 4.5f, i == 0);
            }
            volleyDone(0.6f);
        }
        break;
    case kMeteors:
        moveEnemy(e, Vec2{-u.y * e.strafeSign * 50.0f, u.x * e.strafeSign * 50.0f}, 6.0f);
        e.facing = turnToward(e.facing, aim, 1.0f / 12.0f);
        if (e.attackCooldown <= 0.0f) {
            auto meteor = [&](Vec2 at) {
                AreaStrike s;
                s.id = takeId(nextStrikeId);
                s.kind = 0;
                s.position = at;
                s.radius = 68.0f;
                s.fuse = 1.15f;
                s.duration = 1.15f;
                s.damage = 24.0f * damage;
                s.owner = 0;
                strikes.push_back(s);
            };
            for (const PlayerState& q : players) {
                if (!q.alive || q.room != e.room) continue;
                const float angleDraw = rng.nextFloat(0.0f, 1.0f);
                const float distanceDraw = rng.nextFloat(0.0f, 1.0f);
                const float a = kTwoPi * angleDraw;
                const float r = 36.0f * distanceDraw;
                meteor(Vec2{q.position.x + std::cos(a) * r, q.position.y + std::sin(a) * r});
            }
            const int scattered = e.enraged ? 5 : 3;
            for (int i = 0; i < scattered; ++i) {
                const float ox = rng.nextFloat(0.0f, 1.0f);
                const float oy = rng.nextFloat(0.0f, 1.0f);
                meteor(Vec2{p.position.x + (460.0f * ox - 230.0f), p.position.y + (460.0f * oy - 230.0f)});
            }
            pushEvent(EventType::Shot, e.position, aim, 108, e.id);
            volleyDone(0.75f);
        }
        break;
    case kWall:
        moveEnemy(e, Vec2{}, 6.0f);
        e.facing = turnToward(e.facing, aim, 1.0f / 12.0f);
        if (e.attackCooldown <= 0.0f) {
            const float gapDraw = rng.nextFloat(0.0f, 1.0f);
            const float gap = aim + (gapDraw - 0.5f);
            bool first = true;
            for (int i = 0; i < 34; ++i) {
                const float a = static_cast<float>(i) * kTwoPi / 34.0f;
                float wrapped = std::fmod(gap - a + kPi, kTwoPi);
                if (wrapped < 0.0f) wrapped += kTwoPi;
                if (std::fabs(wrapped - kPi) < 0.38f) continue;
                enemyShoot(e, a, 9, 300.0f, 10.0f * damage, 4.0f, first);
                first = false;
            }
            volleyDone(0.8f);
        }
        break;
    case kCharge:
        if (e.burstLeft == 0) {
            moveEnemy(e, Vec2{-u.x * 30.0f, -u.y * 30.0f}, 6.0f);
            e.dashDir = u;
            e.facing = aim;
            e.attackPose = 1;
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f) {
                e.burstLeft = 1;
                e.actionTime = 0.65f;
                e.attackPose = 0;
            }
        } else {
            const Vec2 before = e.position;
            moveEnemy(e, Vec2{e.dashDir.x * 720.0f, e.dashDir.y * 720.0f}, 60.0f);
            countDown(e.actionTime);
            const float mx = e.position.x - before.x;
            const float my = e.position.y - before.y;
            const float moved = std::sqrt(mx * mx + my * my);
            if (!(e.actionTime > 0.0f && moved >= kChargeStall)) {
                for (int i = 0; i < 16; ++i) {
                    enemyShoot(e, static_cast<float>(i) * kTwoPi / 16.0f, 9, 360.0f, 10.0f * damage, 3.0f, i == 0);
                }
                e.velocity = Vec2{};
                endBossAttack(e);
            }
        }
        break;
    case kTeleport:
        if (e.burstLeft == 0) {
            e.attackPose = 1;
            moveEnemy(e, Vec2{}, 8.0f);
            countDown(e.actionTime);
            if (e.actionTime <= 0.0f) {
                pushEvent(EventType::BossBlink, e.position, 0.0f, 0, 0);
                Vec2 cell;
                for (int t = 0; t < 16; ++t) {
                    if (!randomRoomFloor(std::max(e.room, 0), 0.0f, cell)) continue;
                    const float cx = p.position.x - cell.x;
                    const float cy = p.position.y - cell.y;
                    const float reach = std::sqrt(cx * cx + cy * cy);
                    if (reach >= 200.0f && reach <= 440.0f && !map.circleBlocked(cell, 30.0f)) {
                        e.position = cell;
                        break;
                    }
                }
                e.velocity = Vec2{};
                pushEvent(EventType::BossBlink, e.position, 0.0f, 0, 0);
                e.attackPose = 0;
                e.burstLeft = 1;
                e.attackCooldown = 0.22f;
                e.facing = std::atan2(p.position.y - e.position.y, p.position.x - e.position.x);
            }
        } else if (e.attackCooldown <= 0.0f) {
            for (int i = 0; i < 5; ++i) {
                enemyShoot(e, aim + static_cast<float>(i - 2) * 0.14f, 9, 430.0f, 10.0f * damage, 3.0f, i == 0);
            }
            endBossAttack(e);
        }
        break;
    case kDisrupt:
        moveEnemy(e, Vec2{}, 8.0f);
        e.facing = turnToward(e.facing, aim, 1.0f / 15.0f);
        countDown(e.actionTime);
        if (e.actionTime <= 0.0f) endBossAttack(e);
        break;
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
    case kSummon: {
        const int32_t n = std::min(level / 2 + (e.enraged ? 4 : 3), 6);
        const float startDraw = rng.nextFloat(0.0f, 1.0f);
        const float start = kTwoPi * startDraw;
        // Copies: createEnemy does not touch the enemy list, but the boss's fields are read
        // after each pending push all the same.
        const Vec2 centre = e.position;
        const float ring = e.radius + 55.0f;
        const int32_t room = e.room;
        const bool hive = e.variant == kHiveMother;
        for (int32_t i = 0; i < n; ++i) {
            const float a = start + static_cast<float>(i) * kTwoPi / static_cast<float>(n);
            const Vec2 spot = map.moveCircle(centre, Vec2{std::cos(a) * ring, std::sin(a) * ring}, 16.0f);
            const uint32_t pick = rng.next() % 100u;
            const uint8_t kind = hive ? (pick < 50u ? kBomber : kScout) : (pick < 40u ? kGunner : kScout);
            Enemy minion = createEnemy(kind, spot, room, 0.5f, 0);
            minion.summoned = 1;
            minion.awake = 1;
            minion.materialiseTime = 0.7f;
            pushEvent(EventType::EnemyAppeared, spot, minion.radius, 0, 0);
            pendingEnemies.push_back(minion);
        }
        endBossAttack(e);
        break;
    }
    case kWall:
        e.burstLeft = e.enraged ? 3 : 2;
        break;
    case kTeleport:
        e.actionTime = 0.35f;
        break;
    case kDisrupt: {
        AreaStrike s;
        s.id = takeId(nextStrikeId);
        s.kind = 1;
        s.position = e.position;
        s.radius = 380.0f;
        s.fuse = 1.2f;
        s.duration = 1.2f;
        s.damage = 0.0f;
        s.owner = 0;
        strikes.push_back(s);
        e.actionTime = 1.35f;
        e.attackPose = 1;
        break;
    }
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
        bossIdle[slot] += kDt;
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
        spawnPickup(5, stat, spot(k), false);
    }
    const uint8_t weapon = secret ? static_cast<uint8_t>(3u + rng.next() % 3u) : static_cast<uint8_t>(1u + rng.next() % 5u);
    spawnPickup(3, weapon, spot(m), false);
    spawnPickup(1, 0, spot(m + 1), false);
    if (secret) {
        const uint8_t buff = static_cast<uint8_t>(rng.next() % 5u);
        spawnPickup(4, buff, spot(m + 2), false);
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
