#pragma once
// A session that only shows: a fixed map and a player view that the test fills in. It never
// steps; the drawing tests hand it to the world frame in place of a running game.
#include <string>
#include <vector>

#include "session/session.h"

namespace testing_support {

class MapSession final : public vxm::Session {
public:
    TileMap tileMap;
    vxm::PlayerView playerView;
    std::vector<vxm::RosterEntry> rosterList;
    uint16_t ownId = 1;
    bool local = true;
    int statusValue = static_cast<int>(vxm::SessionStatus::Playing);

    MapSession() = default;
    explicit MapSession(TileMap map) : tileMap(std::move(map)) {}

    void update(float, const vxm::ControlState&) override {}
    int status() const override { return statusValue; }
    const std::string& error() const override { return text_; }
    bool isLocal() const override { return local; }
    const TileMap& map() const override { return tileMap; }
    const vxm::PlayerView& view() const override { return playerView; }
    uint32_t levelCounter() const override { return 1; }
    int32_t level() const override { return tileMap.level; }
    uint16_t playerId() const override { return ownId; }
    const std::vector<vxm::RosterEntry>& roster() const override { return rosterList; }
    std::vector<GameEvent> takeEvents() override { return {}; }
    uint8_t bagPriceOption() const override { return 0; }
    uint8_t requestedRole() const override { return 0; }
    void command(uint8_t, uint8_t, uint16_t) override {}
    void setPaused(bool) override {}
    float ping() const override { return 0.0f; }
    const std::string& notice() const override { return text_; }
    float shutdownSeconds() const override { return -1.0f; }

private:
    std::string text_;
};

}  // namespace testing_support
