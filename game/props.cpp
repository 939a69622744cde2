// Destructible props, fire and gas spills, and mines.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

void World::damageProp(int32_t index, float amount) {
    if (index < 0 || static_cast<size_t>(index) >= map.props.size()) return;
    const size_t i = static_cast<size_t>(index);
    if (i >= map.propAlive.size() || i >= propHealth.size() || !map.propAlive[i]) return;
    propHealth[i] -= amount;
    if (propHealth[i] > 0.0f) return;

    const Prop prop = map.props[i];
    map.removeProp(index);
    const Vec2 c = cellCentre(prop.col, prop.row);
    pushEvent(EventType::PropDestroyed, c, 0.0f, static_cast<uint16_t>(index), prop.kind);

    if (propInfo(prop.kind).explodes) {
        // The short delay lets a chain of barrels go off one after another rather than all at once.
        queueExplosion(c, 105.0f, 45.0f, kBlastHurtsAll, 0, 0.08f);
    }
    if (prop.kind == kFireCanister || prop.kind == kGasCanister) {
        queueExplosion(c, 70.0f, 22.0f, kBlastHurtsAll, 0, 0.05f);
        const int32_t room = map.roomAt(c);
        if (room >= 0) startSpill(room, c, prop.kind == kFireCanister ? kSpillFire : kSpillGas);
    }
    if (prop.kind == kCrate) {
        const float u1 = rng.nextFloat(0.0f, 1.0f);
        if (u1 < 0.3f) {
            const float u2 = rng.nextFloat(0.0f, 1.0f);
            const uint8_t kind = u2 < 0.5f ? kPickupHealthSmall : (u2 < 0.85f ? kPickupAmmo : kPickupHealthLarge);
            spawnPickup(kind, 0, c, true);
        }
    }
}

void World::startSpill(int32_t room, Vec2 origin, uint8_t kind) {
    const float duration = kind == kSpillFire ? 7.0f : 9.0f;
    if (room < 0 || static_cast<size_t>(room) >= map.rooms.size()) return;
    for (Spill& spill : spills) {
        if (spill.kind != kind || spill.room != room) continue;
        spill.duration = std::max(spill.duration, spill.elapsed + 0.6f * duration);
        return;
    }
    Spill spill{};
    spill.kind = kind;
    spill.room = room;
    spill.origin = origin;
    spill.elapsed = 0.0f;
    spill.duration = duration;
    spill.tick = 0.0f;
    spills.push_back(spill);
    pushEvent(EventType::SpillStarted, origin, 0.0f, kind, static_cast<uint16_t>(room));
}

void World::updateSpills() {
    // Fire can burst a canister and so start a new spill while this loop runs. The loop goes by
    // index and reads the size afresh, so a spill started here gets its first update (and its first
    // strike) in this same pass - as does a spill started earlier in the step by a shot or a blast.
    // No reference into the list is kept across a strike, since a strike may append to it.
    for (size_t i = 0; i < spills.size(); ++i) {
        spills[i].elapsed += kStepSeconds;
        spills[i].tick -= kStepSeconds;
        if (spills[i].tick > 0.0f || spills[i].elapsed >= spills[i].duration) continue;
        spills[i].tick += 0.25f;
        const Spill spill = spills[i];
        const bool fire = spill.kind == kSpillFire;
        const float reach = 380.0f * spill.elapsed + 70.0f;
        const float reachSq = reach * reach;
        auto within = [&](Vec2 p) {
            const float dx = p.x - spill.origin.x;
            const float dy = p.y - spill.origin.y;
            return dx * dx + dy * dy < reachSq;
        };

        for (size_t k = 0; k < players.size(); ++k) {
            PlayerState& p = players[k];
            if (map.roomAt(p.position) != spill.room || !within(p.position)) continue;
            if (fire) {
                damagePlayer(p, 6.75f);
                continue;
            }
            if (!p.alive || p.invincible || p.spawnGuard > 0.0f || levelState == 1) continue;
            // Gas goes past shields and armour; only Bastion's guard softens it.
            const float amount = p.guard > 0.0f ? 1.625f : 3.25f;
            p.health -= amount;
            pushEvent(EventType::PlayerHurt, p.position, amount, 2, p.id);
            if (p.health <= 0.0f) killPlayer(p);
        }

        const float enemyDamage = 0.25f * (fire ? 28.0f : 16.0f);
        for (size_t k = 0; k < enemies.size(); ++k) {
            Enemy& e = enemies[k];
            if (e.dead || e.materialiseTime > 0.0f) continue;
            if (map.roomAt(e.position) != spill.room || !within(e.position)) continue;
            damageEnemy(e, enemyDamage * (e.kind == kBoss ? 0.3f : 1.0f), 0);
        }

        if (fire) {
            const Room& room = map.rooms[static_cast<size_t>(spill.room)];
            const int x0 = room.x, y0 = room.y, w = room.w, h = room.h;
            for (int row = y0; row < y0 + h; ++row) {
                for (int col = x0; col < x0 + w; ++col) {
                    const int16_t prop = map.propAt(col, row);
                    if (prop < 0 || static_cast<size_t>(prop) >= map.props.size()) continue;
                    const uint8_t kind = map.props[static_cast<size_t>(prop)].kind;
                    if (kind != kCrate && kind != kBarrel && kind != kPlant && kind != kFireCanister && kind != kGasCanister) continue;
                    const Vec2 centre = cellCentre(col, row);
                    if (!within(centre)) continue;
                    damageProp(prop, 6.0f);
                }
            }
        }
    }
    spills.erase(std::remove_if(spills.begin(), spills.end(), [](const Spill& s) { return s.elapsed >= s.duration; }),
                 spills.end());
}

void World::updateMines() {
    for (Mine& mine : mines) {
        if (mine.exploded) continue;
        if (mine.fuse < 0.0f) {
            for (const PlayerState& p : players) {
                if (!p.alive) continue;
                const float dx = p.position.x - mine.position.x;
                const float dy = p.position.y - mine.position.y;
                if (dx * dx + dy * dy > 900.0f) continue;
                mine.fuse = 0.5f;
                pushEvent(EventType::MineArmed, mine.position, 0.0f, 0, 0);
                break;
            }
            continue;
        }
        mine.fuse -= kStepSeconds;
        if (mine.fuse > 0.0f) continue;
        mine.exploded = 1;
        queueExplosion(mine.position, 100.0f, 60.0f, kBlastHurtsAll, 0);
    }
}
