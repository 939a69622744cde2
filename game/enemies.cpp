// Enemy records: creation and level scaling, the level's fixed population, the waves of the
// main-path rooms, and waking.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

namespace {

// base^(level - 1) as a product of single-precision factors, so both programs get the same bits
// (std::pow is not bound to do so). Capped at 40 factors.
float levelPower(float base, int32_t level) {
    // Multiplies base in level - 1 times, so level 1 or below gives 1.0 and level 3 with base 1.15
    // gives 1.15 * 1.15 = 1.3225; a repeated product keeps the rounding order fixed.
    const int32_t factors = std::clamp(level - 1, 0, 40);
    float result = 1.0f;
    for (int32_t i = 0; i < factors; ++i) result *= base;
    return result;
}

}  // namespace

Enemy World::createEnemy(uint8_t kind, Vec2 position, int32_t room, float progress, uint8_t variant) {
    const EnemyInfo& info = enemyInfo(kind);
    Enemy e;
    e.id = nextEnemyId;
    // Ids cycle through 1 to 0xFFFE: after 0xFFFE the increment reaches 0xFFFF and is reset to 1,
    // and a wrap to 0 is reset the same way.
    nextEnemyId = static_cast<uint16_t>(nextEnemyId + 1);
    // 0xFFFF stays unused: it means "no enemy" in healTarget.
    if (nextEnemyId == 0xFFFF || nextEnemyId == 0) nextEnemyId = 1;
    e.kind = kind;
    e.variant = variant;
    e.room = room;
    e.radius = info.radius;
    e.position = position;
    e.home = position;

    // Level growth is linear for the first eleven levels and capped after that; the exponential
    // levelPower factor keeps growing up to its own cap.
    const float c = static_cast<float>(std::clamp(level - 1, 0, 10));
    float healthScale = 0.0f;
    if (kind == kBoss) {
        const float q = std::clamp(progress, 0.0f, 1.0f);
        // A boss's progress is clamped, so at progress 0 it gets half health and three quarters of
        // its damage. A non-boss at level 3 and progress 0.5 gets health scale 1.07 * 1.4 *
        // 1.3225, about 1.98.
        healthScale = levelPower(1.16f, level) * (1.0f + 0.035f * c) * (0.5f + 0.5f * q);
        e.damageScale = (1.0f + 0.07f * c) * levelPower(1.12f, level) * (0.75f + 0.25f * q);
    } else {
        healthScale = (1.0f + 0.035f * c) * (1.0f + 0.8f * progress) * levelPower(1.15f, level);
        e.damageScale = enemyDamageScale(progress);
    }
    // The base values are kept apart so that wakeEnemy can rescale a boss from them without
    // compounding.
    e.health = e.maxHealth = e.baseMaxHealth = healthScale * info.health;
    e.shield = e.maxShield = e.baseMaxShield = healthScale * info.shield;

    // The facing, sign and cooldown draws come in a fixed order; reordering them or adding a draw
    // shifts every later value from rng.
    const float facingDraw = rng.nextFloat(0.0f, 1.0f);
    e.facing = kTwoPi * facingDraw;
    const uint32_t signDraw = rng.next();
    // A draw with remainder 50 to 99 gives -1 and 0 to 49 gives +1. The first attack waits 0.4 to
    // 1.3 s.
    e.strafeSign = signDraw % 100u >= 50u ? -1.0f : 1.0f;
    const float cooldownDraw = rng.nextFloat(0.0f, 1.0f);
    e.attackCooldown = 0.4f + 0.9f * cooldownDraw;

    if (kind == kElite) {
        static constexpr int kEliteBuffs[5] = {kBuffFury, kBuffHaste, kBuffMultishot, kBuffRegen, kBuffArmor};
        // Each of the two draws may pick the same buff, so an Elite given two picks can still end
        // up with one. The 1e9 s timer holds the buff far beyond any ordinary buff timer.
        const int n = (progress > 0.6f || level >= 3) ? 2 : 1;
        for (int i = 0; i < n; ++i) {
            const uint32_t pick = rng.next();
            float& slot = e.buffTime[static_cast<size_t>(kEliteBuffs[pick % 5u])];
            slot = std::max(1e9f, slot);
        }
        const float dashDraw = rng.nextFloat(0.0f, 1.0f);
        // The first dash wind-up comes 2 to 4 s after waking, counted down by the Elite's state-0
        // timer.
        e.actionTime = 2.0f + 2.0f * dashDraw;
    }
    return e;
}

