/*
 * Draws the weapons figures hold, through a WeaponFrame that turns local weapon coordinates into
 * world positions along the aim. drawWeapon runs a kind's part list twice on its own copy of the
 * frame: first with outline set, so each primitive is enlarged and painted in the outline colour,
 * then in its own colours, and finally adds kind-specific lights and glows that pulse with the
 * clock. drawHeldWeapon builds the frame from a figure pose and places the weapon between the far
 * arm, drawn before it, and the near arm, drawn after it.
 */
#include "world/weapons.h"

#include <cmath>

#include "render/draw.h"
#include "world/figure_parts.h"
#include "world/world_view.h"

namespace {

// The single outline colour for every part in the first pass; only alpha comes from the frame.
constexpr Color kOutline = 0xFF16110Eu;

// Fore grips by kind, local units.
constexpr Vec2 kForeGrips[8] = {{13.0f, 1.8f}, {11.2f, 2.4f}, {2.5f, 7.5f}, {12.5f, 2.6f},
                                {8.2f, 7.0f},  {11.5f, 2.4f}, {9.5f, 2.6f}, {9.0f, 4.2f}};

// Maps any int to 0..7, negatives included: -1 % 8 is -1 in C++, plus 8 gives 7, so -1 becomes
// Bastion. kForeGrips, baseParts and details all use this order.
int32_t kindIndex(int32_t kind) { return ((kind % 8) + 8) % 8; }

// Moves p by d world units away from centre (not at all when they coincide).
Vec2 awayFrom(Vec2 p, Vec2 centre, float d) {
    // quad pushes by 1.3 world units, tri by the caller's grow.
    const Vec2 dir = normalizeVec2({p.x - centre.x, p.y - centre.y});
    return {p.x + dir.x * d, p.y + dir.y * d};
}

// A glow at a local point, its radius in local units, faded with the figure.
void glow(const WeaponFrame& f, WorldView& view, Vec2 p, float radius, Color c, float a) {
    // The point goes through the frame, the radius is multiplied by scale and the alpha by the
    // frame's alpha, so glows shrink and fade with the figure.
    view.addGlow(f.at(p), radius * f.scale, withAlpha(c, a * f.alpha));
}

// Parts draw in order, each over the ones before, so the muzzle covers the barrel end; rect takes
// start x, end x, centre y and height in local units.
void rifle(const WeaponFrame& f) {
    f.rect(-8.0f, -1.0f, 0.8f, 4.2f, 0xFF39302Bu);   // stock
    f.rect(-9.0f, -7.5f, 0.8f, 5.4f, 0xFF4E433Du);   // butt
    f.quad({-0.5f, 2.0f}, {2.5f, 2.0f}, {1.8f, 6.5f}, {-1.2f, 6.5f}, 0xFF39302Bu);  // grip
    f.quad({4.5f, 2.0f}, {8.0f, 2.0f}, {9.5f, 8.5f}, {6.0f, 8.5f}, 0xFF4E433Du);    // magazine
    f.rect(-1.5f, 10.0f, 0.0f, 5.0f, 0xFF75645Bu);   // receiver
    f.rect(9.5f, 18.0f, -0.2f, 3.8f, 0xFFC4B4A9u);   // handguard
    f.line({17.0f, -0.4f}, {25.0f, -0.4f}, 1.7f, 0xFF39302Bu);  // barrel
    f.rect(24.5f, 27.0f, -0.4f, 2.6f, 0xFF4E433Du);  // muzzle
    f.rect(1.5f, 7.5f, -3.8f, 2.6f, 0xFF39302Bu);    // scope
}

void shotgun(const WeaponFrame& f) {
    f.quad({-10.0f, -1.2f}, {-1.0f, -2.4f}, {-1.0f, 2.4f}, {-10.0f, 3.8f}, 0xFF3F6B9Au);  // stock
    f.quad({-0.5f, 2.0f}, {2.5f, 2.0f}, {1.5f, 6.2f}, {-1.5f, 6.2f}, 0xFF26456Bu);        // grip
    f.rect(-1.5f, 6.5f, -0.2f, 5.4f, 0xFF483F3Au);                   // receiver
    f.line({6.0f, 1.2f}, {19.5f, 1.2f}, 2.3f, 0xFF483F3Au);          // magazine tube
    f.line({6.0f, -1.4f}, {21.5f, -1.4f}, 2.5f, 0xFFA2938Au);        // barrel
    f.rect(8.0f, 14.5f, 1.6f, 4.0f, 0xFF3F6B9Au);                    // pump
}

void smg(const WeaponFrame& f) {
    f.line({-6.0f, -1.6f}, {-1.0f, -1.6f}, 1.1f, 0xFF594D47u);  // wire stock
    f.line({-6.0f, -1.6f}, {-6.0f, 1.8f}, 1.1f, 0xFF594D47u);
    f.line({-6.0f, 1.8f}, {-1.0f, 1.8f}, 1.1f, 0xFF594D47u);
    f.quad({-1.0f, 2.2f}, {1.0f, 2.2f}, {0.4f, 6.0f}, {-1.6f, 6.0f}, 0xFF38302Cu);  // grip
    f.quad({1.2f, 2.0f}, {3.8f, 2.0f}, {3.8f, 11.0f}, {1.2f, 11.0f}, 0xFF594D47u);  // long magazine
    f.rect(-1.5f, 9.5f, 0.0f, 5.4f, 0xFF38302Cu);   // body
    f.rect(9.0f, 16.5f, -0.3f, 3.6f, 0xFF594D47u);  // barrel shroud
}

void railgun(const WeaponFrame& f) {
    f.rect(-7.0f, -1.0f, 0.6f, 5.0f, 0xFF362A1Eu);  // stock
    f.quad({-0.5f, 2.4f}, {2.5f, 2.4f}, {1.8f, 6.8f}, {-1.2f, 6.8f}, 0xFF362A1Eu);  // grip
    f.rect(-1.5f, 9.0f, 0.0f, 6.4f, 0xFF5E4C3Au);   // body
    f.line({8.0f, -2.4f}, {31.0f, -2.4f}, 1.6f, 0xFFD3C1A9u);  // rails
    f.line({8.0f, 2.4f}, {30.0f, 2.4f}, 1.6f, 0xFFD3C1A9u);
}

void rockets(const WeaponFrame& f) {
    f.quad({-0.5f, 4.0f}, {2.5f, 4.0f}, {1.8f, 9.0f}, {-1.2f, 9.0f}, 0xFF39302Bu);   // grip
    f.quad({7.0f, 4.0f}, {9.5f, 4.0f}, {9.5f, 8.5f}, {7.0f, 8.5f}, 0xFF39302Bu);     // fore grip
    f.rect(-9.0f, 20.0f, -0.5f, 8.4f, 0xFF4A6B5Eu);  // tube
    f.quad({-12.5f, -6.2f}, {-9.0f, -4.7f}, {-9.0f, 3.7f}, {-12.5f, 5.2f}, 0xFF30443Au);  // exhaust bell
    f.rect(19.0f, 21.5f, -0.5f, 9.8f, 0xFF30443Au);  // muzzle ring
    f.rect(12.0f, 14.0f, -0.5f, 8.6f, 0xFF4AB4D9u);  // band
    f.rect(1.0f, 7.0f, -5.8f, 2.6f, 0xFF39302Bu);    // sight
    f.tri({21.5f, -3.4f}, {21.5f, 2.4f}, {26.5f, -0.5f}, 1.5f, 0xFF3B48D9u);  // rocket tip
}

void plasma(const WeaponFrame& f) {
    f.rect(-6.0f, -1.0f, 0.6f, 4.4f, 0xFF2E3326u);  // stock
    f.quad({-0.5f, 2.0f}, {2.5f, 2.0f}, {1.8f, 6.4f}, {-1.2f, 6.4f}, 0xFF2E3326u);  // grip
    f.rect(6.0f, 17.0f, 0.0f, 3.6f, 0xFF2E3326u);   // barrel
    f.rect(9.5f, 11.0f, 0.0f, 6.8f, 0xFFC0C7B8u);   // rings
    f.rect(13.0f, 14.5f, 0.0f, 6.8f, 0xFFC0C7B8u);
    f.disc({3.5f, 0.0f}, 4.6f, 0xFFC0C7B8u);        // cell housing
    f.disc({18.0f, 0.0f}, 2.3f, 0xFFC0C7B8u);       // muzzle
}

void remedy(const WeaponFrame& f) {
    f.quad({-0.5f, 2.0f}, {2.5f, 2.0f}, {1.6f, 6.6f}, {-1.4f, 6.6f}, 0xFF443A2Eu);  // grip
    f.rect(-6.0f, 12.0f, 0.0f, 4.4f, 0xFFF4EEE8u);  // body
    f.rect(-6.0f, -4.0f, 0.0f, 4.4f, 0xFFA8978Au);  // end cap
    f.rect(12.0f, 19.0f, 0.0f, 1.6f, 0xFFA8978Au);  // nozzle
    f.rect(1.5f, 9.5f, -3.6f, 3.0f, 0xFFA8978Au);   // vial holder
    f.rect(2.2f, 8.8f, -3.6f, 2.0f, 0xFF84DC3Du);   // vial
    f.rect(4.4f, 6.6f, 0.0f, 2.6f, 0xFF84DC3Du);    // cross
    f.rect(5.0f, 6.0f, 0.0f, 4.2f, 0xFF84DC3Du);
}

void bastion(const WeaponFrame& f) {
    f.quad({-0.5f, 3.0f}, {2.5f, 3.0f}, {1.8f, 7.6f}, {-1.2f, 7.6f}, 0xFF362C26u);  // grip
    f.quad({8.0f, 3.0f}, {10.5f, 3.0f}, {10.5f, 7.4f}, {8.0f, 7.4f}, 0xFF362C26u);  // fore grip
    f.rect(-7.0f, 11.0f, 0.0f, 6.4f, 0xFF66544Au);  // body
    f.rect(-7.0f, -4.5f, 0.0f, 6.4f, 0xFF362C26u);  // end
    f.rect(3.0f, 5.0f, 0.0f, 7.4f, 0xFF362C26u);    // band
    f.quad({11.0f, -3.2f}, {14.0f, -6.2f}, {14.0f, 6.2f}, {11.0f, 3.2f}, 0xFFDED3C9u);  // emitter flare
    f.rect(14.0f, 15.0f, 0.0f, 12.4f, 0xFF362C26u);  // emitter plate
    f.disc({12.6f, 0.0f}, 2.0f, 0xFFFFE15Cu);        // emitter
}

// Any kind outside 0 to 6 draws Bastion, though drawWeapon already reduces kind to 0..7.
void baseParts(int32_t kind, const WeaponFrame& f) {
    switch (kind) {
    case 0: rifle(f); break;
    case 1: shotgun(f); break;
    case 2: smg(f); break;
    case 3: railgun(f); break;
    case 4: rockets(f); break;
    case 5: plasma(f); break;
    case 6: remedy(f); break;
    default: bastion(f); break;
    }
}

// Runs after both base passes with outline off, so details get no dark edge. t is the clock; the
// pulsing kinds turn a sine into 0..1 and use it for colour and glow strength.
void details(int32_t kind, const WeaponFrame& f, float t, WorldView& view) {
    switch (kind) {
    case 0:
        f.disc({7.7f, -3.8f}, 1.0f, 0xFFFFE87Fu);  // lens
        f.line({0.0f, -1.2f}, {8.0f, -1.2f}, 0.6f, 0xFFC4B4A9u);
        break;
    case 1:
        for (float x : {9.6f, 11.2f, 12.8f}) f.line({x, -0.2f}, {x, 3.4f}, 0.7f, 0xFF26456Bu);  // pump grooves
        f.line({-9.0f, 0.2f}, {-2.0f, -0.6f}, 0.6f, scaleColor(0xFF3F6B9Au, 1.25f));
        f.disc({21.0f, -2.7f}, 0.7f, 0xFFE8E8E8u);  // bead
        break;
    case 2:
        f.rect(1.2f, 3.8f, 10.4f, 1.2f, 0xFF47C5E8u);  // magazine base
        f.rect(0.0f, 8.0f, -2.3f, 1.1f, 0xFF47C5E8u);  // top stripe
        f.line({10.5f, -0.3f}, {15.5f, -0.3f}, 0.6f, scaleColor(0xFF594D47u, 1.4f));
        break;
    case 3: {
        // N cycles 0..1 at 6 rad/s; the charge cell blends half to fully toward the bright colour
        // and the four rail ticks swing between 0.5 and 0.9 alpha.
        const float N = 0.5f + 0.5f * std::sin(6.0f * t);
        f.rect(0.5f, 7.0f, 0.0f, 2.6f, lerpColor(0xFF362A1Eu, 0xFFFFE066u, 0.5f + 0.5f * N));  // charge cell
        for (float x : {12.0f, 17.0f, 22.0f, 27.0f}) f.line({x, -3.3f}, {x, 3.3f}, 1.2f, withAlpha(0xFFFFE066u, 0.5f + 0.4f * N));
        f.disc({31.0f, 0.0f}, 1.1f, 0xFFFFE066u);
        glow(f, view, {3.5f, 0.0f}, 7.0f, 0xFFFFE066u, 0.3f + 0.25f * N);
        glow(f, view, {31.0f, 0.0f}, 5.0f, 0xFFFFE066u, 0.4f);
        break;
    }
    case 4:
        f.line({-8.0f, -3.2f}, {18.0f, -3.2f}, 1.0f, scaleColor(0xFF4A6B5Eu, 1.35f));
        f.disc({1.2f, -5.8f}, 0.9f, 0xFF4D6AFFu);  // sight lens
        break;
    case 5: {
        const float P = 0.5f + 0.5f * std::sin(5.0f * t);
        f.disc({3.5f, 0.0f}, 3.2f, lerpColor(0xFF9AFF6Bu, kWhite, 0.35f * P));
        f.disc({18.0f, 0.0f}, 1.4f, 0xFF9AFF6Bu);
        glow(f, view, {3.5f, 0.0f}, 9.0f, 0xFF9AFF6Bu, 0.3f + 0.2f * P);
        glow(f, view, {18.0f, 0.0f}, 5.0f, 0xFF9AFF6Bu, 0.35f);
        break;
    }
    case 6:
        f.line({2.6f, -4.2f}, {8.4f, -4.2f}, 0.6f, lerpColor(0xFF84DC3Du, kWhite, 0.6f));
        glow(f, view, {5.5f, -3.6f}, 6.0f, 0xFF84DC3Du, 0.25f + 0.2f * (0.5f + 0.5f * std::sin(3.0f * t)));
        glow(f, view, {19.0f, 0.0f}, 3.5f, 0xFF84DC3Du, 0.3f);
        break;
    default: {
        const float B = 0.5f + 0.5f * std::sin(4.0f * t);
        f.disc({12.6f, 0.0f}, 1.2f, lerpColor(0xFFFFE15Cu, kWhite, 0.5f * B));
        f.line({-5.0f, -2.6f}, {10.0f, -2.6f}, 0.8f, scaleColor(0xFF66544Au, 1.5f));
        glow(f, view, {13.0f, 0.0f}, 8.0f, 0xFFFFE15Cu, 0.3f + 0.2f * B);
        break;
    }
    }
}

}  // namespace

