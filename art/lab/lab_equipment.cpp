// The lab's over-tiles layer: the equipment standing against the rooms' top walls (drawn over the
// wall row it leans on, the tallest pieces reaching into the cell beyond), then the rats and the
// rover. Every piece is a pure function of its item, its hash and the clock.
#include <algorithm>
#include <cmath>

#include "art/lab/lab_art_class.h"
#include "render/font.h"

namespace art {

namespace {

// Draws the equipment, rats and rover for the visible part of the lab, each piece computed fresh
// every frame. drawOverTiles culls each equipment item, active rat and the rover against the
// visible area with a margin. It passes surviving items to drawEquipment, which dispatches on kind
// to one drawer per piece. The drawers build their geometry from the item's x0..x1 span and its
// floor line y, and most animate from view.clock plus bytes of item.hash, so identical pieces run
// out of phase. Timed events are windows of fmod over a hash-offset clock; additive blending is
// switched on only around bolts and particle dots and reset before returning.
constexpr Color kCoilArc = 0xffff9ca8u;
constexpr Color kVatPink = 0xffff6cb5u;
constexpr Color kAmber = 0xff2eb0ffu;
// Four LED colours indexed by an LED's position in its row, so every rack panel shows the same
// colour order.
constexpr Color kLedColours[4] = {0xff3a4affu, 0xff2eb0ffu, 0xff8aff5au, 0xff2eb0ffu};

// Point at radius and angle (radians) from centre; angle 0 adds to x and pi / 2 adds to y, which
// the robot arm treats as down into the room.
Vec2 polar(Vec2 centre, float radius, float angle) {
    return Vec2{centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)};
}

// Chalkboard lines, picked by hash nibble modulo 12, so a board can repeat a line.
constexpr const char* kFormulas[12] = {
    "E=MC2  ?",      "PSI(X,T)=A.e^ikx", "dS/dt > 0 !!",  "F=G.m1.m2/r^2", "H|n> = En|n>",      "lim x->0",
    "2+2=5 ???",     "DO NOT ERASE",     "dB/dt=-curl E", "x=(-b+-SQRT D)/2a", "IT WORKS", "V=IR  P=IV",
};

}  // namespace

void LabArt::drawOverTiles(const ArtView& view) {
    const VisibleArea& a = view.area;
    // cx, cy approximate the piece's centre, taken 20 units above its floor line; a piece is drawn
    // only if that centre lies strictly inside the view widened by margin on all sides.
    for (const EquipmentItem& item : equipment) {
        // A margin of half the piece plus 80 units: its glows and bolts reach into view early.
        const float margin = (item.x1 - item.x0) * 0.5f + 80.0f;
        const float cx = (item.x0 + item.x1) * 0.5f;
        const float cy = item.y - 20.0f;
        if (a.x0 - margin < cx && cx < a.x1 + margin && a.y0 - margin < cy && cy < a.y1 + margin) drawEquipment(view, item);
    }
    // Inactive rats are skipped; rats get a fixed 20-unit margin and the rover 30, measured from
    // their positions.
    for (const Rat& rat : rats)
        if (rat.active && a.x0 - 20.0f < rat.x && rat.x < a.x1 + 20.0f && a.y0 - 20.0f < rat.y && rat.y < a.y1 + 20.0f)
            drawRat(rat, view.clock);
    if (rover.active && a.x0 - 30.0f < rover.x && rover.x < a.x1 + 30.0f && a.y0 - 30.0f < rover.y && rover.y < a.y1 + 30.0f)
        drawRover(view, rover);
}

// Kinds without a case draw nothing.
void LabArt::drawEquipment(const ArtView& view, const EquipmentItem& item) {
    switch (item.kind) {
    case kLabCoilPair:
        drawCoilPair(view, item);
        break;
    case kLabRobotArm:
        drawRobotArm(view, item);
        break;
    case kLabCentrifuge:
        drawCentrifuge(view, item);
        break;
    case kLabBeamline:
        drawBeamline(view, item);
        break;
    case kLabInstrumentRack:
        drawInstrumentRack(view, item);
        break;
    case kLabChalkboard:
        drawChalkboard(view, item);
        break;
    case kLabSpecimenVat:
        drawSpecimenVat(view, item);
        break;
    default:
        break;
    }
}

