#pragma once
// The powerup offer as a row of up to three cards in the middle of the screen, shown until the
// player takes one (Session::command 7 from the input code) or puts the offer off.
#include <cstdint>

#include "client/hud/hud_common.h"
#include "client/hud/hud_state.h"
#include "session/session.h"

struct PowerupChoiceLayout {
    float x = 0.0f;  // the first card's left edge
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float gap = 0.0f;
    int32_t n = 0;  // cards: the choices that hold a powerup

    Rect card(int32_t i) const { return Rect{x + static_cast<float>(i) * (width + gap), y, width, height}; }
};

PowerupChoiceLayout layoutPowerupChoice(const vxm::OwnPlayer& own, const HudContext& c);
// The card under the point at its resting place (the hover lift does not count); -1 when no offer
// is open, it was put off (later) or no card is there.
int32_t powerupChoiceAt(Vec2 point, const vxm::OwnPlayer& own, bool later, const HudContext& c);
// Nothing unless an offer is open, not put off, and the own player is alive.
void drawPowerupChoice(const HudContext& c, vxm::Session& session, const HudState& hud);
