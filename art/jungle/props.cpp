// The jungle's props: a mossy supply crate, a fallen log (logs side by side join into one trunk),
// a stone idol, a field radio, and plants for every other kind. (x, y) is the prop cell's corner.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

constexpr Color kMoss = 0xFF2E7A4Eu;
// The kind number is shared by drawProp's switch and logAt, so only props drawn as logs join into
// trunks.
constexpr uint8_t kLogKind = 2;

// Layers are painted back to front: a darker offset body as shadow, the face, slats, lit top and
// left edges, riveted corner brackets, a label, a strap and moss. An extra is then chosen by s %
// 3: a helmet, a rope, or nothing for remainder 2. Brightness varies per crate through h(1).
void drawSupplyCrate(float x, float y, uint32_t s) {
    const HashDraw h{s};
    const Color g = scaleColor(0xFF385E7Eu, h(1) * 0.22f + 0.88f);
    fillRect(x + 3.0f, y + 4.0f, 34.0f, 33.0f, scaleColor(g, 0.45f));
    fillRect(x + 5.0f, y + 6.0f, 30.0f, 29.0f, g);
    for (int32_t i = 0; i < 3; ++i) fillRect(x + 5.0f, y + 13.0f + 7.5f * static_cast<float>(i), 30.0f, 1.2f, scaleColor(g, 0.66f));
    fillRect(x + 5.0f, y + 6.0f, 30.0f, 2.0f, scaleColor(g, 1.28f));
    fillRect(x + 5.0f, y + 6.0f, 2.0f, 29.0f, scaleColor(g, 1.12f));
    for (const float bx : {x + 4.0f, x + 30.0f}) {
        for (const float by : {y + 5.0f, y + 30.0f}) {
            fillRect(bx, by, 6.0f, 6.0f, 0xFF383E3Eu);
            fillCircle(Vec2{bx + 3.0f, by + 3.0f}, 1.0f, 0xFF6E7A7Au);
        }
    }
    fillRect(x + 12.0f, y + 17.0f, 16.0f, 9.0f, withAlpha(0xFFA8CFD8u, 0.3f));
    const Color mark = withAlpha(0xFF182A3Au, 0.6f);
    fillRect(x + 14.0f, y + 19.0f, 3.0f, 5.0f, mark);
    fillRect(x + 19.0f, y + 19.0f, 3.0f, 5.0f, mark);
    fillRect(x + 24.0f, y + 19.0f, 2.0f, 5.0f, mark);
    drawLine(Vec2{x + 6.0f, y + 33.0f}, Vec2{x + 34.0f, y + 8.0f}, 2.0f, 0xFF6A9AB4u);
    fillCircle(Vec2{x + 8.0f, y + 9.0f}, 5.0f, withAlpha(kMoss, 0.9f));
    fillCircle(Vec2{x + 13.0f, y + 7.5f}, 3.5f, withAlpha(kMoss, 0.85f));
    fillCircle(Vec2{x + 6.0f, y + 15.0f}, 3.0f, withAlpha(0xFF368A5Eu, 0.85f));
    fillRect(x + 5.0f, y + 31.0f, 30.0f, 4.0f, withAlpha(kMoss, 0.55f));
    switch (s % 3u) {
    case 0u:  // a helmet left on top
        fillEllipse(x + 26.0f, y + 13.0f, 7.5f, 5.0f, 0xFF7AA4B8u);
        fillCircle(Vec2{x + 26.0f, y + 12.0f}, 4.6f, 0xFF96C0D2u);
        fillRect(x + 21.5f, y + 12.5f, 9.0f, 1.6f, 0xFF304A5Au);
        break;
    case 1u:  // a coil of rope
        strokeCircle(Vec2{x + 26.0f, y + 13.0f}, 5.0f, 2.0f, 0xFF6A9AB4u);
        strokeCircle(Vec2{x + 26.0f, y + 13.0f}, 2.4f, 1.6f, 0xFF56829Au);
        break;
    default:
        break;
    }
}

// A cell counts as a log only when it holds a live prop whose kind, returned through the pointer,
// equals the log kind.
bool logAt(const TileMap& map, int32_t col, int32_t row) {
    uint8_t kind = 0;
    return livePropAt(map, col, row, &kind) && kind == kLogKind;
}

