#pragma once
// The per-frame record every level-art operation receives, and what the art may ask of the world
// drawing through it. One is made by WorldView::makeArtView in every world frame and lives only
// for that frame.
#include <cstdint>

#include "game/tilemap.h"
#include "render/color.h"
#include "session/player_view.h"
#include "world/art_noise.h"
#include "world/world_view.h"

struct ArtView {
    WorldView* world = nullptr;
    const TileMap* map = nullptr;
    const vxm::PlayerView* playerView = nullptr;
    float clock = 0.0f;  // WorldView::clock, seconds
    float dt = 0.0f;     // frame step, 0 to 0.1 s
    VisibleArea area;
    Vec2 screenCentre;    // of the shaken camera of this frame, points
    Vec2 cameraPosition;  // world point at the screen centre
    float zoom = 1.0f;    // points per world unit

    // A soft additive light, queued for the world frame's glow pass (or drawn at once while the
    // world view says so). The colour carries the final alpha.
    void addGlow(Vec2 centre, float radius, Color color) const;
    // The cell's room index; -1 for a cell in no room or outside the map.
    int32_t roomAt(int32_t col, int32_t row) const;
    // A point sparks may shower from now and then. Reported again every frame by whatever draws it.
    void addSparkSpot(Vec2 point) const;
    // A point that breathes steam puffs; only vents reported during the tile pass puff.
    void addSteamVent(Vec2 point) const;
    // Soft shadows on a cell from a wall, void or the map's edge above it (16 units at the theme's
    // wall shadow strength) and to its left (10 units at 0.62 of it).
    void drawWallShadow(int32_t col, int32_t row) const;
};
