// Weapons, projectiles, pending explosions, area strikes and damage to players.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/world.h"

namespace {

float clamp01(float v) { return std::min(std::max(v, 0.0f), 1.0f); }

// Index of the living player whose circle of the given radius the segment from -> end enters
// first, and the fraction along the segment in firstT; -1 when it meets none. A player whose id
// equals skipId is passed through (-1 skips nobody).
int32_t firstPlayerOnSegment(const std::vector<PlayerState>& players, Vec2 from, Vec2 end, float radius,
                             int32_t skipId, float& firstT) {
    int32_t target = -1;
    firstT = 0.0f;
    for (size_t k = 0; k < players.size(); ++k) {
        const PlayerState& q = players[k];
        if (!q.alive || q.id == skipId) continue;
        const float t = segmentCircleHit(from, end, q.position, radius);
        if (t < 0.0f) continue;
        if (target < 0 || t < firstT) {
            target = static_cast<int32_t>(k);
            firstT = t;
        }
    }
    return target;
}

}  // namespace

float segmentCircleHit(Vec2 a, Vec2 b, Vec2 centre, float radius) {
    const float ox = a.x - centre.x;
    const float oy = a.y - centre.y;
    const float startSq = ox * ox + oy * oy;
    const float rSq = radius * radius;
    if (startSq <= rSq) return 0.0f;
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float c = dx * dx + dy * dy;
    if (c < 1e-9f) return -1.0f;
    const float bb = 2.0f * (ox * dx + oy * dy);
    const float disc = bb * bb - 4.0f * c * (startSq - rSq);
    if (disc < 0.0f) return -1.0f;
    const float t = (-bb - std::sqrt(disc)) / (2.0f * c);
    if (t < 0.0f || t > 1.0f) return -1.0f;
    return t;
}

float World::damageMultiplier(const PlayerState& p) const {
    float m = 1.0f + 0.15f * static_cast<float>(p.statUps[kStatDamage]);
    if (p.buffs[kBuffFury] > 0.0f) m *= 1.75f;
    m *= roleInfo(p.role).damageFactor;
    m *= 1.0f + p.gearStats.power;
    if (p.debuffs[kDebuffWeakened] > 0.0f) m *= 0.6f;
    m *= 1.0f + p.powerupBonusOf(kPowerupMight);
    if (p.role == 0 && p.abilityTime > 0.0f) m *= 1.25f;
    return m;
}

float World::fireRateMultiplier(const PlayerState& p) const {
    float m = 1.0f + 0.1f * static_cast<float>(p.statUps[kStatFireRate]);
    if (p.buffs[kBuffHaste] > 0.0f) m *= 1.3f;
    m *= 1.0f + p.powerupBonusOf(kPowerupRapidFire);
    if (p.role == 0 && p.abilityTime > 0.0f) m *= 1.35f;
    return m;
}

