#pragma once
// One frame of the world of a session: camera, level art or built-in look, fixtures, figures,
// lights, effects, plates and the edge vignette, in a fixed order. Reads the session only through
// its queries and changes nothing in it.
#include "session/session.h"
#include "world/effects.h"
#include "world/world_view.h"

// Draws into the current draw target. Ends with the transform reset to identity, the blend mode
// Normal and the camera as it was on entry (the frame draws with the camera moved by the
// effects' screen shake). The light map, when one is wanted, must have been rendered this frame
// with WorldView::renderLightMap before.
void drawWorld(WorldView& view, vxm::Session& session, Effects& effects);
