#pragma once
// The level hazards in the world, drawn from the hazard records of the PlayerView alone (so an
// online client shows them at the phase the server runs them): the raid's target room and its
// bombers, the falling meteor and its crater, the portal, the flare's glare, the hull breach with
// the air rushing out; and the wheel of fortune, which shows in the HUD. Also the air bubbles of
// the underwater theme. Nothing here keeps state.
#include <cstdint>

#include "game/tilemap.h"
#include "session/player_view.h"
#include "session/session.h"
#include "world/world_view.h"

// Layer 0 under the figures, layer 1 over the figures, lights and effects; both under the
// camera transform.
void drawWorldEvents(WorldView& view, const TileMap& map, const vxm::PlayerView& playerView, int32_t layer);
// A fraction in [0, 1] fixed for a hazard (its id) and a purpose number k.
float eventRand(uint16_t id, uint32_t k);
// A bomber seen from above, nose along angle; size scales every measure.
void drawBomber(Vec2 pos, float angle, float size, float clock);
// The wheel-of-fortune panel of a running WHEEL, in screen space at the interface scale.
void drawWheelBanner(const vxm::Session& session, float scale, float clock);
// highlight: the segment to light up, -1 none.
void drawWheel(Vec2 centre, float radius, float angle, float clock, int32_t highlight);
