// The machinery every enemy behaviour shares: the enemy grid, the distance field toward the
// players, steering, the movement step with separation, pushing out of players, the per-step
// overlap resolution, target choice, keep-range movement, enemy shots and body blows.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/steering.h"
#include "game/world.h"

namespace {

// Marks cells with no value: walls, and cells more than kFieldReach steps from every player.
// distanceFieldDir ignores these neighbours.
constexpr uint16_t kUnreached = 0xFFFF;
// The field stops growing at this many steps from the nearest player.
constexpr uint16_t kFieldReach = 70;

// Materialising enemies neither give nor take separation or contact pushes.
bool spawning(const Enemy& e) { return e.materialiseTime > 0.0f; }

// Bosses may slide along walls with most of their body; everything else collides as a small
// circle so that big enemies still fit through doors.
float collisionRadius(const Enemy& e) { return std::min(e.radius, e.kind == kBoss ? 34.0f : 17.0f); }

// A fixed direction per id for two bodies on the same point, so they part the same way on
// client and server.
Vec2 idDirection(uint16_t id) {
    // A fixed 2.4 radians per id, so one id always gives the same direction and nearby ids give
    // different ones.
    const float angle = 2.4f * static_cast<float>(id);
    return Vec2{std::cos(angle), std::sin(angle)};
}

}  // namespace

// Clears only the buckets listed in enemyGridUsed, then files every living enemy's index under the
// bucket of its centre. Spawning enemies are filed too, and queries filter them out. Indices point
// into enemies, so the grid describes the list as it stood at this rebuild.
void World::rebuildEnemyGrid() {
    for (const int32_t bucket : enemyGridUsed) {
        if (static_cast<size_t>(bucket) < enemyGrid.size()) enemyGrid[static_cast<size_t>(bucket)].clear();
    }
    enemyGridUsed.clear();
    if (enemyGridColumns <= 0 || enemyGridRows <= 0) return;
    // A grid vector shorter than columns × rows is left empty rather than indexed past its end.
    if (enemyGrid.size() < static_cast<size_t>(enemyGridColumns) * static_cast<size_t>(enemyGridRows)) return;
    for (size_t i = 0; i < enemies.size(); ++i) {
        const Enemy& e = enemies[i];
        if (e.dead) continue;
        const int32_t col = enemyGridSlot(e.position.x, enemyGridColumns);
        const int32_t row = enemyGridSlot(e.position.y, enemyGridRows);
        const int32_t bucket = row * enemyGridColumns + col;
        std::vector<int32_t>& list = enemyGrid[static_cast<size_t>(bucket)];
        // A bucket goes into the used list on its first entry, so the next rebuild clears only
        // touched buckets.
        if (list.empty()) enemyGridUsed.push_back(bucket);
        list.push_back(static_cast<int32_t>(i));
    }
}

// Runs a breadth-first flood over four neighbours from the cell of each living player, storing
// step counts. Players outside the map are skipped, and two players in one cell seed it once.
void World::refreshDistanceField() {
    // Negative map sizes count as zero, which leaves the field empty.
    const size_t cells = static_cast<size_t>(std::max(map.width, 0)) * static_cast<size_t>(std::max(map.height, 0));
    distanceField.assign(cells, kUnreached);
    distanceQueue.clear();
    if (cells == 0) return;
    for (const PlayerState& p : players) {
        if (!p.alive) continue;
        const int32_t col = floorCell(p.position.x);
        const int32_t row = floorCell(p.position.y);
        if (!map.inside(col, row)) continue;
        const size_t index = static_cast<size_t>(map.cellIndex(col, row));
        if (distanceField[index] != kUnreached) continue;
        distanceField[index] = 0;
        distanceQueue.push_back(static_cast<int32_t>(index));
    }
    static constexpr int32_t kStepCol[4] = {1, -1, 0, 0};  // east, west, south, north
    static constexpr int32_t kStepRow[4] = {0, 0, 1, -1};
    // The queue is read by index while it grows, so it works first-in first-out without popping.
    for (size_t head = 0; head < distanceQueue.size(); ++head) {
        const int32_t index = distanceQueue[head];
        const uint16_t value = distanceField[static_cast<size_t>(index)];
        // Cells at kFieldReach keep their value but are not expanded, so no cell gets a value
        // above 70.
        if (value >= kFieldReach) continue;
        // These lines assume the row-major layout that % width and / width decode.
        const int32_t col = index % map.width;
        const int32_t row = index / map.width;
        for (int k = 0; k < 4; ++k) {
            const int32_t nc = col + kStepCol[k];
            const int32_t nr = row + kStepRow[k];
            if (map.isSolid(nc, nr)) continue;
            const size_t next = static_cast<size_t>(map.cellIndex(nc, nr));
            if (distanceField[next] != kUnreached) continue;
            distanceField[next] = static_cast<uint16_t>(value + 1);
            distanceQueue.push_back(static_cast<int32_t>(next));
        }
    }
}

