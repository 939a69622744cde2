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
namespace vxm {
class Session;
}
struct ArtView;
struct Effects;

// Makes the art object of a theme id, or none for ids without one (those levels use the built-in
// look). The client installs art::makeThemeArt; the level-art library sits above this one, so the
// world drawing takes its factory instead of naming it.
using ThemeArtFactory = std::unique_ptr<art::ThemeArt> (*)(uint8_t themeId);

// What the camera shows: the cells in view widened by one cell on every side, and the world
// rectangle in view padded by 20 units. The cells may lie partly or wholly outside the map.
struct VisibleArea {
    int32_t col0 = 0;
    int32_t row0 = 0;
    int32_t col1 = 0;
    int32_t row1 = 0;
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
};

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
    ThemeArtFactory artFactory = nullptr;       // none: every level gets the built-in look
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

    // Moves the camera toward target + lead * 0.16: eased by min(11 dt, 1) of the way, or at once
    // on the first call, with snap, or when the goal jumped more than 900 units. A non-finite
    // target leaves the camera alone; a non-finite lead counts as none. Zoom and screen centre
    // follow the window (zoom = height / 780).
    void updateCamera(float dt, Vec2 target, Vec2 lead, bool snap);
    // From the camera and the current window size, at every call.
    VisibleArea visibleArea() const;
    // The centre lies strictly inside the visible world rectangle grown by radius.
    bool isCircleVisible(Vec2 centre, float radius) const;
    ArtView makeArtView(const TileMap& map, const vxm::PlayerView& playerView, const VisibleArea& area);
    // The tile pass: every visible cell, the decorations of the visible rooms, the walls, then
    // the steam puffs of the vents reported meanwhile. Through the art object when an ArtView is
    // given and the view holds one, else the built-in look of the current theme.
    void drawTiles(const TileMap& map, const VisibleArea& area, const ArtView* artView);
    // The prop pass: every present prop in the visible cells with its drop shadow.
    void drawProps(const TileMap& map, const VisibleArea& area, const ArtView* artView);
    // Once a frame before any world drawing: draws the light map when a dark room is in view and
    // leaves darkInView set only then. Ends drawing to the screen, in Normal blend, with the
    // identity transform and the camera as on entry.
    void renderLightMap(vxm::Session& session, Effects& effects);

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

    // The drawn size of a player's figure: 13 x its role's size factor, larger for the local
    // player while others are about.
    float playerFigureSize(const vxm::ViewPlayer& player, bool highlight) const;
    // The box the name plates are laid out around.
    Rect playerFigureBounds(const vxm::ViewPlayer& player, bool highlight) const;
    // A standing copy of the player on the interface (the character panel): worn items, bag and
    // weapon, none of the state markers; glows drawn at once.
    void drawFigurePreview(vxm::ViewPlayer player, Vec2 screenPosition, float scale);
};

inline Vec2 addVec2(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
