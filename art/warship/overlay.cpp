// The airborne part of the battle, over everything else of the world: water columns thrown up by
// shells, smoke, aircraft formations, birds, and in additive light the flak tracers and flashes.
// Shadows fall toward the lower right, along (0.45, 0.6) per unit of height.
#include <algorithm>
#include <cmath>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"

namespace art {

namespace {

using warship::along;
using warship::clamp01;
using warship::insideView;

// Draws what sits above the sea and deck, in a fixed stacking order: splash columns, smoke puffs,
// aircraft formations and birds with normal blending, then tracers and flashes in additive mode,
// with the blend mode reset at the end. drawOverlay skips any item outside the view, using a
// margin sized to how far that kind of item reaches from its anchor point. A splash's details come
// from a hash of its truncated position, so the same splash keeps the same pattern on every frame
// and only its age changes its shape.
constexpr Color kSplashShadow = 0xff33210au;
constexpr Color kWaterColumn = 0xffd8c6a9u;
constexpr Color kFlightSilhouette = 0xff3a3530u;
constexpr Color kTracer = 0xff4a8affu;
constexpr Color kFlashGlow = 0xff9ad9ffu;
constexpr Color kFlashCore = 0xffd6f3ffu;

void drawSmokePuff(const TileMap& map, const WarshipArt::SmokePuff& s) {
    const float t = s.age / s.life;
    const float f = 1.0f - clamp01(t);
    // Opacity falls linearly to zero at the end of life and ramps in over the first sixth of a
    // unit of age. At age 0.1 the ramp factor is 0.6.
    float a = (1.0f - t) * s.alpha * std::min(6.0f * s.age, 1.0f);
    // Smoke over the level's rooms and corridors is faint.
    if (!WarshipArt::isVoidAt(map, Vec2{s.x, s.y})) a = 0.3f * a;
    // The radius eases out from 0.6 to 2.3 times s.radius. Halfway through life f is 0.5, so r is
    // 0.75 * 1.7 + 0.6 = 1.875 times s.radius.
    const float r = ((1.0f - f * f) * 1.7f + 0.6f) * s.radius;
    for (int32_t i = 0; i < 3; ++i) {
        const float q = 7.0f * s.life + 1.5f * t + 2.1f * static_cast<float>(i);
        fillCircle(Vec2{s.x + std::cos(q) * 0.45f * r, s.y + std::sin(q) * 0.45f * r}, 0.72f * r, withAlpha(s.color, 0.55f * a));
    }
    fillCircle(Vec2{s.x - 0.2f * r, s.y - 0.25f * r}, 0.45f * r, withAlpha(scaleColor(s.color, 1.15f), 0.35f * a));
}

}  // namespace

// Draws a shell's water column over its age. It rises over the first 0.4 (e), then from age 0.7 it
// collapses, widens and fades (b). Nothing is drawn once b reaches 1 at age 2.3. Every random
// choice below comes from bits of the one hash g.
void WarshipArt::drawSplashColumn(const Splash& splash) {
    const float x = splash.x;
    const float y = splash.y;
    const float age = splash.age;
    const float s = splash.size;
    const float e = clamp01(age / 0.4f);
    const float b = clamp01((age - 0.7f) / 1.6f);
    if (b >= 1.0f) return;
    const uint32_t g = hash3(truncToInt(x), truncToInt(y), 0x5a1);
    const float rise = 1.0f - (1.0f - e) * (1.0f - e);
    const float fade = 1.0f - b * b;
    const float sink = 1.0f - 0.6f * b;
    // Height is 72 to 101 units times size, scaled by the eased rise and by up to a 40 % sink
    // during the collapse. With g % 30 == 10, size 1, the column fully risen and b == 0, the
    // column is 82 tall.
    const float o = static_cast<float>((g % 30u) + 72u) * s * rise * sink;  // column height
    // Width grows with the collapse and with height, and starts at half while the column rises.
    // For the 82-unit column it is 6 * (1 + 82 / 240), about 8 units.
    const float w = (6.0f + 10.0f * b) * s * (1.0f + o / 240.0f) * (0.5f + 0.5f * rise);
    const Vec2 base{x, y};

    // The column's shadow, cast down the light direction.
    const Color shadowBase = withAlpha(kSplashShadow, 0.08f * fade);
    const Color shadowTip = withAlpha(kSplashShadow, 0.26f * fade);
    // The tip is where the top of the column casts its shadow. n is the unit normal to that
    // offset, so the shadow is a band that widens from w at the base to 2.2 w at the tip.
    const Vec2 tip{x + 0.45f * o, y + 0.6f * o};
    const Vec2 n{-0.8f, 0.6f};
    const Vec2 b1 = along(base, n, 0.5f * w);
    const Vec2 b2 = along(base, n, -0.5f * w);
    const Vec2 t1 = along(tip, n, 1.1f * w);
    const Vec2 t2 = along(tip, n, -1.1f * w);
    fillTriangleGradient(b1, shadowBase, t1, shadowTip, t2, shadowTip);
    fillTriangleGradient(b1, shadowBase, t2, shadowTip, b2, shadowBase);
    fillCircle(tip, 1.1f * w, shadowTip);

    // Foam ring spreading on the water.
    const float q = clamp01(age / 1.2f);
    const float q2 = 1.0f - (1.0f - q) * (1.0f - q);
    // The ring eases out from 9 to 41 times size over 1.2 units of age, while its blobs shrink and
    // fade to nothing.
    const float ring = (9.0f + 32.0f * q2) * s;
    for (uint32_t k = 0; k < 16; ++k) {
        const float angle = static_cast<float>(k) * kTwoPi / 16.0f + static_cast<float>((g >> 3) & 15u) * 0.1f;
        // Each blob sits at 0.85 to 1.11 of the ring radius, set by a three-bit field. The shift
        // repeats with k % 8, so blobs k and k + 8 get the same jitter.
        const float distance = (0.85f + static_cast<float>((g >> (3 * (k % 8) + 2)) & 7u) * 0.0375f) * ring;
        fillCircle(Vec2{x + std::cos(angle) * distance, y + std::sin(angle) * distance}, (2.5f + 3.0f * (1.0f - q2)) * s,
                   withAlpha(kFoam, 0.6f * (1.0f - q2)));
    }
    drawGlow(base, 12.0f * s + 2.6f * w, withAlpha(kFoam, 0.3f * fade));
    fillCircle(base, 1.25f * w, withAlpha(kWaterColumn, 0.75f * fade));
    for (int32_t j = 0; j < 9; ++j) {
        const float angle = static_cast<float>(j) * kTwoPi / 9.0f + static_cast<float>((g >> 5) % 9u) * 0.3f;
        const float distance = (0.6f + 0.55f * b) * w;
        fillCircle(Vec2{x + std::cos(angle) * distance, y + std::sin(angle) * distance}, (0.5f - 0.18f * b) * w, withAlpha(kFoam, 0.85f * fade));
    }
    fillCircle(base, 0.8f * w * (1.0f - b), withAlpha(kFoam, 0.9f * fade));
    fillCircle(Vec2{x - 0.3f * w, y - 0.3f * w}, 0.4f * w * sink, withAlpha(kWhite, 0.6f * fade));

    // Spray thrown up and falling back under gravity; a droplet back at the water is gone.
    const float v = std::clamp(age - 0.15f, 0.0f, 3.0f);
    for (uint32_t k = 0; k < 14; ++k) {
        // Each droplet starts at height 60 * size, is thrown up at a hashed speed of 15 to 54, and
        // is pulled back down by the -50 v² term. With size 1 and speed 30 it is at height 40 when
        // v is 1, and below zero by v = 2.
        const float height = static_cast<float>(((g >> (k + 3)) % 40u) + 15u) * v + 60.0f * s - 50.0f * v * v;
        if (height <= 0.0f) continue;
        const float angle = static_cast<float>((g >> (2 * k)) & 63u) * kTwoPi / 64.0f;
        // Reach grows linearly with time outward from the column's rim at 0.6 w.
        const float reach = static_cast<float>(((g >> (2 * k + 1)) % 30u) + 14u) * s * v + 0.6f * w;
        const Vec2 c{x + std::cos(angle) * reach, y + std::sin(angle) * reach};
        const float radius = (1.4f + 0.5f * static_cast<float>((g >> k) % 3u)) * s * (1.0f + height / 240.0f);
        fillCircle(Vec2{c.x + 0.45f * height, c.y + 0.6f * height}, radius, withAlpha(kSplashShadow, 0.2f * fade));
        fillCircle(c, radius, withAlpha(kFoam, 0.8f * fade));
    }
}

void WarshipArt::drawFlight(const Flight& flight, float opacity) {
    if (opacity <= 0.0f) return;
    const Vec2 d = normalizeVec2(Vec2{flight.velX, flight.velY});
    const float angle = std::atan2(d.y, d.x);
    const Vec2 n{-d.y, d.x};
    const Color colour = withAlpha(kFlightSilhouette, opacity);
    const Vec2 lead{flight.x, flight.y};
    // A V with the lead in front.
    const Vec2 planes[3] = {lead, along(along(lead, d, -30.0f), n, 32.0f), along(along(lead, d, -30.0f), n, -32.0f)};
    // The count is clamped to the three laid-out positions: more than three draws three, and zero
    // or fewer draws none.
    const int32_t count = std::clamp(flight.planes, 0, 3);
    for (int32_t i = 0; i < count; ++i) {
        const Vec2 p = planes[i];
        fillRotatedRect(p, 17.0f, 3.2f, angle, colour);
        fillRotatedRect(along(p, d, 2.0f), 4.5f, 26.0f, angle, colour);
        fillRotatedRect(along(p, d, -7.5f), 2.5f, 9.0f, angle, colour);
        fillCircle(along(along(p, d, 3.5f), n, -6.0f), 1.8f, colour);
        fillCircle(along(along(p, d, 3.5f), n, 6.0f), 1.8f, colour);
    }
}

void WarshipArt::drawBird(const ArtView& view, const Bird& bird) {
    const float clock = view.clock;
    const float z = bird.size;
    const Vec2 p{bird.x, bird.y};
    const Vec2 f{std::cos(bird.heading), std::sin(bird.heading)};
    const Vec2 n{-f.y, f.x};
    // Flapping for 40 % of each cycle of about 2.9 s, gliding for the rest.
    const float l = std::fmod(0.35f * clock + bird.phase, 1.0f);
    float span = 10.0f * z;
    float lift = 0.0f;
    // While flapping, the wings beat at 12 radians per unit of clock. They lift by up to 1.6 z and
    // fold the span to between 0.48 and 1.0 of its full 10 z. While gliding they stay fully spread
    // and level.
    if (l < 0.4f) {
        const float w = 12.0f * clock + 20.0f * bird.phase;
        lift = std::sin(w) * 1.6f * z;
        span = span * (0.74f + 0.26f * std::cos(w));
    }
    // The fixed offset is the shadow of a bird 60 units up: 60 times (0.45, 0.6). The shadow is
    // tested on its own cell, so it is dropped over level cells even though the bird itself is
    // still drawn.
    const Vec2 shadow{p.x + 27.0f, p.y + 36.0f};
    if (isVoidAt(*view.map, shadow)) {
        const Color shade = withAlpha(kBlack, 0.14f);
        drawLine(along(shadow, n, -span), shadow, 2.0f, shade);
        drawLine(shadow, along(shadow, n, span), 2.0f, shade);
    }
    for (const float sign : {-1.0f, 1.0f}) {
        const float m = span * sign;
        // The elbow sits halfway out and is pushed forward by the lift. The tip is swept back by
        // 2.5 minus the lift, so the wing's bend changes through each beat.
        const Vec2 elbow = along(along(p, n, m / 2.0f), f, 1.5f + 0.5f * lift);
        const Vec2 tip = along(along(p, n, m), f, -(2.5f - lift));
        drawLine(p, elbow, 2.2f, 0xfff5f4f2u);
        drawLine(elbow, tip, 1.8f, 0xffe8e6e2u);
        drawLine(along(elbow, warship::sub(tip, elbow), 0.6f), tip, 1.8f, 0xff423e3au);
    }
    fillRotatedRect(p, 7.0f * z, 2.6f * z, bird.heading, 0xfff7f6f4u);
    fillCircle(along(p, f, 4.0f * z), 1.5f * z, 0xfff7f6f4u);
    fillCircle(along(p, f, 5.6f * z), 0.7f, kHazardYellow);
}

void WarshipArt::drawOverlay(const ArtView& view) {
    const VisibleArea& a = view.area;
    for (const Splash& s : splashes)
        if (insideView(a, s.x, s.y, 160.0f)) drawSplashColumn(s);
    for (const SmokePuff& s : smokePuffs)
        if (insideView(a, s.x, s.y, 90.0f)) drawSmokePuff(*view.map, s);
    // Formations show only over open water and vanish over the ship.
    for (const Flight& f : flights) {
        if (!insideView(a, f.x, f.y, 120.0f)) continue;
        // Opacity is 0 at a hull distance of 1.2 or less and full at 2.4 or more; at 1.8 it is
        // 0.5. drawFlight returns at once when opacity is zero.
        const float d = hullDistanceAt(Vec2{f.x, f.y});
        drawFlight(f, clamp01((d - 1.2f) / 1.2f));
    }
    for (const Bird& b : birds)
        if (insideView(a, b.x, b.y, 40.0f)) drawBird(view, b);

    // From here on, colours add light onto everything already drawn. The reset at the end keeps
    // later drawing from inheriting additive blending.
    setBlendMode(BlendMode::Additive);
    for (const Tracer& t : tracers) {
        // Rounds start staggered behind the muzzle: a tracer shows only once its head is 20 units
        // ahead of the muzzle along its flight, never while it is still behind or inside the gun.
        const Vec2 u = normalizeVec2(Vec2{t.velX, t.velY});
        // The head's offset from the muzzle, projected onto the unit flight direction: how far
        // along its path the round has gone.
        const float ahead = (t.x - t.originX) * u.x + (t.y - t.originY) * u.y;
        if (ahead < 20.0f) continue;
        const float k = t.age / t.life;
        // The streak runs 18 units back from the head. Its alpha, 0.9 * (1 - k²), eases off late
        // in life: at half life it is 0.675.
        drawLine(Vec2{t.x - u.x * 18.0f, t.y - u.y * 18.0f}, Vec2{t.x, t.y}, 1.8f, withAlpha(kTracer, (1.0f - k * k) * 0.9f));
    }
    for (const Flash& fl : flashes) {
        const float k = fl.age / fl.life;
        const float f = 1.0f - k;
        const Vec2 p{fl.x, fl.y};
        drawGlow(p, fl.size * 44.0f, withAlpha(kFlashGlow, 0.85f * f));
        // The glow spans 44 times the flash size and fades linearly. The core shrinks from 8 to 4
        // times the size.
        fillCircle(p, (1.0f - 0.5f * k) * fl.size * 8.0f, withAlpha(kFlashCore, f));
    }
    resetBlendMode();
}

}  // namespace art
