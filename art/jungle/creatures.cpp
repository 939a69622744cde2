// How the ambient creatures look: swingers going hand over hand along the lianas, birds crossing
// the view, butterflies by the walls and leaves falling from the canopy. The drawers only read
// their record and the clock. Shadows fall along (0.45, 0.6) per unit of height, the sun of the
// whole jungle.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

const Vec2 kSun{0.45f, 0.6f};

struct SwingerLook {
    Color fur, limbs, face;
};

constexpr SwingerLook kSwingerLooks[3] = {
    {0xFF2A303Au, 0xFF13161Au, 0xFFB8CDD9u},
    {0xFF629AC2u, 0xFF406C8Eu, 0xFF18202Au},
    {0xFF1F53B5u, 0xFF12347Au, 0xFF303F5Eu},
};

}  // namespace

// A complete swinger needs two calls: one with frontPass false, then one with true. Only the back
// pass draws the shadow, the reaching arm, the legs, the body and the holding arm. Only the front
// pass draws the gripping hand, the face and the head. Both passes recompute the same pose from
// sw.progress and the clock-free record, so they line up.
void drawSwinger(const ArtView& view, const Swinger& sw, bool frontPass) {
    const int32_t kind = wrapIndex(sw.kind, 3);
    const bool large = kind == 2;
    const float reach = large ? 34.0f : 30.0f;
    const float halfSwing = large ? 0.72f : 0.95f;
    const float base = large ? 1.7f : 1.4f;
    // The chord between two holds on a circle of radius reach swung through ±halfSwing. For the
    // small kinds this is 2·30·sin(0.95) ≈ 48.8, and for the large kind 2·34·sin(0.72) ≈ 44.8.
    const float step = 2.0f * reach * std::sin(halfSwing);  // between hand holds

    // progress is measured in holds: n whole holds done, f the fraction of the current swing. For
    // example, progress 120 with step 48.8 gives holds 2.46, so n = 2 and f ≈ 0.46.
    const float holds = sw.progress / step;
    const int32_t n = truncToInt(holds);
    const float f = holds - static_cast<float>(n);
    // Holds sit at startX + k·dir·step along the vine of sw.row. grip is hold n (a) and b is hold
    // n + 1. grip.height feeds the shadow below.
    const VinePoint grip = vinePoint(*view.map, sw.row, sw.startX + static_cast<float>(n) * sw.dir * step);
    const Vec2 a = grip.point;
    const Vec2 b = vinePoint(*view.map, sw.row, sw.startX + static_cast<float>(n + 1) * sw.dir * step).point;

    // The swing angle eases from -halfSwing at f = 0 through 0 at f = 0.5 to +halfSwing at f = 1.
    const float g = std::sin((f - 0.5f) * kPi) * halfSwing;
    // A little larger at the ends of the swing, where the body comes closer.
    const float l = ((1.0f - std::cos(g)) * 0.08f / (1.0f - std::cos(halfSwing)) + 0.92f) * base;
    // l runs from 0.92·base at the bottom of the swing (g = 0) to exactly base at either end,
    // where cos(g) = cos(halfSwing).
    const Vec2 v = normalizeVec2(sub(b, a));
    const Vec2 q{v.y, -v.x};
    // The sign flips with every hold. This alternates the side the body bulges to and swaps which
    // shoulder reaches and which holds.
    const float o = (n & 1) ? -1.0f : 1.0f;
    // The bulge is zero at f = 0 and f = 1 and peaks at 4.2·l sideways at mid swing.
    const float bulge = std::sin(f * kPi) * o * 4.2f * l;
    // The body hangs reach·sin(g) along the vine from hold a. At f = 0 that is step/2 behind a,
    // and at f = 1 it is step/2 ahead.
    const Vec2 p = along(along(a, v, reach * std::sin(g)), q, bulge);
    // Culling happens here, before either pass draws anything, so both passes skip the same
    // swinger together.
    if (!viewBox(view).contains(p, 100.0f)) return;

    const Vec2 reachShoulder = along(p, q, o * 4.2f * l);
    const Vec2 holdShoulder = along(p, q, -o * 4.2f * l);
    const Vec2 head = along(p, v, 2.6f * l);

    const Vec2 k = along(reachShoulder, v, -0.45f * reach);
    Vec2 hand;
    // In the first quarter of the swing the free hand leaves the previous hold (a - step along the
    // vine) for k. In the remaining three quarters it travels from k to the next hold b.
    if (f < 0.25f) {
        hand = lerpVec(along(a, v, -step), k, smoothstep01(std::clamp(4.0f * f, 0.0f, 1.0f)));
    } else {
        hand = lerpVec(k, b, smoothstep01(std::clamp((f - 0.25f) / 0.75f, 0.0f, 1.0f)));
    }
    const Vec2 arm = sub(hand, reachShoulder);
    const float armLength = length(arm);
    // Caps the arm at 1.05·reach by pulling the hand back along the shoulder-to-hand line.
    if (armLength > 1.05f * reach) hand = along(reachShoulder, mul(arm, 1.0f / armLength), 1.05f * reach);
    // Near either end both hands are on the vine. The free hand's dot then moves from the back
    // pass to the front pass so it shows over the body.
    const bool bothHold = f < 0.06f || f > 0.92f;

    const SwingerLook& look = kSwingerLooks[kind];
    const Color highlight = lerpColor(look.fur, 0xFFC8F0E8u, kind == 0 ? 0.3f : 0.22f);
    const Vec2 side{-v.y, v.x};

    if (!frontPass) {
        // Height above ground is the vine height minus the drop of the body below the grip. The
        // shadow is the body pushed along kSun by that height.
        const float height = grip.height - reach * std::cos(g);
        const Vec2 shadow = add(along(p, v, 6.0f * l * std::sin(g)), mul(kSun, height));
        fillEllipse(shadow.x, shadow.y, (std::fabs(std::sin(g)) * 4.0f + 9.0f) * l, 6.0f * l, black(0.24f));

        const Vec2 elbow = along(midpoint(reachShoulder, hand), q, 2.0f * o * l);
        drawLine(reachShoulder, elbow, 2.6f * l, look.limbs);
        drawLine(elbow, hand, 2.3f * l, look.limbs);
        if (!bothHold) fillCircle(hand, 1.9f * l, look.limbs);

        const Vec2 legBase = along(p, v, (11.0f * std::sin(g) - 2.0f) * l);
        const Vec2 hip = midpoint(p, legBase);
        for (const float s : {-1.0f, 1.0f}) {
            const Vec2 leg = along(along(legBase, v, (1.2f - 2.5f * std::sin(g)) * l), side, 3.8f * l * s);
            // The leg on the bulge side (s == o) is drawn in fur and the other in limb colour.
            fillCircle(leg, 2.3f * l, s == o ? look.fur : look.limbs);
            fillCircle(along(leg, v, -2.2f * l), 1.8f * l, look.limbs);
        }
        const Vec2 lit{-0.8f, -0.8f};
        // The highlights sit (-0.8, -0.8) up-left and are drawn first. The fur circles on top
        // leave only a lit rim showing.
        fillCircle(add(hip, lit), 5.0f * l, highlight);
        fillCircle(add(p, lit), 5.4f * l, highlight);
        fillCircle(legBase, 4.2f * l, look.fur);
        fillCircle(hip, 5.0f * l, look.fur);
        fillCircle(p, 5.4f * l, look.fur);

        // The holding arm bends the opposite way to the reaching arm (-o) and ends on hold a.
        const Vec2 holdElbow = along(midpoint(holdShoulder, a), q, -1.5f * o * l);
        const Vec2 litArm{-0.6f, -0.6f};
        drawLine(add(holdShoulder, litArm), add(holdElbow, litArm), 2.8f * l, highlight);
        drawLine(holdShoulder, holdElbow, 2.8f * l, look.fur);
        drawLine(holdElbow, a, 2.6f * l, look.fur);
        return;
    }

    fillCircle(a, 2.1f * l, look.fur);
    if (bothHold) fillCircle(hand, 1.9f * l, look.limbs);
    // Kind 2 gets two cheek patches and a brighter muzzle. The other kinds get one face disc.
    if (kind == 2) {
        const Vec2 cheeks = along(head, v, 0.8f * l);
        fillCircle(along(cheeks, side, 3.8f * l), 2.6f * l, look.face);
        fillCircle(along(cheeks, side, -3.8f * l), 2.6f * l, look.face);
        fillCircle(along(head, v, 2.6f * l), 2.4f * l, scaleColor(look.face, 1.2f));
    } else {
        fillCircle(along(head, v, 2.4f * l), 2.7f * l, look.face);
    }
    fillCircle(add(head, Vec2{-0.8f, -0.8f}), 4.3f * l, highlight);
    fillCircle(head, 4.3f * l, look.fur);
    // Only kind 0 gets the lighter patch behind the head.
    if (kind == 0) fillCircle(add(along(head, v, -l), Vec2{-0.6f, -0.6f}), 2.2f * l, scaleColor(look.fur, 1.3f));
}