Enemy& World::spawnEnemy(uint8_t kind, Vec2 position, int32_t room, float progress, uint8_t variant) {
    enemies.push_back(createEnemy(kind, position, room, progress, variant));
    return enemies.back();
}

float World::enemyDamageScale(float progress) const {
    const float c = static_cast<float>(std::clamp(level - 1, 0, 10));
    return (1.0f + 0.07f * c) * (1.0f + 0.5f * progress) * levelPower(1.115f, level);
}

void World::placeLevelEnemies() {
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const int32_t index = static_cast<int32_t>(i);
        const Room room = map.rooms[i];
        switch (room.kind) {
        case RoomMain: {
            RoomCounter& counter = roomCounters[i];
            // The wave count includes the wave placed just below; for example, progress 0.5 gives
            // 2, and spawnWave lowers it to 1, leaving one mid-level wave.
            counter.wavesLeft = room.progress < 0.2f ? 1 : (room.progress < 0.6f ? 2 : 3);
            spawnWave(index, false);
            break;
        }
        case RoomSide: {
            // Level 1 gives 4 enemies and level 6 or above gives 7. Gunners and Scouts alternate
            // by slot, and a slot whose floor draw fails is left empty.
            const int32_t n = std::min(level / 2 + 4, 7);
            Vec2 cell;
            for (int32_t j = 0; j < n; ++j) {
                if (randomRoomFloor(index, 0.0f, cell)) {
                    spawnEnemy(j % 2 == 0 ? kGunner : kScout, cell, index, room.progress, 0);
                }
            }
            if (room.progress > 0.3f) {
                // The chance is drawn before the floor search, so the rng is used even when no
                // Elite is placed.
                const uint32_t chance = rng.next();
                if (chance % 100u < 50u && randomRoomFloor(index, 0.0f, cell)) {
                    spawnEnemy(kElite, cell, index, room.progress, 0);
                }
            }
            break;
        }
        case RoomSecret: {
            Enemy& boss = spawnEnemy(kBoss, roomCentre(room), index, 1.0f, kPhantom);
            boss.secret = 1;
            boss.radius = 34.0f;
            // baseMaxHealth also takes the 0.8 factor, so the wake-time party scaling starts from
            // the reduced value; the shield is left at full scale.
            boss.health = boss.maxHealth = boss.baseMaxHealth = 0.8f * boss.maxHealth;
            boss.damageScale *= 1.15f;
            bossIds[1] = boss.id;
            break;
        }
        case RoomLast: {
            Enemy& boss = spawnEnemy(kBoss, roomCentre(room), index, room.progress,
                                     static_cast<uint8_t>((level - 1) % 3));
            if (level >= 3) boss.buffTime[kBuffRegen] = std::max(1e9f, boss.buffTime[kBuffRegen]);
            bossIds[0] = boss.id;
            break;
        }
        default:
            break;
        }
    }
}

bool World::randomRoomFloor(int32_t roomIndex, float minDistance, Vec2& out) {
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= map.rooms.size()) return false;
    const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
    const float minSquared = minDistance * minDistance;
    for (int32_t t = 0; t < 48; ++t) {
        int32_t col = room.x;
        // A room one cell wide or high uses no draw on that axis, which changes how many rng
        // values a call consumes.
        if (room.w >= 2) col += static_cast<int32_t>(rng.next() % static_cast<uint32_t>(room.w));
        int32_t row = room.y;
        if (room.h >= 2) row += static_cast<int32_t>(rng.next() % static_cast<uint32_t>(room.h));
        // Cells outside the map, solid cells and non-floor tiles cost one of the 48 tries; after
        // 48 misses the call fails and out is left untouched.
        if (!map.inside(col, row) || map.isSolid(col, row) || map.tileAt(col, row) != TileFloor) continue;
        const Vec2 centre = cellCentre(col, row);
        // Late tries give up on the distance, so a crowded room still gets its cell.
        if (minDistance > 0.0f && t < 32 && !players.empty()) {
            bool tooClose = false;
            for (const PlayerState& p : players) {
                // Dead players are ignored, so they never push an enemy away.
                if (p.alive && squaredDistance(p.position, centre) < minSquared) {
                    tooClose = true;
                    break;
                }
            }
            if (tooClose) continue;
        }
        out = centre;
        return true;
    }
    return false;
}

