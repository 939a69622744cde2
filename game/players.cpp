/*
 * Player bookkeeping on the World: joining with a unique id, granting wanted roles under a cap,
 * deriving maximum health and shield, summing gear, converting weapons across roles, stat-ups,
 * fractional score and the leader mark. The maxima are computed on every call from stat-ups, role,
 * gearStats and powerups, so refreshStats must run after gear changes before they are read.
 * Wherever a maximum can shift, current health and shield are either clamped or rescaled by their
 * share. updateLeader advances its timers by kStepSeconds on each call, so it keeps time only when
 * called once per step.
 */
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

// Twenty per stat-up plus role base plus gear, scaled by the VITALITY bonus. For example, 3
// stat-ups, a base of 100 and gear 10 with bonus 0.08 give (60 + 110) × 1.08 = 183.6.
float PlayerState::maxHealth() const {
    const float base = static_cast<float>(statUps[kStatMaxHealth]) * 20.0f + roleInfo(role).baseHealth + gearStats.health;
    return base * (1.0f + powerupBonusOf(kPowerupVitality));
}

float PlayerState::maxShield() const {
    const float base = static_cast<float>(statUps[kStatMaxShield]) * 25.0f + roleInfo(role).baseShield + gearStats.shield;
    return base * (1.0f + powerupBonusOf(kPowerupAegis));
}

// A slot outside 0..4 yields a default item instead of reading past the array.
GearItem gearAt(const std::array<GearItem, 5>& gear, int index) {
    if (index < 0 || index >= static_cast<int>(gear.size())) return GearItem{};
    return gear[static_cast<size_t>(index)];
}

// Returns the new id, or 0 when no id can be given.
uint16_t World::addPlayer(const std::string& name, uint8_t wantedRole) {
    // Every id is in use: nobody more can join (the hosts stop far below this).
    if (players.size() >= 65535u) return 0;

    PlayerState fresh;
    fresh.wantedRole = wantedRole < 3 ? wantedRole : 0;

    uint16_t id = 0;
    // The counter wraps from 65535 to 1, skipping 0 and ids still in use; with fewer than 65535
    // players some id is free, so the loop ends.
    do {
        id = nextPlayerId;
        nextPlayerId = nextPlayerId == 65535 ? 1 : static_cast<uint16_t>(nextPlayerId + 1);
    } while (id == 0 || findPlayer(id) != nullptr);

    fresh.id = id;
    fresh.name = name.empty() ? std::string("Player") : name;
    // Colours repeat every 8 ids: id 9 shares colour 0 with id 1.
    fresh.colour = static_cast<uint8_t>((id - 1) % 8);
    fresh.position = respawnPoint(static_cast<int32_t>(players.size()));
    fresh.spawnGuard = 2.5f;
    players.push_back(std::move(fresh));
    pushEvent(EventType::PlayerAppeared, players.back().position, 0.0f, 0, id);

    // Roles are settled before the kit below is issued, so the gear carries the granted role.
    balanceRoles();

    if (level > 1) {
        // Late joiners get issued kit matching the level they join on.
        PlayerState& p = *findPlayer(id);
        for (uint8_t slot = 0; slot < 5; ++slot) {
            GearItem g;
            g.slot = slot;
            g.quality = 0;
            g.role = p.role;
            // Kit is one level below the current level, capped at 10: joining on level 4 gives
            // level 3 gear.
            g.level = static_cast<uint8_t>(std::min(level - 1, 10));
            g.affix = 0;
            g.issued = 1;
            p.gear[slot] = g;
        }
        refreshStats(p);
        p.health = p.maxHealth();
        p.shield = p.maxShield();
    }
    return id;
}

void World::balanceRoles() {
    // The cap is one per four players, rounded up: 1 to 4 players allow 1, and 5 allow 2.
    const int32_t cap = (static_cast<int32_t>(players.size()) + 3) / 4;
    for (PlayerState& p : players) {
        // Only DPS players wanting another role are considered. The count is redone for each
        // player, so a promotion earlier in this loop counts against the cap.
        if (p.role != static_cast<uint8_t>(Role::Dps) || p.wantedRole == static_cast<uint8_t>(Role::Dps)) continue;
        int32_t count = 0;
        for (const PlayerState& q : players) {
            if (q.role == p.wantedRole) ++count;
        }
        if (count >= cap) continue;
        // Health and shield keep their share of the maximum across the change of role.
        const float h = p.health / p.maxHealth();
        const float s = p.shield / p.maxShield();
        p.role = p.wantedRole;
        p.health = h * p.maxHealth();
        p.shield = s * p.maxShield();
        p.abilityRecharge = 0.0f;
        p.abilityTime = 0.0f;
        p.energy = 100.0f;
        pushEvent(EventType::RoleGranted, p.position, 0.0f, p.role, p.id);
    }
}

