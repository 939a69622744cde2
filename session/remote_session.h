#pragma once
// The client's online game against the dedicated server, over ENet. It asks the server for a
// connection cookie, connects with it, says hello and is welcomed, regenerates every level the
// server names and checks its hash, and then, while playing, sends one input per fixed step,
// predicts its own player with the World's movement code, corrects that prediction from every
// view the server sends, and draws the other players and enemies from two buffered views mixed
// around a render time slightly behind the server's clock.
//
// Everything happens on the caller's thread inside update(); the ENet host is serviced nowhere
// else. Nothing the server sends is trusted: texts pass through the sanitisers, views are decoded
// into scratch storage and checked before they replace anything, and every packet the host takes
// is at most kMaxPacketBytes long.
#include <enet/enet.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "game/events.h"
#include "game/player_movement.h"
#include "game/tilemap.h"
#include "session/player_view.h"
#include "session/pre_connect.h"
#include "session/protocol.h"
#include "session/session.h"

namespace vxm {

// How far the prediction of the own player was off when views arrived: what the correction
// smoothing had to hide. For diagnostics and the debug display.
struct CorrectionStats {
    uint32_t views = 0;        // views taken while the own player was alive and predicted
    uint32_t corrections = 0;  // of those, views that moved the prediction at all
    uint32_t jumps = 0;        // corrections of 160 units or more, shown as a jump
    float largest = 0.0f;      // the longest correction, world units
    float total = 0.0f;        // sum of all corrections, world units
};

class RemoteSession final : public Session {
public:
    enum class State : uint8_t { WaitingForServer = 0, HelloSent = 1, Welcomed = 2, Playing = 3, Failed = 4 };

    // Starts connecting to host (a dotted IPv4 address or a name to look up) at port; the
    // exchange goes on inside later updates. Fails at once, with the reason in error(), when no
    // socket can be made or the host does not resolve. The ticket is sent once, then forgotten.
    RemoteSession(const std::string& host, uint16_t port, const std::string& name, uint8_t role, std::string ticket);
    // Disconnects at once (data 0) and releases the network.
    ~RemoteSession() override;

    RemoteSession(const RemoteSession&) = delete;
    RemoteSession& operator=(const RemoteSession&) = delete;

    void update(float dt, const ControlState& controls) override;

    int status() const override;
    const std::string& error() const override { return error_; }
    bool isLocal() const override { return false; }
    const TileMap& map() const override { return map_; }
    const PlayerView& view() const override { return drawn_; }
    uint32_t levelCounter() const override { return levelsStarted_; }
    int32_t level() const override { return level_; }
    uint16_t playerId() const override { return playerId_; }
    const std::vector<RosterEntry>& roster() const override { return roster_; }
    std::vector<GameEvent> takeEvents() override;
    uint8_t bagPriceOption() const override { return bagPrices_; }
    uint8_t requestedRole() const override { return role_; }
    // A Command message while playing; nothing otherwise.
    void command(uint8_t kind, uint8_t a, uint16_t b) override;
    // An online game never pauses.
    void setPaused(bool) override {}
    // The connection's round trip in milliseconds, 0 without a connection.
    float ping() const override;
    const std::string& notice() const override { return notice_; }
    float shutdownSeconds() const override;

    // Read by the client after a failed join: whether any server answered at all, and the
    // server's game version when it refused this client's (empty otherwise, "?" when it sent none).
    bool serverAnswered() const { return serverAnswered_; }
    const std::string& serverVersion() const { return serverVersion_; }

    // One received packet. The network service calls it for every packet; tests feed it directly.
    void handleMessage(const uint8_t* bytes, size_t length);

    // State of the connection and of the prediction, for diagnostics and tests.
    State state() const { return state_; }
    double sessionTime() const { return sessionTime_; }
    double clockOffset() const { return clockOffset_; }
    float viewDelay() const { return viewDelay_; }
    uint32_t inputSequence() const { return inputSequence_; }  // of the last input sent
    size_t pendingInputCount() const { return pending_.size(); }
    size_t queuedViewCount() const { return views_.size(); }
    const MoveState& predicted() const { return predicted_; }
    Vec2 errorOffset() const { return errorOffset_; }
    const CorrectionStats& corrections() const { return stats_; }

private:
    void poll();
    void fail(const std::string& text);
    void sendHello();
    void applyLevel(const LevelMessage& m);
    void applyPropDestroyed(const PropDestroyedMessage& m);

    // Prediction and the view buffer (remote_prediction.cpp).
    void updatePlaying(float dt, const ControlState& controls);
    void sendInput(const ControlState& controls);
    void takeView(ByteReader& r);
    void correctPrediction(const PlayerView& view);
    void viewAt(float fraction, float aim);
    // The own player's movement for one input, held to the ranges a view may carry.
    void predictStep(MoveState& state, const PlayerInput& input, const PlayerView& basis) const;

    bool networkUp_ = false;  // holds one ENet start (enetAcquire) for the session's lifetime
    ENetHost* host_ = nullptr;
    PreConnect preConnect_;
    ENetPeer* peer_ = nullptr;
    State state_ = State::WaitingForServer;
    std::string error_;
    std::string name_;
    std::string ticket_;
    bool serverAnswered_ = false;
    std::string serverVersion_;

    double sessionTime_ = 0.0;
    double playTime_ = 0.0;
    double clockOffset_ = 0.0;  // server time minus play time
    bool clockSynced_ = false;
    float viewDelay_ = 0.08f;  // seconds the drawn view lags the server clock

    TileMap map_;
    uint32_t levelsStarted_ = 0;
    int32_t level_ = 1;
    uint16_t playerId_ = 0;
    uint8_t bagPrices_ = 0;
    std::vector<RosterEntry> roster_;
    std::vector<GameEvent> events_;
    std::string notice_;
    double stopTime_ = -1.0;  // session time of the announced server stop, -1 none

    std::deque<PlayerView> views_;  // oldest first, ticks strictly increasing, all of this level
    PlayerView incoming_;           // a view being decoded; replaces nothing until it is whole
    PlayerView drawn_;
    std::deque<PlayerInput> pending_;      // sent and not yet acknowledged, oldest first
    std::vector<ObstacleCircle> blockers_;  // enemies near the own player in the last view
    MoveState predicted_{};
    MoveState previousPredicted_{};
    Vec2 errorOffset_{};  // the part of the last corrections not yet shown
    bool predictionValid_ = false;
    CorrectionStats stats_;

    uint32_t inputSequence_ = 0;
    FixedStepClock clock_;
    uint8_t role_ = 0;
    int32_t weaponChoice_ = -1;
    int32_t weaponRepeat_ = 0;  // steps left to keep asking for the weapon choice
};

}  // namespace vxm
