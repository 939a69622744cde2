// What the ambient effects draw, by theme: the backdrop before the tiles, the ground layer after
// them and the top layer over the figures. Spark showers belong to every theme but THE TRENCHES.
#include <algorithm>
#include <cmath>

#include "world/ambient_effects.h"
#include "world/ambient_looks.h"
#include "world/builtin_look.h"
#include "world/level_theme.h"

namespace {

void drawSparks(const AmbientEffects& a) {
    if (a.sparks.empty() && a.flashes.empty()) return;
    setBlendMode(BlendMode::Additive);
    for (const AmbientSpark& s : a.sparks) {
        const float k = s.maxLife > 0.0f ? std::clamp(s.life / s.maxLife, 0.0f, 1.0f) : 0.0f;
        drawLine(s.pos, Vec2{s.pos.x - s.vel.x * 0.035f, s.pos.y - s.vel.y * 0.035f}, 2.0f, withAlpha(s.color, k));
    }
    for (const AmbientFlash& f : a.flashes) drawGlow(f.pos, 48.0f, withAlpha(f.color, std::clamp(f.life / 0.12f, 0.0f, 1.0f) * 0.7f));
    resetBlendMode();
}

// THE COMPLEX: the lights of one room stutter 22 times a second for 1.3 s.
void drawRoomFlicker(const AmbientEffects& a) {
    if (!a.map || a.flickerRoom < 0 || static_cast<size_t>(a.flickerRoom) >= a.map->rooms.size()) return;
    const Room& r = a.map->rooms[static_cast<size_t>(a.flickerRoom)];
    const bool dark = h16(hash3(truncToInt(a.flickerAge * 22.0f), a.flickerRoom, 3)) > 0.42f;
    const float alpha = dark ? (1.0f - a.flickerAge * 0.5f / 1.3f) * 0.36f : 0.04f;
    fillRect(static_cast<float>(r.x - 1) * kTileSizeF, static_cast<float>(r.y - 1) * kTileSizeF,
             static_cast<float>(r.w + 2) * kTileSizeF, static_cast<float>(r.h + 2) * kTileSizeF, withAlpha(0xFF0A0302u, alpha));
}

}  // namespace

void AmbientEffects::drawBackdrop(const Camera& camera, float clock) const {
    if (!boundTheme || !map) return;
    if (boundTheme->themeId == 1)
        drawTrenchBackdrop(*this, camera);
    else if (boundTheme->themeId == 2)
        drawCityBackdrop(*this, camera, clock);
}

void AmbientEffects::drawGroundLayer(float clock) const {
    if (!boundTheme) return;
    if (boundTheme->themeId == 1)
        drawTrenchGroundLayer(*this, clock);
    else
        drawSparks(*this);
}

void AmbientEffects::drawTopLayer(float clock) const {
    if (!boundTheme) return;
    if (boundTheme->themeId == 0)
        drawRoomFlicker(*this);
    else if (boundTheme->themeId == 1)
        drawTrenchRockets(*this, clock);
}
