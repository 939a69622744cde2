#pragma once
// The simulation of one run: one level at a time, its players, enemies, shots, loot and traps,
// advanced in fixed steps of 1/60 s. Everything a step decides follows from the run seed, the
// start level and the inputs and commands fed in, so client and server reach the same state.
// Every random choice draws from the World's one generator, in a fixed order.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/content.h"
#include "game/events.h"
#include "game/hazards.h"
#include "game/input.h"
#include "game/level_generator.h"
#include "game/loot.h"
#include "game/player_movement.h"
#include "game/powerups.h"
#include "game/random.h"
#include "game/tilemap.h"
#include "game/vecmath.h"

// Runs a timer down by one step, stopping at zero.
inline void countDown(float& timer) { timer = std::max(timer - kStepSeconds, 0.0f); }
// Hands out the counter's next id and advances it; 0 means "none", so the count skips it.
inline uint16_t takeId(uint16_t& counter) {
    const uint16_t id = counter;
    counter = static_cast<uint16_t>(counter + 1);
    if (counter == 0) counter = 1;
    return id;
}
// Inputs a player may have waiting; a newer one pushes the oldest out.
inline constexpr size_t kMaxQueuedInputs = 32;

struct WorldConfig {
    uint32_t runSeed = 0;
    int32_t startLevel = 1;    // clamped to 1-10 when the level is built
    float clearDelay = 10.0f;  // seconds from the boss's death to the next level
    uint8_t hazardsOn = 1;
    uint8_t bagPrices = 0;
    GeneratorOptions options{};
};

struct PlayerState : MoveState {
    uint16_t id = 0;
    std::string name;
    uint8_t colour = 0;
    uint8_t role = 0;        // Role
    uint8_t wantedRole = 0;
    float abilityRecharge = 0.0f;
    float abilityTime = 0.0f;
    uint16_t beamTarget = 0;
    uint16_t healSource = 0;
    float healLock = 0.0f;
    float healBeamLock = 0.0f;
    uint16_t shieldSource = 0;
    float shieldLock = 0.0f;
    float shieldBeamLock = 0.0f;
    float energy = 100.0f;
    float energyIdle = 0.0f;
    float drained = 0.0f;
    float guard = 0.0f;
    uint8_t exhausted = 0;
    uint8_t alive = 1;
    uint8_t invincible = 0;
    uint8_t freeAmmo = 0;
    // position, dashDirection, dashTime, dashCooldown, prevButtons and drift: the MoveState base.
    float aim = 0.0f;
    float health = 100.0f;
    float shield = 50.0f;
    uint8_t weapon = 0;
    uint8_t weapons = 1;  // bit per weapon row
    std::array<uint16_t, 8> ammo{};
    float fireCooldown = 0.0f;
    float spawnGuard = 0.0f;
    float respawnTime = 0.0f;
    std::array<float, 6> buffs{};   // FURY, HASTE, ARMOR, MULTISHOT, REGEN, REACH
    std::array<uint8_t, 5> statUps{};
    int32_t score = 0;
    double scoreCarry = 0.0;
    uint16_t kills = 0;
    uint16_t deaths = 0;
    PlayerInput lastInput{0, 0, 0, 0, 0, 0, 0, 0};
    uint32_t lastSequence = 0;
    std::vector<PlayerInput> inputs;  // oldest first, at most kMaxQueuedInputs
    float inputCredit = 2.0f;
    int32_t idleSteps = 0;
    int32_t room = -1;
    std::array<GearItem, 5> gear{};
    Bag bag{4, 0};
    std::vector<Item> items;
    GearStats gearStats{};
    int32_t coins = 0;
    float bagFullNotice = 0.0f;
    uint16_t boughtOffers = 0;
    uint8_t autoLoot = 0;
    std::array<float, 3> debuffs{};  // WEAKENED, SLOWED, EXPOSED
    float skillRecharge = 0.0f;
    std::array<uint8_t, 2> actionPowerups{255, 255};
    std::array<float, 2> actionRecharge{};
    float rationTime = 0.0f;
    float rationRate = 0.0f;
    float cellTime = 0.0f;
    float portalCooldown = 0.0f;
    std::array<PowerupLevel, 9> powerups{};
    std::array<PowerupChoice, 3> offer{};
    std::vector<uint8_t> queuedOffers;  // source tiers, at most 8

