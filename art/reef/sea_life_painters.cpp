// The painters of the reef's creatures: sharks, the ray, the turtle, jellyfish and small fish,
// each one creature at one place and pose in world units, with the two shape helpers they share.
// Pure functions of their arguments: nothing here keeps state.
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

// Everything under water is first mixed towards the sea's blue.
Color underWater(Color c, float amount) { return lerpColor(c, kSeaShade, amount); }

// Each creature colour is mixed towards the sea shade by its own amount, so the tail lobe (0.45)
// reads deeper than the dorsal fin (0.2). The shark's shadow and eye are used as given, with no
// sea tint.
const Color kSharkBody = underWater(0xFF8E7E6Au, 0.28f);
const Color kSharkStripe = underWater(0xFF6E5C4Au, 0.28f);
const Color kSharkFin = underWater(0xFF7C6955u, 0.3f);
const Color kSharkDorsal = underWater(0xFF64503Eu, 0.2f);
const Color kSharkDorsalLight = underWater(0xFFB4A38Fu, 0.3f);
const Color kSharkTailLobe = underWater(0xFF7C6955u, 0.45f);
constexpr Color kSharkShadow = 0xFF20160Au;
constexpr Color kSharkEye = 0xFF18120Au;
const Color kRayBody = underWater(0xFF3F3226u, 0.22f);
const Color kRayEdge = underWater(0xFF6E5E4Au, 0.22f);
const Color kTurtleSkin = underWater(0xFF628E8Au, 0.25f);
const Color kTurtleShell = underWater(0xFF385C6Eu, 0.25f);

// Returns base + a·f + b·s. Callers pass a heading and its left perpendicular, so a is distance
// along the body and b distance across it. Example: base (10,0), f (1,0), s (0,1), a 2, b 3 gives
// (12,3).
inline Vec2 along(Vec2 base, Vec2 f, float a, Vec2 s, float b) {
    return Vec2{base.x + f.x * a + s.x * b, base.y + f.y * a + s.y * b};
}

}  // namespace

// Draws a fan of n triangles from the centre, with u as the axis of length a and v as the axis of
// length b. A count below 1 draws nothing. With n = 4 the rim points sit at 0, π/2, π and 3π/2, so
// the shape comes out as a diamond; callers pass 8 to 14 for rounder outlines.
void ReefArt::fillRotatedEllipse(Vec2 centre, float a, float b, float angle, Color c, int32_t n) {
    if (n < 1) return;
    const Vec2 u = dir(angle);
    const Vec2 v{-u.y, u.x};
    auto point = [&](float th) { return along(centre, u, a * std::cos(th), v, b * std::sin(th)); };
    const Vec2 first = point(0.0f);
    Vec2 previous = first;
    for (int32_t i = 1; i <= n; ++i) {
        // The fan closes on its first point exactly, not on a rounded 2 pi.
        const Vec2 next = i == n ? first : point(kTwoPi * static_cast<float>(i) / static_cast<float>(n));
        fillTriangle(centre, previous, next, c);
        previous = next;
    }
}

// The widest point m sits 30% of the way from p to q, so the kite is blunt near p and tapers to a
// point at q. The offset moves all four corners together, which lets callers draw a shifted shadow
// copy before the shape itself.
void ReefArt::fillKite(Vec2 p, Vec2 q, float halfWidth, Vec2 offset, Color c) {
    const Vec2 d = sub(q, p);
    const Vec2 n = normalizeVec2(Vec2{-d.y, d.x});
    const Vec2 m = add(p, mul(d, 0.3f));
    fillQuad(add(offset, p), add(offset, add(m, mul(n, halfWidth))), add(offset, q),
             add(offset, sub(m, mul(n, halfWidth))), c);
}

