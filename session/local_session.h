#pragma once
// Single play, and the bot-played demo behind the menus: the whole World runs in the client's
// process, stepped at the fixed rate from the local player's controls.
#include <cstdint>
#include <string>
#include <vector>

#include "game/world.h"
#include "session/player_view.h"
#include "session/protocol.h"
#include "session/session.h"

namespace vxm {

class LocalSession final : public Session {
public:
    LocalSession(const WorldConfig& config, const std::string& name);
    ~LocalSession() override;

    LocalSession(const LocalSession&) = delete;
    LocalSession& operator=(const LocalSession&) = delete;

    void update(float dt, const ControlState& controls) override;
    // One fixed step with this input; its sequence number is set here.
    void tick(PlayerInput input);

    int status() const override { return static_cast<int>(SessionStatus::Playing); }
    const std::string& error() const override { return error_; }
    bool isLocal() const override { return true; }
    const TileMap& map() const override { return world_.map; }
    // The last two steps mixed by how far this frame lies into the next one.
    const PlayerView& view() const override { return drawn_; }
    uint32_t levelCounter() const override { return world_.levelsStarted; }
    int32_t level() const override { return world_.level; }
    uint16_t playerId() const override { return playerId_; }
    const std::vector<RosterEntry>& roster() const override { return roster_; }
    std::vector<GameEvent> takeEvents() override;
    uint8_t bagPriceOption() const override { return world_.config.bagPrices; }
    uint8_t requestedRole() const override { return 0; }
    void command(uint8_t kind, uint8_t a, uint16_t b) override;
    void setPaused(bool paused) override { paused_ = paused; }
    float ping() const override { return 0.0f; }
    const std::string& notice() const override { return notice_; }
    float shutdownSeconds() const override { return -1.0f; }

    // Rebuilds the player's view from the World as it stands now and makes it both the previous
    // and the current view, so that after the World was changed from outside (a warp, a debug
    // action) the next frame shows no interpolation from the old state.
    void resetView();

    // The simulation, for hosts that set a player's flags (the demo's invincible player).
    World& world() { return world_; }
    const World& world() const { return world_; }

private:
    World world_;
    uint16_t playerId_ = 0;
    uint32_t inputSequence_ = 0;
    FixedStepClock clock_;
    bool paused_ = false;
    int32_t weaponChoice_ = -1;
    PlayerView previous_;
    PlayerView current_;
    PlayerView drawn_;
    std::vector<GameEvent> events_;
    std::vector<RosterEntry> roster_;
    std::string error_;   // never set: a local game cannot fail
    std::string notice_;  // never set: notices come from a server's operator
};

}  // namespace vxm