    float maxHealth() const;
    float maxShield() const;
    // Passive bonus of the powerup held at an index, as a fraction.
    float powerupBonusOf(uint8_t index) const { return powerupBonus(index, powerupStrength(powerups[index])); }
};

struct Enemy {
    uint16_t id = 0;
    uint8_t kind = 0;
    uint8_t variant = 0;  // boss index, Tank aura, else 0
    uint8_t secret = 0;
    uint8_t summoned = 0;
    uint8_t awake = 0;
    uint8_t dead = 0;
    uint8_t attackPose = 0;
    uint8_t enraged = 0;
    Vec2 position{};
    Vec2 velocity{};
    Vec2 home{};
    Vec2 dashDir{};
    float facing = 0.0f;
    float radius = 0.0f;
    float health = 0.0f;
    float maxHealth = 0.0f;
    float baseMaxHealth = 0.0f;
    float shield = 0.0f;
    float maxShield = 0.0f;
    float baseMaxShield = 0.0f;
    float shieldDelay = 0.0f;
    float damageScale = 1.0f;
    float materialiseTime = 0.0f;
    float stunTime = 0.0f;
    int32_t room = -1;
    std::array<float, 6> buffTime{};  // 1e9 or more: permanent
    float attackCooldown = 0.0f;
    float contactCooldown = 0.0f;
    float actionTime = 0.0f;
    float strafeTime = 0.0f;
    float lostTime = 0.0f;
    float spinAngle = 0.0f;
    float strafeSign = 1.0f;
    int32_t actionState = 0;  // 0 idle, 1 action running, 2 dashing
    int32_t burstLeft = 0;
    int32_t bossAttack = -1;
    int32_t bossAttackCount = 0;
    uint16_t healTarget = 0xFFFF;
    uint16_t lastHitBy = 0;
};

struct Projectile {
    uint16_t id = 0;
    uint8_t kind = 0;  // ProjectileInfo row
    uint8_t team = 0;  // 1 a player's shot, 0 an enemy's
    uint8_t done = 0;
    Vec2 position{};
    Vec2 velocity{};
    float life = 0.0f;
    float damage = 0.0f;
    uint16_t owner = 0;
    uint8_t bounces = 0;
    uint8_t crit = 0;
    uint8_t hits = 0;
    std::array<uint16_t, 8> hitIds{};  // enemies a piercing shot has already struck
};

struct Pickup {
    uint16_t id = 0;
    uint8_t kind = 0;
    uint8_t sub = 0;
    uint16_t code = 0;     // kind 8: the Item code
    uint16_t dropper = 0;  // player who dropped it, 0 none
    float delay = 0.0f;    // the dropper cannot take it back before this runs out
    Vec2 position{};
    float life = 0.0f;
    uint8_t timed = 0;
    uint8_t spent = 0;
    std::vector<uint16_t> takers;  // kind 9: players who took it
};

struct Mine {
    uint16_t id = 0;  // index in the map's mine list + 1
    Vec2 position{};
    float fuse = -1.0f;  // negative: unarmed
    uint8_t exploded = 0;
};

// What a trapped closet does to its opener (Closet::trap).
inline constexpr uint8_t kTrapExplosive = 4;
inline constexpr uint8_t kTrapDebuff = 5;

struct Closet {
    uint8_t trapped = 0;
    uint8_t trap = kTrapExplosive;  // kTrapExplosive or kTrapDebuff
    uint8_t sprung = 0;
    std::vector<uint16_t> openers;
};