// Local to world: origin plus u times scale·x plus v times scale·y. Facing right and aiming along
// +x, u = (1, 0) and v = (0, 1); at scale 2, local (10, 3) lands at origin + (20, 6).
Vec2 WeaponFrame::at(Vec2 p) const {
    return {origin.x + u.x * (scale * p.x) + v.x * (scale * p.y), origin.y + u.y * (scale * p.x) + v.y * (scale * p.y)};
}

void WeaponFrame::rect(float x0, float x1, float yc, float h, Color c) const {
    // Adding 2.2 world units to width and height gives 1.1 per side, the same margin line adds at
    // each end and disc adds to its radius, so outlines have matching thickness at any scale.
    // Rects rotate by angle about their centre, so angle has to agree with u for them to line up
    // with the other parts.
    const float grow = outline ? 2.2f : 0.0f;
    fillRotatedRect(at({(x0 + x1) * 0.5f, yc}), (x1 - x0) * scale + grow, h * scale + grow, angle,
                    withAlpha(outline ? kOutline : c, alpha));
}

void WeaponFrame::quad(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Color c) const {
    Vec2 q[4] = {at(p1), at(p2), at(p3), at(p4)};
    // Corners move 1.3 world units straight away from the centroid, along the diagonals rather
    // than each edge, so a long thin quad grows less across than along.
    if (outline) {
        const Vec2 centroid{(q[0].x + q[1].x + q[2].x + q[3].x) * 0.25f, (q[0].y + q[1].y + q[2].y + q[3].y) * 0.25f};
        for (Vec2& p : q) p = awayFrom(p, centroid, 1.3f);
    }
    fillQuad(q[0], q[1], q[2], q[3], withAlpha(outline ? kOutline : c, alpha));
}

