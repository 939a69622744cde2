// The carousel: a round platform of radius 150 with twelve horses rising and falling under a
// striped canopy of radius 110, turning at 0.45 rad/s.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

namespace {

// Draws a horse seen from above: f points along the heading, g across it, and s scales every
// length. The legs and tail go down first so the body drawn over them hides their roots. For
// example, the tail starts 8 s behind p, and the rear disc at -7 s reaches -10.5 s.
void drawHorse(Vec2 p, float heading, float s, Color c) {
    const Vec2 f{std::cos(heading), std::sin(heading)};
    const Vec2 g{-std::sin(heading), std::cos(heading)};
    const Color legs = scaleColor(c, 0.7f);
    // k = -1 and 1 mirror each leg pair to both sides: front legs run from 6 s to 12 s along f,
    // rear legs from -6 s to -12 s.
    for (const float k : {-1.0f, 1.0f}) {
        drawLine(along(along(p, f, 6.0f * s), g, 2.5f * s * k), along(along(p, f, 12.0f * s), g, 3.5f * s * k), 1.6f * s, legs);
        drawLine(along(along(p, f, -6.0f * s), g, 2.5f * s * k), along(along(p, f, -12.0f * s), g, 3.0f * s * k), 1.6f * s, legs);
    }
    drawLine(along(p, f, -8.0f * s), along(p, f, -14.0f * s), 2.0f * s, scaleColor(c, 0.5f));
    fillRotatedRect(p, 14.0f * s, 7.0f * s, heading, c);
    fillCircle(along(p, f, 7.0f * s), 3.5f * s, c);
    fillCircle(along(p, f, -7.0f * s), 3.5f * s, c);
    drawLine(along(p, f, 9.0f * s), along(p, f, 15.0f * s), 3.6f * s, c);
    fillRotatedRect(along(p, f, 17.0f * s), 5.5f * s, 3.4f * s, heading, c);
    drawLine(along(p, f, 8.0f * s), along(p, f, 14.5f * s), 1.2f * s, scaleColor(c, 0.45f));
    fillRotatedRect(along(p, f, -0.5f * s), 5.0f * s, 8.0f * s, heading, 0xff3f30c0u);
    fillCircle(p, 1.6f * s, 0xff70c0e0u);
}

Vec2 onCircle(Vec2 centre, float radius, float angle) {
    return Vec2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

}  // namespace

void drawCarousel(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h) {
    static constexpr Color kHorses[4] = {0xffc0d0d8u, 0xff28222au, 0xff50a0c8u, 0xff3a5a9au};
    const float time = view.clock;
    const Vec2 o{anchor.x + 239.0f, anchor.y + 234.0f};
    // The hash fixes a start angle of 0 to 49 radians, so carousels in different cells turn out of
    // step. For example, h = 123 starts at 23 rad and ten seconds later has turned 4.5 rad
    // further.
    const float turn = static_cast<float>(h % 50u) + 0.45f * time;
    const StripeScheme& scheme = kStripeSchemes[(h >> 7) % 3u];

    // 16.8, 20.8 is kShadowSlope times 40, the drop-shadow offset of a part 40 units high.
    drawGlow(Vec2{o.x + 16.8f, o.y + 20.8f}, 300.0f, withAlpha(kBulbColour, 0.09f));

    // The shadow of the platform, the canopy at height 104 and its apex at 138.
    Vec2 shadow[49];
    // This is kShadowSlope times 104: 0.42 * 104 = 43.68 and 0.52 * 104 = 54.08. The apex point
    // below uses 138 the same way.
    const Vec2 canopyShadow{o.x + 43.68f, o.y + 54.08f};
    for (int32_t i = 0; i < 24; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 24.0f;
        shadow[i] = onCircle(o, 150.0f, a);
        shadow[24 + i] = onCircle(canopyShadow, 110.0f, a);
    }
    shadow[48] = Vec2{o.x + 57.96f, o.y + 71.76f};
    // One hull over the platform circle, the offset canopy circle and the apex gives a single
    // shadow, so overlapping parts are not darkened twice. Its 49 points stay under
    // kMaxHullPoints.
    fillConvexHull(shadow, 49, kShadowColour);

    fillCircle(o, 154.0f, 0xff18121eu);
    fillCircle(o, 150.0f, 0xff302c3eu);
    for (int32_t i = 0; i < 30; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / 30.0f + turn;
        drawLine(onCircle(o, 60.0f, a), onCircle(o, 150.0f, a), 1.0f, 0xff24202eu);
    }
    strokeCircle(o, 148.0f, 3.0f, scaleColor(0xff40a0c9u, 0.7f));

    for (int32_t i = 0; i < 12; ++i) {
        const float fi = static_cast<float>(i);
        const float m = kTwoPi * fi / 12.0f + turn;
        const Vec2 p = onCircle(o, 131.0f, m);
        // z bobs between 31 and 45 with its own phase per horse. The shadow sits 0.4 of
        // kShadowSlope * z away, and the scale z / 500 + 1 grows from 1.062 to 1.09. The heading m
        // + pi/2 is tangent to the circle.
        const float z = 38.0f + 7.0f * std::sin(1.3f * fi + 2.2f * time);
        fillCircle(Vec2{p.x + 0.168f * z, p.y + 0.208f * z}, 7.0f, withAlpha(kBlack, 0.3f));
        drawHorse(p, m + kPi / 2.0f, z / 500.0f + 1.0f, kHorses[i % 4]);
    }

    for (int32_t m = 0; m < 16; ++m) {
        const float a0 = kTwoPi * static_cast<float>(m) / 16.0f + turn;
        const float a1 = kTwoPi * static_cast<float>(m + 1) / 16.0f + turn;
        const float mid = kTwoPi * (static_cast<float>(m) + 0.5f) / 16.0f + turn;
        fillTriangle(o, onCircle(o, 110.0f, a0), onCircle(o, 110.0f, a1),
                     scaleColor((m & 1) ? scheme.stripeB : scheme.stripeA, panelShade(mid)));
    }
    strokeCircle(o, 110.0f, 2.5f, scheme.trim);

    // Rim lights alternate six times a second.
    const int64_t e = floorToInt(6.0f * time);
    for (int32_t t = 0; t < 28; ++t) {
        const Vec2 p = onCircle(o, 111.0f, kTwoPi * static_cast<float>(t) / 28.0f + turn);
        if ((t + e) & 1) {
            lights.bulb(p, 2.0f, 0xff30506au);
        } else {
            lights.bulb(p, 2.6f, kBulbColour);
            lights.glow(p, 14.0f, withAlpha(kBulbColour, 0.4f));
        }
    }

    const float v = std::sin(4.0f * time);
    fillTriangle(Vec2{o.x, o.y - 3.0f}, Vec2{o.x, o.y + 3.0f}, Vec2{o.x + 20.0f + 2.0f * v, o.y + 3.0f * v}, scheme.stripeA);
    fillCircle(o, 6.0f, 0xff40a0c9u);
    fillCircle(Vec2{o.x - 1.5f, o.y - 1.5f}, 2.5f, scaleColor(0xff40a0c9u, 1.4f));
    // The wide glow is queued rather than drawn, so it lands above the veil in drawUnderlay.
    lights.glow(o, 220.0f, withAlpha(kBulbColour, 0.07f));
}

}  // namespace art::carnival
