/*
 * Draws the darkness layer over dark rooms for one frame. renderLightMap shifts the camera by the
 * current shake and tests whether any dark room's box overlaps the visible area. Only then does it
 * make or resize a window-sized render texture, clear it to white, fill each dark room's box
 * near-black, and add every light source of the frame with additive blending before handing the
 * texture to drawToScreen. The camera is restored before each return. darkInView is set to 1 only
 * when the texture was actually drawn, so the rest of the frame can tell whether darkness applies.
 */
#include "world/light_map.h"

#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "platform/platform.h"
#include "session/session.h"
#include "world/effects.h"
#include "world/fixtures.h"

namespace {

// Gives 26 triangles between neighbouring rays; the literal 26 in drawLightCone is kConeRays - 1
// and must change with it.
constexpr int32_t kConeRays = 27;
constexpr Color kDarkRoom = 0xFF0A0605u;
constexpr float kHeadlampReach = 520.0f;  // a player this close to a dark room carries its lights

// The box a dark room darkens: its cells and the row above it (the wall faces over its top edge).
Rect darkBox(const Room& r) {
    return Rect{static_cast<float>(r.x) * kTileSizeF, static_cast<float>(r.y - 1) * kTileSizeF,
                static_cast<float>(r.w) * kTileSizeF, static_cast<float>(r.h + 1) * kTileSizeF};
}

// A strict overlap test between the visible area and each dark box, so a box that only touches the
// area's edge does not switch the light map on.
bool darkRoomInView(const TileMap& map, const VisibleArea& a) {
    for (const Room& r : map.rooms) {
        if (!r.dark) continue;
        const Rect b = darkBox(r);
        if (a.x1 > b.x && b.x + b.w > a.x0 && a.y1 > b.y && b.y + b.h > a.y0) return true;
    }
    return false;
}

// Grows each dark box by kHeadlampReach on every side; a player outside all grown boxes gets no
// glow and no cones at all.
bool nearDarkRoom(const TileMap& map, Vec2 p) {
    for (const Room& r : map.rooms) {
        if (!r.dark) continue;
        const Rect b = darkBox(r);
        if (b.x - kHeadlampReach < p.x && p.x < b.x + b.w + kHeadlampReach && b.y - kHeadlampReach < p.y &&
            p.y < b.y + b.h + kHeadlampReach)
            return true;
    }
    return false;
}

// Keeps the low 24 bits and puts the alpha byte on top; the mask keeps values such as left * 200
// (0 to 200) inside one byte.
Color withAlphaByte(Color c, uint32_t alpha) { return (c & 0x00FFFFFFu) | (alpha & 0xFFu) << 24; }

// Runs in world coordinates under the additive blend set by renderLightMap. Each source except the
// players is skipped unless it lies within the visible area plus a margin. Players are filtered by
// being alive and near a dark room instead, and a non-finite aim is skipped because it would turn
// every ray into NaN.
void drawLights(WorldView& view, const TileMap& map, const vxm::PlayerView& pv, const Effects& effects, const VisibleArea& area) {
    for (const vxm::ViewPlayer& p : pv.players) {
        if (!(p.flags & vxm::kPlayerAlive) || !nearDarkRoom(map, p.position) || !std::isfinite(p.aim)) continue;
        drawGlow(Vec2{p.position.x, p.position.y - 6.0f}, 78.0f, 0x96D6F3FFu);
        // Two cones per player: a wide one (0.62 half-angle, reach 470) and a narrower, longer one
        // (0.26, reach 560) with a lower alpha byte.
        drawLightCone(view, map, p.position, p.aim, 0.62f, 470.0f, 0xFFD6F3FFu);
        drawLightCone(view, map, p.position, p.aim, 0.26f, 560.0f, 0x96FFFFFFu);
    }
    for (const vxm::ViewProjectile& s : pv.projectiles) {
        if (!lyingWithin(area, s.position, 80.0f)) continue;
        // Projectile kinds below 6 get the larger glow; every other kind gets the smaller one.
        if (s.kind < 6)
            drawGlow(s.position, 52.0f, 0x96A8E9FFu);
        else
            drawGlow(s.position, 44.0f, 0xAA5C6AFFu);
    }
    for (const vxm::ViewPickup& k : pv.pickups)
        if (lyingWithin(area, k.position, 60.0f)) drawGlow(k.position, 38.0f, 0x46FFFFFFu);
    for (const vxm::ViewMine& m : pv.mines)
        if (lyingWithin(area, m.position, 60.0f) && mineBlink(m, view.clock)) drawGlow(m.position, m.armed ? 60.0f : 20.0f, 0xE64D5AFFu);
    for (const vxm::ViewSpill& s : pv.spills) {
        if (s.kind != kSpillFire) continue;
        // The radius grows 380 per unit of elapsed time from 70 and is capped at 900, then scaled
        // by 1.15. For example, elapsed 1 gives 450 * 1.15 = 517.5. The alpha fades out over the
        // last 1.3 units of duration: 0.65 left gives 0.5, which becomes an alpha byte of 100.
        const float radius = std::min(900.0f, s.elapsed * 380.0f + 70.0f) * 1.15f;
        const float left = std::clamp((s.duration - s.elapsed) / 1.3f, 0.0f, 1.0f);
        drawGlow(s.origin, radius, withAlphaByte(0x0066B0FFu, static_cast<uint32_t>(left * 200.0f)));
    }
    for (size_t i = 0; i < map.savePoints.size(); ++i) {
        const Vec2 p{map.savePoints[i].x, map.savePoints[i].y};
        // Save points whose index is at or below pv.savePoint glow brighter than the ones after
        // it.
        if (lyingWithin(area, p, 100.0f)) drawGlow(p, 85.0f, static_cast<int32_t>(i) <= pv.savePoint ? 0x82D2FF4Du : 0x32D2FF4Du);
    }
    for (const MapPoint& o : map.outlets)
        if (lyingWithin(area, Vec2{o.x, o.y}, 100.0f)) drawGlow(Vec2{o.x, o.y - 14.0f}, 70.0f, 0x6EFFE15Cu);
    for (size_t i = 0; i < map.closets.size(); ++i) {
        const MapPoint& c = map.closets[i];
        // The i < 32 test keeps the shift inside a 32-bit mask; closets from index 32 on always
        // count as unopened and keep their glow.
        const bool opened = i < 32 && ((pv.closets >> i) & 1u) != 0;
        if (!opened && lyingWithin(area, Vec2{c.x, c.y}, 100.0f)) drawGlow(Vec2{c.x, c.y - 40.0f}, 46.0f, 0x78A6FF8Cu);
    }
    for (const vxm::ViewAreaStrike& s : pv.strikes) {
        // The !(radius >= 0) form rejects both negative and NaN radii. The glow radius is capped
        // at 4000 before the 1.1 scale.
        if (!(s.radius >= 0.0f) || !lyingWithin(area, s.position, s.radius)) continue;
        drawGlow(s.position, std::min(s.radius, 4000.0f) * 1.1f, s.kind == kStrikeDisrupt ? 0x3CFF6CB5u : 0x5A4040FFu);
    }
    effects.drawBelow();  // sparks, rings and beams light the dark too
}

}  // namespace

