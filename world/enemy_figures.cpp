/*
 * Draws enemies from the client's view data as layered figures made of primitive shapes, plus an
 * overlay of shield arc, status orbs and health bar. drawEnemyFigure handles a materialising enemy
 * with a converging ring and hands bosses to drawBossFigure. For the other kinds it builds a pose
 * from the view's per-entity animation and a palette from the kind colour, dimmed when asleep and
 * pushed toward white by the hit flash from Effects. Each kind's method draws its shadow and legs,
 * then a body lambda and an arm or weapon lambda whose order depends on aimUp. Some also ask the
 * view for glows, cast a ray on the tile map for an aim line, or search the player view for a heal
 * target.
 */
#include "world/enemy_figures.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/content.h"
#include "render/draw.h"
#include "world/boss_figure.h"
#include "world/effects.h"
#include "world/figure_parts.h"
#include "world/world_view.h"

namespace {

constexpr Color kBone = 0xFFC9E6F2u;
constexpr Color kBootBrown = 0xFF1F1814u;
constexpr float kSecretBossRadius = 34.0f;
constexpr float kBomberBlastRadius = 88.0f;
constexpr float kLancerSight = 1100.0f;

// Width factor per kind, looked up by the masked kind number and passed to makeFigurePose as the
// pose's width.
constexpr float kWidthFactors[7] = {0.95f, 1.0f, 1.0f, 0.85f, 1.0f, 1.45f, 1.15f};

struct Palette {
    // K is the kind colour after dimming and flash; dark, mid and light all come from it, so a hit
    // lightens the whole figure at once.
    Color base, K, dark, mid, light;
};

struct EnemyFigure {
    WorldView& view;
    const vxm::ViewEnemy& enemy;
    FigurePose pose;
    Palette pal;
    float r = 0.0f;  // the kind's radius
    // Set from the attack-pose flag. Bomber, lancer and elite switch to warning visuals while it
    // is set.
    bool windingUp = false;

    EnemyFigure(WorldView& v, const vxm::ViewEnemy& e, const FigurePose& p, const Palette& c, float radius)
        : view(v), enemy(e), pose(p), pal(c), r(radius), windingUp((e.flags & vxm::kEnemyAttackPose) != 0) {}

    // Half-width of the torso in world units, used for belts, robes and chest plates.
    float L() const { return 0.55f * pose.size * pose.width; }
    Vec2 head(float drop) const {
        // Head centre drop sizes above the feet point, nudged 0.04 of a size toward the facing
        // side and moved with the bob.
        return {pose.position.x + 0.04f * pose.facing * pose.size, pose.position.y - drop * pose.size + pose.bob};
    }
    // Body then arm side; the arm side passes behind the body while the figure shows its back.
    template <typename Body, typename Arms>
    void inOrder(Body body, Arms arms) const {
        if (pose.aimUp) {
            arms();
            body();
        } else {
            body();
            arms();
        }
    }
    void chestPlate(float half, float top, float height, float roundness, Color c) const {
        const float s = pose.size;
        // Centred on the figure: half * L() to each side, its top edge top * size above the feet,
        // height * size tall.
        fillRoundedRect(Rect{pose.position.x - half * L(), pose.position.y - top * s + pose.bob, 2.0f * half * L(), height * s},
                        roundness, 4, c);
    }

