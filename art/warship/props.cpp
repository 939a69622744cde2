// The level's destructible props in naval dress: ammunition boxes, a capstan or a radio set,
// weapons lockers, a radar scope or a rangefinder, mooring bitts or a coil of rope. The look
// follows from the prop's cell and the level seed alone; only the radar and the rangefinder move.
#include <cmath>

#include "art/warship/warship_art_class.h"
#include "render/draw.h"

namespace art {

namespace {

using warship::add;
using warship::along;

// Draws one destructible prop inside its 40-unit cell. drawProp turns the prop's cell into world
// coordinates and picks a helper by prop kind and the low bit of propHash. Each helper then takes
// further bit fields of the same hash for its own variations, so a prop's look depends only on its
// kind and that hash. Only the radar console and the rangefinder read view.clock, and the radar
// also passes a glow to the view.
constexpr Color kSignalRed = 0xff2e3accu;
constexpr Color kSignalRedDark = 0xff222a8eu;
constexpr Color kAmmoOlive = 0xff3e635au;
constexpr Color kMetalDark = 0xff39342eu;
constexpr Color kRadarGreen = 0xff7aff4cu;
constexpr Color kRadarTrace = 0xffb2ff9cu;

void drawAmmoCrate(float x, float y, uint32_t h) {
    // Hashes where (h >> 3) % 3 == 0, about one in three, draw an open shell box; the rest draw a
    // closed crate.
    if ((h >> 3) % 3u == 0) {
        // An open shell box.
        fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, 0xff1b2d3eu);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 30.0f, 0xff426a8cu);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 2.0f, 0xff5a84a8u);
        fillRect(x + 8.0f, y + 8.0f, 24.0f, 24.0f, 0xff16222eu);
        // Nine rounds sit in a 3 by 3 grid at an 8-unit pitch, their centres 12 to 28 units into
        // the cell.
        for (int32_t i = 0; i < 9; ++i) {
            const Vec2 s{x + 12.0f + 8.0f * static_cast<float>(i % 3), y + 12.0f + 8.0f * static_cast<float>(i / 3)};
            fillCircle(s, 3.6f, WarshipArt::kBrass);
            fillCircle(s, 1.5f, 0xff2e6e8au);
            fillCircle(Vec2{s.x - 1.3f, s.y - 1.3f}, 0.9f, 0xff9addf2u);
        }
        return;
    }
    // Crate tone is scaled by 0.9 to 1.075 from the low three bits; h & 7 == 4 gives exactly 1.0.
    const Color g = scaleColor(kAmmoOlive, 0.9f + 0.025f * static_cast<float>(h & 7u));
    fillRect(x + 3.0f, y + 6.0f, 34.0f, 29.0f, scaleColor(g, 0.5f));
    fillRect(x + 5.0f, y + 8.0f, 30.0f, 25.0f, g);
    fillRect(x + 5.0f, y + 8.0f, 30.0f, 2.0f, scaleColor(g, 1.3f));
    for (int32_t i = 0; i < 3; ++i) fillRect(x + 12.0f + 8.0f * static_cast<float>(i), y + 8.0f, 1.5f, 25.0f, scaleColor(g, 0.78f));
    fillRect(x + 5.0f, y + 18.0f, 30.0f, 5.0f, WarshipArt::kHazardYellow);
    for (int32_t i = 0; i < 4; ++i) fillRect(x + 8.0f + 6.5f * static_cast<float>(i), y + 19.0f, 4.0f, 3.0f, 0xff142a2eu);
    // The two handles stick out past the crate body on the left and right.
    fillRect(x + 1.0f, y + 15.0f, 3.0f, 10.0f, 0xff1e2e2au);
    fillRect(x + 36.0f, y + 15.0f, 3.0f, 10.0f, 0xff1e2e2au);
    fillRect(x + 5.0f, y + 30.0f, 30.0f, 3.0f, scaleColor(g, 0.7f));
}

