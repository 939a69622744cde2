#include "world/world_frame.h"

#include <algorithm>
#include <cmath>

#include "art/theme_art.h"
#include "platform/platform.h"
#include "world/art_view.h"

namespace {

// Makes a new art object when the level's theme entry, seed or number changed since the last one
// was made; a new seed or level number remakes it even for the same theme.
void refreshThemeArt(WorldView& view, const TileMap& map) {
    if (view.artTheme == view.theme && view.artSeed == map.seed && view.artLevel == map.level) return;
    std::unique_ptr<art::ThemeArt> fresh = view.artFactory ? view.artFactory(view.theme->themeId) : nullptr;
    // The old object goes only after the new one exists.
    view.themeArt = std::move(fresh);
    view.artTheme = view.theme;
    view.artSeed = map.seed;
    view.artLevel = map.level;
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

void drawWorld(WorldView& view, vxm::Session& session) {
    const TileMap& map = session.map();
    const vxm::PlayerView& pv = session.view();

    view.theme = &levelTheme(map.level);
    clearTarget(view.theme->clearColor);

    // A clock that went back (a second drawing in one frame, a new session) gives a step of 0.
    const float step = view.clock - view.lastClock;
    view.frameDt = step > 0.0f ? std::min(step, 0.1f) : 0.0f;
    view.lastClock = view.clock;
    if (view.figureAnims.size() > kMaxFigureAnims) view.figureAnims.clear();
    view.severalPlayers = pv.players.size() > 1 ? 1 : 0;

    const Camera saved = view.camera;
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
    view.drawProps(map, area, artArg);
    view.flushGlows();  // under the local player and the plates
    view.flushGlows();  // over them
    view.ambient.drawTopLayer(view.clock);
    if (art) art->drawOverlay(artView);

    resetTransform();
    view.camera = saved;
    drawVignette(view.theme->vignette);
}
