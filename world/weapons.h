#pragma once
// The eight weapons as the figures hold them: flat parts in a local frame that follows the aim,
// drawn first as a dark, slightly enlarged outline and then in their colours, then small details,
// lights and glows.
#include <cstdint>

#include "render/color.h"
#include "world/figure_anim.h"

struct WorldView;

// Local x runs along the barrel, local y across it; positive y (grips, magazines) always hangs
// toward the bottom of the screen, whichever way the figure faces.
struct WeaponFrame {
    Vec2 origin;  // the grip point, world units
    Vec2 u;       // unit vector along the aim
    Vec2 v;       // unit vector across: (-sin, cos) facing right, (sin, -cos) facing left
    float scale = 1.0f;  // world units per local unit
    float angle = 0.0f;  // the aim angle, rotation of the rectangles
    float alpha = 1.0f;
    bool outline = false;  // set by drawWeapon for its first pass

    Vec2 at(Vec2 local) const;
    // The outline pass draws every part in the outline colour, grown by a fixed number of world
    // units (whatever the scale), so thin parts keep a visible edge.
    void rect(float x0, float x1, float yc, float h, Color c) const;
    void quad(Vec2 p1, Vec2 p2, Vec2 p3, Vec2 p4, Color c) const;
    void line(Vec2 p1, Vec2 p2, float width, Color c) const;
    void disc(Vec2 p, float radius, Color c) const;
    // A triangle whose outline corners move grow units away from its centroid.
    void tri(Vec2 p1, Vec2 p2, Vec2 p3, float grow, Color c) const;
};

// Kind taken modulo 8: 0 Rifle, 1 Shotgun, 2 SMG, 3 Railgun, 4 Rockets, 5 Plasma, 6 Remedy,
// 7 Bastion. Glows go to the view, faded with the frame's alpha. Nothing shows at alpha 0.
void drawWeapon(int32_t kind, WeaponFrame frame, float clock, WorldView& view);

// Where a kind's fore grip is, in local units: the far hand of a two-handed hold goes there.
Vec2 weaponForeGrip(int32_t kind);

// The weapon at the figure's hands at weapon scale k (1 holds it at one world unit per local unit
// on a figure of size 15.6), with the near arm over it and, two-handed, the far arm behind it.
void drawHeldWeapon(const FigurePose& pose, int32_t kind, float k, float alpha, float clock, Color arm, Color hand,
                    bool twoHanded, WorldView& view);