struct Spill {
    uint8_t kind = 0;  // kSpillFire or kSpillGas
    int32_t room = -1;
    Vec2 origin{};
    float elapsed = 0.0f;
    float duration = 0.0f;
    float tick = 0.0f;  // time to the next damage tick
};

struct AreaStrike {
    uint16_t id = 0;
    uint8_t kind = 0;  // kStrikeMeteor, kStrikeDisrupt or kStrikeGrenade
    Vec2 position{};
    float radius = 0.0f;
    float fuse = 0.0f;
    float duration = 0.0f;
    float damage = 0.0f;
    uint16_t owner = 0;
    uint8_t done = 0;
};

// Whom a blast hurts (PendingExplosion::side).
inline constexpr uint8_t kBlastHurtsEnemies = 0;  // a player's blast
inline constexpr uint8_t kBlastHurtsPlayers = 1;  // an enemy's blast
inline constexpr uint8_t kBlastHurtsAll = 2;      // props and mines; players take 60 %

struct PendingExplosion {
    Vec2 position{};
    float radius = 0.0f;
    float damage = 0.0f;
    float delay = 0.0f;
    uint8_t side = 0;  // kBlastHurts*
    uint16_t owner = 0;
};

struct RoomCounter {
    uint8_t entered = 0;
    int32_t wavesLeft = 0;
    int32_t lastWave = 0;
    int32_t alive = 0;
    float waveTimer = 0.0f;
};

// Worn item at an index; an index outside the five slots gives an empty item. (game/players.cpp)
GearItem gearAt(const std::array<GearItem, 5>& gear, int index);
// Fraction of the segment a->b at which it first enters the circle; 0 when a is inside, -1 when
// it misses. (game/combat.cpp)
float segmentCircleHit(Vec2 a, Vec2 b, Vec2 centre, float radius);

// ---- What a dedicated server keeps of a player between visits (game/server_players.cpp) -----
// A player's bag, coins and supplies as the website's account service stores them.
struct AccountProps {
    uint8_t bagSize = 4;  // a valid bag: even, 4-16
    uint8_t bagRarity = 0;
    int32_t coins = 0;
    int32_t rations = 0;  // field rations, all stacks together
    int32_t cells = 0;    // shield cells, all stacks together

    bool operator==(const AccountProps&) const = default;
};

// The player's bag (the default one when it is not valid), coins and supply totals.
AccountProps takeAccountProps(const PlayerState& p);
// Gives the player the props' bag, coins and supplies. Existing supply stacks are replaced; new
// stacks of at most 20 are appended while the bag has room, and what does not fit is lost.
void applyAccountProps(PlayerState& p, const AccountProps& props);

namespace vxm {
struct PlayerView;
}

class World {
public:
    explicit World(WorldConfig config);

    // The members below are defined by concern, one file each, named in each group's heading.

    // ---- Events and lookups (game/world.cpp) ----------------------------------------------------
    void pushEvent(EventType type, Vec2 position, float value, uint16_t a, uint16_t b);
    std::vector<GameEvent> takeEvents();
    PlayerState* findPlayer(uint16_t id);
    const PlayerState* findPlayer(uint16_t id) const;
    Enemy* findEnemy(uint16_t id);
    int32_t livingPlayerCount() const;
    bool anyNonDpsRole() const;

    // ---- The step (game/step.cpp) ---------------------------------------------------------------
    void step();

    // ---- Player views (session/world_build_view.cpp) --------------------------------------------
    // What one player may see: every player, spill and hazard, the other entities only within
    // `radius` of that player. Any id works; the World is not changed. Defined with the view
    // records, since the simulation itself never reads a view.
    void buildView(uint16_t playerId, vxm::PlayerView& out, float radius) const;

