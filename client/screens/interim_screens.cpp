#include "client/screens/interim_screens.h"

#include "client/hud/hud_draw.h"
#include "platform/platform.h"
#include "render/font.h"

void drawPanelNote(const PanelFlags& panels) {
    const float W = static_cast<float>(Platform::windowWidth());
    const float H = static_cast<float>(Platform::windowHeight());
    const float s = uiScale();
    std::string names;
    if (panels.shop) names += "SUPPLY TERMINAL   ";
    if (panels.character) names += "CHARACTER   ";
    if (panels.bag) names += "BAG   ";
    drawTextCenteredShadow(names, W / 2.0f, 0.4f * H, 22.0f * s, kUiGold);
}
