/*
 * Exercises how the World creates enemies, rolls their kinds, spawns room waves, wakes sleepers
 * and populates a generated level, using the enemy_fixture helpers to build maps, rooms and
 * players. The draw-order tests copy the World's Pcg32 into a mirror and replay the draws the
 * rules prescribe. They require both the same outcome and an identical generator state, so adding,
 * removing or reordering any random draw fails them. The other tests check sizes, caps and timers
 * through the public fields of World, Enemy and RoomCounter.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "enemy_fixture.h"
#include "game/content.h"
#include "game/world.h"

using namespace enemy_fixture;

namespace {

// Expected stats of one enemy kind created at a given level and room progress.
struct ScaleCase {
    uint8_t kind;
    int32_t level;
    float progress;
    float health;
    float shield;
    float damageScale;
};

// Health and damage grow linearly with progress: the Gunner's 30 at progress 0 reaches 54 at 1
// (x1.8) and 42 at 0.5, and its damage factor climbs from 1.0 to 1.5 the same way.
TEST(EnemyCreation, HealthAndDamageScaleWithLevelAndProgress) {
    const ScaleCase cases[] = {
        {1, 1, 0.0f, 30.0f, 0.0f, 1.0f},      // Gunner at the start of level 1
        {1, 1, 1.0f, 54.0f, 0.0f, 1.5f},      // at the end of the path
        {1, 1, 0.5f, 42.0f, 0.0f, 1.25f},
        // Level 3: (1 + 0.07) x 1.4 x 1.15^2 health, (1 + 0.14) x 1.25 x 1.115^2 damage.
        {1, 3, 0.5f, 30.0f * 1.07f * 1.4f * 1.3225f, 0.0f, 1.14f * 1.25f * 1.243225f},
        {6, 1, 0.0f, 190.0f, 80.0f, 1.0f},    // Elite keeps its shield share
        {7, 1, 0.0f, 850.0f, 210.0f, 0.75f},  // boss at progress 0 is half strength
        {7, 1, 1.0f, 1700.0f, 420.0f, 1.0f},
        {7, 1, 2.0f, 1700.0f, 420.0f, 1.0f},  // progress is clamped for bosses
    };
    for (const ScaleCase& c : cases) {
        // A fresh World per case keeps each creation independent of earlier draws; the level comes
        // from the config, not from the call.
        World w(config(11, c.level));
        const Enemy e = w.createEnemy(c.kind, Vec2{100.0f, 100.0f}, 0, c.progress, 0);
        SCOPED_TRACE(testing::Message() << "kind " << int(c.kind) << " level " << c.level << " progress " << c.progress);
        EXPECT_NEAR(e.health, c.health, c.health * 1e-5f);
        // New enemies start at full health, and maxHealth equals baseMaxHealth until waking
        // applies party scaling (see the Waking test).
        EXPECT_EQ(e.health, e.maxHealth);
        EXPECT_EQ(e.health, e.baseMaxHealth);
        EXPECT_NEAR(e.shield, c.shield, 1e-3f);
        EXPECT_NEAR(e.damageScale, c.damageScale, c.damageScale * 1e-5f);
        EXPECT_EQ(e.radius, enemyInfo(c.kind).radius);
        EXPECT_EQ(e.home.x, 100.0f);
        // -1 and 0xFFFF are the "none" values for the boss attack and the heal target; the Healer
        // test reads 0xFFFF the same way.
        EXPECT_EQ(e.bossAttack, -1);
        EXPECT_EQ(e.healTarget, 0xFFFF);
        // The cool-down is 0.4 + 0.9 x a draw in [0, 1), so it lands in [0.4, 1.3).
        EXPECT_GE(e.attackCooldown, 0.4f);
        EXPECT_LT(e.attackCooldown, 1.3f);
    }
}

// Level 3 gives Elites two buff picks, but both picks may name the same buff, hence one or two
// permanent buffs (time at least 1e9). REACH is never among the picks, and the dash timer is 2 + 2
// x a draw.
TEST(EnemyCreation, ElitesCarryPermanentBuffs) {
    World w(config(3, 3));
    for (int i = 0; i < 50; ++i) {
        const Enemy e = w.createEnemy(6, Vec2{}, 0, 0.0f, 0);
        int permanent = 0;
        for (float t : e.buffTime) permanent += t >= 1e9f ? 1 : 0;
        EXPECT_GE(permanent, 1);
        EXPECT_LE(permanent, 2);
        EXPECT_EQ(e.buffTime[kBuffReach], 0.0f);
        EXPECT_GE(e.actionTime, 2.0f);
        EXPECT_LT(e.actionTime, 4.0f);
    }
}

// After 0xFFFE the next id would be 0xFFFF, the none marker, and then 0, so the counter goes
// straight on to 1.
TEST(EnemyCreation, IdsSkipZeroAndTheNoneMarker) {
    World w(config());
    w.nextEnemyId = 0xFFFE;
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 0xFFFE);
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 1);
    EXPECT_EQ(w.createEnemy(0, Vec2{}, -1, 0.0f, 0).id, 2);
}

// At progress 0.1 the Elite chance (from 0.25) and the support chance (from 0.12) are zero. Also x
// = 0.1 is too low for Bombers (x > 0.2) or Lancers (x > 0.45), so only Scouts and Gunners remain;
// see mirrorKind.
TEST(EnemyKinds, EarlyRoomsOfLevelOneHoldOnlyScoutsAndGunners) {
    World w(config(5));
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(w.rollEnemyKind(0.1f));
    EXPECT_EQ(seen, (std::set<int>{0, 1}));

    // Deep into a late level every kind shows up.
    World late(config(5, 9));
    // At level 9, x = min(8 x 0.15 + 0.9, 1) = 1, so every weight in mirrorKind is positive and
    // all seven rollable kinds appear.
    std::set<int> all;
    for (int i = 0; i < 6000; ++i) all.insert(late.rollEnemyKind(0.9f));
    EXPECT_EQ(all, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

// ---- Draw order, replayed on a copy of the World's generator -----------------------------------
// Each mirror below makes the draws that the rules prescribe, in their order, so a test can check
// both what a rule decided and that it left the generator exactly where the mirror did.

uint8_t mirrorKind(Pcg32& m, float p, int32_t level) {
    // Elites can appear from progress 0.25 at 4.5 %, and the support pair (Tank or Healer) from
    // 0.12 at 7 %; both are tested against the same first draw u.
    const float elite = p >= 0.25f ? 0.045f : 0.0f;
    const float support = p >= 0.12f ? 0.07f : 0.0f;
    const float u = m.nextFloat(0.0f, 1.0f);
    if (u < elite) return kElite;
    // The second draw is taken for every non-Elite result, which is why an Elite costs one draw
    // and everything else costs two.
    const uint32_t r = m.next();
    if (u < elite + support) return r % 100u >= 50u ? kTank : kHealer;
    // x mixes level and progress, adding 0.15 per level past the first, capped at 1. The weights
    // g, b and l of Gunner, Bomber and Lancer grow with x, while the Scout's weight stays 1.
    const float x = std::min(static_cast<float>(level - 1) * 0.15f + p, 1.0f);
    const float g = 0.9f * x + 0.25f;
    const float b = x > 0.2f ? 0.4f * x + 0.15f : 0.0f;
    const float l = x > 0.45f ? 0.9f * (x - 0.3f) : 0.0f;
    // r >> 8 keeps 24 bits, and 5.9604645e-8 is about 2^-24, so v maps r onto [0, 1) times the
    // total weight, shifted down by the Scout's 1. For example, at level 1 and progress 0.1, g =
    // 0.34 and b = l = 0, so a Scout comes out about 1 / 1.34 = 75 % of the time.
    const float v = static_cast<float>(r >> 8) * 5.9604645e-8f * (1.0f + g + b + l) - 1.0f;
    if (v < 0.0f) return kScout;
    if (v - g < 0.0f) return kGunner;
    if (v - g - b < 0.0f) return kBomber;
    return kLancer;
}

// The drawn fields of a new enemy.
struct Drawn {
    float facing = 0.0f;
    float strafeSign = 0.0f;
    float attackCooldown = 0.0f;
    std::array<float, 6> buffs{};
    float actionTime = 0.0f;
};

// Draw order is facing, then strafe side, then attack cool-down, then, for Elites only, their buff
// picks and dash timer.
Drawn mirrorCreate(Pcg32& m, uint8_t kind, float p, int32_t level) {
    Drawn d;
    d.facing = kTwoPi * m.nextFloat(0.0f, 1.0f);
    d.strafeSign = m.next() % 100u >= 50u ? -1.0f : 1.0f;
    d.attackCooldown = 0.4f + 0.9f * m.nextFloat(0.0f, 1.0f);
    if (kind == kElite) {
        static constexpr int kOrder[5] = {kBuffFury, kBuffHaste, kBuffMultishot, kBuffRegen, kBuffArmor};
        const int n = (p > 0.6f || level >= 3) ? 2 : 1;
        // Each pick indexes kOrder by next() % 5; a repeated pick just sets the same buff again,
        // costing a draw without adding a buff.
        for (int i = 0; i < n; ++i) d.buffs[static_cast<size_t>(kOrder[m.next() % 5u])] = 1e9f;
        d.actionTime = 2.0f + 2.0f * m.nextFloat(0.0f, 1.0f);
    }
    return d;
}

// Exact float equality holds because the mirror repeats the same draws and the same arithmetic.
void expectDrawn(const Enemy& e, const Drawn& d) {
    EXPECT_EQ(e.facing, d.facing);
    EXPECT_EQ(e.strafeSign, d.strafeSign);
    EXPECT_EQ(e.attackCooldown, d.attackCooldown);
    EXPECT_EQ(e.buffTime, d.buffs);
    EXPECT_EQ(e.actionTime, d.actionTime);
}

// Covers all eight kinds, the boss included, on both sides of the Elite two-pick rule. The state
// check proves that no hidden draw was added or skipped.
TEST(DrawOrder, EnemyCreationDrawsFacingSideAndCooldownAndElitesTheirBuffsAndDash) {
    for (uint8_t kind = 0; kind < 8; ++kind) {
        for (const int32_t level : {1, 3}) {
            for (const float p : {0.0f, 0.7f}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level << " progress " << p);
                World w(config(11, level));
                for (uint64_t seed = 1; seed <= 25; ++seed) {
                    // Reseeding before each creation and copying right after gives the mirror the
                    // identical starting state.
                    w.rng.seed(seed, 5u);
                    Pcg32 mirror = w.rng;
                    const Enemy e = w.createEnemy(kind, Vec2{100.0f, 100.0f}, 0, p, 0);
                    expectDrawn(e, mirrorCreate(mirror, kind, p, level));
                    ASSERT_EQ(w.rng.state, mirror.state) << "seed " << seed;
                }
            }
        }
    }
}

// The progress values sit on both sides of the 0.12 support threshold and the 0.25 Elite
// threshold, and level 10 pushes x to its cap.
TEST(DrawOrder, KindRollTakesOneDrawForAnEliteAndTwoOtherwise) {
    std::set<int> seen;
    for (const int32_t level : {1, 3, 7, 10}) {
        for (const float p : {0.0f, 0.11f, 0.12f, 0.24f, 0.25f, 0.5f, 1.0f}) {
            World w(config(13, level));
            w.rng.seed(static_cast<uint64_t>(level) * 100u, 17u);
            Pcg32 mirror = w.rng;
            for (int i = 0; i < 400; ++i) {
                const uint8_t kind = w.rollEnemyKind(p);
                ASSERT_EQ(kind, mirrorKind(mirror, p, level)) << "level " << level << " progress " << p << " roll " << i;
                // ASSERT stops at the first diverging roll, since every later roll would differ
                // too.
                ASSERT_EQ(w.rng.state, mirror.state);
                seen.insert(kind);
            }
        }
    }
    // Together the cases must reach every rollable kind, so each branch of mirrorKind was
    // compared.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5, 6}));
}

// One wave in a 20 x 14 room replayed place by place: floor cells (two draws each), the door
// rule, the kind with its Elite limit and re-rolls, a Tank's aura draw, the enemy's own draws
// and, mid-level, the spawn-in delay.
TEST(DrawOrder, AWaveDrawsEachPlaceInTurn) {
    // The room covers cells (2, 2) to (21, 15), and the map leaves a two-cell wall border on the
    // far sides.
    constexpr int32_t kX = 2, kY = 2, kW = 20, kH = 14;
    int elites = 0;
    int tanks = 0;
    int refused = 0;
    for (const bool mid : {false, true}) {
        for (uint64_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(testing::Message() << "mid " << mid << " seed " << seed);
            const int32_t level = 6;
            const float p = 0.6f;
            World w(config(3, level));
            TileMap m = wallMap(kX + kW + 2, kY + kH + 2, level);
            const int32_t room = addRoom(m, kX, kY, kW, kH, RoomMain, p, 4);
            install(w, std::move(m));
            const uint16_t id = w.addPlayer("p", 0);
            const Vec2 player = cellCentre(kX + 3, kY + 3);
            placePlayer(w, id, player);
            // Elites already in the room: one (the wave may add one more) or two (it may add none).
            const int32_t standing = seed % 2 == 0 ? 1 : 2;
            // These Elites are spawned before the reseed, so their own draws stay out of the
            // replay.
            for (int32_t k = 0; k < standing; ++k) {
                w.spawnEnemy(kElite, cellCentre(kX + kW - 2 - k, kY + kH - 2), room, p, 0);
            }
            w.roomCounters[0].wavesLeft = 2;
            w.rng.seed(seed, 23u);
            Pcg32 mr = w.rng;

            // Places: n from the room's size, the level and its progress; one player in the room.
            const float area = std::clamp(static_cast<float>(kW * kH) / 270.0f, 0.7f, 1.3f);
            // At level 6 and progress 0.6 this is (6 + 4.5 + 5.5) x 1.037 = 16.6, rounded to 17.
            // Mid-level takes 3 x 17 / 4 = 12 places, and the lone player in the room adds none.
            int32_t n = std::clamp(static_cast<int32_t>(std::round((5.0f * 1.2f + 7.5f * p + 5.5f) * area)), 5, 22);
            if (mid) n = std::max(2, 3 * n / 4);
            const Vec2 entry = cellCentre(kX, kY);
            struct Placed {
                Vec2 cell;
                uint8_t kind;
                uint8_t variant;
                Drawn drawn;
                float spawnIn;
            };
            std::vector<Placed> want;
            int32_t elitesInRoom = standing;
            int32_t elitesPlaced = 0;
            for (int32_t place = 0; place < n; ++place) {
                Vec2 cell{};
                bool found = false;
                // There are up to six attempts, each taking up to 48 cells at two draws apiece
                // (column, then row). The room is open floor, so within an attempt only the
                // mid-level player-distance rule rejects a cell.
                for (int32_t k = 0; k < 6 && !found; ++k) {
                    bool floor = false;
                    for (int32_t t = 0; t < 48 && !floor; ++t) {
                        const int32_t col = kX + static_cast<int32_t>(mr.next() % kW);
                        const int32_t row = kY + static_cast<int32_t>(mr.next() % kH);
                        cell = cellCentre(col, row);
                        // Mid-level places keep 190 units from living players for 32 tries.
                        floor = !(mid && t < 32 && squaredDistance(player, cell) < 190.0f * 190.0f);
                    }
                    // Outside mid-level a cell must be more than 200 units (40000 squared) from
                    // the room's entry; mid-level waves skip this door rule.
                    found = mid || squaredDistance(cell, entry) > 40000.0f;
                }
                // A place that found no cell after six attempts is dropped without a kind roll, so
                // a wave can hold fewer than n enemies.
                if (!found) continue;
                const uint8_t first = mirrorKind(mr, p, level);
                uint8_t kind = first;
                if (kind == kElite) {
                    // An Elite stands only as the first of this wave and only while the room holds
                    // fewer than two.
                    if (elitesPlaced == 0 && elitesInRoom < 2) {
                        ++elitesPlaced;
                        ++elitesInRoom;
                    } else {
                        ++refused;
                        // A refused Elite is re-rolled up to eight times while the result is a
                        // Healer, Tank or Elite (kinds 4 and up), and becomes a Gunner if all
                        // eight fail.
                        for (int rolls = 0; kind >= 4 && rolls < 8; ++rolls) kind = mirrorKind(mr, p, level);
                        if (kind >= 4) kind = kGunner;
                    }
                }
                // The Tank aura variant depends on the first roll, so a Tank reached only through
                // re-rolls takes no draw and keeps variant 0.
                const uint8_t variant = first == kTank ? static_cast<uint8_t>(mr.next() % 3u) : 0;
                const Drawn drawn = mirrorCreate(mr, kind, p, level);
                // Mid-level enemies materialise after 0.9 + 0.4 x a draw seconds; start-of-level
                // ones have no delay and take no draw.
                const float spawnIn = mid ? 0.9f + 0.4f * mr.nextFloat(0.0f, 1.0f) : 0.0f;
                want.push_back({cell, kind, variant, drawn, spawnIn});
                elites += kind == kElite ? 1 : 0;
                tanks += kind == kTank ? 1 : 0;
            }

            // The real wave runs only after the mirror has predicted every place.
            const int32_t made = w.spawnWave(room, mid);
            ASSERT_EQ(w.rng.state, mr.state);
            ASSERT_EQ(made, static_cast<int32_t>(want.size()));
            // Mid-level waves go to pendingEnemies; start-of-level waves go straight into enemies,
            // behind the standing Elites.
            const std::vector<Enemy>& list = mid ? w.pendingEnemies : w.enemies;
            const size_t first = mid ? 0 : static_cast<size_t>(standing);  // past the Elites placed beforehand
            ASSERT_EQ(list.size(), first + want.size());
            for (size_t i = 0; i < want.size(); ++i) {
                const Enemy& e = list[first + i];
                EXPECT_EQ(e.position.x, want[i].cell.x);
                EXPECT_EQ(e.position.y, want[i].cell.y);
                EXPECT_EQ(e.kind, want[i].kind);
                EXPECT_EQ(e.variant, want[i].variant);
                expectDrawn(e, want[i].drawn);
                EXPECT_EQ(e.materialiseTime, want[i].spawnIn);
            }
        }
    }
    // The seeds reach the branches that draw more: Elites that stand, refused Elites and Tanks.
    EXPECT_GT(elites, 0);
    EXPECT_GT(refused, 0);
    EXPECT_GT(tanks, 0);
}

// One wave-size case: room size, level, progress, mid-level flag, the number of players marked
// inside the room, and the expected count.
struct WaveCase {
    int32_t roomW, roomH, level;
    float progress;
    bool midLevel;
    int32_t playersInRoom;
    int32_t expected;
};

TEST(Waves, SizeFollowsRoomAreaLevelProgressAndParty) {
    const WaveCase cases[] = {
        {10, 10, 1, 0.0f, false, 0, 5},   // 5.5 x 0.7 = 3.85 -> 4 -> at least 5
        {20, 20, 1, 0.0f, false, 0, 7},   // 5.5 x 1.3 = 7.15
        {16, 17, 3, 0.5f, false, 0, 12},  // (2.4 + 3.75 + 5.5) x 1.0074 = 11.74
        {20, 20, 10, 1.0f, false, 0, 22}, // capped
        {10, 10, 1, 0.0f, true, 1, 3},    // mid-level: 3 x 5 / 4
        {10, 10, 1, 0.0f, true, 3, 5},    // 3 + (2 x 3) / 3
        {20, 20, 1, 0.0f, true, 2, 6},    // 21 / 4 = 5, then 5 + 5 / 3
        {10, 10, 1, 0.0f, true, 0, 3},    // nobody in the room adds nothing
    };
    for (const WaveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.roomW << "x" << c.roomH << " level " << c.level << " mid " << c.midLevel
                                        << " players " << c.playersInRoom);
        World w(config(21, c.level));
        TileMap m = wallMap(c.roomW + 4, c.roomH + 4, c.level);
        const int32_t room = addRoom(m, 2, 2, c.roomW, c.roomH, RoomMain, c.progress, 1);
        // The door is far away, so no place is refused for standing next to it.
        m.rooms[0].entryCol = -100;
        install(w, std::move(m));
        // Three players exist in every case, all standing at cell (0, 0); only the first
        // playersInRoom of them are marked as inside the room.
        for (int32_t i = 0; i < 3; ++i) w.addPlayer("p", 0);
        for (int32_t i = 0; i < 3; ++i) {
            PlayerState& p = placePlayer(w, w.players[static_cast<size_t>(i)].id, cellCentre(0, 0));
            if (i < c.playersInRoom) p.room = room;
        }
        w.roomCounters[0].wavesLeft = 2;
        // spawnWave returns the count made, which also becomes lastWave and alive, and it uses up
        // one wave (2 to 1).
        EXPECT_EQ(w.spawnWave(room, c.midLevel), c.expected);
        EXPECT_EQ(w.roomCounters[0].lastWave, c.expected);
        EXPECT_EQ(w.roomCounters[0].alive, c.expected);
        EXPECT_EQ(w.roomCounters[0].wavesLeft, 1);
        if (c.midLevel) {
            EXPECT_TRUE(w.enemies.empty());
            ASSERT_EQ(w.pendingEnemies.size(), static_cast<size_t>(c.expected));
            for (const Enemy& e : w.pendingEnemies) {
                // Mid-level enemies arrive awake behind their spawn-in delay; start-of-level ones
                // wait asleep.
                EXPECT_TRUE(e.awake);
                EXPECT_GE(e.materialiseTime, 0.9f);
                // Three players in the World: the party factor is 1.8 on the scaled health.
                EXPECT_NEAR(e.maxHealth, e.baseMaxHealth * 1.8f, 1e-3f);
            }
        } else {
            EXPECT_EQ(w.enemies.size(), static_cast<size_t>(c.expected));
            for (const Enemy& e : w.enemies) EXPECT_FALSE(e.awake);
        }
    }
}

// Level 10 at progress 1 gives Elites their highest chance. Waves alternate between start-of-level
// and mid-level, so both paths count toward the caps.
TEST(Waves, NeverMoreThanOneEliteAWaveNorTwoARoom) {
    World w(config(99, 10));
    TileMap m = wallMap(24, 24, 10);
    const int32_t room = addRoom(m, 2, 2, 20, 20, RoomMain, 1.0f, 5);
    m.rooms[0].entryCol = -100;
    install(w, std::move(m));
    int wavesWithElite = 0;
    for (int wave = 0; wave < 60; ++wave) {
        const size_t before = w.enemies.size();
        const size_t pendingBefore = w.pendingEnemies.size();
        w.roomCounters[0].wavesLeft = 5;
        w.spawnWave(room, wave % 2 == 1);
        int elitesThisWave = 0;
        // Only the enemies this wave appended are counted, in both lists.
        for (size_t i = before; i < w.enemies.size(); ++i) elitesThisWave += w.enemies[i].kind == 6 ? 1 : 0;
        for (size_t i = pendingBefore; i < w.pendingEnemies.size(); ++i) {
            elitesThisWave += w.pendingEnemies[i].kind == 6 ? 1 : 0;
        }
        EXPECT_LE(elitesThisWave, 1);
        wavesWithElite += elitesThisWave;
    }
    int elites = 0;
    for (const auto* list : {&w.enemies, &w.pendingEnemies}) {
        for (const Enemy& e : *list) elites += e.kind == 6 ? 1 : 0;
    }
    // Across 60 waves the room reached its cap of two, each in a different wave, and then refused
    // every further Elite.
    EXPECT_EQ(elites, 2);
    EXPECT_EQ(wavesWithElite, 2);

    // Elites that died no longer count against the room.
    for (Enemy& e : w.enemies) e.dead = 1;
    w.pendingEnemies.clear();
    int more = 0;
    for (int wave = 0; wave < 60 && more == 0; ++wave) {
        w.roomCounters[0].wavesLeft = 5;
        w.spawnWave(room, false);
        for (const Enemy& e : w.enemies) more += (!e.dead && e.kind == 6) ? 1 : 0;
    }
    EXPECT_GE(more, 1);
}

// Waves follow the room counter. While alive stays above lastWave x 3 / 10, the timer stays at
// zero. At or below it, with a player in the room, the timer counts up each update, and the next
// wave spawns once it passes 0.8 s.
TEST(Waves, NextWaveComesWhenFewAreLeftAndSomeoneWaits) {
    World w(config(4));
    TileMap m = wallMap(16, 16);
    const int32_t room = addRoom(m, 2, 2, 12, 12, RoomMain, 0.3f, 1);
    install(w, std::move(m));
    const uint16_t id = w.addPlayer("p", 0);
    RoomCounter& c = w.roomCounters[0];
    c.entered = 1;
    c.wavesLeft = 1;
    c.lastWave = 9;  // threshold 9 x 3 / 10 = 2
    c.alive = 3;

    placePlayer(w, id, cellCentre(8, 8));
    // Three alive is above the threshold of 2, so 200 updates leave the timer at zero.
    for (int i = 0; i < 200; ++i) w.updateRoomWaves();
    EXPECT_TRUE(w.pendingEnemies.empty());
    EXPECT_EQ(c.waveTimer, 0.0f);

    c.alive = 2;
    int steps = 0;
    while (w.pendingEnemies.empty() && steps < 200) {
        w.updateRoomWaves();
        ++steps;
    }
    // The timer must exceed 0.8 s: 48 steps of 1/60 reach 0.8 only up to rounding.
    EXPECT_GE(steps, 48);
    EXPECT_LE(steps, 49);
    // The wave used up the last one and reset the timer; it went to pendingEnemies, as a mid-level
    // wave does.
    EXPECT_EQ(c.wavesLeft, 0);
    EXPECT_EQ(c.waveTimer, 0.0f);
    (void)room;

    // Nobody in the room: the timer holds where it is.
    c.wavesLeft = 1;
    c.alive = 0;
    c.lastWave = 5;
    // One update with the player inside starts the timer, so the held value is not zero.
    w.updateRoomWaves();
    const float held = c.waveTimer;
    // Moving the player out (room -1) pauses the timer without resetting it.
    placePlayer(w, id, cellCentre(0, 0)).room = -1;
    for (int i = 0; i < 100; ++i) w.updateRoomWaves();
    EXPECT_EQ(c.waveTimer, held);
    EXPECT_EQ(c.wavesLeft, 1);
}

// A room with no floor cell yields no enemy, yet the wave still counts as used (2 to 1).
TEST(Waves, RoomWithoutFloorMakesNobody) {
    World w(config(4));
    TileMap m = wallMap(12, 12);
    const int32_t room = addRoom(m, 2, 2, 6, 6, RoomMain, 0.0f, 1);
    for (auto& t : m.tiles) t = TileWall;  // every cell of the room walled in again
    install(w, std::move(m));
    w.roomCounters[0].wavesLeft = 2;
    Vec2 cell;
    EXPECT_FALSE(w.randomRoomFloor(room, 0.0f, cell));
    EXPECT_EQ(w.spawnWave(room, false), 0);
    EXPECT_EQ(w.roomCounters[0].lastWave, 0);
    EXPECT_EQ(w.roomCounters[0].wavesLeft, 1);
    // An index with no room behind it also fails.
    EXPECT_FALSE(w.randomRoomFloor(42, 0.0f, cell));
}

// The boss is made at its level-1 base of 850 and scaled only on waking, by the number of players:
// 1.0 for one, 2.2 for three (1870). baseMaxHealth keeps the unscaled value.
TEST(Waking, BossScalesWithLivingPlayersWhenItWakes) {
    for (int players : {1, 3}) {
        SCOPED_TRACE(players);
        World w(config(8));
        TileMap m = wallMap(20, 20);
        const int32_t room = addRoom(m, 2, 2, 16, 16, RoomLast, 0.0f, 9);
        install(w, std::move(m));
        for (int i = 0; i < players; ++i) w.addPlayer("p", 0);
        Enemy& boss = w.spawnEnemy(7, cellCentre(10, 10), room, 0.0f, 0);
        EXPECT_EQ(boss.maxHealth, 850.0f);
        // Events are cleared so that the BossAwake count covers only this wake.
        w.events.clear();
        w.wakeRoom(room);
        const float expected = players == 1 ? 850.0f : 1870.0f;
        EXPECT_NEAR(boss.health, expected, 1e-2f);
        EXPECT_NEAR(boss.maxHealth, expected, 1e-2f);
        EXPECT_EQ(boss.baseMaxHealth, 850.0f);
        // Waking sets the boss's action timer to 1.3 s.
        EXPECT_EQ(boss.actionTime, 1.3f);
        ASSERT_EQ(countEvents(w.events, EventType::BossAwake), 1u);
        // A second wake changes nothing.
        boss.health = 10.0f;
        w.wakeEnemy(boss);
        EXPECT_EQ(boss.health, 10.0f);
        EXPECT_EQ(countEvents(w.events, EventType::BossAwake), 1u);
    }
}

// Generates levels 1 to 10 from one seed with the secret room forced on. It then checks the placed
// bosses and each room's opening population.
TEST(LevelPopulation, EveryGeneratedLevelHasItsBossesAndFirstWaves) {
    for (int32_t level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        WorldConfig c = config(1234, level);
        c.options.alwaysSecret = 1;
        World w(c);
        ASSERT_NE(w.bossIds[0], 0);
        const Enemy* boss = w.findEnemy(w.bossIds[0]);
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->kind, 7);
        // The main boss variant cycles through 0, 1 and 2 by level; from level 3 on it also
        // carries permanent REGEN.
        EXPECT_EQ(boss->variant, (level - 1) % 3);
        EXPECT_EQ(boss->room, w.map.lastRoom);
        EXPECT_EQ(boss->buffTime[kBuffRegen] >= 1e9f, level >= 3);
        // The secret boss is only checked when generation produced a secret room.
        if (w.map.secretRoom >= 0) {
            const Enemy* secret = w.findEnemy(w.bossIds[1]);
            ASSERT_NE(secret, nullptr);
            EXPECT_EQ(secret->variant, 3);
            EXPECT_EQ(secret->secret, 1);
            EXPECT_EQ(secret->radius, 34.0f);
        }
        for (size_t r = 0; r < w.map.rooms.size(); ++r) {
            const Room& room = w.map.rooms[r];
            int32_t inRoom = 0;
            for (const Enemy& e : w.enemies) {
                if (e.room == static_cast<int32_t>(r)) {
                    ++inRoom;
                    // Everything placed at generation sleeps and has no spawn-in delay.
                    EXPECT_FALSE(e.awake);
                    EXPECT_EQ(e.materialiseTime, 0.0f);
                }
            }
            if (room.kind == RoomStart) {
                EXPECT_EQ(inRoom, 0);
            }
            if (room.kind == RoomMain) {
                EXPECT_EQ(w.roomCounters[r].alive, inRoom);
                // A main room gets 1, 2 or 3 waves by progress (below 0.2, below 0.6, otherwise).
                // The first is already spawned, so one fewer is left.
                EXPECT_EQ(w.roomCounters[r].wavesLeft, (room.progress < 0.2f ? 1 : room.progress < 0.6f ? 2 : 3) - 1);
            }
            if (room.kind == RoomSide) {
                EXPECT_LE(inRoom, 8);
            }
        }
    }
}

}  // namespace