void WeaponFrame::line(Vec2 p1, Vec2 p2, float width, Color c) const {
    Vec2 a = at(p1);
    Vec2 b = at(p2);
    float w = width * scale;
    if (outline) {
        // Both ends extend by 1.1 along the line and the width grows by 2.2, so the outline shows
        // at the caps as well as the sides.
        const Vec2 dir = normalizeVec2({b.x - a.x, b.y - a.y});
        a = {a.x - dir.x * 1.1f, a.y - dir.y * 1.1f};
        b = {b.x + dir.x * 1.1f, b.y + dir.y * 1.1f};
        w += 2.2f;
    }
    drawLine(a, b, w, withAlpha(outline ? kOutline : c, alpha));
}

void WeaponFrame::disc(Vec2 p, float radius, Color c) const {
    fillCircle(at(p), radius * scale + (outline ? 1.1f : 0.0f), withAlpha(outline ? kOutline : c, alpha));
}

void WeaponFrame::tri(Vec2 p1, Vec2 p2, Vec2 p3, float grow, Color c) const {
    Vec2 q[3] = {at(p1), at(p2), at(p3)};
    if (outline) {
        const Vec2 centroid{(q[0].x + q[1].x + q[2].x) / 3.0f, (q[0].y + q[1].y + q[2].y) / 3.0f};
        // Here the push distance comes from the caller; the rocket tip passes 1.5.
        for (Vec2& p : q) p = awayFrom(p, centroid, grow);
    }
    fillTriangle(q[0], q[1], q[2], withAlpha(outline ? kOutline : c, alpha));
}