void drawCapstan(Vec2 c, uint32_t h) {
    const Color bolt = 0xff6a6259u;
    fillRoundedRect(Rect{c.x - 17.0f, c.y - 17.0f, 34.0f, 34.0f}, 0.3f, 4, 0xff3b3630u);
    for (const Vec2 b : {Vec2{-13.0f, -13.0f}, Vec2{13.0f, -13.0f}, Vec2{-13.0f, 13.0f}, Vec2{13.0f, 13.0f}}) fillCircle(add(c, b), 1.6f, bolt);
    fillCircle(c, 14.5f, 0xff564f47u);
    for (int32_t i = 0; i < 10; ++i) {
        // The ten whelps around the drum are turned together by 0 to 0.4 radians, taken from the
        // hash.
        const float a = static_cast<float>(i) * kTwoPi / 10.0f + 0.1f * static_cast<float>((h >> 2) % 5u);
        fillRotatedRect(Vec2{c.x + 12.0f * std::cos(a), c.y + 12.0f * std::sin(a)}, 5.0f, 3.0f, a, 0xff7d756cu);
    }
    fillCircle(c, 9.5f, 0xff8e867du);
    strokeCircle(c, 9.5f, 1.2f, bolt);
    for (int32_t i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * kTwoPi / 6.0f;
        fillCircle(Vec2{c.x + 6.5f * std::cos(a), c.y + 6.5f * std::sin(a)}, 1.4f, 0xff332f2au);
    }
    fillCircle(c, 3.0f, 0xff6f675eu);
    fillCircle(Vec2{c.x - 3.5f, c.y - 3.5f}, 2.5f, withAlpha(kWhite, 0.2f));
    // Rope wound half round the drum and leaving it.
    fillArc(c, 14.0f, 16.5f, 150.0f, 330.0f, WarshipArt::kRope);
    // The rope's free end leaves the drum toward the lower right, past the drum's edge.
    drawLine(Vec2{c.x + 13.2f, c.y - 7.6f}, Vec2{c.x + 20.0f, c.y + 6.0f}, 2.5f, WarshipArt::kRope);
}

// The aerial's tip lands 15 to 24 units across, from (h >> 3) % 10. It sits 4 units above the
// cell's top edge, so it overlaps the cell above.
void drawRadioSet(float x, float y, uint32_t h) {
    fillRect(x + 2.0f, y + 8.0f, 36.0f, 25.0f, kMetalDark);
    fillRect(x + 3.0f, y + 9.0f, 34.0f, 2.0f, 0xff58524au);
    fillRectGradientV(x + 10.0f, y + 11.0f, 19.0f, 19.0f, 0xffaaa39au, 0xff5c564eu);
    // Seven thin translucent lines over the gradient panel form a grille.
    for (int32_t i = 0; i < 7; ++i) fillRect(x + 11.0f + 2.6f * static_cast<float>(i), y + 11.0f, 1.0f, 19.0f, withAlpha(kMetalDark, 0.55f));
    fillRect(x + 7.0f, y + 9.0f, 3.0f, 23.0f, 0xff6b635au);
    fillRect(x + 29.0f, y + 9.0f, 3.0f, 23.0f, 0xff6b635au);
    fillRect(x + 32.0f, y + 13.0f, 6.0f, 15.0f, 0xff4f6056u);
    fillRect(x + 32.0f, y + 13.0f, 6.0f, 1.5f, 0xff647a6eu);
    fillCircle(Vec2{x + 4.5f, y + 20.5f}, 3.8f, kSignalRedDark);
    // The aerial reaches above the cell.
    drawLine(Vec2{x + 19.5f, y + 11.0f}, Vec2{x + 15.0f + static_cast<float>((h >> 3) % 10u), y - 4.0f}, 1.4f, 0xff9a948cu);
}

