#pragma once
// What one player may know of the World at one tick. The client draws from a PlayerView and
// nothing else, in single player too; the server sends one to each player every snapshot.
// Entities travel as compact copies: fractions in 1/255 steps, items as their 16-bit codes.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/events.h"
#include "game/hazards.h"
#include "game/player_movement.h"
#include "game/powerups.h"
#include "game/vecmath.h"

namespace vxm {

// Entities farther than this from the viewer are left out of a view (players, spills and hazards
// are always listed).
inline constexpr float kViewRadius = 1150.0f;

// The viewer's own complete state. Each field copies the PlayerState field of the same meaning.
struct OwnPlayer {
    uint8_t alive = 0;
    MoveState movement{};
    float aim = 0.0f;
    float health = 0.0f;
    float maxHealth = 1.0f;
    float shield = 0.0f;
    float maxShield = 1.0f;
    uint8_t weapon = 0;
    uint8_t weapons = 1;  // bit per weapon row; the Rifle is always owned
    std::array<uint16_t, 8> ammo{};
    std::array<float, 6> buffs{};  // FURY, HASTE, ARMOR, MULTISHOT, REGEN, REACH seconds left
    std::array<uint8_t, 5> statUps{};
    float respawnTime = 0.0f;
    float spawnGuard = 0.0f;
    uint32_t score = 0;
    uint16_t kills = 0;
    uint16_t deaths = 0;
    uint32_t lastSequence = 0;  // last PlayerInput the World applied for this player
    uint8_t role = 0;
    float abilityRecharge = 0.0f;
    float abilityTime = 0.0f;
    float energy = 0.0f;
    float drained = 0.0f;
    float speedFactor = 1.0f;
    int32_t coins = 0;
    uint16_t boughtOffers = 0;
    std::array<uint16_t, 5> gear{};  // gearCode per slot, 0 for an empty slot
    uint8_t bagCode = 0;
    std::vector<uint16_t> items;     // Item::code of every bag entry, in bag order
    std::array<float, 3> debuffs{};  // WEAKENED, SLOWED, EXPOSED seconds left
    float skillRecharge = 0.0f;
    std::array<uint8_t, 2> actionPowerups{255, 255};
    std::array<float, 2> actionRecharge{};
    uint16_t rations = 0;  // field ration units in the bag
    uint16_t cells = 0;    // shield cell units in the bag
    float rationTime = 0.0f;
    float cellTime = 0.0f;
    std::array<PowerupLevel, 9> powerups{};
    std::array<PowerupChoice, 3> offer{};  // the open offer; powerup 255 = no choice
    uint8_t queuedOffers = 0;
};

// The boss shown in the HUD.
struct BossBar {
    uint8_t present = 0;
    uint16_t enemyId = 0;
    uint8_t variant = 0;  // boss index, titled by bossName
    uint8_t secret = 0;
    uint8_t enraged = 0;
    float health = 0.0f;  // fraction 0-1
    float shield = 0.0f;  // fraction 0-1
};

// Bits of ViewPlayer::flags.
enum ViewPlayerFlag : uint16_t {
    kPlayerAlive = 1 << 0,
    kPlayerDashing = 1 << 1,
    kPlayerSpawnGuard = 1 << 2,
    kPlayerFiring = 1 << 3,
    kPlayerAbility = 1 << 4,
    kPlayerDrained = 1 << 5,
    kPlayerExhausted = 1 << 6,
    kPlayerRation = 1 << 7,
    kPlayerGuard = 1 << 8,
};

struct ViewPlayer {
    uint16_t id = 0;
    Vec2 position;
    float aim = 0.0f;
    uint8_t health = 0;  // fraction of the maximum in 1/255 steps, at least 1 while above 0
    uint8_t shield = 0;
    uint8_t weapon = 0;
    uint16_t flags = 0;  // ViewPlayerFlag
    uint8_t buffs = 0;   // bit i: buff i running
    uint8_t colour = 0;
    uint8_t role = 0;
    uint16_t beamTarget = 0;
    uint8_t energy = 0;  // 1/255 steps, TANK and HEALER only
    std::array<uint16_t, 5> gear{};
    uint8_t bagCode = 0;
};

// Bits of ViewEnemy::flags.
enum ViewEnemyFlag : uint8_t {
    kEnemyAwake = 1 << 0,
    kEnemyMaterialising = 1 << 1,
    kEnemyAttackPose = 1 << 2,
    kEnemyEnraged = 1 << 3,
    kEnemySecret = 1 << 4,
    kEnemyStunned = 1 << 5,
};

struct ViewEnemy {
    uint16_t id = 0;
    uint8_t kind = 0;
    uint8_t variant = 0;
    Vec2 position;
    float facing = 0.0f;
    uint8_t health = 0;
    uint8_t shield = 0;
    uint8_t buffs = 0;
    uint8_t flags = 0;  // ViewEnemyFlag
    uint16_t healTarget = 0xFFFF;
};

struct ViewProjectile {
    uint16_t id = 0;
    uint8_t kind = 0;
    Vec2 position;
    Vec2 velocity;
};

struct ViewPickup {
    uint16_t id = 0;
    uint8_t kind = 0;
    uint8_t sub = 0;
    // A powerup orb (kind 9): 1 when this player already took it. Anything else: its code.
    uint16_t value = 0;
    Vec2 position;
};

struct ViewAreaStrike {
    uint16_t id = 0;
    uint8_t kind = 0;
    Vec2 position;
    float radius = 0.0f;
    float fuse = 0.0f;
    float duration = 1.0f;
};

struct ViewSpill {
    uint8_t kind = 0;  // 1 fire, 2 gas
    uint8_t room = 0;
    Vec2 origin;
    float elapsed = 0.0f;
    float duration = 1.0f;
};

struct ViewMine {
    uint16_t id = 0;
    Vec2 position;
    uint8_t armed = 0;
};

struct PlayerView {
    uint32_t tick = 0;
    uint32_t levelsStarted = 0;
    uint16_t level = 1;
    uint8_t levelState = 0;  // 0 playing, 1 cleared
    float levelTimer = 0.0f;
    uint8_t savePoint = 0;
    uint16_t playerId = 0;
    OwnPlayer own;
    BossBar boss;
    std::vector<ViewPlayer> players;
    std::vector<ViewEnemy> enemies;
    std::vector<ViewProjectile> projectiles;
    std::vector<ViewPickup> pickups;
    std::vector<ViewAreaStrike> strikes;
    std::vector<ViewSpill> spills;
    std::vector<ViewMine> mines;
    uint32_t closets = 0;  // bit i: closet i can no longer be opened by this player
    uint16_t leader = 0;
    std::vector<Hazard> hazards;
    std::vector<GameEvent> events;

    // Back to a default view, keeping the lists' storage for reuse.
    void reset();
};

inline void PlayerView::reset() {
    // Hand every list to a default view, adopt that view, then empty the lists: the fields take
    // their defaults while the storage stays.
    PlayerView fresh;
    fresh.own.items.swap(own.items);
    fresh.players.swap(players);
    fresh.enemies.swap(enemies);
    fresh.projectiles.swap(projectiles);
    fresh.pickups.swap(pickups);
    fresh.strikes.swap(strikes);
    fresh.spills.swap(spills);
    fresh.mines.swap(mines);
    fresh.hazards.swap(hazards);
    fresh.events.swap(events);
    *this = std::move(fresh);
    own.items.clear();
    players.clear();
    enemies.clear();
    projectiles.clear();
    pickups.clear();
    strikes.clear();
    spills.clear();
    mines.clear();
    hazards.clear();
    events.clear();
}

}  // namespace vxm
