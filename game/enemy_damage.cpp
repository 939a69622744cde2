// Damage to enemies, their death, what the room and the killer get, and what they drop.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

namespace {

constexpr uint8_t kHealer = 4;
constexpr uint8_t kTank = 5;
constexpr uint8_t kElite = 6;
constexpr uint8_t kBoss = 7;
constexpr uint8_t kVampirism = 4;

// Pickup kinds.
constexpr uint8_t kFood = 0;
constexpr uint8_t kMeal = 1;
constexpr uint8_t kAmmo = 2;
constexpr uint8_t kBuff = 4;
constexpr uint8_t kStatUp = 5;
constexpr uint8_t kEnergy = 6;
constexpr uint8_t kCoins = 7;

// Item sources passed with ItemReceived.
constexpr uint8_t kSourceEliteGear = 1;
constexpr uint8_t kSourceBossGear = 2;

}  // namespace

// Applies one hit: wakes the enemy or its room, credits a player attacker with score and leech,
// drains the shield before health, reports a Hit event and hands a fatal hit to killEnemy with
// rewards on. An attacker of 0 gets no credit, which is how the hazards call it.
void World::damageEnemy(Enemy& e, float amount, uint16_t attacker) {
    // The negated comparison also rejects NaN, zero and negative amounts, and enemies that are
    // dead or still materialising take nothing.
    if (e.dead || e.materialiseTime > 0.0f || !(amount > 0.0f)) return;
    if (!e.awake) {
        // A sleeping boss is untouchable: it waits for the party to come into its room.
        if (e.kind == kBoss) {
            // The sleeping boss still reports a Hit, with zero damage, but keeps its shield,
            // health and lastHitBy.
            pushEvent(EventType::Hit, e.position, 0.0f, 9, e.id);
            return;
        }
        // An enemy that belongs to a room wakes the whole room; one with a negative room wakes
        // alone.
        if (e.room >= 0) {
            wakeRoom(e.room);
        } else {
            wakeEnemy(e);
        }
    }
    // Overwritten on every accepted hit, including hazard hits that pass attacker 0.
    e.lastHitBy = attacker;
    // Every accepted hit restarts shieldDelay at 3.5, even one the shield absorbs completely.
    e.shieldDelay = 3.5f;
    // The Armor buff halves the hit, and d is then used for the score, the leech, the event and
    // the split. For example, 40 with Armor gives d = 20.
    const float d = e.buffTime[kBuffArmor] > 0.0f ? 0.5f * amount : amount;

    if (attacker != 0) {
        if (PlayerState* p = findPlayer(attacker)) {
            // Only what the enemy still had counts: overkill scores nothing.
            const float taken = std::min(e.shield + e.health, d);
            addScore(*p, taken);
            const float leech = powerupBonus(kVampirism, powerupStrength(p->powerups[kVampirism]));
            // The heal is taken × leech, capped at maxHealth, and a dead player gets none. For
            // example, taken 15 with leech 0.1 heals 1.5.
            if (leech > 0.0f && p->alive) p->health = std::min(p->health + taken * leech, p->maxHealth());
        }
    }

    float rest = d;
    uint16_t flags = 0;
    if (e.shield > 0.0f) {
        // For example, shield 12 and d 20 give s = 12, shield 0 and rest 8 for health. With no
        // shield, all of d reaches health.
        const float s = std::min(d, e.shield);
        e.shield -= s;
        rest = d - s;
        // The flags differ by whether the shield was struck and by critHit.
        flags = critHit ? 25 : 9;
    } else {
        flags = critHit ? 24 : 8;
    }
    e.health -= rest;
    // Health may end below zero; killEnemy then sets it to 0.
    const bool killed = e.health <= 0.0f;
    // A killing hit adds 2, so a non-critical health hit that kills reports 10.
    pushEvent(EventType::Hit, e.position, d, static_cast<uint16_t>(flags + (killed ? 2 : 0)), e.id);
    if (killed) killEnemy(e, attacker, true);
}

