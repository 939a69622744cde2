#pragma once
// The boss's four looks, one per boss index: THE WARDEN (an armoured giant with two blades and a
// cape), HIVE MOTHER (a many-legged hive creature), SIEGE CORE (a walking siege machine with a
// rotor turned by its aim and a glowing core) and THE PHANTOM (a floating hooded phantom).
#include "session/player_view.h"

struct WorldView;

// hitFlash 0-1 whitens the boss.
void drawBossFigure(WorldView& view, const vxm::ViewEnemy& boss, float hitFlash);
