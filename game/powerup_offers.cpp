// Powerup orbs and offers, and the five action slots: the role skill, the two active powerups,
// field rations and shield cells.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/world.h"

namespace {

// Offer tier thresholds out of 100 by source tier: tier 0 below the first, tier 1 below the second.
constexpr uint32_t kTierThresholds[3][2] = {{65, 93}, {45, 85}, {15, 65}};

// Powerup 255 lies above every valid index, so the offer and take checks treat this slot as
// holding no choice.
constexpr PowerupChoice kEmptyChoice{255, 0, 1};

// Maps an angle into [-π, π): for example, 3π/2 becomes -π/2. The aim difference is therefore
// measured the short way round.
float wrapAngle(float a) {
    float d = std::fmod(a + kPi, kTwoPi);
    if (d < 0.0f) d += kTwoPi;
    return d - kPi;
}

}  // namespace

void World::dropOrb(Vec2 position, uint8_t tier) {
    // The drop point is first moved out of walls as a 12-unit circle with no displacement.
    spawnPickup(kPickupOrb, tier, map.moveCircle(position, Vec2{0.0f, 0.0f}, 12.0f), false);
}

void World::offerPowerups(PlayerState& p, uint8_t sourceTier) {
    // While an offer is open, new sources wait in a queue of at most 8; further ones are dropped.
    if (p.offer[0].powerup < 9) {
        if (p.queuedOffers.size() < 8) p.queuedOffers.push_back(sourceTier);
        return;
    }
    const bool freeActionSlot = p.actionPowerups[0] == 255 || p.actionPowerups[1] == 255;
    uint8_t candidates[9];
    uint32_t count = 0;
    for (uint8_t i = 0; i < 9; ++i) {
        const PowerupLevel& owned = p.powerups[i];
        // A powerup at level 10 and top tier has nothing left to give, so it is never offered.
        if (owned.level >= 10 && owned.tier >= 2) continue;
        // An active powerup needs a slot to go into unless it is already owned.
        if ((i == kPowerupStunPulse || i == kPowerupArcLightning) && owned.level == 0 && !freeActionSlot) continue;
        candidates[count++] = i;
    }
    // With nothing offerable, every player gets 20 coins per level instead.
    if (count == 0) {
        const int32_t coins = 20 * level;
        addCoinsToAll(coins);
        pushEvent(EventType::CoinsGained, p.position, static_cast<float>(coins), 0, p.id);
        return;
    }
    const uint32_t r = rng.next();
    uint32_t n = 3;
    // From source tiers 0 and 1 the offer size is 1 with 15%, 2 with 35% and 3 with 50%; tier 2
    // and above always offer 3. The number of rng draws depends on these branches, which matters
    // for replaying the same sequence.
    if (sourceTier < 2) n = r % 100u < 15u ? 1 : (r % 100u < 50u ? 2 : 3);
    n = std::min(n, count);
    const uint32_t g = std::min<uint32_t>(sourceTier, 2);
    for (uint32_t k = 0; k < n; ++k) {
        uint32_t j = 0;
        if (count >= 2) j = rng.next() % count;
        const uint8_t index = candidates[j];
        // The chosen candidate is removed by shifting, so one offer never repeats a powerup.
        for (uint32_t m = j; m + 1 < count; ++m) candidates[m] = candidates[m + 1];
        --count;
        const uint32_t t = rng.next() % 100u;
        // The tier roll uses the source tier's threshold row (capped at 2): from source 0 a roll
        // of 70 gives tier 1, because 65 ≤ 70 < 93.
        uint8_t tier = t < kTierThresholds[g][0] ? 0 : (t < kTierThresholds[g][1] ? 1 : 2);
        const PowerupLevel& owned = p.powerups[index];
        tier = std::max(tier, owned.tier);
        int32_t offered = std::min(std::max(level, 1), 10);
        // The level follows the current level, clamped to 1..10; an owned powerup is offered at
        // least one level above its own. For example, owned level 4 on level 2 is offered at level
        // 5.
        if (owned.level != 0) offered = std::min(std::max(owned.level + 1, offered), 10);
        p.offer[k] = PowerupChoice{index, tier, static_cast<uint8_t>(offered)};
    }
    for (uint32_t k = n; k < 3; ++k) p.offer[k] = kEmptyChoice;
    pushEvent(EventType::PowerupOffer, p.position, static_cast<float>(n), sourceTier, p.id);
    if (p.autoLoot) {
        // Bots take the first choice at once and work through their queue the same way.
        takePowerupChoice(p, p.offer[0]);
        nextPowerupOffer(p);
    }
}

