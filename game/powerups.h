#pragma once
// The run-long powerups: their table, the strength that a tier and a level give, the effects a
// strength buys, and the line that describes a powerup. All in single precision, since the World
// applies these numbers on client and server alike.
#include <cstdint>
#include <string>

struct PowerupInfo {
    const char* name;
    const char* description;
};

// What a player holds of one powerup.
struct PowerupLevel {
    uint8_t tier = 0;   // 0-2; rarer orbs give higher tiers
    uint8_t level = 0;  // 0 = not owned, 1-10

    bool operator==(const PowerupLevel&) const = default;
};

// One choice of a powerup offer; powerup 255 is an empty choice.
struct PowerupChoice {
    uint8_t powerup = 255;
    uint8_t tier = 0;
    uint8_t level = 1;
};

inline constexpr int32_t kPowerupCount = 9;
// Indices of the powerup table. 0-6 act by themselves; the last two are fired from the action bar.
inline constexpr uint8_t kPowerupVitality = 0;
inline constexpr uint8_t kPowerupMight = 1;
inline constexpr uint8_t kPowerupSwiftness = 2;
inline constexpr uint8_t kPowerupRapidFire = 3;
inline constexpr uint8_t kPowerupVampirism = 4;
inline constexpr uint8_t kPowerupAegis = 5;
inline constexpr uint8_t kPowerupLongDash = 6;
inline constexpr uint8_t kPowerupStunPulse = 7;
inline constexpr uint8_t kPowerupArcLightning = 8;

const PowerupInfo& powerupInfo(int32_t index);  // (uint8_t)index % 9

float powerupStrength(PowerupLevel pl);
float powerupBonus(uint8_t index, float s);     // passive bonus as a fraction; 0 for actives
float powerupCooldown(uint8_t index, float s);  // seconds; 0 for passives
float vitalityRegen(float s);                   // health per second
float dashReach(float s);                       // factor on the dash distance
float dashRecharge(float s);                    // seconds
float stunDuration(float s);                    // seconds
float stunRadius(float s);                      // world units
float arcDamage(float s);                       // per hit
int32_t arcJumps(float s);
std::string powerupText(uint8_t index, PowerupLevel pl);
