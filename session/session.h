#pragma once
// The interface through which the client plays every game, single player or online, and the two
// things both kinds of session do alike: turning a frame's controls into one PlayerInput per fixed
// step, and deciding how many fixed steps a frame holds.
#include <cstdint>
#include <string>
#include <vector>

#include "game/events.h"
#include "game/input.h"
#include "game/tilemap.h"
#include "session/player_view.h"
#include "session/protocol.h"

namespace vxm {

// A frame longer than this loses the excess instead of running a burst of steps. Steps are
// kStepSeconds long, the single-precision 1/60.
inline constexpr float kMaxCarriedSeconds = 0.25f;

// The local player's controls for one frame, filled by the client's input code.
struct ControlState {
    float moveX = 0.0f;  // -1..1, right positive
    float moveY = 0.0f;  // -1..1, down positive
    float aim = 0.0f;    // radians
    bool fire = false;     // held this frame
    bool dash = false;     // pressed this frame
    bool ability = false;  // pressed this frame
    int32_t weapon = -1; // weapon row 0-7 to switch to, -1 none
    float aimDistance = 0.0f;  // world units from the player to the aim point
    uint16_t beamTarget = 0;   // player id the healer's beam aims at, 0 none
};

enum class SessionStatus : int { Connecting = 0, Playing = 1, Failed = 2 };

// The one input of a fixed step, without a sequence number (the session numbers it). The latches
// carry presses that were shorter than a step.
PlayerInput quantiseControls(const ControlState& controls, bool fireLatch, bool dashLatch,
                             bool abilityLatch, int32_t weaponChoice);

// The carried time and the one-shot button latches of a session.
//
// Per frame: latch() the frame's controls, addTime() the frame time, then while takeStep() build
// that step's input from the latches, run the step and clearLatches(). fraction() is then how far
// the frame lies into the next step.
class FixedStepClock {
public:
    void latch(const ControlState& controls);
    // carried = min(carried + dt, 0.25). A frame time that is not a positive number adds nothing.
    void addTime(float dt);
    // Takes one whole step off the carried time when one is there.
    bool takeStep();
    void clearLatches();
    // carried / step, in 0..1.
    float fraction() const;

    float carried() const { return carried_; }
    bool fireLatch() const { return fire_; }
    bool dashLatch() const { return dash_; }
    bool abilityLatch() const { return ability_; }

private:
    float carried_ = 0.0f;
    bool fire_ = false;
    bool dash_ = false;
    bool ability_ = false;
};

// A game as the client plays it. update() is the only operation that advances time; the queries
// are cheap, change nothing (but takeEvents, which empties the event list), and the references
// they return stay valid and unchanged until the next update() or command().
class Session {
public:
    virtual ~Session();
    virtual void update(float dt, const ControlState& controls) = 0;
    virtual int status() const = 0;  // a SessionStatus
    virtual const std::string& error() const = 0;
    virtual bool isLocal() const = 0;
    virtual const TileMap& map() const = 0;
    virtual const PlayerView& view() const = 0;
    virtual uint32_t levelCounter() const = 0;
    virtual int32_t level() const = 0;
    virtual uint16_t playerId() const = 0;
    virtual const std::vector<RosterEntry>& roster() const = 0;
    virtual std::vector<GameEvent> takeEvents() = 0;
    virtual uint8_t bagPriceOption() const = 0;
    virtual uint8_t requestedRole() const = 0;
    virtual void command(uint8_t kind, uint8_t a, uint16_t b) = 0;
    virtual void setPaused(bool paused) = 0;
    virtual float ping() const = 0;
    virtual const std::string& notice() const = 0;
    virtual float shutdownSeconds() const = 0;
};

}  // namespace vxm
