// The reef's growths: brain coral, branching coral, anemones (with a clownfish now and then),
// sponge clusters and soft coral, shared by the walls and the plant props, and the chooser that
// puts one of nine growths on a wall top. Pure functions of their arguments.
#include <algorithm>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

// Angles passed to dir() in this file are written in degrees and turned into radians with this
// factor, while fillPie and fillArc take the same spans in degrees as written.
constexpr float kDegree = kPi / 180.0f;

// Draws a half fan spanning 200 to 340 degrees plus a sway. The sway is a sine of column, row and
// clock with an amplitude of 9 degrees, so neighbouring walls wave out of step. For example, col
// 0, row 0 and clock 0 give sway 0 and a span of exactly 200 to 340.
void drawSeaFan(const ArtView& view, int32_t col, int32_t row, Vec2 p, float k, float topHeight, Color c) {
    // Anchored near the lower edge of the wall's top whatever the position's y.
    const Vec2 foot{p.x, tileX(row) + topHeight - 5.0f};
    // The ribs stop at r - 1 so they stay inside the fan's edge.
    const float r = 13.0f * k;
    const float sway = 9.0f * std::sin(0.7f * static_cast<float>(col) + 1.1f * view.clock + 0.3f * static_cast<float>(row));
    // The shadow is offset by (2, 1.5) and drawn first so the fan covers all of it except its
    // lower right edge.
    fillPie(Vec2{foot.x + 2.0f, foot.y + 1.5f}, r, 200.0f + sway, 340.0f + sway, 10, black(0.22f));
    fillPie(foot, r, 200.0f + sway, 340.0f + sway, 10, withAlpha(scaleColor(c, 0.75f), 0.9f));
    const Color rib = scaleColor(c, 1.2f);
    // Ribs sit at 205 + 26i degrees (205, 231, 257, 283, 309, 335), inside the 200 to 340 span
    // whatever the sway, since both shift by the same amount.
    for (int32_t i = 0; i < 6; ++i)
        drawLine(foot, add(foot, mul(dir((205.0f + 26.0f * static_cast<float>(i) + sway) * kDegree), r - 1.0f)), 1.1f, rib);
    fillArc(foot, 0.55f * r, 0.55f * r + 1.1f, 205.0f + sway, 335.0f + sway, rib);
    fillCircle(foot, 2.2f, scaleColor(c, 0.45f));
}

// The disc's radius is k times 11, 12 or 13, taken from the hash's top bits modulo 3.
void drawDiscCoral(Vec2 p, float k, uint32_t h, Color c) {
    const float m = k * (11.0f + static_cast<float>((h >> 24) % 3u));
    fillCircle(Vec2{p.x + 2.5f, p.y + 3.0f}, m, black(0.3f));
    fillCircle(p, m, scaleColor(c, 0.7f));
    fillCircle(Vec2{p.x - 0.6f, p.y - 0.6f}, m - 1.5f, c);
    // Seven spokes reach to m - 2, just inside the lighter face of radius m - 1.5.
    for (int32_t i = 0; i < 7; ++i)
        drawLine(p, add(p, mul(dir(kTwoPi * static_cast<float>(i) / 7.0f + 0.3f), m - 2.0f)), 1.0f, scaleColor(c, 0.75f));
    fillCircle(p, 2.4f, lerpColor(c, kWhite, 0.3f));
}

}  // namespace

// Layers are drawn from back to front: the offset shadow, a dark rim of radius r, then a lighter
// face 1.4 smaller nudged up-left. The grooves and the highlight go on top.
void ReefArt::drawBrainCoral(Vec2 p, float r, Color c) {
    fillCircle(Vec2{p.x + 1.5f, p.y + 2.0f}, r, black(0.28f));
    fillCircle(p, r, scaleColor(c, 0.6f));
    fillCircle(Vec2{p.x - 0.8f, p.y - 0.8f}, r - 1.4f, c);
    // Three meandering grooves, shorter towards the top and bottom.
    const Color groove = scaleColor(c, 0.62f);
    for (int32_t i = -1; i <= 1; ++i) {
        const float fi = static_cast<float>(i);
        // Each groove's half-width shrinks with its distance from the middle: w is 0.72r for i = 0
        // and about 0.65r for i = ±1. The max keeps the root's argument non-negative.
        const float w = 0.72f * r * std::sqrt(std::max(1.0f - 0.18f * fi * fi, 0.0f));
        const float yi = p.y + 0.42f * r * fi;
        Vec2 previous{p.x - w, yi};
        for (int32_t j = 1; j <= 3; ++j) {
            // The sign flips with i + j, so each groove zigzags by 1.7 over three segments and
            // adjacent grooves start out of phase.
            const float s = ((i + j) & 1) != 0 ? -1.0f : 1.0f;
            const Vec2 next{p.x - w + 2.0f * w * static_cast<float>(j) / 3.0f, yi + 1.7f * s};
            drawLine(previous, next, 1.2f, groove);
            previous = next;
        }
    }
    fillCircle(Vec2{p.x - 0.38f * r, p.y - 0.42f * r}, 0.3f * r, white(0.14f));
}