    void scout() const;
    void gunner() const;
    void bomber() const;
    void lancer(const TileMap& map) const;
    void healer(const vxm::PlayerView& playerView) const;
    void tank() const;
    void elite() const;
};

void EnemyFigure::scout() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    drawFigureShadow(pose, 1.0f);
    drawFigureLegs(pose, pal.mid, pal.dark, 0.16f, 0.24f);
    // Torso, belt and shoulders lean forward.
    FigurePose lean = pose;
    // Only the upper body uses the leaned pose; the legs above stay on the real position.
    lean.position.x += 0.12f * f * s;
    auto body = [&] {
        drawFigureTorso(lean, pal.K, pal.dark, 0.38f);
        const float half = 0.33f * s * pose.width;
        drawLine({lean.position.x - half, y + 0.27f * s + b}, {lean.position.x + half, y + 0.27f * s + b}, 0.16f * s, pal.dark);
        const Vec2 h{x + 0.3f * f * s, y - 1.07f * s + b};
        fillCircle(h, 0.46f * s + 1.5f, pal.dark);
        fillCircle(h, 0.46f * s, pal.light);
        drawFigureEyes(pose, h, 0xFF4DE1FFu, 0.1f, 0.0f);
        // The mouth and teeth are drawn only while the face is toward the viewer.
        if (!pose.aimUp) {
            drawLine({h.x + 0.08f * f * s, h.y + 0.22f * s}, {h.x + 0.4f * f * s, h.y + 0.2f * s}, 0.09f * s, 0xFF0A0A2Au);
            for (int32_t i = 0; i < 3; ++i) {
                fillCircle({h.x + (0.14f + 0.1f * static_cast<float>(i)) * f * s, h.y + 0.2f * s}, 0.03f * s, kBone);
            }
        }
    };
    auto claws = [&] {
        for (int32_t side = -1; side <= 1; side += 2) {
            const float i = static_cast<float>(side);
            // The pi offset puts the two claws in opposite walk phases, so one reaches while the
            // other pulls back.
            const float q = std::sin(pose.walkPhase + (side < 0 ? kPi : 0.0f));
            const float reach =
                (1.0f + 0.22f * q * pose.speedFactor + 0.05f * std::sin(6.0f * view.clock + static_cast<float>(enemy.id))) * s;
            // Each hand sits 0.28 of a size to one side of the aim line, so the claws spread
            // either side of the aim rather than overlapping.
            const Vec2 hand{x + reach * pose.aimCos - 0.28f * i * s * pose.aimSin,
                            y - 0.35f * s + b + reach * pose.aimSin + 0.28f * i * s * pose.aimCos};
            drawLimb(side > 0 ? nearShoulder(lean) : farShoulder(lean), hand, 0.12f * s, pal.mid);
            fillCircle(hand, 0.138f * s, pal.light);
            drawClawFan(hand, pose.aim - 0.2f * i, 0.38f * s, kBone);
        }
    };
    inOrder(body, claws);
}

void EnemyFigure::gunner() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    drawFigureShadow(pose, 1.0f);
    drawFigureLegs(pose, 0xFF40342Fu, kBootBrown, 0.19f, 0.25f);
    // Back-mounted pack: behind the body on the side away from the facing. When the back is shown,
    // the body lambda draws it over the torso instead.
    if (!pose.aimUp) {
        fillRoundedRect(Rect{x - (0.55f * s * pose.width + 0.22f * s) * f - 0.14f * s, y - 0.65f * s + b, 0.34f * s, 0.7f * s},
                        0.4f, 4, pal.dark);
    }
    auto body = [&] {
        drawFigureTorso(pose, pal.K, pal.dark, 0.42f);
        chestPlate(0.62f, 0.6f, 0.42f, 0.4f, pal.light);
        drawLine({x - L(), y + 0.3f * s + b}, {x + L(), y + 0.3f * s + b}, 0.12f * s, pal.dark);
        if (pose.aimUp) fillRoundedRect(Rect{x - 0.3f * s, y - 0.68f * s + b, 0.6f * s, 0.75f * s}, 0.4f, 4, pal.dark);
        fillCircle(nearShoulder(pose), 0.2f * s, pal.mid);
        fillCircle(farShoulder(pose), 0.2f * s, pal.mid);
        const Vec2 h = head(1.25f);
        fillCircle(h, 0.52f * s + 1.5f, pal.dark);
        fillCircle(h, 0.52f * s, 0xFFA0C9F2u);
        drawCapHead(pose, h, 0xFF4B3F3Au, 0xFF3B3BFFu, 0.57f);
    };
    // The barrel length follows the kind's radius, r + 9.
    auto gun = [&] { drawGunArm(pose, r + 9.0f, 4.0f, 0xFFA6938Au, pal.mid, 0xFF40342Fu, true); };
    inOrder(body, gun);
}

