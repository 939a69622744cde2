#pragma once
// What a player wears and carries, drawn onto its figure: the five worn items (each look picks one
// of four shapes per slot, its colours and extra pieces by tier and made-for role) and the bag on
// its back. Every colour is drawn with the figure's alpha.
#include <cstdint>

#include "render/loot_look.h"
#include "world/figure_anim.h"

struct WorldView;

// The colours drawFigureLegs takes; 0 (alpha 0) means none.
struct LegColours {
    Color leg = 0;
    Color boot = 0;
    Color stripe = 0;
    Color kneePad = 0;
    Color patch = 0;
    Color cuff = 0;
};

// Worn pants and boots replace the role's default leg and boot colours and add their stripe, knee
// pads, patch and cuff; alpha applied to all.
LegColours wornLegColours(const ItemLook& pants, const ItemLook& boots, Color defaultLeg, Color defaultBoot,
                          float alpha);
// Details over the torso; nothing without a vest.
void drawVest(const ItemLook& vest, const FigurePose& pose, float alpha, WorldView& view);
// The headgear on the head centred at head, with the pieces of the role it was made for.
void drawHeadgear(const ItemLook& headgear, const FigurePose& pose, Vec2 head, float alpha, WorldView& view);
// The generator on the back (centred on it while the figure shows its back); its core pulses with
// a phase of the player id.
void drawShieldGenerator(const ItemLook& generator, const FigurePose& pose, uint16_t playerId, float alpha,
                         WorldView& view);
// The bag on the back, shaped by its size and coloured by its rarity; nothing for an invalid bag.
void drawBackpack(uint8_t bagSize, uint8_t bagRarity, const FigurePose& pose, uint16_t playerId, float alpha,
                  WorldView& view);
