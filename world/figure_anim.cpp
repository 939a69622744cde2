/*
 * Keeps each figure's walk state across frames and turns it into a pose. advanceFigureAnim is
 * called once per drawing and folds the distance moved since the last call into the anim record.
 * makeFigurePose then reads that record and changes only its facing. The first call just seeds the
 * position and clock, so a new figure starts standing.
 */
#include "world/figure_anim.h"

#include <algorithm>
#include <cmath>

void advanceFigureAnim(FigureAnim& anim, Vec2 position, float stepSize, float clock, float dt) {
    if (!anim.initialised) {
        anim.initialised = true;
        anim.lastPosition = position;
        anim.lastClock = clock;
        return;
    }
    if (anim.lastClock == clock) return;
    const Vec2 movement{position.x - anim.lastPosition.x, position.y - anim.lastPosition.y};
    const float d = std::sqrt(movement.x * movement.x + movement.y * movement.y);
    // The phase grows 2.6 rad per step length. With stepSize 13, moving 13 units adds 2.6 rad; the
    // step size is floored at 8 so very small steps never spin the legs.
    if (d < 120.0f) anim.walkPhase += d * 2.6f / std::max(stepSize, 8.0f);
    if (d > 0.2f && d < 120.0f) {
        anim.stepDirection = normalizeVec2({0.25f * (movement.x / d) + 0.75f * anim.stepDirection.x,
                                            0.25f * (movement.y / d) + 0.75f * anim.stepDirection.y});
    }
    // Example: 3 units in dt 0.02 is 150 units/s, clamped to 1. The ease rate 12 dt caps at 1, so
    // a long frame jumps straight to the target.
    const float target = std::clamp((dt > 0.0f ? d / dt : 0.0f) / 90.0f, 0.0f, 1.0f);
    anim.speedFactor += (target - anim.speedFactor) * std::min(12.0f * dt, 1.0f);
    anim.lastPosition = position;
    anim.lastClock = clock;
}

FigurePose makeFigurePose(FigureAnim& anim, Vec2 position, float aim, float size, float width) {
    const float c = std::cos(aim);
    const float n = std::sin(aim);
    // Aiming nearly straight up or down keeps the facing, so the figure does not flicker.
    if (c > 0.2f) anim.facing = 1.0f;
    if (c < -0.2f) anim.facing = -1.0f;
    FigurePose pose;
    pose.position = position;
    pose.size = size;
    pose.width = width;
    pose.facing = anim.facing;
    pose.aim = aim;
    pose.aimCos = c;
    pose.aimSin = n;
    pose.aimUp = n < -0.45f;
    pose.walkPhase = anim.walkPhase;
    pose.speedFactor = anim.speedFactor;
    const Vec2 step = anim.stepDirection;
    pose.stepDirection = step.x * step.x + step.y * step.y > 0.01f ? step : Vec2{anim.facing, 0.0f};
    // The body rises twice per stride while walking and rests when standing.
    pose.bob = -0.07f * std::fabs(std::sin(anim.walkPhase)) * size * anim.speedFactor;
    return pose;
}
