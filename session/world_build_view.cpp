// World::buildView: what one player may know of the World, copied into a PlayerView. It lives with
// the view records rather than with the simulation: the simulation never reads a view, and
// keeping the view code here keeps game/ free of it.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/loot.h"
#include "game/powerups.h"
#include "game/world.h"
#include "session/player_view.h"
#include "session/view_builder.h"

namespace vxm {

namespace {

// Compares squared distances so no square root is needed, and the test is inclusive: a point
// exactly on the circle counts as within.
bool within(Vec2 p, Vec2 centre, float radiusSquared) {
    const float dx = p.x - centre.x;
    const float dy = p.y - centre.y;
    return dx * dx + dy * dy <= radiusSquared;
}

// A clamped 0-1 fraction for the boss bar. A boss without a maximum shows an empty bar instead of
// the NaN that the division would give (a client refuses a view that carries one).
float barFraction(float value, float maximum) {
    // Written as a negated comparison so that a NaN maximum also gives 0, as NaN > 0 is false;
    // past that, value 150 of maximum 100 clamps to 1.
    if (!(maximum > 0.0f)) return 0.0f;
    return std::clamp(value / maximum, 0.0f, 1.0f);
}

// Movement speed multiplier as the HUD shows it. The grouping is fixed so that the number is the
// same in every build; it may differ in the last bit from the multiplier that movement uses.
float viewSpeedFactor(const PlayerState& p) {
    // Worked example: two speed stat-ups with haste give (1 + 0.12) * 1.3 = 1.456, before the role
    // factor.
    const float t = (1.0f + 0.06f * static_cast<float>(p.statUps[kStatSpeed])) *
                    (p.buffs[kBuffHaste] > 0.0f ? 1.3f : 1.0f) * roleInfo(p.role).speedFactor;
    const float swift = 1.0f + p.powerupBonusOf(kPowerupSwiftness);
    // Gear speed scales the stat part first, then slowing and swiftness multiply; gear 0.1, t = 1,
    // slowed and no swiftness give 1.1 * 0.72 = 0.792.
    return ((1.0f + p.gearStats.speed) * t) * (p.debuffs[kDebuffSlowed] > 0.0f ? 0.72f : 1.0f) * swift;
}

void fillOwn(const PlayerState& p, OwnPlayer& own) {
    own.alive = p.alive ? 1 : 0;
    // Assigns only the MoveState base of the player, so own.movement holds exactly the movement
    // fields and none of the rest of PlayerState.
    own.movement = static_cast<const MoveState&>(p);
    own.aim = p.aim;
    own.health = p.health;
    own.maxHealth = p.maxHealth();
    own.shield = p.shield;
    own.maxShield = p.maxShield();
    own.weapon = p.weapon;
    own.weapons = p.weapons;
    own.ammo = p.ammo;
    own.buffs = p.buffs;
    own.statUps = p.statUps;
    own.respawnTime = p.respawnTime;
    own.spawnGuard = p.spawnGuard;
    own.score = static_cast<uint32_t>(p.score);
    own.kills = p.kills;
    own.deaths = p.deaths;
    own.lastSequence = p.lastSequence;
    own.role = p.role;
    own.abilityRecharge = p.abilityRecharge;
    own.abilityTime = p.abilityTime;
    own.energy = p.energy;
    own.drained = p.drained;
    own.speedFactor = viewSpeedFactor(p);
    own.coins = p.coins;
    own.boughtOffers = p.boughtOffers;
    for (size_t i = 0; i < own.gear.size(); ++i) own.gear[i] = gearCode(p.gear[i]);
    own.bagCode = bagCode(p.bag);
    uint32_t supplies[2] = {0, 0};
    own.items.reserve(p.items.size());
    for (const Item& item : p.items) {
        own.items.push_back(item.code());
        // Only supply types 0 and 1 are summed, which keeps the index inside supplies; any other
        // supply type is skipped.
        if (item.kind == kItemSupplies && item.supplyType < 2) supplies[item.supplyType] += item.supplyCount;
    }
    // Totals above 65535 are capped rather than wrapping in the 16-bit field: 70000 rations show
    // as 65535.
    own.rations = static_cast<uint16_t>(std::min<uint32_t>(supplies[kSupplyRation], 65535));
    own.cells = static_cast<uint16_t>(std::min<uint32_t>(supplies[kSupplyCell], 65535));
    own.debuffs = p.debuffs;
    own.skillRecharge = p.skillRecharge;
    own.actionPowerups = p.actionPowerups;
    own.actionRecharge = p.actionRecharge;
    own.rationTime = p.rationTime;
    own.cellTime = p.cellTime;
    own.powerups = p.powerups;
    own.offer = p.offer;
    // The queue length is capped at 255 to fit the byte.
    own.queuedOffers = static_cast<uint8_t>(std::min<size_t>(p.queuedOffers.size(), 255));
}

ViewPlayer makeViewPlayer(const PlayerState& p) {
    ViewPlayer v;
    v.id = p.id;
    v.position = p.position;
    v.aim = p.aim;
    v.health = fraction255(p.health, p.maxHealth());
    v.shield = fraction255(p.shield, p.maxShield());
    v.weapon = p.weapon;
    const bool alive = p.alive != 0;
    // Every role but Dps counts as support; only support players carry the exhausted flag and a
    // nonzero energy bar.
    const bool support = p.role != static_cast<uint8_t>(Role::Dps);
    uint16_t flags = 0;
    if (alive) flags |= kPlayerAlive;
    if (p.dashTime > 0.0f) flags |= kPlayerDashing;
    if (p.spawnGuard > 0.0f) flags |= kPlayerSpawnGuard;
    // Firing needs a live player, so a dead player's last held fire button does not show.
    if (alive && (p.lastInput.buttons & kButtonFire) != 0) flags |= kPlayerFiring;
    if (alive && p.abilityTime > 0.0f) flags |= kPlayerAbility;
    if (alive && p.drained > 0.0f) flags |= kPlayerDrained;
    if (alive && p.exhausted != 0 && support) flags |= kPlayerExhausted;
    if (alive && p.rationTime > 0.0f) flags |= kPlayerRation;
    if (alive && p.guard > 0.0f) flags |= kPlayerGuard;
    v.flags = flags;
    for (size_t i = 0; i < p.buffs.size(); ++i) {
        // Bit i is set for each buff whose timer is still above zero.
        if (p.buffs[i] > 0.0f) v.buffs = static_cast<uint8_t>(v.buffs | (1u << i));
    }
    v.colour = p.colour;
    v.role = p.role;
    // The beam target is sent only for a live Healer with the ability running; otherwise it is 0.
    const bool beaming = alive && p.role == static_cast<uint8_t>(Role::Healer) && p.abilityTime > 0.0f;
    v.beamTarget = beaming ? p.beamTarget : 0;
    v.energy = support ? fraction255(p.energy, 100.0f) : 0;
    for (size_t i = 0; i < v.gear.size(); ++i) v.gear[i] = gearCode(p.gear[i]);
    v.bagCode = bagCode(p.bag);
    return v;
}

ViewEnemy makeViewEnemy(const Enemy& e) {
    ViewEnemy v;
    v.id = e.id;
    v.kind = e.kind;
    v.variant = e.variant;
    v.position = e.position;
    v.facing = e.facing;
    v.health = fraction255(e.health, e.maxHealth);
    v.shield = fraction255(e.shield, e.maxShield);
    for (size_t i = 0; i < e.buffTime.size(); ++i) {
        if (e.buffTime[i] > 0.0f) v.buffs = static_cast<uint8_t>(v.buffs | (1u << i));
    }
    uint8_t flags = 0;
    if (e.awake) flags |= kEnemyAwake;
    if (e.materialiseTime > 0.0f) flags |= kEnemyMaterialising;
    if (e.attackPose) flags |= kEnemyAttackPose;
    if (e.enraged) flags |= kEnemyEnraged;
    if (e.secret) flags |= kEnemySecret;
    if (e.stunTime > 0.0f) flags |= kEnemyStunned;
    v.flags = flags;
    v.healTarget = e.healTarget;
    return v;
}

}  // namespace

}  // namespace vxm

