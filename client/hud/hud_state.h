#pragma once
// The in-game HUD's state between frames: toasts, the banner, the fading flashes and the flags
// that the frame, the input and the event presentation set for the HUD to show. Everything else
// the HUD draws is recomputed from the session each frame.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "client/hud/hud_common.h"
#include "render/color.h"

struct Toast {
    std::string text;
    Color color = 0;
    float secondsLeft = 0.0f;
    float totalSeconds = 0.0f;  // the lifetime given when it was pushed
};

struct LevelStartScore {
    uint16_t playerId = 0;
    uint32_t score = 0;
};

inline constexpr size_t kMaxToasts = 6;
inline constexpr int32_t kActionSlotCount = 6;

struct HudState {
    std::vector<Toast> toasts;  // oldest first
    std::string bannerTitle;
    std::string bannerSubtitle;
    Color bannerColor = 0xffffffff;
    float bannerElapsed = 0.0f;
    float bannerDuration = 0.0f;  // 0: no banner

    float damageFlash = 0.0f;  // 0..1, raised when the local player is hurt
    float shieldFlash = 0.0f;  // 0..1
    float crosshairKick = 0.0f;

    bool scoreboard = false;        // Tab held (or the scores preview)
    bool standingsPreview = false;  // forces the level-cleared table
    std::vector<LevelStartScore> levelStartScores;
    bool showFps = false;
    bool gamepadInUse = false;
    bool panelOpen = false;
    std::string prompt;  // the interaction prompt, empty for none
    std::array<float, kActionSlotCount> slotFlash{};
    bool later = false;  // the open powerup offer was put off

    uint16_t hoveredMember = 0;   // party frame under the pointer, 0 none
    uint16_t beamedMember = 0;    // valid beam choice made from the party frames, 0 none
    Color beamColor = 0xffffffff;
    const char* beamStatus = nullptr;  // "OUT OF SIGHT", "TOO FAR", "BEAMED" or none

    std::string callout;  // the hazard alert line, empty for none
    Color calloutColor = 0xffffffff;
    bool noticePreview = false;

    // The action bar element the pointer rested on last frame (-1 none) and the clock time it
    // first did: its tooltip shows after 0.18 s on the same element.
    int32_t barHover = -1;
    float barHoverSince = 0.0f;

    // A new banner replaces the one shown and fades in again.
    void showBanner(const std::string& title, const std::string& subtitle, Color color, float seconds);
    // At most six toasts: the oldest goes first.
    void pushToast(const std::string& text, Color color, float seconds);
    // Ages toasts and banner and lets the flashes decay; once per stepped frame.
    void update(float dt);
};
