// The Server's companion bots: made with the Server, given the roles no human wants, and driven
// once per step from their own views.
#include <algorithm>

#include "game/content.h"
#include "server/bot_controller.h"
#include "server/server.h"

namespace vxm {

namespace {

// Dead leaders are followed only when no human lives: this much is added to a dead one's squared
// distance.
constexpr double kDeadLeaderPenalty = 1e12;

}  // namespace

bool Server::isBot(uint16_t playerId) const {
    return std::any_of(bots_.begin(), bots_.end(), [playerId](const CompanionBot& b) { return b.playerId == playerId; });
}

void Server::addCompanionBots() {
    bots_.reserve(static_cast<size_t>(options_.bots));
    for (int32_t i = 0; i < options_.bots; ++i) {
        const uint16_t id = world_.addPlayer(companionBotName(i), static_cast<uint8_t>(Role::Dps));
        // Bots wear better gear at once and sell the rest: nobody manages their bags.
        world_.findPlayer(id)->autoLoot = 1;
        bots_.push_back(CompanionBot{id, BotBrain(companionBotSeed(world_.config.runSeed, i)), 0});
    }
    assignBotRoles(-1);
}

void Server::assignBotRoles(int roleAboutToBeTaken) {
    bool tankWanted = roleAboutToBeTaken == static_cast<int>(Role::Tank);
    bool healerWanted = roleAboutToBeTaken == static_cast<int>(Role::Healer);
    for (const PlayerState& p : world_.players) {
        if (isBot(p.id)) continue;
        if (p.wantedRole == static_cast<uint8_t>(Role::Tank)) tankWanted = true;
        if (p.wantedRole == static_cast<uint8_t>(Role::Healer)) healerWanted = true;
    }
    bool tankFree = !tankWanted;
    bool healerFree = !healerWanted;
    for (const CompanionBot& bot : bots_) {
        PlayerState* p = world_.findPlayer(bot.playerId);
        if (p == nullptr) continue;
        uint8_t wanted = static_cast<uint8_t>(Role::Dps);
        if (tankFree) {
            wanted = static_cast<uint8_t>(Role::Tank);
            tankFree = false;
        } else if (healerFree) {
            wanted = static_cast<uint8_t>(Role::Healer);
            healerFree = false;
        }
        p->wantedRole = wanted;
        // A bot gives a role up at once, before any human is granted it.
        if (p->role != static_cast<uint8_t>(Role::Dps) && p->role != wanted) {
            world_.setRole(*p, static_cast<uint8_t>(Role::Dps));
        }
    }
    world_.balanceRoles();
}

void Server::driveBots() {
    for (CompanionBot& bot : bots_) {
        const PlayerState* self = world_.findPlayer(bot.playerId);
        if (self == nullptr) continue;
        const PlayerState* leader = nullptr;
        double best = 0.0;
        for (const PlayerState& p : world_.players) {
            if (isBot(p.id)) continue;
            const double d = static_cast<double>(squaredDistance(p.position, self->position)) +
                             (p.alive != 0 ? 0.0 : kDeadLeaderPenalty);
            if (leader == nullptr || d < best) {
                leader = &p;
                best = d;
            }
        }
        BotBrain& brain = bot.brain;
        brain.leaderId = leader != nullptr ? leader->id : 0;
        brain.leaderPos = leader != nullptr ? leader->position : Vec2{};
        brain.leaderAim = leader != nullptr ? leader->aim : 0.0f;
        brain.leaderAlive = leader != nullptr && leader->alive != 0 ? 1 : 0;

        world_.buildView(bot.playerId, botView_, kViewRadius);
        PlayerInput input = companionInput(brain, botView_, world_.map);
        bot.inputSequence += 1;
        input.sequence = bot.inputSequence;
        world_.pushInput(bot.playerId, input);
    }
}

}  // namespace vxm