// A joined side runs the body to the cell edge (u = x, v = x + 40) so neighbouring bodies touch;
// an unjoined side stops 2 units in and gets an end cap. The colour is hashed from the row and map
// seed, not from s, which keeps joined pieces matching.
void drawLog(const ArtView& view, const Prop& prop, float x, float y, uint32_t s) {
    const TileMap& map = *view.map;
    const HashDraw h{s};
    // Logs in neighbouring cells join into one trunk of one colour per row.
    const bool joinLeft = logAt(map, prop.col - 1, prop.row);
    const bool joinRight = logAt(map, prop.col + 1, prop.row);
    const float u = joinLeft ? x : x + 2.0f;
    const float v = joinRight ? x + 40.0f : x + 38.0f;
    const Color c = earthTone(hash3(prop.row, 3, static_cast<int32_t>(map.seed)));
    const Color d = scaleColor(c, 0.55f);
    fillRect(u, y + 9.0f, v - u, 22.0f, d);
    fillRect(u, y + 10.0f, v - u, 18.0f, c);
    fillRect(u, y + 11.0f, v - u, 3.0f, scaleColor(c, 1.3f));
    // Each crack starts at x + 2 plus h(i) * 26, is pushed right to u when it would start earlier,
    // and is at most 10 long without passing v.
    for (int32_t i = 0; i < 3; ++i) {
        const float f = x + 2.0f + h(i) * 26.0f;
        fillRect(std::max(f, u), y + 17.0f + 3.5f * static_cast<float>(i), std::min(v - f, 10.0f), 1.2f, scaleColor(c, 0.7f));
    }
    fillEllipse(x + 12.0f + h(5) * 16.0f, y + 12.0f, 9.0f, 3.5f, withAlpha(kMoss, 0.85f));
    if (!joinLeft) {
        fillEllipse(u + 2.0f, y + 19.0f, 4.0f, 10.0f, d);
        fillEllipse(u + 2.5f, y + 19.0f, 3.0f, 8.5f, 0xFF50769Au);
    }
    // Only the right end shows the cut face with its rings; an unjoined left end is a plain
    // rounded cap.
    if (!joinRight) {
        const float cx = v - 3.0f;
        fillEllipse(cx, y + 19.0f, 5.0f, 11.0f, d);
        fillEllipse(cx, y + 19.0f, 4.0f, 9.5f, 0xFF5C8AAEu);
        outlineEllipse(cx, y + 19.0f, 2.4f, 6.6f, 0xFF3A5A7Au);
        fillCircle(Vec2{cx, y + 19.0f}, 1.0f, 0xFF2E4A6Au);
    }
    // s % 3 picks the extra: 1 gives mushrooms seeded with s >> 4, 2 a fern swaying with the
    // clock, and 0 three shelf fungi.
    switch (s % 3u) {
    case 1u:
        drawMushrooms(view, Vec2{x + 20.0f, y + 8.0f}, s >> 4);
        break;
    case 2u:
        drawFern(Vec2{x + 20.0f + (h(7) - 0.5f) * 10.0f, y + 29.0f}, 8.0f, s, view.clock);
        break;
    default:  // shelf fungi on the bark
        for (int32_t i = 0; i < 3; ++i)
            fillPie(Vec2{x + 10.0f + 6.0f * static_cast<float>(i), y + 28.0f}, 3.6f - 0.6f * static_cast<float>(i), 0.0f,
                    180.0f, 8, (i & 1) ? 0xFF5AA8E0u : 0xFF3A8AD0u);
        break;
    }
}

