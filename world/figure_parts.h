#pragma once
// The body parts every figure is assembled from: limbs, torso, legs, eyes, shadow, cap, gun arm
// and claws. All measures are multiples of the pose's size; colours arrive with the figure's
// alpha already applied.
#include "render/color.h"
#include "world/figure_anim.h"

// The shoulder on the side the figure faces, and the one on the other side.
Vec2 nearShoulder(const FigurePose& pose);
Vec2 farShoulder(const FigurePose& pose);

// A line of width 2 radius from a to b with a disc of that radius at each end.
void drawLimb(Vec2 a, Vec2 b, float radius, Color c);
// Three claws of width 2, 0.45 rad apart around the angle.
void drawClawFan(Vec2 origin, float angle, float length, Color c);
// Two eye discs of radius r * size, k * size below the centre; none while the figure shows its back.
void drawFigureEyes(const FigurePose& pose, Vec2 centre, Color c, float r, float k);
// The ground shadow at the feet, on whole units, black at 0.36 whatever the figure's alpha.
void drawFigureShadow(const FigurePose& pose, float scale);
// The rounded body from the shoulders to depth * size below the position, outline first.
void drawFigureTorso(const FigurePose& pose, Color fill, Color outline, float depth);
// Both legs, striding with the walk phase along the step direction; the boot points the way the
// figure faces. Cuff, knee pads, stripe and patch are drawn only when their alpha is not 0.
void drawFigureLegs(const FigurePose& pose, Color leg, Color boot, float thickness, float hipSpread,
                    Color cuff = 0, Color kneePad = 0, Color stripe = 0, Color patch = 0);
// A head under a peaked cap (a plain disc seen from behind); radius r * size.
void drawCapHead(const FigurePose& pose, Vec2 centre, Color cap, Color band, float r);
// The grip point of a held gun: 0.32 size along the aim from just before the chest.
Vec2 gunGrip(const FigurePose& pose);
// A humanoid enemy's gun of length a and barrel width k, held in the near hand and, when asked,
// steadied by the far one.
void drawGunArm(const FigurePose& pose, float length, float width, Color barrel, Color arm, Color hand,
                bool secondArm);
