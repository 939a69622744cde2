/*
 * Names the powerups and turns a level and tier into effect numbers. powerupStrength is the shared
 * input: 0 when unowned, otherwise 1 plus 0.15 per level above 1, up to level 10, times the tier
 * factor. Each effect curve takes that strength, and powerupText formats the same curves for
 * display, so the text always matches the rules.
 */
#include "game/powerups.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr PowerupInfo kPowerups[kPowerupCount] = {
    {"VITALITY", "More health, slowly coming back"},
    {"MIGHT", "More damage with every weapon"},
    {"SWIFTNESS", "Move faster"},
    {"RAPID FIRE", "Every gun fires faster"},
    {"VAMPIRISM", "Damage you deal heals you"},
    {"AEGIS", "Stronger shields"},
    {"LONG DASH", "Your dash goes further and recharges sooner"},
    {"STUN PULSE", "Stun every enemy around you"},
    {"ARC LIGHTNING", "A bolt that jumps between enemies"},
};

constexpr float kTierFactors[3] = {1.0f, 1.5f, 2.2f};

// Tiers above 2 use the top factor.
float tierFactor(uint8_t tier) { return kTierFactors[std::min<uint8_t>(tier, 2)]; }

// Nearest integer, halves away from zero.
int roundToInt(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

const PowerupInfo& powerupInfo(int32_t index) {
    // The index is first cut to 8 bits and then wrapped by the count, so any integer selects an
    // entry: -1 becomes 255 before the modulo.
    return kPowerups[static_cast<uint32_t>(static_cast<uint8_t>(index)) % kPowerupCount];
}

float powerupStrength(PowerupLevel pl) {
    if (pl.level == 0) return 0.0f;
    // Level 10 at tier 2 gives (1 + 9 × 0.15) × 2.2 = 5.17.
    const float steps = static_cast<float>(std::min<int32_t>(pl.level, 10) - 1);
    const float base = steps * 0.15f + 1.0f;
    return base * tierFactor(pl.tier);
}

// Returns a fraction: swiftness stops at 0.35 and vampirism at 0.12, and indices 6 to 8 have no
// bonus here.
float powerupBonus(uint8_t index, float s) {
    switch (index) {
        case 0: return 0.08f * s;
        case 1: return 0.07f * s;
        case 2: return std::min(0.05f * s, 0.35f);
        case 3: return 0.06f * s;
        case 4: return std::min(0.015f * s, 0.12f);
        case 5: return 0.12f * s;
        default: return 0.0f;
    }
}

float powerupCooldown(uint8_t index, float s) {
    // The cooldowns have floors of 7 s and 4 s: at strength 5.17 the stun recharges in 15 - 6.2 =
    // 8.8 s.
    if (index == kPowerupStunPulse) return std::max(15.0f - 1.2f * s, 7.0f);
    if (index == kPowerupArcLightning) return std::max(9.0f - 0.8f * s, 4.0f);
    return 0.0f;
}

float vitalityRegen(float s) { return 0.6f * s; }
float dashReach(float s) { return s > 0.0f ? std::min(1.0f + 0.12f * s, 1.6f) : 1.0f; }
float dashRecharge(float s) { return s > 0.0f ? std::max(0.85f - 0.06f * s, 0.5f) : 0.85f; }
float stunDuration(float s) { return 0.15f * s + 1.0f; }
float stunRadius(float s) { return 16.0f * s + 170.0f; }
float arcDamage(float s) { return 28.0f * s; }
// Truncated: strength 1.5 gives 1 + 2 = 3 jumps.
int32_t arcJumps(float s) { return static_cast<int32_t>(s) + 2; }

std::string powerupText(uint8_t index, PowerupLevel pl) {
    // A powerup not yet owned is described as it would be at level 1 of its tier.
    const float s = pl.level != 0 ? powerupStrength(pl) : tierFactor(pl.tier);
    const float bonus = powerupBonus(index, s);
    // Rounded half away from zero, so a 0.075 bonus reads as 8%.
    const int pct = roundToInt(bonus * 100.0f);
    char text[96];
    switch (index) {
        case 0:
            std::snprintf(text, sizeof text, "+%d%% max health, +%.1f health/s", pct, vitalityRegen(s));
            break;
        case 1: std::snprintf(text, sizeof text, "+%d%% damage", pct); break;
        case 2: std::snprintf(text, sizeof text, "+%d%% move speed", pct); break;
        case 3: std::snprintf(text, sizeof text, "+%d%% fire rate", pct); break;
        case 4: std::snprintf(text, sizeof text, "%.1f%% of damage dealt heals you", bonus * 100.0f); break;
        case 5: std::snprintf(text, sizeof text, "+%d%% max shield", pct); break;
        case 6:
            std::snprintf(text, sizeof text, "Dash +%d%% further, recharges in %.2fs",
                          roundToInt((dashReach(s) - 1.0f) * 100.0f), dashRecharge(s));
            break;
        case 7:
            std::snprintf(text, sizeof text, "Stun for %.1fs in %d, every %.1fs", stunDuration(s),
                          static_cast<int>(stunRadius(s)), powerupCooldown(kPowerupStunPulse, s));
            break;
        case 8:
            std::snprintf(text, sizeof text, "%d damage, %d jumps, every %.1fs", static_cast<int>(arcDamage(s)),
                          arcJumps(s), powerupCooldown(kPowerupArcLightning, s));
            break;
        // Unknown indices give an empty string.
        default: return {};
    }
    return text;
}
