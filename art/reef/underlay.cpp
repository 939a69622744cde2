// The deep water under the level and, far below it, the sea bed: rocks, wrecks, coral heads, kelp
// and circling bait fish on a plane seen at half scale about the camera, so it scrolls at half the
// level's speed. The void tiles are translucent, so this shows through the open sea.
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

constexpr float kBedCell = 300.0f;
constexpr Color kShadow = 0xFF110801u;

// A sea-bed point (ax, ay) as seen from above at the given scale about the camera.
inline Vec2 seen(Vec2 camera, float ax, float ay, float scale) {
    return Vec2{(ax - camera.x) * scale + camera.x, (ay - camera.y) * scale + camera.y};
}

void drawRockCluster(Vec2 p, uint32_t m) {
    for (int32_t j = 0; j < 3; ++j) {
        const Vec2 c{p.x + 60.0f * (hashUnit(m, j + 2) - 0.5f), p.y + 30.0f * (hashUnit(m, j + 5) - 0.5f)};
        fillCircle(c, 0.5f * (26.0f + 22.0f * hashUnit(m, j + 8)), withAlpha(0xFF4E3A0Eu, 0.35f));
    }
}

void drawWreck(Vec2 p, uint32_t m) {
    const float th = kTwoPi * hashUnit(m, 2);
    const Vec2 f = dir(th);
    const Vec2 s{-f.y, f.x};
    // The float just above 27, as the hull was measured.
    constexpr float kBowStart = 27.000002f;
    auto at = [&](float a, float b) { return Vec2{p.x + f.x * a + s.x * b, p.y + f.y * a + s.y * b}; };
    constexpr Color kHull = 0xFF3A2C0Au;
    fillQuad(at(-45.0f, 13.0f), at(kBowStart, 13.0f), at(kBowStart, -13.0f), at(-45.0f, -13.0f), kHull);
    fillTriangle(at(kBowStart, 13.0f), at(45.0f, 0.0f), at(kBowStart, -13.0f), kHull);
    for (int32_t i = 0; i < 6; ++i) {
        const float o = 45.0f * (0.8f - 0.26f * static_cast<float>(i));
        drawLine(at(-o, 13.0f), at(-o, -13.0f), 2.0f, 0xFF483812u);
    }
    drawLine(p, at(8.0f, 40.5f), 3.0f, 0xFF40300Cu);
}

void drawCoralHead(Vec2 p, Vec2 anchor, Vec2 camera, uint32_t m) {
    const float w = 45.0f + 50.0f * hashUnit(m, 2);
    const float b = 0.57f + 0.08f * hashUnit(m, 4);
    fillCircle(Vec2{p.x + 0.2025f * w, p.y + 0.27f * w}, 0.275f * w, withAlpha(kShadow, 0.45f));
    for (int32_t i = 0; i < 5; ++i) {
        const float g = 0.25f * static_cast<float>(i);
        const Color tier = lerpColor(0xFF261A04u, 0xFF3E3010u, g);
        const float q = (b - 0.5f) * g + 0.5f;
        const float ring = (1.0f - 0.5f * g) * 0.35f * w;
        const float blob = (0.62f - 0.25f * g) * w;
        for (int32_t j = 0; j < 3; ++j) {
            const float a = kTwoPi * hashUnit(m, j + 10) + 0.6f * g;
            fillCircle(add(p, mul(dir(a), ring * q)), (0.8f + 0.4f * hashUnit(m, j + 20)) * blob * q, tier);
        }
    }
    const float cap = 0.3f * w * b;
    fillCircle(Vec2{p.x - 0.3f * cap, p.y - 0.3f * cap}, cap, 0xFF483A16u);
    for (int32_t j = 0; j < 3; ++j) {
        const Color polyp = lerpColor(coralColour(m >> (j + 3)), kSeaShade, 0.72f);
        fillCircle(add(p, mul(dir(kTwoPi * hashUnit(m, j + 5)), 0.7f * cap)), 3.0f, polyp);
    }
    // Satellites lie in the sea-bed plane, so they spread with its scale.
    for (int32_t l = 0; l < 4; ++l) {
        const float a = kTwoPi * hashUnit(m, l + 30);
        const float dist = (1.0f + 0.4f * hashUnit(m, l + 34)) * w;
        fillCircle(seen(camera, anchor.x + dist * std::cos(a), anchor.y + dist * std::sin(a), 0.5f),
                   0.5f * (8.0f + 10.0f * hashUnit(m, l + 38)), 0xFF302207u);
    }
}

