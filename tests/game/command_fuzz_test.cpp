// Commands reach the World from the network, so any kind, index and code must leave it sound.
// Random commands (every u8 and u16 value is possible) are mixed into many steps of play, and
// the world's invariants are checked after every command and every step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/content.h"
#include "game/world.h"
#include "support/world_digest.h"

namespace {

// A player without a valid bag can hold four entries; with one, the bag's size is the limit.
int32_t capacity(const PlayerState& p) { return p.bag.valid() ? p.bag.size : 4; }

// Empty when the world is sound, else what is wrong.
std::string invariantFault(const World& w) {
    // Checks run player by player and then over the world's lists. The first fault found is
    // returned, so the later checks are skipped on that call.
    for (const PlayerState& p : w.players) {
        const std::string who = "player " + std::to_string(p.id) + ": ";
        if (static_cast<int32_t>(p.items.size()) > capacity(p)) return who + "bag over capacity";
        for (const Item& item : p.items) {
            // The round trip through the 16-bit code catches entries whose fields the code cannot
            // carry. A code that decodes to a different item counts as no item.
            if (item.kind == kItemNone || itemFromCode(item.code()) != item) return who + "bag entry that is no item";
        }
        for (size_t s = 0; s < p.gear.size(); ++s) {
            const GearItem& g = p.gear[s];
            // Level 0 marks an empty slot, so its other fields are not checked. A worn piece must
            // sit at the index of its own slot and have a level of at most 10.
            if (g.level != 0 && (g.slot != s || g.level > 10)) return who + "worn gear in the wrong slot";
        }
        // This runs before the range checks because a NaN fails every comparison and would slip
        // past them.
        if (!std::isfinite(p.health) || !std::isfinite(p.shield)) return who + "health not finite";
        // The 0.01 margin leaves room for float rounding when health is clamped to the maximum.
        if (p.health > p.maxHealth() + 0.01f) return who + "health above maximum";
        if (p.shield > p.maxShield() + 0.01f || p.shield < 0.0f) return who + "shield out of range";
        if (p.coins < 0) return who + "negative coins";
        if (p.queuedOffers.size() > 8) return who + "offer queue too long";
        for (const PowerupChoice& c : p.offer) {
            // A powerup of 255 marks an empty choice. Any other choice must have a powerup of 0–8,
            // a tier of 0–2 and a level of 1–10.
            if (c.powerup != 255 && (c.powerup > 8 || c.tier > 2 || c.level < 1 || c.level > 10)) return who + "bad offer";
        }
        // Only the first choice is compared here. When it is empty, both of the others must be
        // empty too.
        if (p.offer[0].powerup == 255 && (p.offer[1].powerup != 255 || p.offer[2].powerup != 255))
            return who + "offer with a hole";
        for (const PowerupLevel& pl : p.powerups) {
            if (pl.tier > 2 || pl.level > 10) return who + "powerup out of range";
        }
        for (uint8_t a : p.actionPowerups) {
            // An action slot is either empty (255) or holds powerup 7 or 8, and only when the
            // player has that powerup at level 1 or higher.
            if (a != 255 && ((a != 7 && a != 8) || p.powerups[a].level == 0)) return who + "bad action slot";
        }
        if (p.actionPowerups[0] != 255 && p.actionPowerups[0] == p.actionPowerups[1]) return who + "slot twice";
        if (p.weapon > 7) return who + "weapon row";
        // Row 0 is skipped; rows 1–7 must stay within their weapon's ammunition cap.
        for (uint8_t row = 1; row < 8; ++row) {
            if (p.ammo[row] > weaponInfo(row).maxAmmo) return who + "ammunition over its cap";
        }
    }
    // These lists run parallel to the map's closets and props, one entry for each.
    if (w.closets.size() != w.map.closets.size()) return "closet list";
    if (w.propHealth.size() != w.map.props.size()) return "prop health list";
    for (const Spill& s : w.spills) {
        if (s.room < 0 || static_cast<size_t>(s.room) >= w.map.rooms.size()) return "spill room";
    }
    for (const Pickup& pk : w.pickups) {
        // A spent pickup may keep an empty code; a live item pickup of kind 8 may not.
        if (pk.kind == 8 && itemFromCode(pk.code).kind == kItemNone && !pk.spent) return "item pickup of nothing";
    }
    for (const GameEvent& e : w.events) {
        // Every event type above BagFull counts as a fault.
        if (e.type > static_cast<uint8_t>(EventType::BagFull)) return "event type";
    }
    return {};
}

// A single Pcg32 stream drives every random choice, so one seed replays the same run.
struct Fuzzer {
    explicit Fuzzer(uint32_t seed) : rng(seed, 99) {}
    Pcg32 rng;

    // n must be nonzero.
    uint32_t pick(uint32_t n) { return rng.next() % n; }