void LabArt::drawCoilPair(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const uint32_t h = item.hash;
    const float cx = (item.x0 + item.x1) * 0.5f;
    const float y = item.y;
    // Each tower stands 26 units in from the item's edge. Its top sits at y - 64, the height of
    // the cap drawCoilTower draws.
    const float half = (item.x1 - item.x0) * 0.5f - 26.0f;
    const float left = cx - half;
    const float right = cx + half;
    const Vec2 tops[2] = {{left, y - 64.0f}, {right, y - 64.0f}};
    drawCoilTower(view, Vec2{left, y}, h);
    // The second tower takes h >> 5 so its lamp blinks on a different phase from the first.
    drawCoilTower(view, Vec2{right, y}, h >> 5);

    // The streamers change 14 times a second.
    const int32_t k = truncToInt(14.0f * time);
    setBlendMode(BlendMode::Additive);
    for (int32_t i = 0; i < 2; ++i) {
        // Tower i owns two candidate streamers, j = 2i and 2i + 1, each seeded from the frame step
        // k, j and the item hash.
        for (int32_t j = 2 * i; j < 2 * i + 2; ++j) {
            const uint32_t o = hashFinalize32(hash3(k, j, static_cast<int32_t>(h)));
            // About three in ten candidates are skipped each step, so a tower shows zero, one or
            // two streamers.
            if (o % 10u < 3u) continue;
            // For a byte unit in 0..1 the angle spans -1.1 pi to 0.1 pi, a fan over the tower's
            // top with a little spill below the horizontal.
            const float a = byteUnit(o, 4) * kPi * 1.2f - kPi - kPi / 10.0f;
            // Streamers start 14 units out, near the cap's 17-unit rim; they bend by up to half a
            // radian either way and run 12 to 30 units.
            const Vec2 start = polar(tops[i], 14.0f, a);
            const float b = a + byteUnit(o, 12) - 0.5f;
            drawBolt(start, polar(start, byteUnit(o, 20) * 18.0f + 12.0f, b), o, kCoilArc);
        }
    }
    // The towers arc across for 0.4 s of every 3.7 s.
    const bool arcing = std::fmod(byteUnit(h, 8) * 7.0f + time, 3.7f) < 0.4f;
    if (arcing) {
        const Vec2 from{tops[0].x + 14.0f, tops[0].y};
        const Vec2 to{tops[1].x - 14.0f, tops[1].y};
        // Seeds 3k and 3k + 1 give two different bolt shapes that change with each streamer step.
        drawBolt(from, to, static_cast<uint32_t>(3 * k), kCoilArc);
        drawBolt(from, to, static_cast<uint32_t>(3 * k + 1), kCoilArc);
    }
    resetBlendMode();

    // The glow strength flickers between 0.112 and 0.16, re-rolled at the same 14 steps a second
    // as the streamers.
    const float flicker = (low16Unit(hash3(k, 3, static_cast<int32_t>(h))) * 0.3f + 0.7f) * 0.16f;
    view.addGlow(tops[0], 56.0f, withAlpha(kCoilArc, flicker));
    view.addGlow(tops[1], 56.0f, withAlpha(kCoilArc, flicker));
    if (arcing) view.addGlow(Vec2{(left + right) * 0.5f, y - 64.0f}, 110.0f, withAlpha(kCoilArc, 0.3f));
}

// Draws one tower as a fixed stack: shadow, base with hazard stripes and two lamps, striped coil,
// then a domed cap whose top lies 64 units above position.
void LabArt::drawCoilTower(const ArtView& view, Vec2 position, uint32_t seed) {
    const float px = position.x;
    const float py = position.y;
    fillEllipse(px + 3.0f, py + 4.0f, 19.0f, 5.0f, withAlpha(kBlack, 0.35f));
    fillRect(px - 16.0f, py - 17.0f, 32.0f, 22.0f, 0xff1f201cu);
    fillRect(px - 15.0f, py - 16.0f, 30.0f, 5.0f, 0xff4e514au);
    fillRect(px - 15.0f, py - 11.0f, 30.0f, 15.0f, 0xff383a34u);
    drawHazardStripes(px - 15.0f, py - 2.0f, 30.0f, 4.0f, 0.7f);
    // Blinks at 2 Hz, half on and half off, with a seed byte setting the phase.
    const bool red = std::fmod(byteUnit(seed, 3) + 2.0f * view.clock, 1.0f) < 0.5f;
    fillCircle(Vec2{px - 8.0f, py - 6.5f}, 1.8f, red ? 0xff3a4affu : 0xff141a5au);
    fillCircle(Vec2{px - 3.0f, py - 6.5f}, 1.8f, kAmber);
    fillRect(px + 2.0f, py - 9.0f, 10.0f, 5.0f, 0xff181916u);
    fillEllipse(px, py - 18.0f, 12.0f, 4.0f, 0xff24446au);
    fillRect(px - 6.0f, py - 60.0f, 12.0f, 42.0f, 0xff3a70b0u);
    // Ten bands 4 units apart cover the coil from py - 58 to py - 22.
    for (int32_t i = 0; i < 10; ++i) fillRect(px - 6.0f, py - 58.0f + 4.0f * static_cast<float>(i), 12.0f, 1.4f, 0xff224a7au);
    fillRect(px - 4.5f, py - 60.0f, 2.0f, 42.0f, withAlpha(kWhite, 0.25f));
    fillEllipse(px, py - 61.5f, 17.0f, 7.0f, 0xff36332eu);
    fillEllipse(px, py - 64.0f, 17.0f, 6.5f, 0xffa8a39au);
    fillEllipse(px, py - 64.5f, 8.0f, 2.5f, 0xff5c5850u);
    fillEllipse(px - 7.0f, py - 66.5f, 5.0f, 1.5f, withAlpha(kWhite, 0.45f));
}

