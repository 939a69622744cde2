// The big top: a striped circus tent, a stadium of two half circles of radius 150 around two king
// poles 144 apart, with an entrance at the front and strings of lights from the pole tops.
#include "art/carnival/carnival_internal.h"

namespace art::carnival {

void drawBigTop(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h) {
    const float time = view.clock;
    const float cx = anchor.x + 234.8f;
    const float cy = anchor.y + 228.8f;
    const Vec2 right{cx + 72.0f, cy};
    const Vec2 left{cx - 72.0f, cy};
    const StripeScheme& scheme = kStripeSchemes[(h >> 9) & 1u];

    // The outline: the right half circle top to bottom, then the left one bottom to top.
    Vec2 outline[22];
    for (int32_t k = 0; k <= 10; ++k) {
        const float qr = kPi * static_cast<float>(k) / 10.0f - kPi / 2.0f;
        const float ql = kPi * static_cast<float>(k) / 10.0f + kPi / 2.0f;
        outline[k] = Vec2{right.x + 150.0f * std::cos(qr), right.y + 150.0f * std::sin(qr)};
        outline[11 + k] = Vec2{left.x + 150.0f * std::cos(ql), left.y + 150.0f * std::sin(ql)};
    }

    drawGlow(Vec2{cx + 25.2f, cy + 31.2f}, 345.0f, withAlpha(kBulbColour, 0.07f));

    // The shadow of the eaves at height 46 and of the pole tops at 170.
    Vec2 shadow[46];
    for (int32_t k = 0; k < 22; ++k) {
        shadow[k] = outline[k];
        shadow[22 + k] = Vec2{outline[k].x + 19.32f, outline[k].y + 23.92f};
    }
    shadow[44] = Vec2{left.x + 71.4f, left.y + 88.4f};
    shadow[45] = Vec2{right.x + 71.4f, right.y + 88.4f};
    fillConvexHull(shadow, 46, kShadowColour);

    for (int32_t k = 0; k <= 20; k += 2) {
        const Vec2 pole = k <= 10 ? right : left;
        const Vec2 peg = along(outline[k], normalizeVec2(sub(outline[k], pole)), 34.0f);
        drawLine(outline[k], peg, 1.0f, withAlpha(kStringColour, 0.35f));
        fillRect(peg.x - 1.5f, peg.y - 1.5f, 3.0f, 3.0f, 0xff1e2a3au);
    }

    // The entrance below the tent's front.
    fillRect(cx - 15.4f, cy + 157.6f, 56.0f, 46.0f, kShadowColour);
    for (int32_t l = 0; l < 4; ++l)
        fillRect(cx - 28.0f + 14.0f * static_cast<float>(l), cy + 142.0f, 14.0f, 46.0f,
                 scaleColor((l & 1) ? scheme.stripeB : scheme.stripeA, 0.7f));
    fillRectGradientV(cx - 28.0f, cy + 142.0f, 56.0f, 46.0f, withAlpha(kBlack, 0.0f), withAlpha(kBlack, 0.3f));
    fillRect(cx - 28.0f, cy + 186.0f, 56.0f, 2.0f, scheme.trim);
    lights.glow(Vec2{cx, cy + 212.0f}, 80.0f, withAlpha(kBulbColour, 0.3f));

    // The round ends of the roof, panel by panel.
    for (int32_t m = 0; m < 10; ++m) {
        const Color stripe = (m & 1) ? scheme.stripeB : scheme.stripeA;
        const float q = (static_cast<float>(m) + 0.5f) * kPi / 10.0f - kPi / 2.0f;
        fillTriangle(right, outline[m], outline[m + 1], scaleColor(stripe, panelShade(q)));
        fillTriangle(left, outline[11 + m], outline[12 + m], scaleColor(stripe, panelShade(q + kPi)));
    }
    // The middle of the roof between the poles: the slope facing down and the one facing up.
    for (int32_t k = 0; k < 5; ++k) {
        const float t0 = static_cast<float>(k) / 5.0f;
        const float t1 = static_cast<float>(k + 1) / 5.0f;
        const Color stripe = (k & 1) ? scheme.stripeA : scheme.stripeB;
        const Vec2 lowEdge = sub(outline[11], outline[10]);
        const Vec2 highEdge = sub(outline[0], outline[21]);
        fillQuad(along(right, sub(left, right), t0), along(right, sub(left, right), t1), along(outline[10], lowEdge, t1),
                 along(outline[10], lowEdge, t0), scaleColor(stripe, kShadeFacingDown));
        fillQuad(along(left, sub(right, left), t0), along(left, sub(right, left), t1), along(outline[21], highEdge, t1),
                 along(outline[21], highEdge, t0), scaleColor(stripe, kShadeFacingUp));
    }
    drawLine(left, right, 2.0f, withAlpha(kWhite, 0.12f));
    for (int32_t k = 0; k < 22; ++k) drawLine(outline[k], outline[(k + 1) % 22], 2.0f, scheme.trim);

    // Light strings from the pole tops, chasing at five steps a second.
    const int64_t step = floorToInt(5.0f * time);
    for (int32_t i = 0; i < 8; ++i) {
        const Vec2 pole = i < 4 ? right : left;
        const float angle = i < 4 ? -1.3194689f + 0.28f * kPi * static_cast<float>(i) : 1.8221238f + 0.28f * kPi * static_cast<float>(i - 4);
        const Vec2 dir{std::cos(angle), std::sin(angle)};
        drawLine(pole, along(pole, dir, 196.0f), 1.0f, 0xff24181eu);
        const Color colour = kBulbPalette[i % 5];
        for (int32_t m = 0; m < 10; ++m) {
            const Vec2 p = along(pole, dir, 196.0f * (static_cast<float>(m) + 0.7f) / 10.7f);
            if (wrapIndex(i + m - step, 3) == 0) {
                lights.bulb(p, 2.6f, colour);
                lights.glow(p, 14.0f, withAlpha(colour, 0.4f));
            } else {
                lights.bulb(p, 2.0f, scaleColor(colour, 0.35f));
            }
        }
    }

    for (int32_t j = 0; j < 2; ++j) {
        const Vec2 p = j == 0 ? left : right;
        const float v = std::sin(4.0f * time + static_cast<float>(h % 9u) + 1.9f * static_cast<float>(j));
        fillTriangle(Vec2{p.x, p.y - 4.0f}, Vec2{p.x, p.y + 4.0f}, Vec2{p.x + 26.0f + 3.0f * v, p.y + 4.0f * v}, scheme.trim);
        fillCircle(p, 4.5f, 0xff40a0c9u);
    }
    lights.glow(Vec2{cx, cy}, 260.0f, withAlpha(scheme.stripeA, 0.05f));
}

}  // namespace art::carnival