// s drives separate choices: (s >> 6) % 6 decides the glow, bit 3 the vine's side, and h(...) the
// tint, glow phase and lichen spots.
void drawIdol(const ArtView& view, float x, float y, uint32_t s) {
    const HashDraw h{s};
    const Color c = scaleColor(0xFF56666Au, h(1) * 0.16f + 0.88f);
    const Color dark = 0xFF20282Au;
    // One idol in six watches with glowing eyes.
    const bool glowing = (s >> 6) % 6u == 0u;
    // Glowing eyes pulse between 0.10 and 1.00 (0.55 ± 0.45); h(2) offsets the phase, so glowing
    // idols do not pulse together.
    const float l = glowing ? std::sin(1.5f * view.clock + 6.0f * h(2)) * 0.45f + 0.55f : 0.0f;

    fillRoundedRect(Rect{x + 6.0f, y + 1.0f, 28.0f, 12.0f}, 0.45f, 4, scaleColor(c, 1.2f));
    fillRect(x + 6.0f, y + 9.0f, 28.0f, 29.0f, c);
    fillRect(x + 6.0f, y + 9.0f, 3.0f, 29.0f, scaleColor(c, 1.14f));
    fillRect(x + 31.0f, y + 9.0f, 3.0f, 29.0f, scaleColor(c, 0.7f));
    fillRect(x + 7.0f, y + 11.0f, 26.0f, 3.0f, scaleColor(c, 0.68f));
    fillCircle(Vec2{x + 6.5f, y + 21.0f}, 3.0f, scaleColor(c, 0.85f));
    fillCircle(Vec2{x + 6.5f, y + 21.0f}, 1.2f, dark);
    fillCircle(Vec2{x + 33.5f, y + 21.0f}, 3.0f, scaleColor(c, 0.7f));
    fillCircle(Vec2{x + 33.5f, y + 21.0f}, 1.2f, dark);

    for (const float ex : {x + 13.5f, x + 26.5f}) {
        const Vec2 eye{ex, y + 19.0f};
        fillCircle(eye, 4.2f, dark);
        fillCircle(eye, 2.6f, scaleColor(c, 0.9f));
        if (glowing) {
            fillCircle(eye, 1.2f, lerpColor(dark, 0xFF4AC8FFu, l));
            // The eye core fades from dark towards the glow colour by l, and the halo's alpha is
            // 0.28 * l, so little halo is left at the pulse's low point.
            view.addGlow(eye, 12.0f, withAlpha(0xFF40B0FFu, 0.28f * l));
        } else {
            fillCircle(eye, 1.2f, dark);
        }
    }

    for (int32_t j = 0; j < 3; ++j)
        fillCircle(Vec2{x + 15.0f + 5.0f * static_cast<float>(j), y + 6.5f}, 1.3f, withAlpha(0xFF2E48B0u, 0.45f));
    fillTriangle(Vec2{x + 20.0f, y + 17.0f}, Vec2{x + 16.5f, y + 27.0f}, Vec2{x + 23.5f, y + 27.0f}, scaleColor(c, 1.12f));
    fillRect(x + 10.0f, y + 29.0f, 20.0f, 6.0f, dark);
    for (int32_t k = 0; k < 4; ++k) fillRect(x + 11.5f + 4.6f * static_cast<float>(k), y + 29.0f, 2.6f, 2.6f, c);
    fillTriangle(Vec2{x + 11.0f, y + 35.0f}, Vec2{x + 14.0f, y + 35.0f}, Vec2{x + 12.5f, y + 31.5f}, c);
    fillTriangle(Vec2{x + 26.0f, y + 35.0f}, Vec2{x + 29.0f, y + 35.0f}, Vec2{x + 27.5f, y + 31.5f}, c);

    drawLine(Vec2{x + 9.0f, y + 37.0f}, Vec2{x + 14.0f, y + 32.0f}, 1.0f, scaleColor(c, 0.7f));
    fillTriangle(Vec2{x + 34.0f, y + 9.0f}, Vec2{x + 34.0f, y + 15.0f}, Vec2{x + 30.0f, y + 9.0f}, scaleColor(c, 0.5f));
    fillTriangle(Vec2{x + 6.0f, y + 38.0f}, Vec2{x + 6.0f, y + 33.0f}, Vec2{x + 10.0f, y + 38.0f}, scaleColor(c, 0.55f));
    fillEllipse(x + 15.0f, y + 5.0f, 9.0f, 3.8f, withAlpha(kMoss, 0.85f));
    fillCircle(Vec2{x + 9.0f, y + 10.0f}, 3.0f, withAlpha(kMoss, 0.7f));
    for (int32_t k = 0; k < 4; ++k)
        fillCircle(Vec2{x + 9.0f + h(k + 4) * 22.0f, y + 12.0f + h(k + 8) * 22.0f}, h(k + 12) + 1.0f,
                   withAlpha(0xFF8AD4C8u, 0.5f));

    // Bit 3 of s mirrors the vine: base moves to the other edge, step flips the direction of its
    // mid kink, and the two leaf angles swap.
    const bool right = (s & 8u) != 0u;
    const float base = right ? x + 33.0f : x + 7.0f;
    const float step = right ? -4.0f : 4.0f;
    const float leaf0 = right ? -2.5f : -0.6f;
    const float leaf1 = right ? -0.7f : -2.4f;
    drawLine(Vec2{base, y + 37.0f}, Vec2{base + step, y + 24.0f}, 1.5f, 0xFF245A3Bu);
    drawLine(Vec2{base + step, y + 24.0f}, Vec2{base, y + 9.0f}, 1.5f, 0xFF245A3Bu);
    fillLeaf(Vec2{base + 1.3f * step, y + 30.0f}, 6.0f, 3.0f, leaf0, 0xFF2E7A4Au);
    fillLeaf(Vec2{base + 0.8f * step, y + 15.0f}, 6.0f, 3.0f, leaf1, 0xFF2E7A4Au);
}

