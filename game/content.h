#pragma once
// Fixed numbers of the game's weapons, roles, enemies, props and projectile kinds, the indices of
// buffs, stat-ups and debuffs, the area strike and spill kinds, and the short name tables. Client and server simulate with these same values, so they are compiled in and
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

enum class Role : uint8_t { Dps = 0, Tank = 1, Healer = 2 };

// Indices of a player's buffs (and an enemy's buff timers), in the order of buffName.
enum BuffIndex : int { kBuffFury = 0, kBuffHaste, kBuffArmor, kBuffMultishot, kBuffRegen, kBuffReach };
// Indices of a player's stat-ups, in the order of statUpName.
enum StatUpIndex : int { kStatDamage = 0, kStatFireRate, kStatSpeed, kStatMaxHealth, kStatMaxShield };
// Indices of a player's debuffs.
enum DebuffIndex : int { kDebuffWeakened = 0, kDebuffSlowed, kDebuffExposed };

// Rows of the weapon table. Rockets, Remedy and Bastion are bound to a role: each player holds
// only the one of the three that its role fires.
inline constexpr uint8_t kWeaponRifle = 0;
inline constexpr uint8_t kWeaponShotgun = 1;
inline constexpr uint8_t kWeaponSmg = 2;
inline constexpr uint8_t kWeaponRailgun = 3;
inline constexpr uint8_t kWeaponRockets = 4;
inline constexpr uint8_t kWeaponPlasma = 5;
inline constexpr uint8_t kWeaponRemedy = 6;
inline constexpr uint8_t kWeaponBastion = 7;

// Rows of the enemy table (Enemy::kind).
inline constexpr uint8_t kScout = 0;
inline constexpr uint8_t kGunner = 1;
inline constexpr uint8_t kBomber = 2;
inline constexpr uint8_t kLancer = 3;
inline constexpr uint8_t kHealer = 4;
inline constexpr uint8_t kTank = 5;
inline constexpr uint8_t kElite = 6;
inline constexpr uint8_t kBoss = 7;

// Rows of the prop table (Prop::kind).
inline constexpr uint8_t kCrate = 0;
inline constexpr uint8_t kBarrel = 1;
inline constexpr uint8_t kDesk = 2;
inline constexpr uint8_t kLocker = 3;
inline constexpr uint8_t kConsole = 4;
inline constexpr uint8_t kPlant = 5;
inline constexpr uint8_t kFireCanister = 6;
inline constexpr uint8_t kGasCanister = 7;

// Projectile kinds after the weapons' own shots (kinds 0-5 follow the weapon rows).
inline constexpr uint8_t kProjectileEnemyShot = 6;  // gunners and elites
inline constexpr uint8_t kProjectileLance = 7;      // lancers
inline constexpr uint8_t kProjectileBossOrb = 8;    // the slow boss volleys
inline constexpr uint8_t kProjectileBossShot = 9;
inline constexpr uint8_t kProjectileDose = 10;      // Remedy's healing dose

// Area strike kinds: a marked circle that bursts when its fuse runs out.
inline constexpr uint8_t kStrikeMeteor = 0;   // hurts players
inline constexpr uint8_t kStrikeDisrupt = 1;  // drains the energy of TANK and HEALER players
inline constexpr uint8_t kStrikeGrenade = 2;  // a player's FRAG GRENADE: hurts enemies

// Spill kinds: a spreading hazard filling one room.
inline constexpr uint8_t kSpillFire = 1;
inline constexpr uint8_t kSpillGas = 2;  // toxic gas

// Boss indices (Enemy::variant of a boss), in the order of bossName.
inline constexpr uint8_t kWarden = 0;
inline constexpr uint8_t kHiveMother = 1;
inline constexpr uint8_t kSiegeCore = 2;
inline constexpr uint8_t kPhantom = 3;

const WeaponInfo& weaponInfo(int32_t kind);          // kind & 7
const RoleInfo& roleInfo(int32_t role);              // (uint8_t)role % 3
const EnemyInfo& enemyInfo(int32_t kind);            // kind & 7
const PropInfo& propInfo(int32_t kind);              // kind & 7
const ProjectileInfo& projectileInfo(int32_t kind);  // (uint8_t)kind % 11

// Rockets, Remedy and Bastion: the weapon rows that belong to one role each.
bool isBoundRow(uint8_t row);
// Weapon row to which a role-bound row turns for the given role; other rows are unchanged.
uint8_t roleWeapon(uint8_t role, uint8_t row);

const char* bossName(int32_t index);    // index & 3
const char* buffName(int32_t index);    // (uint8_t)index % 6
const char* statUpName(int32_t index);  // (uint8_t)index % 5