void EnemyFigure::bomber() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    // Winding up flickers fast at 34 rad/s; otherwise a slow pulse between 0 and 1, phased by id.
    const float p = windingUp ? std::fabs(std::sin(34.0f * t)) : 0.5f + 0.5f * std::sin(7.0f * t + static_cast<float>(enemy.id));
    const Color fuse = lerpColor(windingUp ? 0xFF2A2AFFu : 0xFF006AFFu, windingUp ? kWhite : 0xFFA8F2FFu, p);
    drawFigureShadow(pose, 1.15f);
    drawFigureLegs(pose, pal.mid, pal.dark, 0.2f, 0.3f);
    // The stub arms are drawn first so the round body covers their shoulder ends.
    for (float i : {-1.0f, 1.0f}) {
        const Vec2 hand{x + 1.1f * i * s, y + 0.05f * s + b};
        drawLimb({x + 0.85f * i * s, y - 0.35f * s + b}, hand, 0.15f * s, pal.mid);
        fillCircle(hand, 0.1725f * s, pal.light);
    }
    const Vec2 C{x, y - 0.25f * s + b};
    fillCircle(C, 0.95f * s + 2.0f, pal.dark);
    fillCircle(C, 0.95f * s, windingUp ? lerpColor(pal.K, 0xFF2A2AFFu, p) : pal.K);
    // Four studs at fixed angles on a circle 0.68 of a size from the body centre.
    for (float a : {0.7f, 2.3f, 3.6f, 5.2f}) fillCircle({C.x + 0.68f * s * std::cos(a), C.y + 0.68f * s * std::sin(a)}, 0.15f * s, pal.light);
    fillCircle({x, C.y + 0.08f * s}, 0.48f * s, pal.dark);
    fillCircle({x, C.y + 0.08f * s}, 0.4f * s, fuse);
    const Vec2 h{x + 0.06f * f * s, y - 1.13f * s + b};
    fillCircle(h, 0.34f * s + 1.5f, pal.dark);
    fillCircle(h, 0.34f * s, pal.light);
    drawFigureEyes(pose, h, 0xFF0A0A2Au, 0.07f, 0.02f);
    view.addGlow(C, 1.9f * s, withAlpha(fuse, 0.35f));
    // While winding up, the blast radius is drawn around the feet as an outline pulsing with p
    // over a faint fill.
    if (windingUp) {
        strokeCircle(pose.position, kBomberBlastRadius, 2.0f, withAlpha(0xFF3030FFu, 0.5f + 0.4f * p));
        fillCircle(pose.position, kBomberBlastRadius, withAlpha(0xFF3030FFu, 0.08f));
    }
}