// The tail is drawn first, at 0.8 brightness, so the body ellipse covers its root. The tail's apex
// is 0.38·length behind the centre and its two corners are at 0.7·length behind, ±0.22·length to
// each side. A shine of 0.02 or less skips the highlight stroke.
void ReefArt::drawFish(Vec2 centre, float heading, float length, Color c, float shine) {
    const Vec2 f = dir(heading);
    const Vec2 s{-f.y, f.x};
    const float l = length;
    fillTriangle(along(centre, f, -0.38f * l, s, 0.0f), along(centre, f, -0.7f * l, s, 0.22f * l),
                 along(centre, f, -0.7f * l, s, -0.22f * l), scaleColor(c, 0.8f));
    fillRotatedEllipse(centre, 0.48f * l, 0.19f * l, heading, c, 8);
    if (shine > 0.02f) drawLine(along(centre, f, -0.3f * l, s, 0.0f), along(centre, f, 0.3f * l, s, 0.0f), 0.16f * l, white(shine));
}

void ReefArt::drawShark(const ReefSwimmer& sw) {
    const float size = sw.size;
    const float fade = sw.fade;
    const Vec2 pos{sw.x, sw.y};
    const Vec2 f = dir(sw.heading);
    const Vec2 s{-f.y, f.x};
    // The spine from 0.3 ahead of the position to 0.7 behind it; the swimming wave grows with the
    // square of the distance along the body and travels from head to tail.
    std::array<Vec2, 8> p{};
    for (int32_t i = 0; i < 8; ++i) {
        // q runs from 0 to 1 in sevenths. Point 0 lies 0.3·size ahead of the position and point 7
        // lies 0.7·size behind it. The sway is zero at the head and at most 0.07·size at the tail.
        const float q = static_cast<float>(i) / 7.0f;
        p[static_cast<size_t>(i)] =
            along(pos, f, -(q - 0.3f) * size, s, 0.07f * size * q * q * std::sin(4.5f * sw.age - 3.4f * q));
    }
    std::array<Vec2, 8> n{};
    for (int32_t i = 0; i < 8; ++i) {
        // The direction is taken from the next point back towards the previous one, so it points
        // headwards. At the two ends the index is clamped, which makes the difference one-sided
        // there. The normal is that direction turned a quarter turn.
        const Vec2 d = normalizeVec2(sub(p[static_cast<size_t>(std::max(i - 1, 0))], p[static_cast<size_t>(std::min(i + 1, 7))]));
        n[static_cast<size_t>(i)] = Vec2{-d.y, d.x};
    }
    const Color fin = withAlpha(kSharkFin, fade);
    const Color body = withAlpha(kSharkBody, fade);
    // The pectoral fins are drawn before the body so the body hides their roots; k mirrors each
    // fin to the other side.
    for (const float k : {1.0f, -1.0f}) {
        const float r = k * size;
        fillTriangle(add(p[2], mul(n[2], 0.088f * r)), sub(add(p[3], mul(n[3], 0.27f * r)), mul(f, 0.07f * size)),
                     add(p[3], mul(n[3], 0.0525f * r)), fin);
    }
    // Half-width at each spine point as a fraction of size, widest at point 2. Each segment is
    // filled twice: first at full width in the body colour, then at 0.45 of that width as the
    // darker stripe down the back.
    constexpr std::array<float, 8> kHalfWidth = {0.045f, 0.09f, 0.11f, 0.105f, 0.088f, 0.064f, 0.042f, 0.024f};
    const Color stripe = withAlpha(kSharkStripe, 0.7f * fade);
    for (size_t i = 0; i < 7; ++i) {
        for (const float k : {1.0f, 0.45f}) {
            const float w0 = kHalfWidth[i] * k * size;
            const float w1 = kHalfWidth[i + 1] * k * size;
            fillQuad(add(p[i], mul(n[i], w0)), add(p[i + 1], mul(n[i + 1], w1)), sub(p[i + 1], mul(n[i + 1], w1)),
                     sub(p[i], mul(n[i], w0)), k == 1.0f ? body : stripe);
        }
    }
    // The snout is a triangle reaching 0.08·size ahead of the first spine point.
    fillTriangle(add(p[0], mul(f, 0.08f * size)), add(p[0], mul(n[0], 0.045f * size)), sub(p[0], mul(n[0], 0.045f * size)),
                 body);

    // The dorsal fin's base runs from 10% of the way along segment 2–3 to 60% of the way along
    // segment 3–4. Its shadow kite, offset down and right, is drawn before the fin itself.
    const Vec2 a = add(p[2], mul(sub(p[3], p[2]), 0.1f));
    const Vec2 b = add(p[3], mul(sub(p[4], p[3]), 0.6f));
    fillKite(a, b, 0.022f * size, Vec2{0.036f * size, 0.048f * size}, withAlpha(kSharkShadow, 0.35f * fade));
    fillKite(a, b, 0.022f * size, Vec2{}, withAlpha(kSharkDorsal, fade));
    // The highlight sits on the side facing up and left, towards the light.
    const Vec2 g = n[3].x + n[3].y < 0.0f ? n[3] : mul(n[3], -1.0f);
    const Vec2 ab = sub(b, a);
    drawLine(add(add(a, mul(ab, 0.1f)), mul(g, 0.008f * size)), add(add(a, mul(ab, 0.5f)), mul(g, 0.012f * size)), 1.0f,
             withAlpha(kSharkDorsalLight, 0.6f * fade));

    // e follows the last body segment, so the tail swings with the wave. t1 is the long upper
    // lobe, reaching 0.15·size past the tip, and t2 is the short lobe, reaching 0.07·size and set
    // slightly aside. The upper fin is drawn last so it lies over the lower lobe.
    const Vec2 e = normalizeVec2(sub(p[7], p[6]));
    const Vec2 t0 = sub(p[7], mul(e, 0.02f * size));
    const Vec2 t1 = add(p[7], mul(e, 0.15f * size));
    const Vec2 t2 = add(add(p[7], mul(e, 0.07f * size)), mul(Vec2{-e.y, e.x}, 0.012f * size));
    fillKite(t0, t1, 0.014f * size, Vec2{0.045f * size, 0.06f * size}, withAlpha(kSharkShadow, 0.18f * fade));
    fillKite(t0, t2, 0.012f * size, Vec2{}, withAlpha(kSharkTailLobe, fade));
    fillKite(t0, t1, 0.016f * size, Vec2{}, fin);

    // There are two eyes, one on each side, at ±0.032·size across the head and 0.012·size ahead of
    // it.
    for (const float k : {1.0f, -1.0f})
        fillCircle(add(add(p[0], mul(n[0], 0.032f * k * size)), mul(f, 0.012f * size)), 1.3f, withAlpha(kSharkEye, fade));
}