    // ---- Level start (game/level_start.cpp) -----------------------------------------------------
    void startLevel(int32_t level);
    // Makes the map the current level: every list, id counter and timer of the previous level
    // starts afresh, `level` becomes the map's, and the map's own pickups, mines and (untrapped)
    // closets are set up. It draws nothing, leaves both hazard slots off, places no enemy and
    // moves no player; startLevel does those next, and hand-made levels start from here.
    void resetLevel(TileMap levelMap);
    Vec2 respawnPoint(int32_t playerNumber) const;

    // ---- Movement and inputs (game/movement.cpp) ------------------------------------------------
    void pushInput(uint16_t playerId, const PlayerInput& input);
    float speedMultiplier(const PlayerState& p) const;
    void gatherObstacles(Vec2 position);

    // ---- Players: joining, roles, stats, leader mark (game/players.cpp) -------------------------
    uint16_t addPlayer(const std::string& name, uint8_t wantedRole);
    void balanceRoles();
    void refreshStats(PlayerState& p);
    void normalizeWeapons(PlayerState& p);
    bool addStatUp(PlayerState& p, int index);
    int32_t addScore(PlayerState& p, float amount);
    void updateLeader();

    // ---- Players on a server: leaving, roles set from outside (game/server_players.cpp) --------
    // Removes the player and lets waiting players take a role it freed. False for an unknown id.
    bool removePlayer(uint16_t id);
    // Gives the player the role at once, outside the limits of balanceRoles, keeping the shares
    // of health and shield; emits RoleGranted. Nothing happens when the role is already held.
    void setRole(PlayerState& p, uint8_t role);

    // ---- Player update: abilities and timers (game/abilities.cpp) -------------------------------
    void updatePlayer(PlayerState& p);
    void updateClassAbility(PlayerState& p, bool pressed);
    void restore(PlayerState& restorer, PlayerState& target, float rate, bool active);

    // ---- Combat: weapons, projectiles, explosions, damage to players (game/combat.cpp) ----------
    void fireWeapon(PlayerState& p);
    void spawnProjectile(uint8_t kind, Vec2 position, Vec2 velocity, float damage, float life, uint8_t team,
                         uint16_t owner);
    // A blast that goes off once delay seconds have run down (at the step's explosion stage when 0).
    void queueExplosion(Vec2 position, float radius, float damage, uint8_t side, uint16_t owner, float delay = 0.0f);
    // A new area strike whose fuse starts at fuse seconds (its duration, for drawing the countdown).
    AreaStrike& addStrike(uint8_t kind, Vec2 position, float radius, float fuse, float damage, uint16_t owner);
    void damagePlayer(PlayerState& p, float amount);
    void hurtPlayer(PlayerState& p, float amount);
    void killPlayer(PlayerState& p);
    float damageMultiplier(const PlayerState& p) const;
    float fireRateMultiplier(const PlayerState& p) const;
    void updateProjectiles();
    void updateStrikes();
    void updateExplosions();
    // Sets off one blast at once: enemies, players, mines and props within its radius.
    void explode(const PendingExplosion& blast);

    // ---- Commands, supplies and the bag (game/commands.cpp) -------------------------------------
    void command(uint16_t playerId, uint8_t kind, uint8_t a, uint16_t b);
    int32_t addSupplies(PlayerState& p, uint8_t type, int32_t count);
    int32_t countSupplies(const PlayerState& p, uint8_t type) const;
    bool useSupply(PlayerState& p, uint8_t type);
    bool canCarry(const PlayerState& p, const Item& item) const;
    bool bagIsFull(const PlayerState& p) const;
    void bagFullNotice(PlayerState& p);
    bool nearTerminal(const PlayerState& p) const;

    // ---- Pickups, items and closets (game/pickups.cpp) ------------------------------------------
    void takePickup(PlayerState& p, Pickup& pickup);
    // source: kFrom*, passed on in the ItemReceived event.
    bool giveItem(PlayerState& p, const Item& item, uint8_t source, Vec2 position);
    bool giveGear(PlayerState& p, const GearItem& gear, uint8_t source, Vec2 position);
    Pickup& spawnPickup(uint8_t kind, uint8_t sub, Vec2 position, bool timed);
    void dropItem(const Item& item, Vec2 position, bool timed);
    void addCoinsToAll(int32_t amount);
    void openCloset(PlayerState& p, int32_t closetIndex);