void EnemyFigure::lancer(const TileMap& map) const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    const float lance = r + 26.0f;
    // The aim line is shown only while winding up and only when the view enables aim lines.
    if (windingUp && view.showAimLines) {
        const Vec2 far{x + kLancerSight * pose.aimCos, y + kLancerSight * pose.aimSin};
        RayHit hit;
        // hit.point starts at the far point, and end falls back to far whenever the cast reports
        // no hit.
        hit.point = far;
        const Vec2 end = map.rayCast(pose.position, far, &hit, false) ? hit.point : far;
        const Vec2 grip = gunGrip(pose);
        setBlendMode(BlendMode::Additive);
        // The line starts at the lance tip, lance units out from the grip along the aim, and its
        // width pulses between 2 and 4.
        drawLine({grip.x + lance * pose.aimCos, grip.y + lance * pose.aimSin}, end, 2.0f + 2.0f * std::fabs(std::sin(30.0f * t)),
                 withAlpha(0xFFD24DFFu, 0.6f));
        resetBlendMode();
    }
    drawFigureShadow(pose, 1.0f);
    drawFigureLegs(pose, 0xFF331A24u, kBootBrown, 0.15f, 0.2f);
    const float w = 0.1f * s * std::sin(3.0f * t + static_cast<float>(enemy.id));
    auto robe = [&] {
        // The robe top follows the bob, but the hem corners do not, so the hem stays on the ground
        // and only sways sideways by w.
        fillQuad({x - L(), y - 0.7f * s + b}, {x + L(), y - 0.7f * s + b}, {x + 1.5f * L() + w, y + 0.72f * s},
                 {x - 1.5f * L() + w, y + 0.72f * s}, pal.dark);
        fillQuad({x - 0.8f * L(), y - 0.68f * s + b}, {x + 0.8f * L(), y - 0.68f * s + b}, {x + 1.2f * L() + w, y + 0.62f * s},
                 {x - 1.2f * L() + w, y + 0.62f * s}, pal.mid);
        const Vec2 H = head(1.25f);
        fillTriangle({H.x - 0.35f * f * s, H.y - 0.8f * s}, {H.x - 0.52f * s, H.y + 0.05f * s}, {H.x + 0.52f * s, H.y + 0.05f * s},
                     pal.dark);
        fillCircle(H, 0.52f * s, pal.mid);
        if (!pose.aimUp) {
            fillEllipse(std::trunc(H.x + 0.14f * f * s), std::trunc(H.y + 0.08f * s), 0.3f * s, 0.32f * s, 0xFF14070Du);
            const Vec2 eye{H.x + 0.22f * f * s, H.y + 0.06f * s};
            // The eye grows and takes the aim line's colour while winding up.
            if (windingUp) {
                fillCircle(eye, 0.1f * s, 0xFFD24DFFu);
            } else {
                fillCircle(eye, 0.07f * s, kWhite);
            }
        }
    };
    auto lanceArm = [&] { drawGunArm(pose, lance, 3.5f, windingUp ? kWhite : 0xFFE8B8C9u, pal.mid, kBone, true); };
    inOrder(robe, lanceArm);
}

void EnemyFigure::healer(const vxm::PlayerView& playerView) const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    const float p = 0.5f + 0.5f * std::sin(4.0f * t + static_cast<float>(enemy.id));
    drawFigureShadow(pose, 1.1f);
    // Staff tip, raised 1.75 sizes and pushed a quarter size along the aim; the orb, the glow and
    // the heal chain all start from it.
    const Vec2 T{x + 0.78f * f * s + 0.25f * s * pose.aimCos, y - 1.75f * s + b};
    auto robe = [&] {
        fillQuad({x - L(), y - 0.65f * s + b}, {x + L(), y - 0.65f * s + b}, {x + 1.55f * L(), y + 0.95f * s},
                 {x - 1.55f * L(), y + 0.95f * s}, pal.dark);
        fillQuad({x - 0.85f * L(), y - 0.62f * s + b}, {x + 0.85f * L(), y - 0.62f * s + b}, {x + 1.35f * L(), y + 0.87f * s},
                 {x - 1.35f * L(), y + 0.87f * s}, pal.mid);
        // Two white rectangles crossing on the robe's chest.
        fillRect(x - 0.1f * s, y - 0.2f * s + b - 0.35f * s, 0.2f * s, 0.7f * s, kWhite);
        fillRect(x - 0.3f * s, y - 0.3f * s + b - 0.1f * s, 0.6f * s, 0.2f * s, kWhite);
        const Vec2 H = head(1.25f);
        fillCircle(H, 0.56f * s, pal.dark);
        if (pose.aimUp) {
            fillCircle(H, 0.48f * s, pal.mid);
        } else {
            fillEllipse(std::trunc(H.x + 0.08f * f * s), std::trunc(H.y + 0.06f * s), 0.36f * s, 0.4f * s, kBone);
            drawFigureEyes(pose, H, 0xFF1C2616u, 0.08f, 0.04f);
        }
    };
    auto staff = [&] {
        const Vec2 hand{x + 0.7f * f * s, y - 0.25f * s + b};
        drawLimb(nearShoulder(pose), hand, 0.13f * s, pal.mid);
        fillCircle(hand, 0.1495f * s, kBone);
        drawLine({x + 0.66f * f * s, y + 0.9f * s}, T, 0.1f * s, 0xFF2E4A6Bu);
        fillCircle(T, 0.24f * s, lerpColor(pal.K, kWhite, 0.4f + 0.4f * p));
    };
    inOrder(robe, staff);
    view.addGlow(T, s, withAlpha(0xFFB5FF7Du, 0.45f));
    // 0xFFFF marks no heal target; a target id not found among the view's enemies also draws no
    // chain.
    if (enemy.healTarget == 0xFFFF) return;
    const auto target = std::find_if(playerView.enemies.begin(), playerView.enemies.end(),
                                     [&](const vxm::ViewEnemy& e) { return e.id == enemy.healTarget; });
    if (target == playerView.enemies.end()) return;
    const float tr = enemyFigureRadius(*target);
    // The chain ends 0.4 of the target's radius above its feet, near its chest.
    const Vec2 centre{target->position.x, target->position.y - 0.4f * tr};
    // The chain bows along its way, joined from the staff tip; a target on the tip has no
    // direction and draws a straight chain.
    const Vec2 u = normalizeVec2({centre.x - T.x, centre.y - T.y});
    setBlendMode(BlendMode::Additive);
    Vec2 previous = T;
    for (int32_t k = 1; k <= 8; ++k) {
        const float a = static_cast<float>(k) / 8.0f;
        // sin(pi a) is zero at both ends, so the chain leaves the tip and meets the target
        // exactly. The 9a - 12t term sends a wave along it.
        const float bow = 5.0f * std::sin(9.0f * a - 12.0f * t) * std::sin(kPi * a);
        const Vec2 point{T.x + a * (centre.x - T.x) - bow * u.y, T.y + a * (centre.y - T.y) + bow * u.x};
        drawLine(previous, point, 3.0f, withAlpha(0xFFB5FF7Du, 0.7f));
        previous = point;
    }
    drawGlow(centre, 2.2f * tr, withAlpha(0xFFB5FF7Du, 0.35f));
    resetBlendMode();
}

