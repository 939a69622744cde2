// The Ferris wheel: an upright wheel of radius 150 whose hub stands 184 units high. Seen from
// above it is a narrow band; its round shape shows in the shadow it casts.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

namespace {

constexpr float kRadius = 150.0f;
constexpr Color kFrame = 0xff80505au;
constexpr Color kFrameDark = 0xff42272eu;

struct Wheel {
    Vec2 d;      // along the wheel's plane
    Vec2 n;      // across it
    float angle; // of the plane
    Vec2 base;   // foot of the hub
    Vec2 hubShadow;
    float turn;
    float time;
    uint32_t h;

    // The shadow of the rim point at angle q.
    Vec2 rimShadow(float q) const {
        return along(along(base, d, kRadius * std::cos(q)), kShadowSlope, kWheelHubHeight - kRadius * std::sin(q));
    }
};

void drawGondola(const Wheel& w, CarnivalLights& lights, int32_t j, float z) {
    static constexpr Color kColours[4] = {0xff38248au, 0xff58541eu, 0xff3a84a8u, 0xff782c4eu};
    // Higher gondolas are nearer the eye and drawn larger.
    const float s = (z - 16.0f) / 900.0f + 1.0f;
    const float fj = static_cast<float>(j);
    const Vec2 m = along(w.base, w.d, 2.5f * std::sin(1.1f * w.time + 0.9f * fj) + kRadius * std::cos(kTwoPi * fj / 12.0f + w.turn));
    const Color g = kColours[j % 4];
    fillRotatedRect(m, 15.0f * s, 17.0f * s, w.angle, scaleColor(g, 0.55f));
    fillRotatedRect(Vec2{m.x - s, m.y - s}, 12.0f * s, 14.0f * s, w.angle, scaleColor(g, 0.95f));
    fillCircle(m, 1.6f * s, 0xff40a0c9u);
    if (((w.h % 5u) + 7u * static_cast<uint32_t>(j)) % 5u == 0) lights.glow(m, 16.0f, withAlpha(kBulbColour, 0.25f));
}

}  // namespace

GondolaOrder orderGondolas(float turn) {
    GondolaOrder order;
    for (int32_t j = 0; j < kGondolas; ++j) {
        const float q = kTwoPi * static_cast<float>(j) / 12.0f + turn;
        const float z = kWheelHubHeight - kRadius * std::sin(q);
        // Insertion keeps equal heights in index order.
        int32_t at = j;
        while (at > 0 && order.height[at - 1] > z) {
            order.height[at] = order.height[at - 1];
            order.index[at] = order.index[at - 1];
            --at;
        }
        order.height[at] = z;
        order.index[at] = j;
    }
    order.belowHub = 0;
    while (order.belowHub < kGondolas && order.height[order.belowHub] < kWheelHubHeight) ++order.belowHub;
    return order;
}