// Marks the enemy dead once, reports EnemyDied, updates its room counter and may drop the clear
// orb. When rewards is set it also pays the killer and drops loot. bossKilled runs for a boss
// whether or not rewards is set, and a second call on a dead enemy does nothing.
void World::killEnemy(Enemy& e, uint16_t killer, bool rewards) {
    if (e.dead) return;
    // Because dead is set first, any later call for this enemy returns at the check above.
    e.dead = 1;
    e.health = 0.0f;
    pushEvent(EventType::EnemyDied, e.position, e.radius, e.kind, e.variant);

    // Minions and bosses never counted toward a room, so their deaths neither lower the count
    // nor run the clear test: a room is cleared once, by the last of its own enemies, and the
    // minions of a wheel that die in an already cleared room must not pay its orb again.
    if (e.room >= 0 && !e.summoned && e.kind != kBoss && static_cast<size_t>(e.room) < roomCounters.size() &&
        static_cast<size_t>(e.room) < map.rooms.size()) {
        RoomCounter& counter = roomCounters[static_cast<size_t>(e.room)];
        counter.alive -= 1;
        const uint8_t roomKind = map.rooms[static_cast<size_t>(e.room)].kind;
        // Only main and side rooms with no waves left run the clear test; other kinds only lower
        // the count.
        if (counter.wavesLeft < 1 && (roomKind == RoomMain || roomKind == RoomSide)) {
            bool clear = true;
            // The counter alone does not decide the clear. The list is scanned for living,
            // non-summoned enemies of the room, and this enemy is already marked dead, so it does
            // not count.
            for (const Enemy& other : enemies) {
                if (other.room == e.room && !other.dead && !other.summoned) {
                    clear = false;
                    break;
                }
            }
            if (clear) {
                // Enemies that are queued but not yet in the list also keep the room open.
                for (const Enemy& other : pendingEnemies) {
                    if (other.room == e.room && !other.summoned) {
                        clear = false;
                        break;
                    }
                }
            }
            if (clear) {
                if (roomKind == RoomSide) {
                    dropOrb(e.position, 1);
                } else {
                    // The draw is spent only when a main room clears; a cleared side room always
                    // drops orb sub 1 without a draw.
                    const uint32_t chance = rng.next();
                    if (chance % 100u < 35u) dropOrb(e.position, 0);
                }
            }
        }
    }

    if (rewards) {
        if (killer != 0) {
            if (PlayerState* p = findPlayer(killer)) {
                // Score is reward × level × 0.3. For example, reward 10 at level 5 scores 15.
                addScore(*p, static_cast<float>(enemyInfo(e.kind).reward) * static_cast<float>(level) * 0.3f);
                p->kills = static_cast<uint16_t>(p->kills + 1);
            }
        }
        // Summoned enemies still pay score to their killer but drop no loot or gear.
        if (!e.summoned) {
            dropEnemyLoot(e);
            dropEnemyItems(e);
        }
    }
    if (e.kind == kBoss) bossKilled(e, killer);
}

namespace {

// A direction and distance drawn in that order, applied from a point through the walls.
Vec2 dropSpot(World& w, Vec2 from, float baseDistance, float extraDistance) {
    // The angle is drawn before the distance, and the distance draw is skipped when extraDistance
    // is 0, so fixed-distance callers spend one draw and the others spend two.
    const float angleDraw = w.rng.nextFloat(0.0f, 1.0f);
    const float angle = kTwoPi * angleDraw;
    float distance = baseDistance;
    if (extraDistance != 0.0f) {
        const float distanceDraw = w.rng.nextFloat(0.0f, 1.0f);
        distance = baseDistance + extraDistance * distanceDraw;
    }
    // The offset goes through moveCircle with radius 10 from the given point, so a wall can
    // shorten it.
    return w.map.moveCircle(from, Vec2{std::cos(angle) * distance, std::sin(angle) * distance}, 10.0f);
}

// One draw passes when its remainder mod 100 is below chance; for example, chance 30 passes on 0
// to 29.
bool percent(World& w, uint32_t chance) { return w.rng.next() % 100u < chance; }

// The pickup lands 4 to 26 units from the enemy, before walls cut that short.
void dropNear(World& w, const Enemy& e, uint8_t kind, uint8_t sub) {
    const Vec2 spot = dropSpot(w, e.position, 4.0f, 22.0f);
    w.spawnPickup(kind, sub, spot, true);
}

void dropCoins(World& w, const Enemy& e, int32_t amount) {
    const Vec2 spot = dropSpot(w, e.position, 8.0f, 26.0f);
    // The coin count travels in the pickup's sub byte, so it is clamped to 1..255: 300 becomes 255
    // and 0 becomes 1.
    w.spawnPickup(kCoins, static_cast<uint8_t>(std::clamp(amount, 1, 255)), spot, true);
}

}  // namespace

