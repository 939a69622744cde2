#pragma once
// The two aiming helps of the local player: the aim assist that bends the aim toward an enemy
// near the pointer's direction, and the automatic beam target of tanks and healers.
#include <cstdint>
#include <vector>

#include "game/vecmath.h"
#include "session/player_view.h"

struct AimCandidate;

// a wrapped to -pi..pi.
float wrapAngle(float a);

// Returns the aim bent toward the best candidate and keeps it in lock (its id, -1 none). The pull
// is strongest with the aim on the target's centre and fades to nothing at its edge; the locked
// enemy keeps a wider capture angle and a score bonus, so the lock does not flicker between two.
float aimAssist(int16_t& lock, Vec2 own, float aim, const std::vector<AimCandidate>& candidates, float strength);

// The ally a tank's or healer's beam reaches: a healer keeps the ally it already beams, otherwise
// the living ally nearest the aim within 480 units and 0.55 radians, wounded ones preferred (a
// healer skips allies another player already beams). 0 for none, for DPS and for the dead.
uint16_t beamTarget(const vxm::PlayerView& view, uint16_t ownId, Vec2 own, float aim);
