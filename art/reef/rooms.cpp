// Room markings: a glowing violet hexagon with a counter-rotating hexagram, running beads and
// crystal clusters over the secret room, and a ring of standing stones with red glyphs over the
// last room. Other rooms get nothing.
#include <algorithm>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

constexpr Color kViolet = 0xFFFF6CB5u;
constexpr Color kStone = 0xFF78888Cu;
constexpr Color kGlyphRed = 0xFF5E4DFFu;
constexpr Color kGlyphLight = 0xFFA0B0FFu;

float shorterSide(const Room& room) { return static_cast<float>(std::min(room.w, room.h)); }

// Layers go back to front: the outer hexagon with alpha swinging 0.12 to 0.28, a faint inner
// hexagon, the hexagram, then the beads, crystals and glows at each vertex. r0 turns everything
// once in about 63 s.
void drawSecretMarking(const ArtView& view, const Room& room, int32_t ri) {
    const float t = view.clock;
    const Vec2 c = roomCentre(room);
    const float r = ReefArt::secretRoomRadius(room);
    const float r0 = 0.1f * t;
    strokePolygon(c, 6, r, r0, 3.0f, withAlpha(kViolet, 0.2f + 0.08f * std::sin(2.0f * t)));
    strokePolygon(c, 6, 0.9f * r, r0, 1.5f, withAlpha(kViolet, 0.12f));
    // The hexagram turns the other way, half again as fast.
    strokePolygon(c, 3, 0.68f * r, -1.5f * r0, 2.0f, withAlpha(kViolet, 0.13f + 0.05f * std::sin(2.0f * t)));
    // This triangle is offset by π to complete the star, with its pulse one radian apart from the
    // first.
    strokePolygon(c, 3, 0.68f * r, kPi - 1.5f * r0, 2.0f, withAlpha(kViolet, 0.13f + 0.05f * std::sin(2.0f * t + 1.0f)));
    const Color shard = scaleColor(kViolet, 0.75f);
    const Color litShard = lerpColor(kViolet, kWhite, 0.35f);
    for (int32_t k = 0; k < 6; ++k) {
        const float fk = static_cast<float>(k);
        const Vec2 a = add(c, mul(dir(kTwoPi * fk / 6.0f + r0), r));
        const Vec2 b = add(c, mul(dir(kTwoPi * (fk + 1.0f) / 6.0f + r0), r));
        // The phase runs along the whole perimeter, so a wave of light travels round the hexagon.
        for (int32_t i = 0; i < 8; ++i) {
            // Bead 8k + i is numbered 0 to 47 round the hexagon, each 0.4 rad behind the last. s
            // grows the radius from 2.2 to 3.8 and the alpha from 0.35 to 0.9.
            const float s = 0.5f + 0.5f * std::sin(3.0f * t - 0.4f * static_cast<float>(8 * k + i));
            fillCircle(add(a, mul(sub(b, a), static_cast<float>(i) / 8.0f)), 2.2f + 1.6f * s,
                       withAlpha(lerpColor(kViolet, kWhite, 0.3f * s), 0.35f + 0.55f * s));
        }
        // The hash uses the vertex, room and level seed but not the clock, so the crystals stay
        // the same every frame.
        const uint32_t g = hash3(k, ri, static_cast<int32_t>(view.map->seed ^ 0xC575u));
        const Vec2 n = normalizeVec2(sub(a, c));
        for (int32_t j = 0; j < 3; ++j) {
            // m = −1, 0, 1 sets three feet 4 units apart across n. They fan out by ±0.5 rad plus
            // up to ±0.15 of jitter, with lengths of 9 to 15.
            const float m = static_cast<float>(j - 1);
            const Vec2 foot = add(a, mul(Vec2{-n.y, n.x}, 4.0f * m));
            const float turn = 0.5f * m + 0.3f * (hashUnit(g, j) - 0.5f);
            const Vec2 v{n.x * std::cos(turn) - n.y * std::sin(turn), n.x * std::sin(turn) + n.y * std::cos(turn)};
            const float length = 9.0f + 6.0f * hashUnit(g, j + 3);
            const Vec2 q = mul(Vec2{-v.y, v.x}, 2.6f);
            const Vec2 tip = add(foot, mul(v, length));
            fillTriangle(add(foot, q), tip, sub(foot, q), shard);
            // The lighter half, drawn over the full shard, gives it a lit face.
            fillTriangle(foot, tip, sub(foot, q), litShard);
        }
        view.addGlow(a, 44.0f, withAlpha(kViolet, 0.22f));
        view.addGlow(mul(add(a, b), 0.5f), 60.0f, withAlpha(kViolet, 0.06f));
    }
}