uint8_t World::rollEnemyKind(float progress) {
    const float eliteShare = progress >= 0.25f ? 0.045f : 0.0f;
    const float supportShare = progress >= 0.12f ? 0.07f : 0.0f;
    const float u = rng.nextFloat(0.0f, 1.0f);
    // An Elite returns before r is drawn, so an Elite roll uses one rng value and every other roll
    // uses two.
    if (u < eliteShare) return kElite;
    const uint32_t r = rng.next();
    if (u < eliteShare + supportShare) return r % 100u >= 50u ? kTank : kHealer;

    // With level 1 and progress 0.1, x is 0.1, g is 0.34 and b and l are 0, so about 75 % of the
    // remaining rolls are Scouts and 25 % are Gunners. At x 0.8 the weights are 1, 0.97, 0.47 and
    // 0.45.
    const float x = std::min(static_cast<float>(level - 1) * 0.15f + progress, 1.0f);
    const float g = 0.9f * x + 0.25f;
    const float b = x > 0.2f ? 0.4f * x + 0.15f : 0.0f;
    const float l = x > 0.45f ? 0.9f * (x - 0.3f) : 0.0f;
    // The draw is weighed against Scout's weight of 1 and then against g, b and l in turn.
    const float v = static_cast<float>(r >> 8) * 5.9604645e-8f * (1.0f + g + b + l) - 1.0f;
    if (v < 0.0f) return kScout;
    if (v - g < 0.0f) return kGunner;
    if (v - g - b < 0.0f) return kBomber;
    return kLancer;
}

int32_t World::spawnWave(int32_t roomIndex, bool midLevel) {
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= map.rooms.size() ||
        static_cast<size_t>(roomIndex) >= roomCounters.size()) {
        return 0;
    }
    const Room room = map.rooms[static_cast<size_t>(roomIndex)];
    const float p = room.progress;

    // A room of 270 cells has factor 1.0; the clamp keeps tiny or huge rooms within 0.7 to 1.3 of
    // that.
    const float area = std::clamp(static_cast<float>(room.w * room.h) / 270.0f, 0.7f, 1.3f);
    const float size = (static_cast<float>(level - 1) * 1.2f + 7.5f * p + 5.5f) * area;
    // For level 1, p 0.4 and a 270-cell room, size is 8.5, which rounds to 9. A mid-level wave
    // then gives 27 / 4 = 6, and with three living players in the room it gives 6 + 2 * 6 / 3 =
    // 10.
    int32_t n = std::clamp(static_cast<int32_t>(std::round(size)), 5, 22);
    if (midLevel) {
        n = std::max(2, 3 * n / 4);
        int32_t inRoom = 0;
        for (const PlayerState& pl : players) {
            if (pl.alive && pl.room == roomIndex) ++inRoom;
        }
        n = n + (std::max(0, inRoom - 1) * n) / 3;
    }

    // Two Elites per room at most over all its waves, one per wave.
    int32_t elitesInRoom = 0;
    for (const Enemy& e : enemies) {
        if (!e.dead && e.room == roomIndex && e.kind == kElite) ++elitesInRoom;
    }
    // Enemies still waiting in the pending list count as well, so two quick waves cannot exceed
    // the cap.
    for (const Enemy& e : pendingEnemies) {
        if (e.room == roomIndex && e.kind == kElite) ++elitesInRoom;
    }
    int32_t elitesPlaced = 0;

    const Vec2 entry = cellCentre(room.entryCol, room.entryRow);
    const int32_t playerCount = std::max<int32_t>(1, static_cast<int32_t>(players.size()));
    const float party = 1.0f + 0.4f * static_cast<float>(playerCount - 1);

    int32_t made = 0;
    for (int32_t place = 0; place < n; ++place) {
        Vec2 cell;
        bool found = false;
        for (int32_t tryIndex = 0; tryIndex < 6; ++tryIndex) {
            // A failed floor search ends the tries for this place at once. Mid-level waves keep
            // 190 units from living players; the first wave uses the door test instead.
            if (!randomRoomFloor(roomIndex, midLevel ? 190.0f : 0.0f, cell)) break;
            // The first population keeps clear of the door, so nobody walks in onto a crowd.
            if (midLevel || squaredDistance(cell, entry) > 40000.0f) {
                found = true;
                break;
            }
        }
        if (!found) continue;

        const uint8_t firstKind = rollEnemyKind(p);
        uint8_t kind = firstKind;
        if (kind == kElite) {
            if (elitesPlaced == 0 && elitesInRoom < 2) {
                ++elitesPlaced;
                ++elitesInRoom;
            } else {
                // Only a refused Elite is rolled again; Healers and Tanks of the first roll stand.
                int32_t rolls = 0;
                // The reroll runs up to 8 times while the kind is 4 or above and then falls back
                // to a Gunner.
                while (kind >= 4 && rolls < 8) {
                    kind = rollEnemyKind(p);
                    ++rolls;
                }
                if (kind >= 4) kind = kGunner;
            }
        }
        uint8_t variant = 0;
        // Only a Tank from the first roll takes a variant draw, which picks 0, 1 or 2 for its aura
        // buff.
        if (firstKind == kTank) variant = static_cast<uint8_t>(rng.next() % 3u);

        if (!midLevel) {
            spawnEnemy(kind, cell, roomIndex, p, variant);
        } else {
            Enemy e = createEnemy(kind, cell, roomIndex, p, variant);
            // The party factor counts every player, alive or not: two players give 1.4. The base
            // values stay unscaled.
            e.health = e.maxHealth = party * e.maxHealth;
            e.shield = e.maxShield = party * e.maxShield;
            // A mid-level enemy starts awake but waits 0.9 to 1.3 s before it acts, since its
            // materialise timer blocks its update. It goes to the pending list, not into enemies.
            e.awake = 1;
            const float delay = rng.nextFloat(0.0f, 1.0f);
            e.materialiseTime = 0.9f + 0.4f * delay;
            pushEvent(EventType::EnemyAppeared, cell, e.radius, 0, 0);
            pendingEnemies.push_back(e);
        }
        ++made;
    }

    RoomCounter& counter = roomCounters[static_cast<size_t>(roomIndex)];
    counter.alive += made;
    counter.wavesLeft -= 1;
    counter.lastWave = made;
    return made;
}