// Returns false for an index above 8, which includes the empty choice. Tier and level only ever
// rise, and the level is clamped to 1..10.
bool World::takePowerupChoice(PlayerState& p, PowerupChoice choice) {
    const uint8_t i = choice.powerup;
    if (i > 8) return false;
    PowerupLevel& owned = p.powerups[i];
    const uint8_t oldLevel = owned.level;
    const float oldMaxHealth = p.maxHealth();
    const float oldHealth = p.health;
    const float oldMaxShield = p.maxShield();
    const float oldShield = p.shield;
    owned.tier = std::max(owned.tier, choice.tier);
    owned.level = static_cast<uint8_t>(std::min(std::max<int32_t>(std::max(owned.level, choice.level), 1), 10));
    // A newly gained active powerup takes the first free action slot. offerPowerups only offers
    // one without a free slot if it is already owned.
    if (oldLevel == 0 && (i == kPowerupStunPulse || i == kPowerupArcLightning)) {
        if (p.actionPowerups[0] == 255) {
            p.actionPowerups[0] = i;
        } else if (p.actionPowerups[1] == 255) {
            p.actionPowerups[1] = i;
        }
    }
    // Index 0 is VITALITY and index 5 AEGIS in the powerup table. A raised maximum keeps the old
    // share without lowering current values: 50 of 100 health with a new maximum of 120 becomes
    // 60.
    if (i == 0) {
        // A larger maximum keeps the share of health the player had.
        const float newMax = p.maxHealth();
        p.health = std::min(std::max(p.health, newMax * oldHealth / std::max(oldMaxHealth, 1.0f)), newMax);
    } else if (i == 5) {
        const float newMax = p.maxShield();
        p.shield = std::min(std::max(p.shield, newMax * oldShield / std::max(oldMaxShield, 1.0f)), newMax);
    }
    return true;
}

void World::nextPowerupOffer(PlayerState& p) {
    // The offer is cleared first, so the call below sees no open offer and presents the queued
    // source instead of queueing it again.
    p.offer = {kEmptyChoice, kEmptyChoice, kEmptyChoice};
    if (p.queuedOffers.empty()) return;
    const uint8_t source = p.queuedOffers.front();
    p.queuedOffers.erase(p.queuedOffers.begin());
    offerPowerups(p, source);
}

// Slot 0 is the role skill, 1 and 2 the active powerups, 3 rations and 4 shield cells. Dead
// players and levelState 1 are ignored silently; other failures emit ActionUsed with code 9.
void World::useAction(PlayerState& p, uint8_t slot) {
    if (!p.alive || levelState == 1) return;
    auto refuse = [&] { pushEvent(EventType::ActionUsed, p.position, 0.0f, 9, p.id); };
    switch (slot) {
    case 0:
        if (!useRoleSkill(p)) refuse();
        break;
    case 1:
    case 2: {
        const size_t s = slot - 1u;
        const uint8_t index = p.actionPowerups[s];
        // An empty action slot holds 255, which fails the index test.
        if (index > 8 || p.actionRecharge[s] > 0.0f) {
            refuse();
            break;
        }
        const float strength = powerupStrength(p.powerups[index]);
        if (useActivePowerup(p, index, strength)) {
            // The cooldown starts only when the powerup actually fired.
            p.actionRecharge[s] = powerupCooldown(index, strength);
        } else {
            refuse();
        }
        break;
    }
    case 3: {
        const float max = p.maxHealth();
        if (countSupplies(p, 0) <= 0 || p.health >= max) {
            refuse();
            break;
        }
        useSupply(p, 0);
        p.rationTime = 2.5f;
        // Heals half the maximum over 2.5 s through tickActionTimers: a maximum of 200 heals 40
        // per second, 100 in all.
        p.rationRate = 0.5f * max / 2.5f;
        pushEvent(EventType::ActionUsed, p.position, 0.0f, 5, p.id);
        break;
    }
    case 4:
        // Refused only when the shield is full and armour is already up. Otherwise the cell
        // refills the shield over one second and grants at least 6 s of armour.
        if (countSupplies(p, 1) <= 0 || (p.shield >= p.maxShield() && p.buffs[kBuffArmor] > 0.0f)) {
            refuse();
            break;
        }
        useSupply(p, 1);
        p.cellTime = 1.0f;
        p.buffs[kBuffArmor] = std::max(6.0f, p.buffs[kBuffArmor]);
        pushEvent(EventType::ActionUsed, p.position, 0.0f, 6, p.id);
        break;
    default: break;
    }
}