void World::fireWeapon(PlayerState& p) {
    uint8_t row = p.weapon & 7;
    const WeaponInfo* w = &weaponInfo(row);
    if (w->ammoPerPickup > 0 && !p.freeAmmo) {
        if (p.ammo[row] > 0) {
            p.ammo[row] -= 1;
        } else {
            // The Rifle never runs dry, so an empty weapon still fires this shot.
            p.weapon = 0;
            row = 0;
            w = &weaponInfo(0);
        }
    }
    Vec2 muzzle{p.position.x + std::cos(p.aim) * 21.0f, p.position.y + std::sin(p.aim) * 21.0f};
    if (map.rayCast(p.position, muzzle, nullptr, false)) muzzle = p.position;

    float next = 0.0f;
    // The Bastion fires no projectile: each shot guards the players around it.
    if (row == kWeaponBastion) {
        for (PlayerState& q : players) {
            if (!q.alive) continue;
            const float dx = q.position.x - p.position.x;
            const float dy = q.position.y - p.position.y;
            if (dx * dx + dy * dy <= 57600.0f) q.guard = 2.5f;
        }
        pushEvent(EventType::ActionUsed, p.position, 240.0f, 10, p.id);
        next = w->fireInterval / fireRateMultiplier(p);
    } else {
        const bool healing = w->projectileKind == kProjectileDose;
        const float shotDamage = w->damage * (healing ? 1.0f + p.gearStats.power : damageMultiplier(p));
        const float critChance = std::min(p.gearStats.crit, 0.6f);
        const float spreadScale = std::max(1.0f - p.gearStats.crit, 0.4f);
        const WeaponInfo& info = *w;
        // Draw order per pellet: direction, then speed (multi-pellet weapons), then the crit roll.
        auto pellet = [&](float theta) {
            const float u1 = rng.nextFloat(0.0f, 1.0f);
            const float direction = theta + (2.0f * u1 * info.spread - info.spread) * spreadScale;
            float speedFactor = 1.0f;
            if (info.pellets >= 2) {
                const float u2 = rng.nextFloat(0.0f, 1.0f);
                speedFactor = 0.85f + 0.25f * u2;
            }
            bool critical = false;
            if (!healing && critChance > 0.0f) {
                const float u3 = rng.nextFloat(0.0f, 1.0f);
                critical = critChance > u3;
            }
            const Vec2 velocity{std::cos(direction) * info.projectileSpeed * speedFactor,
                                std::sin(direction) * info.projectileSpeed * speedFactor};
            spawnProjectile(static_cast<uint8_t>(info.projectileKind), muzzle, velocity,
                            critical ? shotDamage * 2.0f : shotDamage, info.lifetime, 1, p.id);
            projectiles.back().crit = critical ? 1 : 0;
        };
        for (int i = 0; i < info.pellets; ++i) pellet(p.aim);
        if (p.buffs[kBuffMultishot] > 0.0f) {
            if (info.pellets < 2) {
                pellet(p.aim - 0.16f);
                pellet(p.aim + 0.16f);
            } else {
                for (int i = 0; i < 3; ++i) pellet(p.aim);
            }
        }
        next = w->fireInterval / fireRateMultiplier(p);
        // A shot that came due inside a step carries its overshoot into the next interval.
        if (p.fireCooldown >= -0.016666668f) next += p.fireCooldown;
    }
    p.fireCooldown = next;
    pushEvent(EventType::Shot, muzzle, p.aim, row, p.id);
}

void World::spawnProjectile(uint8_t kind, Vec2 position, Vec2 velocity, float damage, float life,
                            uint8_t team, uint16_t owner) {
    Projectile shot{};
    shot.id = takeId(nextProjectileId);
    shot.kind = kind;
    shot.team = team;
    shot.position = position;
    shot.velocity = velocity;
    shot.life = life;
    shot.damage = damage;
    shot.owner = owner;
    shot.bounces = projectileInfo(kind).bounces;
    projectiles.push_back(shot);
}

void World::queueExplosion(Vec2 position, float radius, float damage, uint8_t side, uint16_t owner, float delay) {
    PendingExplosion blast{};
    blast.position = position;
    blast.radius = radius;
    blast.damage = damage;
    blast.delay = delay;
    blast.side = side;
    blast.owner = owner;
    explosions.push_back(blast);
}

AreaStrike& World::addStrike(uint8_t kind, Vec2 position, float radius, float fuse, float damage, uint16_t owner) {
    AreaStrike s{};
    s.id = takeId(nextStrikeId);
    s.kind = kind;
    s.position = position;
    s.radius = radius;
    s.fuse = fuse;
    s.duration = fuse;
    s.damage = damage;
    s.owner = owner;
    strikes.push_back(s);
    return strikes.back();
}