void EnemyFigure::tank() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    // Variant 1 takes palette entry 0, variant 2 entry 1 and any other variant entry 2. This
    // colour is used for the guard circle, visor and emblem.
    const Color S = paletteColor(enemy.variant == 1 ? 0 : enemy.variant == 2 ? 1 : 2);
    if (enemy.flags & vxm::kEnemyAwake) {
        // Its guard: a dashed circle turning at 0.4 rad/s.
        const float R = enemyInfo(kTank).range;
        fillCircle(pose.position, R, withAlpha(S, 0.035f));
        // Sixteen 12-degree dashes spaced 22.5 degrees apart fill the circle. 57.2958 turns the
        // 0.4 rad/s turn into the degrees fillArc takes.
        for (int32_t i = 0; i < 16; ++i) {
            const float start = 0.4f * t * 57.2958f + 22.5f * static_cast<float>(i);
            fillArc(pose.position, R - 2.0f, R + 1.0f, start, start + 12.0f, withAlpha(S, 0.4f));
        }
    }
    drawFigureShadow(pose, 1.05f);
    drawFigureLegs(pose, pal.mid, kBootBrown, 0.24f, 0.26f);
    auto body = [&] {
        drawFigureTorso(pose, pal.K, pal.dark, 0.46f);
        chestPlate(0.7f, 0.58f, 0.5f, 0.3f, pal.light);
        for (float i : {-1.0f, 0.0f, 1.0f}) fillCircle({x + 0.45f * i * L(), y + 0.05f * s + b}, 0.05f * s, pal.dark);
        for (float side : {1.0f, -1.0f}) {
            const Vec2 shoulder = side > 0.0f ? nearShoulder(pose) : farShoulder(pose);
            const Vec2 pad{shoulder.x + side * f * 0.12f * s, shoulder.y - 0.04f * s};
            fillCircle(pad, 0.38f * s, pal.dark);
            fillCircle(pad, 0.31f * s, pal.light);
        }
        // The far arm hangs at the side on the far half of the body; the near arm holds the
        // shield.
        const Vec2 farHand{x - 0.5775f * s * pose.width * f, y + 0.15f * s + b};
        drawLimb(farShoulder(pose), farHand, 0.17f * s, pal.mid);
        fillCircle(farHand, 0.1955f * s, pal.dark);
        const Vec2 h = head(0.99f);
        fillCircle(h, 0.36f * s + 1.5f, pal.dark);
        fillCircle(h, 0.36f * s, pal.mid);
        if (!pose.aimUp) drawLine({h.x + 0.02f * f * s, h.y + 0.04f * s}, {h.x + 0.32f * f * s, h.y + 0.04f * s}, 0.1f * s, S);
    };
    auto shield = [&] {
        // The shield hand sits in front of the body and moves 0.3 of a size along the aim.
        const Vec2 hand{x + 0.75f * f * s + 0.3f * s * pose.aimCos, y - 0.25f * s + b + 0.3f * s * pose.aimSin};
        drawLimb(nearShoulder(pose), hand, 0.16f * s, pal.mid);
        fillCircle(hand, 0.184f * s, pal.dark);
        // Three layers: an outline 2 units larger on each side, the light face, then a smaller
        // inner panel in the kind colour.
        fillRoundedRect(Rect{hand.x - 0.36f * s - 2.0f, hand.y - 0.95f * s - 2.0f, 0.72f * s + 4.0f, 1.9f * s + 4.0f}, 0.35f, 6,
                        pal.dark);
        fillRoundedRect(Rect{hand.x - 0.36f * s, hand.y - 0.95f * s, 0.72f * s, 1.9f * s}, 0.35f, 6, pal.light);
        fillRoundedRect(Rect{hand.x - 0.24f * s, hand.y - 0.8f * s, 0.48f * s, 1.6f * s}, 0.35f, 6, pal.K);
        fillPolygon(hand, 4, 0.22f * s, 0.0f, lerpColor(S, kWhite, 0.2f + 0.3f * std::sin(5.0f * t)));
    };
    inOrder(body, shield);
}

