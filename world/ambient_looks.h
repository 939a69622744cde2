#pragma once
// The ambient pictures of THE TRENCHES and NEON CITY, drawn from the AmbientEffects record.
#include "render/draw.h"
#include "world/ambient_effects.h"

// THE TRENCHES: the battlefield ground on every void cell in view (and off the map), in world space.
void drawTrenchBackdrop(const AmbientEffects& ambient, const Camera& camera);
// Craters, squads, rocket shadows and the flash of fresh bursts.
void drawTrenchGroundLayer(const AmbientEffects& ambient, float clock);
// The rockets in flight with their smoke trails.
void drawTrenchRockets(const AmbientEffects& ambient, float clock);
void drawExplosion(const TrenchExplosion& explosion);
void drawSquad(const TrenchSquad& squad, float clock);

// NEON CITY: the city far below the level, at 0.62 of the world scale, with its traffic, the
// police chase, the burning building and the level's shadow.
void drawCityBackdrop(const AmbientEffects& ambient, const Camera& camera, float clock);
// A car on a road, seen from above; dir is a unit vector along a road.
void drawCar(Vec2 pos, Vec2 dir, float length, float width, Color body, Color roof);
