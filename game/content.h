#pragma once
// Fixed numbers of the game's weapons, roles, enemies, props and projectile kinds, and the short
// name tables. Client and server simulate with these same values, so they are compiled in and
// never loaded. Every lookup wraps an out-of-range index to a valid row: a damaged kind byte from
// the wire or a record must still read as some row rather than fault.
#include <cstdint>

// Times are seconds, distances world units (one tile is 40), speeds units per second.
struct WeaponInfo {
    const char* name;
    const char* ammoName;
    int32_t projectileKind;  // row of ProjectileInfo for its shots
    float fireInterval;
    float damage;            // per projectile
    float projectileSpeed;
    float spread;            // half-width of the aim jitter, radians
    float lifetime;
    int32_t pellets;         // projectiles per shot
    int32_t ammoPerPickup;   // the unit that ammunition pickups are measured in
    int32_t maxAmmo;         // 0 for the rifle, which never runs dry
};

struct RoleInfo {
    const char* name;
    const char* abilityName;  // class ability, action slot 0
    float baseHealth;
    float baseShield;
    float damageFactor;
    float speedFactor;
    float threatWeight;       // larger draws enemies: they rank targets by distance^2 / weight^2
    float abilityCooldown;
    float abilityDuration;
    const char* skillName;    // the second class ability
    float skillCooldown;
};

struct EnemyInfo {
    const char* name;
    float radius;
    float health;          // at level 1
    float shield;          // at level 1
    float speed;
    float contactDamage;
    float shotDamage;      // shots or blast
    float attackInterval;  // cool-down, burst pause, contact cool-down or fuse, by kind
    float range;           // keep-range, trigger or reach, by kind
    int32_t reward;
};

struct PropInfo {
    const char* name;
    float health;
    int32_t explodes;  // 1: bursts into an explosion when destroyed (canisters burst by kind instead)
};

struct ProjectileInfo {
    float radius;
    uint8_t pierces;    // 1: flies on through the enemies it hits
    uint8_t bounces;    // wall reflections, copied into each new projectile
    float blastRadius;  // > 0: ends in an explosion of this radius
};

inline constexpr int32_t kWeaponCount = 8;
inline constexpr int32_t kRoleCount = 3;
inline constexpr int32_t kEnemyKindCount = 8;
inline constexpr int32_t kPropKindCount = 8;
inline constexpr int32_t kProjectileKindCount = 11;
inline constexpr int32_t kBossCount = 4;
inline constexpr int32_t kBuffCount = 6;
inline constexpr int32_t kStatUpCount = 5;

const WeaponInfo& weaponInfo(int32_t kind);          // kind & 7
const RoleInfo& roleInfo(int32_t role);              // (uint8_t)role % 3
const EnemyInfo& enemyInfo(int32_t kind);            // kind & 7
const PropInfo& propInfo(int32_t kind);              // kind & 7
const ProjectileInfo& projectileInfo(int32_t kind);  // (uint8_t)kind % 11

const char* bossName(int32_t index);    // index & 3
const char* buffName(int32_t index);    // (uint8_t)index % 6
const char* statUpName(int32_t index);  // (uint8_t)index % 5