void World::updateProjectiles() {
    // By index, and every record re-read after a call into other rules: damage to enemies and props
    // may append to the world's lists, so no reference is held across those calls.
    std::vector<int32_t> nearby;
    for (size_t i = 0; i < projectiles.size(); ++i) {
        if (projectiles[i].done) continue;
        const uint8_t kind = projectiles[i].kind;
        const ProjectileInfo& info = projectileInfo(kind);
        const uint8_t team = projectiles[i].team;
        const uint8_t blastSide = team == 1 ? kBlastHurtsEnemies : kBlastHurtsPlayers;
        const uint16_t owner = projectiles[i].owner;
        const float damage = projectiles[i].damage;

        projectiles[i].life -= kStepSeconds;
        if (projectiles[i].life <= 0.0f) {
            projectiles[i].done = 1;
            if (info.blastRadius > 0.0f) {
                queueExplosion(projectiles[i].position, info.blastRadius, damage, blastSide, owner);
            }
            continue;
        }
        const Vec2 from = projectiles[i].position;
        const Vec2 velocity = projectiles[i].velocity;
        const Vec2 next{from.x + velocity.x * kStepSeconds, from.y + velocity.y * kStepSeconds};
        RayHit hit{};
        hit.fraction = 1.0f;
        hit.prop = -1;
        const bool blocked = map.rayCast(from, next, &hit, false);
        const Vec2 end = blocked ? hit.point : next;
        auto entryPoint = [&](float t) { return Vec2{from.x + (end.x - from.x) * t, from.y + (end.y - from.y) * t}; };

        if (kind == kProjectileDose) {
            // Healing dart: the first other living player it reaches.
            float bestT = 0.0f;
            const int32_t target = firstPlayerOnSegment(players, from, end, info.radius + 13.0f, owner, bestT);
            if (target >= 0) {
                projectiles[i].done = 1;
                PlayerState& q = players[static_cast<size_t>(target)];
                const float heal = std::min(damage, q.maxHealth() - q.health);
                if (heal > 0.0f) {
                    q.health += heal;
                    if (PlayerState* healer = findPlayer(owner)) addScore(*healer, heal * 5.5f);
                }
                const Vec2 at = entryPoint(bestT);
                pushEvent(EventType::Hit, at, heal, 32, q.id);
            } else if (blocked) {
                projectiles[i].done = 1;
                pushEvent(EventType::Hit, hit.point, 0.0f, 4, 0);
            } else {
                projectiles[i].position = next;
            }
            continue;
        }

        if (team == 1) {
            bool mineHit = false;
            for (Mine& mine : mines) {
                if (mine.exploded || mine.fuse >= 0.0f) continue;
                if (segmentCircleHit(from, end, mine.position, 9.0f) < 0.0f) continue;
                mine.fuse = 0.0f;
                mineHit = true;
                break;
            }
            if (mineHit) {
                if (!info.pierces) projectiles[i].done = 1;
                continue;
            }
            const Vec2 mid{(from.x + end.x) * 0.5f, (from.y + end.y) * 0.5f};
            const float segDx = end.x - from.x;
            const float segDy = end.y - from.y;
            const float queryRadius = std::sqrt(segDx * segDx + segDy * segDy) * 0.5f + 70.0f;
            enemiesNear(*this, mid, queryRadius, nearby);
            if (info.pierces) {
                for (int index : nearby) {
                    if (projectiles[i].done) break;
                    Enemy& e = enemies[static_cast<size_t>(index)];
                    if (e.dead || e.materialiseTime > 0.0f) continue;
                    Projectile& shot = projectiles[i];
                    bool already = false;
                    for (uint8_t h = 0; h < shot.hits && h < 8; ++h) already = already || shot.hitIds[h] == e.id;
                    if (already) continue;
                    if (segmentCircleHit(from, end, e.position, info.radius + e.radius) < 0.0f) continue;
                    if (shot.hits < 8) shot.hitIds[shot.hits] = e.id;
                    shot.hits = static_cast<uint8_t>(shot.hits + 1);
                    const bool lastHit = shot.hits >= 8;
                    critHit = shot.crit;
                    damageEnemy(e, damage, owner);
                    critHit = 0;
                    if (lastHit) projectiles[i].done = 1;
                }
                if (projectiles[i].done) continue;
            } else {
                int struck = -1;
                float bestT = 0.0f;
                for (int index : nearby) {
                    const Enemy& e = enemies[static_cast<size_t>(index)];
                    if (e.dead || e.materialiseTime > 0.0f) continue;
                    const float t = segmentCircleHit(from, end, e.position, info.radius + e.radius);
                    if (t < 0.0f) continue;
                    if (struck < 0 || t < bestT) {
                        struck = index;
                        bestT = t;
                    }
                }
                if (struck >= 0) {
                    projectiles[i].done = 1;
                    critHit = projectiles[i].crit;
                    damageEnemy(enemies[static_cast<size_t>(struck)], damage, owner);
                    critHit = 0;
                    if (info.blastRadius > 0.0f) queueExplosion(entryPoint(bestT), info.blastRadius, damage, kBlastHurtsEnemies, owner);
                    continue;
                }
            }
        } else {
            float bestT = 0.0f;
            const int32_t target = firstPlayerOnSegment(players, from, end, info.radius + 11.0f, -1, bestT);
            if (target >= 0) {
                projectiles[i].done = 1;
                damagePlayer(players[static_cast<size_t>(target)], damage);
                continue;
            }
        }

        if (blocked) {
            if (hit.prop >= 0) damageProp(hit.prop, damage);
            Projectile& shot = projectiles[i];
            if (shot.bounces > 0 && hit.prop < 0) {
                shot.bounces = static_cast<uint8_t>(shot.bounces - 1);
                const float dot = shot.velocity.x * hit.normal.x + shot.velocity.y * hit.normal.y;
                shot.velocity.x -= 2.0f * dot * hit.normal.x;
                shot.velocity.y -= 2.0f * dot * hit.normal.y;
                shot.position = Vec2{hit.point.x + hit.normal.x, hit.point.y + hit.normal.y};
                pushEvent(EventType::Bounce, hit.point, 0.0f, 0, 0);
            } else {
                shot.done = 1;
                pushEvent(EventType::Hit, hit.point, 0.0f, 4, 0);
                if (info.blastRadius > 0.0f) {
                    // Two units in front of the wall, so the blast is not centred inside it.
                    const Vec2 at{hit.point.x + 2.0f * hit.normal.x, hit.point.y + 2.0f * hit.normal.y};
                    queueExplosion(at, info.blastRadius, damage, blastSide, owner);
                }
            }
            continue;
        }
        projectiles[i].position = next;
    }
}

