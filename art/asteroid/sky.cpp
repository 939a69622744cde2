// Open space behind the asteroid, in screen points: three parallax layers of stars with a denser
// diagonal band, a slowly turning planet, a faint nebula band and sunlight from the top left.
// Whatever the ground and the installations cover hides it; where the ground frays out it shows.
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace asteroid;

namespace {

// Star cells a layer covers at most each way: 256 cells of the nearest grid span 17920 points,
// more than any screen, so this only bounds the loop for a camera at an absurd position.
constexpr int32_t kMaxStarCells = 256;

void drawStars(float w, float h, Vec2 camera, float clock) {
    for (int32_t layer = 0; layer < 3; ++layer) {
        const float fl = static_cast<float>(layer);
        const float k = 0.012f + 0.014f * fl;
        const float cell = 70.0f + 30.0f * fl;
        const float ox = k * camera.x;
        const float oy = k * camera.y;
        // Counted in 64 bits: near the ends of the int range the cell numbers wrap like hash3's.
        const int64_t row0 = static_cast<int64_t>(floorToInt(oy / cell)) - 1;
        const int64_t rows = std::clamp<int64_t>(floorToInt((h + oy) / cell) + 2 - row0, 0, kMaxStarCells);
        const int64_t col0 = static_cast<int64_t>(floorToInt(ox / cell)) - 1;
        const int64_t cols = std::clamp<int64_t>(floorToInt((w + ox) / cell) + 2 - col0, 0, kMaxStarCells);
        for (int64_t i = 0; i < rows; ++i) {
            const int32_t row = static_cast<int32_t>(static_cast<uint32_t>(row0 + i));
            for (int64_t j = 0; j < cols; ++j) {
                const int32_t col = static_cast<int32_t>(static_cast<uint32_t>(col0 + j));
                const uint32_t hv = hash3(col, row, 22434 + layer);
                const float q = static_cast<float>((hv >> 20) & 1023u) / 1023.0f;
                // More stars along the diagonal band where 0.35 col equals 0.8 row.
                const float band = 0.18f * (0.35f * static_cast<float>(col) - 0.8f * static_cast<float>(row));
                const float e = std::exp(-(band * band));
                const int32_t n = 1 + truncToInt(3.0f * q * e);
                for (int32_t m = 0; m < n; ++m) {
                    const uint32_t hm = (40503u * static_cast<uint32_t>(m) + 2654435761u) * hv;
                    const float sx = (static_cast<float>(col) + static_cast<float>((hm >> 2) & 1023u) / 1023.0f) * cell - ox;
                    const float sy = (static_cast<float>(row) + static_cast<float>((hm >> 12) & 1023u) / 1023.0f) * cell - oy;
                    float b = 0.25f + 0.55f * static_cast<float>(hm >> 22) / 1023.0f + 0.15f * fl;
                    if (hm % 7u == 0)
                        b *= 0.6f + 0.4f * std::sin(30.0f * static_cast<float>((hm >> 5) & 1023u) / 1023.0f + 2.0f * clock);
                    const Color color = hm % 5u == 0 ? 0xFFFFD4BFu : hm % 5u == 1 ? 0xFFC2E7FFu : kWhite;
                    const float size = layer == 2 && hm % 9u == 0 ? 2.2f : 1.3f;
                    fillRect(sx, sy, size, size, withAlpha(color, std::fmin(std::fmax(b, 0.0f), 1.0f)));
                }
            }
        }
    }
}

struct Continent {
    float longitude;
    float latitude;
    float size;
    uint32_t rgb;  // web order
};

constexpr Continent kContinents[8] = {
    {0.2f, 0.5f, 0.32f, 0x4E8A3Eu},  {0.6f, 0.2f, 0.26f, 0x8A7A4Au}, {1.4f, -0.3f, 0.3f, 0x4E8A3Eu},
    {2.1f, 0.35f, 0.36f, 0x6E8A48u}, {2.9f, -0.5f, 0.22f, 0x8A7A4Au}, {3.7f, 0.25f, 0.3f, 0x4E8A3Eu},
    {4.6f, -0.2f, 0.34f, 0x6E8A48u}, {5.4f, 0.55f, 0.24f, 0x8A7A4Au},
};

}  // namespace

