#pragma once
// The ambient animation of the built-in looks (THE COMPLEX, THE TRENCHES, NEON CITY) and the spark
// showers every theme but THE TRENCHES shows at the spark spots its tile art reports. It needs no
// ThemeArt object: the WorldView embeds one record and binds it to the level each frame.
//
// Its randomness is a private xorshift32 that no level change reseeds, so it never touches the
// simulation's generators; the pictures themselves come from hash3 of the level seed.
#include <cstdint>
#include <vector>

#include "game/tilemap.h"
#include "render/color.h"
#include "render/draw.h"

struct LevelTheme;

// A world rectangle by its edges.
struct ViewRect {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

struct AmbientSpark {
    Vec2 pos;
    Vec2 vel;  // units per second
    float life = 0.0f;  // seconds left
    float maxLife = 0.0f;
    Color color = 0;
};

struct AmbientFlash {
    Vec2 pos;
    float life = 0.0f;
    Color color = 0;
};

// A shell burst in the battlefield around a level of THE TRENCHES.
struct TrenchExplosion {
    Vec2 pos;
    float age = 0.0f;   // seconds
    float size = 0.0f;  // scale of every measure of the burst
    uint32_t seed = 0;
    int32_t pieces = 0;  // tumbling pieces
};

struct TrenchRocket {
    Vec2 start;
    Vec2 target;
    float progress = 0.0f;    // 0 at the start, 1 at the target
    float timeFactor = 0.0f;  // flight time in seconds: distance / 800
};

struct TrenchSquad {
    Vec2 pos;
    Vec2 heading;  // unit
    float age = 0.0f;
    float fuse = 0.0f;      // seconds until a shell hits the squad
    float presence = 0.0f;  // 1 marching, below 1 fading, 0 gone
    int32_t soldiers = 0;   // 3-5
    uint32_t seed = 0;
};

inline constexpr size_t kMaxAmbientSparks = 200;
inline constexpr size_t kMaxTrenchExplosions = 40;

struct AmbientEffects {
    const LevelTheme* boundTheme = nullptr;
    const TileMap* map = nullptr;  // the level being drawn; not owned
    uint32_t boundSeed = 0;
    int32_t boundLevel = -1;
    ViewRect view;  // world rectangle in view this frame
    uint32_t rng = 0x9E3779B9u;  // never reseeded, also not by a reset
    std::vector<AmbientSpark> sparks;
    std::vector<AmbientFlash> flashes;
    float sparkTimer = 0.0f;  // seconds to the next spark shower
    float flickerTimer = 0.0f;  // seconds to the next room flicker (THE COMPLEX)
    int32_t flickerRoom = -1;
    float flickerAge = 0.0f;
    std::vector<TrenchExplosion> explosions;  // at most kMaxTrenchExplosions
    std::vector<TrenchRocket> rockets;
    std::vector<TrenchSquad> squads;
    float burstTimer = 0.0f;
    float rocketTimer = 0.0f;
    float squadTimer = 0.0f;
    uint8_t chaseActive = 0;      // a police chase runs (NEON CITY)
    uint8_t chaseHorizontal = 0;  // along a road of constant y, else of constant x
    int32_t chaseRoad = 0;        // its centre line lies at index * 360 + 50 city units
    float chasePos = 0.0f;        // fleeing car along the road, city units
    float chaseEnd = 0.0f;
    float chaseDir = 0.0f;        // +1 or -1
    int32_t policeCount = 0;      // 2 or 3
    uint32_t chaseSeed = 0;       // spacing of the police cars
    uint8_t fireActive = 0;       // a building burns (NEON CITY)
    int32_t fireCol = 0;          // city block of the burning building
    int32_t fireRow = 0;
    float fireAge = 0.0f;
    float fireDuration = 0.0f;    // seconds at full strength
    float chaseTimer = 0.0f;
    float fireTimer = 0.0f;

    // Once per world frame: binds the record to the level (resetting it when the theme entry,
    // the level seed or the level number changed), then advances the theme's animation by dt
    // (clamped to 0..0.1 s).
    void update(float dt, const LevelTheme& theme, const TileMap& map, const ViewRect& view,
                const std::vector<Vec2>& sparkSpots);

    // Spark showers at the reported spots, and in THE COMPLEX the room flicker.
    void updateSparks(float dt, const std::vector<Vec2>& sparkSpots);
    // A shell burst; the oldest goes first when the list is full.
    void addExplosion(Vec2 pos, float size, int32_t pieces);

    // True when no cell within radius cells of the point's cell (a square) lies in the map with a
    // tile other than void. Cells outside the map count as void.
    bool isVoidAround(Vec2 point, int32_t radius) const;
    // Up to 10 random points of the view grown by margin (a negative margin shrinks it); writes the
    // first one with void around it to out. False, out untouched, after 10 misses.
    bool randomVoidSpot(Vec2& out, float margin, int32_t radius);
    // Whether the rectangle overlaps some room grown by one cell and 26 units (strictly).
    bool nearRoom(const Rect& r) const;

    // The backdrop of the built-in looks, before the tiles: THE TRENCHES' battlefield ground in
    // the void, NEON CITY's city far below. Sets and resets the camera transform itself. Nothing
    // while unbound or for the other themes.
    void drawBackdrop(const Camera& camera, float clock) const;
    // Right after the tile pass, under the figures: the spark showers, THE TRENCHES' craters,
    // squads and rocket shadows. Draws through the transform the frame has set.
    void drawGroundLayer(float clock) const;
    // Late in the frame, over the figures: THE COMPLEX's flickering room, THE TRENCHES' rockets.
    void drawTopLayer(float clock) const;

    // One xorshift32 step; returns the new state.
    uint32_t stepRandom();
    // One step, as a fraction in [0, 1) from the low 24 bits of the new state.
    float randomUnit();
    // a + u * (b - a) for one draw u.
    float randomRange(float a, float b);

private:
    void reset();
    void updateTrenches(float dt);
    void updateCity(float dt);
};
