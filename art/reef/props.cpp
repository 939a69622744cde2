// Props as sunken wreckage and reef life: crates and treasure chests, anchors and wrecked planks,
// giant clams, machine boxes and diving helmets, and clumps of coral for plants and anything else
// the prop pass hands over (it draws barrels and canisters itself).
#include <algorithm>
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"

namespace art {

using namespace reef;

namespace {

constexpr Color kGold = 0xFF4ABCE2u;
constexpr Color kGap = 0xFF0A121Cu;
constexpr Color kAlgae = 0xFF3A7A4Eu;
constexpr Color kBarnacle = 0xFF94A2A8u;

// A 34-unit square centred on p: a dark border, the face with three board seams, a diagonal brace,
// a frame and a top highlight. Crates with h % 3 == 1 lose a corner; drawProp sends only h % 3 of
// 1 or 2 here, so half of the crates are broken.
void drawSunkenCrate(Vec2 p, uint32_t h) {
    const Vec2 b{p.x - 17.0f, p.y - 17.0f};
    const Color wood = scaleColor(0xFF48626Au, 0.85f + 0.2f * hashUnit(h, 1));
    fillRect(b.x, b.y, 34.0f, 34.0f, scaleColor(wood, 0.5f));
    fillRect(b.x + 2.0f, b.y + 2.0f, 30.0f, 30.0f, wood);
    for (int32_t i = 1; i <= 3; ++i)
        fillRect(b.x + 2.0f, b.y + 2.0f + 7.5f * static_cast<float>(i), 30.0f, 1.0f, scaleColor(wood, 0.7f));
    drawLine(Vec2{b.x + 3.0f, b.y + 3.0f}, Vec2{b.x + 31.0f, b.y + 31.0f}, 3.5f, scaleColor(wood, 0.72f));
    strokeRect(Rect{b.x + 2.0f, b.y + 2.0f, 30.0f, 30.0f}, 3.0f, scaleColor(wood, 0.74f));
    fillRect(b.x + 2.0f, b.y + 2.0f, 30.0f, 1.5f, scaleColor(wood, 1.3f));
    if (h % 3u == 1) fillTriangle(Vec2{b.x + 34.0f, b.y}, Vec2{b.x + 22.0f, b.y}, Vec2{b.x + 34.0f, b.y + 9.0f}, 0xFF161C1Eu);
    for (int32_t i = 0; i < 3; ++i)
        fillCircle(Vec2{b.x + 4.0f + 26.0f * hashUnit(h, i + 2), b.y + 4.0f + 26.0f * hashUnit(h, i + 5)},
                   3.0f + 2.5f * hashUnit(h, i + 8), withAlpha(kAlgae, 0.45f));
    // Of the seven barnacles, the first four sit 24 to 31 units down and the last three 3 to 10
    // units down.
    for (int32_t i = 0; i < 7; ++i) {
        const float e = i < 4 ? 24.0f : 3.0f;
        const Vec2 q{b.x + 3.0f + 28.0f * hashUnit(h, i + 11), b.y + e + 7.0f * hashUnit(h, i + 18)};
        fillCircle(q, 1.9f, kBarnacle);
        fillCircle(q, 0.8f, 0xFF2E3034u);
    }
}

// A lower box with a rounded lid above it, two metal bands and a lock. Since drawProp sends only h
// % 3 == 0 here, the ajar lid with coins and glow (h % 2 == 0) appears when h % 6 == 0, on half of
// the chests.
void drawTreasureChest(const ArtView& view, Vec2 p, uint32_t h) {
    const Vec2 b{p.x - 17.0f, p.y - 16.0f};
    const Color wood = scaleColor(0xFF2E4A6Au, 0.9f + 0.2f * hashUnit(h, 1));
    const Color dark = scaleColor(wood, 0.5f);
    fillRect(b.x, b.y + 13.0f, 34.0f, 19.0f, dark);
    fillRect(b.x + 1.0f, b.y + 14.0f, 32.0f, 17.0f, scaleColor(wood, 0.78f));
    for (int32_t i = 1; i <= 3; ++i) fillRect(b.x + 8.5f * static_cast<float>(i), b.y + 14.0f, 1.0f, 17.0f, dark);
    fillRoundedRect(Rect{b.x, b.y, 34.0f, 16.0f}, 0.5f, 4, dark);
    fillRoundedRect(Rect{b.x + 1.0f, b.y + 1.0f, 32.0f, 13.5f}, 0.5f, 4, wood);
    fillRect(b.x + 3.0f, b.y + 2.5f, 28.0f, 2.0f, scaleColor(wood, 1.3f));
    constexpr Color kBand = 0xFF44463Au;
    for (const float bx : {b.x + 5.0f, b.x + 26.0f}) {
        fillRect(bx, b.y, 3.0f, 32.0f, kBand);
        fillRect(bx, b.y, 1.0f, 32.0f, scaleColor(kBand, 1.5f));
        fillCircle(Vec2{bx + 1.5f, b.y + 20.0f}, 0.9f, scaleColor(kBand, 1.8f));
    }
    if (h % 2u == 0) {
        // The lid stands ajar over gold.
        fillRect(b.x + 2.0f, b.y + 12.0f, 30.0f, 3.5f, kGap);
        for (int32_t i = 0; i < 6; ++i)
            fillCircle(Vec2{b.x + 5.0f + 4.8f * static_cast<float>(i) + 2.0f * hashUnit(h, i), b.y + 13.2f}, 1.9f,
                       scaleColor(kGold, 0.85f + 0.3f * hashUnit(h, i + 6)));
        view.addGlow(Vec2{p.x, p.y - 3.0f}, 30.0f, withAlpha(kGold, 0.2f));
    }
    fillRect(p.x - 3.5f, b.y + 11.0f, 7.0f, 8.0f, scaleColor(kGold, 0.8f));
    fillRect(p.x - 0.7f, b.y + 13.5f, 1.4f, 3.0f, kGap);
    fillCircle(Vec2{b.x + 3.0f, b.y + 29.0f}, 3.5f, withAlpha(kAlgae, 0.7f));
    fillCircle(Vec2{b.x + 31.0f, b.y + 3.0f}, 2.0f, 0xFF88949Au);
    fillCircle(Vec2{b.x + 29.0f, b.y + 5.0f}, 1.5f, 0xFF88949Au);
    // The sine is clipped at zero and only its top 7 % triggers a sparkle. k ramps from 0 to 1 and
    // grows a cross up to 5 units each way.
    const float s = std::max(std::sin(1.3f * view.clock + 20.0f * hashUnit(h, 12)), 0.0f);
    if (s > 0.93f) {
        const float k = (s - 0.93f) / 0.07f;
        const float gx = b.x + 8.0f + 18.0f * hashUnit(h, 13);
        const float gy = b.y + 13.0f;
        drawLine(Vec2{gx - 5.0f * k, gy}, Vec2{gx + 5.0f * k, gy}, 1.0f, white(k));
        drawLine(Vec2{gx, gy - 5.0f * k}, Vec2{gx, gy + 5.0f * k}, 1.0f, white(k));
    }
}

// The anchor is tilted within ±0.6 rad. Two passes draw the same shapes: first a shadow offset by
// (2, 3), then the iron.
void drawAnchor(Vec2 p, uint32_t h) {
    const float z = 1.2f * (hashUnit(h, 1) - 0.5f);
    const Vec2 u = dir(z);
    const Vec2 v{-u.y, u.x};
    // (across, along) in the anchor's own frame; along grows towards the crown.
    auto at = [&](float a, float b, Vec2 shift) {
        return Vec2{p.x + shift.x + a * u.x + b * v.x, p.y + shift.y + a * u.y + b * v.y};
    };
    constexpr Color kIron = 0xFF444A5Au;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const Vec2 o = pass == 0 ? Vec2{2.0f, 3.0f} : Vec2{};
        const Color c = pass == 0 ? black(0.3f) : kIron;
        drawLine(at(0.0f, -14.0f, o), at(0.0f, 12.0f, o), 5.0f, c);
        drawLine(at(-12.0f, -11.0f, o), at(12.0f, -11.0f, o), 4.0f, c);
        for (const float k : {-1.0f, 1.0f}) {
            drawLine(at(0.0f, 12.0f, o), at(8.0f * k, 10.0f, o), 4.0f, c);
            drawLine(at(8.0f * k, 10.0f, o), at(13.0f * k, 3.0f, o), 4.0f, c);
        }
        fillTriangle(at(-13.0f, 3.0f, o), at(-17.0f, -3.0f, o), at(-9.0f, 1.0f, o), c);
        fillTriangle(at(13.0f, 3.0f, o), at(17.0f, -3.0f, o), at(9.0f, 1.0f, o), c);
    }
    constexpr Color kRust = 0xFF345A9Au;
    drawLine(at(-1.5f, -13.0f, {}), at(-1.5f, 10.0f, {}), 1.5f, kRust);
    drawLine(at(-11.0f, -12.0f, {}), at(4.0f, -12.0f, {}), 1.2f, kRust);
    // The ring sits at along −17, beyond the stock end of the shank.
    strokeCircle(at(0.0f, -17.0f, {}), 3.5f, 2.0f, kIron);
    for (int32_t j = 0; j < 3; ++j) {
        const float fj = static_cast<float>(j);
        // Three chain links lean ±0.3 rad in turn.
        fillRotatedRect(at(4.0f + 5.0f * fj, -19.0f + 2.0f * fj, {}), 6.0f, 3.5f, (j & 1) == 0 ? z + 0.3f : z - 0.3f,
                        scaleColor(kIron, 0.85f));
    }
    fillCircle(at(-6.0f, 8.0f, {}), 1.8f, kBarnacle);
    fillCircle(at(9.0f, -10.0f, {}), 1.5f, kBarnacle);
}

// Three planks tilted within ±0.25 rad, stacked 10 units apart across their length and jittered up
// to 2 units along it. A crossbeam lies over them at −7 or +8 along the planks, with three nails.
void drawWreckedPlanks(Vec2 p, uint32_t h) {
    const float z = 0.5f * (hashUnit(h, 1) - 0.5f);
    const Vec2 u = dir(z);
    const Vec2 n{-std::sin(z), std::cos(z)};
    for (int32_t i = -1; i <= 1; ++i) {
        const Vec2 c = add(add(p, mul(n, 10.0f * static_cast<float>(i))), mul(u, 4.0f * (hashUnit(h, i + 3) - 0.5f)));
        const Color f = scaleColor(0xFF32465Cu, 0.85f + 0.25f * hashUnit(h, i + 6));
        fillRotatedRect(Vec2{c.x + 1.5f, c.y + 2.0f}, 36.0f, 9.0f, z, black(0.3f));
        fillRotatedRect(c, 36.0f, 9.0f, z, f);
        fillRotatedRect(sub(c, mul(n, 3.0f)), 34.0f, 1.5f, z, scaleColor(f, 1.25f));
        // Splintered ends.
        for (const float k : {-1.0f, 1.0f}) {
            const Vec2 e = add(c, mul(u, 18.0f * k));
            // Each end becomes a triangle from 4.5 units to one side to a tip 18 to 22 units out.
            fillTriangle(add(e, mul(n, 4.5f)), add(c, mul(u, (18.0f + 4.0f * hashUnit(h, i + 9)) * k)), sub(e, n), f);
        }
    }
    const Vec2 q = add(p, mul(u, hashUnit(h, 12) < 0.5f ? -7.0f : 8.0f));
    fillRotatedRect(Vec2{q.x + 1.5f, q.y + 2.0f}, 8.0f, 38.0f, z, black(0.3f));
    fillRotatedRect(q, 8.0f, 38.0f, z, 0xFF26364Au);
    fillRotatedRect(sub(q, mul(u, 2.5f)), 2.0f, 36.0f, z, 0xFF3A506Au);
    for (int32_t j = -1; j <= 1; ++j) fillCircle(add(q, mul(n, 10.0f * static_cast<float>(j))), 1.3f, 0xFF2A4A8Au);
    fillCircle(add(add(p, mul(u, 12.0f)), mul(n, 9.0f)), 3.5f, withAlpha(kAlgae, 0.55f));
    fillCircle(sub(sub(p, mul(u, 13.0f)), mul(n, 8.0f)), 2.0f, kBarnacle);
}

// Two rows of five scallops, one each side of the gape, with the middle scallop largest (scale 1,
// 0.82, 0.64 outwards). A zigzag mantle of eight quads fills the gape, with spots on it. A pearl
// shows only when h % 3 == 0 and the gape passes 8.
void drawGiantClam(const ArtView& view, Vec2 p, uint32_t h) {
    constexpr std::array<Color, 4> kMantles = {0xFFC8A62Fu, 0xFFD84A7Au, 0xFF8AB82Au, 0xFFE06A3Au};
    // The gape breathes between 6 and 10 units.
    const float d = 6.0f + 4.0f * (0.5f + 0.5f * std::sin(0.7f * view.clock + kTwoPi * hashUnit(h, 1)));
    const Color shell = scaleColor(0xFFA0B8C2u, 0.78f + 0.12f * hashUnit(h, 2));
    // Hash bits 3 and 4 pick one of the four mantle colours.
    const Color mantle = kMantles[(h >> 3) & 3u];
    fillEllipse(p.x + 2.0f, p.y + 4.0f, 17.0f, 12.0f, black(0.3f));
    for (const float s : {-1.0f, 1.0f}) {
        for (int32_t j = 0; j < 5; ++j) {
            const float v = 1.0f - 0.18f * std::fabs(static_cast<float>(j - 2));
            const Vec2 q{p.x - 13.0f + 6.5f * static_cast<float>(j), p.y + s * (5.0f * v + d / 2.0f)};
            fillCircle(q, 5.6f * v, scaleColor(shell, 0.6f));
            fillCircle(Vec2{q.x - 0.6f, q.y - 0.8f}, 4.6f * v, (j & 1) != 0 ? scaleColor(shell, 0.9f) : shell);
            fillCircle(Vec2{q.x - 1.4f, q.y - 1.8f}, 1.6f * v, scaleColor(shell, 1.18f));
        }
    }
    const Color edge = lerpColor(mantle, kWhite, 0.35f);
    Vec2 prevTop{p.x - 16.0f, p.y};
    Vec2 prevBottom = prevTop;
    for (int32_t i = 1; i <= 8; ++i) {
        const float x = p.x - 16.0f + 4.0f * static_cast<float>(i);
        // The mantle's half-opening runs from 0.35·d/2 at the ends to d/2 in the middle (i = 4),
        // with corners alternating ±1.5 units for the zigzag.
        const float e = (0.35f + 0.65f * std::sin(static_cast<float>(i) * kPi / 8.0f)) * d / 2.0f;
        const float o = (i & 1) != 0 ? -1.5f : 1.5f;
        const Vec2 top{x, p.y - e + o};
        const Vec2 bottom{x, p.y + e - o};
        fillQuad(prevTop, top, bottom, prevBottom, mantle);
        drawLine(prevTop, top, 1.2f, edge);
        prevTop = top;
        prevBottom = bottom;
    }
    const Color spots = lerpColor(mantle, 0xFFF0FF9Au, 0.55f);
    for (int32_t j = 0; j < 6; ++j)
        fillCircle(Vec2{p.x - 11.0f + 4.4f * static_cast<float>(j), p.y + 0.18f * d * ((j & 1) != 0 ? 1.0f : -1.0f)}, 0.9f,
                   spots);
    if (h % 3u == 0 && d > 8.0f) {
        fillCircle(Vec2{p.x + 3.0f, p.y}, 2.0f, 0xFFE8EEF4u);
        // Glow alpha rises from 0 to 0.4 as the gape opens from 8 to 10.
        view.addGlow(Vec2{p.x + 3.0f, p.y}, 14.0f, white(0.2f * (d - 8.0f)));
    }
}

void drawMachineBox(const ArtView& view, Vec2 p, uint32_t h) {
    // A two-second cycle, lit for 70 % of it.
    const bool on = std::fmod(0.5f * view.clock + hashUnit(h, 1), 1.0f) < 0.7f;
    constexpr Color kMetal = 0xFF4C503Eu;
    constexpr Color kSteel = 0xFFA0A49Au;
    constexpr Color kLamp = 0xFFC8FF7Du;
    // A rounded steel box with rivet rows, a wheel whose three spokes are set at a hashed angle (0
    // to 1 rad), and a lamp that glows only while on.
    fillRoundedRect(Rect{p.x - 17.0f, p.y - 15.0f, 34.0f, 31.0f}, 0.3f, 4, scaleColor(kMetal, 0.55f));
    fillRoundedRect(Rect{p.x - 16.0f, p.y - 14.0f, 32.0f, 28.0f}, 0.3f, 4, kMetal);
    fillRect(p.x - 14.0f, p.y - 13.0f, 28.0f, 1.5f, scaleColor(kMetal, 1.35f));
    for (int32_t i = 0; i < 6; ++i) {
        const float x = p.x - 13.0f + 5.2f * static_cast<float>(i);
        fillCircle(Vec2{x, p.y - 10.5f}, 0.9f, scaleColor(kMetal, 1.5f));
        fillCircle(Vec2{x, p.y + 11.0f}, 0.9f, scaleColor(kMetal, 1.5f));
    }
    fillRect(p.x - 6.0f, p.y + 4.0f, 9.0f, 8.0f, withAlpha(0xFF2A4A8Au, 0.5f));
    const Vec2 w{p.x - 2.0f, p.y + 1.0f};
    fillCircle(w, 9.0f, scaleColor(kMetal, 0.6f));
    fillCircle(w, 7.5f, scaleColor(kMetal, 0.85f));
    strokeCircle(w, 4.5f, 1.6f, kSteel);
    for (int32_t k = 0; k < 3; ++k) {
        const Vec2 spoke = dir(hashUnit(h, 2) + kTwoPi * static_cast<float>(k) / 3.0f);
        drawLine(sub(w, mul(spoke, 5.5f)), add(w, mul(spoke, 5.5f)), 1.2f, kSteel);
    }
    const Vec2 lamp{p.x + 11.0f, p.y - 6.0f};
    fillCircle(lamp, 3.6f, 0xFF20221Au);
    fillCircle(lamp, 2.4f, on ? kLamp : scaleColor(kLamp, 0.25f));
    if (on) view.addGlow(lamp, 24.0f, withAlpha(kLamp, 0.3f));
    fillCircle(Vec2{p.x + 12.0f, p.y + 9.0f}, 2.5f, withAlpha(kAlgae, 0.6f));
}

void drawDivingHelmet(const ArtView& view, Vec2 p, uint32_t h) {
    const float t = view.clock;
    // The product of two sines lies in [−1, 1], so the flicker stays between 0.5 and 1.
    const float flicker = 0.75f + 0.25f * std::sin(3.1f * t + 9.0f * hashUnit(h, 1)) * std::sin(1.7f * t);
    constexpr Color kCopper = 0xFF366B8Cu;
    constexpr Color kVerdigris = 0xFF667A4Eu;
    constexpr Color kLight = 0xFF6AC5FFu;
    fillEllipse(p.x + 2.0f, p.y + 8.0f, 17.0f, 8.0f, black(0.3f));
    fillEllipse(p.x, p.y + 6.0f, 17.0f, 9.0f, scaleColor(kCopper, 0.45f));
    fillCircle(Vec2{p.x, p.y - 1.0f}, 16.0f, scaleColor(kCopper, 0.6f));
    fillCircle(Vec2{p.x - 0.6f, p.y - 1.6f}, 14.8f, kCopper);
    fillCircle(Vec2{p.x + 5.0f, p.y + 3.0f}, 6.0f, withAlpha(kVerdigris, 0.6f));
    fillCircle(Vec2{p.x - 7.0f, p.y - 6.0f}, 4.0f, withAlpha(kVerdigris, 0.5f));
    fillCircle(Vec2{p.x - 5.0f, p.y - 7.0f}, 5.0f, white(0.14f));
    // Ten rivets evenly spaced on a 12-unit ring.
    for (int32_t i = 0; i < 10; ++i)
        fillCircle(add(Vec2{p.x, p.y - 1.0f}, mul(dir(kTwoPi * static_cast<float>(i) / 10.0f), 12.0f)), 0.9f,
                   scaleColor(kCopper, 1.35f));
    strokeCircle(Vec2{p.x, p.y - 4.0f}, 3.0f, 1.6f, scaleColor(kCopper, 0.7f));
    // The left faceplate is lit from inside.
    for (int32_t i = 0; i < 2; ++i) {
        const Vec2 q{p.x - 6.0f + 12.0f * static_cast<float>(i), p.y + 5.0f};
        fillCircle(q, 3.8f, scaleColor(kCopper, 0.4f));
        fillCircle(q, 2.8f, i == 0 ? lerpColor(0xFF141A1Au, kLight, 0.65f * flicker) : 0xFF1C1810u);
    }
    // The glow follows the same flicker as the lit faceplate.
    view.addGlow(Vec2{p.x - 6.0f, p.y + 5.0f}, 26.0f, withAlpha(kLight, 0.28f * flicker));
    drawLine(Vec2{p.x + 14.0f, p.y - 4.0f}, Vec2{p.x + 19.0f, p.y - 13.0f}, 2.0f, 0xFF262A2Au);
}

void drawReefClump(const ArtView& view, Vec2 p, uint32_t h) {
    // Hash bit 0 clear gives an anemone. Otherwise bit 8 set gives two branch corals and a soft
    // coral, and bit 8 clear gives a brain coral with sponges. Other hash bits choose the extra
    // coral colours.
    const Color c = coralColour(h >> 4);
    if ((h & 1u) == 0) {
        // Half the anemones keep a clownfish.
        ReefArt::drawAnemone(Vec2{p.x, p.y + 1.0f}, 15.0f, c, view.clock, h, ((h >> 9) & 1u) == 0);
    } else if ((h & 0x100u) != 0) {
        ReefArt::drawBranchCoral(Vec2{p.x - 4.0f, p.y - 3.0f}, 15.0f, c, h);
        ReefArt::drawBranchCoral(Vec2{p.x + 7.0f, p.y + 6.0f}, 11.0f, scaleColor(c, 0.9f), h >> 5);
        ReefArt::drawSoftCoral(Vec2{p.x - 8.0f, p.y + 12.0f}, 9.0f, coralColour(h >> 13), view.clock, h);
    } else {
        ReefArt::drawBrainCoral(p, 16.0f, c);
        ReefArt::drawSpongeCluster(Vec2{p.x + 11.0f, p.y + 10.0f}, 6.0f, coralColour(h >> 11), h);
    }
}

}  // namespace

// Every prop is drawn at its cell's centre, with h choosing between variants. Kind 1 has no case,
// so it falls to the default reef clump along with every unlisted kind.
void ReefArt::drawProp(const ArtView& view, const Prop& prop, uint32_t h) {
    const Vec2 p = cellCentre(prop.col, prop.row);
    switch (prop.kind) {
    case 0:  // "Crate"
        // Treasure chests take one hash in three; the rest are crates.
        if (h % 3u == 0) drawTreasureChest(view, p, h);
        else drawSunkenCrate(p, h);
        break;
    case 2:  // "Desk"
        if ((h & 1u) != 0) drawAnchor(p, h);
        else drawWreckedPlanks(p, h);
        break;
    case 3: drawGiantClam(view, p, h); break;  // "Locker"
    case 4:                                     // "Console"
        if ((h & 1u) != 0) drawMachineBox(view, p, h);
        else drawDivingHelmet(view, p, h);
        break;
    default: drawReefClump(view, p, h); break;  // "Plant" and anything else handed over
    }
}

}  // namespace art