    // ---- Props, spills and mines (game/props.cpp) -----------------------------------------------
    void damageProp(int32_t propIndex, float amount);
    void startSpill(int32_t room, Vec2 origin, uint8_t kind);
    void updateSpills();
    void updateMines();

    // ---- Enemies: creation, the level's population, waves and waking (game/enemies.cpp) ---------
    Enemy createEnemy(uint8_t kind, Vec2 position, int32_t room, float progress, uint8_t variant);
    Enemy& spawnEnemy(uint8_t kind, Vec2 position, int32_t room, float progress, uint8_t variant);
    float enemyDamageScale(float progress) const;
    void placeLevelEnemies();
    bool randomRoomFloor(int32_t room, float minDistance, Vec2& out);
    uint8_t rollEnemyKind(float progress);
    int32_t spawnWave(int32_t room, bool midLevel);
    void updateRoomWaves();
    void wakeEnemy(Enemy& e);
    void wakeRoom(int32_t room);
    // A sleeper that is roused wakes its whole room; one outside every room wakes alone.
    void wakeWithRoom(Enemy& e);

    // ---- Enemy behaviour (game/enemy_behaviour.cpp) ---------------------------------------------
    void updateEnemies();
    void updateEnemy(Enemy& e);

    // ---- Enemy damage, death and loot (game/enemy_damage.cpp) -----------------------------------
    void damageEnemy(Enemy& e, float amount, uint16_t attacker);
    void killEnemy(Enemy& e, uint16_t killer, bool rewards);
    void dropEnemyLoot(Enemy& e);
    void dropEnemyItems(Enemy& e);

    // ---- Enemy movement, steering and contacts (game/enemy_movement.cpp) ------------------------
    void rebuildEnemyGrid();
    void refreshDistanceField();
    Vec2 distanceFieldDir(Vec2 position) const;
    Vec2 steerToward(const Enemy& e, const PlayerState& target) const;
    bool moveEnemy(Enemy& e, Vec2 desired, float responsiveness);
    bool pushEnemyOutOfPlayers(Enemy& e);
    void resolveEnemyContacts();
    PlayerState* findEnemyTarget(Vec2 position, float range, int32_t room);
    // Runs the strafe timer down; when it runs out the strafe turns round for base + spread * u
    // seconds, u drawn in [0, 1).
    void advanceStrafe(Enemy& e, float base, float spread);
    void keepRange(Enemy& e, const PlayerState& target, float distance, Vec2 toTarget, bool lineOfSight,
                   float range, float speed);
    void enemyShoot(Enemy& e, float angle, uint8_t kind, float speed, float damage, float lifetime,
                    bool withEvent);
    // A body blow: the target takes amount when it is nearer than reach and the enemy's contact
    // cool-down has run out, which then starts again at cooldown seconds.
    void enemyContact(Enemy& e, PlayerState& target, float distance, float reach, float amount, float cooldown);

    // ---- Bosses (game/bosses.cpp) ---------------------------------------------------------------
    void updateBoss(Enemy& e, PlayerState& target, float distance);
    void startBossAttack(Enemy& e);
    void endBossAttack(Enemy& e);
    void checkBossLeash();
    void resetBoss(Enemy& e);
    void bossKilled(Enemy& e, uint16_t killer);

