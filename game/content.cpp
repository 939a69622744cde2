/*
 * Holds the compiled-in tables of weapons, roles, enemies, props and projectiles, plus the short
 * name lists. Each lookup function turns any index into a valid row, either by masking it or by
 * cutting it to a byte and taking a modulus. roleWeapon maps each role-bound weapon row to the one
 * its role actually fires.
 */
#include "game/content.h"

namespace {

// Rows follow the kWeapon* indices and the columns follow WeaponInfo's field order. The Rifle's
// maxAmmo of 0 marks the weapon that never runs dry.
constexpr WeaponInfo kWeapons[kWeaponCount] = {
    {"Rifle", "rounds", 0, 0.14f, 12.0f, 980.0f, 0.03f, 0.9f, 1, 0, 0},
    {"Shotgun", "shells", 1, 0.62f, 7.0f, 840.0f, 0.3f, 0.42f, 7, 24, 72},
    {"SMG", "rounds", 2, 0.058f, 7.0f, 900.0f, 0.11f, 0.7f, 1, 160, 480},
    {"Railgun", "slugs", 3, 0.85f, 75.0f, 2400.0f, 0.0f, 0.6f, 1, 12, 36},
    {"Rockets", "rockets", 4, 0.8f, 55.0f, 540.0f, 0.02f, 1.6f, 1, 8, 24},
    {"Plasma", "cells", 5, 0.19f, 17.0f, 620.0f, 0.05f, 2.2f, 1, 60, 180},
    {"Remedy", "doses", 10, 0.16f, 4.0f, 760.0f, 0.04f, 0.75f, 1, 60, 180},
    {"Bastion", "charges", 0, 2.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0, 5, 15},
};

constexpr RoleInfo kRoles[kRoleCount] = {
    {"DPS", "OVERDRIVE", 100.0f, 50.0f, 1.0f, 1.0f, 1.0f, 20.0f, 5.0f, "FRAG GRENADE", 8.0f},
    {"TANK", "BULWARK", 160.0f, 100.0f, 0.6f, 1.0f, 3.5f, 12.0f, 3.5f, "FORTIFY", 18.0f},
    {"HEALER", "MENDING BEAM", 90.0f, 40.0f, 0.45f, 1.04f, 0.8f, 9.0f, 3.0f, "RENEWAL", 15.0f},
};

// Health and shield here are the level-1 values.
constexpr EnemyInfo kEnemies[kEnemyKindCount] = {
    {"Scout", 11.0f, 22.0f, 0.0f, 165.0f, 8.0f, 0.0f, 0.7f, 0.0f, 10},
    {"Gunner", 13.0f, 30.0f, 0.0f, 120.0f, 0.0f, 8.0f, 1.45f, 300.0f, 15},
    {"Bomber", 12.0f, 18.0f, 0.0f, 215.0f, 0.0f, 26.0f, 0.5f, 46.0f, 15},
    {"Lancer", 14.0f, 40.0f, 0.0f, 105.0f, 0.0f, 20.0f, 2.5f, 480.0f, 25},
    {"Healer", 14.0f, 48.0f, 0.0f, 125.0f, 0.0f, 0.0f, 0.0f, 280.0f, 30},
    {"Tank", 25.0f, 230.0f, 0.0f, 72.0f, 0.0f, 0.0f, 0.0f, 230.0f, 40},
    {"Elite", 19.0f, 190.0f, 80.0f, 150.0f, 18.0f, 11.0f, 1.7f, 320.0f, 100},
    {"Boss", 46.0f, 1700.0f, 420.0f, 115.0f, 28.0f, 12.0f, 1.0f, 320.0f, 1000},
};

constexpr PropInfo kProps[kPropKindCount] = {
    {"Crate", 30.0f, 0},  {"Barrel", 14.0f, 1},        {"Desk", 55.0f, 0},
    {"Locker", 70.0f, 0}, {"Console", 45.0f, 0},       {"Plant", 10.0f, 0},
    {"Fire canister", 12.0f, 0}, {"Gas canister", 12.0f, 0},
};

// Kinds 0-5 are the player weapons' shots in weapon order, 6-9 enemy and boss shots, 10 the
// healing dose.
constexpr ProjectileInfo kProjectiles[kProjectileKindCount] = {
    {4.0f, 0, 0, 0.0f}, {3.0f, 0, 0, 0.0f}, {3.0f, 0, 0, 0.0f}, {5.0f, 1, 0, 0.0f},
    {6.0f, 0, 0, 96.0f}, {7.0f, 0, 3, 0.0f}, {5.0f, 0, 0, 0.0f}, {5.0f, 0, 0, 0.0f},
    {8.0f, 0, 0, 0.0f}, {5.0f, 0, 0, 0.0f}, {4.0f, 0, 0, 0.0f},
};

// Entries are in kWarden to kPhantom order, so a boss's variant indexes this list directly.
constexpr const char* kBossNames[kBossCount] = {"THE WARDEN", "HIVE MOTHER", "SIEGE CORE", "THE PHANTOM"};
constexpr const char* kBuffNames[kBuffCount] = {"FURY", "HASTE", "ARMOR", "MULTISHOT", "REGEN", "REACH"};
constexpr const char* kStatUpNames[kStatUpCount] = {"DAMAGE UP", "FIRE RATE UP", "SPEED UP", "MAX HEALTH UP",
                                                    "MAX SHIELD UP"};

// Indices that are cut to a byte first, so that 266 reads as 10 before the modulus.
constexpr uint32_t byteMod(int32_t index, uint32_t count) {
    // A negative index wraps as well: -1 becomes 255, which reads as role 0 (255 % 3) or buff 3
    // (255 % 6).
    return static_cast<uint32_t>(static_cast<uint8_t>(index)) % count;
}

}  // namespace

// The weapon, enemy and prop tables each have eight rows, so masking the low three bits always
// lands in range. For example, -1 reads as row 7 and 9 reads as row 1.
const WeaponInfo& weaponInfo(int32_t kind) { return kWeapons[kind & 7]; }
const RoleInfo& roleInfo(int32_t role) { return kRoles[byteMod(role, kRoleCount)]; }
const EnemyInfo& enemyInfo(int32_t kind) { return kEnemies[kind & 7]; }
const PropInfo& propInfo(int32_t kind) { return kProps[kind & 7]; }
const ProjectileInfo& projectileInfo(int32_t kind) { return kProjectiles[byteMod(kind, kProjectileKindCount)]; }

// With four names, & 3 keeps any index in range.
const char* bossName(int32_t index) { return kBossNames[index & 3]; }
const char* buffName(int32_t index) { return kBuffNames[byteMod(index, kBuffCount)]; }
const char* statUpName(int32_t index) { return kStatUpNames[byteMod(index, kStatUpCount)]; }

bool isBoundRow(uint8_t row) { return row == kWeaponRockets || row == kWeaponRemedy || row == kWeaponBastion; }

// Rows other than Rockets, Remedy and Bastion pass through unchanged. A bound row becomes the
// caller's role weapon: for a healer, row 4 returns 6.
uint8_t roleWeapon(uint8_t role, uint8_t row) {
    if (!isBoundRow(row)) return row;
    switch (role) {
        case static_cast<uint8_t>(Role::Tank): return kWeaponBastion;
        case static_cast<uint8_t>(Role::Healer): return kWeaponRemedy;
        // Dps and any role byte other than Tank or Healer get Rockets.
        default: return kWeaponRockets;
    }
}
