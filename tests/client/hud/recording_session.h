#pragma once
// A session that plays a LocalSession and records every command sent through it. Commands reach
// the game unless forwarding is off; the roster, the local flag, the requested role and the
// operator's notice can be set, so one real game can stand in for an online one of many players.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "session/local_session.h"

struct SentCommand {
    uint8_t kind = 0;
    uint8_t a = 0;
    uint16_t b = 0;
    bool operator==(const SentCommand&) const = default;
};

class RecordingSession final : public vxm::Session {
public:
    explicit RecordingSession(vxm::LocalSession& game) : game_(game) {}

    std::vector<SentCommand> commands;
    bool forward = true;
    std::optional<std::vector<vxm::RosterEntry>> rosterOverride;
    bool local = true;
    uint8_t requested = 0;
    std::string noticeText;
    float shutdown = -1.0f;
    float pingMs = 0.0f;

    void update(float dt, const vxm::ControlState& controls) override { game_.update(dt, controls); }
    int status() const override { return game_.status(); }
    const std::string& error() const override { return game_.error(); }
    bool isLocal() const override { return local; }
    const TileMap& map() const override { return game_.map(); }
    const vxm::PlayerView& view() const override { return game_.view(); }
    uint32_t levelCounter() const override { return game_.levelCounter(); }
    int32_t level() const override { return game_.level(); }
    uint16_t playerId() const override { return game_.playerId(); }
    const std::vector<vxm::RosterEntry>& roster() const override {
        return rosterOverride ? *rosterOverride : game_.roster();
    }
    std::vector<GameEvent> takeEvents() override { return game_.takeEvents(); }
    uint8_t bagPriceOption() const override { return game_.bagPriceOption(); }
    uint8_t requestedRole() const override { return requested; }
    void command(uint8_t kind, uint8_t a, uint16_t b) override {
        commands.push_back(SentCommand{kind, a, b});
        if (forward) game_.command(kind, a, b);
    }
    void setPaused(bool paused) override { game_.setPaused(paused); }
    float ping() const override { return pingMs; }
    const std::string& notice() const override { return noticeText; }
    float shutdownSeconds() const override { return shutdown; }

private:
    vxm::LocalSession& game_;
};