// Ray i is spread evenly across the cone, and its length is cut to the hit point plus 14 but never
// past range. Its end alpha is (1 - r / range) * (1 - f * f). A ray that runs its full length ends
// at 0, while the centre ray stopped at half of range 470 (r = 249) ends at about 0.47. Each fan
// triangle shares the origin, where the alpha is higher toward the centre.
void drawLightCone(WorldView& view, const TileMap& map, Vec2 o, float direction, float halfAngle, float range, Color color) {
    (void)view;
    Vec2 points[kConeRays];
    float weights[kConeRays];
    for (int32_t i = 0; i < kConeRays; ++i) {
        // Maps i = 0, 13 and 26 to f = -1, 0 and 1, so the angle sweeps from direction - halfAngle
        // to direction + halfAngle.
        const float f = static_cast<float>(i) / 26.0f * 2.0f - 1.0f;
        const float angle = direction + f * halfAngle;
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        RayHit hit;
        float r = range;
        if (map.rayCast(o, Vec2{o.x + dir.x * range, o.y + dir.y * range}, &hit, false)) r = std::min(hit.fraction * range + 14.0f, range);
        points[i] = Vec2{o.x + dir.x * r, o.y + dir.y * r};
        weights[i] = (1.0f - r / range) * (1.0f - f * f);
    }
    for (int32_t j = 0; j + 1 < kConeRays; ++j) {
        // The triangle's middle position, taken the same way as f: j = 12 gives centre about 0.96
        // and an origin alpha near 0.98, while j = 0 gives centre about 0.04 and an origin alpha
        // near 0.37.
        const float centre = 1.0f - std::fabs((static_cast<float>(j) + 0.5f) / 26.0f * 2.0f - 1.0f);
        fillTriangleGradient(o, withAlpha(color, centre * 0.65f + 0.35f), points[j], withAlpha(color, weights[j]), points[j + 1],
                             withAlpha(color, weights[j + 1]));
    }
}

// darkInView is cleared first so that every early return leaves it at 0.
void WorldView::renderLightMap(vxm::Session& session, Effects& effects) {
    darkInView = 0;
    if (session.status() != static_cast<int>(vxm::SessionStatus::Playing)) return;
    const TileMap& map = session.map();
    const vxm::PlayerView& pv = session.view();
    const Camera saved = camera;
    // The visible area and the light map are computed with the shaken camera; the saved copy is
    // put back on every path out.
    camera.position.x += effects.shakeOffset.x;
    camera.position.y += effects.shakeOffset.y;
    const VisibleArea area = visibleArea();
    if (!darkRoomInView(map, area)) {
        camera = saved;
        return;
    }
    const int32_t w = Platform::windowWidth();
    const int32_t h = Platform::windowHeight();
    // The texture is made again when none exists yet (id < 0) or when the window size has changed
    // since it was made.
    if (lightMap.id < 0 || lightMap.width != w || lightMap.height != h) {
        releaseRenderTexture(lightMap);
        lightMap = createRenderTexture(w, h);
        if (lightMap.id < 0) {
            // Drawn without darkness; made again next frame.
            camera = saved;
            return;
        }
    }
    darkInView = 1;
    setDrawTarget(lightMap);
    // White leaves everything outside the dark boxes at full brightness when the map is multiplied
    // over the world.
    clearTarget(kWhite);
    setViewTransform(camera);
    // The dark fill must come before the additive pass, so the lights raise the near-black boxes
    // and the white stays saturated.
    for (const Room& r : map.rooms)
        if (r.dark) fillRect(darkBox(r), kDarkRoom);
    setBlendMode(BlendMode::Additive);
    drawLights(*this, map, pv, effects, area);
    // Blend mode and transform are reset before drawToScreen, so that call and later drawing use
    // normal state.
    resetBlendMode();
    resetTransform();
    drawToScreen();
    camera = saved;
}
