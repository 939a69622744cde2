/*
 * Draws the boss in one of four looks chosen by the low two bits of its variant. drawBossFigure
 * advances the figure's per-id animation, builds a pose, and derives a palette of four shades from
 * the enemy colour. The base is tinted red while enraged, darkened while asleep and whitened by
 * the hit flash. It then hands a BossFigure to the matching look method, which reads the pose, the
 * view's clock and the palette. Each look draws back to front, and most swap their part order when
 * the pose aims upward.
 */
#include "world/boss_figure.h"

#include <cmath>

#include "game/content.h"
#include "render/draw.h"
#include "world/enemy_figures.h"
#include "world/figure_parts.h"
#include "world/world_view.h"

namespace {

// Used by the warden's spikes and horns, the hive mother's fangs and the phantom's arms and claws.
constexpr Color kBone = 0xFFC9E6F2u;
constexpr Color kRageRed = 0xFF3030FFu;

// Holds what the four look methods share; the constructor zeroes the palette, so drawBossFigure
// must fill K, dark, mid and light before it calls a look.
struct BossFigure {
    WorldView& view;
    const vxm::ViewEnemy& boss;
    FigurePose pose;
    float r;
    // From the attack-pose flag: the warden shows its charge lane and the phantom flickers while
    // it is set.
    bool windingUp;
    Color K, dark, mid, light;

    BossFigure(WorldView& v, const vxm::ViewEnemy& e, const FigurePose& p, float radius)
        : view(v), boss(e), pose(p), r(radius), windingUp((e.flags & vxm::kEnemyAttackPose) != 0), K(0), dark(0), mid(0),
          light(0) {}