void World::buildView(uint16_t playerId, vxm::PlayerView& out, float radius) const {
    using namespace vxm;
    // Reset comes first because the lists below are appended to, and out may be a view filled by
    // an earlier call.
    out.reset();

    out.tick = tick;
    out.levelsStarted = levelsStarted;
    out.level = static_cast<uint16_t>(level);
    out.levelState = levelState;
    out.levelTimer = levelTimer;
    out.savePoint = static_cast<uint8_t>(savePoint);
    out.playerId = playerId;

    const PlayerState* viewer = findPlayer(playerId);
    Vec2 centre;
    // With no such player, own keeps its reset values and the radius is measured from respawn
    // point 0 instead.
    if (viewer != nullptr) {
        fillOwn(*viewer, out.own);
        centre = viewer->position;
    } else {
        centre = respawnPoint(0);
    }

    // Only the first 32 closets fit the bitmask; a closet's bit is set when it has sprung or this
    // player is among its openers.
    for (size_t i = 0; i < closets.size() && i < 32; ++i) {
        const Closet& c = closets[i];
        const bool closed =
            c.sprung != 0 || std::find(c.openers.begin(), c.openers.end(), playerId) != c.openers.end();
        if (closed) out.closets |= uint32_t{1} << i;
    }

    out.players.reserve(players.size());
    // Players are sent whatever their distance, unlike the radius-filtered lists below.
    for (const PlayerState& p : players) out.players.push_back(makeViewPlayer(p));

    const float r2 = radius * radius;
    // The bar follows a boss in the viewer's room over any other; failing that, the first one.
    const Enemy* boss = nullptr;
    for (const Enemy& e : enemies) {
        if (e.dead || !within(e.position, centre, r2)) continue;
        out.enemies.push_back(makeViewEnemy(e));
        if (e.kind == kBoss && e.awake) {
            const bool inViewerRoom = viewer != nullptr && e.room == viewer->room;
            // The first awake boss in range is kept unless a later one is in the viewer's room;
            // among several in that room the last one listed wins, and with no viewer the first.
            if (boss == nullptr || inViewerRoom) boss = &e;
        }
    }
    if (boss != nullptr) {
        out.boss.present = 1;
        out.boss.enemyId = boss->id;
        out.boss.variant = boss->variant;
        out.boss.secret = boss->secret;
        out.boss.enraged = boss->enraged;
        // The bar carries clamped float fractions through barFraction, while list entries use
        // fraction255.
        out.boss.health = barFraction(boss->health, boss->maxHealth);
        out.boss.shield = barFraction(boss->shield, boss->maxShield);
    }

    for (const Projectile& p : projectiles) {
        if (p.done || !within(p.position, centre, r2)) continue;
        out.projectiles.push_back({p.id, p.kind, p.position, p.velocity});
    }

    for (const Pickup& p : pickups) {
        if (p.spent || !within(p.position, centre, r2)) continue;
        uint16_t value = p.code;
        // Orbs are reported per viewer: the value becomes 1 if this player is already a taker,
        // else 0, in place of the pickup code.
        if (p.kind == kPickupOrb) {
            const bool taken = std::find(p.takers.begin(), p.takers.end(), playerId) != p.takers.end();
            value = taken ? 1 : 0;
        }
        out.pickups.push_back({p.id, p.kind, p.sub, value, p.position});
    }

    for (const AreaStrike& s : strikes) {
        if (s.done || !within(s.position, centre, r2)) continue;
        out.strikes.push_back({s.id, s.kind, s.position, s.radius, s.fuse, s.duration});
    }

    for (const Mine& m : mines) {
        if (m.exploded || !within(m.position, centre, r2)) continue;
        // The byte is 1 when the fuse is zero or above and 0 when it is negative.
        out.mines.push_back({m.id, m.position, static_cast<uint8_t>(m.fuse >= 0.0f ? 1 : 0)});
    }

    out.leader = leaderId;

    // Spills are sent whole with no radius test, their room narrowed to a byte.
    out.spills.reserve(spills.size());
    for (const Spill& s : spills) {
        out.spills.push_back({s.kind, static_cast<uint8_t>(s.room), s.origin, s.elapsed, s.duration});
    }

    for (const Hazard& h : hazards) {
        // Hazards are copied record and all, skipping only finished ones, with no distance check.
        if (!h.done) out.hazards.push_back(h);
    }
}