void drawWeaponsLocker(float x, float y, uint32_t h) {
    fillRect(x + 2.0f, y + 2.0f, 36.0f, 36.0f, WarshipArt::kDarkMetal);
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 32.0f, 0xff7c746bu);
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 2.0f, 0xff999189u);
    fillRect(x + 4.0f, y + 28.0f, 32.0f, 4.0f, kSignalRed);
    fillRect(x + 19.0f, y + 4.0f, 2.0f, 24.0f, WarshipArt::kDarkMetal);
    fillRect(x + 7.0f, y + 14.0f, 10.0f, 2.0f, WarshipArt::kDarkMetal);
    for (int32_t i = 0; i < 2; ++i) fillRect(x + 8.0f + 5.0f * static_cast<float>(i), y + 19.0f, 3.0f, 4.0f, WarshipArt::kHazardYellow);
    // Bit 4 of the hash picks the locker's look. When set, a second closed handle is drawn; when
    // clear, the right door stands open.
    if (h & 0x10u) {
        fillRect(x + 23.0f, y + 14.0f, 10.0f, 2.0f, WarshipArt::kDarkMetal);
        return;
    }
    // The right door stands open on four rounds seen end-on.
    fillRect(x + 21.0f, y + 6.0f, 14.0f, 21.0f, 0xff26221eu);
    for (int32_t j = 0; j < 4; ++j) {
        // j & 1 picks the column and j >> 1 the row, laying the four rounds out in a 2 by 2 grid.
        const Vec2 s{x + 25.0f + 6.5f * static_cast<float>(j & 1), y + 11.0f + 10.0f * static_cast<float>(j >> 1)};
        fillCircle(s, 3.0f, 0xff3c6e6au);
        fillCircle(s, 1.6f, WarshipArt::kHazardYellow);
        fillCircle(Vec2{s.x - 0.8f, s.y - 0.8f}, 0.7f, kWhite);
    }
}

void drawRadarConsole(const ArtView& view, float x, float y, uint32_t h) {
    const float t = view.clock;
    const Vec2 s{x + 16.0f, y + 20.0f};
    fillRect(x + 3.0f, y + 4.0f, 34.0f, 32.0f, 0xff312c26u);
    fillRect(x + 5.0f, y + 6.0f, 30.0f, 28.0f, 0xff5a5046u);
    fillRect(x + 5.0f, y + 6.0f, 30.0f, 2.0f, 0xff74695eu);
    fillCircle(s, 10.0f, 0xff35302au);
    fillCircle(s, 8.5f, 0xff16240bu);
    // The beam angle w, in radians, starts from a hashed offset of 0 to 16 and turns 2.4 per unit
    // of clock, a full turn about every 2.6. fmod keeps it within one turn.
    const float w = std::fmod(static_cast<float>(h % 17u) + 2.4f * t, kTwoPi);
    const float degrees = w * (180.0f / kPi);
    // fillPie takes degrees, so the angle is converted. The 50-degree afterglow wedge trails
    // behind the beam line.
    fillPie(s, 8.5f, degrees - 50.0f, degrees, 8, withAlpha(kRadarGreen, 0.22f));
    drawLine(s, Vec2{s.x + 8.5f * std::cos(w), s.y + 8.5f * std::sin(w)}, 1.2f, kRadarTrace);
    // Echoes flare as the beam passes and fade over one turn.
    for (uint32_t i = 0; i < 3; ++i) {
        // Each echo's bearing falls on one of 32 steps taken from a 5-bit field, and its range is
        // 3 to 7 units from the scope centre.
        const float b = static_cast<float>((h >> (5 * i)) & 31u) * kTwoPi / 32.0f;
        const float range = 3.0f + static_cast<float>((h >> (3 * i + 1)) % 5u);
        // e is how far the beam has turned since it crossed the echo. fmod keeps the sign of w -
        // b, so a negative result is lifted by a full turn.
        float e = std::fmod(w - b, kTwoPi);
        if (e < 0.0f) e += kTwoPi;
        // The echo is brightest right after the beam passes and fades over one turn. A quarter
        // turn later its alpha is 0.75.
        fillCircle(Vec2{s.x + range * std::cos(b), s.y + range * std::sin(b)}, 1.2f, withAlpha(kRadarTrace, 1.0f - e / kTwoPi));
    }
    fillRect(x + 29.0f, y + 11.0f, 4.0f, 3.0f, kSignalRed);
    fillRect(x + 29.0f, y + 17.0f, 4.0f, 3.0f, WarshipArt::kHazardYellow);
    fillRect(x + 29.0f, y + 23.0f, 4.0f, 7.0f, 0xff35302au);
    view.addGlow(s, 24.0f, withAlpha(kRadarGreen, 0.16f));
}

