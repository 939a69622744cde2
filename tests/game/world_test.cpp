#include <gtest/gtest.h>

#include <vector>

#include "game/world.h"
#include "support/world_digest.h"
#include "world_fixture.h"

using testing_support::Digest;
using world_fixture::makeConfig;

namespace {

// A fixed, varied input script: walking that changes course, dashes, the class ability, fire,
// weapon choices and beam targets, with gaps and bursts in each player's input stream.
class InputScript {
public:
    explicit InputScript(uint32_t seed) : state_(seed | 1u) {}

    uint32_t next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }

    PlayerInput make(uint32_t sequence, int step, size_t player, const std::vector<uint16_t>& ids) {
        PlayerInput in;
        in.sequence = sequence;
        const int course = (step / 40 + static_cast<int>(player) * 3) % 8;
        const int dirs[8][2] = {{127, 0}, {90, 90}, {0, 127}, {-90, 90}, {-127, 0}, {-90, -90}, {0, -127}, {90, -90}};
        in.moveX = static_cast<int8_t>(dirs[course][0]);
        in.moveY = static_cast<int8_t>(dirs[course][1]);
        in.aim = static_cast<uint16_t>(next() & 0xFFFFu);
        const uint32_t r = next() % 100u;
        in.buttons = static_cast<uint8_t>((r < 40 ? kButtonFire : 0) | (r % 23 == 0 ? kButtonDash : 0) |
                                          (r % 31 == 0 ? kButtonAbility : 0));
        in.choice = next() % 50u == 0 ? static_cast<uint8_t>(next() % 8u) : 255;
        in.aimDistance = static_cast<uint8_t>(next() & 0xFFu);
        in.beamTarget = next() % 3u == 0 ? ids[next() % ids.size()] : 0;
        return in;
    }

private:
    uint32_t state_;
};

struct RunSetup {
    uint32_t seed;
    int32_t startLevel;
    std::vector<uint8_t> roles;
    int steps;
    int clearAtStep;  // the level is marked cleared at this step (-1: never)
};

struct RunResult {
    uint64_t digest = 0;  // of every event and of the final World
    int32_t level = 0;
    uint32_t loopCount = 0;
    int dashes = 0;
};

RunResult scriptedRun(const RunSetup& setup) {
    World w(makeConfig(setup.seed, setup.startLevel));
    std::vector<uint16_t> ids;
    for (uint8_t role : setup.roles) ids.push_back(w.addPlayer("bot", role));
    InputScript script(setup.seed * 2654435761u);
    std::vector<uint32_t> sequences(ids.size(), 0);
    Digest d;
    RunResult result;
    for (int step = 0; step < setup.steps; ++step) {
        for (size_t i = 0; i < ids.size(); ++i) {
            // Some steps bring no input, some a burst of several.
            const uint32_t pattern = script.next() % 16u;
            const int count = pattern == 0 ? 0 : (pattern == 1 ? 4 : 1);
            for (int k = 0; k < count; ++k) w.pushInput(ids[i], script.make(++sequences[i], step, i, ids));
        }
        if (step == setup.clearAtStep) {
            w.levelState = 1;
            w.levelTimer = w.config.clearDelay;
        }
        w.step();
        for (const GameEvent& e : w.takeEvents()) {
            testing_support::addToDigest(d, e);
            if (e.type == static_cast<uint8_t>(EventType::Dash)) ++result.dashes;
        }
    }
    testing_support::addToDigest(d, w);
    result.digest = d.value();
    result.level = w.level;
    result.loopCount = w.loopCount;
    return result;
}

}  // namespace

// The same configuration and inputs give the same World on every run, in every build. The
// recorded values change whenever a rule of the simulation changes; a change in only one build
// type or compiler is a determinism fault.
TEST(WorldDeterminism, ScriptedRunsMatchRecordedDigests) {
    struct Case {
        RunSetup setup;
        int32_t endLevel;
        uint64_t expected;
    };
    const Case cases[] = {
        {{1234u, 1, {0, 1, 2, 0}, 3000, -1}, 1, 0x5fba7d7982fbb0d5ull},
        {{77u, 8, {2, 0, 1}, 2500, 1200}, 9, 0xb02b80e3d35584a4ull}, // drift level, then the next level
        {{5u, 10, {1, 1, 0, 2, 2, 0}, 2000, 300}, 1, 0x94eb646ce5bfb84aull},  // loops to level 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "seed " << c.setup.seed << " level " << c.setup.startLevel);
        const RunResult first = scriptedRun(c.setup);
        const RunResult second = scriptedRun(c.setup);
        EXPECT_EQ(first.digest, second.digest);
        EXPECT_EQ(first.digest, c.expected) << std::hex << "digest now 0x" << first.digest;
        EXPECT_EQ(first.level, c.endLevel);
        EXPECT_EQ(first.loopCount, c.setup.startLevel == 10 ? 1u : 0u);
        EXPECT_GT(first.dashes, 10);
    }
}

TEST(WorldDeterminism, DigestSeesEveryChange) {
    World a(makeConfig(3u));
    a.addPlayer("a", 0);
    World b(makeConfig(3u));
    b.addPlayer("a", 0);
    EXPECT_EQ(testing_support::worldDigest(a), testing_support::worldDigest(b));
    b.players[0].inputCredit += 1.0f;
    EXPECT_NE(testing_support::worldDigest(a), testing_support::worldDigest(b));
    World c(makeConfig(4u));
    c.addPlayer("a", 0);
    EXPECT_NE(testing_support::worldDigest(a), testing_support::worldDigest(c));
}