void AsteroidArt::drawUnderlay(const ArtView& view) {
    resetTransform();
    const float w = view.screenCentre.x * 2.0f;
    const float h = view.screenCentre.y * 2.0f;
    const Vec2 cam = view.cameraPosition;

    drawStars(w, h, cam, view.clock);

    // The planet drifts a little as the camera moves away from where the analysis saw it.
    const float r = 0.075f * h;
    const Vec2 p{planetPos.x * w - 0.03f * (cam.x - planetAnchor.x), planetPos.y * h - 0.03f * (cam.y - planetAnchor.y)};
    if (-3.0f * r < p.x && p.x < w + 3.0f * r && -3.0f * r < p.y && p.y < h + 3.0f * r) drawPlanet(p, r, view.clock);

    setBlendMode(BlendMode::Additive);
    // The band's horizontal wrap equals the glows' spacing, so it scrolls without a jump.
    const float ox = std::fmod(0.012f * cam.x, 239.2f);
    const float oy = 0.012f * cam.y;
    for (int32_t j = -6; j <= 6; ++j) {
        const float s = 260.0f * static_cast<float>(j);
        drawGlow(Vec2{0.5f * w + s * 0.92f - ox, 0.5f * h + s * 0.4f - 0.435f * ox - oy}, 230.0f, 0x0AD9A68Fu);
    }
    drawGlow(Vec2{-0.04f * w, -0.08f * h}, 0.6f * h, 0x14D0F1FFu);
    resetBlendMode();

    setViewTransform(Camera{view.screenCentre, view.cameraPosition, view.zoom});
}

void AsteroidArt::drawPlanet(Vec2 p, float r, float clock) {
    fillCircle(p, r, 0xFF964C1Cu);
    fillCircle(vsub(p, Vec2{0.15f * r, 0.15f * r}), 0.8f * r, 0xFFB06025u);

    // Only the near side shows; a shape just past the limb is drawn very narrow.
    for (const Continent& c : kContinents) {
        const float s = c.longitude + 0.02f * clock;
        if (std::cos(s) <= 0.05f) continue;
        const float size = c.size * r;
        fillEllipse(p.x + std::sin(s) * std::cos(c.latitude) * r, p.y - std::sin(c.latitude) * r, size * std::cos(s),
                    0.8f * size * std::cos(c.latitude), colorFromRgb(c.rgb, 255));
    }
    for (int32_t k = 0; k < 9; ++k) {
        const float fk = static_cast<float>(k);
        const float s = 0.7f * fk + 0.035f * clock;
        if (std::cos(s) <= 0.05f) continue;
        const float latitude = 0.8f * std::sin(2.3f * fk);
        const float size = (0.14f + 0.08f * std::sin(fk)) * r;
        fillEllipse(p.x + std::sin(s) * std::cos(latitude) * r, p.y - std::sin(latitude) * r, size * std::cos(s),
                    0.8f * size * std::cos(latitude), withAlpha(kWhite, 0.65f));
    }
    fillEllipse(p.x - 0.05f * r, p.y - 0.86f * r, 0.3f * r, 0.09f * r, withAlpha(kWhite, 0.85f));
    strokeCircle(p, 0.97f * r, 0.08f * r, withAlpha(0xFF3A1A0Au, 0.35f));
    // The night side leaves a lit crescent toward the upper left.
    fillCircle(vadd(p, Vec2{0.62f * r, 0.5f * r}), 1.04f * r, withAlpha(0xFF030101u, 0.93f));
    fillArc(p, 0.98f * r, 1.04f * r, 185.0f, 265.0f, withAlpha(0xFFFFD4A8u, 0.6f));
    setBlendMode(BlendMode::Additive);
    drawGlow(vsub(p, Vec2{0.25f * r, 0.2f * r}), 1.7f * r, 0x26FF7B3Du);
    resetBlendMode();
}

}  // namespace art