void LabArt::drawRobotArm(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const uint32_t h = item.hash;
    const float cx = (item.x0 + item.x1) * 0.5f;
    const float y = item.y;
    // The shoulder sits 26 units above the floor line; the upper arm is 30 long and the forearm
    // 22.
    const Vec2 shoulder{cx, y - 26.0f};

    fillRect(cx - 17.0f, y - 42.0f, 34.0f, 30.0f, 0xff20221eu);
    fillRect(cx - 15.0f, y - 40.0f, 30.0f, 26.0f, 0xff41453eu);
    for (int32_t i = 0; i < 4; ++i)
        fillCircle(Vec2{cx - 11.0f + 22.0f * static_cast<float>(i & 1), y - 36.0f + 18.0f * static_cast<float>(i >> 1)}, 1.4f,
                   0xff6d726au);

    // It glitches for 0.6 s of every 9 s: a twitch, a red lamp and sparks.
    const float p = byteUnit(h, 0) * 6.0f + 0.5f * time;
    // A second hash byte offsets each arm's glitch window.
    const bool glitch = std::fmod(byteUnit(h, 4) * 9.0f + time, 9.0f) < 0.6f;
    // During a glitch the shoulder angle shakes by up to 0.07 rad at a fast rate.
    const float jitter = glitch ? 0.07f * std::sin(70.0f * time) : 0.0f;
    const float a1 = 0.85f * std::sin(p) + kPi * 0.5f + jitter;  // pi / 2 points down into the room
    // The elbow bends against the side the arm swings to, flipping as sin(p) changes sign; the
    // bend itself ranges from 0.4 to 1.4 rad.
    const float bendSign = std::sin(p) > 0.0f ? 1.0f : -1.0f;
    const float a2 = a1 - (0.5f * std::sin(1.7f * p + 1.0f) + 0.9f) * bendSign;
    const Vec2 elbow = polar(shoulder, 30.0f, a1);
    const Vec2 wrist = polar(elbow, 22.0f, a2);

    constexpr Color kJoint = 0xff192226u;
    constexpr Color kPaint = 0xff2c86b8u;
    // The forearm's shadow is offset down and right, drawn first so the links cover it.
    drawLine(Vec2{elbow.x + 5.0f, elbow.y + 9.0f}, Vec2{wrist.x + 6.0f, wrist.y + 11.0f}, 7.0f, withAlpha(kBlack, 0.22f));
    // perp is the upper arm's unit normal, used to offset a highlight stripe on one side and a
    // dark cable on the other.
    const Vec2 perp{-std::sin(a1), std::cos(a1)};
    drawLine(shoulder, elbow, 11.0f, kJoint);
    drawLine(shoulder, elbow, 8.0f, kPaint);
    drawLine(add(shoulder, mul(perp, 2.5f)), add(elbow, mul(perp, 2.5f)), 1.5f, scaleColor(kPaint, 1.3f));
    drawLine(elbow, wrist, 9.0f, kJoint);
    drawLine(elbow, wrist, 6.0f, kPaint);
    drawLine(sub(shoulder, mul(perp, 5.0f)), Vec2{elbow.x + 4.0f * std::sin(a2), elbow.y - 4.0f * std::cos(a2)}, 1.2f,
             0xff0f1415u);

    // The gripper's half-opening swings between 0.05 and 0.65 rad; each finger has a tip bent back
    // toward the centre line.
    const float open = 0.3f * std::sin(2.3f * p) + 0.35f;
    for (const float j : {-1.0f, 1.0f}) {
        const Vec2 finger = polar(wrist, 8.0f, a2 + j * open);
        drawLine(wrist, finger, 3.0f, 0xff4c504au);
        drawLine(finger, polar(finger, 4.5f, a2 - 0.7f * j), 2.5f, 0xff4c504au);
    }

    // Joint discs are drawn after the links so they hide the segment ends.
    fillCircle(shoulder, 9.0f, kJoint);
    fillCircle(shoulder, 6.5f, 0xff6c706au);
    fillCircle(shoulder, 2.5f, kJoint);
    fillCircle(elbow, 6.5f, kJoint);
    fillCircle(elbow, 4.5f, 0xff6c706au);
    fillCircle(wrist, 4.0f, kJoint);

    const Vec2 lamp{cx + 10.0f, y - 17.0f};
    const Color colour = glitch ? 0xff3a4affu : kAmber;
    // Outside a glitch the lamp blinks in its normal colour at 1.3 Hz, half on; during a glitch it
    // stays lit in the glitch colour.
    const bool lit = glitch || std::fmod(1.3f * time, 1.0f) < 0.5f;
    fillCircle(lamp, 1.8f, lit ? colour : scaleColor(colour, 0.3f));
    if (lit) view.addGlow(lamp, 16.0f, withAlpha(colour, 0.35f));
    // The spark spot follows the elbow, so it moves with the twitch.
    if (glitch) view.addSparkSpot(elbow);
}

