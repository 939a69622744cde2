#pragma once
// The tooltips of the action bar: the box drawn above an anchor rectangle, and the records of the
// six slots and of a powerup. A Tooltip lives for one frame: built, drawn and dropped.
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_common.h"
#include "game/powerups.h"
#include "session/player_view.h"

struct Tooltip {
    std::string title;
    std::string subtitle;  // may be empty
    Color colour = 0xffffffff;  // title, accent stripe and outline
    std::vector<std::string> lines;  // one per drawn line; nothing wraps
    std::string footer;  // may be empty
};

// Where drawTooltip puts the box for an anchor: above it, kept 8 s inside the window sideways
// (the right edge wins on a window too narrow for both), never moved vertically; pointerX is the
// tip of the little arrow under the box.
struct TooltipBox {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float pointerX = 0.0f;
};
TooltipBox layoutTooltip(const Tooltip& tip, const Rect& anchor, float s, float windowWidth);
void drawTooltip(const Tooltip& tip, const Rect& anchor, float s, float windowWidth);

// Action slot 0-5 of the own player; role is the view's role mod 3.
Tooltip fillSlotTooltip(int32_t slot, const vxm::OwnPlayer& own, int32_t role);
Tooltip fillPowerupTooltip(int32_t kind, PowerupLevel level);

// printf of one or two floating-point numbers into a 96-byte buffer.
std::string formatNumber(const char* format, float x);
std::string formatNumbers(const char* format, float x, float y);
// round(f x 100)
float percentOf(float f);
