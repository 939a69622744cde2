/*
 * Draws each companion bot's fixed personality from its own generator and gives bots their names
 * and brain seeds, so the same run seed and index yield the same bot.
 */
#include "server/bot_brain.h"

namespace vxm {

namespace {

constexpr uint64_t kBrainSequence = 7919;
constexpr uint32_t kBotSeedSalt = 2823;
constexpr std::array<const char*, kMaxCompanionBots> kBotNames = {
    "Pim", "Kai", "Zoe", "Rex", "Mia", "Leo", "Ivy", "Uma", "Sam", "Noa", "Eli", "Fay", "Gus", "Hal", "Jo"};

// A uniform float in [0, 1) from one draw.
float unitDraw(Pcg32& rng) { return rng.nextFloat(0.0f, 1.0f); }

}  // namespace

BotBrain::BotBrain(uint32_t seed) : rng(seed, kBrainSequence) {
    // Eight draws in this order: the bot's personality. Reordering them changes every bot.
    const float u1 = unitDraw(rng);
    // Reaction spans 0.17 to 0.34 s; u1 = 0.5 gives 0.255.
    reaction = 0.17f + 0.17f * u1;
    const float u2 = unitDraw(rng);
    turnRate = 5.5f + 3.5f * u2;
    const float u3 = unitDraw(rng);
    aimJitter = 0.018f + 0.022f * u3;
    const uint32_t k1 = rng.next();
    // Remainders 50 to 99 of this raw draw make sideBias negative.
    const float sign = k1 % 100 >= 50 ? -1.0f : 1.0f;
    const float u4 = unitDraw(rng);
    sideBias = (0.4f + 0.6f * u4) * sign;
    const uint32_t k2 = rng.next();
    strafeSide = k2 % 100 < 50 ? 1.0f : -1.0f;
    const float u5 = unitDraw(rng);
    arriveSlack = 16.0f + 18.0f * u5;
    const float u6 = unitDraw(rng);
    leadFactor = 0.55f + 0.45f * u6;
}

std::string companionBotName(int32_t index) {
    const int32_t count = static_cast<int32_t>(kBotNames.size());
    // The double modulo keeps negative indexes in range: index -1 gives 14, "Bot Jo", and index 15
    // wraps to "Bot Pim".
    return std::string("Bot ") + kBotNames[static_cast<size_t>(((index % count) + count) % count)];
}

uint32_t companionBotSeed(uint32_t runSeed, int32_t index) {
    return mixSeed(runSeed, static_cast<uint32_t>(index) + kBotSeedSalt);
}

}  // namespace vxm