void LabArt::drawCentrifuge(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const uint32_t h = item.hash;
    const float cx = (item.x0 + item.x1) * 0.5f;
    const float y = item.y;
    // Unstable for 2.5 s of every 11 s: it shakes, its rotor slows and its lamp blinks red.
    const bool unstable = std::fmod(byteUnit(h, 0) * 10.0f + time, 11.0f) > 8.5f;
    const float ex = cx + (unstable ? 1.6f * std::sin(57.0f * time) : 0.0f);
    const float ey = y + (unstable ? 0.8f * std::cos(43.0f * time) : 0.0f);

    // The shadow uses cx and y, not the shaken ex and ey, so it stays put while the body shakes.
    fillEllipse(cx + 3.0f, y + 6.0f, 34.0f, 6.0f, withAlpha(kBlack, 0.35f));
    fillRect(ex - 2.0f, ey - 44.0f, 4.0f, 14.0f, 0xff2d302au);
    fillEllipse(ex, ey - 45.0f, 22.0f, 7.0f, 0xff32352eu);
    fillEllipse(ex, ey - 46.0f, 20.0f, 5.5f, 0xff6a7066u);

    fillRect(ex - 32.0f, ey - 31.0f, 64.0f, 36.0f, 0xff21231eu);
    fillRect(ex - 31.0f, ey - 30.0f, 62.0f, 15.0f, 0xff76827au);
    fillRect(ex - 31.0f, ey - 30.0f, 62.0f, 1.5f, 0xff94a29au);
    fillRect(ex - 31.0f, ey - 15.0f, 62.0f, 19.0f, 0xff525a52u);
    fillEllipse(ex, ey - 23.0f, 22.0f, 7.5f, 0xff2d302au);
    fillEllipse(ex, ey - 22.5f, 19.0f, 6.0f, 0xff0e0f0cu);

    constexpr Color kTubes[4] = {0xff3ae07bu, 0xff8a4ae0u, 0xffe0c83au, 0xff3ab0e8u};
    // The rotor turns at 14 rad/s and slows to 6 rad/s while unstable.
    const float spin = (unstable ? 6.0f : 14.0f) * time;
    for (int32_t u = 0; u < 6; ++u) {
        const float a = static_cast<float>(u) * kTwoPi / 6.0f + spin;
        // Six tubes ride a flattened 14 by 4.5 ellipse; u & 3 repeats the first two colours on
        // tubes 4 and 5.
        fillCircle(Vec2{ex + 14.0f * std::cos(a), ey - 22.5f + 4.5f * std::sin(a)}, 2.4f, kTubes[u & 3]);
    }
    fillCircle(Vec2{ex, ey - 22.5f}, 3.0f, 0xff8c928au);

    fillRect(ex - 26.0f, ey - 11.0f, 18.0f, 8.0f, 0xff080e12u);
    // Four display bars re-roll their brightness, between 0.5 and 0.9 alpha, six times a second.
    const int32_t tick = truncToInt(6.0f * time);
    for (int32_t i = 0; i < 4; ++i)
        fillRect(ex - 24.0f + 4.2f * static_cast<float>(i), ey - 9.5f, 3.0f, 5.0f,
                 withAlpha(0xff30a0ffu, low16Unit(hash3(i, tick, static_cast<int32_t>(h))) * 0.4f + 0.5f));

    const Vec2 gauge{ex + 4.0f, ey - 7.0f};
    fillCircle(gauge, 4.5f, 0xff20221eu);
    fillCircle(gauge, 3.6f, 0xffb0cad0u);
    // The needle rests at 0.9 - 0.8 pi; when unstable it moves 0.6 rad further and wavers by 0.2.
    const float needle = (unstable ? 1.5f + 0.2f * std::sin(30.0f * time) : 0.9f) - 0.8f * kPi;
    drawLine(gauge, polar(gauge, 3.2f, needle), 0.9f, 0xff2a30b0u);

    const Vec2 lamp{ex + 21.0f, ey - 7.0f};
    const Color colour = unstable ? 0xff2e3affu : 0xff8aff5au;
    // While unstable the lamp switches colour and blinks six times a second, half on; otherwise it
    // stays lit.
    const bool lit = !unstable || std::fmod(6.0f * time, 1.0f) < 0.5f;
    fillCircle(lamp, 2.4f, lit ? colour : scaleColor(colour, 0.25f));
    if (lit) view.addGlow(lamp, 18.0f, withAlpha(colour, 0.35f));
    drawBiohazardSymbol(Vec2{ex + 21.0f, ey + 0.5f}, 3.0f, withAlpha(0xff2ab4d9u, 0.8f), 0xff525a52u);
    // Only centrifuges whose hash has bit 9 clear throw sparks while unstable.
    if (unstable && !(h & 0x200u)) view.addSparkSpot(Vec2{ex + 26.0f, ey - 26.0f});
}