    // Mostly plausible values, sometimes anything at all.
    uint8_t kind() { return pick(4) == 0 ? static_cast<uint8_t>(rng.next()) : static_cast<uint8_t>(pick(9)); }
    // One draw in four is any byte; otherwise the index is 0–17.
    uint8_t index() { return pick(4) == 0 ? static_cast<uint8_t>(rng.next()) : static_cast<uint8_t>(pick(18)); }
    uint16_t code(const PlayerState& p, uint8_t a) {
        const uint32_t r = pick(4);
        // The four outcomes are equally likely: any 16-bit value, the code of entry a, the code of
        // a random entry, or 0.
        if (r == 0) return static_cast<uint16_t>(rng.next());
        // This branch gives a code that matches entry a. When a is past the end of the bag, it
        // falls through and returns 0.
        if (r == 1 && a < p.items.size()) return p.items[a].code();
        // This branch gives a real code that usually belongs to another entry than a.
        if (r == 2 && !p.items.empty()) return p.items[pick(static_cast<uint32_t>(p.items.size()))].code();
        return 0;
    }
};

// Returns 0 as soon as an invariant fails. Otherwise it returns a digest of every event and of the
// final world.
uint64_t fuzzRun(uint32_t seed, int32_t level, int steps) {
    WorldConfig config;
    config.runSeed = seed;
    config.startLevel = level;
    World w(config);
    std::vector<uint16_t> ids;
    // Four players are added, with roles 0, 1, 2 and 0.
    for (uint8_t role : {0, 1, 2, 0}) ids.push_back(w.addPlayer("fuzz", role));
    Fuzzer f(seed);
    testing_support::Digest d;
    for (int step = 0; step < steps; ++step) {
        for (size_t i = 0; i < ids.size(); ++i) {
            PlayerState* p = w.findPlayer(ids[i]);
            // A player can be missing from the world, and that player's turn is skipped.
            if (p == nullptr) continue;
            // Now and then hand out what the commands act on and carry players to the places
            // where they act: the terminal, a closet, an orb.
            switch (f.pick(200)) {
            case 0: p->coins += static_cast<int32_t>(f.pick(2000)); break;
            case 1:
                if (w.map.hasTerminal) p->position = w.map.terminalPos;
                break;
            case 2:
                if (!w.map.closets.empty()) {
                    const MapPoint& c = w.map.closets[f.pick(static_cast<uint32_t>(w.map.closets.size()))];
                    // This places the player 30 units along +y from the closet point.
                    p->position = Vec2{c.x, c.y + 30.0f};
                }
                break;
            // A random code may decode to no item at all; giveItem has to cope with that.
            case 3: w.giveItem(*p, itemFromCode(static_cast<uint16_t>(f.rng.next())), 0, p->position); break;
            case 4: w.offerPowerups(*p, static_cast<uint8_t>(f.pick(4))); break;
            case 5: {
                // One draw per statement: the order of evaluation of arguments is unspecified.
                const uint8_t type = static_cast<uint8_t>(f.pick(2));
                const uint32_t count = 1 + f.pick(20);
                w.giveItem(*p, Item::fromSupplies(type, count), 0, p->position);
                break;
            }
            case 6: w.dropOrb(p->position, static_cast<uint8_t>(f.pick(3))); break;
            default: break;
            }
            PlayerInput in;
            in.sequence = static_cast<uint32_t>(step + 1);
            // The casts keep the low bits of each draw, so every value of each field can occur.
            in.moveX = static_cast<int8_t>(f.rng.next());
            in.moveY = static_cast<int8_t>(f.rng.next());
            in.aim = static_cast<uint16_t>(f.rng.next());
            // Only the three low button bits are set.
            in.buttons = static_cast<uint8_t>(f.rng.next() & 7u);
            in.choice = static_cast<uint8_t>(f.rng.next());
            in.aimDistance = static_cast<uint8_t>(f.rng.next());
            w.pushInput(ids[i], in);
        }
        // Between 0 and 3 commands are sent each step.
        const uint32_t commands = f.pick(4);
        for (uint32_t c = 0; c < commands; ++c) {
            // One command in eight goes to a random id, which is usually unknown. The rest go to
            // one of the four players.
            const uint16_t id = f.pick(8) == 0 ? static_cast<uint16_t>(f.rng.next()) : ids[f.pick(4)];
            const PlayerState* p = w.findPlayer(id);
            const uint8_t kind = f.kind();
            const uint8_t a = f.index();
            // Without a player there is no bag to draw a matching code from, so b is random.
            const uint16_t b = p ? f.code(*p, a) : static_cast<uint16_t>(f.rng.next());
            w.command(id, kind, a, b);
            const std::string fault = invariantFault(w);
            if (!fault.empty()) {
                ADD_FAILURE() << "after command " << int(kind) << " " << int(a) << " " << b << " at step " << step << ": "
                              << fault;
                return 0;
            }
        }
        w.step();
        const std::string fault = invariantFault(w);
        if (!fault.empty()) {
            ADD_FAILURE() << "after step " << step << ": " << fault;
            return 0;
        }
        // Draining the events each step keeps them from piling up and folds them into the digest
        // in order.
        for (const GameEvent& e : w.takeEvents()) testing_support::addToDigest(d, e);
    }
    testing_support::addToDigest(d, w);
    return d.value();
}

}  // namespace

// Also a determinism record: the recorded digests change whenever a rule of the simulation
// changes; a change in only one build type or compiler is a determinism fault.
TEST(CommandFuzz, RandomCommandsNeverBreakTheWorld) {
    struct Case {
        uint32_t seed;
        int32_t level;
        uint64_t expected;
    };
    const Case cases[] = {
        {1, 1, 0xef73d7075d7027ceull},
        {2, 3, 0x19bdc3c970fa0a39ull},
        {3, 6, 0x415652f83759a65bull},
        {4, 9, 0x0c755e747f590df3ull},
    };
    // Each case runs the same seed twice, so the digest checks repeatability as well as the
    // recorded value.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.seed << " level " << c.level);
        const uint64_t first = fuzzRun(c.seed, c.level, 2500);
        // A result of 0 means an invariant failed. ASSERT then ends the whole test, so the cases
        // after it do not run.
        ASSERT_NE(first, 0u);
        EXPECT_EQ(first, fuzzRun(c.seed, c.level, 2500)) << "the same commands give the same world";
        // The new digest is printed in hex so the recorded value can be updated when a rule
        // changes.
        EXPECT_EQ(first, c.expected) << std::hex << "digest now 0x" << first;
    }
}
