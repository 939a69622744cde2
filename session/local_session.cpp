/*
 * Runs the whole World inside the client and turns the local player's controls into fixed steps of
 * it. update latches the frame's presses, feeds elapsed time to the fixed-step clock and calls
 * tick once per step the clock allows, which may be none or several. Each tick pushes one input,
 * steps the World, collects its events and rebuilds current_ after moving the older view into
 * previous_. The drawn view is then mixed from those two by the clock's fraction, and events pile
 * up in events_ until takeEvents hands them over.
 */
#include "session/local_session.h"

#include <utility>

#include "session/text.h"
#include "session/view_builder.h"
#include "session/view_interp.h"

namespace vxm {

LocalSession::LocalSession(const WorldConfig& config, const std::string& name) : world_(config) {
    playerId_ = world_.addPlayer(sanitizePlayerName(name), 0);
    // All three views start equal, so the first frames show no interpolation from an empty view.
    world_.buildView(playerId_, current_, kViewRadius);
    previous_ = current_;
    drawn_ = current_;
    // The one entry stays zero until the first update fills it.
    roster_.resize(1);
}

LocalSession::~LocalSession() = default;

void LocalSession::update(float dt, const ControlState& controls) {
    // Latching happens even while paused, so the clearing below is what discards those presses.
    clock_.latch(controls);
    if (controls.weapon >= 0) weaponChoice_ = controls.weapon;

    if (paused_) {
        // Presses made while a menu is open must not fire once it closes.
        clock_.clearLatches();
        weaponChoice_ = -1;
    } else {
        clock_.addTime(dt);
        // Each step gets the same presses; clearing after the first step keeps one press from
        // firing in several steps of a long frame.
        while (clock_.takeStep()) {
            tick(quantiseControls(controls, clock_.fireLatch(), clock_.dashLatch(), clock_.abilityLatch(),
                                  weaponChoice_));
            clock_.clearLatches();
            weaponChoice_ = -1;
        }
    }

    interpolateViews(previous_, current_, clock_.fraction(), drawn_);

    // The roster entry is refreshed every frame, paused or not, and only while the player still
    // exists.
    if (const PlayerState* p = world_.findPlayer(playerId_)) roster_.front() = rosterEntry(*p, 0);
}

void LocalSession::tick(PlayerInput input) {
    // Pre-increment makes the first sequence 1, so 0 never names an applied input.
    input.sequence = ++inputSequence_;
    world_.pushInput(playerId_, input);
    world_.step();
    std::vector<GameEvent> stepEvents = world_.takeEvents();
    events_.insert(events_.end(), stepEvents.begin(), stepEvents.end());
    // The older view's storage is reused for the new one.
    std::swap(previous_, current_);
    world_.buildView(playerId_, current_, kViewRadius);
}

void LocalSession::resetView() {
    world_.buildView(playerId_, current_, kViewRadius);
    previous_ = current_;
    drawn_ = current_;
}

std::vector<GameEvent> LocalSession::takeEvents() {
    std::vector<GameEvent> out;
    // The swap hands over the gathered events and leaves events_ empty for the next ones.
    out.swap(events_);
    return out;
}

void LocalSession::command(uint8_t kind, uint8_t a, uint16_t b) {
    world_.command(playerId_, kind, a, b);
    std::vector<GameEvent> commandEvents = world_.takeEvents();
    events_.insert(events_.end(), commandEvents.begin(), commandEvents.end());
    // Only current_ is rebuilt; drawn_ picks up the command's effect at the next update.
    world_.buildView(playerId_, current_, kViewRadius);
}

}  // namespace vxm