void LabArt::drawBeamline(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const uint32_t h = item.hash;
    const float x0 = item.x0;
    const float y = item.y;
    // a is the pipe's run, so at maps t in 0..1 from x0 + 6 to x1 - 6.
    const float a = (item.x1 - item.x0) - 12.0f;
    // The pipe's centre line arches up by 14 units in the middle.
    const auto at = [&](float t) { return Vec2{x0 + 6.0f + a * t, y - 22.0f + 14.0f * std::sin(kPi * t)}; };

    fillRect(x0 + 10.0f, y + 1.0f, item.x1 - x0 - 20.0f, 6.0f, withAlpha(kBlack, 0.28f));
    // Three supports run from the pipe's centre line down to y + 4, each with a foot plate.
    for (const float t : {0.22f, 0.5f, 0.78f}) {
        const Vec2 p = at(t);
        fillRect(p.x - 3.0f, p.y, 6.0f, y + 4.0f - p.y, 0xff36322cu);
        fillRect(p.x - 7.0f, y + 1.0f, 14.0f, 4.0f, 0xff47413au);
    }

    // The pipe is drawn in three full passes over 12 segments: dark casing with joint discs to
    // fill gaps at the bends, then the body, then a highlight 4 units up. A later casing segment
    // would otherwise cover an earlier body.
    for (int32_t j = 1; j <= 12; ++j) {
        const Vec2 from = at(static_cast<float>(j - 1) / 12.0f);
        const Vec2 to = at(static_cast<float>(j) / 12.0f);
        drawLine(from, to, 18.0f, 0xff28241eu);
        fillCircle(to, 9.0f, 0xff28241eu);
    }
    for (int32_t j = 1; j <= 12; ++j)
        drawLine(at(static_cast<float>(j - 1) / 12.0f), at(static_cast<float>(j) / 12.0f), 14.0f, 0xff726a5eu);
    for (int32_t j = 1; j <= 12; ++j) {
        const Vec2 from = at(static_cast<float>(j - 1) / 12.0f);
        const Vec2 to = at(static_cast<float>(j) / 12.0f);
        drawLine(Vec2{from.x, from.y - 4.0f}, Vec2{to.x, to.y - 4.0f}, 2.5f, 0xffa29a8cu);
    }

    for (int32_t l = 0; l < 5; ++l) {
        const float t = 0.1f + 0.2f * static_cast<float>(l);
        const Vec2 p = at(t);
        // slope is the tangent angle from the derivative of at: dy/dt = 14 pi cos(pi t), dx/dt =
        // a. At t = 0.5 it is 0, so the middle magnet sits level.
        const float slope = std::atan2(14.0f * kPi * std::cos(kPi * t), a);
        // The five magnets sit at t = 0.1 to 0.9 and alternate between two colours.
        const Color magnet = (l & 1) ? 0xff2e50a8u : 0xff9e5c2eu;
        fillRotatedRect(p, 15.0f, 27.0f, slope, 0xff1c1814u);
        fillRotatedRect(p, 12.0f, 24.0f, slope, magnet);
        // Offsetting 9 units along the normal (sin, -cos) places the lighter cap on the magnet's
        // upper face.
        fillRotatedRect(Vec2{p.x + 9.0f * std::sin(slope), p.y - 9.0f * std::cos(slope)}, 12.0f, 5.0f, slope,
                        scaleColor(magnet, 1.35f));
        fillRotatedRect(p, 12.0f, 2.0f, slope, scaleColor(magnet, 0.6f));
    }
    // Flanges close both ends of the pipe at t = 0 and t = 1.
    for (const float t : {0.0f, 1.0f}) {
        const Vec2 p = at(t);
        fillRect(p.x - 5.0f, p.y - 12.0f, 10.0f, 24.0f, 0xff36322cu);
        fillRect(p.x - 4.0f, p.y - 11.0f, 8.0f, 2.0f, 0xff6a645au);
    }

    // A bunch of particles runs the length of the pipe, then is out of sight for 0.4 s.
    const float o = std::fmod(byteUnit(h, 2) + 0.8f * time, 1.4f);
    if (o < 1.0f) {
        setBlendMode(BlendMode::Additive);
        // Four dots trail 0.025 behind one another, shrinking from 3.2 to 1.4 and fading from 0.9
        // to 0.24 alpha.
        for (int32_t m = 0; m < 4; ++m) {
            const float fm = static_cast<float>(m);
            fillCircle(at(o - 0.025f * fm), 3.2f - 0.6f * fm, withAlpha(0xfffff08fu, 0.9f - 0.22f * fm));
        }
        resetBlendMode();
        view.addGlow(at(o), 36.0f, withAlpha(0xffffe06fu, 0.3f));
    }

    const Vec2 lamp{x0 + 6.0f + a * 0.5f, y - 24.0f};
    // The lamp at the pipe's middle is lit for 30% of each 1/0.9 s cycle.
    if (std::fmod(byteUnit(h, 6) + 0.9f * time, 1.0f) < 0.3f) {
        fillCircle(lamp, 3.0f, kAmber);
        view.addGlow(lamp, 26.0f, withAlpha(kAmber, 0.35f));
    } else {
        fillCircle(lamp, 3.0f, 0xff14405au);
    }
}