void drawBird(const Bird& bird) {
    struct BirdLook {
        Color body, wing, tip;
    };
    static constexpr BirdLook kLooks[3] = {
        {0xFF2A28D8u, 0xFF30C2F2u, 0xFFC85C2Au},
        {0xFFD8782Au, 0xFFC0682Au, 0xFF8A3A1Au},
        {0xFF161616u, 0xFF1E1E1Eu, 0xFF101010u},
    };
    const int32_t kind = wrapIndex(bird.kind, 3);
    const BirdLook& look = kLooks[kind];
    // The bird faces along its velocity. n is the sideways axis used for wings, tail and beak
    // widths.
    const Vec2 d = normalizeVec2(Vec2{bird.vx, bird.vy});
    const Vec2 p{bird.x, bird.y};
    const Vec2 n{-d.y, d.x};
    // h(1) offsets the wingbeat phase per bird so birds do not flap in step.
    const HashDraw h{static_cast<uint32_t>(bird.seed)};

    const Vec2 rump = along(p, d, -5.0f);
    // Kind 2 has a short wide tail. The other kinds have a longer narrow tail with its own colour
    // per kind.
    if (kind == 2) {
        fillTriangle(along(rump, n, 3.0f), along(rump, n, -3.0f), along(p, d, -13.0f), look.body);
    } else {
        fillTriangle(along(rump, n, 2.5f), along(rump, n, -2.5f), along(p, d, -20.0f), kind == 0 ? 0xFF2A20C8u : 0xFFC8622Au);
    }

    const float beat = bird.age * (kind == 2 ? 10.0f : 13.0f) + h(1) * 6.0f;
    // Wing span swings between 0.44·19 ≈ 8.4 and 19, and the tips sweep between -6.5 and 0.5 along
    // the heading.
    const float span = (std::cos(beat) * 0.28f + 0.72f) * 19.0f;
    const float sweep = std::sin(beat) * 3.5f - 3.0f;
    const Vec2 shoulder = along(p, d, 5.0f);
    for (const float s : {-1.0f, 1.0f}) {
        const Vec2 tip = along(along(p, n, s * span), d, sweep);
        fillTriangle(shoulder, rump, tip, look.wing);
        // The darker tip triangle covers the outer part of each wing.
        fillTriangle(midpoint(shoulder, tip), lerpVec(rump, tip, 0.55f), tip, look.tip);
    }

    // The body and head are drawn after the wings so they cover the wing roots.
    fillRotatedRect(p, 14.0f, 6.0f, std::atan2(d.y, d.x), look.body);
    fillCircle(along(p, d, 7.0f), 3.4f, look.body);
    if (kind == 2) {
        fillCircle(along(p, d, 6.0f), 2.2f, 0xFFD0EAF2u);
        const Vec2 root = along(p, d, 8.5f);
        fillTriangle(along(root, n, 2.4f), along(root, n, -2.4f), along(p, d, 20.0f), 0xFF1A9AFFu);
    } else {
        const Vec2 root = along(p, d, 9.5f);
        fillTriangle(along(root, n, 1.6f), along(root, n, -1.6f), along(p, d, 13.0f), 0xFFD0E0E8u);
    }
}

