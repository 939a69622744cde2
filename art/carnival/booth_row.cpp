// The booth row: four market booths side by side under striped awnings with chasing marquees.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

void drawBoothRow(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h) {
    const float y = anchor.y + 196.0f;
    auto boothX = [&](int32_t j) { return anchor.x + 22.0f + 122.0f * static_cast<float>(j); };
    // All shadows first, so that no booth's shadow falls over its neighbour.
    for (int32_t j = 0; j < 4; ++j) fillRect(boothX(j) + 16.8f, y + 20.8f, 110.0f, 84.0f, kShadowColour);
    const int64_t step = floorToInt(8.0f * view.clock);
    for (int32_t j = 0; j < 4; ++j) {
        const float x = boothX(j);
        const StripeScheme& scheme = kStripeSchemes[(h + static_cast<uint32_t>(j)) % 3u];
        drawGlow(Vec2{x + 55.0f, y + 110.0f}, 70.0f, withAlpha(kBulbColour, 0.1f));
        fillRect(x, y, 110.0f, 52.0f, 0xff18101au);
        fillRect(x, y, 110.0f, 26.0f, 0xff201824u);
        fillRect(x, y + 25.0f, 110.0f, 2.0f, 0xff28202eu);
        for (int32_t k = 0; k < 11; ++k)
            fillRect(x + 10.0f * static_cast<float>(k), y + 52.0f, 10.0f, 32.0f,
                     scaleColor((k & 1) ? scheme.stripeB : scheme.stripeA, kShadeFacingDown));
        fillRectGradientV(x, y + 52.0f, 110.0f, 32.0f, withAlpha(kBlack, 0.0f), withAlpha(kBlack, 0.25f));
        for (int32_t l = 0; l < 11; ++l)
            fillPie(Vec2{x + 10.0f * (static_cast<float>(l) + 0.5f), y + 84.0f}, 5.0f, 0.0f, 180.0f, 6,
                    scaleColor((l & 1) ? scheme.stripeB : scheme.stripeA, 0.6f));
        fillRect(x, y + 51.0f, 110.0f, 2.0f, scheme.trim);
        // The marquee chases at eight steps a second, continuing from booth to booth.
        for (int32_t m = 0; m < 9; ++m) {
            const Vec2 p{x + 7.0f + 12.0f * static_cast<float>(m), y + 82.0f};
            if (wrapIndex(9 * j + m - step, 3) == 0) {
                lights.bulb(p, 2.6f, kBulbColour);
                lights.glow(p, 14.0f, withAlpha(kBulbColour, 0.4f));
            } else {
                lights.bulb(p, 2.0f, 0xff30506au);
            }
        }
        lights.glow(Vec2{x + 55.0f, y + 114.0f}, 80.0f, withAlpha(kBulbColour, 0.14f));
    }
}

}  // namespace art::carnival