// Stones sit at 30° steps from 0.13 rad. The hash m fixes whether a stone has fallen (16 units
// out, tilted 0.6 rad), its shade, spot, tinted end and glyph.
void drawStandingStone(const ArtView& view, Vec2 c, float ringRadius, int32_t i, int32_t ri, Color tint) {
    const float fi = static_cast<float>(i);
    const uint32_t m = hash3(i, ri, static_cast<int32_t>(view.map->seed ^ 0x5701u));
    const float a = kTwoPi * fi / 12.0f + 0.13f;
    // One stone in four has fallen outwards and leans.
    const bool fallen = (m & 3u) == 0;
    const float radius = fallen ? ringRadius + 16.0f : ringRadius;
    const float tilt = fallen ? 0.6f : 0.12f * (hashUnit(m, 1) - 0.5f);
    const Vec2 p = add(c, mul(dir(a), radius));
    const float g = a + kPi / 2.0f + tilt;  // the long side runs along the ring
    const Vec2 u = dir(g);
    const Vec2 n{-std::sin(g), std::cos(g)};
    const Color j = scaleColor(kStone, 0.85f + 0.2f * hashUnit(m, 2));
    // Each rectangle paints over the last: shadow, a base lowered 3 units as the side face, body,
    // lighter inset top, darker centre.
    fillRotatedRect(Vec2{p.x + 3.0f, p.y + 5.0f}, 42.0f, 26.0f, g, black(0.3f));
    fillRotatedRect(Vec2{p.x, p.y + 3.0f}, 42.0f, 26.0f, g, scaleColor(j, 0.5f));
    fillRotatedRect(p, 42.0f, 26.0f, g, scaleColor(j, 0.78f));
    fillRotatedRect(Vec2{p.x - 1.0f, p.y - 1.0f}, 39.0f, 23.0f, g, j);
    fillRotatedRect(p, 31.0f, 15.0f, g, scaleColor(j, 0.88f));
    fillCircle(add(add(p, mul(u, 10.0f * (hashUnit(m, 3) - 0.5f))), mul(n, 7.0f)), 4.5f, withAlpha(0xFF447A4Eu, 0.55f));
    fillCircle(hashUnit(m, 4) < 0.5f ? add(p, mul(u, 20.0f)) : sub(p, mul(u, 20.0f)), 10.0f, withAlpha(tint, 0.9f));

    // Each stone's pulse trails the one before by 0.55 rad; glyph alpha runs 0.45 to 0.95.
    const float pulse = 0.5f + 0.5f * std::sin(1.6f * view.clock - 0.55f * fi);
    const Color glyph = withAlpha(lerpColor(kGlyphRed, kGlyphLight, 0.3f * pulse), 0.45f + 0.5f * pulse);
    switch (m % 3u) {
    case 0:
        drawLine(sub(p, mul(u, 7.0f)), add(p, mul(u, 7.0f)), 2.2f, glyph);
        drawLine(sub(p, mul(n, 5.0f)), add(p, mul(n, 5.0f)), 2.2f, glyph);
        break;
    case 1:
        drawLine(sub(sub(p, mul(u, 7.0f)), mul(n, 5.0f)), add(p, mul(n, 5.0f)), 2.2f, glyph);
        drawLine(add(p, mul(n, 5.0f)), sub(add(p, mul(u, 7.0f)), mul(n, 5.0f)), 2.2f, glyph);
        break;
    default: strokePolygon(p, 3, 5.5f, g, 2.0f, glyph); break;
    }
    view.addGlow(p, 30.0f, withAlpha(kGlyphRed, 0.16f * pulse));
}

void drawLastMarking(const ArtView& view, const Room& room, int32_t ri) {
    const float t = view.clock;
    const Vec2 c = roomCentre(room);
    const float r = ReefArt::lastRoomRadius(room);
    const Color tint = ReefArt::roomTint(view, ri);
    const uint32_t seed = view.map->seed;
    // The flagstones, ticks and stones are drawn after the 30-unit ring, so they lie over it.
    strokeCircle(c, r, 30.0f, withAlpha(scaleColor(tint, 0.78f), 0.55f));
    // Flagstones on the trodden ring, about a third of the slots empty.
    for (int32_t i = 0; i < 44; ++i) {
        const uint32_t l = hash3(i, ri + 100, static_cast<int32_t>(seed ^ 0x5702u));
        if (l % 3u == 0) continue;
        const float a = kTwoPi * static_cast<float>(i) / 44.0f;
        // Flagstones are jittered up to 6 units radially and 0.2 rad in angle.
        fillRotatedRect(add(c, mul(dir(a), r + 12.0f * (hashUnit(l, 1) - 0.5f))), 13.0f, 10.0f,
                        a + 0.4f * (hashUnit(l, 2) - 0.5f), withAlpha(scaleColor(kStone, 0.6f + 0.25f * hashUnit(l, 3)), 0.6f));
    }
    // Ticks in pairs, long and short, each pair pulsing a step behind the one before.
    for (int32_t i = 0; i < 24; ++i) {
        const float o = kTwoPi * static_cast<float>(i) / 24.0f;
        const Vec2 q = add(c, mul(dir(o), 0.6f * r));
        // Integer i / 2 gives both ticks of a pair one pulse. along is the tangent, so ticks cross
        // the radius.
        const float pulse = 0.5f + 0.5f * std::sin(1.6f * t - 0.55f * static_cast<float>(i / 2));
        const float half = (i & 1) == 0 ? 6.0f : 3.0f;
        const Vec2 along{half * std::sin(o), -half * std::cos(o)};
        drawLine(add(q, along), sub(q, along), 2.0f, withAlpha(kGlyphRed, 0.1f + 0.2f * pulse));
    }
    for (int32_t i = 0; i < 12; ++i) drawStandingStone(view, c, r, i, ri, tint);
}

}  // namespace

float ReefArt::secretRoomRadius(const Room& room) {
    // A shorter side of 10 gives 150; 5 gives 50, raised to 90; 14 gives 230, cut to 210.
    return std::clamp(20.0f * shorterSide(room) - 50.0f, 90.0f, 210.0f);
}

// A shorter side of 10 gives 130; 8 gives 90, raised to 110; 16 gives 250, cut to 230.
float ReefArt::lastRoomRadius(const Room& room) { return std::clamp(20.0f * shorterSide(room) - 70.0f, 110.0f, 230.0f); }

void ReefArt::drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
    // roomIndex salts the hashes, so two marked rooms differ.
    if (room.kind == RoomSecret) drawSecretMarking(view, room, roomIndex);
    else if (room.kind == RoomLast) drawLastMarking(view, room, roomIndex);
}

}  // namespace art
