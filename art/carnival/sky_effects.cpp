// How the ambient effects look: fireworks rising and bursting, balloons drifting over the
// fairground and the large balloon that now and then crosses the whole view.
#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

namespace carnival {

// Kind 1 has 28 rays and every other kind has 36.
int32_t fireworkRayCount(int32_t kind) { return kind == 1 ? 28 : 36; }

FireworkRay fireworkRay(const Firework& f, int32_t i, float b) {
    // The pattern of a burst comes from its seed, so every frame draws the same rays.
    auto unit = [&](int32_t k) { return hashUnit(hash3(k, f.seed & 0x7fff, f.seed)); };
    const int32_t n = fireworkRayCount(f.kind);
    FireworkRay ray;
    const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(n) + 0.15f * unit(i);
    // Kind 1 makes an even ring of reach 150. Kinds 2 and 0 add a hashed share of 50 or 70 to a
    // base of 95 or 100.
    ray.reach = f.kind == 1 ? 150.0f : f.kind == 2 ? 95.0f + 50.0f * unit(i + 40) : 100.0f + 70.0f * unit(i + 40);
    // Tilt acts as though the ray leans out of the screen. It shortens the drawn length by sqrt(1
    // − tilt²) and is fed into the thickness in drawFirework.
    ray.tilt = f.kind == 1 ? 0.0f : 2.0f * unit(i + 80) - 1.0f;
    // The rays open over the first second, fast at first.
    const float open = 1.0f - clamp01(std::min(b, 1.0f));
    const float length = std::sqrt(1.0f - ray.tilt * ray.tilt) * ray.reach * (1.0f - open * open);
    // Only the outer part of each ray is drawn, from 55% of its length for kind 2 and from 72% for
    // the others.
    const float start = f.kind == 2 ? 0.55f : 0.72f;
    const Vec2 dir{std::cos(angle), std::sin(angle)};
    const Vec2 burst{f.burstX, f.burstY};
    ray.from = along(burst, dir, start * length);
    ray.to = along(burst, dir, length);
    if (f.kind == 2)
        ray.colour = 0xff70c8ffu;
    else if (f.kind == 0 && (i & 1))
        ray.colour = bulbPalette((f.seed >> 3) % 5);
    else
        ray.colour = f.colour;
    ray.twinkle = 1.0f;
    // After 1.1 s the twinkle hash is re-keyed 14 times a second, so each kind-0 ray flips between
    // full and 0.15 brightness.
    if (f.kind == 0 && b > 1.1f)
        ray.twinkle = hashUnit(hash3(i, static_cast<int32_t>(14.0f * b), f.seed)) > 0.4f ? 1.0f : 0.15f;
    return ray;
}

void drawFirework(const Firework& f) {
    const Vec2 launch{f.launchX, f.launchY};
    const Vec2 burst{f.burstX, f.burstY};
    if (f.age < f.rise) {
        // The head eases to a stop: c = 1 − (1 − age/rise)², so halfway through the rise c is
        // 0.75.
        const float k = 1.0f - clamp01(f.age / f.rise);
        const float c = 1.0f - k * k;
        const Vec2 head = along(launch, sub(burst, launch), c);
        drawLine(launch, head, 2.0f, withAlpha(0xff90a0b0u, (1.0f - c / 2.0f) * 0.3f));
        drawGlow(head, 10.0f + 10.0f * c, withAlpha(0xff90d8ffu, 0.6f));
        fillCircle(head, 1.6f + 1.4f * c, 0xffc8f0ffu);
        return;
    }
    // b is the time since the burst. e fades the burst quadratically over 2.4 s; at b = 1.2, d is
    // 0.5 and e is 0.25.
    const float b = f.age - f.rise;
    const float d = clamp01(b / 2.4f);
    const float e = (1.0f - d) * (1.0f - d);
    // A bright flash shows for only the first 0.3 s.
    if (b < 0.3f) drawGlow(burst, 170.0f, withAlpha(f.colour, (1.0f - b / 0.3f) * 0.75f));
    drawGlow(burst, 320.0f, withAlpha(f.colour, 0.12f * e));
    const int32_t n = fireworkRayCount(f.kind);
    for (int32_t i = 0; i < n; ++i) {
        const FireworkRay ray = fireworkRay(f, i, b);
        // Tilted rays are drawn thicker or thinner by up to 30%, and all rays thin by 40% as d
        // reaches 1.
        const float thickness = (0.3f * ray.tilt + 1.0f) * (1.0f - 0.4f * d);
        drawLine(ray.from, ray.to, 2.0f * thickness, withAlpha(ray.colour, 0.8f * e * ray.twinkle));
        fillCircle(ray.to, 2.2f * thickness, withAlpha(lerpColor(ray.colour, kWhite, 0.55f), e * ray.twinkle));
    }
}

}  // namespace carnival

void CarnivalArt::drawDriftingBalloons() const {
    for (const Balloon& b : balloons) {
        // Alpha fades in over the first 2/3 s, fades out over the last 2 s of life, and is scaled
        // by fade.
        const float alpha = clamp01(1.5f * b.age) * clamp01((b.life - b.age) / 2.0f) * clamp01(b.fade);
        // The radius grows from 5.5 at birth to 9.9 at the end of life.
        const float radius = (0.8f * b.age / b.life + 1.0f) * 5.5f;
        // The string trails against the way the balloon drifts.
        const Vec2 velocity{std::sin(0.8f * b.age + b.phase) * 6.0f + 9.0f, std::cos(0.6f * b.age + b.phase) * 6.0f};
        const Vec2 dir = normalizeVec2(velocity);
        drawBalloon(Vec2{b.x, b.y}, radius, scaleColor(b.colour, 0.85f), alpha, Vec2{-dir.x, -dir.y});
    }
}

void CarnivalArt::drawCrossingBalloon() const {
    const CrossingBalloon& c = crossingBalloon;
    if (!c.active) return;
    const Vec2 dir = normalizeVec2(Vec2{c.vx, c.vy});
    const float bob = 6.0f * std::sin(1.7f * c.age);
    // The bob moves the balloon sideways to its course, up to 6 units either way.
    const Vec2 centre{c.x - dir.y * bob, c.y + dir.x * bob};
    // Alpha ramps from 0 to 0.8 over the first second of the crossing.
    drawBalloon(centre, 10.0f, c.colour, 0.8f * clamp01(c.age), Vec2{-dir.x, -dir.y});
}

}  // namespace art