    void warden() const;
    void hiveMother() const;
    void siegeCore() const;
    void phantom() const;
};

// Order: charge lane, shadow, cape, legs, then body and blades; when aiming up the blades come
// first and the cape last, so the cape covers the rest.
void BossFigure::warden() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    const float c = pose.aimCos, n = pose.aimSin;
    if (windingUp) {  // the charge lane
        setBlendMode(BlendMode::Additive);
        // The lane runs 460 units along the aim and is 1.2 radii wide, drawn additively with an
        // alpha that swings between 0.04 and 0.24 at 40 rad/s.
        drawLine(pose.position, {x + 460.0f * c, y + 460.0f * n}, 1.2f * r, withAlpha(kRageRed, 0.14f + 0.1f * std::sin(40.0f * t)));
        resetBlendMode();
    }
    drawFigureShadow(pose, 1.1f);
    // The cape's hem sways sideways by up to 0.12 size.
    const float w = 0.12f * s * std::sin(2.5f * t);
    auto cape = [&] {
        // The top edge spans the shoulders and flips with facing; the hem corners stay at ±0.75
        // size, shifted only by the sway.
        const float half = 0.44f * s * pose.width * f;
        fillQuad({x - half, y - 0.61f * s + b}, {x + half, y - 0.61f * s + b}, {x + 0.75f * s + w, y + 0.85f * s},
                 {x - 0.75f * s + w, y + 0.85f * s}, dark);
    };
    if (!pose.aimUp) cape();
    drawFigureLegs(pose, mid, 0xFF1F1814u, 0.21f, 0.27f);
    auto blades = [&] {
        for (float i : {-1.0f, 1.0f}) {
            const float e = i * f;
            const Vec2 shoulder{x + 0.44f * s * pose.width * e, y - 0.56f * s + b};
            // Each hand sits 0.75 size out to its side and 0.55 size along the aim, so both blades
            // point where the boss aims.
            const Vec2 hand{x + 0.75f * e * s + 0.55f * s * c, y - 0.05f * s + b + 0.55f * s * n};
            drawLimb(shoulder, hand, 0.17f * s, mid);
            fillCircle(hand, 0.1955f * s, dark);
            // The blades open and close.
            const float a = pose.aim + i * (0.3f - 0.3f * std::sin(3.0f * t + i));
            const Vec2 along{std::cos(a), std::sin(a)};
            const Vec2 across{-along.y, along.x};
            const Vec2 heel{hand.x - 0.15f * s * along.x, hand.y - 0.15f * s * along.y};
            // A dark blade from a heel 0.15 size behind the hand to a tip 1.55 size ahead, with a
            // narrower light edge to 1.4 size laid over it.
            fillTriangle({heel.x + 0.2f * s * across.x, heel.y + 0.2f * s * across.y},
                         {heel.x - 0.2f * s * across.x, heel.y - 0.2f * s * across.y},
                         {hand.x + 1.55f * s * along.x, hand.y + 1.55f * s * along.y}, dark);
            fillTriangle({hand.x + 0.12f * s * across.x, hand.y + 0.12f * s * across.y},
                         {hand.x - 0.12f * s * across.x, hand.y - 0.12f * s * across.y},
                         {hand.x + 1.4f * s * along.x, hand.y + 1.4f * s * along.y}, light);
        }
    };
    auto body = [&] {
        const float L = 0.55f * s * pose.width;
        drawFigureTorso(pose, K, dark, 0.42f);
        fillRoundedRect(Rect{x - 0.6f * L, y - 0.6f * s + b, 1.2f * L, 0.55f * s}, 0.4f, 6, mid);
        drawLine({x - L, y + 0.32f * s + b}, {x + L, y + 0.32f * s + b}, 0.14f * s, dark);
        for (float i : {-1.0f, 1.0f}) {
            const float l = i * f;
            const Vec2 P{x + 0.44f * s * pose.width * l + 0.2f * l * s, y - 0.61f * s + b};
            for (int32_t j = -1; j <= 1; ++j) {
                // Three spikes per shoulder fan 0.5 rad apart around straight up (−π/2) tipped 0.7
                // rad outward; the pad circles drawn after them cover their bases.
                const float g = 0.7f * l - kPi / 2.0f + 0.5f * static_cast<float>(j);
                const Vec2 side{-std::sin(g) * 0.12f * s, std::cos(g) * 0.12f * s};
                fillTriangle({P.x + side.x, P.y + side.y}, {P.x - side.x, P.y - side.y},
                             {P.x + 0.62f * s * std::cos(g), P.y + 0.62f * s * std::sin(g)}, kBone);
            }
            fillCircle(P, 0.36f * s, dark);
            fillCircle(P, 0.3f * s, light);
        }
        const Vec2 H{x + 0.04f * f * s, y - 1.15f * s + b};
        for (float i : {-1.0f, 1.0f}) {
            // Two horns mirrored by i, drawn before the head circles so the head covers their
            // roots.
            fillTriangle({H.x + 0.3f * i * s, H.y - 0.2f * s}, {H.x + 0.75f * i * s, H.y - 0.75f * s},
                         {H.x + 0.12f * i * s, H.y - 0.4f * s}, kBone);
        }
        fillCircle(H, 0.45f * s + 2.0f, dark);
        fillCircle(H, 0.45f * s, mid);
        // The visor, eye and eye glow are skipped when aiming up.
        if (!pose.aimUp) {
            drawLine({H.x - 0.05f * f * s, H.y + 0.05f * s}, {H.x + 0.42f * f * s, H.y + 0.05f * s}, 0.2f * s, 0xFF0A0614u);
            const Vec2 eye{H.x + 0.22f * f * s, H.y + 0.05f * s};
            fillCircle(eye, 0.09f * s, kWhite);
            view.addGlow(eye, 0.5f * s, 0x963D5AFFu);
        }
    };
    if (pose.aimUp) {
        blades();
        body();
        cape();
    } else {
        body();
        blades();
    }
}

