/*
 * Window-size layout and small number helpers for the menu screens: the connecting dots, the
 * server-down countdown and the update bar's fraction.
 */
#include <algorithm>
#include <cmath>

#include "client/hud/hud_draw.h"
#include "client/screens/menu_screens.h"
#include "platform/platform.h"

MenuLayout menuLayout() {
    return MenuLayout{static_cast<float>(Platform::windowWidth()), static_cast<float>(Platform::windowHeight()), uiScale()};
}

std::string connectingDots(double clock) {
    // A negative clock counts as 0; a clock of 1.4 gives floor(4.2) = 4 steps, and 4 % 4 = 0 dots.
    const int64_t steps = static_cast<int64_t>(std::floor(std::max(0.0, clock) * 3.0));
    return std::string(static_cast<size_t>(steps % 4), '.');
}

int32_t countdownSeconds(float seconds) {
    const float up = std::ceil(seconds);
    // The test also catches NaN; 0.2 rounds up to 1, while 0 or any negative value gives 1.
    if (!(up >= 1.0f)) return 1;
    return up >= 2147483647.0f ? INT32_MAX : static_cast<int32_t>(up);
}

float updateFraction(int32_t mode, int64_t done, int64_t total) {
    // Mode 2 is always full; mode 1 with a positive total gives done/total clamped to 0..1;
    // everything else gives 0.
    if (mode == 2) return 1.0f;
    if (mode != 1 || total < 1) return 0.0f;
    return std::clamp(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)), 0.0f, 1.0f);
}