// Motion follows view.clock: a swinging dial needle, a blinking antenna tip and a flickering lamp
// halo, each with a per-prop phase taken from h.
void drawFieldRadio(const ArtView& view, float x, float y, uint32_t s) {
    const HashDraw h{s};
    const float t = view.clock;
    fillRect(x + 1.0f, y + 6.0f, 38.0f, 32.0f, 0xFF304A4Eu);
    fillRect(x + 1.0f, y + 6.0f, 38.0f, 1.5f, 0xFF44656Au);
    fillRect(x + 7.0f, y + 9.0f, 26.0f, 23.0f, 0xFF1A2A26u);
    fillRect(x + 8.0f, y + 10.0f, 24.0f, 21.0f, 0xFF3A6056u);
    fillRect(x + 8.0f, y + 10.0f, 24.0f, 2.0f, 0xFF4C7C70u);

    const Vec2 dial{x + 15.0f, y + 19.0f};
    fillCircle(dial, 5.0f, 0xFF121E1Au);
    fillCircle(dial, 3.9f, 0xFFAACFD8u);
    // The needle angle swings between -2.5 and -0.7 radians.
    const float needle = std::sin(1.1f * t + 6.0f * h(1)) * 0.9f - 1.6f;
    drawLine(dial, along(dial, polar(needle), 3.5f), 1.2f, 0xFF1F28B0u);
    fillCircle(Vec2{x + 27.0f, y + 15.0f}, 2.3f, 0xFF121E1Au);
    fillCircle(Vec2{x + 27.0f, y + 21.0f}, 2.0f, 0xFF121E1Au);
    for (int32_t i = 0; i < 3; ++i) fillRect(x + 10.0f, y + 26.0f + 1.8f * static_cast<float>(i), 20.0f, 0.9f, 0xFF20342Eu);

    fillRoundedRect(Rect{x + 26.0f, y + 30.0f, 10.0f, 5.0f}, 0.5f, 3, 0xFF121816u);
    for (int32_t j = 0; j < 4; ++j) {
        const float fj = static_cast<float>(j);
        const bool odd = (j & 1) != 0;
        // Four short strokes step 2 units left, sloping alternately up and down, to draw the
        // handset's coiled cord.
        drawLine(Vec2{x + 26.0f - 2.0f * fj, y + 31.0f + (odd ? 2.0f : 0.0f)},
                 Vec2{x + 24.0f - 2.0f * fj, y + 31.0f + (odd ? 0.0f : 2.0f)}, 0.8f, 0xFF121816u);
    }

    // The antenna reaches 15 units above the cell's top edge, so it overlaps the tile above.
    const Vec2 tip{x + 35.0f, y - 15.0f};
    drawLine(Vec2{x + 31.0f, y + 10.0f}, tip, 1.4f, 0xFF1C2623u);
    // The tip is lit while the fractional part of 0.8 * clock + h(2) is below 0.25, a quarter of
    // each 1.25-unit period of the clock.
    if (std::fmod(0.8f * t + h(2), 1.0f) < 0.25f) {
        fillCircle(tip, 1.8f, 0xFF3D4AFFu);
        view.addGlow(tip, 14.0f, withAlpha(0xFF303BFFu, 0.4f));
    }

    fillRect(x + 2.5f, y + 29.0f, 7.0f, 7.0f, 0xFF18242Au);
    const Vec2 bulb{x + 6.0f, y + 32.0f};
    fillCircle(bulb, 2.6f, 0xFF7AD2FFu);
    fillRect(x + 3.5f, y + 26.0f, 5.0f, 1.5f, 0xFF18242Au);
    // The lamp's halo alpha flickers between 0.22 and 0.30.
    view.addGlow(bulb, 34.0f, withAlpha(0xFF6AC4FFu, 0.04f * std::sin(7.0f * t + 6.0f * h(3)) + 0.26f));
}