void drawFerrisWheel(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h) {
    Wheel w;
    w.d = (h & 8u) ? Vec2{0.0f, 1.0f} : Vec2{1.0f, 0.0f};
    w.n = Vec2{-w.d.y, w.d.x};
    w.angle = std::atan2(w.d.y, w.d.x);
    // The foot of the hub sits so that the middle of the shadow falls on the cell's centre.
    w.base = Vec2{anchor.x + 217.496f, anchor.y + 207.376f};
    w.hubShadow = Vec2{w.base.x + 77.28f, w.base.y + 95.68f};
    w.time = view.clock;
    w.turn = static_cast<float>(h % 100u) + 0.09f * w.time;
    w.h = h;
    const int32_t phase = truncToInt(w.time / 7.0f);
    const Color wheelColour = bulbPalette(phase);
    const Vec2 b = w.base;
    const Vec2 s = w.hubShadow;

    drawGlow(s, 225.0f, withAlpha(lerpColor(kBulbColour, wheelColour, 0.4f), 0.1f));

    // Shadows: the rim and its inner ring, the spokes, the A-frame and the gondolas.
    for (int32_t k = 0; k < 48; ++k) {
        const Vec2 p0 = w.rimShadow(kTwoPi * static_cast<float>(k) / 48.0f);
        const Vec2 p1 = w.rimShadow(kTwoPi * static_cast<float>(k + 1) / 48.0f);
        drawLine(p0, p1, 4.0f, kShadowColour);
        drawLine(along(s, sub(p0, s), 0.62f), along(s, sub(p1, s), 0.62f), 2.0f, kShadowColour);
    }
    for (int32_t k = 0; k < 16; ++k)
        drawLine(s, w.rimShadow(kTwoPi * static_cast<float>(k) / 16.0f + w.turn), 1.6f, kShadowColour);
    for (const float l : {-1.0f, 1.0f})
        for (const float m : {-1.0f, 1.0f})
            drawLine(along(along(b, w.d, 128.0f * m), w.n, 19.0f * l), along(s, w.n, 19.0f * l), 3.0f, kShadowColour);
    for (int32_t j = 0; j < kGondolas; ++j) {
        const float q = kTwoPi * static_cast<float>(j) / 12.0f + w.turn;
        const float swing = 2.5f * std::sin(0.9f * static_cast<float>(j) + 1.1f * w.time);
        const Vec2 c = along(along(b, w.d, swing + kRadius * std::cos(q)), kShadowSlope, kWheelHubHeight - kRadius * std::sin(q) - 16.0f);
        fillRotatedRect(c, 15.0f, 17.0f, w.angle, kShadowColour);
    }

    // The platform with its planks and rails.
    fillRotatedRect(b, 86.0f, 66.0f, w.angle, 0xff20141eu);
    fillRotatedRect(b, 82.0f, 62.0f, w.angle, 0xff30222eu);
    for (int32_t m = -3; m <= 3; ++m) {
        const Vec2 c = along(b, w.d, 11.0f * static_cast<float>(m));
        drawLine(along(c, w.n, -31.0f), along(c, w.n, 31.0f), 1.0f, 0xff261a24u);
    }
    for (const float k : {-1.0f, 1.0f})
        drawLine(along(along(b, w.d, -41.0f), w.n, 31.0f * k), along(along(b, w.d, 41.0f), w.n, 31.0f * k), 2.0f,
                 scaleColor(0xff40a0c9u, 0.7f));

    // The ticket booth.
    const Vec2 t = along(along(b, w.d, 74.0f), w.n, 60.0f);
    fillRotatedRect(Vec2{t.x + 6.72f, t.y + 8.32f}, 26.0f, 22.0f, w.angle, kShadowColour);
    fillRotatedRect(t, 26.0f, 22.0f, w.angle, 0xff22184au);
    fillRotatedRect(Vec2{t.x - 1.5f, t.y - 1.5f}, 20.0f, 16.0f, w.angle, 0xff32246au);
    lights.glow(along(t, w.n, 18.0f), 46.0f, withAlpha(kBulbColour, 0.25f));

    // Supports: legs from four feet to the hub, a brace on each side, the axle across.
    for (const float k : {-1.0f, 1.0f}) {
        const Vec2 g = mul(w.n, 19.0f * k);
        for (const float m : {-1.0f, 1.0f}) {
            const Vec2 foot = add(along(b, w.d, 128.0f * m), g);
            fillCircle(foot, 4.5f, 0xff20141au);
            drawLine(foot, add(b, g), 5.0f, kFrameDark);
        }
        drawLine(add(along(b, w.d, -70.4f), g), add(along(b, w.d, 70.4f), g), 2.0f, kFrameDark);
    }
    drawLine(along(b, w.n, -22.0f), along(b, w.n, 22.0f), 6.0f, kFrame);

    // Gondolas below the hub go under the rim, the others over it.
    const GondolaOrder order = orderGondolas(w.turn);
    for (int32_t i = 0; i < order.belowHub; ++i) drawGondola(w, lights, order.index[i], order.height[i]);

    drawLine(along(along(b, w.d, -kRadius), w.n, -12.0f), along(along(b, w.d, kRadius), w.n, -12.0f), 3.0f, kFrame);
    drawLine(along(along(b, w.d, -kRadius), w.n, 12.0f), along(along(b, w.d, kRadius), w.n, 12.0f), 3.0f,
             scaleColor(kFrame, 0.75f));
    for (int32_t i = 0; i < 16; ++i) {
        const float q = kTwoPi * static_cast<float>(i) / 16.0f + w.turn;
        const Vec2 c = along(b, w.d, kRadius * std::cos(q));
        const bool above = kRadius * std::sin(q) < 0.0f;
        drawLine(along(c, w.n, -12.0f), along(c, w.n, 12.0f), above ? 2.2f : 1.4f, above ? kFrame : kFrameDark);
    }

    for (int32_t i = order.belowHub; i < kGondolas; ++i) drawGondola(w, lights, order.index[i], order.height[i]);
    fillCircle(b, 9.0f, kFrame);
    lights.bulb(b, 4.0f, kBulbColour);
    lights.glow(b, 50.0f, withAlpha(kBulbColour, 0.3f));

    // Rim lights chase round the wheel, on both rims.
    for (int32_t f = 0; f < 36; ++f) {
        const float q = kTwoPi * static_cast<float>(f) / 36.0f + w.turn;
        const Color colour = bulbPalette((f % 3 == 0 ? 1 : 0) + static_cast<int64_t>(phase));
        const float a = std::sin(0.7f * static_cast<float>(f) - 4.0f * w.time);
        const bool above = kRadius * std::sin(q) < 0.0f;
        const Vec2 c = along(b, w.d, kRadius * std::cos(q));
        for (const float k : {-1.0f, 1.0f}) {
            const Vec2 p = along(c, w.n, 12.0f * k);
            if (a > 0.1f) {
                if (above)
                    lights.bulb(p, 2.8f, colour);
                else
                    lights.bulb(p, 2.2f, scaleColor(colour, 0.6f));
                lights.glow(p, 13.0f, withAlpha(colour, a * (above ? 0.45f : 0.2f)));
            } else {
                lights.bulb(p, 2.0f, scaleColor(colour, 0.3f));
            }
        }
    }
    lights.glow(b, 210.0f, withAlpha(wheelColour, 0.05f));
}

}  // namespace art::carnival