// Returns a unit vector toward the cheapest of the eight neighbours, but only if it beats the
// current cell. Diagonals cost 0.4 extra, so from 5 a straight 4 (cost 4) beats a diagonal 4
// (4.4). The result is a zero vector outside the map, when the field's size does not match the
// map, or when no neighbour is cheaper.
Vec2 World::distanceFieldDir(Vec2 position) const {
    const int32_t col = floorCell(position.x);
    const int32_t row = floorCell(position.y);
    if (!map.inside(col, row)) return Vec2{};
    if (distanceField.size() != static_cast<size_t>(map.width) * static_cast<size_t>(map.height)) return Vec2{};
    const uint16_t here = distanceField[static_cast<size_t>(map.cellIndex(col, row))];
    // From an unreached cell, any reached neighbour wins.
    float best = here == kUnreached ? 1e9f : static_cast<float>(here);
    Vec2 result{};
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            const int32_t nc = col + dc;
            const int32_t nr = row + dr;
            if (!map.inside(nc, nr)) continue;
            const uint16_t value = distanceField[static_cast<size_t>(map.cellIndex(nc, nr))];
            if (value == kUnreached) continue;
            const bool diagonal = dr != 0 && dc != 0;
            // Cutting a wall corner would pin the enemy against it.
            if (diagonal && (map.isSolid(col + dc, row) || map.isSolid(col, row + dr))) continue;
            const float cost = static_cast<float>(value) + (diagonal ? 0.4f : 0.0f);
            if (cost < best) {
                best = cost;
                const Vec2 centre = cellCentre(nc, nr);
                const float dx = centre.x - position.x;
                const float dy = centre.y - position.y;
                const float length = std::sqrt(dx * dx + dy * dy);
                // The direction points from the actual position to the neighbour's centre, not
                // along the grid axis.
                result = length > 1e-6f ? Vec2{dx / length, dy / length} : Vec2{};
            }
        }
    }
    return result;
}

// Aims straight at the target unless the ray is blocked. Then it follows the distance field, and
// falls back to the straight line if the field gives a zero vector.
Vec2 World::steerToward(const Enemy& e, const PlayerState& target) const {
    const float dx = target.position.x - e.position.x;
    const float dy = target.position.y - e.position.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const Vec2 direct = length > 1e-6f ? Vec2{dx / length, dy / length} : Vec2{};
    if (map.rayCast(e.position, target.position, nullptr, true)) {
        const Vec2 around = distanceFieldDir(e.position);
        if (around.x != 0.0f || around.y != 0.0f) return around;
    }
    return direct;
}

