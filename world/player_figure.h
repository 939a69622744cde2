#pragma once
// A player of the PlayerView in the world: a small armoured figure in its role, wearing its five
// worn items and its bag, holding its weapon, standing in a ring of its colour, with the markers
// of its state (dash, spawn protection, the Bastion guard, shield, running buffs). The character
// panel shows the same figure through WorldView::drawFigurePreview.
#include <cstdint>

#include "game/loot.h"
#include "render/color.h"
#include "session/player_view.h"

struct WorldView;

// The figure table of the roles.
struct RoleLook {
    Color primary;
    Color accent;
    Color light;
    float sizeFactor;   // figure size = 13 x this
    float widthFactor;
};

// Role taken modulo 3.
const RoleLook& roleLook(int32_t role);

// Every slot the empty item.
void clearEquipment(GearItem (&equipment)[kGearSlotCount]);

// highlight marks the local player, drawn last of all.
void drawPlayerFigure(WorldView& view, const vxm::ViewPlayer& player, bool highlight);