void World::updateStrikes() {
    for (size_t i = 0; i < strikes.size(); ++i) {
        AreaStrike& strike = strikes[i];
        if (strike.done) continue;
        strike.fuse -= kStepSeconds;
        if (strike.fuse > 0.0f) continue;
        strike.done = 1;
        const AreaStrike s = strike;
        if (s.kind == kStrikeDisrupt) {
            pushEvent(EventType::Disrupted, s.position, s.radius, 0, 0);
            for (PlayerState& p : players) {
                if (!p.alive || p.dashTime > 0.0f || p.invincible) continue;
                if (p.role != static_cast<uint8_t>(Role::Tank) && p.role != static_cast<uint8_t>(Role::Healer)) continue;
                const float dx = p.position.x - s.position.x;
                const float dy = p.position.y - s.position.y;
                if (dx * dx + dy * dy > s.radius * s.radius) continue;
                p.energy = 0.0f;
                p.drained = 4.0f;
                if (p.abilityTime > 0.0f) {
                    p.abilityTime = 0.0f;
                    p.abilityRecharge = roleInfo(p.role).abilityCooldown;
                }
            }
        } else if (s.kind == kStrikeGrenade) {
            queueExplosion(s.position, s.radius, s.damage, kBlastHurtsEnemies, s.owner);
        } else {
            queueExplosion(s.position, s.radius, s.damage, kBlastHurtsPlayers, 0);
        }
    }
}

void World::updateExplosions() {
    // Blasts queued while this runs (a barrel set off by another blast) are appended and reached in
    // the same pass, so their own delay already starts counting down in this step.
    for (size_t i = 0; i < explosions.size();) {
        explosions[i].delay -= kStepSeconds;
        if (explosions[i].delay > 0.0f) {
            ++i;
            continue;
        }
        const PendingExplosion blast = explosions[i];
        explosions.erase(explosions.begin() + static_cast<std::ptrdiff_t>(i));
        explode(blast);
    }
}