// Adds separation from nearby enemies to the desired velocity (bosses skip this), blends the
// velocity toward it, moves one sixtieth of it through moveCircle, then pushes the enemy out of
// players. Returns whether a player push happened.
bool World::moveEnemy(Enemy& e, Vec2 desired, float responsiveness) {
    if (e.kind != kBoss) {
        Vec2 push{};
        forEachEnemyNear(*this, e.position, e.radius + 34.0f, [&](int32_t index) {
            const Enemy& q = enemies[static_cast<size_t>(index)];
            if (&q == &e || q.dead || spawning(q)) return;
            const float s = e.radius + q.radius;
            const float dx = e.position.x - q.position.x;
            const float dy = e.position.y - q.position.y;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (!(d < s)) return;
            if (d > 0.01f) {
                // The push is overlap × 8 along the line apart. For example, radii 10 and 12 at
                // distance 18 overlap by 4, which gives 32.
                push.x += dx / d * (s - d) * 8.0f;
                push.y += dy / d * (s - d) * 8.0f;
            } else {
                // Coincident enemies part along their own id direction with a fixed push of 20.
                const Vec2 away = idDirection(e.id);
                push.x += away.x * 20.0f;
                push.y += away.y * 20.0f;
            }
        });
        const float length = std::sqrt(push.x * push.x + push.y * push.y);
        // The total push is capped at length 160 and keeps its direction.
        if (length > 160.0f) {
            push.x = push.x / length * 160.0f;
            push.y = push.y / length * 160.0f;
        }
        desired.x += push.x;
        desired.y += push.y;
    }
    // The blend fraction is responsiveness / 60, capped at 1. For example, 10 closes a sixth of
    // the gap per call, and 60 or more snaps straight to desired.
    const float f = std::min(responsiveness / 60.0f, 1.0f);
    e.velocity.x += (desired.x - e.velocity.x) * f;
    e.velocity.y += (desired.y - e.velocity.y) * f;
    e.position = map.moveCircle(e.position, Vec2{e.velocity.x / 60.0f, e.velocity.y / 60.0f}, collisionRadius(e));
    return pushEnemyOutOfPlayers(e);
}

// Moves the enemy out of each living, non-dashing player along the line between their centres,
// with a boss capped at 3 per player per call. After any push, moveCircle runs again with a zero
// offset from the new position.
bool World::pushEnemyOutOfPlayers(Enemy& e) {
    bool pushed = false;
    for (const PlayerState& p : players) {
        if (!p.alive || p.dashTime > 0.0f) continue;
        const float m = e.radius + kPlayerRadius;
        const float dx = e.position.x - p.position.x;
        const float dy = e.position.y - p.position.y;
        const float d = std::sqrt(dx * dx + dy * dy);
        if (!(d < m)) continue;
        const Vec2 u = d > 0.01f ? Vec2{dx / d, dy / d} : idDirection(e.id);
        float gap = m - d;
        // A boss leans on a player a little at a time instead of jumping clear of him.
        if (e.kind == kBoss) gap = std::min(gap, 3.0f);
        e.position.x += u.x * gap;
        e.position.y += u.y * gap;
        pushed = true;
    }
    if (pushed) e.position = map.moveCircle(e.position, Vec2{}, collisionRadius(e));
    return pushed;
}

void World::resolveEnemyContacts() {
    // Two passes let a pair pushed into a third overlap be separated again within the same step.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < enemies.size(); ++i) {
            Enemy& a = enemies[i];
            if (a.dead || spawning(a)) continue;
            forEachEnemyNear(*this, a.position, a.radius + 60.0f, [&](int32_t index) {
                // Only indices above i are handled, so each pair is resolved once per pass.
                if (static_cast<size_t>(index) <= i) return;
                Enemy& b = enemies[static_cast<size_t>(index)];
                if (b.dead || spawning(b)) return;
                const float s = a.radius + b.radius;
                const float dx = a.position.x - b.position.x;
                const float dy = a.position.y - b.position.y;
                const float squared = dx * dx + dy * dy;
                if (!(squared < s * s)) return;
                const float d = std::sqrt(squared);
                const float w = s - d;
                const Vec2 u = d > 0.01f ? Vec2{dx / d, dy / d} : idDirection(a.id);
                // A boss never yields to its minions; they take the whole overlap.
                const float share = a.kind == kBoss ? 0.0f : (b.kind == kBoss ? 1.0f : 0.5f);
                if (share > 0.0f) {
                    a.position = map.moveCircle(a.position, Vec2{u.x * share * w, u.y * share * w}, collisionRadius(a));
                }
                if (share < 1.0f) {
                    const float rest = 1.0f - share;
                    b.position = map.moveCircle(b.position, Vec2{-u.x * rest * w, -u.y * rest * w}, collisionRadius(b));
                }
            });
            // Each enemy is pushed out of players right after its own pairs.
            pushEnemyOutOfPlayers(a);
        }
    }
}