// Role 0 throws a strike at the aimed point without spending energy. Roles 1 and 2 spend energy to
// restore shield or health to every living player in range, the user included.
bool World::useRoleSkill(PlayerState& p) {
    if (p.skillRecharge > 0.0f) return false;
    const uint8_t role = static_cast<uint8_t>(p.role % 3);
    if (role == 0) {
        const float aimed = static_cast<float>(p.lastInput.aimDistance) * 4.0f;
        // aimDistance is scaled by 4, with 0 meaning 258, then clamped to 90..430: an aimDistance
        // of 50 lands 200 away.
        const float distance = std::min(std::max(p.lastInput.aimDistance == 0 ? 258.0f : aimed, 90.0f), 430.0f);
        const Vec2 dir{std::cos(p.aim), std::sin(p.aim)};
        Vec2 landing{p.position.x + dir.x * distance, p.position.y + dir.y * distance};
        RayHit hit;
        if (map.rayCast(p.position, landing, &hit, false)) {
            // Short of the wall, so the blast is not centred inside it.
            landing = Vec2{hit.point.x - dir.x * 14.0f, hit.point.y - dir.y * 14.0f};
        }
        addStrike(kStrikeGrenade, landing, 125.0f, 0.8f, 75.0f * damageMultiplier(p), p.id);
        pushEvent(EventType::ActionUsed, landing, 0.8f, 0, p.id);
    } else {
        const float cost = role == 1 ? 25.0f : 30.0f;
        if (p.drained > 0.0f || p.exhausted || p.energy < cost) return false;
        float range = 270.0f;
        if (role == 1) {
            // Role 1 reaches 266, or 425.6 with the reach buff; role 2 reaches 270.
            range = 190.0f * 1.4f;
            if (p.buffs[kBuffReach] > 0.0f) range *= 1.6f;
        }
        const float m = 1.0f + p.gearStats.power;
        for (PlayerState& q : players) {
            if (!q.alive) continue;
            const float dx = q.position.x - p.position.x;
            const float dy = q.position.y - p.position.y;
            if (dx * dx + dy * dy > range * range) continue;
            if (role == 1) {
                const float max = q.maxShield();
                // The gain is 45% of the target's maximum times the power factor, capped by what
                // is missing. Score is paid only for others, not for self.
                const float gain = std::max(0.0f, std::min(0.45f * max * m, max - q.shield));
                q.shield += gain;
                q.buffs[kBuffArmor] = std::max(4.0f, q.buffs[kBuffArmor]);
                if (&q != &p) addScore(p, 1.9f * gain);
            } else {
                const float max = q.maxHealth();
                const float gain = std::max(0.0f, std::min(0.35f * max * m, max - q.health));
                q.health += gain;
                q.debuffs = {};
                if (&q != &p) addScore(p, 5.5f * gain);
            }
        }
        p.energy = std::max(0.0f, p.energy - cost);
        p.energyIdle = 0.0f;
        pushEvent(EventType::ActionUsed, p.position, range, role == 1 ? 1 : 2, p.id);
    }
    p.skillRecharge = roleInfo(role).skillCooldown;
    return true;
}