    // ---- Level hazards (game/hazards.cpp) -------------------------------------------------------
    void setHazardTimer(int32_t slot, float value);
    void updateHazards();
    // Starts a hazard of the kind in its warning phase; its index in `hazards`, or -1 when the
    // kind is refused now (nobody to strike, no room for it, or an excluding hazard runs).
    int32_t startHazard(uint8_t kind);
    void updateHazard(Hazard& h);
    void hazardStrike(Hazard& h);
    void applyWheelPrize(uint8_t prize);
    void blastEnemies(Vec2 centre, float searchRadius, float falloffRadius);
    bool portalSpotFree(Vec2 position) const;

    // ---- Powerup offers and action slots (game/powerup_offers.cpp) ------------------------------
    void dropOrb(Vec2 position, uint8_t tier);
    void offerPowerups(PlayerState& p, uint8_t sourceTier);
    bool takePowerupChoice(PlayerState& p, PowerupChoice choice);
    void nextPowerupOffer(PlayerState& p);
    void useAction(PlayerState& p, uint8_t slot);
    bool useRoleSkill(PlayerState& p);
    bool useActivePowerup(PlayerState& p, uint8_t index, float strength);
    void tickActionTimers(PlayerState& p);

    // ---- State -------------------------------------------------------------------------------
    uint32_t loopCount = 0;
    uint8_t bagDropped = 0;
    WorldConfig config;
    TileMap map;
    Pcg32 rng;
    int32_t level = 1;
    uint32_t levelsStarted = 0;
    uint32_t tick = 0;
    uint8_t levelState = 0;  // 0 playing, 1 cleared
    float levelTimer = 0.0f;
    int32_t savePoint = 0;
    std::array<uint16_t, 2> bossIds{};  // level boss, secret boss
    std::vector<PlayerState> players;   // in joining order
    std::vector<Enemy> enemies;
    std::vector<Projectile> projectiles;
    std::vector<Pickup> pickups;
    std::vector<AreaStrike> strikes;
    std::vector<Spill> spills;
    std::vector<Mine> mines;
    std::vector<Closet> closets;  // one per closet position of the map, same order
    std::vector<Hazard> hazards;
    uint16_t leaderId = 0;
    std::vector<RoomCounter> roomCounters;  // one per room of the map
    std::vector<float> propHealth;          // one per prop of the map
    std::vector<GameEvent> events;          // notifications of the current step

    // Hazard schedule.
    std::array<float, 2> hazardTimers{-1.0f, -1.0f};  // negative: the slot is off
    uint16_t nextHazardId = 1;
    uint32_t hazardTicks = 0;

    // Distance field toward the players, one value per map cell (0xFFFF unreached), and its queue.
    std::vector<uint16_t> distanceField;
    std::vector<int32_t> distanceQueue;

    // Enemy grid: buckets of 96 units holding enemy indices; the list of non-empty buckets lets a
    // rebuild clear only those.
    std::vector<std::vector<int32_t>> enemyGrid;
    std::vector<int32_t> enemyGridUsed;
    int32_t enemyGridColumns = 0;
    int32_t enemyGridRows = 0;

    std::vector<Enemy> pendingEnemies;       // created during a step, appended at its end
    std::vector<ObstacleCircle> obstacles;   // scratch of the player movement
    std::vector<PendingExplosion> explosions;
    uint16_t nextPlayerId = 1;
    uint16_t nextEnemyId = 1;
    uint16_t nextProjectileId = 1;
    uint16_t nextPickupId = 1;
    uint16_t nextStrikeId = 1;
    std::array<float, 2> bossIdle{};
    uint8_t critHit = 0;
    float leadTime = 0.0f;
    float leadHold = 0.0f;
    uint16_t leadCandidate = 0;

private:
    // One step's share of a player's input queue: consumes up to two inputs and moves the player.
    // Returns whether the class ability button was pressed by a consumed input. (game/movement.cpp)
    bool consumeInputs(PlayerState& p);
    // (game/step.cpp)
    void loopBackToFirstLevel();
    void compactLists();
    // (game/abilities.cpp)
    void respawnPlayer(PlayerState& p, int32_t index);
    void chooseBeamTarget(PlayerState& healer);
};
