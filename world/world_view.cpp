/*
 * Holds the out-of-line members of WorldView. The destructor releases the light-map target, and
 * walk records are found or created by key, then advanced on the view's clock and frameDt. Glows
 * are drawn at once, or queued and flushed later, and the blend mode that was set before is
 * restored each time.
 */
#include "world/world_view.h"

#include "art/theme_art.h"

WorldView::WorldView() = default;

WorldView::~WorldView() { releaseRenderTexture(lightMap); }

FigureAnim& WorldView::updateFigureAnim(uint32_t key, Vec2 position, float stepSize) {
    FigureAnim& anim = figureAnims[key];
    advanceFigureAnim(anim, position, stepSize, clock, frameDt);
    return anim;
}

void WorldView::addGlow(Vec2 centre, float radius, Color color) {
    // While glowImmediately is 0, each glow waits in deferredGlows until the next flushGlows call.
    if (!glowImmediately) {
        deferredGlows.push_back(QueuedGlow{centre, radius, color});
        return;
    }
    const BlendMode before = currentBlendMode();
    setBlendMode(BlendMode::Additive);
    drawGlow(centre, radius, color);
    setBlendMode(before);
}

void WorldView::flushGlows() {
    if (deferredGlows.empty()) return;
    const BlendMode before = currentBlendMode();
    setBlendMode(BlendMode::Additive);
    for (const QueuedGlow& g : deferredGlows) drawGlow(g.centre, g.radius, g.color);
    setBlendMode(before);
    deferredGlows.clear();
}

float WorldView::playerFade(const vxm::ViewPlayer& player) const {
    for (const NamePlateFade& f : namePlateFades) {
        // The first fade record with a matching id wins.
        if (f.playerId == player.id) return f.alpha;
    }
    return 1.0f;
}
