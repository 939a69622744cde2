#pragma once
// The walk state every drawn figure keeps between frames, and the pose built from it each frame.
//
// Figures are drawn from the PlayerView alone, which carries positions but no velocities: the
// walk cycle is reconstructed from how far each entity moved since its last drawing.
#include <cstdint>

#include "game/vecmath.h"

// One per drawn entity, kept in WorldView::figureAnims under a 32-bit key: an enemy's id, a
// player's id + kPlayerAnimKeyOffset (so player and enemy ids never share a record).
struct FigureAnim {
    Vec2 lastPosition;
    Vec2 stepDirection;      // smoothed unit direction of recent movement
    float walkPhase = 0.0f;  // radians, grows with the distance walked
    float speedFactor = 0.0f;  // 0-1, eased toward the current speed / 90 units a second
    float lastClock = 0.0f;  // WorldView clock at the last update
    float facing = 1.0f;     // +1 right, -1 left
    bool initialised = false;
};

inline constexpr uint32_t kPlayerAnimKeyOffset = 0x10000u;
// The character panel's standing copy of the local player (player id 0xFFF0).
inline constexpr uint16_t kPreviewPlayerId = 0xFFF0u;

// Walk step length of a player figure, whatever its drawn size.
inline constexpr float kPlayerStepSize = 13.0f;

// One figure's pose for one frame. All figure measures are multiples of size, so one construction
// serves every scale; world y grows downwards.
struct FigurePose {
    Vec2 position;        // the feet stand at about y + 0.95 size
    float size = 0.0f;
    float width = 1.0f;   // how wide the body is drawn
    float facing = 1.0f;  // +1 or -1
    float aim = 0.0f;
    float aimCos = 1.0f;
    float aimSin = 0.0f;
    bool aimUp = false;   // aiming up the screen: the figure shows its back
    float walkPhase = 0.0f;
    float speedFactor = 0.0f;
    float bob = 0.0f;     // vertical offset of everything above the hips
    Vec2 stepDirection;   // the anim's, or (facing, 0) when it is too short to point anywhere
};

// Advances an anim record by one drawing at the given clock: the walk phase by the distance moved,
// the step direction toward the movement, the speed factor toward the speed. A second call at the
// same clock changes nothing; a jump of 120 units or more (a teleport, a respawn) does not walk.
// dt is the frame step the speed is measured over.
void advanceFigureAnim(FigureAnim& anim, Vec2 position, float stepSize, float clock, float dt);

// The pose for this frame; also turns the anim's facing when the aim points clearly left or right.
FigurePose makeFigurePose(FigureAnim& anim, Vec2 position, float aim, float size, float width);