void EnemyFigure::elite() const {
    const float s = pose.size, x = pose.position.x, y = pose.position.y, b = pose.bob, f = pose.facing;
    const float t = view.clock;
    // While winding up, a pulsing red ring twice the radius surrounds the chest.
    if (windingUp) {
        strokeCircle({x, y - 0.4f * s}, 2.0f * r, 3.0f, withAlpha(0xFF3030FFu, 0.5f + 0.5f * std::fabs(std::sin(30.0f * t))));
    }
    drawFigureShadow(pose, 1.0f);
    const float w = 0.14f * s * std::sin(3.5f * t + static_cast<float>(enemy.id));
    auto cape = [&] {
        const float half = 0.44f * s * pose.width * f;
        fillQuad({x - half, y - 0.62f * s + b}, {x + half, y - 0.62f * s + b}, {x + 0.8f * s + w, y + 0.83f * s},
                 {x - 0.8f * s + w, y + 0.83f * s}, pal.dark);
    };
    // Facing the viewer, the cape is drawn before the legs so it hangs behind everything. Showing
    // its back, it is drawn last, over body and gun.
    if (!pose.aimUp) cape();
    drawFigureLegs(pose, pal.mid, kBootBrown, 0.19f, 0.25f);
    auto body = [&] {
        drawFigureTorso(pose, pal.K, pal.dark, 0.42f);
        fillPolygon({x, y - 0.3f * s + b}, 4, 0.2f * s, 0.0f, kWhite);
        drawLine({x - L(), y + 0.3f * s + b}, {x + L(), y + 0.3f * s + b}, 0.13f * s, 0xFF3DD2FFu);
        for (float i : {-1.0f, 1.0f}) {
            // l mirrors each shoulder spike to the side given by i and the facing.
            const float l = i * f;
            const Vec2 P{x + 0.44f * s * pose.width * l + 0.1f * l * s, y - 0.6f * s + b};
            fillTriangle({P.x + 0.3f * l * s, P.y - 0.6f * s}, {P.x - 0.14f * s, P.y - 0.1f * s}, {P.x + 0.14f * s, P.y - 0.1f * s},
                         kBone);
            fillCircle(P, 0.28f * s, pal.dark);
            fillCircle(P, 0.22f * s, pal.light);
        }
        const Vec2 H = head(1.25f);
        for (float i : {-1.0f, 1.0f}) {
            fillTriangle({H.x + 0.32f * i * s, H.y - 0.25f * s}, {H.x + 0.8f * i * s, H.y - 0.85f * s},
                         {H.x + 0.12f * i * s, H.y - 0.45f * s}, kBone);
        }
        fillCircle(H, 0.52f * s + 1.5f, pal.dark);
        fillCircle(H, 0.52f * s, pal.mid);
        if (!pose.aimUp) {
            drawLine({H.x - 0.02f * f * s, H.y + 0.06f * s}, {H.x + 0.48f * f * s, H.y + 0.06f * s}, 0.16f * s, 0xFF100A1Au);
            drawFigureEyes(pose, H, 0xFF4DE1FFu, 0.06f, 0.06f);
        }
    };
    auto gun = [&] { drawGunArm(pose, r + 13.0f, 6.0f, 0xFFDED3C9u, pal.mid, pal.dark, true); };
    if (pose.aimUp) {
        gun();
        body();
        cape();
    } else {
        body();
        gun();
    }
    // The crown keeps its size in world units.
    const float yc = y - 1.95f * s - 8.0f + b;
    for (float i : {-1.0f, 0.0f, 1.0f}) {
        fillTriangle({x + 6.0f * i, yc - 6.0f}, {x + 6.0f * i - 4.0f, yc + 2.0f}, {x + 6.0f * i + 4.0f, yc + 2.0f}, 0xFF3DD2FFu);
    }
    fillRect(x - 10.0f, yc + 1.5f, 20.0f, 3.0f, 0xFF3DD2FFu);
}

}  // namespace

