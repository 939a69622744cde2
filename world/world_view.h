#pragma once
// The client's long-lived world-drawing state. The application owns exactly one WorldView and
// hands it to the world frame, the light-map pass, the figure drawing and the HUD (which reads
// only its camera).
//
// It keeps what must survive from frame to frame: the camera and the frame clock, the marks the
// input code sets for the drawing, the cached level art object, the ambient effects, the walk
// state of every figure, the light-map target and the glows waiting for the additive pass.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/draw.h"
#include "session/player_view.h"
#include "world/ambient_effects.h"
#include "world/figure_anim.h"
#include "world/level_theme.h"

namespace art {
class ThemeArt;
}

// A glow waiting for the additive pass.
struct QueuedGlow {
    Vec2 centre;
    float radius = 0.0f;
    Color color = 0;
};

// Another player's name plate overlapping the local player's, and the alpha to draw it at.
struct NamePlateFade {
    uint16_t playerId = 0;
    float alpha = 1.0f;
};

// The world frame empties figureAnims past this many records: records of entities that left are
// never removed one by one.
inline constexpr size_t kMaxFigureAnims = 2500;

inline constexpr uint16_t kNoMarkedEnemy = 0xFFFF;
inline constexpr uint16_t kNoMarkedAlly = 0;

struct WorldView {
    Camera camera;
    float clock = 0.0f;  // application seconds, written before each frame
    uint8_t showAimLines = 1;   // a Lancer winding up shows its aim line
    uint8_t showAllNames = 0;   // name plates also in a local session (showcase starts)
    uint8_t severalPlayers = 0; // the view lists more than one player; set every frame
    uint16_t markedEnemyId = kNoMarkedEnemy;  // aim-assist target, ringed by the world frame
    uint16_t markedAllyId = kNoMarkedAlly;    // player the class beam would reach
    std::vector<NamePlateFade> namePlateFades;  // rebuilt every frame
    std::unique_ptr<art::ThemeArt> themeArt;    // level art of themes 3-9; none for 0-2
    const LevelTheme* artTheme = nullptr;       // what themeArt was made for
    uint32_t artSeed = 0;
    int32_t artLevel = -1;
    Vec2 cameraGoal;         // smoothed point the camera follows
    uint8_t cameraPlaced = 0;
    const LevelTheme* theme = &levelTheme(1);  // level drawn last
    AmbientEffects ambient;
    std::vector<Vec2> sparkSpots;  // refilled by the tile art every tile pass
    std::vector<Vec2> steamVents;
    std::unordered_map<uint32_t, FigureAnim> figureAnims;
    float frameDt = 0.0f;  // clock - lastClock, clamped to 0..0.1
    float lastClock = 0.0f;
    RenderTexture lightMap;
    uint8_t darkInView = 0;
    std::vector<QueuedGlow> deferredGlows;
    uint8_t glowImmediately = 0;  // addGlow draws at once (the figure preview)

    WorldView();
    ~WorldView();
    WorldView(const WorldView&) = delete;
    WorldView& operator=(const WorldView&) = delete;

    // Finds or creates the entity's walk record and advances it for this frame's clock and step.
    // Step size: 13 for players, the kind's radius for enemies and the boss.
    FigureAnim& updateFigureAnim(uint32_t key, Vec2 position, float stepSize);

    // A soft additive glow; the colour carries its final alpha. Queued for the world frame's
    // additive pass, or drawn at once while glowImmediately is set.
    void addGlow(Vec2 centre, float radius, Color color);
    // Draws the queued glows in Additive blend, empties the queue and restores the blend mode.
    void flushGlows();

    // The fade recorded for that player's name plate this frame, 1 when none is.
    float playerFade(const vxm::ViewPlayer& player) const;
};

inline Vec2 addVec2(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
