#pragma once
// Mixing two consecutive views for a frame drawn between them. Only positions, angles and a few
// timers move smoothly; everything discrete comes from the newer view.
#include "session/player_view.h"

namespace vxm {

// out = `to` with positions, angles and timers mixed toward `from`: t = 0 gives from's values,
// t = 1 to's (t is clamped to 0..1). Views of different levels are not mixed. out must be a
// different object from both inputs.
void interpolateViews(const PlayerView& from, const PlayerView& to, float t, PlayerView& out);

// a + t (b - a) along the shorter way round; the result is not wrapped into any range.
float angleLerp(float a, float b, float t);

}  // namespace vxm