// Uses its own wide ground ellipse rather than drawFigureShadow, then six legs, the body, the
// sacs, the fanged head and four eyes.
void BossFigure::hiveMother() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, f = pose.facing;
    const float t = view.clock;
    fillEllipse(std::trunc(x), std::trunc(y + 0.95f * s), 1.15f * s, 0.4f * s, withAlpha(kBlack, 0.36f));
    for (float i : {-1.0f, 1.0f}) {
        for (int32_t jj = 0; jj < 3; ++jj) {
            const float j = static_cast<float>(jj);
            // The left legs run half a cycle (π) behind the right and the three pairs are 2.1 rad
            // apart; the stride scales with speedFactor, while a small sway at 2 rad/s moves the
            // legs even at rest.
            const float q = std::sin(2.1f * j + 1.2f * pose.walkPhase + (i < 0.0f ? kPi : 0.0f));
            const float m = 0.16f * s * q * pose.speedFactor + 0.03f * s * std::sin(2.0f * t + j);
            const Vec2 hip{x + (0.45f + 0.12f * j) * i * s, y - (0.1f - 0.12f * j) * s};
            // The knee rises by 0.4 |m| as the leg swings either way.
            const Vec2 knee{x + (1.0f + 0.2f * j) * i * s + 0.5f * m, y - (0.75f - 0.25f * j) * s - 0.4f * std::fabs(m)};
            const Vec2 foot{x + (1.3f + 0.15f * j) * i * s + m, y + 0.91f * s - 0.1f * j * s};
            drawLine(hip, knee, 0.13f * s, dark);
            drawLine(knee, foot, 0.09f * s, dark);
            fillCircle(knee, 0.08f * s, light);
        }
    }
    const float ax = std::trunc(x);
    fillEllipse(ax, std::trunc(y - 0.35f * s), 0.98f * s + 3.0f, 0.84f * s + 3.0f, dark);
    fillEllipse(ax, std::trunc(y - 0.35f * s), 0.98f * s, 0.84f * s, K);
    // Three darker bands at +0.18, −0.1 and −0.38 size from the body's centre, the middle one
    // widest.
    for (float i : {-1.0f, 0.0f, 1.0f}) {
        fillEllipse(ax, std::trunc(y - 0.35f * s - (0.1f + 0.28f * i) * s), (0.9f - 0.12f * std::fabs(i)) * s, 0.05f * s,
                    scaleColor(K, 0.7f));
    }
    for (int32_t j = 0; j < 5; ++j) {
        // A runs from −π/2 − 1 to −π/2 + 1 in 0.5 rad steps, so sac j = 2 sits straight above the
        // body's centre.
        const float A = static_cast<float>(j - 2) * 0.5f - kPi / 2.0f;
        const Vec2 sac{x + 0.72f * s * std::cos(A), y - 0.35f * s + 0.62f * s * std::sin(A)};
        // Each sac's radius pulses between 0.15 and 0.25 size at 4 rad/s, its phase set by j.
        const float v = (0.2f + 0.05f * std::sin(1.7f * static_cast<float>(j) + 4.0f * t)) * s;
        fillCircle(sac, v + 2.0f, dark);
        fillCircle(sac, v, light);
        fillCircle(sac, 0.45f * v, scaleColor(K, 0.55f));
    }
    const Vec2 F{x + 0.25f * f * s, y + 0.25f * s};
    // The fang tips spread from 0.18 to 0.48 size to each side of the head.
    const float g = 0.12f + 0.6f * (0.35f + 0.25f * std::sin(5.0f * t));  // the fangs open and close
    for (float k : {-1.0f, 1.0f}) {
        fillTriangle({F.x + 0.22f * k * s, F.y + 0.1f * s}, {F.x + k * g * s, F.y + 0.75f * s}, {F.x, F.y + 0.25f * s}, kBone);
    }
    fillCircle(F, 0.4f * s + 2.0f, dark);
    fillCircle(F, 0.4f * s, mid);
    // Two pairs of eyes; the second row sits lower, wider apart and smaller.
    for (int32_t l = 0; l < 2; ++l) {
        const float fl = static_cast<float>(l);
        for (float m : {-1.0f, 1.0f}) {
            fillCircle({F.x + m * (0.14f + 0.1f * fl) * s, F.y + (0.14f * fl - 0.08f) * s}, (0.07f - 0.015f * fl) * s, 0xFF3B3BFFu);
        }
    }
}

