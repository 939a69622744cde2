/*
 * Draws each living player's role effect on the ground, and separately the small role badge.
 * drawPlayerAura folds the role into 0..2 and branches. Role 0 shows only a rising glow while its
 * ability flag is set. Roles 1 and 2 always get a ring of turning dashes at the role circle
 * radius, which the reach buff widens. While the ability is active, role 1 fills that circle and
 * links it to the living players inside it, and role 2 draws a beam to its beamTarget. All motion
 * comes from the view's clock, and additive blending is set and reset around each glowing part.
 */
#include "world/role_aura.h"

#include <cmath>

#include "game/content.h"
#include "render/draw.h"
#include "world/world_view.h"

namespace {

// The arcs below take degrees: 24 dashes spaced 15 apart cover the full 360.
constexpr float kRadToDeg = 57.2958f;

// In C++, -1 % 3 is -1, so the +3 and second % 3 fold it to 2; every input lands in 0..2.
int32_t roleOf(int32_t role) { return ((role % 3) + 3) % 3; }

// A chain through points bowed sideways by a travelling sine wave, joined from the start point.
void wavyChain(Vec2 from, Vec2 to, int32_t segments, float amplitude, float waves, float phase, float width, Color c) {
    // Points are pushed sideways along the perpendicular (-u.y, u.x). The sin(kPi * a) envelope is
    // zero at both ends, so the chain leaves from and reaches the end points. At k = 5 of 10, a =
    // 0.5, and the bow is the full amplitude times sin(waves * 0.5 - phase).
    const Vec2 u = normalizeVec2({to.x - from.x, to.y - from.y});
    Vec2 previous = from;
    for (int32_t k = 1; k <= segments; ++k) {
        const float a = static_cast<float>(k) / static_cast<float>(segments);
        const float bow = amplitude * std::sin(waves * a - phase) * std::sin(kPi * a);
        const Vec2 point{from.x + a * (to.x - from.x) - bow * u.y, from.y + a * (to.y - from.y) + bow * u.x};
        drawLine(previous, point, width, c);
        previous = point;
    }
}

// A linear search by id; nullptr when no listed player has it.
const vxm::ViewPlayer* findPlayer(const vxm::PlayerView& view, uint16_t id) {
    for (const vxm::ViewPlayer& p : view.players) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

}  // namespace

void drawPlayerAura(WorldView& view, const vxm::ViewPlayer& player, const vxm::PlayerView& playerView) {
    if (!(player.flags & vxm::kPlayerAlive)) return;
    const float t = view.clock;
    const int32_t role = roleOf(player.role);
    const Color Rc = roleColor(role);
    const Vec2 C = player.position;
    const bool active = (player.flags & vxm::kPlayerAbility) != 0;

    if (role == 0) {
        if (!active) return;
        // p pulses between 0 and 1 at 14 rad/s and drives the glow and ring size.
        const float p = 0.5f + 0.5f * std::sin(14.0f * t);
        setBlendMode(BlendMode::Additive);
        drawGlow({C.x, C.y - 14.0f}, 52.0f + 6.0f * p, withAlpha(Rc, 0.45f));
        for (int32_t i = 0; i < 6; ++i) {
            const float phase = static_cast<float>(i) / 6.0f + 1.8f * t;
            // g is the fractional part of phase. Each of the six streaks climbs 46 px and fades
            // and thins as g nears 1, restarting every 1/1.8 s. The i/6 term staggers them evenly.
            const float g = phase - std::floor(phase);
            // h swings each streak up to 16 px to either side.
            const float h = std::sin(2.1f * static_cast<float>(i) + 3.0f * t);
            const Vec2 from{C.x + 16.0f * h, C.y - 6.0f - 46.0f * g};
            drawLine(from, {from.x, from.y - 7.0f}, 3.0f * (1.0f - g), withAlpha(lerpColor(Rc, kWhite, 0.3f), 1.0f - g));
        }
        resetBlendMode();
        strokeCircle(C, 26.0f + 3.0f * p, 2.0f, withAlpha(Rc, 0.7f));
        return;
    }

    // Radius 190, or 304 (190 x 1.6) with the reach buff.
    const float d = (player.buffs & (1u << kBuffReach)) ? kRoleCircleRadius * kReachFactor : kRoleCircleRadius;
    // 24 dashes turning at 0.25 rad/s, the tank's one way and the healer's the other.
    const float turn = kRadToDeg * (role == 1 ? 0.25f * t : -0.25f * t);
    // The dashes stay faint when idle and brighten while the ability runs.
    const Color dash = withAlpha(Rc, active ? 0.6f : 0.22f);
    for (int32_t i = 0; i < 24; ++i) {
        const float start = 15.0f * static_cast<float>(i) + turn;
        // Each dash spans 7 of its 15 degrees, leaving 8-degree gaps.
        fillArc(C, d - 1.5f, d + 1.5f, start, start + 7.0f, dash);
    }
    if (!active) return;
    const float p = 0.5f + 0.5f * std::sin(9.0f * t);

    if (role == 1) {
        fillCircle(C, d, withAlpha(Rc, 0.07f + 0.04f * p));
        strokeCircle(C, d, 4.0f + 2.0f * p, withAlpha(Rc, 0.75f));
        strokePolygon(C, 6, 0.62f * d, 0.6f * t, 2.0f, withAlpha(Rc, 0.35f));
        strokePolygon(C, 6, 0.3f * d, -0.9f * t, 2.0f, withAlpha(Rc, 0.45f));
        setBlendMode(BlendMode::Additive);
        for (const vxm::ViewPlayer& other : playerView.players) {
            if (other.id == player.id || !(other.flags & vxm::kPlayerAlive)) continue;
            // Squared distances avoid a square root. A player exactly on the edge still counts as
            // inside, since only > skips it.
            if (squaredDistance(other.position, C) > d * d) continue;
            drawLine(C, other.position, 2.0f * p + 2.0f, withAlpha(Rc, 0.35f));
            drawGlow(other.position, 34.0f, withAlpha(Rc, 0.45f));
        }
        resetBlendMode();
        return;
    }

    // A zero beamTarget leaves the healer with its dashes only.
    if (player.beamTarget == 0) return;
    // A target this view does not hold still gets its beam, drawn toward the healer itself, so the
    // running ability always shows.
    const vxm::ViewPlayer* target = findPlayer(playerView, player.beamTarget);
    const Vec2 targetAt = target ? target->position : C;
    setBlendMode(BlendMode::Additive);
    // A beam on oneself becomes a ring and glow rather than a chain.
    if (player.beamTarget == player.id) {
        const Vec2 self{C.x, C.y - 6.0f};
        strokeCircle(self, 24.0f + 6.0f * p, 4.0f, withAlpha(Rc, 0.8f));
        drawGlow(self, 50.0f, withAlpha(Rc, 0.5f));
    } else {
        // The beam leaves 16 px out along the aim. It is raised 6 px, like the target end.
        const Vec2 S{C.x + 16.0f * std::cos(player.aim), C.y - 6.0f + 16.0f * std::sin(player.aim)};
        const Vec2 T{targetAt.x, targetAt.y - 6.0f};
        // Two chains with the same path and phase: a wide tinted one under a thin white core. The
        // 14t phase makes the wave travel along the beam.
        wavyChain(S, T, 10, 6.0f, 10.0f, 14.0f * t, 5.0f, withAlpha(Rc, 0.55f));
        wavyChain(S, T, 10, 6.0f, 10.0f, 14.0f * t, 2.0f, withAlpha(kWhite, 0.8f));
        drawGlow(T, 42.0f, withAlpha(Rc, 0.55f));
        strokeCircle(T, 24.0f + 4.0f * p, 2.5f, withAlpha(Rc, 0.8f));
    }
    resetBlendMode();
}

void drawRoleBadge(Vec2 P, int32_t role, float alpha) {
    const int32_t r = roleOf(role);
    const Color Rc = withAlpha(roleColor(r), alpha);
    // A dark disc backs the outline so the badge reads on any ground.
    fillCircle(P, 9.5f, withAlpha(kBlack, 0.75f * alpha));
    strokeCircle(P, 9.0f, 1.8f, Rc);
    if (r == 1) {  // a shield
        fillQuad({P.x - 5.0f, P.y - 5.0f}, {P.x + 5.0f, P.y - 5.0f}, {P.x + 5.0f, P.y}, {P.x - 5.0f, P.y}, Rc);
        fillTriangle({P.x - 5.0f, P.y}, {P.x + 5.0f, P.y}, {P.x, P.y + 6.0f}, Rc);
    } else if (r == 2) {  // a cross
        fillRect(P.x - 5.5f, P.y - 1.8f, 11.0f, 3.6f, Rc);
        fillRect(P.x - 1.8f, P.y - 5.5f, 3.6f, 11.0f, Rc);
    } else {  // a crosshair
        strokeCircle(P, 4.0f, 1.6f, Rc);
        for (int32_t k = 0; k < 4; ++k) {
            // Four ticks at 0, 90, 180 and 270 degrees run from 2.5 to 7 px out.
            const float a = static_cast<float>(k) * kPi / 2.0f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            drawLine({P.x + 2.5f * dir.x, P.y + 2.5f * dir.y}, {P.x + 7.0f * dir.x, P.y + 7.0f * dir.y}, 1.8f, Rc);
        }
    }
}