// Picks the living player strictly within range, in the given room if room ≥ 0, with the lowest
// squared distance / threatWeight². Weight 2 at 200 scores 10000, the same as weight 1 at 100. On
// a tie the earlier player is kept.
PlayerState* World::findEnemyTarget(Vec2 position, float range, int32_t room) {
    PlayerState* best = nullptr;
    float bestScore = 1e30f;
    const float rangeSquared = range * range;
    for (PlayerState& p : players) {
        if (!p.alive) continue;
        if (room >= 0 && p.room != room) continue;
        const float dx = p.position.x - position.x;
        const float dy = p.position.y - position.y;
        const float squared = dx * dx + dy * dy;
        if (!(squared < rangeSquared)) continue;
        const float weight = roleInfo(p.role).threatWeight;
        const float score = squared / (weight * weight);
        if (score < bestScore) {
            bestScore = score;
            best = &p;
        }
    }
    return best;
}

// Counts strafeTime down one step. When it runs out, strafeSign flips and a new time is drawn in
// [base, base + spread].
void World::advanceStrafe(Enemy& e, float base, float spread) {
    e.strafeTime -= kStepSeconds;
    if (e.strafeTime <= 0.0f) {
        e.strafeSign = -e.strafeSign;
        const float u = rng.nextFloat(0.0f, 1.0f);
        e.strafeTime = base + spread * u;
    }
}

// With sight and within 1.15 × range, the enemy backs off below half range and strafes otherwise;
// without either it closes in through steerToward. For range 200 it backs off below 100, strafes
// from 100 to 230 and approaches beyond that.
void World::keepRange(Enemy& e, const PlayerState& target, float distance, Vec2 toTarget, bool lineOfSight,
                      float range, float speed) {
    Vec2 v{};
    if (lineOfSight && distance <= 1.15f * range) {
        if (distance < 0.5f * range) {
            v = alongAt(toTarget, -0.8f, speed);
        } else {
            advanceStrafe(e, 1.0f, 1.6f);
            v = acrossAt(toTarget, speed, e.strafeSign, 0.6f);
        }
    } else {
        v = alongAt(steerToward(e, target), 1.0f, speed);
    }
    moveEnemy(e, v, 10.0f);
}

void World::enemyShoot(Enemy& e, float angle, uint8_t kind, float speed, float damage, float lifetime,
                       bool withEvent) {
    float angles[3] = {angle, angle - 0.2f, angle + 0.2f};
    // A non-boss with the multishot buff fires three shots, at angle and ±0.2 radians; bosses
    // always fire one.
    const int count = (e.kind != kBoss && e.buffTime[kBuffMultishot] > 0.0f) ? 3 : 1;
    // Copied out: spawnProjectile may grow lists, never the enemy list, but the record is kept
    // by value all the same.
    const Vec2 origin = e.position;
    // The muzzle sits 4 units past the enemy's edge.
    const float reach = e.radius + 4.0f;
    const uint16_t owner = e.id;
    for (int i = 0; i < count; ++i) {
        const float a = angles[i];
        const Vec2 dir{std::cos(a), std::sin(a)};
        Vec2 muzzle{origin.x + dir.x * reach, origin.y + dir.y * reach};
        // A muzzle inside a wall would let the shot start on the far side.
        if (map.rayCast(origin, muzzle, nullptr, false)) muzzle = origin;
        spawnProjectile(kind, muzzle, Vec2{dir.x * speed, dir.y * speed}, damage, lifetime, 0, owner);
    }
    // One Shot event covers the whole volley and carries the centre angle and 100 + kind.
    if (withEvent) pushEvent(EventType::Shot, origin, angle, static_cast<uint16_t>(100 + kind), owner);
}

// Deals the amount only inside reach with the cooldown spent, then restarts the cooldown. The
// caller supplies the distance.
void World::enemyContact(Enemy& e, PlayerState& target, float distance, float reach, float amount, float cooldown) {
    if (distance < reach && e.contactCooldown <= 0.0f) {
        damagePlayer(target, amount);
        e.contactCooldown = cooldown;
    }
}
