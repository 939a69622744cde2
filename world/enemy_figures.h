#pragma once
// The enemies of the PlayerView in the world: the six ordinary kinds as their own creatures and
// soldiers, and the boss. A figure shows whether its enemy is awake, flashes white when hit,
// walks, and shows its kind's attack wind-up; the overlay adds the shield arc, the status orbs
// and the health bar above it.
#include "game/tilemap.h"
#include "session/player_view.h"

struct WorldView;
struct Effects;

// The radius the figure is built from: the enemy table's, 34 for the secret-room boss.
float enemyFigureRadius(const vxm::ViewEnemy& enemy);

// The map serves the Lancer's aim line (stopped by walls, void and props), the player view the
// Healer's beam to the enemy it mends, the effects the hit flash.
void drawEnemyFigure(WorldView& view, const vxm::ViewEnemy& enemy, const TileMap& map, const vxm::PlayerView& playerView,
                     const Effects& effects);
// Nothing for an enemy that is still materialising.
void drawEnemyOverlay(WorldView& view, const vxm::ViewEnemy& enemy);