void World::explode(const PendingExplosion& blast) {
    const Vec2 c = blast.position;
    const float r = blast.radius;
    const float damage = blast.damage;
    pushEvent(EventType::Explosion, c, r, 0, 0);
    if (blast.side != kBlastHurtsPlayers) {
        std::vector<int32_t> nearby;
        enemiesNear(*this, c, r + 70.0f, nearby);
        for (int index : nearby) {
            Enemy& e = enemies[static_cast<size_t>(index)];
            if (e.dead) continue;
            const float dx = e.position.x - c.x;
            const float dy = e.position.y - c.y;
            const float d = std::sqrt(dx * dx + dy * dy) - e.radius;
            if (r > d) damageEnemy(e, (1.0f - 0.6f * clamp01(d / r)) * damage, blast.owner);
        }
    }
    if (blast.side != kBlastHurtsEnemies) {
        const float share = blast.side == kBlastHurtsAll ? 0.6f : 1.0f;
        for (size_t k = 0; k < players.size(); ++k) {
            PlayerState& p = players[k];
            const float dx = p.position.x - c.x;
            const float dy = p.position.y - c.y;
            const float d = std::sqrt(dx * dx + dy * dy) - 13.0f;
            if (r > d) damagePlayer(p, (1.0f - 0.6f * clamp01(d / r)) * damage * share);
        }
    }
    for (Mine& mine : mines) {
        if (mine.exploded || mine.fuse >= 0.0f) continue;
        const float dx = mine.position.x - c.x;
        const float dy = mine.position.y - c.y;
        if (dx * dx + dy * dy < r * r) mine.fuse = 0.12f;
    }
    const int col0 = static_cast<int>(std::floor((c.x - r) / 40.0f));
    const int col1 = static_cast<int>(std::floor((c.x + r) / 40.0f));
    const int row0 = static_cast<int>(std::floor((c.y - r) / 40.0f));
    const int row1 = static_cast<int>(std::floor((c.y + r) / 40.0f));
    const float reach = r + 12.0f;
    for (int row = std::max(row0, 0); row <= std::min(row1, map.height - 1); ++row) {
        for (int col = std::max(col0, 0); col <= std::min(col1, map.width - 1); ++col) {
            const int16_t prop = map.propAt(col, row);
            if (prop < 0) continue;
            const float dx = (static_cast<float>(col) + 0.5f) * 40.0f - c.x;
            const float dy = (static_cast<float>(row) + 0.5f) * 40.0f - c.y;
            if (dx * dx + dy * dy < reach * reach) damageProp(prop, damage);
        }
    }
}

void World::damagePlayer(PlayerState& p, float amount) {
    if (!p.alive || p.invincible || p.spawnGuard > 0.0f || p.dashTime > 0.0f || levelState == 1 || amount <= 0.0f)
        return;
    if (p.guard > 0.0f) amount *= 0.5f;
    float a = 100.0f / (100.0f + p.gearStats.armour) * (p.buffs[kBuffArmor] > 0.0f ? amount / 2.0f : amount);
    if (p.debuffs[kDebuffExposed] > 0.0f) a *= 1.5f;
    const float absorbed = std::min(a, p.shield);
    p.shield -= absorbed;
    p.health -= a - absorbed;
    pushEvent(EventType::PlayerHurt, p.position, a, absorbed >= a ? 1 : 0, p.id);
    if (p.health <= 0.0f) killPlayer(p);
}

void World::hurtPlayer(PlayerState& p, float amount) {
    if (!p.alive || p.invincible || p.spawnGuard > 0.0f || levelState == 1 || amount <= 0.0f) return;
    if (p.guard > 0.0f) amount *= 0.5f;
    p.health -= amount;
    pushEvent(EventType::PlayerHurt, p.position, amount, 2, p.id);
    if (p.health <= 0.0f) killPlayer(p);
}

void World::killPlayer(PlayerState& p) {
    p.deaths = static_cast<uint16_t>(p.deaths + 1);
    p.health = 0.0f;
    p.alive = 0;
    p.respawnTime = 3.0f;
    for (float& t : p.buffs) t = 0.0f;
    for (float& t : p.debuffs) t = 0.0f;
    p.guard = 0.0f;
    p.dashTime = 0.0f;
    p.cellTime = 0.0f;
    p.rationTime = 0.0f;
    p.drift = Vec2{};
    if (p.abilityTime > 0.0f) {
        p.abilityTime = 0.0f;
        p.abilityRecharge = roleInfo(p.role).abilityCooldown;
    }
    pushEvent(EventType::PlayerDied, p.position, 0.0f, 0, p.id);
}
