/*
 * Exercises World's powerup offers and action slots through a WorldArena fixture. offerPowerups
 * fills a player's shown offer or queues it, and command, takePowerupChoice or auto-looting
 * consume it. useAction and tickActionTimers then drive the slots that supplies and taken powerups
 * fill. Results are read from player fields, the world's strikes and enemies, and the events
 * gathered by arena.eventsOf. The statistical checks run thousands of offers and compare the
 * observed shares with tolerance bands.
 */
#include <gtest/gtest.h>

#include <set>

#include "world_arena.h"

namespace {

// Counts the filled slots of the shown offer. A powerup index of 9 or more marks an empty slot.
// The callers index a four-entry array with the result, so an offer is expected to hold at most
// three choices.
uint32_t choiceCount(const PlayerState& p) {
    uint32_t n = 0;
    for (const PowerupChoice& c : p.offer) n += c.powerup < 9;
    return n;
}

}  // namespace

// Source 0 should give one, two or three choices about 15, 35 and 50 percent of the time, and
// source 2 always gives three. Each offerPowerups follows nextPowerupOffer; the queue test below
// shows that back-to-back offers otherwise wait in queuedOffers instead of replacing the shown
// one.
TEST(PowerupOffers, ChoiceCountsBySourceTier) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    for (const uint8_t source : {uint8_t{0}, uint8_t{2}}) {
        int counts[4] = {0, 0, 0, 0};
        const int offers = 4000;
        for (int i = 0; i < offers; ++i) {
            world.nextPowerupOffer(p);
            world.offerPowerups(p, source);
            ++counts[choiceCount(p)];
            // A repeated powerup would make the set smaller than the filled count, so equal sizes
            // prove no powerup appears twice in one offer.
            std::set<uint8_t> distinct;
            for (const PowerupChoice& c : p.offer) {
                if (c.powerup < 9) distinct.insert(c.powerup);
            }
            ASSERT_EQ(distinct.size(), choiceCount(p)) << "choices of one offer differ";
        }
        if (source == 0) {
            // With 4000 offers, the standard error of a 0.35 share is about sqrt(0.35 x 0.65 /
            // 4000) = 0.0075. A 0.025 band is therefore over three standard errors wide, and a
            // 0.02 band around 0.15 is about 3.5.
            EXPECT_NEAR(counts[1] / double(offers), 0.15, 0.02);
            EXPECT_NEAR(counts[2] / double(offers), 0.35, 0.025);
            EXPECT_NEAR(counts[3] / double(offers), 0.50, 0.025);
        } else {
            EXPECT_EQ(counts[3], offers);
        }
    }
}

TEST(PowerupOffers, OffersQueueUpToEightAndArriveOneByOne) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // None of these offers is taken. The first is shown at once and raises the only PowerupOffer
    // event, eight wait behind it, and the tenth finds the queue full.
    for (int i = 0; i < 10; ++i) world.offerPowerups(p, 2);
    EXPECT_EQ(p.queuedOffers.size(), 8u) << "the tenth offer (ninth waiting) is lost";
    EXPECT_EQ(arena.eventsOf(EventType::PowerupOffer).size(), 1u);
    // Command 7 with argument 1 resolves the shown offer. The next queued offer then moves into
    // view with its three choices and its own PowerupOffer event, and the command emits one
    // ActionUsed event whose a is 8.
    world.command(p.id, 7, 1, 0);
    EXPECT_EQ(p.queuedOffers.size(), 7u);
    EXPECT_EQ(choiceCount(p), 3u);
    EXPECT_EQ(arena.eventsOf(EventType::PowerupOffer).size(), 2u);
    const auto used = arena.eventsOf(EventType::ActionUsed);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].a, 8);
}

TEST(PowerupOffers, OfferedLevelsFollowTheWorldAndWhatIsOwned) {
    struct Case {
        uint8_t owned;
        uint8_t want;
    };
    // For this arena the offered level is the larger of 7 and one above the owned level. Owned 0
    // or 3 gives 7, owned 7 gives 8, and owned 9 gives 10.
    const Case cases[] = {{0, 7}, {3, 7}, {7, 8}, {9, 10}};
    for (const Case& c : cases) {
        WorldArena arena(24, 16, 11, 7);
        World& world = arena.world;
        PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
        // Everything but MIGHT is maxed out, so MIGHT is the only candidate.
        for (PowerupLevel& pl : p.powerups) pl = PowerupLevel{2, 10};
        // MIGHT is index 1 and is held at tier 1, which sets the floor for the offered tier
        // checked below.
        p.powerups[1] = PowerupLevel{1, c.owned};
        world.offerPowerups(p, 0);
        ASSERT_EQ(choiceCount(p), 1u);
        EXPECT_EQ(p.offer[0].powerup, 1);
        EXPECT_EQ(p.offer[0].level, c.want) << int(c.owned);
        EXPECT_GE(p.offer[0].tier, 1) << "never below the tier owned";
    }
}

