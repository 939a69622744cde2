#include <algorithm>

#include "game/world.h"

namespace {

void countDown(float& timer) { timer = std::max(timer - kStepSeconds, 0.0f); }

}  // namespace

// The order of the stages is part of the game: later stages see what earlier ones did in the
// same step (a projectile's victim no longer acts, a barrel's blast is counted down at once).
void World::step() {
    const float dt = kStepSeconds;
    tick += 1;

    rebuildEnemyGrid();

    for (PlayerState& p : players) {
        countDown(p.healLock);
        countDown(p.healBeamLock);
        countDown(p.shieldLock);
        countDown(p.shieldBeamLock);
        countDown(p.drained);
        countDown(p.guard);
        normalizeWeapons(p);
    }

    for (size_t i = 0; i < players.size(); ++i) updatePlayer(players[i]);

    if (tick % 8u == 1u) refreshDistanceField();

    updateRoomWaves();
    updateEnemies();
    resolveEnemyContacts();

    updateProjectiles();
    updateStrikes();

    updateMines();

    updateExplosions();

    updateSpills();
    updateHazards();
    updateLeader();

    for (Pickup& pickup : pickups) {
        // The drop delay is not held at 0: only its sign is ever read.
        if (pickup.delay > 0.0f) pickup.delay -= dt;
        if (pickup.timed && !pickup.spent) {
            pickup.life -= dt;
            if (pickup.life <= 0.0f) pickup.spent = 1;
        }
    }

    checkBossLeash();

    compactLists();

    if (levelState == 1) {
        levelTimer -= dt;
        if (levelTimer <= 0.0f) {
            if (level >= 10) {
                loopBackToFirstLevel();
            } else {
                startLevel(level + 1);
            }
        }
    }
}

void World::compactLists() {
    std::erase_if(enemies, [](const Enemy& e) { return e.dead != 0; });
    std::erase_if(projectiles, [](const Projectile& p) { return p.done != 0; });
    std::erase_if(pickups, [](const Pickup& p) { return p.spent != 0; });
    std::erase_if(strikes, [](const AreaStrike& s) { return s.done != 0; });
    std::erase_if(mines, [](const Mine& m) { return m.exploded != 0; });
    // Enemies made during the step join only now, so they take part in the grid, the contacts
    // and the projectile tests from the next step on.
    enemies.insert(enemies.end(), pendingEnemies.begin(), pendingEnemies.end());
    pendingEnemies.clear();
}

void World::loopBackToFirstLevel() {
    loopCount += 1;
    // A new lap starts from level-1 strength: gear, powerups and weapons shrink back, while
    // coins, bag contents, scores and the worn bag are kept.
    for (PlayerState& p : players) {
        for (GearItem& g : p.gear) {
            if (g.level != 0) g.level = 1;
        }
        for (Item& item : p.items) {
            if (item.kind == kItemGear) item.gear.level = 1;
        }
        for (PowerupLevel& pl : p.powerups) {
            if (pl.level != 0) pl.level = 1;
        }
        p.statUps = {};
        p.weapon = 0;
        p.weapons = 1;
        p.ammo = {};
        refreshStats(p);
    }
    startLevel(1);
    for (PlayerState& p : players) {
        p.health = p.maxHealth();
        p.shield = p.maxShield();
    }
    pushEvent(EventType::RunLooped, respawnPoint(0), 0.0f, static_cast<uint16_t>(loopCount & 0xFFFFu), 0);
}
