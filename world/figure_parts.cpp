/*
 * Draws the parts of a figure in world units from a FigurePose. The shoulder and grip helpers
 * derive anchor points from position, size, width, facing, bob and aim. The drawing functions lay
 * discs, lines and rounded rects around those points through render/draw.h. No part keeps state,
 * so the caller's order of calls alone decides which part covers which.
 */
#include "world/figure_parts.h"

#include <algorithm>
#include <cmath>

#include "render/draw.h"

Vec2 nearShoulder(const FigurePose& p) {
    // Facing mirrors the offset. At size 20, width 1 and facing -1, the near shoulder lies 8.8
    // units left of the position and 11.2 above it, plus the bob.
    return {p.position.x + 0.44f * p.size * p.width * p.facing, p.position.y - 0.56f * p.size + p.bob};
}

Vec2 farShoulder(const FigurePose& p) {
    return {p.position.x - 0.44f * p.size * p.width * p.facing, p.position.y - 0.56f * p.size + p.bob};
}

void drawLimb(Vec2 a, Vec2 b, float radius, Color c) {
    // Capping both ends with discs of the half-width rounds the joints, so limbs that share an end
    // point meet without a gap.
    drawLine(a, b, 2.0f * radius, c);
    fillCircle(a, radius, c);
    fillCircle(b, radius, c);
}

void drawClawFan(Vec2 origin, float angle, float length, Color c) {
    for (float e : {angle - 0.45f, angle, angle + 0.45f}) {
        drawLine(origin, {origin.x + length * std::cos(e), origin.y + length * std::sin(e)}, 2.0f, c);
    }
}

void drawFigureEyes(const FigurePose& p, Vec2 centre, Color c, float r, float k) {
    if (p.aimUp) return;
    const float s = p.size;
    // Both eyes sit on the facing side of the centre, 0.1 and 0.34 size out, so the face turns
    // with the figure.
    fillCircle({centre.x + 0.1f * p.facing * s, centre.y + k * s}, r * s, c);
    fillCircle({centre.x + 0.34f * p.facing * s, centre.y + k * s}, r * s, c);
}

void drawFigureShadow(const FigurePose& p, float k) {
    const float s = p.size;
    // On whole units, so the shadow does not shimmer as the figure moves by fractions.
    fillEllipse(std::trunc(p.position.x), std::trunc(p.position.y + 0.95f * s), 0.85f * p.width * s * k, 0.32f * s * k,
                withAlpha(kBlack, 0.36f));
}

void drawFigureTorso(const FigurePose& p, Color fill, Color outline, float depth) {
    const float s = p.size;
    // h is the half-width. The outline rect is 1.5 units larger on every side and is drawn first,
    // so the fill leaves only a rim of it showing.
    const float h = 0.55f * s * p.width;
    const float top = p.position.y - 0.8f * s + p.bob;
    const float bottom = p.position.y + depth * s + p.bob;
    const float left = p.position.x - h;
    fillRoundedRect(Rect{left - 1.5f, top - 1.5f, 2.0f * h + 3.0f, bottom - top + 3.0f}, 0.5f, 6, outline);
    fillRoundedRect(Rect{left, top, 2.0f * h, bottom - top}, 0.5f, 6, fill);
}