TEST(PowerupOffers, NothingLeftToOfferPaysCoinsToEveryone) {
    WorldArena arena(24, 16, 11, 4);
    World& world = arena.world;
    const uint16_t a = arena.player(Vec2{300.0f, 300.0f}).id;
    const uint16_t b = arena.player(Vec2{400.0f, 300.0f}).id;
    PlayerState& p = *world.findPlayer(a);
    // Indices 0 to 6 are maxed at tier 2, level 10. Indices 7 and 8 stay unowned and are ruled out
    // only because both action slots are full.
    for (int i = 0; i < 7; ++i) p.powerups[static_cast<size_t>(i)] = PowerupLevel{2, 10};
    p.actionPowerups = {0, 1};  // both slots taken by something else: actives are out
    const Pcg32 before = world.rng;
    // With no candidate left, the offer pays 80 coins to every player instead. That takes a single
    // CoinsGained event, leaves the offer empty and draws nothing from rng, which the copied
    // generator state confirms.
    world.offerPowerups(p, 1);
    EXPECT_EQ(world.rng.state, before.state) << "no draw";
    EXPECT_EQ(world.findPlayer(a)->coins, 80);
    EXPECT_EQ(world.findPlayer(b)->coins, 80);
    EXPECT_EQ(arena.eventsOf(EventType::CoinsGained).size(), 1u);
    EXPECT_EQ(choiceCount(*world.findPlayer(a)), 0u);
}

TEST(PowerupOffers, TakingAChoice) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    p.health = 50.0f;
    // VITALITY at strength 1 raises the maximum by 8 percent, to 108. Health keeps its share: 50
    // of 100 becomes 54 of 108.
    EXPECT_TRUE(world.takePowerupChoice(p, PowerupChoice{0, 0, 1}));
    EXPECT_FLOAT_EQ(p.maxHealth(), 108.0f);
    EXPECT_FLOAT_EQ(p.health, 54.0f);  // the same share of the larger maximum
    // Index 9 lies past the last powerup and is refused.
    EXPECT_FALSE(world.takePowerupChoice(p, PowerupChoice{9, 0, 1}));

    // Actives fill the action slots in the order they are taken, so 8 goes in the first slot and 7
    // in the second.
    EXPECT_TRUE(world.takePowerupChoice(p, PowerupChoice{8, 0, 1}));
    EXPECT_TRUE(world.takePowerupChoice(p, PowerupChoice{7, 1, 2}));
    EXPECT_EQ(p.actionPowerups, (std::array<uint8_t, 2>{8, 7}));
    EXPECT_TRUE(world.takePowerupChoice(p, PowerupChoice{7, 0, 1}));  // tier and level never drop
    // The lower choice leaves STUN PULSE at tier 1, level 2 and does not give it a second slot.
    EXPECT_EQ(p.powerups[7], (PowerupLevel{1, 2}));
    EXPECT_EQ(p.actionPowerups, (std::array<uint8_t, 2>{8, 7}));
}

TEST(PowerupOffers, BotsTakeTheFirstChoiceAtOnce) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& bot = arena.player(Vec2{300.0f, 300.0f});
    // With autoLoot set, each offer is taken at once with its first choice. Nothing stays shown or
    // queued, and at least one level is gained per offer.
    bot.autoLoot = 1;
    world.offerPowerups(bot, 2);
    world.offerPowerups(bot, 2);
    EXPECT_EQ(choiceCount(bot), 0u);
    EXPECT_TRUE(bot.queuedOffers.empty());
    int owned = 0;
    for (const PowerupLevel& pl : bot.powerups) owned += pl.level;
    EXPECT_GE(owned, 2);
}

