/*
 * Keeps the HUD's timers between frames: showBanner and pushToast start them, and update, called
 * once per stepped frame, counts them down and drops whatever has run out.
 */
#include "client/hud/hud_state.h"

#include <algorithm>

void HudState::showBanner(const std::string& title, const std::string& subtitle, Color color, float seconds) {
    bannerTitle = title;
    bannerSubtitle = subtitle;
    bannerColor = color;
    bannerDuration = seconds;
    bannerElapsed = 0.0f;
}

void HudState::pushToast(const std::string& text, Color color, float seconds) {
    // Dropping the front keeps at most kMaxToasts, oldest first, before the new toast is appended
    // with its full lifetime in both fields.
    if (toasts.size() >= kMaxToasts) toasts.erase(toasts.begin());
    toasts.push_back(Toast{text, color, seconds, seconds});
}

void HudState::update(float dt) {
    for (Toast& t : toasts) t.secondsLeft -= dt;
    toasts.erase(std::remove_if(toasts.begin(), toasts.end(), [](const Toast& t) { return t.secondsLeft <= 0.0f; }),
                 toasts.end());
    if (bannerDuration > 0.0f) {
        bannerElapsed += dt;
        // A duration of 0 means no banner; elapsed keeps its value until the next showBanner
        // resets it.
        if (bannerElapsed >= bannerDuration) bannerDuration = 0.0f;
    }
    // From 1, each flash reaches 0 in 1/rate seconds: about 0.45 s for damage, 0.33 s for the
    // shield.
    damageFlash = std::max(0.0f, damageFlash - 2.2f * dt);
    shieldFlash = std::max(0.0f, shieldFlash - 3.0f * dt);
    crosshairKick = std::max(0.0f, crosshairKick - 9.0f * dt);
    for (float& f : slotFlash) f = std::max(0.0f, f - 4.0f * dt);
}
