#include "world/world_frame.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "art/theme_art.h"
#include "platform/platform.h"
#include "world/art_view.h"
#include "world/enemy_figures.h"
#include "world/fixtures.h"
#include "world/plates.h"
#include "world/player_figure.h"
#include "world/role_aura.h"
#include "world/world_events.h"

namespace {

// One figure to draw, sorted by how far down the screen it stands.
struct SpriteEntry {
    float key;
    bool isPlayer;
    size_t index;
};

// Makes a new art object when the level's theme entry, seed or number changed since the last one
// was made; a new seed or level number remakes it even for the same theme. An object that cannot be
// made for want of memory leaves the level in the built-in look (and is not asked for again until
// the level changes).
void refreshThemeArt(WorldView& view, const TileMap& map) {
    if (view.artTheme == view.theme && view.artSeed == map.seed && view.artLevel == map.level) return;
    std::unique_ptr<art::ThemeArt> fresh;
    try {
        if (view.artFactory) fresh = view.artFactory(view.theme->themeId);
    } catch (const std::bad_alloc&) {
        fresh = nullptr;
    }
    // The old object goes only after the new one exists.
    view.themeArt = std::move(fresh);
    view.artTheme = view.theme;
    view.artSeed = map.seed;
    view.artLevel = map.level;
}

// The figures in view, sorted by depth: enemies (large ones reach far) and the other players.
void drawFigures(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const Effects& effects, const VisibleArea& area,
                 uint16_t ownId) {
    static std::vector<SpriteEntry> sprites;  // keeps its storage from frame to frame
    sprites.clear();
    for (size_t i = 0; i < pv.enemies.size(); ++i)
        if (lyingWithin(area, pv.enemies[i].position, 320.0f)) sprites.push_back(SpriteEntry{pv.enemies[i].position.y, false, i});
    for (size_t i = 0; i < pv.players.size(); ++i)
        if (pv.players[i].id != ownId && lyingWithin(area, pv.players[i].position, 80.0f))
            sprites.push_back(SpriteEntry{pv.players[i].position.y, true, i});
    std::sort(sprites.begin(), sprites.end(), [](const SpriteEntry& a, const SpriteEntry& b) { return a.key < b.key; });
    for (const SpriteEntry& s : sprites) {
        if (s.isPlayer)
            drawPlayerFigure(view, pv.players[s.index], false);
        else
            drawEnemyFigure(view, pv.enemies[s.index], map, pv, effects);
    }
}

// Darkens the screen's edges, in screen space.
void drawVignette(float strength) {
    const int32_t w = Platform::windowWidth();
    const int32_t h = Platform::windowHeight();
    const Color a = withAlpha(kBlack, strength);
    const Color z = withAlpha(kBlack, 0.0f);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    const float band = static_cast<float>(h / 4);
    const float side = static_cast<float>(w / 5);
    fillRectGradientV(0.0f, 0.0f, fw, band, a, z);
    fillRectGradientV(0.0f, fh - band, fw, band, z, a);
    fillRectGradientH(0.0f, 0.0f, side, fh, a, z);
    fillRectGradientH(fw - side, 0.0f, side, fh, z, a);
}

}  // namespace

void drawWorld(WorldView& view, vxm::Session& session, Effects& effects) {
    const TileMap& map = session.map();
    const vxm::PlayerView& pv = session.view();
    const uint16_t ownId = session.playerId();

    view.theme = &levelTheme(map.level);
    clearTarget(view.theme->clearColor);

    // A clock that went back (a second drawing in one frame, a new session) gives a step of 0.
    const float step = view.clock - view.lastClock;
    view.frameDt = step > 0.0f ? std::min(step, 0.1f) : 0.0f;
    view.lastClock = view.clock;
    if (view.figureAnims.size() > kMaxFigureAnims) view.figureAnims.clear();
    const bool onlineLook = view.showAllNames || !session.isLocal();
    view.severalPlayers = pv.players.size() > 1 ? 1 : 0;

    // The whole frame sees the shaken camera.
    const Camera saved = view.camera;
    view.camera.position.x += effects.shakeOffset.x;
    view.camera.position.y += effects.shakeOffset.y;
    const VisibleArea area = view.visibleArea();
    view.ambient.update(view.frameDt, *view.theme, map, ViewRect{area.x0, area.y0, area.x1, area.y1}, view.sparkSpots);
    refreshThemeArt(view, map);
    const ArtView artView = view.makeArtView(map, pv, area);
    art::ThemeArt* art = view.themeArt.get();
    const ArtView* artArg = art ? &artView : nullptr;

    if (art)
        art->update(artView);
    else
        view.ambient.drawBackdrop(view.camera, view.clock);
    setViewTransform(view.camera);
    if (art) art->drawUnderlay(artView);
    view.drawTiles(map, area, artArg);
    view.ambient.drawGroundLayer(view.clock);
    if (art) art->drawOverTiles(artView);
    drawWorldEvents(view, map, pv, 0);
    drawFixtures(view, map, pv);
    drawSpills(view, map, pv, 0);
    for (const vxm::ViewPlayer& p : pv.players)
        if (lyingWithin(area, p.position, 420.0f)) drawPlayerAura(view, p, pv);
    view.drawProps(map, area, artArg);
    effects.drawAbove();  // smoke puffs and debris, in Normal blend

    const Vec2 ownPosition = pv.own.movement.position;
    for (const vxm::ViewMine& m : pv.mines)
        if (lyingWithin(area, m.position, 40.0f)) drawMine(view, m, 0);
    for (const vxm::ViewPickup& k : pv.pickups)
        if (lyingWithin(area, k.position, 40.0f)) drawPickup(view, k, ownPosition, pv.own.role);

    updatePlateFades(view, session, pv, onlineLook);
    drawFigures(view, map, pv, effects, area, ownId);
    for (const vxm::ViewEnemy& e : pv.enemies)
        if (lyingWithin(area, e.position, 120.0f)) drawEnemyOverlay(view, e);
    drawSpills(view, map, pv, 1);
    view.flushGlows();

    if (view.darkInView) {
        resetTransform();
        setBlendMode(BlendMode::Multiply);
        drawRenderTexture(view.lightMap);
        resetBlendMode();
        setViewTransform(view.camera);
        drawEnemyEyes(view, map, pv);
    }
    drawPlayerPlates(view, session, pv, onlineLook, 0);
    // The local player over every other figure, never culled.
    for (const vxm::ViewPlayer& p : pv.players)
        if (p.id == ownId) drawPlayerFigure(view, p, true);
    view.flushGlows();

    drawStunMarks(view, pv);
    for (const vxm::ViewAreaStrike& s : pv.strikes) drawAreaStrike(view, s);
    for (const vxm::ViewMine& m : pv.mines)
        if (lyingWithin(area, m.position, 140.0f)) drawMine(view, m, 1);
    drawTargetMarks(view, pv, ownId);
    setBlendMode(BlendMode::Additive);
    for (const vxm::ViewProjectile& s : pv.projectiles)
        if (lyingWithin(area, s.position, 100.0f)) drawProjectile(view, s);
    effects.drawBelow();  // sparks, rings and beams
    resetBlendMode();

    view.ambient.drawTopLayer(view.clock);
    if (art) art->drawOverlay(artView);
    drawWorldEvents(view, map, pv, 1);
    drawPlayerPlates(view, session, pv, onlineLook, 1);
    effects.drawTexts();

    resetTransform();
    view.camera = saved;
    drawVignette(view.theme->vignette);
}
