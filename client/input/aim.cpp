/*
 * Angle geometry for the local player's aiming helps: wrapAngle keeps angle differences in
 * -pi..pi, and aimAssist, beamTarget and partyFrameBeam all measure angles to targets through it.
 * beamedByOther is shared by beamTarget and partyFrameBeam so both apply the same
 * one-beam-per-ally rule for healers.
 */
#include "client/input/aim.h"

#include <algorithm>
#include <cmath>

#include "client/client_app.h"

// fmod keeps the sign of its argument, so a negative remainder is moved up by 2 pi. Example: 3 pi
// / 2 gives fmod(5 pi / 2, 2 pi) = pi / 2, minus pi is -pi / 2.
float wrapAngle(float a) {
    float d = std::fmod(a + kPi, kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    return d - kPi;
}

float aimAssist(int16_t& lock, Vec2 own, float aim, const std::vector<AimCandidate>& candidates, float strength) {
    const AimCandidate* best = nullptr;
    float bestScore = 0.0f;
    float bestOffset = 0.0f;
    float bestWidth = 1.0f;
    float bestDelta = 0.0f;
    for (const AimCandidate& c : candidates) {
        const float dx = c.position.x - own.x;
        const float dy = c.position.y - own.y;
        const float g = std::sqrt(dx * dx + dy * dy);
        if (g < 16.0f || g > 720.0f) continue;
        const float delta = wrapAngle(std::atan2(dy, dx) - aim);
        const float o = std::fabs(delta);
        // Capture half-angle: the angle the target's radius plus 34 units spans at this range,
        // clamped to 0.05..0.42. At g = 300 with radius 20, atan2(54, 300) ≈ 0.178.
        const float t = std::clamp(std::atan2(c.radius + 34.0f, g), 0.05f, 0.42f);
        const bool locked = static_cast<int32_t>(c.id) == lock;
        if (o > t * (locked ? 1.3f : 1.0f)) continue;
        const float score = o / t + g * 0.0004f - (locked ? 0.18f : 0.0f);
        if (!best || score < bestScore) {
            best = &c;
            bestScore = score;
            bestOffset = o;
            bestWidth = t;
            bestDelta = delta;
        }
    }
    if (!best) {
        lock = -1;
        return aim;
    }
    lock = static_cast<int16_t>(best->id);
    const float f = std::min(bestOffset / bestWidth, 1.0f);
    // Continuing that example with the aim 0.089 off and strength 0.5: f = 0.5, so the aim turns
    // by 0.75 × 0.5 × 0.089 ≈ 0.033 toward the target. Strength is clamped to 0.9, so the aim
    // never snaps fully onto it.
    return aim + (1.0f - f * f) * std::clamp(strength, 0.0f, 0.9f) * bestDelta;
}

bool beamedByOther(const vxm::PlayerView& view, uint16_t ownId, uint16_t id) {
    return std::any_of(view.players.begin(), view.players.end(),
                       [&](const vxm::ViewPlayer& q) { return q.id != ownId && q.beamTarget == id; });
}

uint16_t beamTarget(const vxm::PlayerView& view, uint16_t ownId, Vec2 own, float aim) {
    const uint8_t role = view.own.role % 3;
    if (role == 0 || !view.own.alive) return 0;
    const bool healer = role == 2;
    if (healer) {
        for (const vxm::ViewPlayer& p : view.players) {
            if (p.id == ownId && p.beamTarget != 0 && p.beamTarget != ownId) return p.beamTarget;
        }
    }
    uint16_t best = 0;
    float bestScore = 1e9f;
    for (const vxm::ViewPlayer& p : view.players) {
        if (p.id == ownId || (p.flags & vxm::kPlayerAlive) == 0) continue;
        if (healer && beamedByOther(view, ownId, p.id)) continue;
        float score = 1e9f;
        if (squaredDistance(p.position, own) <= 480.0f * 480.0f) {
            const float g = std::fabs(wrapAngle(std::atan2(p.position.y - own.y, p.position.x - own.x) - aim));
            // Missing health out of 255 takes up to 0.3 off the angle, so a wounded ally slightly
            // off the aim can win.
            if (g < 0.55f) score = g - (1.0f - static_cast<float>(p.health) / 255.0f) * 0.3f;
        }
        if (score < bestScore) {
            bestScore = score;
            best = p.id;
        }
    }
    return best;
}

PartyFrameBeam partyFrameBeam(const vxm::PlayerView& view, const TileMap& map, uint16_t ownId, uint16_t framed) {
    PartyFrameBeam out;
    const uint8_t role = view.own.role % 3;
    if (framed == 0 || !view.own.alive || role == 0) return out;
    if (role == 2 && view.own.abilityTime > 0.0f) return out;
    for (const vxm::ViewPlayer& p : view.players) {
        if (p.id != framed || p.id == ownId) continue;
        out.hovered = framed;
        out.colour = role == 1 ? 0xffffe15c : roleColor(2);
        if ((p.flags & vxm::kPlayerAlive) == 0) return out;
        const Vec2 own = view.own.movement.position;
        if (map.rayCast(own, p.position, nullptr, false)) {
            out.status = "OUT OF SIGHT";
        } else if (squaredDistance(p.position, own) > 230400.0f) {
            out.status = "TOO FAR";
        } else if (role == 2 && beamedByOther(view, ownId, framed)) {
            out.status = "BEAMED";
        } else {
            out.chosen = framed;
        }
        return out;
    }
    return out;
}
