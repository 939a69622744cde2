#pragma once
// The aiming helps of the local player: the aim assist that bends the aim toward an enemy near
// the pointer's direction, the automatic beam target of tanks and healers, and their choice of an
// ally by its party frame.
#include <cstdint>
#include <vector>

#include "game/tilemap.h"
#include "game/vecmath.h"
#include "render/color.h"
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

// A healer's beam cannot take an ally that another player (anyone but ownId) already beams.
bool beamedByOther(const vxm::PlayerView& view, uint16_t ownId, uint16_t id);

// What a tank or healer pointing at a party frame sees and sends.
struct PartyFrameBeam {
    uint16_t hovered = 0;  // the member under the pointer, 0 when the pointer chooses nothing
    uint16_t chosen = 0;   // the hovered member when the beam can reach it, else 0
    Color colour = 0xffffffff;
    const char* status = nullptr;  // "OUT OF SIGHT", "TOO FAR", "BEAMED" or none
};

// framed: the member whose party frame is under the pointer (0 none). Only a living tank or healer
// chooses, and not a healer while its beam runs (the beam keeps its ally until it ends). A living
// member is refused, in this order, when the line of sight is blocked, beyond 480 units, or (for a
// healer) taken by another player's beam; a dead one without a word.
PartyFrameBeam partyFrameBeam(const vxm::PlayerView& view, const TileMap& map, uint16_t ownId, uint16_t framed);
