/*
 * Turns a World into one 64-bit fingerprint by feeding each record's fields, one at a time, into a
 * Digest in a fixed order. Each record type has its own addToDigest overload, and the larger ones
 * call the smaller ones: World walks its lists of players, enemies and the rest; PlayerState calls
 * down to MoveState, PlayerInput, GearItem and Item. The anonymous helpers decide how a list is
 * framed: vectors get a length in front and arrays do not. worldDigest starts a fresh Digest, so
 * its result depends on the World alone.
 */
#include "world_digest.h"

namespace testing_support {

namespace {

// x goes in before y, and the FNV mixing depends on order, so (1,2) and (2,1) give different
// digests. Floats go in by their bits, so 0.0 and -0.0 differ too.
void addVec(Digest& d, Vec2 v) {
    d.add(v.x);
    d.add(v.y);
}

// For lists whose elements are records, each element goes through its own addToDigest overload.
template <typename T>
void addList(Digest& d, const std::vector<T>& list) {
    // The count comes first so that where one list ends and the next begins changes the digest:
    // [a,b] then [c] differs from [a] then [b,c], which would otherwise feed the same bytes. It is
    // widened to uint64_t so that it is always eight bytes, whatever the width of size_t.
    d.add<uint64_t>(list.size());
    for (const T& item : list) addToDigest(d, item);
}

// For lists of plain values: each element goes through Digest::add, which requires a trivially
// copyable type and hashes its bytes.
template <typename T>
void addPlainList(Digest& d, const std::vector<T>& list) {
    d.add<uint64_t>(list.size());
    for (const T& item : list) d.add(item);
}

// There is no count here because N is fixed by the type, so two arrays of one type always have the
// same length.
template <typename T, size_t N>
void addArray(Digest& d, const std::array<T, N>& a) {
    for (const T& v : a) d.add(v);
}

}  // namespace

// Used both for a player's lastInput and for each input in the player's queue.
void addToDigest(Digest& d, const PlayerInput& in) {
    d.add(in.sequence);
    d.add(in.moveX);
    d.add(in.moveY);
    d.add(in.aim);
    d.add(in.buttons);
    d.add(in.choice);
    d.add(in.aimDistance);
    d.add(in.beamTarget);
}

void addToDigest(Digest& d, const GameEvent& e) {
    d.add(e.type);
    d.add(e.x);
    d.add(e.y);
    d.add(e.value);
    d.add(e.a);
    d.add(e.b);
}

void addToDigest(Digest& d, const MoveState& m) {
    addVec(d, m.position);
    addVec(d, m.dashDirection);
    d.add(m.dashTime);
    d.add(m.dashCooldown);
    d.add(m.prevButtons);
    addVec(d, m.drift);
}

void addToDigest(Digest& d, const GearItem& g) {
    d.add(g.slot);
    d.add(g.quality);
    d.add(g.role);
    d.add(g.level);
    d.add(g.affix);
    d.add(g.issued);
}

// Every field is hashed whatever the kind, so fields that the kind does not use still count.
void addToDigest(Digest& d, const Item& item) {
    d.add(item.kind);
    addToDigest(d, item.gear);
    d.add(item.bag.size);
    d.add(item.bag.rarity);
    d.add(item.supplyType);
    d.add(item.supplyCount);
}

void addToDigest(Digest& d, const PlayerState& p) {
    d.add(p.id);
    d.add(p.name);
    d.add(p.colour);
    d.add(p.role);
    d.add(p.wantedRole);
    d.add(p.abilityRecharge);
    d.add(p.abilityTime);
    d.add(p.beamTarget);
    d.add(p.healSource);
    d.add(p.healLock);
    d.add(p.healBeamLock);
    d.add(p.shieldSource);
    d.add(p.shieldLock);
    d.add(p.shieldBeamLock);
    d.add(p.energy);
    d.add(p.energyIdle);
    d.add(p.drained);
    d.add(p.guard);
    d.add(p.exhausted);
    d.add(p.alive);
    d.add(p.invincible);
    d.add(p.freeAmmo);
    // The cast picks the MoveState overload for the base part. Without it, the call would resolve
    // to this PlayerState overload again.
    addToDigest(d, static_cast<const MoveState&>(p));
    d.add(p.aim);
    d.add(p.health);
    d.add(p.shield);
    d.add(p.weapon);
    d.add(p.weapons);
    addArray(d, p.ammo);
    d.add(p.fireCooldown);
    d.add(p.spawnGuard);
    d.add(p.respawnTime);
    addArray(d, p.buffs);
    addArray(d, p.statUps);
    d.add(p.score);
    d.add(p.scoreCarry);
    d.add(p.kills);
    d.add(p.deaths);
    addToDigest(d, p.lastInput);
    d.add(p.lastSequence);
    addList(d, p.inputs);
    d.add(p.inputCredit);
    d.add(p.idleSteps);
    d.add(p.room);
    for (const GearItem& g : p.gear) addToDigest(d, g);
    d.add(p.bag.size);
    d.add(p.bag.rarity);
    addList(d, p.items);
    d.add(p.gearStats.health);
    d.add(p.gearStats.shield);
    d.add(p.gearStats.armour);
    d.add(p.gearStats.power);
    d.add(p.gearStats.crit);
    d.add(p.gearStats.energy);
    d.add(p.gearStats.speed);
    d.add(p.coins);
    d.add(p.bagFullNotice);
    d.add(p.boughtOffers);
    d.add(p.autoLoot);
    addArray(d, p.debuffs);
    d.add(p.skillRecharge);
    addArray(d, p.actionPowerups);
    addArray(d, p.actionRecharge);
    d.add(p.rationTime);
    d.add(p.rationRate);
    d.add(p.cellTime);
    d.add(p.portalCooldown);
    // Each entry goes in field by field rather than as a whole struct, which keeps padding bytes
    // out of the digest.
    for (const PowerupLevel& pl : p.powerups) {
        d.add(pl.tier);
        d.add(pl.level);
    }
    for (const PowerupChoice& c : p.offer) {
        d.add(c.powerup);
        d.add(c.tier);
        d.add(c.level);
    }
    // queuedOffers holds plain values, so it goes through addPlainList and needs a trivially
    // copyable element type.
    addPlainList(d, p.queuedOffers);
}

void addToDigest(Digest& d, const Enemy& e) {
    d.add(e.id);
    d.add(e.kind);
    d.add(e.variant);
    d.add(e.secret);
    d.add(e.summoned);
    d.add(e.awake);
    d.add(e.dead);
    d.add(e.attackPose);
    d.add(e.enraged);
    addVec(d, e.position);
    addVec(d, e.velocity);
    addVec(d, e.home);
    addVec(d, e.dashDir);
    d.add(e.facing);
    d.add(e.radius);
    d.add(e.health);
    d.add(e.maxHealth);
    d.add(e.baseMaxHealth);
    d.add(e.shield);
    d.add(e.maxShield);
    d.add(e.baseMaxShield);
    d.add(e.shieldDelay);
    d.add(e.damageScale);
    d.add(e.materialiseTime);
    d.add(e.stunTime);
    d.add(e.room);
    addArray(d, e.buffTime);
    d.add(e.attackCooldown);
    d.add(e.contactCooldown);
    d.add(e.actionTime);
    d.add(e.strafeTime);
    d.add(e.lostTime);
    d.add(e.spinAngle);
    d.add(e.strafeSign);
    d.add(e.actionState);
    d.add(e.burstLeft);
    d.add(e.bossAttack);
    d.add(e.bossAttackCount);
    d.add(e.healTarget);
    d.add(e.lastHitBy);
}

void addToDigest(Digest& d, const Projectile& p) {
    d.add(p.id);
    d.add(p.kind);
    d.add(p.team);
    d.add(p.done);
    addVec(d, p.position);
    addVec(d, p.velocity);
    d.add(p.life);
    d.add(p.damage);
    d.add(p.owner);
    d.add(p.bounces);
    d.add(p.crit);
    d.add(p.hits);
    addArray(d, p.hitIds);
}

void addToDigest(Digest& d, const Pickup& p) {
    d.add(p.id);
    d.add(p.kind);
    d.add(p.sub);
    d.add(p.code);
    d.add(p.dropper);
    d.add(p.delay);
    addVec(d, p.position);
    d.add(p.life);
    d.add(p.timed);
    d.add(p.spent);
    addPlainList(d, p.takers);
}

void addToDigest(Digest& d, const Mine& m) {
    d.add(m.id);
    addVec(d, m.position);
    d.add(m.fuse);
    d.add(m.exploded);
}

void addToDigest(Digest& d, const Closet& c) {
    d.add(c.trapped);
    d.add(c.trap);
    d.add(c.sprung);
    addPlainList(d, c.openers);
}

void addToDigest(Digest& d, const Spill& s) {
    d.add(s.kind);
    d.add(s.room);
    addVec(d, s.origin);
    d.add(s.elapsed);
    d.add(s.duration);
    d.add(s.tick);
}

void addToDigest(Digest& d, const Hazard& h) {
    d.add(h.id);
    d.add(h.kind);
    d.add(h.phase);
    d.add(h.prize);
    d.add(h.room);
    addVec(d, h.position);
    d.add(h.angle);
    d.add(h.timeLeft);
    d.add(h.phaseLength);
    d.add(h.done);
}

void addToDigest(Digest& d, const AreaStrike& s) {
    d.add(s.id);
    d.add(s.kind);
    addVec(d, s.position);
    d.add(s.radius);
    d.add(s.fuse);
    d.add(s.duration);
    d.add(s.damage);
    d.add(s.owner);
    d.add(s.done);
}

void addToDigest(Digest& d, const PendingExplosion& e) {
    addVec(d, e.position);
    d.add(e.radius);
    d.add(e.damage);
    d.add(e.delay);
    d.add(e.side);
    d.add(e.owner);
}

void addToDigest(Digest& d, const RoomCounter& r) {
    d.add(r.entered);
    d.add(r.wavesLeft);
    d.add(r.lastWave);
    d.add(r.alive);
    d.add(r.waveTimer);
}

// The order of these calls is part of the digest. Moving a line, or adding a field anywhere,
// changes every recorded value, even when no state has changed.
void addToDigest(Digest& d, const World& w) {
    d.add(w.loopCount);
    d.add(w.bagDropped);
    d.add(w.config.runSeed);
    d.add(w.config.startLevel);
    d.add(w.config.clearDelay);
    d.add(w.config.hazardsOn);
    d.add(w.config.bagPrices);
    d.add(w.config.options.alwaysSecret);
    d.add(w.config.options.neverSecret);
    // The map's own digest covers its layout; the prop presence flags change during play.
    d.add(w.map.hash());
    d.add(w.map.seed);
    d.add(w.map.level);
    addPlainList(d, w.map.propAlive);
    // Both words of the generator are hashed, so two worlds with the same seed but generators at
    // different points give different digests.
    d.add(w.rng.state);
    d.add(w.rng.inc);
    d.add(w.level);
    d.add(w.levelsStarted);
    d.add(w.tick);
    d.add(w.levelState);
    d.add(w.levelTimer);
    d.add(w.savePoint);
    addArray(d, w.bossIds);
    addList(d, w.players);
    addList(d, w.enemies);
    addList(d, w.projectiles);
    addList(d, w.pickups);
    addList(d, w.strikes);
    addList(d, w.spills);
    addList(d, w.mines);
    addList(d, w.closets);
    addList(d, w.hazards);
    d.add(w.leaderId);
    addList(d, w.roomCounters);
    addPlainList(d, w.propHealth);
    // Events are hashed as well, so two worlds that differ only in what they reported this tick
    // still differ.
    addList(d, w.events);
    addArray(d, w.hazardTimers);
    d.add(w.nextHazardId);
    d.add(w.hazardTicks);
    addPlainList(d, w.distanceField);
    addList(d, w.pendingEnemies);
    addList(d, w.explosions);
    d.add(w.nextPlayerId);
    d.add(w.nextEnemyId);
    d.add(w.nextProjectileId);
    d.add(w.nextPickupId);
    d.add(w.nextStrikeId);
    addArray(d, w.bossIdle);
    d.add(w.critHit);
    d.add(w.leadTime);
    d.add(w.leadHold);
    d.add(w.leadCandidate);
}

// Each call starts from the FNV offset basis. Calling it twice on an unchanged World gives the
// same value.
uint64_t worldDigest(const World& w) {
    Digest d;
    addToDigest(d, w);
    return d.value();
}

}  // namespace testing_support