float enemyFigureRadius(const vxm::ViewEnemy& enemy) {
    // Only the low three bits of kind are used as the kind number.
    const int32_t kind = enemy.kind & 7;
    if (kind == kBoss && (enemy.flags & vxm::kEnemySecret)) return kSecretBossRadius;
    return enemyInfo(kind).radius;
}

void drawEnemyFigure(WorldView& view, const vxm::ViewEnemy& enemy, const TileMap& map, const vxm::PlayerView& playerView,
                     const Effects& effects) {
    const float t = view.clock;
    const int32_t kind = enemy.kind & 7;
    const float r = enemyFigureRadius(enemy);
    const Vec2 pos = enemy.position;
    if (enemy.flags & vxm::kEnemyMaterialising) {
        // A ring converging on the spot and a beam from above.
        const Color base = enemyColor(kind, enemy.variant);
        // The id term spreads the phases of enemies spawning together. The fractional part e runs
        // 0 to 1 two and a half times a second.
        const float phase = 0.37f * static_cast<float>(enemy.id) + 2.5f * t;
        const float e = phase - std::floor(phase);
        // The ring shrinks from 2.6r to r while brightening, and the white core grows to 0.6r.
        strokeCircle(pos, (2.6f - 1.6f * e) * r, 2.0f, withAlpha(base, 0.4f + 0.5f * e));
        fillCircle(pos, 0.6f * r * e, withAlpha(kWhite, 0.5f));
        drawLine({pos.x, pos.y - 70.0f}, pos, 2.0f, withAlpha(base, 0.35f));
        return;
    }
    const float flash = std::clamp(effects.flashLevel(enemy.id), 0.0f, 1.0f);
    // Bosses return before updateFigureAnim, so they get no per-entity walk animation from here.
    if (kind == kBoss) {
        drawBossFigure(view, enemy, flash);
        return;
    }
    FigureAnim& anim = view.updateFigureAnim(enemy.id, pos, r);
    // The tank draws at 0.95 of its radius and the others at 1.2. drawEnemyOverlay repeats this
    // scale as z, so the two must change together.
    const float size = (kind == kTank ? 0.95f : 1.2f) * r;
    const FigurePose pose = makeFigurePose(anim, pos, enemy.facing, size, kWidthFactors[kind]);
    Palette pal;
    pal.base = enemyColor(kind, enemy.variant);
    // An enemy that is not awake is drawn at 60 % brightness before the flash blend.
    if (!(enemy.flags & vxm::kEnemyAwake)) pal.base = scaleColor(pal.base, 0.6f);
    pal.K = lerpColor(pal.base, kWhite, flash);
    pal.dark = scaleColor(pal.K, 0.34f);
    pal.mid = scaleColor(pal.K, 0.65f);
    pal.light = lerpColor(pal.K, kWhite, 0.5f);
    const EnemyFigure fig(view, enemy, pose, pal, r);
    switch (kind) {
    case kScout: fig.scout(); break;
    case kGunner: fig.gunner(); break;
    case kBomber: fig.bomber(); break;
    case kLancer: fig.lancer(map); break;
    case kHealer: fig.healer(playerView); break;
    case kTank: fig.tank(); break;
    // Any kind not listed above, after bosses left, draws as the elite.
    default: fig.elite(); break;
    }
}