// Rolls consumable pickups for a dead enemy: first an energy and reach-buff roll when a non-DPS
// role is present, then a table by kind. All draws come from the world rng in a fixed order, so
// changing the order of these calls changes what a given seed drops.
void World::dropEnemyLoot(Enemy& e) {
    const bool support = e.kind == kHealer || e.kind == kTank || e.kind == kElite;
    if (anyNonDpsRole() && e.kind != kBoss) {
        // Healers, tanks and elites get 30 and 20 in 100 for energy and reach, against 4 and 2 for
        // other kinds. Bosses skip both.
        if (percent(*this, support ? 30u : 4u)) dropNear(*this, e, kEnergy, 0);
        if (percent(*this, support ? 20u : 2u)) dropNear(*this, e, kBuff, kBuffReach);
    }
    switch (e.kind) {
    case kHealer:
    case kTank: {
        const uint32_t r = rng.next() % 100u;
        // Remainders 0 to 44 give a meal (45 in 100). Only if that fails is the 40 in 100 food
        // draw made, so food comes out at 22 in 100 overall.
        if (r <= 44u) {
            dropNear(*this, e, kMeal, 0);
        } else if (percent(*this, 40u)) {
            dropNear(*this, e, kFood, 0);
        }
        if (percent(*this, 25u)) dropNear(*this, e, kAmmo, 0);
        break;
    }
    case kElite: {
        if (percent(*this, 20u)) {
            // The distance is fixed at 30, so only the angle is drawn.
            const Vec2 spot = dropSpot(*this, e.position, 30.0f, 0.0f);
            dropOrb(spot, 1);
        }
        const uint8_t kind = percent(*this, 25u) ? kStatUp : kBuff;
        const uint8_t sub = static_cast<uint8_t>(rng.next() % 5u);
        dropNear(*this, e, kind, sub);
        if (percent(*this, 40u)) dropNear(*this, e, kFood, 0);
        break;
    }
    // Boss loot comes only from dropEnemyItems.
    case kBoss:
        break;
    default: {
        // One float picks at most one pickup: food below 0.07 (7 in 100), ammo up to 0.12 (5 in
        // 100), and a random buff up to 0.135 (1.5 in 100).
        const float v = rng.nextFloat(0.0f, 1.0f);
        if (v < 0.07f) {
            dropNear(*this, e, kFood, 0);
        } else if (v < 0.12f) {
            dropNear(*this, e, kAmmo, 0);
        } else if (v < 0.135f) {
            const uint8_t sub = static_cast<uint8_t>(rng.next() % 5u);
            dropNear(*this, e, kBuff, sub);
        }
        break;
    }
    }
}