void LabArt::drawInstrumentRack(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const uint32_t h = item.hash;
    const float x0 = item.x0;
    const float y = item.y;
    const float w = item.x1 - item.x0;
    const float top = y - 46.0f;
    // Example: a 98-unit rack gives f = 30, so panels start at x0 + 4, x0 + 34 and x0 + 64. Each
    // is 29 wide, leaving a 1-unit seam.
    const float f = (w - 8.0f) / 3.0f;  // one panel's width

    fillRect(x0 + 4.0f, y + 2.0f, w - 8.0f, 6.0f, withAlpha(kBlack, 0.3f));
    fillRect(x0 + 3.0f, top - 1.0f, w - 6.0f, 54.0f, 0xff171916u);
    for (int32_t q = 0; q < 3; ++q) {
        const float t = x0 + 4.0f + static_cast<float>(q) * f;
        // b is the panel's horizontal centre.
        const float b = t + (f - 1.0f) * 0.5f;
        // One hash per panel picks its instrument with r % 3; other bits pick the scope waveform
        // and the dial rest angles.
        const uint32_t r = hashFinalize32(hash3(q, 5, static_cast<int32_t>(h)));
        fillRect(t, top, f - 1.0f, 6.0f, 0xff6c7c74u);
        fillRect(t, top + 6.0f, f - 1.0f, 46.0f, 0xff4f6056u);
        fillRect(t, top + 6.0f, 1.0f, 46.0f, 0xff66786eu);
        switch (r % 3u) {
        case 0:  // an oscilloscope
            fillRoundedRect(Rect{t + 4.0f, top + 9.0f, f - 9.0f, 15.0f}, 0.3f, 3, 0xff202723u);
            fillRect(t + 6.0f, top + 11.0f, f - 13.0f, 11.0f, 0xff081206u);
            drawScopeTrace(view, t + 7.0f, f - 15.0f, top + 16.5f, 0.0f, (r >> 3) % 3u, r, 1.0f);
            view.addGlow(Vec2{b, top + 16.5f}, 22.0f, withAlpha(0xff9aff6au, 0.25f));
            break;
        case 1:  // two dials with a red zone
            for (int32_t j = 0; j < 2; ++j) {
                const Vec2 d{b - 6.0f + 12.0f * static_cast<float>(j), top + 16.0f};
                fillCircle(d, 5.5f, 0xff1b201eu);
                fillCircle(d, 4.6f, 0xffb4d0d6u);
                // The red zone covers the face out to its rim.
                fillPie(d, 4.6f, -40.0f, -10.0f, 3, withAlpha(0xff2a3ac0u, 0.6f));
                const float angle = 0.2f * std::sin((2.0f * static_cast<float>(j) + 3.0f) * time) +
                                    byteUnit(r, 8 * static_cast<uint32_t>(j) + 4) * 1.6f - 0.8f * kPi;
                drawLine(d, polar(d, 4.0f, angle), 0.9f, 0xff0f1415u);
            }
            break;
        default:  // a tape recorder
            fillRect(t + 3.0f, top + 8.0f, f - 7.0f, 17.0f, 0xff1e221eu);
            for (int32_t j = 0; j < 2; ++j) {
                const Vec2 reel{b - 6.5f + 13.0f * static_cast<float>(j), top + 16.5f};
                fillCircle(reel, 5.8f, 0xff161e2au);
                fillCircle(reel, 2.0f, 0xff98a8a8u);
                // The second reel turns 1.3 times as fast; the sine term makes both speed up and
                // slow down together.
                const float turn = (j == 0 ? 1.0f : 1.3f) * (2.0f * std::sin(0.7f * time) + 3.0f * time);
                for (int32_t k = 0; k < 3; ++k)
                    drawLine(reel, polar(reel, 4.5f, static_cast<float>(k) * kTwoPi / 3.0f + turn), 0.9f, 0xff7c8a8au);
            }
            break;
        }
        for (int32_t j = 0; j < 4; ++j) {
            const Color led = kLedColours[j];
            const int32_t tick = truncToInt((static_cast<float>(j) + 1.5f) * time);
            // Each LED re-rolls on its own beat, 1.5 to 4.5 times a second depending on position,
            // and is lit when the roll exceeds 0.45.
            const bool lit = low16Unit(hash3(4 * q + j, tick, static_cast<int32_t>(h))) > 0.45f;
            fillCircle(Vec2{t + 6.0f + (f - 12.0f) * static_cast<float>(j) / 3.0f, top + 30.0f}, 1.7f,
                       lit ? led : scaleColor(led, 0.3f));
        }
        // These three switches sit at fixed offsets from the panel's left edge whatever the panel
        // width.
        for (int32_t j = 0; j < 3; ++j) fillRect(t + 7.0f + 7.0f * static_cast<float>(j), top + 36.0f, 2.5f, 4.0f, 0xffb8c8c8u);
    }
    // The two feet sit 20 units in from each end of the rack.
    for (const float xo : {x0 + 20.0f, x0 + 20.0f + (w - 40.0f)})
        drawLine(Vec2{xo, y + 4.0f}, Vec2{xo + 3.0f, y + 9.0f}, 2.0f, 0xff161714u);
}