void World::updateRoomWaves() {
    const size_t count = std::min(roomCounters.size(), map.rooms.size());
    for (size_t i = 0; i < count; ++i) {
        RoomCounter& counter = roomCounters[i];
        if (!counter.entered || counter.wavesLeft <= 0) continue;
        // For a last wave of 9, the threshold is 27 / 10 = 2, so the next wave is due once 2 or
        // fewer remain.
        const int32_t threshold = std::max(1, counter.lastWave * 3 / 10);
        if (counter.alive > threshold) {
            counter.waveTimer = 0.0f;
            continue;
        }
        bool occupied = false;
        for (const PlayerState& p : players) {
            if (p.alive && p.room == static_cast<int32_t>(i)) {
                occupied = true;
                break;
            }
        }
        // An empty room holds its timer: the next wave waits for someone to stand there.
        if (!occupied) continue;
        // The wave comes after 0.8 s of continuous low count with someone present; a rise above
        // the threshold restarts the timer.
        counter.waveTimer += kStepSeconds;
        if (counter.waveTimer > 0.8f) {
            counter.waveTimer = 0.0f;
            spawnWave(static_cast<int32_t>(i), true);
        }
    }
}

void World::wakeEnemy(Enemy& e) {
    // A dead enemy never wakes, and waking an awake one changes nothing.
    if (e.awake || e.dead) return;
    e.awake = 1;
    e.lostTime = 0.0f;
    if (e.kind != kBoss) return;
    e.actionState = 0;
    e.actionTime = 1.3f;
    // A boss is sized for the party that actually came to fight it.
    const float g = 1.0f + 0.6f * static_cast<float>(std::max(0, livingPlayerCount() - 1));
    e.shield = e.maxShield = g * e.baseMaxShield;
    e.health = e.maxHealth = g * e.baseMaxHealth;
    pushEvent(EventType::BossAwake, e.position, 0.0f, e.variant, e.secret);
}

void World::wakeRoom(int32_t room) {
    for (Enemy& e : enemies) {
        if (e.room == room && !e.awake && !e.dead) wakeEnemy(e);
    }
}

void World::wakeWithRoom(Enemy& e) {
    // An enemy with a negative room wakes alone.
    if (e.room >= 0) {
        wakeRoom(e.room);
    } else {
        wakeEnemy(e);
    }
}