// Five leaves sway by 0.03 radians. The flower colour comes from (s >> 4) % 3, which is separate
// from the s % 3 that chose this plant, so all three colours can appear.
void drawFloweringPlant(const ArtView& view, Vec2 c, uint32_t s) {
    const HashDraw h{s};
    const float t = view.clock;
    fillEllipse(c.x + 3.0f, c.y + 5.0f, 17.0f, 9.0f, black(0.25f));
    for (int32_t i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        const float a = fi * kTwoPi / 5.0f + 0.3f + 0.03f * std::sin(1.1f * t + fi);
        fillLeaf(along(c, polar(a), 11.0f), 18.0f, 10.0f, a, scaleColor(0xFF2A6E3Au, h(i) * 0.2f + 0.85f));
    }
    static constexpr Color kFlowers[3] = {0xFF2D45C2u, 0xFF2A60D8u, 0xFF6A30B8u};
    const Color f = kFlowers[(s >> 4) % 3u];
    for (int32_t i = 0; i < 5; ++i) {
        const Vec2 p = along(c, polar(static_cast<float>(i) * kTwoPi / 5.0f - kPi * 0.5f), 7.5f);
        fillCircle(p, 7.0f, scaleColor(f, 0.75f));
        fillCircle(add(p, Vec2{-0.5f, -0.7f}), 6.0f, f);
        fillCircle(add(p, Vec2{1.5f, -1.0f}), 1.1f, 0xFFC0D8F2u);
        fillCircle(add(p, Vec2{-2.0f, 1.5f}), 0.9f, 0xFFC0D8F2u);
    }
    fillCircle(c, 5.0f, 0xFF12184Au);
    strokeCircle(c, 4.6f, 1.6f, scaleColor(f, 1.25f));
    fillCircle(c, 2.0f, 0xFF080C2Au);
}

// Eight fronds sit 45 degrees apart, rotated as a whole by h(2) and swaying by 0.05 radians; each
// is 17 plus h(i + 4) * 4 long. Shading scales by 0.8 plus 0.35 times upperLeftLight(a).
void drawPalmPlant(const ArtView& view, Vec2 c, uint32_t s) {
    const HashDraw h{s};
    const float t = view.clock;
    fillEllipse(c.x + 3.0f, c.y + 6.0f, 16.0f, 9.0f, black(0.25f));
    const Color g = scaleColor(0xFF2E7A3Eu, h(1) * 0.22f + 0.88f);
    for (int32_t i = 0; i < 8; ++i) {
        const float fi = static_cast<float>(i);
        const float a = fi * kPi / 4.0f + h(2) + 0.05f * std::sin(1.2f * t + fi + 6.0f * h(3));
        const float len = h(i + 4) * 4.0f + 17.0f;
        const Color k = scaleColor(g, upperLeftLight(a) * 0.35f + 0.8f);
        const Vec2 d = polar(a);
        const Vec2 side{-d.y, d.x};
        drawLine(c, along(c, d, len), 1.4f, scaleColor(k, 0.7f));
        for (int32_t j = 1; j <= 4; ++j) {
            const float fj = static_cast<float>(j) / 5.0f;
            const Vec2 p = along(along(c, d, fj * len), d, 1.5f);
            // Leaflets shrink along the frond: z = 7 * (1 - 0.6 * j / 5) gives 6.16 at j = 1 and
            // 3.64 at j = 4, and each sits 0.45 * z to one side of the rib.
            const float z = (1.0f - 0.6f * fj) * 7.0f;
            fillLeaf(along(p, side, 0.45f * z), z, 2.6f, a + 1.0f, k);
            fillLeaf(along(p, side, -0.45f * z), z, 2.6f, a - 1.0f, k);
        }
        fillLeaf(along(c, d, len + 1.0f), 5.0f, 2.4f, a, scaleColor(k, 1.15f));
    }
    fillCircle(c, 3.0f, 0xFF223A4Au);
    strokeCircle(along(c, polar(h(20) * kTwoPi), 5.0f), 1.8f, 1.2f, 0xFF48A87Au);
    strokeCircle(along(c, polar(h(21) * kTwoPi), 5.0f), 1.8f, 1.2f, 0xFF48A87Au);
}

}  // namespace

// The drawers get the cell's corner from cellEdge. Kinds 0, 2, 3 and 4 have their own look; kind 1
// and every unlisted kind fall through to the plant default. s is passed on unchanged, so it also
// picks the variant inside each drawer.
void JungleArt::drawProp(const ArtView& view, const Prop& prop, uint32_t s) {
    const float x = cellEdge(prop.col);
    const float y = cellEdge(prop.row);
    switch (prop.kind) {
    case 0:
        drawSupplyCrate(x, y, s);
        break;
    case kLogKind:
        drawLog(view, prop, x, y, s);
        break;
    case 3:
        drawIdol(view, x, y, s);
        break;
    case 4:
        drawFieldRadio(view, x, y, s);
        break;
    default: {
        // The plant, and any kind without a look of its own.
        const Vec2 centre{x + 20.0f, y + 20.0f};
        // s % 3 == 2 gives the flowering plant; remainders 0 and 1 give the palm.
        if (s % 3u == 2u) {
            drawFloweringPlant(view, centre, s);
        } else {
            drawPalmPlant(view, centre, s);
        }
        break;
    }
    }
}

}  // namespace art::jungle