TEST(ActionSlots, RationsAndCells) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    // Slot 3 spends rations and slot 4 spends cells from the item list. A refused use still emits
    // ActionUsed, with a set to 9, and costs nothing.
    p.items = {Item::fromSupplies(kSupplyRation, 2), Item::fromSupplies(kSupplyCell, 2)};
    world.useAction(p, 3);  // full health: refused
    ASSERT_EQ(arena.eventsOf(EventType::ActionUsed).size(), 1u);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed)[0].a, 9);
    EXPECT_EQ(world.countSupplies(p, kSupplyRation), 2);

    p.health = 20.0f;
    world.useAction(p, 3);
    EXPECT_EQ(world.countSupplies(p, kSupplyRation), 1);
    // 150 steps of 1/60 s make 2.5 s. Over that time the ration restores half of the 100 maximum,
    // taking health from 20 to 70.
    for (int i = 0; i < 150; ++i) world.tickActionTimers(p);
    EXPECT_NEAR(p.health, 70.0f, 0.01f);  // half the maximum over 2.5 s

    // A cell with a full shield still works while ARMOR is not running, and starts it.
    world.useAction(p, 4);
    EXPECT_EQ(world.countSupplies(p, kSupplyCell), 1);
    // The cell starts ARMOR for 6 s.
    EXPECT_FLOAT_EQ(p.buffs[kBuffArmor], 6.0f);
    world.events.clear();
    // With the shield full and ARMOR now running, a second cell is refused.
    world.useAction(p, 4);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed)[0].a, 9);
    p.shield = 0.0f;
    world.useAction(p, 4);
    // One second of steps refills the emptied shield to its maximum of 50.
    for (int i = 0; i < 60; ++i) world.tickActionTimers(p);
    EXPECT_NEAR(p.shield, 50.0f, 1e-3f);

    world.levelState = 1;  // a cleared level: slots do nothing at all
    world.events.clear();
    world.useAction(p, 3);
    EXPECT_TRUE(world.events.empty());
}

TEST(ActionSlots, FragGrenadeLandsShortOfWalls) {
    // 50 units from the right wall (x = 920): the default throw of 258 lands 14 short of it.
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{870.0f, 300.0f});
    world.useAction(p, 0);
    ASSERT_EQ(world.strikes.size(), 1u);
    // The grenade lands at 906, which is 870 + 36. It is a kind 2 strike with radius 125 and 75
    // damage.
    EXPECT_FLOAT_EQ(world.strikes[0].position.x, 906.0f);
    EXPECT_FLOAT_EQ(world.strikes[0].radius, 125.0f);
    EXPECT_FLOAT_EQ(world.strikes[0].damage, 75.0f);
    EXPECT_EQ(world.strikes[0].kind, 2);
    // The throw starts an 8 s skill recharge, which refuses the next throw.
    EXPECT_FLOAT_EQ(p.skillRecharge, 8.0f);
    world.useAction(p, 0);  // recharging: refused
    EXPECT_EQ(world.strikes.size(), 1u);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed).back().a, 9);

    // In the open the aim distance decides, clamped to 90-430.
    struct Throw {
        uint8_t aimDistance;
        float want;
    };
    // An aim distance of 50 lands 200 away, inside the clamp. 10 and 200 hit the two ends of the
    // clamp, and 0 falls back to the default of 258.
    const Throw throws[] = {{0, 258.0f}, {10, 90.0f}, {50, 200.0f}, {200, 430.0f}};
    for (const Throw& t : throws) {
        // The wider arena puts the right wall beyond the longest throw, so only the aim distance
        // decides.
        WorldArena open(40, 16);
        PlayerState& q = open.player(Vec2{100.0f, 300.0f});
        q.lastInput.aimDistance = t.aimDistance;
        open.world.useAction(q, 0);
        ASSERT_EQ(open.world.strikes.size(), 1u);
        EXPECT_NEAR(open.world.strikes[0].position.x - 100.0f, t.want, 1e-3f);
    }
}