// Drops coins and gear by kind, then an extra random gear piece for non-bosses, then at most one
// bag. The large-bag roll is for elites and bosses while bagDropped is clear. Its success returns
// before the small-bag roll.
void World::dropEnemyItems(Enemy& e) {
    // A non-zero bagPrices lowers every bag chance below, for example the boss size-16 odds from
    // 1000 to 100 in 10000.
    const bool dearBags = config.bagPrices != 0;
    const bool boss = e.kind == kBoss;

    // A piece the player cannot take falls at his feet instead of being lost.
    auto handOver = [&](PlayerState& p, const GearItem& piece, uint8_t source) {
        // If giveGear refuses the piece, it becomes a ground item 24 units from that player, not
        // from the enemy.
        if (giveGear(p, piece, source, e.position)) return;
        const Vec2 spot = dropSpot(*this, p.position, 24.0f, 0.0f);
        dropItem(Item::fromGear(piece), spot, true);
    };

    switch (e.kind) {
    case kHealer:
    case kTank:
        // Remainders 0 to 59 give 60 in 100, and the coin count is 3 to 6, taken from the low two
        // bits.
        if (rng.next() % 100u <= 59u) {
            const int32_t amount = 3 + static_cast<int32_t>(rng.next() & 3u);
            dropCoins(*this, e, amount);
        }
        break;
    case kElite: {
        const int32_t amount = 8 + static_cast<int32_t>(rng.next() % 7u);
        dropCoins(*this, e, amount);
        for (size_t i = 0; i < players.size(); ++i) {
            if (!players[i].alive) continue;
            const float dx = players[i].position.x - e.position.x;
            const float dy = players[i].position.y - e.position.y;
            // 810000 is 900², so only living players within 900 units roll. The negated test also
            // skips NaN.
            if (!(dx * dx + dy * dy <= 810000.0f)) continue;
            const uint32_t r = rng.next() % 100u;
            if (r >= 50u) continue;
            // Each player has 50 in 100 for a piece: remainders 0 to 17 give quality 1 (18 in 100)
            // and 18 to 49 give quality 0.
            const uint8_t quality = r < 18u ? 1 : 0;
            const GearItem piece = rollGear(rng, level, quality, players[i].role);
            handOver(players[i], piece, kSourceEliteGear);
        }
        break;
    }
    case kBoss: {
        // Secret bosses drop five coin piles and others three, each of 16 to 24 coins.
        const int drops = e.secret ? 5 : 3;
        for (int i = 0; i < drops; ++i) {
            const int32_t amount = 16 + static_cast<int32_t>(rng.next() % 9u);
            dropCoins(*this, e, amount);
        }
        const uint32_t epicChance = e.secret ? 30u : 10u;
        // Every player gets a boss piece, living or not, unlike the elite loop. It is quality 2 on
        // the epic draw and quality 1 otherwise.
        for (size_t i = 0; i < players.size(); ++i) {
            const uint8_t quality = percent(*this, epicChance) ? 2 : 1;
            const GearItem piece = rollGear(rng, level, quality, players[i].role);
            handOver(players[i], piece, kSourceBossGear);
        }
        break;
    }
    default:
        if (percent(*this, 28u)) {
            const int32_t amount = 1 + static_cast<int32_t>(rng.next() % 3u);
            dropCoins(*this, e, amount);
        }
        break;
    }

    if (!boss && !players.empty()) {
        // The draw is made for an Elite too, so every kind spends the same draws here.
        const bool lucky = rng.next() % 100u < (e.kind == kElite ? 0u : 3u);
        if (lucky) {
            size_t index = 0;
            // The index is drawn only with two or more players. The quality-0 piece goes on the
            // ground rather than to that player.
            if (players.size() >= 2) index = rng.next() % static_cast<uint32_t>(players.size());
            const Vec2 spot = dropSpot(*this, e.position, 18.0f, 0.0f);
            const GearItem piece = rollGear(rng, level, 0, players[index].role);
            dropItem(Item::fromGear(piece), spot, true);
        }
    }

    // Once bagDropped is set, no elite or boss reaches this roll again.
    if (!bagDropped && (e.kind == kElite || boss)) {
        const uint32_t bigChance = dearBags ? 100u : 1000u;
        uint8_t size = 0;
        // Sizes are tried in order 16 (non-secret bosses only), 14 (bosses) and 12, and each draw
        // is made only if the earlier ones failed. Without dearBags that is 1000, 1000 and 100 in
        // 10000.
        if (boss && !e.secret && rng.next() % 10000u < bigChance) size = 16;
        if (size == 0 && boss && rng.next() % 10000u < bigChance) size = 14;
        if (size == 0 && rng.next() % 10000u < (dearBags ? 10u : 100u)) size = 12;
        if (size != 0) {
            bagDropped = 1;
            const Vec2 spot = dropSpot(*this, e.position, 26.0f, 0.0f);
            dropItem(Item::fromBag(Bag{size, 3}), spot, false);
            // Returning here means one kill never drops both a large and a small bag.
            return;
        }
    }

    if (rng.next() % 10000u < (dearBags ? 100u : 300u)) {
        const uint32_t r = rng.next() % 100u;
        // Remainders under 60 use level − 2, those from 60 to 89 use level, and the rest level +
        // 2. The size is then clamped to 6..10.
        const int32_t sizeLevel = r < 60u ? level - 2 : (r < 90u ? level : level + 2);
        const int32_t size = std::clamp(bagSizeForLevel(sizeLevel), 6, 10);
        const Vec2 spot = dropSpot(*this, e.position, 26.0f, 0.0f);
        dropItem(Item::fromBag(Bag{static_cast<uint8_t>(size), 1}), spot, true);
    }
}
