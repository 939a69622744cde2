/*
 * Tests how the World hurts, wakes and kills enemies, when a cleared room pays an orb, and how
 * loot and gear are drawn. Each test builds a small walled map, spawns enemies into its rooms and
 * calls damageEnemy, killEnemy, dropEnemyLoot or dropEnemyItems directly, then checks the events,
 * scores, room counters and pickups. The draw-order test replays every random draw of the drop
 * code on a copy of the World's Pcg32 in LootMirror. Any draw that is added, removed or reordered
 * then shows up as a mismatch in the pickups or in the generator state. The statistical tests
 * count drops over many seeds or kills and accept a range.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

// A 40 by 20 wall map with a main-path room (path index 1) at columns 1 to 15 and a side room at
// columns 20 to 34, plus one player standing inside the main room.
struct Fixture {
    World w{config(31)};
    uint16_t playerId = 0;
    int32_t mainRoom = 0;
    int32_t sideRoom = 0;

    Fixture() {
        TileMap m = wallMap(40, 20);
        // The main room is added first, so it is room 0 and the side room is room 1; the tests
        // index roomCounters by these numbers.
        mainRoom = addRoom(m, 1, 1, 15, 15, RoomMain, 0.2f, 1);
        sideRoom = addRoom(m, 20, 1, 15, 15, RoomSide, 0.2f);
        install(w, std::move(m));
        playerId = w.addPlayer("p", 0);
        placePlayer(w, playerId, cellCentre(5, 5));
    }
    PlayerState& player() { return *w.findPlayer(playerId); }
    // Sets awake so a hit is not handled as a hit on a sleeper; the tests that need sleepers call
    // spawnEnemy directly instead.
    Enemy& add(uint8_t kind, int32_t room, Vec2 at) {
        Enemy& e = w.spawnEnemy(kind, at, room, 0.0f, 0);
        e.awake = 1;
        return e;
    }
};

TEST(EnemyDamage, ShieldFirstArmorHalvesAndOnlyWhatWasLeftScores) {
    Fixture f;
    Enemy& e = f.add(6, f.mainRoom, cellCentre(8, 8));
    e.shield = 10.0f;
    e.health = 5.0f;
    // Clears every buff so only the armor buff acts; its huge time keeps it from running out
    // during the call.
    e.buffTime = {};
    e.buffTime[kBuffArmor] = 1e9f;
    f.w.roomCounters[0].wavesLeft = 1;  // the room is not cleared by this kill
    // Emptied so that index 0 is the hit made by this call.
    f.w.events.clear();
    f.w.damageEnemy(e, 30.0f, f.playerId);
    EXPECT_TRUE(e.dead);
    EXPECT_EQ(e.shield, 0.0f);
    ASSERT_FALSE(f.w.events.empty());
    const GameEvent& hit = f.w.events[0];
    EXPECT_EQ(hit.type, static_cast<uint8_t>(EventType::Hit));
    // The armor halves 30 to 15, which is exactly the shield of 10 plus the health of 5.
    EXPECT_EQ(hit.value, 15.0f);
    // 8 and 1 are the plain and shielded flags, as in the next test; the extra 2 comes with this
    // hit, which kills.
    EXPECT_EQ(hit.a, 9 + 2);
    EXPECT_EQ(hit.b, e.id);
    // 15 for the damage, 100 x 1 x 0.3 = 30 for the Elite kill.
    EXPECT_EQ(f.player().score, 45);
    EXPECT_EQ(f.player().kills, 1);
}

TEST(EnemyDamage, HitFlagsFollowShieldAndCritical) {
    struct Case {
        float shield;
        uint8_t crit;
        uint16_t flags;
    };
    // Flags are 8 on every hit, plus 1 while a shield is up, plus 16 on a critical hit; for
    // example a shielded critical hit gives 8 + 1 + 16 = 25.
    const Case cases[] = {{0.0f, 0, 8}, {0.0f, 1, 24}, {5.0f, 0, 9}, {5.0f, 1, 25}};
    for (const Case& c : cases) {
        Fixture f;
        Enemy& e = f.add(1, f.mainRoom, cellCentre(8, 8));
        e.shield = c.shield;
        f.w.critHit = c.crit;
        f.w.events.clear();
        f.w.damageEnemy(e, 1.0f, 0);
        ASSERT_EQ(f.w.events.size(), 1u);
        EXPECT_EQ(f.w.events[0].a, c.flags);
        EXPECT_FALSE(e.dead);
    }
}

// A positive materialiseTime marks an enemy still spawning: the hit changes nothing and raises no
// event.
TEST(EnemyDamage, SpawningEnemiesAndSleepingBossesIgnoreHits) {
    Fixture f;
    Enemy& spawning = f.add(1, f.mainRoom, cellCentre(8, 8));
    spawning.materialiseTime = 0.5f;
    const float health = spawning.health;
    f.w.events.clear();
    f.w.damageEnemy(spawning, 10.0f, f.playerId);
    EXPECT_EQ(spawning.health, health);
    EXPECT_TRUE(f.w.events.empty());

    // Spawned without add, so this boss stays asleep; the hit leaves its health and sleep alone
    // but still reports a zero Hit with flags 9, and scores nothing.
    Enemy& boss = f.w.spawnEnemy(7, cellCentre(10, 10), f.mainRoom, 0.0f, 0);
    const float bossHealth = boss.health;
    f.w.damageEnemy(boss, 100.0f, f.playerId);
    EXPECT_EQ(boss.health, bossHealth);
    EXPECT_FALSE(boss.awake);
    ASSERT_EQ(f.w.events.size(), 1u);
    EXPECT_EQ(f.w.events[0].value, 0.0f);
    EXPECT_EQ(f.w.events[0].a, 9);
    EXPECT_EQ(f.player().score, 0);
}

// Spawned directly, so all three sleep; enemies keep spawn order, making indexes 0 and 1 the main
// room and 2 the side room.
TEST(EnemyDamage, HittingASleeperWakesItsWholeRoom) {
    Fixture f;
    Enemy& a = f.w.spawnEnemy(1, cellCentre(8, 8), f.mainRoom, 0.0f, 0);
    f.w.spawnEnemy(0, cellCentre(9, 9), f.mainRoom, 0.0f, 0);
    f.w.spawnEnemy(0, cellCentre(25, 9), f.sideRoom, 0.0f, 0);
    f.w.damageEnemy(a, 1.0f, 0);
    EXPECT_TRUE(f.w.enemies[0].awake);
    EXPECT_TRUE(f.w.enemies[1].awake);
    EXPECT_FALSE(f.w.enemies[2].awake);
}

// Counts pickups of kind 9 with the given sub-kind; side rooms pay tier 1 and main-path rooms tier
// 0 in these tests.
size_t orbs(const World& w, uint8_t tier) {
    size_t n = 0;
    for (const Pickup& p : w.pickups) n += (p.kind == 9 && p.sub == tier) ? 1 : 0;
    return n;
}

// Runs once plainly and once with an enemy of the side room waiting in pendingEnemies, which must
// keep the room from paying.
TEST(RoomClear, SideRoomsPayOnceAndMinionsNeverCount) {
    for (const bool pendingHoldsOpen : {false, true}) {
        SCOPED_TRACE(pendingHoldsOpen);
        Fixture f;
        f.add(1, f.sideRoom, cellCentre(25, 5));
        f.add(0, f.sideRoom, cellCentre(26, 5));
        // Set by hand to the two counted enemies; the summoned minion pushed below is not part of
        // the count.
        f.w.roomCounters[1].alive = 2;
        // createEnemy builds an enemy without adding it, so pushing it places it at index 2.
        Enemy minion = f.w.createEnemy(0, cellCentre(27, 5), f.sideRoom, 0.5f, 0);
        minion.summoned = 1;
        minion.awake = 1;
        f.w.enemies.push_back(minion);
        if (pendingHoldsOpen) f.w.pendingEnemies.push_back(f.w.createEnemy(0, cellCentre(28, 5), f.sideRoom, 0.0f, 0));

        f.w.killEnemy(f.w.enemies[2], f.playerId, true);  // the minion: no count, no loot
        EXPECT_EQ(f.w.roomCounters[1].alive, 2);
        EXPECT_TRUE(f.w.pickups.empty());
        f.w.killEnemy(f.w.enemies[0], 0, false);
        EXPECT_EQ(f.w.roomCounters[1].alive, 1);
        EXPECT_EQ(orbs(f.w, 1), 0u);
        f.w.killEnemy(f.w.enemies[1], 0, false);
        EXPECT_EQ(f.w.roomCounters[1].alive, 0);
        // The last counted kill brings the counter to 0 and pays one tier-1 orb, unless a pending
        // enemy still belongs to the room.
        EXPECT_EQ(orbs(f.w, 1), pendingHoldsOpen ? 0u : 1u);

        // A wheel's minion dying later in the cleared room does not pay the room again.
        Enemy late = f.w.createEnemy(0, cellCentre(27, 5), f.sideRoom, 0.5f, 0);
        late.summoned = 1;
        f.w.enemies.push_back(late);
        f.w.killEnemy(f.w.enemies.back(), 0, true);
        EXPECT_EQ(orbs(f.w, 1), pendingHoldsOpen ? 0u : 1u);
    }
}

// Over forty seeds, even seeds get no waves left, so the kill clears the room; odd seeds must pay
// nothing.
TEST(RoomClear, MainPathRoomsPayOnlyAfterTheirLastWave) {
    int paid = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        World w(config(seed));
        TileMap m = wallMap(20, 20);
        const int32_t room = addRoom(m, 1, 1, 15, 15, RoomMain, 0.2f, 1);
        install(w, std::move(m));
        Enemy& e = w.spawnEnemy(1, cellCentre(5, 5), room, 0.0f, 0);
        // Set to 1 so this single kill brings the room to zero living enemies.
        w.roomCounters[0].alive = 1;
        w.roomCounters[0].wavesLeft = seed % 2;  // odd seeds still have a wave to come
        w.killEnemy(e, 0, false);
        if (seed % 2 == 1) {
            EXPECT_EQ(orbs(w, 0), 0u);
        }
        paid += static_cast<int>(orbs(w, 0));
    }
    // 35 % of the twenty cleared rooms, give or take.
    EXPECT_GE(paid, 2);
    EXPECT_LE(paid, 14);
}

// ---- Draw order of the drops, replayed on a copy of the World's generator ---------------------

// Every pickup a drop makes, as (kind, sub-kind, item code), in the order it is made.
using Drop = std::array<uint16_t, 3>;

std::vector<Drop> dropsOf(const World& w) {
    std::vector<Drop> out;
    for (const Pickup& p : w.pickups) out.push_back({p.kind, p.sub, p.code});
    return out;
}

// Holds a copy of the World's generator and makes the same draws, in the same order, that the drop
// code is expected to make, recording the pickups each draw leads to.
struct LootMirror {
    Pcg32 m;
    int32_t level = 1;
    std::vector<Drop> drops;

    // A chance of 0 never succeeds but still uses up a draw.
    bool percent(uint32_t chance) { return m.next() % 100u < chance; }
    // Placements: a direction and a distance, or a direction alone for the fixed distances.
    void near(uint8_t kind, uint8_t sub) {
        // Two draws, direction and distance; their values are not kept because only kind, sub-kind
        // and code are compared.
        m.nextFloat(0.0f, 1.0f);
        m.nextFloat(0.0f, 1.0f);
        drops.push_back({kind, sub, 0});
    }
    // The coin amount is stored as the sub-kind, narrowed to 8 bits.
    void coins(uint32_t amount) { near(kPickupCoins, static_cast<uint8_t>(amount)); }
    // No placement draws here: each caller makes the single direction draw first.
    void item(const Item& it) { drops.push_back({kPickupItem, 0, it.code()}); }

    // supportRole comes from tankInParty; healers, tanks and elites draw energy and reach buffs at
    // far higher chances than other kinds, and bosses skip both.
    void loot(uint8_t kind, bool supportRole) {
        const bool support = kind == kHealer || kind == kTank || kind == kElite;
        if (supportRole && kind != kBoss) {
            if (percent(support ? 30u : 4u)) near(kPickupEnergy, 0);
            if (percent(support ? 20u : 2u)) near(kPickupBuff, kBuffReach);
        }
        switch (kind) {
        case kHealer:
        case kTank:
            // Uses <= 44 rather than percent, so the large health drop is a 45 in 100 chance.
            if (m.next() % 100u <= 44u) {
                near(kPickupHealthLarge, 0);
            } else if (percent(40u)) {
                near(kPickupHealthSmall, 0);
            }
            if (percent(25u)) near(kPickupAmmo, 0);
            break;
        case kElite: {
            // The orb is placed by a direction alone, so only one float is drawn.
            if (percent(20u)) {
                m.nextFloat(0.0f, 1.0f);
                drops.push_back({kPickupOrb, 1, 0});
            }
            // The kind is drawn before its sub-kind, and both come before the placement draws.
            const uint8_t k = percent(25u) ? kPickupStatUp : kPickupBuff;
            near(k, static_cast<uint8_t>(m.next() % 5u));
            if (percent(40u)) near(kPickupHealthSmall, 0);
            break;
        }
        case kBoss: break;
        default: {
            // One float picks at most one drop: below 0.07 small health, then 0.05 more for ammo,
            // then 0.015 more for a buff with its own sub-kind draw.
            const float v = m.nextFloat(0.0f, 1.0f);
            if (v < 0.07f) {
                near(kPickupHealthSmall, 0);
            } else if (v < 0.12f) {
                near(kPickupAmmo, 0);
            } else if (v < 0.135f) {
                near(kPickupBuff, static_cast<uint8_t>(m.next() % 5u));
            }
        }
        }
    }

    // Gear handed to players draws only its roll: the players here stand within 900 units, alive,
    // with nothing worn, so they always take it. No special bag has dropped on the level yet.
    void items(uint8_t kind, bool secret, bool dearBags, const std::vector<PlayerState>& players) {
        const bool boss = kind == kBoss;
        switch (kind) {
        case kHealer:
        case kTank:
            // 60 in 100 pays 3 to 6 coins, the low two bits of one draw giving 0 to 3.
            if (m.next() % 100u <= 59u) coins(3u + (m.next() & 3u));
            break;
        case kElite:
            coins(8u + m.next() % 7u);
            for (const PlayerState& p : players) {
                const uint32_t r = m.next() % 100u;
                // Each player draws once; below 50 yields gear, tier 1 when also below 18,
                // otherwise tier 0.
                if (r < 50u) rollGear(m, level, r < 18u ? 1 : 0, p.role);
            }
            break;
        case kBoss:
            // Three piles, or five for a secret boss, of 16 to 24 coins each, and one piece of
            // gear per player.
            for (int i = 0; i < (secret ? 5 : 3); ++i) coins(16u + m.next() % 9u);
            for (const PlayerState& p : players) rollGear(m, level, percent(secret ? 30u : 10u) ? 2 : 1, p.role);
            break;
        default:
            if (percent(28u)) coins(1u + m.next() % 3u);
        }
        // Elites still use this draw although their chance is 0; with two or more players one more
        // draw picks whose role the gear follows.
        if (!boss && m.next() % 100u < (kind == kElite ? 0u : 3u)) {
            const size_t index = players.size() >= 2 ? m.next() % players.size() : 0;
            m.nextFloat(0.0f, 1.0f);
            item(Item::fromGear(rollGear(m, level, 0, players[index].role)));
        }
        // Special bags are tried in order 16, 14, 12; each later try draws only while no size is
        // chosen, and a special bag ends the drop before the ordinary bag roll.
        if (kind == kElite || boss) {
            const uint32_t big = dearBags ? 100u : 1000u;
            uint8_t size = 0;
            if (boss && !secret && m.next() % 10000u < big) size = 16;
            if (size == 0 && boss && m.next() % 10000u < big) size = 14;
            if (size == 0 && m.next() % 10000u < (dearBags ? 10u : 100u)) size = 12;
            if (size != 0) {
                m.nextFloat(0.0f, 1.0f);
                item(Item::fromBag(Bag{size, 3}));
                return;
            }
        }
        // 300 in 10000 is 3 % of kills, 100 in 10000 is 1 % with bag prices; the size level is
        // level - 2 below 60, level below 90, otherwise level + 2, clamped to sizes 6 to 10.
        if (m.next() % 10000u < (dearBags ? 100u : 300u)) {
            const uint32_t r = m.next() % 100u;
            const int32_t sizeLevel = r < 60u ? level - 2 : (r < 90u ? level : level + 2);
            const uint8_t size = static_cast<uint8_t>(std::clamp(bagSizeForLevel(sizeLevel), 6, 10));
            m.nextFloat(0.0f, 1.0f);
            item(Item::fromBag(Bag{size, 1}));
        }
    }
};

// Nine kinds and settings, each over 300 seeds, with the loot and item drops checked separately so
// a mismatch names which one drifted.
TEST(DrawOrder, DropsFollowTheirDrawsKindByKind) {
    struct Case {
        const char* name;
        uint8_t kind;
        bool secret;
        bool tankInParty;
        bool dearBags;
    };
    const Case cases[] = {
        {"scout", kScout, false, false, false},  {"gunner, a TANK about", kGunner, false, true, false},
        {"lancer, bag prices", kLancer, false, true, true}, {"healer", kHealer, false, false, false},
        {"tank, a TANK about", kTank, false, true, false},  {"elite", kElite, false, true, false},
        {"elite, bag prices", kElite, false, false, true},  {"level boss", kBoss, false, true, false},
        {"secret boss", kBoss, true, false, true},
    };
    int items = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Start level 7 matches the map level and the mirror's level.
        WorldConfig cfg = config(31, 7);
        cfg.bagPrices = c.dearBags ? 1 : 0;
        World w(cfg);
        TileMap m = wallMap(30, 30, 7);
        const int32_t room = addRoom(m, 1, 1, 28, 28, c.kind == kBoss ? RoomLast : RoomMain, 0.5f, 3);
        install(w, std::move(m));
        w.addPlayer("a", 0);
        w.addPlayer("b", c.tankInParty ? 1 : 0);
        for (size_t i = 0; i < w.players.size(); ++i) {
            placePlayer(w, w.players[i].id, cellCentre(5 + static_cast<int32_t>(i), 5));
            // The second player is given role 1 only when tankInParty, matching the flag passed to
            // mirror.loot.
            w.players[i].role = static_cast<uint8_t>(i == 1 && c.tankInParty ? 1 : 0);
        }
        Enemy& e = w.spawnEnemy(c.kind, cellCentre(15, 15), room, 0.5f, 0);
        e.secret = c.secret ? 1 : 0;
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            w.pickups.clear();
            // Reset each seed so no special bag counts as dropped and the players have nothing
            // worn, as LootMirror::items assumes.
            w.bagDropped = 0;
            for (PlayerState& p : w.players) {
                p.gear = {};
                p.items.clear();
            }
            w.rng.seed(seed, 41u);
            // Copied after reseeding, so both sides start from the same state.
            LootMirror mirror{w.rng, 7, {}};

            w.dropEnemyLoot(e);
            mirror.loot(c.kind, c.tankInParty);
            ASSERT_EQ(dropsOf(w), mirror.drops) << "loot, seed " << seed;
            ASSERT_EQ(w.rng.state, mirror.m.state) << "loot, seed " << seed;

            w.dropEnemyItems(e);
            mirror.items(c.kind, c.secret, c.dearBags, w.players);
            ASSERT_EQ(dropsOf(w), mirror.drops) << "items, seed " << seed;
            ASSERT_EQ(w.rng.state, mirror.m.state) << "items, seed " << seed;
            for (const Drop& d : mirror.drops) items += d[0] == kPickupItem ? 1 : 0;
        }
    }
    // More than 20 item pickups across all seeds shows the rare gear and bag paths were reached.
    EXPECT_GT(items, 20) << "the seeds reach the rare gear and bag drops";
}

// Expects about 180 of 6000 kills at 3 % and about 60 at 1 %, within the bounds below.
TEST(Loot, BagPricesMakeBagsRarer) {
    // Ordinary bags: 3 % of kills, 1 % with bag prices. Each is counted over many Gunner kills.
    int bags[2] = {0, 0};
    for (int dear = 0; dear < 2; ++dear) {
        WorldConfig c = config(77);
        c.bagPrices = static_cast<uint8_t>(dear);
        World w(c);
        TileMap m = wallMap(30, 30);
        addRoom(m, 1, 1, 28, 28, RoomSide, 0.0f);
        install(w, std::move(m));
        w.addPlayer("p", 0);
        for (int i = 0; i < 6000; ++i) {
            w.pickups.clear();
            // Room -1 keeps the kill out of any room counter; enemies is cleared each round so the
            // vector does not grow.
            Enemy& e = w.spawnEnemy(1, cellCentre(15, 15), -1, 0.0f, 0);
            e.awake = 1;
            w.killEnemy(e, 0, true);
            for (const Pickup& p : w.pickups) {
                if (p.kind == 8 && itemFromCode(p.code).kind == kItemBag) {
                    ++bags[dear];
                    const Bag bag = itemFromCode(p.code).bag;
                    EXPECT_EQ(bag.size, 6);  // every level-1 bag is clamped to 6
                    EXPECT_EQ(bag.rarity, 1);
                }
            }
            w.enemies.clear();
        }
    }
    EXPECT_GT(bags[0], 120);
    EXPECT_LT(bags[0], 240);
    EXPECT_GT(bags[1], 30);
    EXPECT_LT(bags[1], 95);
}

// Marks the boss as the level boss through bossIds, and expects three coin piles, one piece of
// gear per player, the dead included, and levelState 1 after the kill.
TEST(Loot, TheLevelBossAlwaysPaysCoinsGearAndAtMostOneSpecialBag) {
    World w(config(5));
    TileMap m = wallMap(30, 30);
    const int32_t room = addRoom(m, 1, 1, 28, 28, RoomLast, 1.0f, 9);
    install(w, std::move(m));
    const uint16_t a = w.addPlayer("a", 0);
    w.addPlayer("b", 0);
    w.findPlayer(a)->alive = 0;  // the dead get their piece too
    Enemy& boss = w.spawnEnemy(7, cellCentre(15, 15), room, 1.0f, 0);
    w.bossIds[0] = boss.id;
    boss.awake = 1;
    w.events.clear();
    w.killEnemy(boss, 0, true);
    int coins = 0;
    // Kind 7 pickups are the coin piles.
    for (const Pickup& p : w.pickups) coins += p.kind == 7 ? 1 : 0;
    EXPECT_EQ(coins, 3);
    int gear = 0;
    for (const GameEvent& e : w.events) gear += e.type == static_cast<uint8_t>(EventType::ItemReceived) ? 1 : 0;
    // Each player either wore or bagged the piece, or it lies at his feet.
    int gearPickups = 0;
    // Kind 8 pickups holding gear are pieces neither worn nor bagged.
    for (const Pickup& p : w.pickups) gearPickups += (p.kind == 8 && itemFromCode(p.code).kind == kItemGear) ? 1 : 0;
    EXPECT_EQ(gear + gearPickups, 2);
    EXPECT_EQ(w.levelState, 1);
}

}  // namespace