// Four arms sit about a quarter turn apart, each turned by 1.1 times a hash value. Each arm forks
// at an elbow halfway out into a long tip measured from the centre and a short tip measured from
// the elbow.
void ReefArt::drawBranchCoral(Vec2 p, float s, Color c, uint32_t h) {
    const Color dark = scaleColor(c, 0.62f);
    const Color tip = lerpColor(c, kWhite, 0.35f);
    fillCircle(Vec2{p.x + 2.0f, p.y + 2.5f}, 0.6f * s, black(0.2f));
    for (int32_t i = 0; i < 4; ++i) {
        const float a = 1.1f * hashUnit(h, i) + static_cast<float>(i) * kPi / 2.0f;
        const Vec2 elbow = add(p, mul(dir(a), 0.5f * s));
        const Vec2 tipA = add(p, mul(dir(a + 0.3f), 0.95f * s));
        const Vec2 tipB = add(elbow, mul(dir(a - 0.8f), 0.42f * s));
        drawLine(p, elbow, 3.4f, dark);
        drawLine(elbow, tipA, 2.6f, c);
        drawLine(elbow, tipB, 2.2f, c);
        fillCircle(tipA, 1.6f, tip);
        fillCircle(tipB, 1.4f, tip);
    }
    // The hub is drawn last so it covers the roots of all four arms.
    fillCircle(p, 3.0f, dark);
}

// Anemones with a > 12 get 16 thicker tentacles, otherwise 11. Since drawReefFeature passes 10k,
// kind 5 is large only when k > 1.2.
void ReefArt::drawAnemone(Vec2 p, float a, Color c, float t, uint32_t h, bool withFish) {
    const Color tips = lerpColor(c, kWhite, 0.45f);
    fillCircle(Vec2{p.x + 1.5f, p.y + 2.5f}, 0.8f * a, black(0.25f));
    const bool large = a > 12.0f;
    const int32_t n = large ? 16 : 11;
    const float width = large ? 2.6f : 2.1f;
    const float tipRadius = large ? 1.7f : 1.3f;
    // One sway for every tentacle, so the whole anemone leans with the swell.
    const float w = 1.6f * std::sin(6.0f * hashUnit(h, 7) + 1.4f * t);
    for (int32_t i = 0; i < n; ++i) {
        const float fi = static_cast<float>(i);
        // Each tentacle's angle is its even share of the circle plus a hashed jitter and a small
        // wobble in time of its own, laid on top of the shared sway w.
        const float b = kTwoPi * fi / static_cast<float>(n) + 0.2f * hashUnit(h, i) + 0.12f * std::sin(0.5f * fi + 1.4f * t);
        const float length = a * (0.8f + 0.25f * hashUnit(h, i + 20));
        const Vec2 d = dir(b);
        const Vec2 end{p.x + length * d.x + w, p.y + length * d.y};
        // Tentacles start at 0.25a from the centre, inside the 0.38a disc drawn afterwards, which
        // hides their roots.
        drawLine(add(p, mul(d, 0.25f * a)), end, width, c);
        fillCircle(end, tipRadius, tips);
    }
    fillCircle(p, 0.38f * a, scaleColor(c, 0.55f));
    fillCircle(Vec2{p.x - 0.4f, p.y - 0.4f}, 0.3f * a, scaleColor(c, 1.15f));
    fillCircle(p, 0.1f * a, scaleColor(c, 0.3f));
    // Within this file no fish is requested, because drawReefFeature always passes false.
    if (!withFish) return;
    // The clownfish circles its anemone on an ellipse.
    const float d = kTwoPi * hashUnit(h, 31) + (0.9f + 0.4f * hashUnit(h, 30)) * t;
    const Vec2 f{p.x + 0.75f * a * std::cos(d), p.y + 0.55f * a * std::sin(d)};
    // The heading is a quarter turn ahead of the orbit angle, so the fish points roughly along its
    // path.
    const float e = d + kPi / 2.0f;
    drawFish(f, e, 8.0f, 0xFF2A7AF0u, 0.0f);
    constexpr Color kBand = 0xFFE8F0F4u;
    // q is perpendicular to the heading and 1.6 long. It gives one white band across the body and
    // a slightly shorter one 2.5 units behind.
    const Vec2 q{-1.6f * std::sin(e), 1.6f * std::cos(e)};
    drawLine(add(f, q), sub(f, q), 1.3f, kBand);
    const Vec2 g = sub(f, mul(dir(e), 2.5f));
    drawLine(add(g, mul(q, 0.9f)), sub(g, mul(q, 0.9f)), 1.1f, kBand);
}