void ReefArt::drawRay(const ReefSwimmer& sw) {
    const float size = sw.size;
    const Vec2 pos{sw.x, sw.y};
    const Vec2 f = dir(sw.heading);
    const Vec2 s{-f.y, f.x};
    // d is the wingbeat phase. t makes the wingtips sweep back, between -0.07 and 0.07. u makes
    // them draw in, from 0 to 0.24.
    const float d = 1.3f * sw.age;
    const float t = 0.07f * std::sin(d);
    const float u = 0.12f - 0.12f * std::cos(d);  // 0 to 0.24
    const Color body = withAlpha(kRayBody, sw.fade);

    // The tail starts 0.2·size behind the centre and runs 0.45·size further back. Its tip wags 5
    // units sideways at 0.7 of the beat rate.
    const Vec2 root = sub(pos, mul(f, 0.2f * size));
    drawLine(root, along(root, f, -0.45f * size, s, 5.0f * std::sin(0.7f * d)), 1.6f, body);

    // (along, across) of the wing's outline at rest, from the head round to the tail.
    constexpr std::array<Vec2, 11> kOutline = {Vec2{0.16f, 0.06f},  Vec2{0.13f, 0.14f},  Vec2{0.07f, 0.25f},
                                               Vec2{-0.01f, 0.36f}, Vec2{-0.09f, 0.45f}, Vec2{-0.17f, 0.51f},
                                               Vec2{-0.15f, 0.42f}, Vec2{-0.13f, 0.30f}, Vec2{-0.15f, 0.18f},
                                               Vec2{-0.19f, 0.08f}, Vec2{-0.20f, 0.0f}};
    const Color edge = withAlpha(kRayEdge, sw.fade);
    const Color sheen = white(0.1f * sw.fade);
    for (const float k : {1.0f, -1.0f}) {
        // The wing tips sweep back and draw in as the wings beat.
        std::array<Vec2, 11> w{};
        for (size_t j = 0; j < kOutline.size(); ++j) {
            const float a = kOutline[j].x;
            const float c = kOutline[j].y;
            // The sweep grows with the square of the outline's across value c, and the draw-in
            // grows with c itself, so the body edge barely moves while the tips do. At the tip (c
            // 0.51) with u at 0.24, the across reach scales by 1 − 0.245 = 0.755.
            w[j] = along(pos, f, (a - 4.0f * c * c * t) * size, s, (1.0f - 2.0f * c * u) * k * size * c);
        }
        // A fan from the centre covers the ten gaps between outline points. The next triangle
        // closes the gap between the first outline point and the head.
        for (size_t j = 0; j < 10; ++j) fillTriangle(pos, w[j], w[j + 1], body);
        fillTriangle(pos, w[0], add(pos, mul(f, 0.16f * size)), body);
        // Only the first five segments get the edge stroke: the leading edge, from the head out to
        // the wingtip.
        for (size_t j = 0; j < 5; ++j) drawLine(w[j], w[j + 1], 1.8f, edge);
        fillTriangle(w[1], sub(w[2], mul(f, 0.03f * size)), add(pos, mul(s, 0.06f * k * size)), sheen);
        // Small cephalic fins jut forward 0.06·size from either side of the head.
        const Vec2 finRoot = along(pos, f, 0.16f * size, s, 0.05f * k * size);
        drawLine(finRoot, along(finRoot, f, 0.06f * size, s, -0.012f * k * size), 4.0f, body);
    }
}

