// The signs and effects several parts of the lab share: electric bolts, the biohazard and
// radiation signs, and yellow-and-black hazard stripes.
#include <cmath>

#include "art/lab/lab_art_class.h"

namespace art {

void LabArt::drawBolt(Vec2 from, Vec2 to, uint32_t seed, Color color) {
    const Vec2 span = sub(to, from);
    const float len = std::sqrt(span.x * span.x + span.y * span.y);
    if (!(len >= 1.0f)) return;
    const Vec2 across{-span.y / len, span.x / len};
    const Color glow = withAlpha(color, 0.4f);
    const Color core = withAlpha(kWhite, 0.85f);
    Vec2 previous = from;
    for (int32_t i = 1; i <= 6; ++i) {
        // The last point carries no offset, so the bolt ends exactly on its target.
        const float offset =
            i == 6 ? 0.0f : (low16Unit(hash3(i, static_cast<int32_t>(seed & 0xFFFFu), 2604)) - 0.5f) * len * 0.4f;
        const float k = static_cast<float>(i) / 6.0f;
        const Vec2 point{from.x + span.x * k + offset * across.x, from.y + span.y * k + offset * across.y};
        drawLine(previous, point, 3.5f, glow);
        drawLine(previous, point, 1.3f, core);
        previous = point;
    }
}

void LabArt::drawBiohazardSymbol(Vec2 centre, float r, Color a, Color b) {
    Vec2 dirs[3];
    for (int32_t k = 0; k < 3; ++k) {
        const float angle = static_cast<float>(k) * kTwoPi / 3.0f - kPi * 0.5f;  // the first blade points up
        dirs[k] = Vec2{std::cos(angle), std::sin(angle)};
    }
    for (const Vec2& d : dirs) fillCircle(add(centre, mul(d, 0.45f * r)), 0.45f * r, a);
    for (const Vec2& d : dirs) fillCircle(add(centre, mul(d, 0.68f * r)), 0.3f * r, b);
    strokeCircle(centre, 0.3f * r, 0.14f * r, a);
    fillCircle(centre, 0.13f * r, b);
}

void LabArt::drawRadiationSymbol(Vec2 centre, float r, Color a, Color b) {
    fillPie(centre, r, -120.0f, -60.0f, 5, a);
    fillPie(centre, r, 0.0f, 60.0f, 5, a);
    fillPie(centre, r, 120.0f, 180.0f, 5, a);
    fillCircle(centre, 0.34f * r, b);
    fillCircle(centre, 0.2f * r, a);
}

void LabArt::drawHazardStripes(float x, float y, float w, float h, float alpha) {
    fillRect(x, y, w, h, withAlpha(0xff2ab4d9u, alpha));
    const Color dark = withAlpha(0xff0f1415u, alpha);
    // 4-unit stripes at 45 degrees every 9 units along the long side, each wholly inside the band.
    if (w >= h) {
        for (float o = 1.0f; o + h + 4.0f <= w; o += 9.0f)
            fillQuad(Vec2{x + o, y + h}, Vec2{x + o + 4.0f, y + h}, Vec2{x + o + 4.0f + h, y}, Vec2{x + o + h, y}, dark);
    } else {
        for (float o = 1.0f; o + w + 4.0f <= h; o += 9.0f)
            fillQuad(Vec2{x, y + o}, Vec2{x, y + o + 4.0f}, Vec2{x + w, y + o + 4.0f + w}, Vec2{x + w, y + o + w}, dark);
    }
}

}  // namespace art