void drawButterfly(const Butterfly& bf) {
    static constexpr Color kWings[4] = {0xFFFFA93Fu, 0xFF1E8AFFu, 0xFF3AD8FFu, 0xFFE8EEF0u};
    const HashDraw h{static_cast<uint32_t>(bf.seed)};
    const float heading = h(4) * kTwoPi;
    // Alpha ramps in over the first 0.8 s and out over the last 0.8 s. For example, age 0.4 gives
    // 0.5.
    const float fade = std::clamp(std::min(bf.life - bf.age, bf.age) / 0.8f, 0.0f, 1.0f);
    // In its last two seconds it flies off along its heading, growing as it rises.
    const float leaving = std::max(bf.age - (bf.life - 2.0f), 0.0f);
    // Over the final two seconds leaving reaches 2, so the butterfly grows to 1.5× and drifts off
    // by up to 120.
    const float g = leaving * 0.25f + 1.0f;
    const float off = leaving * leaving * 30.0f;
    // Wandering comes from a slow loop of radius 36 by 24 around (x, y) plus faster small wobbles.
    // Hash terms keep butterflies out of phase.
    const float x = bf.x + std::sin(h(1) * 6.0f + bf.age * 0.9f) * 36.0f + std::sin(bf.age * 2.7f) * 8.0f +
                    std::cos(heading) * off;
    const float y = bf.y + std::cos(h(2) * 6.0f + bf.age * 0.8f) * 24.0f + std::sin(bf.age * 3.3f) * 5.0f +
                    std::sin(heading) * off;

    const float flap = std::fabs(std::sin(h(3) * 6.0f + bf.age * 17.0f));
    // Wing width beats between 0.7·g and 4.3·g, since flap is |sin|.
    const float w = (flap * 3.6f + 0.7f) * g;
    const Color wing = withAlpha(kWings[wrapIndex(bf.variant, 4)], fade);
    const Color rim = withAlpha(scaleColor(kWings[wrapIndex(bf.variant, 4)], 0.45f), fade);
    for (const float s : {-1.0f, 1.0f}) {
        const float fx = x + s * (w + 0.4f);
        // Each side draws a forewing as a dark rim under a lighter fill, then a smaller hindwing
        // lower down.
        fillEllipse(fx, y - 1.2f * g, w + 0.5f, 3.4f * g, rim);
        fillEllipse(fx, y - 1.2f * g, w, 2.8f * g, wing);
        fillEllipse(x + s * (0.7f * w + 0.4f), y + 2.0f * g, 0.7f * w, 2.0f * g, wing);
    }
    drawLine(Vec2{x, y - 3.0f * g}, Vec2{x, y + 3.0f * g}, 1.2f, withAlpha(0xFF1A1A1Au, fade));
}