void ReefArt::drawTurtle(const ReefSwimmer& sw) {
    const float size = sw.size;
    const float fade = sw.fade;
    const float h = sw.heading;
    const Vec2 pos{sw.x, sw.y};
    const Vec2 f = dir(h);
    const Vec2 s{-f.y, f.x};
    // stroke swings between -1 and 1 and drives both flipper pairs.
    const float stroke = std::sin(1.7f * sw.age);
    const Color skin = withAlpha(kTurtleSkin, fade);
    for (const float k : {1.0f, -1.0f}) {
        // Each front flipper turns between 1.3 and 2.5 rad off the heading. Its centre is set
        // 0.2·size out along its own direction from the shoulder, so the flipper pivots at the
        // shoulder rather than at its middle.
        const float phi = h + k * (1.9f - 0.6f * stroke);
        fillRotatedEllipse(add(along(pos, f, 0.16f * size, s, 0.24f * k * size), mul(dir(phi), 0.2f * size)), 0.23f * size,
                           0.07f * size, phi, skin, 10);
        // The rear flippers point backwards (heading + π) and are splayed by 0.3 to 0.7 rad to
        // each side.
        const float psi = h + kPi - k * (0.5f + 0.2f * stroke);
        fillRotatedEllipse(add(along(pos, f, -0.27f * size, s, 0.14f * k * size), mul(dir(psi), 0.06f * size)),
                           0.09f * size, 0.05f * size, psi, skin, 8);
    }
    fillRotatedEllipse(add(pos, mul(f, 0.43f * size)), 0.12f * size, 0.09f * size, h, skin, 10);
    // The shell is drawn as a dark rim ellipse first. The lighter shell goes on top, 0.6 units up
    // and left, and that offset does not scale with size.
    fillRotatedEllipse(pos, 0.36f * size, 0.28f * size, h, withAlpha(scaleColor(kTurtleShell, 0.7f), fade), 14);
    fillRotatedEllipse(sub(pos, Vec2{0.6f, 0.6f}), 0.33f * size, 0.25f * size, h, withAlpha(kTurtleShell, fade), 14);
    const Color scute = withAlpha(scaleColor(kTurtleShell, 1.25f), fade);
    // Three hexagonal scutes run down the spine, at −0.15, 0 and 0.15·size.
    for (int32_t i = -1; i <= 1; ++i)
        fillPolygon(add(pos, mul(f, 0.15f * static_cast<float>(i) * size)), 6, 0.075f * size, h, scute);
    const Color flank = withAlpha(scaleColor(kTurtleShell, 1.1f), fade);
    // Two pentagons sit on each flank, 0.14·size out from the spine, at ±0.08·size along it.
    for (const float k : {1.0f, -1.0f})
        for (int32_t j = 0; j < 2; ++j)
            fillPolygon(along(pos, s, 0.14f * k * size, f, (static_cast<float>(j) - 0.5f) * 0.16f * size), 5, 0.06f * size, h,
                        flank);
}

