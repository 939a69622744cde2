// The online session while playing: inputs out every step, the own player predicted at once and
// corrected from each view, and the views buffered and mixed around a render time behind the
// server's clock.
#include <algorithm>
#include <cmath>
#include <utility>

#include "game/content.h"
#include "game/hazards.h"
#include "game/powerups.h"
#include "session/enet_glue.h"
#include "session/remote_session.h"
#include "session/view_codec.h"
#include "session/view_interp.h"

namespace vxm {

namespace {

constexpr size_t kMaxPendingInputs = 180;
constexpr size_t kMaxQueuedViews = 40;
// Inputs repeated in each Input message, so that one lost packet loses no input.
constexpr size_t kInputsPerMessage = 3;
// Steps a weapon choice is asked for before the client stops waiting for the switch.
constexpr int32_t kWeaponRepeatSteps = 30;

// The single-precision step widened: a view's tick times this is its server time in seconds.
constexpr double kTickSeconds = 0.01666666753590107;
// Clock offset: a view this far off snaps the offset; nearer ones pull it 8 % of the way.
constexpr double kClockSnapSeconds = 0.3;
constexpr double kClockPull = 0.08;

// Enemies nearer than 260 units to the own player block its predicted movement.
constexpr float kBlockerRangeSq = 67600.0f;
constexpr float kSecretBossRadius = 34.0f;
// Corrections shorter than 160 units are smoothed away, longer ones shown as a jump; the part
// still to be shown never exceeds 90 units.
constexpr float kSmoothCorrectionSq = 25600.0f;
constexpr float kMaxErrorOffset = 90.0f;
// Projectiles are drawn at most this far ahead of the newest view, seconds.
constexpr float kMaxProjectileLead = 0.12f;

double serverTime(const PlayerView& v) { return static_cast<double>(v.tick) * kTickSeconds; }

// Newer in the wrap-around order of 32-bit counters.
bool isNewer(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

}  // namespace

void RemoteSession::updatePlaying(float dt, const ControlState& controls) {
    playTime_ += dt;
    clock_.latch(controls);
    clock_.addTime(dt);
    while (clock_.takeStep()) sendInput(controls);
    // Halves in about 0.069 s.
    const float decay = std::exp(-10.0f * dt);
    errorOffset_.x *= decay;
    errorOffset_.y *= decay;
    viewAt(clock_.fraction(), controls.aim);
    if (host_ != nullptr) enet_host_flush(host_);
}

void RemoteSession::predictStep(MoveState& state, const PlayerInput& input, const PlayerView& basis) const {
    const LevelRule rule = levelRule(map_, basis.hazards, state.position);
    const DashTuning tuning = dashTuning(basis.own.powerups[kPowerupLongDash]);
    map_.movePlayer(state, input, basis.own.speedFactor, blockers_.data(), blockers_.size(), rule, tuning);
    holdMoveStateInViewRange(state);
}

void RemoteSession::sendInput(const ControlState& controls) {
    if (controls.weapon >= 0) {
        weaponChoice_ = controls.weapon;
        weaponRepeat_ = kWeaponRepeatSteps;
    }
    const PlayerView* newest = views_.empty() ? nullptr : &views_.back();
    // The switch has happened: stop asking.
    if (weaponRepeat_ > 0 && newest != nullptr && newest->own.weapon == weaponChoice_) weaponRepeat_ = 0;

    PlayerInput input = quantiseControls(controls, clock_.fireLatch(), clock_.dashLatch(), clock_.abilityLatch(),
                                         weaponRepeat_ > 0 ? weaponChoice_ : -1);
    if (weaponRepeat_ > 0) --weaponRepeat_;
    clock_.clearLatches();
    input.sequence = ++inputSequence_;

    pending_.push_back(input);
    while (pending_.size() > kMaxPendingInputs) pending_.pop_front();

    previousPredicted_ = predicted_;
    if (newest != nullptr && newest->own.alive) predictStep(predicted_, input, *newest);

    InputMessage message;
    const size_t count = std::min(pending_.size(), kInputsPerMessage);
    message.inputs.assign(pending_.end() - static_cast<std::ptrdiff_t>(count), pending_.end());
    sendMessage(peer_, kUnreliableChannel, encodeInput(message), false);
}

void RemoteSession::takeView(ByteReader& r) {
    // The decoder empties its output before it knows the view is whole, so it writes into
    // scratch storage; a refused view changes nothing.
    if (!decodeView(r, incoming_)) return;
    if (state_ != State::Playing || incoming_.levelsStarted != levelsStarted_) return;
    if (!views_.empty() && !isNewer(incoming_.tick, views_.back().tick)) return;

    events_.insert(events_.end(), incoming_.events.begin(), incoming_.events.end());
    incoming_.events.clear();

    const double s = serverTime(incoming_) - playTime_;
    if (!clockSynced_ || std::fabs(s - clockOffset_) > kClockSnapSeconds) {
        clockOffset_ = s;
        clockSynced_ = true;
    } else {
        clockOffset_ += (s - clockOffset_) * kClockPull;
    }

    // Inputs the server's World has applied are part of the view's state already.
    while (!pending_.empty() && static_cast<int32_t>(pending_.front().sequence - incoming_.own.lastSequence) <= 0) {
        pending_.pop_front();
    }

    if (incoming_.own.alive) {
        correctPrediction(incoming_);
    } else {
        previousPredicted_ = incoming_.own.movement;
        predicted_ = incoming_.own.movement;
        errorOffset_ = {};
    }
    predictionValid_ = incoming_.own.alive != 0;

    views_.push_back(std::move(incoming_));
    if (views_.size() > kMaxQueuedViews) {
        // The dropped view's storage serves the next decode.
        incoming_ = std::move(views_.front());
        views_.pop_front();
    }
}

void RemoteSession::correctPrediction(const PlayerView& view) {
    const Vec2 own = view.own.movement.position;
    blockers_.clear();
    for (const ViewEnemy& e : view.enemies) {
        if (e.flags & kEnemyMaterialising) continue;
        if (squaredDistance(e.position, own) >= kBlockerRangeSq) continue;
        // The World gives the secret boss a body of its own size, not the table's.
        const bool secretBoss = e.kind == kBoss && (e.flags & kEnemySecret);
        blockers_.push_back(ObstacleCircle{e.position.x, e.position.y,
                                           secretBoss ? kSecretBossRadius : enemyInfo(e.kind).radius});
    }

    // Replay what the server has not seen yet on top of its state of the own player.
    MoveState state = view.own.movement;
    for (const PlayerInput& input : pending_) predictStep(state, input, view);

    if (predictionValid_) {
        const Vec2 d{predicted_.position.x - state.position.x, predicted_.position.y - state.position.y};
        const float lengthSq = d.x * d.x + d.y * d.y;
        const float length = std::sqrt(lengthSq);
        stats_.views += 1;
        if (lengthSq > 0.0f) {
            stats_.corrections += 1;
            stats_.total += length;
            stats_.largest = std::max(stats_.largest, length);
        }
        if (lengthSq < kSmoothCorrectionSq) {
            // The drawn position stays put: the difference moves into the offset, which fades.
            errorOffset_.x += d.x;
            errorOffset_.y += d.y;
            const float offset = std::sqrt(errorOffset_.x * errorOffset_.x + errorOffset_.y * errorOffset_.y);
            if (offset > kMaxErrorOffset) {
                errorOffset_.x *= kMaxErrorOffset / offset;
                errorOffset_.y *= kMaxErrorOffset / offset;
            }
            previousPredicted_.position.x -= d.x;
            previousPredicted_.position.y -= d.y;
        } else {
            stats_.jumps += 1;
            errorOffset_ = {};
            previousPredicted_ = state;
        }
    } else {
        errorOffset_ = {};
        previousPredicted_ = state;
    }
    predicted_ = state;
}

void RemoteSession::viewAt(float fraction, float aim) {
    if (views_.empty()) return;
    const double t = clockOffset_ + playTime_ - static_cast<double>(viewDelay_);
    while (views_.size() > 2 && t >= serverTime(views_[1])) views_.pop_front();

    const PlayerView& a = views_[0];
    const PlayerView& newest = views_.back();
    const double ta = serverTime(a);
    if (views_.size() >= 2 && ta <= t && t < serverTime(views_[1])) {
        const double tb = serverTime(views_[1]);
        interpolateViews(a, views_[1], static_cast<float>((t - ta) / (tb - ta)), drawn_);
    } else {
        drawn_ = t < ta ? a : newest;
    }

    // What the player's own HUD shows is never mixed: it is the newest the server said.
    drawn_.tick = newest.tick;
    drawn_.levelState = newest.levelState;
    drawn_.levelTimer = newest.levelTimer;
    drawn_.savePoint = newest.savePoint;
    drawn_.own = newest.own;
    drawn_.boss = newest.boss;

    const float lead = static_cast<float>(
        std::clamp(clockOffset_ + playTime_ - serverTime(newest), 0.0, static_cast<double>(kMaxProjectileLead)));
    drawn_.projectiles = newest.projectiles;
    for (ViewProjectile& p : drawn_.projectiles) {
        p.position.x += lead * p.velocity.x;
        p.position.y += lead * p.velocity.y;
    }

    if (newest.own.alive) {
        const Vec2 p{previousPredicted_.position.x + (predicted_.position.x - previousPredicted_.position.x) * fraction +
                         errorOffset_.x,
                     previousPredicted_.position.y + (predicted_.position.y - previousPredicted_.position.y) * fraction +
                         errorOffset_.y};
        MoveState& m = drawn_.own.movement;
        m.position = p;
        m.dashTime = predicted_.dashTime;
        m.dashCooldown = predicted_.dashCooldown;
        drawn_.own.aim = aim;
        for (ViewPlayer& player : drawn_.players) {
            if (player.id != playerId_) continue;
            player.aim = aim;
            player.position = p;
        }
    }
}

}  // namespace vxm