void drawKelpClump(Vec2 anchor, Vec2 camera, uint32_t m, float t) {
    const int32_t stalks = static_cast<int32_t>(m % 6u) + 7;
    for (int32_t j = 0; j < stalks; ++j) {
        const float fj = static_cast<float>(j);
        const Vec2 root = seen(camera, anchor.x + 240.0f * (hashUnit(m, 3 * j + 5) - 0.5f),
                               anchor.y + 170.0f * (hashUnit(m, 3 * j + 6) - 0.5f), 0.5f);
        const float z = 0.57f + 0.08f * hashUnit(m, 3 * j + 7);
        const Vec2 tip{root.x + 7.0f * std::sin(0.5f * t + fj), root.y + 4.0f * std::cos(1.3f * fj + 0.4f * t)};
        fillCircle(Vec2{tip.x + 9.0f, tip.y + 12.0f}, 13.0f * z, withAlpha(kShadow, 0.3f));
        drawLine(root, tip, 2.6f * z, withAlpha(0xFF34360Cu, 0.8f));
        for (int32_t l = 0; l < 4; ++l) {
            const float fl = static_cast<float>(l);
            const float a = 1.7f * fl + fj + 0.2f * std::sin(0.6f * t + fl);
            fillCircle(add(tip, mul(dir(a), 8.0f * z)), (8.0f + 5.0f * hashUnit(m, j + l + 40)) * z,
                       lerpColor(0xFF353A0Cu, 0xFF3A4716u, hashUnit(m, j + l + 60)));
        }
    }
}

// Bait fish circling a point seen at 0.62 scale, nearer the surface than the rest of the bed.
void drawBaitBall(Vec2 anchor, Vec2 camera, uint32_t m, float t) {
    const Vec2 z = seen(camera, anchor.x, anchor.y, 0.62f);
    const float d = (m & 0x10u) != 0 ? -1.0f : 1.0f;
    for (int32_t i = 0; i < 28; ++i) {
        const float fi = static_cast<float>(i);
        const float a = 0.35f * t * d + 2.39996f * fi;
        const float rho = (1.0f + 0.15f * std::sin(0.7f * t + fi)) * (18.0f + 34.0f * hashUnit(m, i + 10));
        const Vec2 p{z.x + rho * std::cos(a), z.y + 0.7f * rho * std::sin(a)};
        const Vec2 swim = dir(a + d * kPi / 2.0f);
        drawLine(p, add(p, mul(swim, 3.0f)), 1.4f,
                 withAlpha(0xFFCCB87Fu, 0.25f + 0.25f * (0.5f * std::sin(3.0f * t + 1.7f * fi) + 0.5f)));
    }
}

}  // namespace

void ReefArt::drawUnderlay(const ArtView& view) {
    const VisibleArea& v = view.area;
    fillRectGradientV(v.x0, v.y0, v.x1 - v.x0, v.y1 - v.y0, 0xFF47320Au, 0xFF2F2005u);

    const Vec2 camera = view.cameraPosition;
    const float t = view.clock;
    const uint32_t seed = view.map->seed;
    // The view as seen in the sea-bed plane: twice its size, plus a margin for the features'
    // reach past their cell.
    const int32_t c0 = floorToInt(((v.x0 - camera.x) * 2.0f + camera.x - 200.0f) / kBedCell);
    const int32_t c1 = floorToInt(((v.x1 - camera.x) * 2.0f + camera.x + 200.0f) / kBedCell);
    const int32_t r0 = floorToInt(((v.y0 - camera.y) * 2.0f + camera.y - 200.0f) / kBedCell);
    const int32_t r1 = floorToInt(((v.y1 - camera.y) * 2.0f + camera.y + 200.0f) / kBedCell);
    // Far features first, then the near ones over all of them.
    for (int32_t pass = 0; pass < 2; ++pass) {
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                const uint32_t m = cellHash(c, r, seed, 0xF100u);
                const uint32_t k = m % 12u;
                const Vec2 anchor{(static_cast<float>(c) + 0.2f + 0.6f * hashUnit(m, 0)) * kBedCell,
                                  (static_cast<float>(r) + 0.2f + 0.6f * hashUnit(m, 1)) * kBedCell};
                const Vec2 p = seen(camera, anchor.x, anchor.y, 0.5f);
                if (pass == 0) {
                    if (k == 5 || k == 6) drawRockCluster(p, m);
                    else if (k == 7 && (m & 0x300u) == 0) drawWreck(p, m);
                } else {
                    if (k <= 1) drawCoralHead(p, anchor, camera, m);
                    else if (k <= 4) drawKelpClump(anchor, camera, m, t);
                    else if (k == 8) drawBaitBall(anchor, camera, m, t);
                }
            }
        }
    }
}

}  // namespace art