void ReefArt::drawJellyfish(const ReefDrifter& d, float clock) {
    const Color c = d.colour;
    const float fade = d.fade;
    const Vec2 pos{d.x, d.y};
    // e is the bell radius, pulsing ±14% about the drifter's size.
    const float e = (1.0f + 0.14f * std::sin(d.phase)) * d.size;
    // Tentacles trail behind; a drifter at rest has no trailing side and they collapse.
    const Vec2 b = normalizeVec2(Vec2{-d.velocityX, -d.velocityY});
    const Vec2 n{-b.y, b.x};
    drawGlow(pos, 3.0f * e, withAlpha(c, 0.1f * fade));
    for (int32_t v = 0; v < 7; ++v) {
        const float fv = static_cast<float>(v);
        Vec2 prev = along(pos, b, 0.5f * e, n, (fv - 3.0f) * 0.24f * e);
        for (int32_t i = 1; i <= 5; ++i) {
            const float fi = static_cast<float>(i);
            const Vec2 next = along(prev, b, 0.62f * d.size, n, 1.8f * std::sin(2.0f * clock - 0.9f * fi + 1.4f * fv));
            drawLine(prev, next, 0.9f, withAlpha(c, (1.0f - 0.16f * fi) * 0.22f * fade));
            prev = next;
        }
    }
    // Two thick oral arms, 1.6·e long, trail from ±0.2·e across the bell.
    for (int32_t i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        const Vec2 q = add(pos, mul(n, (fi - 0.5f) * 0.4f * e));
        drawLine(q, along(q, b, 1.6f * e, n, 2.0f * std::sin(2.0f * fi + 1.5f * clock)), 2.4f, withAlpha(c, 0.16f * fade));
    }
    fillCircle(pos, e, withAlpha(c, 0.16f * fade));
    const Color rim = withAlpha(c, 0.08f * fade);
    // Twelve faint lobes sit just inside the bell's edge and turn slowly with the phase.
    for (int32_t j = 0; j < 12; ++j)
        fillCircle(add(pos, mul(dir(kTwoPi * static_cast<float>(j) / 12.0f + 0.05f * d.phase), 0.97f * e)), 0.11f * e, rim);
    fillCircle(sub(pos, Vec2{0.1f * e, 0.15f * e}), 0.62f * e, withAlpha(c, 0.1f * fade));
    const Color arc = white(0.1f * fade);
    for (int32_t k = 0; k < 4; ++k)
        fillArc(add(pos, mul(dir(kPi * static_cast<float>(k) / 2.0f + 0.7f), 0.3f * e)), 0.1f * e, 0.17f * e, 0.0f, 300.0f,
                arc);
}

}  // namespace art
