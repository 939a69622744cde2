#pragma once
// Companion bots: the server's own players that fill the tank and healer roles no human wants,
// follow the nearest human and fight beside the group. A bot is a player of the World like any
// other, driven by a BotBrain that sees only the bot's own view. Every choice a brain makes comes
// from its own generator, seeded from the run seed and the bot's index, so a bot of the same run
// seed behaves the same on every start of the server.
#include <array>
#include <cstdint>
#include <string>

#include "game/random.h"
#include "game/vecmath.h"
#include "session/flow_field.h"

namespace vxm {

inline constexpr uint16_t kNoEnemy = 0xFFFF;
inline constexpr int32_t kMaxCompanionBots = 15;

// The controller's memory of one bot between steps. The fields marked drawn are the bot's
// personality, drawn once at construction.
struct BotBrain {
    explicit BotBrain(uint32_t seed);

    Pcg32 rng;
    // The human the bot follows, written by the server every step (id 0: nobody).
    uint16_t leaderId = 0;
    Vec2 leaderPos{};
    float leaderAim = 0.0f;
    uint8_t leaderAlive = 0;

    float reaction = 0.0f;   // drawn, seconds
    float turnRate = 0.0f;   // drawn, aim turning per second
    float aimJitter = 0.0f;  // drawn, radians
    float sideBias = 0.0f;   // drawn, +-0.4 to 1

    uint16_t candidateEnemy = kNoEnemy;
    uint16_t currentEnemy = kNoEnemy;
    float candidateTime = 0.0f;
    float switchDelay = 0.0f;
    uint16_t trackedEnemy = kNoEnemy;
    Vec2 trackedPos{};
    Vec2 enemyVelocity{};  // smoothed, units per second
    float leadFactor = 0.0f;  // drawn

    float aimAngle = 0.0f;
    float aimError = 0.0f;
    float aimErrorTarget = 0.0f;
    float aimErrorTimer = 0.0f;
    uint8_t started = 0;

    Vec2 moveDir{};
    Vec2 smoothMove{};
    Vec2 slot{};
    Vec2 facing{1.0f, 0.0f};
    Vec2 lastLeaderPos{};
    Vec2 leaderHeading{};
    Vec2 leaderVelocity{};
    float speedScale = 1.0f;
    float strafeSide = 1.0f;  // drawn, +1 or -1
    float strafeTimer = 0.0f;
    float pauseTimer = 0.0f;
    float arriveSlack = 0.0f;  // drawn, units
    int32_t decisionCountdown = 0;
    int32_t sameRoleIndex = 0;
    int32_t sameRoleCount = 1;

    float burstLeft = 0.8f;
    float burstPause = 0.0f;
    float dodgeDelay = -1.0f;  // below 0: no dodge planned
    float dodgeCooldown = 0.0f;
    float abilityDelay = -1.0f;  // below 0: no press planned
    Vec2 dodgeDir{};

    FlowField flowField;
    uint32_t lastLevelCounter = 0;
    int32_t stepsSinceFlow = 0;
    Vec2 stuckAnchor{};
    int32_t stuckSteps = 0;
    int32_t unstickSteps = 0;
    Vec2 unstickDir{};
};

// One companion bot of the server, in creation order.
struct CompanionBot {
    uint16_t playerId = 0;
    BotBrain brain;
    uint32_t inputSequence = 0;
};

// "Bot Pim", "Bot Kai", ... for bot index 0, 1, ... (15 names, then again from the first).
std::string companionBotName(int32_t index);

// The brain seed of bot `index` in a run.
uint32_t companionBotSeed(uint32_t runSeed, int32_t index);

}  // namespace vxm