Vec2 leafDrift(const FallingLeaf& leaf, float t) {
    const HashDraw h{static_cast<uint32_t>(leaf.seed)};
    // Sways up to 14 sideways and 6 vertically around the leaf's own position, with phases taken
    // from its seed. t is the time the sway is evaluated at.
    return Vec2{leaf.x + std::sin(h(1) * 6.0f + t * 1.7f) * 14.0f, leaf.y + std::cos(h(4) * 6.0f + t * 1.3f) * 6.0f};
}

void drawFallingLeaf(const FallingLeaf& leaf) {
    static constexpr Color kColours[4] = {0xFF4AB09Du, 0xFF357AB0u, 0xFF3A9A6Eu, 0xFF40A0C8u};
    // The low two bits of the seed pick one of four greens.
    const Color colour = kColours[static_cast<uint32_t>(leaf.seed) & 3u];
    const HashDraw h{static_cast<uint32_t>(leaf.seed)};
    // While airborne the shadow is drawn at the drifting position pushed along kSun by the height,
    // at base size. The leaf itself is scaled by grow.
    if (leaf.height > 0.0f) {
        const float spin = (h(2) * 2.0f + 2.5f) * leaf.age;
        // Nearer the eye the higher it is.
        const float grow = leaf.height / 300.0f + 1.0f;
        const float width = std::fabs(std::cos(spin)) * 3.5f + 0.8f;
        const Vec2 p = leafDrift(leaf, leaf.age);
        // For example, height 150 gives grow 1.5 and a shadow offset of (67.5, 90).
        fillLeaf(add(p, mul(kSun, leaf.height)), 7.0f, width, 0.6f * spin, black(0.18f));
        fillLeaf(p, 7.0f * grow, width * grow, 0.6f * spin, colour);
        return;
    }
    // On the ground the leaf lies flat at a fixed angle. Its drift is evaluated at age -
    // landedTime, and alpha falls from 1 to 0 as landedTime goes 0 → 2.5 (1.0 gives 0.6).
    fillLeaf(leafDrift(leaf, leaf.age - leaf.landedTime), 7.0f, 3.5f, h(3) * kPi,
             withAlpha(colour, std::clamp(1.0f - leaf.landedTime / 2.5f, 0.0f, 1.0f)));
}

}  // namespace art::jungle