bool World::useActivePowerup(PlayerState& p, uint8_t index, float strength) {
    // Only indices 7 and 8 can fire; any index that passes this check and is not the stun takes
    // the arc branch.
    if (index != 7 && index != 8) return false;
    // The slots are used by commands, which arrive between steps: by then the end of the last
    // step has removed dead enemies and appended new ones, so the grid built at its start may
    // name the wrong enemies. Rebuilding is deterministic and the next step rebuilds it anyway.
    rebuildEnemyGrid();
    const float d = damageMultiplier(p);
    std::vector<int32_t> nearby;
    if (index == kPowerupStunPulse) {
        const float radius = stunRadius(strength);
        const float duration = stunDuration(strength);
        enemiesNear(*this, p.position, radius + 40.0f, nearby);
        for (int32_t k : nearby) {
            Enemy& e = enemies[static_cast<size_t>(k)];
            if (e.dead || e.materialiseTime > 0.0f) continue;
            const float dx = e.position.x - p.position.x;
            const float dy = e.position.y - p.position.y;
            // Distance is measured to the enemy's edge; the query radius has 40 extra so that
            // large enemies are found.
            if (std::sqrt(dx * dx + dy * dy) - e.radius > radius) continue;
            e.attackPose = 0;
            // Bosses get 35% of the duration, and a longer running stun is never shortened.
            e.stunTime = std::max(e.kind == kBoss ? duration * 0.35f : duration, e.stunTime);
            damageEnemy(e, 6.0f * d * strength, p.id);
        }
        pushEvent(EventType::ActionUsed, p.position, radius, 3, p.id);
        return true;
    }
    const float hit = d * arcDamage(strength);
    int32_t current = -1;
    float best = 1e9f;
    enemiesNear(*this, p.position, 420.0f, nearby);
    for (int32_t k : nearby) {
        const Enemy& e = enemies[static_cast<size_t>(k)];
        if (e.dead || e.materialiseTime > 0.0f) continue;
        const float dx = e.position.x - p.position.x;
        const float dy = e.position.y - p.position.y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance > 420.0f) continue;
        const float w = std::fabs(wrapAngle(std::atan2(dy, dx) - p.aim));
        if (w > 1.1f) continue;
        if (map.rayCast(p.position, e.position, nullptr, false)) continue;
        // Each radian off aim costs 300 units: an enemy straight ahead at 200 (score 200) beats
        // one at 100 but 0.5 rad off (score 250).
        const float score = distance + 300.0f * w;
        if (score < best) {
            best = score;
            current = k;
        }
    }
    if (current < 0) return false;

    const int32_t jumps = arcJumps(strength);
    std::vector<uint16_t> struck;
    Vec2 previous = p.position;
    // At most jumps + 1 hits. Each hop goes to the nearest unstruck visible enemy within 270
    // (72900 is 270²), and the chain ends early when there is none.
    for (int32_t n = 0; n <= jumps && current >= 0; ++n) {
        Enemy& target = enemies[static_cast<size_t>(current)];
        const Vec2 at = target.position;
        const float dx = at.x - previous.x;
        const float dy = at.y - previous.y;
        const float length = std::min(std::sqrt(dx * dx + dy * dy), 65535.0f);
        // The last field, which other events use for a player id, carries the segment length
        // clamped to fit 16 bits.
        pushEvent(EventType::ActionUsed, at, std::atan2(dy, dx), 4, static_cast<uint16_t>(length));
        struck.push_back(target.id);
        damageEnemy(target, hit, p.id);

        int32_t next = -1;
        float nearest = 72900.0f;
        enemiesNear(*this, at, 270.0f, nearby);
        for (int32_t k : nearby) {
            const Enemy& e = enemies[static_cast<size_t>(k)];
            if (e.dead || e.materialiseTime > 0.0f) continue;
            if (std::find(struck.begin(), struck.end(), e.id) != struck.end()) continue;
            const float ex = e.position.x - at.x;
            const float ey = e.position.y - at.y;
            const float dSq = ex * ex + ey * ey;
            if (dSq >= nearest) continue;
            if (map.rayCast(at, e.position, nullptr, false)) continue;
            nearest = dSq;
            next = k;
        }
        previous = at;
        current = next;
    }
    return true;
}

void World::tickActionTimers(PlayerState& p) {
    countDown(p.skillRecharge);
    countDown(p.actionRecharge[0]);
    countDown(p.actionRecharge[1]);
    countDown(p.portalCooldown);
    countDown(p.bagFullNotice);
    // Rations and cells regenerate only while their timers run; VITALITY regenerates every step
    // once owned.
    if (p.rationTime > 0.0f) {
        countDown(p.rationTime);
        p.health = std::min(p.health + p.rationRate * kStepSeconds, p.maxHealth());
    }
    if (p.cellTime > 0.0f) {
        countDown(p.cellTime);
        const float max = p.maxShield();
        p.shield = std::min(p.shield + max * kStepSeconds, max);
    }
    const float vitality = powerupStrength(p.powerups[kPowerupVitality]);
    if (vitality > 0.0f) p.health = std::min(p.health + vitalityRegen(vitality) * kStepSeconds, p.maxHealth());
}
