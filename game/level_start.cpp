#include <algorithm>
#include <cmath>
#include <utility>

#include "game/content.h"
#include "game/world.h"

void World::startLevel(int32_t n) {
    level = std::clamp(n, 1, 10);
    levelsStarted += 1;

    // The map depends only on the run seed and the level number, so a level looks the same
    // however the run reached it.
    const uint32_t levelSeed = mixSeed(config.runSeed, static_cast<uint32_t>(level));
    TileMap levelMap = generateLevel(levelSeed, level, config.options);

    // The level's play, unlike its map, also depends on how many levels were started before.
    const uint32_t playSeed = mixSeed(config.runSeed, static_cast<uint32_t>(level) - 0x5A5B0000u);
    rng.seed(playSeed, levelsStarted);

    resetLevel(std::move(levelMap));

    // Both draws are made on every level, level 1 included, so the draws that follow see the
    // same generator state for the same number of closets.
    const uint32_t trapChance = level < 2 ? 0u : static_cast<uint32_t>(std::min(level * 10, 60));
    for (Closet& closet : closets) {
        const uint32_t trapRoll = rng.next();
        closet.trapped = trapRoll % 100u < trapChance ? 1 : 0;
        const uint32_t kindRoll = rng.next();
        closet.trap = kindRoll % 100u >= 50u ? kTrapDebuff : kTrapExplosive;
    }

    for (PlayerState& p : players) p.boughtOffers = 0;

    setHazardTimer(0, -1.0f);
    setHazardTimer(1, -1.0f);

    placeLevelEnemies();

    for (size_t i = 0; i < players.size(); ++i) {
        PlayerState& p = players[i];
        p.alive = 1;
        p.health = p.maxHealth();
        p.position = respawnPoint(static_cast<int32_t>(i));
        p.dashDirection = Vec2{};
        p.dashTime = 0.0f;
        p.dashCooldown = 0.0f;
        p.prevButtons = 0;
        p.drift = Vec2{};
        p.fireCooldown = 0.0f;
        p.spawnGuard = 2.5f;
        p.respawnTime = 0.0f;
        p.abilityRecharge = 0.0f;
        p.abilityTime = 0.0f;
        p.energy = 100.0f;
        p.drained = 0.0f;
        p.exhausted = 0;
        p.inputs.clear();
        p.room = -1;
        p.skillRecharge = 0.0f;
        p.actionRecharge = {0.0f, 0.0f};
        p.rationTime = 0.0f;
        p.cellTime = 0.0f;
        p.portalCooldown = 0.0f;
    }

    rebuildEnemyGrid();
    refreshDistanceField();
}

void World::resetLevel(TileMap levelMap) {
    map = std::move(levelMap);
    level = map.level;

    enemies.clear();
    pendingEnemies.clear();
    projectiles.clear();
    pickups.clear();
    strikes.clear();
    spills.clear();
    explosions.clear();
    events.clear();
    nextEnemyId = 1;
    nextProjectileId = 1;
    nextPickupId = 1;
    nextStrikeId = 1;

    propHealth.clear();
    propHealth.reserve(map.props.size());
    for (const Prop& prop : map.props) propHealth.push_back(propInfo(prop.kind).health);

    roomCounters.assign(map.rooms.size(), RoomCounter{});

    levelTimer = 0.0f;
    savePoint = 0;
    levelState = 0;
    bagDropped = 0;
    bossIds = {0, 0};
    bossIdle = {0.0f, 0.0f};

    // Buckets of 96 units with one spare row and column, so positions on the map's far edge
    // still land in a bucket.
    enemyGridColumns = (map.width * kTileSize + 95) / 96 + 1;
    enemyGridRows = (map.height * kTileSize + 95) / 96 + 1;
    enemyGrid.assign(static_cast<size_t>(enemyGridColumns) * static_cast<size_t>(enemyGridRows), {});
    enemyGridUsed.clear();

    for (const MapPickup& mp : map.pickups) spawnPickup(mp.kind, mp.amount, Vec2{mp.x, mp.y}, false);

    mines.clear();
    for (size_t i = 0; i < map.mines.size(); ++i) {
        Mine mine;
        mine.id = static_cast<uint16_t>(i + 1);
        mine.position = map.mines[i];
        mines.push_back(mine);
    }

    closets.assign(map.closets.size(), Closet{});

    hazards.clear();
    hazardTimers = {-1.0f, -1.0f};
    nextHazardId = 1;
    hazardTicks = 0;
}

Vec2 World::respawnPoint(int32_t playerNumber) const {
    Vec2 base{};
    if (!map.savePoints.empty()) {
        const int32_t last = static_cast<int32_t>(map.savePoints.size()) - 1;
        const MapPoint& sp = map.savePoints[static_cast<size_t>(std::clamp(savePoint, 0, last))];
        base = Vec2{sp.x, sp.y};
    } else if (!map.rooms.empty()) {
        const Room& start = map.rooms[0];
        base.x = (static_cast<float>(start.x) + static_cast<float>(start.w) * 0.5f) * kTileSizeF;
        base.y = (static_cast<float>(start.y) + static_cast<float>(start.h) * 0.5f) * kTileSizeF;
    }
    if (playerNumber <= 0) return base;

    // A golden-angle spiral keeps several players at one point from standing on each other.
    const float angle = static_cast<float>(playerNumber) * 2.399f;
    const float distance = 26.0f + static_cast<float>(playerNumber % 4) * 6.0f;
    const Vec2 delta{std::cos(angle) * distance, std::sin(angle) * distance};
    return map.moveCircle(base, delta, kPlayerRadius);
}