// Draws an 8-segment trace from x to x + w, starting at the midline, in one of three shapes chosen
// by kind % 3.
void LabArt::drawScopeTrace(const ArtView& view, float x, float w, float yMid, float yOffset, uint32_t kind,
                            uint32_t seed, float alpha) {
    const float time = view.clock;
    const Color colour = withAlpha(0xffb0ff8cu, 0.9f * alpha);
    // The noise trace re-rolls 12 times a second.
    const int32_t tick = truncToInt(12.0f * time);
    Vec2 previous{x, yMid + yOffset};
    for (int32_t i = 1; i <= 8; ++i) {
        const float fi = static_cast<float>(i);
        float v = 0.0f;
        switch (kind % 3u) {
        case 0:  // a sine
            v = std::sin(kTwoPi * 1.5f * fi / 8.0f + 5.0f * time);
            break;
        case 1:  // a square wave
            v = std::sin(kTwoPi * 2.0f * fi / 8.0f - 3.0f * time) > 0.0f ? 0.8f : -0.8f;
            break;
        default:  // noise
            v = low16Unit(hash3(i, tick, static_cast<int32_t>(seed))) * 2.0f - 1.0f;
            break;
        }
        // Points move up to 4 units off the offset midline; the clamp keeps them within 5 of yMid
        // whatever yOffset is.
        const Vec2 point{x + w * fi / 8.0f, std::clamp(yMid + yOffset + 4.0f * v, yMid - 5.0f, yMid + 5.0f)};
        drawLine(previous, point, 1.1f, colour);
        previous = point;
    }
}

void LabArt::drawChalkboard(const ArtView& view, const EquipmentItem& item) {
    (void)view;
    const uint32_t h = item.hash;
    const float y = item.y;
    // The board is inset 8 units from the item's edges; a and e are its left and right edges and t
    // its top.
    const float a = item.x0 + 8.0f;
    const float e = item.x1 - 8.0f;
    const float t = y - 47.0f;
    const float d = e - a;
    constexpr Color kChalkWhite = 0xffd2ded9u;

    fillRect(a - 3.0f, t - 3.0f, d + 6.0f, 44.0f, 0xff20344eu);
    fillRect(a - 3.0f, t - 3.0f, d + 6.0f, 1.5f, 0xff40648au);
    fillRect(a, t, d, 38.0f, 0xff232a1du);
    // Two faint rectangles give the look of half-erased chalk.
    fillRect(a + 4.0f, t + 3.0f, 44.0f, 12.0f, withAlpha(kChalkWhite, 0.05f));
    fillRect(a + 30.0f, t + 18.0f, 36.0f, 10.0f, withAlpha(kChalkWhite, 0.04f));

    const Color chalk = withAlpha(kChalkWhite, 0.72f);
    // Line i uses hash bits 4i to 4i + 3 modulo 12, sits 10 units below the previous line, and odd
    // lines are indented 6.
    for (uint32_t i = 0; i < 3; ++i)
        drawText(kFormulas[(h >> (4 * i)) % 12u], a + 4.0f + 6.0f * static_cast<float>(i & 1u),
                 t + 4.0f + 10.0f * static_cast<float>(i), 7.0f, chalk);
    // The atom's orbits are two crossed ellipses, 10 by 4 and 4 by 10, around a nucleus near the
    // right edge.
    const Vec2 atom{e - 14.0f, t + 17.0f};
    outlineEllipse(atom, 10.0f, 4.0f, chalk);
    outlineEllipse(atom, 4.0f, 10.0f, chalk);
    fillCircle(atom, 1.8f, chalk);
    drawLine(Vec2{e - 30.0f, t + 28.0f}, Vec2{e - 25.0f, t + 22.0f}, 1.0f, chalk);

    // The chalk tray runs along y - 9 with two chalk sticks and a block near its right end.
    fillRect(a - 2.0f, y - 9.0f, d + 4.0f, 3.0f, 0xff16273au);
    fillRect(a + 10.0f, y - 10.0f, 6.0f, 1.8f, kChalkWhite);
    fillRect(a + 19.0f, y - 9.8f, 4.0f, 1.6f, 0xffc8c8e8u);
    fillRect(e - 22.0f, y - 12.0f, 12.0f, 4.0f, 0xff38506au);
}

