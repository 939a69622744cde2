#pragma once
// The player view on the wire: the body of the view message, its game events, and the checks the
// client makes before it trusts a view from the network.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/player_view.h"
#include "session/protocol.h"

namespace vxm {

inline constexpr size_t kEventBytes = 17;
inline constexpr size_t kMaxBagCodes = 16;
// Size of a view with no boss, no bag entries and empty lists, type byte included.
inline constexpr size_t kEmptyViewBytes = 264;

// Largest lists a view may carry. A server builds far fewer (the hazard schedule runs two at a
// time, a game holds at most 64 players and 15 bots); a view over these limits is refused, so
// that nothing the client does per entry (prediction replays every pending input against every
// hazard) can be made to run away.
inline constexpr size_t kMaxViewPlayers = 256;
inline constexpr size_t kMaxViewEnemies = 4096;
inline constexpr size_t kMaxViewProjectiles = 8192;
inline constexpr size_t kMaxViewPickups = 4096;
inline constexpr size_t kMaxViewStrikes = 1024;
inline constexpr size_t kMaxViewSpills = 256;
inline constexpr size_t kMaxViewMines = 1024;
inline constexpr size_t kMaxViewHazards = 64;
inline constexpr size_t kMaxViewEvents = 16384;

// Ranges the reader holds a view to. Positions far outside any level, a dash direction longer
// than a unit, or a dash or drift beyond what movement can produce would only make prediction
// and drawing loop for longer; they are brought back in range rather than trusted.
inline constexpr float kMaxViewCoordinate = 1000000.0f;
inline constexpr float kMaxViewDashTime = 1.0f;
inline constexpr float kMaxViewDrift = 2048.0f;

// Brings a movement state into the ranges above: position coordinates within kMaxViewCoordinate,
// the dash direction at most a unit long, dash time within 0..kMaxViewDashTime, drift within
// kMaxViewDrift. The reader applies it to every view; an online client applies it again after
// each prediction step, so replaying inputs never leads out of what a view may hold. The values
// are finite. A state that movement produced on a real level is never changed by it.
void holdMoveStateInViewRange(MoveState& m);

// The whole view message: type byte, the view, then its events.
std::vector<uint8_t> encodeView(const PlayerView& view);
// Reads a view message body (the reader positioned after the type byte). False when the message
// is short, a count does not fit or passes its limit, the bag holds more than 16 codes, or a float
// is not finite; the caller then drops the message whole.
bool decodeView(ByteReader& r, PlayerView& out);

void writeEvent(ByteWriter& w, const GameEvent& event);
// Reads one 17-byte event; a failed reader leaves type 0 and zeros.
GameEvent decodeEvent(ByteReader& r);

// The vel16 form of one projectile velocity component.
int16_t encodeVelocity16(float v);

}  // namespace vxm