// The frame is a copy, so setting outline here never reaches the caller. The negated test also
// returns on NaN alpha. Both passes use the same reduced kind, so the outline always matches the
// coloured parts.
void drawWeapon(int32_t kind, WeaponFrame frame, float clock, WorldView& view) {
    if (!(frame.alpha > 0.0f)) return;
    const int32_t k = kindIndex(kind);
    frame.outline = true;
    baseParts(k, frame);
    frame.outline = false;
    baseParts(k, frame);
    details(k, frame, clock, view);
}

// Rockets (4), for example, gives (8.2, 7.0), inside its fore grip quad spanning 7 to 9.5 along
// and 4 to 8.5 across.
Vec2 weaponForeGrip(int32_t kind) { return kForeGrips[kindIndex(kind)]; }

void drawHeldWeapon(const FigurePose& pose, int32_t kind, float k, float alpha, float clock, Color arm, Color hand,
                    bool twoHanded, WorldView& view) {
    const float s = pose.size;
    const float c = pose.aimCos;
    const float n = pose.aimSin;
    WeaponFrame frame;
    frame.origin = gunGrip(pose);
    frame.u = {c, n};
    // For an aim of about (-1, 0) while facing left, v = (n, -c) = (0, 1), still screen-down, so a
    // left-facing weapon is mirrored rather than turned upside down.
    frame.v = pose.facing > 0.0f ? Vec2{-n, c} : Vec2{n, -c};
    // A figure of size 31.2 at k = 1 gets 2 world units per local unit.
    frame.scale = s * k / 15.6f;
    frame.angle = std::atan2(n, c);
    frame.alpha = alpha;
    // The far arm and hand go first so the weapon covers them; the near arm is drawn after the
    // weapon, reaching local (0.5, 3) by the grip, and so lies over it.
    if (twoHanded) {
        const Vec2 fore = frame.at(weaponForeGrip(kind));
        drawLimb(farShoulder(pose), fore, 0.14f * s, arm);
        fillCircle(fore, 0.161f * s, hand);
    }
    drawWeapon(kind, frame, clock, view);
    const Vec2 grip = frame.at({0.5f, 3.0f});
    drawLimb(nearShoulder(pose), grip, 0.14f * s, arm);
    fillCircle(grip, 0.161f * s, hand);
}