// Sums all five gear slots into gearStats, then lowers health and shield to the new maxima; it
// never raises them.
void World::refreshStats(PlayerState& p) {
    GearStats total{};
    for (const GearItem& g : p.gear) {
        const GearStats s = gearStats(g);
        total.health += s.health;
        total.shield += s.shield;
        total.armour += s.armour;
        total.power += s.power;
        total.crit += s.crit;
        total.energy += s.energy;
        total.speed += s.speed;
    }
    p.gearStats = total;
    p.health = std::min(p.health, p.maxHealth());
    p.shield = std::min(p.shield, p.maxShield());
}

// Each owned role-bound weapon row whose version for this role is another row t is folded into t
// with the same fraction of its cap. For example, 30 of 60 becomes 50 of a 100 cap, added to any
// ammo already held in t and capped; the result is at least one round.
void World::normalizeWeapons(PlayerState& p) {
    for (uint8_t k = 1; k <= 7; ++k) {
        if (((p.weapons >> k) & 1u) == 0 || !isBoundRow(k)) continue;
        const uint8_t t = roleWeapon(p.role, k);
        if (t == k) continue;
        // The other role's weapon becomes this role's own, with the same share of its cap.
        const int32_t capK = weaponInfo(k).maxAmmo;
        const int32_t capT = weaponInfo(t).maxAmmo;
        const float fraction = static_cast<float>(p.ammo[k]) / static_cast<float>(std::max(capK, 1));
        const int32_t converted = std::max(static_cast<int32_t>(std::round(static_cast<float>(capT) * fraction)), 1);
        const bool ownsT = ((p.weapons >> t) & 1u) != 0;
        const int32_t ammoT = std::min(converted + (ownsT ? static_cast<int32_t>(p.ammo[t]) : 0), capT);
        p.ammo[t] = static_cast<uint16_t>(std::max(ammoT, 0));
        p.weapons = static_cast<uint8_t>((p.weapons & ~(1u << k)) | (1u << t));
        p.ammo[k] = 0;
        if (p.weapon == k) p.weapon = t;
    }
    // Afterwards the selection falls back to weapon 0 if it is out of range, not owned, or still
    // another role's weapon.
    if (p.weapon >= 8 || ((p.weapons >> p.weapon) & 1u) == 0 ||
        (isBoundRow(p.weapon) && roleWeapon(p.role, p.weapon) != p.weapon)) {
        p.weapon = 0;
    }
}

bool World::addStatUp(PlayerState& p, int index) {
    // Any index wraps into 0..4, negatives included: -1 becomes 4. Each stat stops at 12.
    const int i = ((index % 5) + 5) % 5;
    if (p.statUps[static_cast<size_t>(i)] >= 12) return false;
    p.statUps[static_cast<size_t>(i)] += 1;
    if (i == kStatMaxHealth) p.health = std::min(p.health + 20.0f, p.maxHealth());
    if (i == kStatMaxShield) p.shield = std::min(p.shield + 25.0f, p.maxShield());
    return true;
}

int32_t World::addScore(PlayerState& p, float amount) {
    // The negated test also rejects NaN.
    if (!(amount > 0.0f)) return 0;
    // The fraction is carried in double precision so many small awards add up exactly enough.
    const double total = static_cast<double>(amount) + p.scoreCarry;
    // For example, three awards of 0.4 leave carries of 0.4 and 0.8, then 1.2 adds 1 point and
    // carries 0.2.
    const double whole = std::floor(total);
    p.score += static_cast<int32_t>(whole);
    p.scoreCarry = total - whole;
    return static_cast<int32_t>(whole);
}

void World::updateLeader() {
    const PlayerState* candidate = nullptr;
    for (const PlayerState& p : players) {
        if (p.score == 0) continue;
        // The highest nonzero score wins, and on a tie the standing leader keeps the mark.
        if (!candidate || p.score > candidate->score ||
            (p.score == candidate->score && p.id == leaderId && candidate->id != leaderId)) {
            candidate = &p;
        }
    }
    // A leader who has left is forgotten, so the next candidate is treated as uncontested.
    if (leaderId != 0 && !findPlayer(leaderId)) leaderId = 0;
    if (!candidate) return;

    leadTime += kStepSeconds;
    if (candidate->id != leaderId) {
        if (candidate->id != leadCandidate) {
            leadCandidate = candidate->id;
            leadHold = 0.0f;
        }
        leadHold += kStepSeconds;
        // Contested means a leader exists and someone else is present. The switch then needs the
        // same candidate ahead for 1.5 s and 6 s since the last change, and only this path emits
        // LeadChanged.
        const bool contested = leaderId != 0 && players.size() > 1;
        if (contested) {
            // Against a standing leader the mark moves only after a held lead and a quiet spell,
            // so it does not flicker between two close scores.
            if (leadHold < 1.5f || leadTime < 6.0f) return;
            const uint16_t previous = leaderId;
            leaderId = candidate->id;
            leadCandidate = 0;
            leadTime = 0.0f;
            pushEvent(EventType::LeadChanged, candidate->position, 0.0f, previous, candidate->id);
            return;
        }
        if (leaderId != 0 && leadHold < 1.5f) return;
        leaderId = candidate->id;
        leadTime = 0.0f;
    }
    // Reached when the leader still leads or has just been set, so any pending challenger starts
    // over.
    leadCandidate = 0;
}