void BossFigure::siegeCore() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y;
    const float t = view.clock;
    drawFigureShadow(pose, 1.3f);
    for (float i : {-1.0f, 1.0f}) {
        // The legs are half a cycle apart, and only the positive half of each sine lifts its foot,
        // by up to 0.18 size at full speed.
        const float q = std::sin(pose.walkPhase + (i < 0.0f ? 0.0f : kPi));
        const Vec2 hip{x + 0.6f * i * s, y + 0.2f * s};
        const Vec2 foot{x + 0.75f * i * s, y + 0.83f * s - 0.18f * s * std::max(q, 0.0f) * pose.speedFactor};
        drawLine(hip, foot, 0.3f * s, dark);
        drawLine(hip, foot, 0.18f * s, mid);
        fillRoundedRect(Rect{foot.x - 0.36f * s, foot.y - 0.02f * s, 0.72f * s, 0.22f * s}, 0.5f, 4, dark);
    }
    // The hull is 1.9 by 1.5 size, starting 0.95 size left of centre so it is centred in x, with a
    // 2.5-unit dark rim.
    const float hx = x - 0.95f * s;
    const float hy = y - 1.15f * s;
    fillRoundedRect(Rect{hx - 2.5f, hy - 2.5f, 1.9f * s + 5.0f, 1.5f * s + 5.0f}, 0.25f, 6, dark);
    fillRoundedRect(Rect{hx, hy, 1.9f * s, 1.5f * s}, 0.25f, 6, mid);
    fillRoundedRect(Rect{hx + 0.12f * s, hy + 0.12f * s, 1.66f * s, 0.63f * s}, 0.3f, 6, K);
    for (float i : {-1.0f, 1.0f}) {
        fillRoundedRect(Rect{x + i * s - 0.22f * s, y - 1.25f * s, 0.44f * s, 0.6f * s}, 0.3f, 4, dark);
        // Three thin dark bars on each side of the lower hull, 0.1 size apart.
        for (int32_t j = 0; j < 3; ++j) {
            fillRect(x + 0.62f * i * s - 0.14f * s, y - 0.02f * s + 0.1f * static_cast<float>(j) * s, 0.28f * s, 0.04f * s, dark);
        }
    }
    fillRoundedRect(Rect{x - 0.3f * s, y - 1.5f * s, 0.6f * s, 0.4f * s}, 0.4f, 4, dark);
    drawLine({x - 0.18f * s, y - 1.3f * s}, {x + 0.18f * s, y - 1.3f * s}, 0.09f * s, 0xFF4D4DFFu);
    // The rotor turns with the aim, not with time.
    const Vec2 hub{x, y - 0.4f * s};
    for (int32_t k = 0; k < 4; ++k) {
        // Four arms 90° apart, turned only by the aim.
        const float a = pose.aim + static_cast<float>(k) * kPi / 2.0f;
        const Vec2 d{std::cos(a), std::sin(a)};
        drawLine({hub.x + 0.3f * s * d.x, hub.y + 0.3f * s * d.y}, {hub.x + 0.98f * s * d.x, hub.y + 0.98f * s * d.y}, 0.2f * s, dark);
        drawLine({hub.x + 0.3f * s * d.x, hub.y + 0.3f * s * d.y}, {hub.x + 0.92f * s * d.x, hub.y + 0.92f * s * d.y}, 0.11f * s, light);
    }
    // V runs 0..1 at 6 rad/s: the core blends toward white by up to 0.7, and its glow's alpha
    // rises from 0.22 to 0.37.
    const float V = 0.5f + 0.5f * std::sin(6.0f * t);
    fillCircle(hub, 0.42f * s, dark);
    fillCircle(hub, 0.33f * s, lerpColor(0xFF3D9AFFu, kWhite, 0.7f * V));
    view.addGlow(hub, 1.2f * s, withAlpha(0xFF3D9AFFu, 0.22f + 0.15f * V));
}

void BossFigure::phantom() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, f = pose.facing;
    const float t = view.clock;
    const float c = pose.aimCos, n = pose.aimSin;
    constexpr Color P = 0xFF520F2Bu;
    // It hovers whether it walks or not, and flickers while winding up.
    const float o = 0.08f * s * std::sin(2.2f * t) - 0.15f * s;
    // While winding up, a runs from 0.35 to 1 at 45 rad/s, and it scales the alpha of every part,
    // the shadow included.
    const float a = windingUp ? 0.35f + 0.65f * std::fabs(std::sin(45.0f * t)) : 1.0f;
    fillEllipse(std::trunc(x), std::trunc(y + 0.95f * s), 0.6f * s, 0.22f * s, withAlpha(kBlack, 0.3f * a));
    // The body colour lies halfway between the base and P, at 0.88 of the flicker alpha.
    const Color M = withAlpha(lerpColor(K, P, 0.5f), 0.88f * a);
    // Five ragged strips under the robe; the centre one reaches 0.95 size down, the outer ones
    // 0.71, each tip swaying with its own phase.
    for (int32_t ii = -2; ii <= 2; ++ii) {
        const float i = static_cast<float>(ii);
        fillTriangle({x + 0.3f * (i - 0.75f) * s, y + 0.2f * s + o}, {x + 0.3f * (i + 0.75f) * s, y + 0.2f * s + o},
                     {x + 0.3f * i * s + 0.1f * s * std::sin(3.0f * t + i), y + (0.95f - 0.12f * std::fabs(i)) * s + o}, M);
    }
    auto robe = [&] {
        fillQuad({x - 0.62f * s, y - 0.75f * s + o}, {x + 0.62f * s, y - 0.75f * s + o}, {x + 0.8f * s, y + 0.3f * s + o},
                 {x - 0.8f * s, y + 0.3f * s + o}, M);
        const Vec2 H{x + 0.04f * f * s, y - 1.15f * s + o};
        fillTriangle({H.x - 0.25f * f * s, H.y - 0.85f * s}, {H.x - 0.5f * s, H.y}, {H.x + 0.5f * s, H.y}, withAlpha(P, a));
        fillCircle(H, 0.52f * s, withAlpha(lerpColor(K, P, 0.65f), a));
        if (!pose.aimUp) {
            fillEllipse(std::trunc(H.x + 0.1f * f * s), std::trunc(H.y + 0.08f * s), 0.34f * s, 0.36f * s, withAlpha(0xFF0F0307u, a));
            for (int32_t i = 0; i < 2; ++i) {
                const Vec2 eye{H.x + (0.02f + 0.2f * static_cast<float>(i)) * f * s, H.y + 0.05f * s};
                fillCircle(eye, 0.06f * s, withAlpha(kWhite, a));
                view.addGlow(eye, 0.3f * s, withAlpha(K, 0.8f * a));
            }
        }
    };
    auto arms = [&] {
        for (float i : {-1.0f, 1.0f}) {
            const Vec2 shoulder{x + 0.62f * i * f * s, y - 0.75f * s + o};
            const float g = (0.4f + 0.06f * std::sin(4.0f * t + i)) * i * s;
            // Each hand lies 1.1 size along the aim from a point 0.35 size above centre, pushed by
            // g (about ±0.4 size) across the aim, so the hands sit on either side of the aim line.
            const Vec2 hand{x + 1.1f * s * c - g * n, y - 0.35f * s + o + 1.1f * s * n + g * c};
            drawLine({shoulder.x, shoulder.y + 0.1f * s}, hand, 0.08f * s, withAlpha(kBone, 0.95f * a));
            drawClawFan(hand, pose.aim - 0.2f * i, 0.4f * s, withAlpha(kBone, a));
        }
    };
    if (pose.aimUp) {
        arms();
        robe();
    } else {
        robe();
        arms();
    }
    // One large glow over the whole body, dimmed with the flicker.
    view.addGlow({x, y - 0.4f * s + o}, 2.0f * s, withAlpha(K, 0.22f * a));
}

}  // namespace