// Three lobes sit about 2.1 radians apart at 0.45s from p. Each is a dark rim, a lighter face and
// a dark centre offset down-right.
void ReefArt::drawSpongeCluster(Vec2 p, float s, Color c, uint32_t h) {
    for (int32_t i = 0; i < 3; ++i) {
        const float a = 0.8f * hashUnit(h, i) + 2.1f * static_cast<float>(i);
        const Vec2 q = add(p, mul(dir(a), 0.45f * s));
        const float r = s * (0.34f + 0.14f * hashUnit(h, i + 3));
        fillCircle(Vec2{q.x + 1.2f, q.y + 1.6f}, r, black(0.25f));
        fillCircle(q, r, scaleColor(c, 0.72f));
        fillCircle(Vec2{q.x - 0.5f, q.y - 0.5f}, 0.82f * r, c);
        fillCircle(Vec2{q.x + 0.3f, q.y + 0.3f}, 0.45f * r, scaleColor(c, 0.28f));
    }
}

void ReefArt::drawSoftCoral(Vec2 p, float s, Color c, float t, uint32_t h) {
    // Five fronds fanning upward.
    for (int32_t i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        // Fronds spread (i - 2) × 0.42 radians, from -0.84 to 0.84, about -π/2, plus a hashed,
        // time-varying nod of up to 0.16.
        const float a = (fi - 2.0f) * 0.42f - kPi / 2.0f + 0.16f * std::sin(hashUnit(h, i) + 0.9f * fi + 1.3f * t);
        const Vec2 mid = add(p, mul(dir(a), 0.55f * s));
        // The outer half of each frond bends a further 0.25 sin(i + 1.3t) from the inner half.
        const Vec2 tip = add(mid, mul(dir(a + 0.25f * std::sin(fi + 1.3f * t)), 0.5f * s));
        drawLine(p, mid, 2.2f, scaleColor(c, 0.8f));
        drawLine(mid, tip, 1.6f, c);
        fillCircle(tip, 1.3f, lerpColor(c, kWhite, 0.4f));
    }
}

// Kinds 0 to 8 choose a growth and any other kind leaves bare rock. Brain and branch coral each
// own two kinds, so each is twice as likely as the others. The colour comes from the hash's bits
// from 12 up.
void ReefArt::drawReefFeature(const ArtView& view, int32_t col, int32_t row, uint32_t h, int32_t kind, Vec2 p, float k,
                              float topHeight) {
    const Color c = coralColour(h >> 12);
    const float t = view.clock;
    switch (kind) {
    case 0:
    // The brain coral's radius is k times 9 to 12, from hash bits 24 and 25.
    case 1: drawBrainCoral(p, k * (9.0f + static_cast<float>((h >> 24) & 3u)), c); break;
    case 2: drawSeaFan(view, col, row, p, k, topHeight, c); break;
    case 3:
    case 4: drawBranchCoral(p, 13.0f * k, c, h); break;
    case 5: drawAnemone(p, 10.0f * k, c, t, h, false); break;
    case 6: drawSpongeCluster(p, 11.0f * k, c, h); break;
    case 7: drawDiscCoral(p, k, h, c); break;
    // The soft coral's base is moved 6k down because its fronds grow upward from the given point.
    case 8: drawSoftCoral(Vec2{p.x, p.y + 6.0f * k}, 13.0f * k, c, t, h); break;
    default: break;  // bare rock
    }
}

}  // namespace art