TEST(ActionSlots, FortifyAndRenewal) {
    WorldArena arena;
    World& world = arena.world;
    const uint16_t tankId = arena.player(Vec2{300.0f, 300.0f}, 1).id;
    const uint16_t nearId = arena.player(Vec2{560.0f, 300.0f}).id;  // inside 266
    const uint16_t farId = arena.player(Vec2{570.0f, 300.0f}).id;
    for (const uint16_t id : {nearId, farId}) world.findPlayer(id)->shield = 0.0f;
    PlayerState& tank = *world.findPlayer(tankId);
    tank.shield = 0.0f;
    world.useAction(tank, 0);
    // The tank's slot 0 gives each shield 45 percent of its own maximum to allies within 266. The
    // ally 260 away gets it and the one 270 away does not, and the ally also gets 4 s of ARMOR. It
    // costs the tank 25 of its 100 energy and starts an 18 s recharge.
    EXPECT_FLOAT_EQ(world.findPlayer(tankId)->shield, 45.0f);   // 0.45 x 100
    EXPECT_FLOAT_EQ(world.findPlayer(nearId)->shield, 22.5f);   // 0.45 x 50
    EXPECT_FLOAT_EQ(world.findPlayer(farId)->shield, 0.0f);
    EXPECT_FLOAT_EQ(world.findPlayer(nearId)->buffs[kBuffArmor], 4.0f);
    EXPECT_FLOAT_EQ(world.findPlayer(tankId)->energy, 75.0f);
    EXPECT_EQ(world.findPlayer(tankId)->score, 42);  // 1.9 x 22.5, own shield not counted
    EXPECT_FLOAT_EQ(world.findPlayer(tankId)->skillRecharge, 18.0f);

    WorldArena h;
    PlayerState& healer = h.player(Vec2{300.0f, 300.0f}, 2);
    // The healer's slot 0 is refused below 30 energy. At 30 it spends all of it, heals 35 percent
    // of the missing 90 health and clears SLOWED.
    healer.energy = 29.0f;
    h.world.useAction(healer, 0);
    EXPECT_EQ(h.eventsOf(EventType::ActionUsed).back().a, 9) << "30 energy needed";
    healer.energy = 30.0f;
    healer.health = 10.0f;
    healer.debuffs[kDebuffSlowed] = 5.0f;
    h.world.useAction(healer, 0);
    EXPECT_NEAR(healer.health, 10.0f + 0.35f * 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(healer.debuffs[kDebuffSlowed], 0.0f);
    EXPECT_FLOAT_EQ(healer.energy, 0.0f);
}

TEST(ActionSlots, StunPulseStunsBossesForLessAndKeepsLongerStuns) {
    WorldArena arena;
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{300.0f, 300.0f});
    world.takePowerupChoice(p, PowerupChoice{7, 0, 1});  // strength 1: radius 186, 1.15 s
    arena.enemy(0, Vec2{400.0f, 300.0f});
    arena.enemy(7, Vec2{300.0f, 500.0f});   // boss body reaches within 186
    arena.enemy(1, Vec2{300.0f, 100.0f}).stunTime = 5.0f;
    arena.enemy(0, Vec2{520.0f, 300.0f});   // 220 - 11 > 186
    // A stun also clears an enemy's attackPose.
    world.enemies[0].attackPose = 1;
    world.useAction(p, 1);
    EXPECT_FLOAT_EQ(world.enemies[0].stunTime, 1.15f);
    EXPECT_EQ(world.enemies[0].attackPose, 0);
    // The boss of kind 7 gets only 35 percent of the stun time.
    EXPECT_FLOAT_EQ(world.enemies[1].stunTime, 1.15f * 0.35f);
    // An enemy already stunned for longer keeps its 5 s.
    EXPECT_FLOAT_EQ(world.enemies[2].stunTime, 5.0f);
    EXPECT_FLOAT_EQ(world.enemies[3].stunTime, 0.0f);
    EXPECT_FLOAT_EQ(1e6f - world.enemies[0].health, 6.0f);  // 6 x damage multiplier x strength
    EXPECT_FLOAT_EQ(world.enemies[3].health, 1e6f);
    // 15 - 1.2 = 13.8, the same value powerupCooldown(7, 1.0) gives in the powerups tests.
    EXPECT_FLOAT_EQ(p.actionRecharge[0], 15.0f - 1.2f);
    world.useAction(p, 1);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed).back().a, 9) << "recharging";
    world.useAction(p, 2);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed).back().a, 9) << "empty slot";
}

TEST(ActionSlots, ArcLightningJumpsToAtMostFourEnemies) {
    WorldArena arena(40, 16);
    World& world = arena.world;
    PlayerState& p = arena.player(Vec2{100.0f, 300.0f});
    // Six enemies stand 150 apart, the first 150 in front of the player. arcJumps(1.0) is 3, so
    // the first hit plus three jumps reach four of them, ending at x 700.
    world.takePowerupChoice(p, PowerupChoice{8, 0, 1});
    for (int i = 0; i < 6; ++i) arena.enemy(0, Vec2{250.0f + 150.0f * static_cast<float>(i), 300.0f});
    world.useAction(p, 1);
    std::vector<GameEvent> jumps;
    for (const GameEvent& e : arena.eventsOf(EventType::ActionUsed)) {
        if (e.a == 4) jumps.push_back(e);
    }
    ASSERT_EQ(jumps.size(), 4u);
    EXPECT_FLOAT_EQ(jumps[0].x, 250.0f);
    // The first jump event sits at the first enemy, x 250, with b equal to 150, the spacing here.
    EXPECT_EQ(jumps[0].b, 150);
    EXPECT_FLOAT_EQ(jumps[3].x, 700.0f);
    for (size_t i = 0; i < world.enemies.size(); ++i) {
        // Each hit enemy loses 28, matching arcDamage at strength 1 (144.76 = 28 x 5.17). The two
        // farthest enemies are untouched.
        EXPECT_FLOAT_EQ(1e6f - world.enemies[i].health, i < 4 ? 28.0f : 0.0f) << i;
    }

    // Nothing in front of the aim: refused, and no recharge starts.
    world.events.clear();
    p.actionRecharge = {0.0f, 0.0f};
    // Aiming at pi points straight away from every enemy, so nothing is in front.
    p.aim = 3.1415927f;
    world.useAction(p, 1);
    EXPECT_EQ(arena.eventsOf(EventType::ActionUsed).back().a, 9);
    EXPECT_FLOAT_EQ(p.actionRecharge[0], 0.0f);
}