void drawRangefinder(const ArtView& view, Vec2 c, uint32_t h) {
    // The arm swings ±0.5 radians with a hashed phase, one full swing every 2π / 0.35 (about 18
    // units of clock). u runs along the arm and p across it.
    const float f = 0.5f * std::sin(static_cast<float>(h % 11u) + 0.35f * view.clock);
    const Vec2 u{std::cos(f), std::sin(f)};
    const Vec2 p{-std::sin(f), std::cos(f)};
    fillCircle(Vec2{c.x, c.y + 3.0f}, 11.0f, kMetalDark);
    fillCircle(Vec2{c.x, c.y + 3.0f}, 8.0f, 0xff6a6259u);
    fillRotatedRect(along(c, p, 7.0f), 12.0f, 6.0f, f, 0xff59534au);
    fillRotatedRect(c, 36.0f, 7.0f, f, 0xff5a6b5eu);
    fillRotatedRect(along(c, p, -1.5f), 36.0f, 2.0f, f, 0xff788c7eu);
    fillRotatedRect(along(c, p, 4.0f), 8.0f, 3.0f, f, kMetalDark);
    // The lens housings sit at both ends of the 36-long arm, 17 units from the centre.
    for (const float end : {-17.0f, 17.0f}) {
        const Vec2 e = along(c, u, end);
        fillCircle(e, 4.5f, 0xff39423au);
        fillCircle(along(e, p, -1.0f), 2.2f, 0xffead39fu);
    }
}

void drawRopeCoil(Vec2 c) {
    const Color rope = WarshipArt::kRope;
    fillCircle(add(c, Vec2{2.0f, 3.0f}), 16.0f, withAlpha(kBlack, 0.22f));
    // Five rings, from 15.5 down to 4.3 units, alternate between two shades. Each has a darker
    // edge so it reads as one turn of rope.
    for (int32_t i = 0; i < 5; ++i) {
        const float r = 15.5f - 2.8f * static_cast<float>(i);
        fillCircle(c, r, i % 2 == 0 ? rope : scaleColor(rope, 0.84f));
        strokeCircle(c, r, 0.8f, scaleColor(rope, 0.6f));
    }
    fillCircle(c, 2.5f, scaleColor(rope, 0.5f));
    fillArc(c, 12.0f, 15.0f, 200.0f, 260.0f, withAlpha(kWhite, 0.18f));
    drawLine(Vec2{c.x + 13.0f, c.y + 6.0f}, Vec2{c.x + 18.0f, c.y + 16.0f}, 3.0f, rope);
}

}  // namespace

void WarshipArt::drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
    // Props are placed by cell at 40 units per cell, and c is the cell's centre.
    const float x = static_cast<float>(prop.col) * 40.0f;
    const float y = static_cast<float>(prop.row) * 40.0f;
    const Vec2 c{x + 20.0f, y + 20.0f};
    // The low hash bit picks between the two looks of kind 2, kind 4 and the default branch.
    const bool odd = (propHash & 1u) != 0;
    switch (prop.kind) {
    case 0:  // "Crate"
        drawAmmoCrate(x, y, propHash);
        break;
    case 2:  // "Desk"
        if (odd)
            drawRadioSet(x, y, propHash);
        else
            drawCapstan(c, propHash);
        break;
    case 3:  // "Locker"
        drawWeaponsLocker(x, y, propHash);
        break;
    case 4:  // "Console"
        if (odd)
            drawRangefinder(view, c, propHash);
        else
            drawRadarConsole(view, x, y, propHash);
        break;
    // There is no case 1, so kind 1 also lands in this branch.
    default:  // "Plant", and any other kind handed over
        if (odd)
            drawBollard(c, propHash, true);
        else
            drawRopeCoil(c);
        break;
    }
}

}  // namespace art