void LabArt::drawSpecimenVat(const ArtView& view, const EquipmentItem& item) {
    const float time = view.clock;
    const float cx = (item.x0 + item.x1) * 0.5f;
    const float y = item.y;
    // The tank spans d to d + 60, that is y - 64 to y - 4.
    const float d = y - 64.0f;  // the tank's top
    // pulse runs 0..1 at 2 rad/s and drives the pylon rungs and the tank glow together.
    const float pulse = 0.5f * std::sin(2.0f * time) + 0.5f;

    fillEllipse(cx + 3.0f, y + 6.0f, 40.0f, 6.0f, withAlpha(kBlack, 0.4f));
    for (const float i : {-1.0f, 1.0f}) {
        // Pylons stand 44 units either side of centre; each cable runs from the pylon's inner face
        // to the tank's side.
        const float px = cx + 44.0f * i;
        fillRect(px - 7.0f, y - 44.0f, 14.0f, 48.0f, 0xff28181eu);
        fillRect(px - 5.0f, y - 42.0f, 10.0f, 44.0f, 0xff48303au);
        for (int32_t j = 0; j < 4; ++j)
            fillRect(px - 5.0f, y - 36.0f + 9.0f * static_cast<float>(j), 10.0f, 2.0f, withAlpha(kVatPink, 0.5f * pulse + 0.4f));
        drawLine(Vec2{px - 5.0f * i, y - 30.0f}, Vec2{cx - 22.0f * i, y - 24.0f}, 2.0f, 0xff1c1115u);
    }

    fillRect(cx - 27.0f, y - 8.0f, 54.0f, 12.0f, 0xff22151au);
    fillRect(cx - 25.0f, y - 7.0f, 50.0f, 9.0f, 0xff38262eu);
    fillRect(cx - 22.0f, d, 44.0f, 60.0f, 0xff180e12u);
    fillRect(cx - 22.0f, d + 5.0f, 44.0f, 55.0f, withAlpha(0xffd04a8au, 0.5f));

    constexpr Color kFlesh = 0xffd89ac8u;
    // The specimen bobs 2 units up and down around y - 40.
    const float sy = y - 40.0f + 2.0f * std::sin(0.9f * time);
    for (int32_t j = 0; j < 5; ++j) {
        const float fj = static_cast<float>(j);
        // Five tendrils hang 20 units below the body, their tips swaying on staggered phases.
        drawLine(Vec2{cx - 6.0f + 3.0f * fj, sy + 6.0f}, Vec2{cx - 10.0f + 5.0f * fj + 2.0f * std::sin(1.5f * time + fj), sy + 26.0f},
                 1.4f, withAlpha(kFlesh, 0.8f));
    }
    fillCircle(Vec2{cx - 5.0f, sy}, 8.0f, kFlesh);
    fillCircle(Vec2{cx + 5.0f, sy}, 8.0f, kFlesh);
    fillCircle(Vec2{cx, sy - 4.0f}, 7.0f, scaleColor(kFlesh, 1.08f));
    drawLine(Vec2{cx, sy - 10.0f}, Vec2{cx, sy + 6.0f}, 1.0f, scaleColor(kFlesh, 0.6f));
    // Three tethers run from the lid down to the top of the specimen.
    for (int32_t k = 0; k < 3; ++k) {
        const float fk = static_cast<float>(k);
        drawLine(Vec2{cx - 12.0f + 12.0f * fk, d + 2.0f}, Vec2{cx - 6.0f + 6.0f * fk, sy - 7.0f}, 0.8f, 0xff34222au);
    }

    for (int32_t l = 0; l < 4; ++l) {
        const float fl = static_cast<float>(l);
        // Bubbles rise 16 units a second from y - 7 and wrap every 50 units, staggered 13 apart.
        fillCircle(Vec2{cx - 15.0f + 10.0f * fl, y - 7.0f - std::fmod(13.0f * fl + 16.0f * time, 50.0f)}, 1.3f,
                   withAlpha(kWhite, 0.45f));
    }

    // The glass edges and glare are drawn after the contents so they overlay them.
    fillRect(cx - 22.0f, d, 2.0f, 60.0f, withAlpha(0xfff2efcfu, 0.45f));
    fillRect(cx + 20.0f, d, 2.0f, 60.0f, withAlpha(0xfff2efcfu, 0.45f));
    fillRect(cx - 17.0f, d + 3.0f, 3.0f, 54.0f, withAlpha(kWhite, 0.18f));
    fillRect(cx - 25.0f, d - 6.0f, 50.0f, 7.0f, 0xff34232au);
    fillRect(cx - 25.0f, d - 6.0f, 50.0f, 1.5f, 0xff6a4854u);
    view.addGlow(Vec2{cx, d + 28.0f}, 120.0f, withAlpha(kVatPink, 0.08f * pulse + 0.18f));

    // The discharge lasts 0.25 s of every 2.9 s.
    if (std::fmod(time + 0.3f, 2.9f) < 0.25f) {  // the pylons discharge into the tank
        // s changes 15 times a second; the second bolt adds 7 so the two bolts take different
        // shapes.
        const uint32_t s = static_cast<uint16_t>(truncToInt(15.0f * time));
        setBlendMode(BlendMode::Additive);
        drawBolt(Vec2{cx - 44.0f, y - 46.0f}, Vec2{cx - 22.0f, d + 14.0f}, s, kVatPink);
        drawBolt(Vec2{cx + 44.0f, y - 46.0f}, Vec2{cx + 22.0f, d + 14.0f}, s + 7u, kVatPink);
        resetBlendMode();
    }
}

}  // namespace art