void drawFigureLegs(const FigurePose& p, Color leg, Color boot, float t, float hipSpread, Color cuff, Color kneePad,
                    Color stripe, Color patch) {
    const float s = p.size;
    const float x = p.position.x;
    const float y = p.position.y;
    for (int32_t side = -1; side <= 1; side += 2) {
        const float i = static_cast<float>(side);
        // The two legs run half a cycle apart, so one swings forward while the other swings back.
        const float phase = side < 0 ? p.walkPhase : p.walkPhase + kPi;
        const Vec2 hip{x + i * hipSpread * s * p.width, y + 0.32f * s + p.bob};
        // The stride scales with speedFactor, so a standing figure (factor 0) keeps both feet
        // straight under its hips.
        const float stride = std::sin(phase) * 0.36f * s * p.speedFactor;
        // The feet do not bob, and a foot lifts while it swings forward.
        const Vec2 foot{hip.x + stride * p.stepDirection.x,
                        y + 0.95f * s - t * s + 0.45f * stride * p.stepDirection.y -
                            std::max(std::cos(phase), 0.0f) * 0.16f * s * p.speedFactor};
        drawLimb(hip, foot, t * s, leg);
        if (colorAlpha(stripe) != 0) {
            drawLine({hip.x + 0.55f * i * t * s, hip.y}, {foot.x + 0.55f * i * t * s, foot.y}, 0.35f * t * s, stripe);
        }
        if (colorAlpha(kneePad) != 0) {
            fillCircle({hip.x + 0.52f * (foot.x - hip.x), hip.y + 0.52f * (foot.y - hip.y)}, 1.15f * t * s, kneePad);
        }
        if (colorAlpha(patch) != 0) {
            fillRoundedRect(Rect{hip.x + 0.35f * i * t * s - 0.5f * t * s, hip.y + 0.18f * (foot.y - hip.y), t * s,
                                 1.25f * t * s},
                            0.3f, 4, patch);
        }
        // The boot is a short limb from the foot 0.17 size toward the facing side. It is drawn
        // after the leg, so it covers the leg's rounded end.
        drawLimb(foot, {foot.x + 0.17f * p.facing * s, foot.y}, 1.05f * t * s, boot);
        if (colorAlpha(cuff) != 0) {
            // The cuff sits 30% of the way from foot to hip, as a horizontal bar 2.3 thicknesses
            // wide.
            const Vec2 q{foot.x + 0.3f * (hip.x - foot.x), foot.y + 0.3f * (hip.y - foot.y)};
            drawLine({q.x - 1.15f * t * s, q.y}, {q.x + 1.15f * t * s, q.y}, 0.7f * t * s, cuff);
        }
    }
}

void drawCapHead(const FigurePose& p, Vec2 centre, Color cap, Color band, float r) {
    const float s = p.size;
    const float R = r * s;
    if (p.aimUp) {
        fillCircle(centre, R, cap);
        return;
    }
    // A half pie from 180 to 360 degrees forms the dome. The rect below it fills the back of the
    // head, and the band line reaches out toward the face as the peak.
    fillPie(centre, R, 180.0f, 360.0f, 16, cap);
    // The back of the head, on the side away from the face.
    const float left = p.facing > 0.0f ? centre.x - R : centre.x + 0.06f * s;
    fillRect(left, centre.y - 1.0f, R - 0.06f * s, 0.66f * R, cap);
    drawLine({centre.x + 0.02f * p.facing * s, centre.y + 0.09f * s}, {centre.x + 0.5f * p.facing * s, centre.y + 0.09f * s},
             0.2f * s, band);
}

Vec2 gunGrip(const FigurePose& p) {
    const float s = p.size;
    // Example: size 20, facing 1, aiming right (cos 1, sin 0). The grip is 2 + 6.4 = 8.4 units
    // right of the position and 2.4 above it, plus the bob.
    return {p.position.x + 0.1f * p.facing * s + 0.32f * s * p.aimCos,
            p.position.y - 0.12f * s + p.bob + 0.32f * s * p.aimSin};
}

void drawGunArm(const FigurePose& p, float a, float k, Color barrel, Color arm, Color hand, bool secondArm) {
    const float s = p.size;
    const float c = p.aimCos;
    const float n = p.aimSin;
    const Vec2 grip = gunGrip(p);
    // along(d) walks d units down the aim line from the grip; a negative d reaches back behind the
    // hand.
    auto along = [&](float d) { return Vec2{grip.x + d * c, grip.y + d * n}; };
    if (secondArm) {
        // The support hand sits 0.55 of the gun's length along the aim, but never more than 0.85
        // size out.
        const Vec2 support = along(std::min(0.85f * s, 0.55f * a));
        drawLimb(farShoulder(p), support, 0.14f * s, arm);
        fillCircle(support, 0.161f * s, hand);
    }
    drawLine(along(-0.28f * s), along(a + 1.5f), k + 3.0f, 0xFF2F2723u);
    drawLine(along(-0.22f * s), along(a), k, barrel);
    drawLimb(nearShoulder(p), grip, 0.14f * s, arm);
    fillCircle(grip, 0.161f * s, hand);
}