void drawBossFigure(WorldView& view, const vxm::ViewEnemy& boss, float hitFlash) {
    const float t = view.clock;
    const float r = enemyFigureRadius(boss);
    // Only the low two bits pick the look; any value other than the three named ones goes to the
    // phantom.
    const int32_t variant = boss.variant & 3;
    // The animation is kept per boss id by the view, so walk phase and speed carry over between
    // frames.
    FigureAnim& anim = view.updateFigureAnim(boss.id, boss.position, r);
    FigurePose pose = makeFigurePose(anim, boss.position, boss.facing, 0.95f * r, variant == kWarden ? 1.25f : 1.0f);
    // The hive and the machine do not bob.
    if (variant == kHiveMother || variant == kSiegeCore) pose.bob = 0.0f;
    BossFigure fig(view, boss, pose, r);
    Color base = enemyColor(kBoss, variant);
    // While enraged, the base blends toward red by a share that swings between 0.1 and 0.6 at 10
    // rad/s.
    if (boss.flags & vxm::kEnemyEnraged) base = lerpColor(base, 0xFF2A2AFFu, 0.35f + 0.25f * std::sin(10.0f * t));
    // The darkening for a sleeping boss comes after the rage tint.
    if (!(boss.flags & vxm::kEnemyAwake)) base = scaleColor(base, 0.55f);
    // The hit flash goes in last, and all three shades derive from K, so the whole figure whitens;
    // at hitFlash 1, K is white and dark is white scaled by 0.34.
    fig.K = lerpColor(base, kWhite, hitFlash);
    fig.dark = scaleColor(fig.K, 0.34f);
    fig.mid = scaleColor(fig.K, 0.65f);
    fig.light = lerpColor(fig.K, kWhite, 0.45f);
    switch (variant) {
    case kWarden: fig.warden(); break;
    case kHiveMother: fig.hiveMother(); break;
    case kSiegeCore: fig.siegeCore(); break;
    default: fig.phantom(); break;
    }
    if (boss.flags & vxm::kEnemyEnraged) {
        // An expanding pulse.
        const float phase = 1.6f * t;
        // h is a saw-tooth from 0 to 1 every 1 / 1.6 = 0.625 s: the ring grows from 1.3 to 2.2
        // radii while its alpha falls from 0.6 to 0.
        const float h = phase - std::floor(phase);
        strokeCircle({boss.position.x, boss.position.y - 0.4f * pose.size}, (1.3f + 0.9f * h) * r, 3.0f,
                     withAlpha(kRageRed, 0.6f * (1.0f - h)));
    }
}