void drawEnemyOverlay(WorldView& view, const vxm::ViewEnemy& enemy) {
    if (enemy.flags & vxm::kEnemyMaterialising) return;
    const int32_t kind = enemy.kind & 7;
    const float radius = enemyFigureRadius(enemy);
    const bool boss = kind == kBoss;
    // The same figure scale as drawEnemyFigure, with bosses at 0.95, so overlay positions follow
    // the drawn body.
    const float z = boss ? 0.95f * radius : (kind == kTank ? 0.95f : 1.2f) * radius;
    const float x = enemy.position.x;
    const float y = enemy.position.y;
    const Vec2 C{x, y - 0.4f * z};
    if (enemy.shield > 0) {
        const float inner = 1.6f * z + 4.0f;
        fillCircle(C, inner, withAlpha(0xFFFFE15Cu, 0.07f));
        // The arc starts at -90 degrees and sweeps shield/255 of a turn: a shield of 128 covers
        // about 181 degrees.
        fillArc(C, inner, inner + (boss ? 4.0f : 2.5f), -90.0f, 360.0f * static_cast<float>(enemy.shield) / 255.0f - 90.0f,
                withAlpha(0xFFFFE15Cu, 0.85f));
    }
    const int32_t statuses = std::popcount(enemy.buffs);
    // One orb per set bit of the eight buff bits, spaced evenly by k over the count and turning at
    // 2.6 rad/s. The loop body runs only when at least one bit is set, so the count is never zero
    // there.
    for (int32_t bit = 0, k = 0; bit < 8; ++bit) {
        if (!(enemy.buffs & (1u << bit))) continue;
        const float angle = kTwoPi * static_cast<float>(k) / static_cast<float>(statuses) + 2.6f * view.clock;
        const float d = 1.6f * z + 12.0f;
        const Vec2 orb{C.x + d * std::cos(angle), C.y + d * std::sin(angle)};
        fillCircle(orb, 4.5f, withAlpha(kBlack, 0.6f));
        fillCircle(orb, 3.2f, paletteColor(bit));
        ++k;
    }
    if (boss) return;
    const bool alwaysShown = kind == kTank || kind == kElite;
    // A full-health bar, health 255, is hidden except on tanks and elites.
    if (!alwaysShown && enemy.health >= 255) return;
    // Width is 2.4 radii held to 24 to 60: a radius of 15 gives 36.
    const float W = std::clamp(2.4f * radius, 24.0f, 60.0f);
    // The elite's bar sits 30 units up instead of 10, clearing its crown.
    const float yb = y - 1.85f * z - (kind == kElite ? 30.0f : 10.0f);
    const float xb = x - W / 2.0f;
    // On whole units, so the bar's edges stay sharp.
    fillRect(std::trunc(xb - 1.0f), std::trunc(yb - 1.0f), std::trunc(W + 2.0f), 6.0f, withAlpha(kBlack, 0.7f));
    // The fill is truncated to whole units: health 128 on a 36-wide bar gives 18.07, drawn as 18.
    // The 6-high backing frames the 4-high bar with one unit each side.
    fillRect(std::trunc(xb), std::trunc(yb), std::trunc(static_cast<float>(enemy.health) * W / 255.0f), 4.0f,
             kind == kElite ? 0xFF7A3DFFu : 0xFF3B48E8u);
}
