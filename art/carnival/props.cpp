// The carnival's look of the level's props: popcorn carts and prize crates for crates, game stall
// counters for desks, fortune-telling machines for lockers, high strikers for consoles and bunches
// of balloons for everything else that reaches the art (plants).
#include "art/carnival/carnival_internal.h"

namespace art {

using namespace carnival;

namespace {

constexpr Color kTrim = 0xff40a0c9u;

// x and y are the top-left corner of the prop's 40-unit cell, and c is the prop hash. c % 3 sets
// the body shade, and bits 0 to 8 each lift one popcorn kernel by a unit.
void drawPopcornCart(const ArtView& view, float x, float y, uint32_t c) {
    // c % 3 is 0, 1 or 2, so the body colour is scaled by 0.9, 1.0 or 1.1. For example, c = 7
    // gives 7 % 3 = 1, which scales it by 1.0.
    const Color e = scaleColor(0xff3c28b0u, 0.9f + 0.1f * static_cast<float>(c % 3u));
    // This dark rectangle is one unit larger on every side than the body fill drawn next, so it
    // shows as an outline around it.
    fillRect(x + 4.0f, y + 19.0f, 32.0f, 14.0f, 0xff20145au);
    fillRect(x + 5.0f, y + 20.0f, 30.0f, 12.0f, e);
    fillRect(x + 5.0f, y + 20.0f, 30.0f, 2.0f, scaleColor(e, 1.3f));
    fillRect(x + 5.0f, y + 27.0f, 30.0f, 1.5f, kTrim);
    // The case frame comes first, then its inner panel inset by 1.5 units, so the kernels drawn
    // after it sit on top of the panel.
    fillRect(x + 6.0f, y + 6.0f, 28.0f, 15.0f, 0xff1a2a3au);
    fillRect(x + 7.5f, y + 7.5f, 25.0f, 12.0f, 0xff264a6au);
    // Kernels 0 to 4 form a bottom row of five, 5 units apart from x+10. Kernels 5 to 8 form a row
    // of four, shifted 2.5 right and 4 up. For example, i = 6 gives px = x+17.5 and py = y+13,
    // minus bit 6 of c.
    for (uint32_t i = 0; i < 9; ++i) {
        const float px = x + 10.0f + 5.0f * static_cast<float>(i % 5u) + 2.5f * static_cast<float>(i / 5u);
        const float py = y + 17.0f - 4.0f * static_cast<float>(i / 5u) - static_cast<float>((c >> i) & 1u);
        // Every third kernel (i = 0, 3, 6) takes the first colour.
        fillCircle(Vec2{px, py}, 2.6f, i % 3u == 0 ? 0xff90d0e8u : 0xffbee6f2u);
    }
    drawLine(Vec2{x + 9.0f, y + 8.5f}, Vec2{x + 14.0f, y + 18.0f}, 1.5f, withAlpha(kWhite, 0.25f));
    // There are four roof segments, each 8 units wide, alternating between a pale colour and the
    // body colour. Each segment's pie is centred under its own middle, so the x offset is 8 rather
    // than 4.
    for (int32_t i = 0; i < 4; ++i) {
        const float fi = static_cast<float>(i);
        const Color roof = (i & 1) ? 0xffb4ccd8u : e;
        fillRect(x + 4.0f + 8.0f * fi, y + 1.0f, 8.0f, 6.0f, roof);
        fillPie(Vec2{x + 8.0f + 8.0f * fi, y + 7.0f}, 4.0f, 0.0f, 180.0f, 5, roof);
    }
    // The two wheels sit at x+11 and x+29, just below the body, each with a trim-coloured rim.
    for (int32_t j = 0; j < 2; ++j) {
        const Vec2 wheel{x + 11.0f + 18.0f * static_cast<float>(j), y + 34.0f};
        fillCircle(wheel, 4.5f, 0xff12101au);
        strokeCircle(wheel, 3.5f, 1.2f, kTrim);
    }
    view.addGlow(Vec2{x + 20.0f, y + 13.0f}, 26.0f, withAlpha(kBulbColour, 0.2f));
}

// No view is passed here, so this prop adds no glow. c & 7 shades the crate, bit 3 picks between a
// row of balloons and a plush toy, and bits 5 and up place and colour the toy.
void drawPrizeCrate(float x, float y, uint32_t c) {
    // drawProp sends only odd hashes here, so c & 7 is 1, 3, 5 or 7. That gives a scale of 0.905,
    // 0.955, 1.005 or 1.055.
    const Color e = scaleColor(0xff34567au, 0.88f + 0.025f * static_cast<float>(c & 7u));
    // This darker back plate shows as a 2-unit border around the face. The two 1-unit lines drawn
    // below mark plank seams at y+18 and y+27.
    fillRect(x + 3.0f, y + 7.0f, 34.0f, 30.0f, scaleColor(e, 0.55f));
    fillRect(x + 5.0f, y + 9.0f, 30.0f, 26.0f, e);
    fillRect(x + 5.0f, y + 9.0f, 30.0f, 2.0f, scaleColor(e, 1.3f));
    fillRect(x + 5.0f, y + 18.0f, 30.0f, 1.0f, scaleColor(e, 0.7f));
    fillRect(x + 5.0f, y + 27.0f, 30.0f, 1.0f, scaleColor(e, 0.7f));
    fillStar(Vec2{x + 20.0f, y + 24.0f}, 7.0f, -kPi / 2.0f, withAlpha(0xff50c0e8u, 0.75f));
    // When bit 3 is set, five balloons sit along a wave at y+8 - 3·sin(1.2i) and alternate between
    // two colours. For example, i = 1 sits at about y+5.2. The early return means no toy is drawn.
    if (c & 8u) {
        for (int32_t i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            fillCircle(Vec2{x + 10.0f + 4.5f * fi, y + 8.0f - 3.0f * std::sin(1.2f * fi)}, 3.2f,
                       (i & 1) ? 0xff3ac3e8u : 0xff6aaf3fu);
        }
        return;
    }
    // A plush toy sits on the lid.
    const Color a = balloonPalette((c >> 7) % 5u);
    // The toy's centre lies 14 to 23 units from the cell's left edge. Bits 5 and 6 feed only this
    // position, while bits 7 and up also choose the colour on the line above.
    const float bx = x + 14.0f + static_cast<float>((c >> 5) % 10u);
    // Two darker ears sit 4.5 units to each side, above a head of radius 6. A lighter muzzle sits
    // below the centre, and the eyes are 2.2 units apart on each side.
    fillCircle(Vec2{bx - 4.5f, y + 3.5f}, 2.6f, scaleColor(a, 0.8f));
    fillCircle(Vec2{bx + 4.5f, y + 3.5f}, 2.6f, scaleColor(a, 0.8f));
    fillCircle(Vec2{bx, y + 8.0f}, 6.0f, a);
    fillCircle(Vec2{bx, y + 10.0f}, 2.5f, scaleColor(a, 1.4f));
    fillCircle(Vec2{bx - 2.2f, y + 6.8f}, 0.9f, 0xff0a0a12u);
    fillCircle(Vec2{bx + 2.2f, y + 6.8f}, 0.9f, 0xff0a0a12u);
}

// c % 3 picks which game sits on the counter. For example, a hash of 10 gives 1, the ring toss.
void drawGameCounter(float x, float y, uint32_t c) {
    fillRect(x + 1.0f, y + 6.0f, 38.0f, 28.0f, 0xff10182au);
    fillRect(x + 2.0f, y + 7.0f, 36.0f, 18.0f, 0xff304a6au);
    fillRect(x + 2.0f, y + 7.0f, 36.0f, 2.0f, 0xff486a8au);
    // Six 6-unit panels exactly span the 36-unit counter front and alternate between two colours.
    for (int32_t i = 0; i < 6; ++i)
        fillRect(x + 2.0f + 6.0f * static_cast<float>(i), y + 25.0f, 6.0f, 9.0f, (i & 1) ? 0xffa4bcc8u : 0xff3c2aa0u);
    fillRect(x + 2.0f, y + 25.0f, 36.0f, 1.5f, kTrim);
    switch (c % 3u) {
    case 0:  // bottle toss
        // Row a holds 3 - a bottles, so there are 3 + 2 + 1 = 6. Each row moves 3 units right and
        // 5 units up, which centres it on the row below.
        for (int32_t a = 0; a < 3; ++a) {
            for (int32_t j = 0; j < 3 - a; ++j) {
                const Vec2 p{x + 14.0f + 6.0f * static_cast<float>(j) + 3.0f * static_cast<float>(a), y + 20.0f - 5.0f * static_cast<float>(a)};
                fillCircle(p, 3.0f, 0xffdae4e8u);
                fillCircle(Vec2{p.x, p.y - 1.0f}, 1.2f, 0xff4e38b8u);
            }
        }
        fillCircle(Vec2{x + 33.0f, y + 19.0f}, 2.8f, 0xff4040d8u);
        break;
    case 1:  // ring toss
        // Six pegs stand in a 3 by 2 grid, 10 units apart across and 7 units apart down, starting
        // at x+9, y+12.
        for (int32_t j = 0; j < 6; ++j) {
            const Vec2 p{x + 9.0f + 10.0f * static_cast<float>(j % 3), y + 12.0f + 7.0f * static_cast<float>(j / 3)};
            fillCircle(p, 2.8f, 0xff2a4a1eu);
            fillCircle(p, 1.3f, 0xff7ac06au);
        }
        strokeCircle(Vec2{x + 14.0f, y + 15.0f}, 3.6f, 1.2f, 0xff3ac3e8u);
        strokeCircle(Vec2{x + 26.0f, y + 21.0f}, 3.6f, 1.2f, 0xff6a5ae8u);
        break;
    default:  // a pyramid of cans
        // Row w holds 3 - w cans. The 6-unit cans sit 7 units apart, leaving 1-unit gaps, and each
        // row moves 3.5 right and 6 up. The label colour index w + j runs from 0 to 2.
        for (int32_t w = 0; w < 3; ++w) {
            for (int32_t j = 0; j < 3 - w; ++j) {
                const float px = x + 11.0f + 7.0f * static_cast<float>(j) + 3.5f * static_cast<float>(w);
                const float py = y + 17.0f - 6.0f * static_cast<float>(w);
                fillRect(px, py, 6.0f, 6.0f, 0xffaaa09au);
                fillRect(px, py, 6.0f, 1.2f, 0xffd4ccc8u);
                fillRect(px, py + 2.0f, 6.0f, 2.5f, balloonPalette(w + j));
            }
        }
        break;
    }
}

// c % 50 adds an offset of up to 49 × 0.37 = 18.13 to the clock, so machines next to each other do
// not pulse and blink in step.
void drawFortuneMachine(const ArtView& view, float x, float y, uint32_t c) {
    const float e = 0.37f * static_cast<float>(c % 50u) + view.clock;
    // l swings between 0.2 and 1.0. It drives both the crystal's colour and the strength of its
    // halo, so the two pulse together.
    const float l = 0.6f + 0.4f * std::sin(2.2f * e);
    // The eyes glow during the first 1.4 of each 6-unit stretch of e.
    const bool eyesGlow = std::fmod(e, 6.0f) < 1.4f;
    fillRect(x + 3.0f, y + 1.0f, 34.0f, 38.0f, 0xff160a1au);
    fillRect(x + 5.0f, y + 3.0f, 30.0f, 34.0f, 0xff3a1e4au);
    fillPie(Vec2{x + 20.0f, y + 5.0f}, 11.0f, 180.0f, 360.0f, 8, 0xff203a6au);
    fillRect(x + 7.0f, y + 5.0f, 26.0f, 19.0f, 0xff220a15u);
    fillTriangle(Vec2{x + 10.0f, y + 24.0f}, Vec2{x + 30.0f, y + 24.0f}, Vec2{x + 20.0f, y + 9.0f}, 0xff5a1e3au);
    fillCircle(Vec2{x + 20.0f, y + 12.0f}, 5.5f, 0xff702a4au);
    fillCircle(Vec2{x + 20.0f, y + 13.0f}, 3.8f, 0xff0c0408u);
    const Color eye = eyesGlow ? 0xffe0ff7du : 0xff343a1eu;
    fillCircle(Vec2{x + 18.6f, y + 12.6f}, 0.9f, eye);
    fillCircle(Vec2{x + 21.4f, y + 12.6f}, 0.9f, eye);
    fillCircle(Vec2{x + 20.0f, y + 20.0f}, 3.6f, lerpColor(0xffa03a5au, 0xffffa8c8u, l));
    fillCircle(Vec2{x + 19.0f, y + 19.0f}, 1.0f, withAlpha(kWhite, 0.7f));
    drawLine(Vec2{x + 9.0f, y + 7.0f}, Vec2{x + 14.0f, y + 22.0f}, 1.2f, withAlpha(kWhite, 0.18f));
    fillRect(x + 7.0f, y + 24.0f, 26.0f, 1.5f, kTrim);
    fillRect(x + 12.0f, y + 28.0f, 6.0f, 2.0f, 0xff60b8d8u);
    fillRect(x + 23.0f, y + 27.0f, 7.0f, 7.0f, 0xff20102au);
    fillRect(x + 24.0f, y + 30.0f, 5.0f, 1.2f, 0xffa4bcc8u);
    view.addGlow(Vec2{x + 20.0f, y + 18.0f}, 30.0f, withAlpha(0xffff8cb4u, 0.22f * l));
    // The small eye glow is added only while the eyes are lit, on top of the crystal halo.
    if (eyesGlow) view.addGlow(Vec2{x + 20.0f, y + 12.0f}, 12.0f, withAlpha(0xffe0ff7du, 0.35f));
}

void drawHighStriker(const ArtView& view, float x, float y, uint32_t c) {
    // The five scale colours run from the bottom block (i = 0, at y+20) to the top block (i = 4,
    // at y-10).
    static constexpr Color kScale[5] = {0xff6aaf3fu, 0xff3ecb9au, 0xff3ac3e8u, 0xff2a84e8u, 0xff4030d8u};
    fillRect(x + 5.0f, y + 27.0f, 30.0f, 10.0f, 0xff18243au);
    fillRect(x + 5.0f, y + 27.0f, 30.0f, 2.0f, 0xff283a5au);
    fillEllipse(x + 12.0f, y + 32.0f, 5.0f, 2.5f, 0xff3f30c0u);
    // The tower rises 16 units above the prop's cell.
    fillRect(x + 16.0f, y - 16.0f, 8.0f, 45.0f, 0xff141a2au);
    // The blocks are drawn at 70% of their colour. They are spaced 7.5 units apart, each 6.5 tall,
    // leaving 1-unit gaps.
    for (int32_t i = 0; i < 5; ++i)
        fillRect(x + 17.0f, y + 20.0f - 7.5f * static_cast<float>(i), 6.0f, 6.5f, scaleColor(kScale[i], 0.7f));
    fillRect(x + 19.5f, y - 14.0f, 1.0f, 42.0f, withAlpha(kBlack, 0.6f));

    const StrikerState state = strikerState(c, view.clock);
    // height runs from 0 to strength. At 0 the puck rests at y+24; at 1 its top reaches y-14, just
    // under the bell, which is centred at y-18 with radius 5.
    fillRect(x + 17.5f, y + 24.0f - 38.0f * state.height, 5.0f, 3.0f, 0xffdae4e8u);
    const Vec2 bell{x + 20.0f, y - 18.0f};
    fillCircle(bell, 5.0f, state.ringing ? 0xff8ae0ffu : 0xff307a9au);
    fillCircle(Vec2{x + 19.0f, y - 19.5f}, 1.6f, withAlpha(kWhite, 0.5f));
    // ringing holds only for phase from 0.45 to 1.1, so the glow factor falls from 1 at 0.45 to 0
    // at 1.1, since (1.1 - 0.45) / 0.65 = 1.
    if (state.ringing)
        view.addGlow(bell, 30.0f, withAlpha(kBulbColour, 0.45f * (1.0f - (state.phase - 0.45f) / 0.65f)));
    // A handle line runs from the base up to a tilted head at its upper end.
    drawLine(Vec2{x + 27.0f, y + 35.0f}, Vec2{x + 36.0f, y + 22.0f}, 2.0f, 0xff304a6au);
    fillRotatedRect(Vec2{x + 36.0f, y + 22.0f}, 8.0f, 5.0f, -0.95f, 0xff20304au);
    // Only strikers whose hash gives c % 3 == 0 register a spark spot at the bell.
    if (c % 3u == 0) view.addSparkSpot(bell);
}

void drawBalloonBunch(const ArtView& view, float x, float y, uint32_t c) {
    // These are the five balloon offsets from the bunch's centre at (x+20, y+14). Index 2 is the
    // highest, at 15 units up.
    static constexpr Vec2 kOffsets[5] = {{-9.0f, -6.0f}, {8.0f, -9.0f}, {-1.0f, -15.0f}, {-6.0f, 3.0f}, {9.0f, 2.0f}};
    fillRect(x + 14.0f, y + 29.0f, 12.0f, 8.0f, 0xff303a4au);
    fillRect(x + 14.0f, y + 29.0f, 12.0f, 2.0f, 0xff485a6au);
    const Vec2 anchor{x + 20.0f, y + 30.0f};
    Vec2 centres[5];
    for (int32_t j = 0; j < 5; ++j) {
        // Each balloon sways by at most 0.8 units sideways and 1.2 vertically. Balloons are 1.7
        // apart in phase, and c % 7 shifts the whole bunch, so neighbouring props do not sway
        // together.
        const float m = std::sin(1.7f * static_cast<float>(j) + 1.6f * view.clock + static_cast<float>(c % 7u));
        centres[j] = Vec2{x + 20.0f + kOffsets[j].x + 0.8f * m, y + 14.0f + kOffsets[j].y + 1.2f * m};
    }
    // The strings are drawn before any balloon, so each balloon and its knot cover the string's
    // upper end at b.y + 7.
    for (const Vec2& b : centres) drawLine(anchor, Vec2{b.x, b.y + 7.0f}, 1.0f, withAlpha(kStringColour, 0.6f));
    for (int32_t j = 0; j < 5; ++j) {
        const Vec2 b = centres[j];
        // Adding j gives the five balloons consecutive palette entries. The cast to int64_t keeps
        // c + j from wrapping as an unsigned value.
        const Color r = balloonPalette(static_cast<int64_t>(c) + j);
        // First comes a knot triangle under the balloon, then the body, then a darker shade offset
        // down and right, then a white highlight up and left.
        fillTriangle(Vec2{b.x, b.y + 5.85f}, Vec2{b.x - 1.56f, b.y + 7.8f}, Vec2{b.x + 1.56f, b.y + 7.8f}, scaleColor(r, 0.7f));
        fillEllipse(b.x, b.y, 5.59f, 6.5f, r);
        fillEllipse(b.x + 1.3f, b.y + 1.625f, 3.575f, 3.9f, withAlpha(scaleColor(r, 0.8f), 0.6f));
        fillEllipse(b.x - 2.08f, b.y - 2.6f, 1.43f, 2.08f, withAlpha(kWhite, 0.45f));
    }
}

}  // namespace

namespace carnival {

// s shifts the clock by up to 0.13 × 99 = 12.87 per prop, and the period is 4.5 to 6.9. a is the
// time into the current strike and n counts strikes. Hashing n makes each strike choose anew
// whether it is full.
StrikerState strikerState(uint32_t propHash, float time) {
    StrikerState state;
    const float s = 0.13f * static_cast<float>(propHash % 100u) + time;
    const float period = 4.5f + 0.6f * static_cast<float>(propHash % 5u);
    const float a = std::fmod(s, period);
    const int32_t n = truncToInt(s / period);
    const uint32_t k = hash3(n, static_cast<int32_t>(propHash % 997u), 7);
    const bool full = k % 3u == 0;
    // Strikes with k % 3 == 0 reach the bell at strength 1. Other strikes stop lower, at 0.45 plus
    // 0.4 times a hashed fraction.
    const float strength = full ? 1.0f : 0.45f + 0.4f * hashUnit(hash3(n, 3, static_cast<int32_t>(propHash)));
    // Up fast, a moment at the top, down, then rest until the next strike.
    if (a < 0.5f) {
        // up falls from 1 to 0 over the first 0.5, and height is strength · (1 - up²), which eases
        // out near the top. For example, a = 0.25 gives up = 0.5 and a height of 0.75 · strength.
        const float up = 1.0f - clamp01(2.0f * a);
        state.height = strength * (1.0f - up * up);
    } else if (a < 0.65f) {
        state.height = strength;
    } else if (a < 1.3f) {
        // down falls from 1 to 0 between 0.65 and 1.3, and the height follows strength · down².
        // For example, a = 0.975 gives 0.25 · strength. After 1.3, height is not assigned, so the
        // struct's initial value stands.
        const float down = 1.0f - (a - 0.65f) / 0.65f;
        state.height = strength * down * down;
    }
    // The bell rings only on full strikes, from just before the top is reached (0.45) until
    // partway through the fall (1.1).
    state.ringing = full && a > 0.45f && a < 1.1f;
    // phase is returned so that drawHighStriker can fade the bell's glow against the same
    // timeline.
    state.phase = a;
    return state;
}

}  // namespace carnival

void CarnivalArt::drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
    // Each grid cell is 40 world units, so x and y are the cell's top-left corner.
    const float x = static_cast<float>(prop.col) * 40.0f;
    const float y = static_cast<float>(prop.row) * 40.0f;
    switch (prop.kind) {
    case 0:
        // Hash bit 0 splits kind 0, so the crate always receives an odd hash and the cart an even
        // one. Kinds 1 and any others not listed fall to the balloon bunch.
        if (propHash & 1u)
            drawPrizeCrate(x, y, propHash);
        else
            drawPopcornCart(view, x, y, propHash);
        break;
    case 2:
        drawGameCounter(x, y, propHash);
        break;
    case 3:
        drawFortuneMachine(view, x, y, propHash);
        break;
    case 4:
        drawHighStriker(view, x, y, propHash);
        break;
    default:
        drawBalloonBunch(view, x, y, propHash);
        break;
    }
}

}  // namespace art
