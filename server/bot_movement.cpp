// The first half of a companion bot's step: following the leader, choosing the enemy, the
// formation slot, and every few steps a decision on where to go and how fast; then, every step,
// getting unstuck and smoothing the movement.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "server/bot_controller.h"
#include "server/bot_turn.h"

namespace vxm {

using namespace bot;

namespace {

// Nearest awake enemy to the focus is only taken within this squared range (760 units).
constexpr float kFocusEnemyRangeSq = 577600.0f;  // 760 units
// Plain distance in units from the bot, beyond which an enemy is not scored.
constexpr float kScoreRange = 620.0f;
// Both this and kStickiness are subtracted from an enemy's score, and the lowest score wins.
constexpr float kHealerPriority = 170.0f;
constexpr float kStickiness = 60.0f;
constexpr float kFormationRangeSq = 360000.0f;  // 600 units
constexpr float kSlotClearance = 13.0f;         // a player's radius
constexpr float kSlotSpacing = 52.0f;
constexpr float kRowSpacing = 46.0f;
constexpr int32_t kMaxExtraRows = 4;
// kFlowRetargetSteps is the minimum number of steps before the flow field is rebuilt for a new
// target cell. kFlowRefreshSteps is the interval after which it is rebuilt for the same target.
constexpr int32_t kFlowRetargetSteps = 12;
constexpr int32_t kFlowRefreshSteps = 40;
// After this many steps of intended movement, the bot counts as stuck if it moved less than
// kStuckDistance.
constexpr int32_t kStuckSteps = 50;
constexpr float kStuckDistance = 10.0f;

// Rotates counter-clockwise by angle in the usual x-right, y-up sense of the formula.
Vec2 rotated(Vec2 v, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {v.x * c - v.y * s, v.y * c + v.x * s};
}

// An enemy that is still materialising is treated as absent, so the current target is dropped
// until it settles.
const ViewEnemy* findSettledEnemy(const PlayerView& view, uint16_t id) {
    if (id == kNoEnemy) return nullptr;
    for (const ViewEnemy& e : view.enemies) {
        if (e.id == id && (e.flags & kEnemyMaterialising) == 0) return &e;
    }
    return nullptr;
}

// Steps 5 to 13 of every call: leader motion, enemy choice, facing and the formation slot.
void followAndChoose(BotBrain& brain, Turn& turn, const TileMap& map) {
    const PlayerView& view = *turn.view;
    if (brain.leaderId != 0) {
        const Vec2 d = sub(brain.leaderPos, brain.lastLeaderPos);
        const float l = length(d);
        // Leader moves of 60 units or more in one step are treated as jumps: they do not turn the
        // heading, and they feed zero into the velocity estimate.
        if (l > 0.5f && l < 60.0f) {
            brain.leaderHeading = unit(add(scale(brain.leaderHeading, 0.92f), scale(scale(d, 1.0f / l), 0.08f)));
        }
        // The sample is the step's displacement times 60. A 2-unit move gives 120, and the
        // estimate moves 8% of the way toward it.
        const Vec2 sample = l < 60.0f ? scale(d, 60.0f) : Vec2{};
        brain.leaderVelocity = add(brain.leaderVelocity, scale(sub(sample, brain.leaderVelocity), 0.08f));
        brain.lastLeaderPos = brain.leaderPos;
    }

    // Enemy choice: a tank weighs the enemies near the leader, the others those near themselves;
    // healers first, and the current enemy keeps a little preference so the bot does not dither.
    const uint8_t role = turn.role;
    uint16_t best = kNoEnemy;
    float bestScore = 0.0f;
    float nearestFocusSq = 0.0f;
    for (const ViewEnemy& e : view.enemies) {
        if ((e.flags & kEnemyMaterialising) != 0) continue;
        const float dOwn = length(sub(e.position, turn.own));
        const float dFocusSq = lengthSq(sub(e.position, turn.focus));
        const float dFocus = std::sqrt(dFocusSq);
        // The loop also tracks nearEdge, the closest distance to any settled enemy's edge, and
        // nearestToFocus, the nearest awake enemy within 760 units of the focus; both are used
        // later in decide and aimAndAct.
        turn.nearEdge = std::min(turn.nearEdge, dOwn - companionEnemyRadius(e));
        if ((e.flags & kEnemyAwake) != 0 && dFocusSq < kFocusEnemyRangeSq &&
            (turn.nearestToFocus == nullptr || dFocusSq < nearestFocusSq)) {
            turn.nearestToFocus = &e;
            nearestFocusSq = dFocusSq;
        }
        // Scoring only covers enemies within 620 units of the bot that rayCast reports no hit to.
        if (dOwn > kScoreRange || map.rayCast(turn.own, e.position, nullptr, false)) continue;
        // For an enemy 200 units from the bot and 400 from the leader, a tank scores 60 + 400 =
        // 460, while other roles score 200 + 200 = 400. A healer enemy then takes -170, and the
        // current enemy takes -60.
        float score = role == static_cast<uint8_t>(Role::Tank) ? dOwn * 0.3f + dFocus : dFocus * 0.5f + dOwn;
        if (e.kind == kHealer) score -= kHealerPriority;
        if (e.id == brain.currentEnemy) score -= kStickiness;
        if (best == kNoEnemy || score < bestScore) {
            best = e.id;
            bestScore = score;
        }
    }

    // A new best candidate restarts the timer and draws a switch delay of 0.8 to 1.35 times the
    // reaction time. The current enemy only changes once the candidate has stayed best that long,
    // but no candidate at all clears it at once.
    if (best != brain.candidateEnemy) {
        brain.candidateEnemy = best;
        brain.candidateTime = 0.0f;
        const float u = drawUnit(brain);
        brain.switchDelay = (0.8f + 0.55f * u) * brain.reaction;
    } else {
        brain.candidateTime += kDt;
    }
    if (best == kNoEnemy) {
        brain.currentEnemy = kNoEnemy;
    } else if (best != brain.currentEnemy && brain.candidateTime >= brain.switchDelay) {
        brain.currentEnemy = best;
    }

    turn.current = findSettledEnemy(view, brain.currentEnemy);
    if (turn.current == nullptr) {
        brain.currentEnemy = kNoEnemy;
        brain.enemyVelocity = {};
        brain.trackedEnemy = kNoEnemy;
    } else {
        const Vec2 p = turn.current->position;
        if (turn.current->id == brain.trackedEnemy) {
            // Velocity is the displacement times 60, blended in at 12%. A speed of 900 or more
            // (810000 is 900 squared) is ignored.
            const Vec2 v = scale(sub(p, brain.trackedPos), 60.0f);
            // A jump (a teleport, a respawn) is no velocity to lead by.
            if (lengthSq(v) < 810000.0f) brain.enemyVelocity = add(brain.enemyVelocity, scale(sub(v, brain.enemyVelocity), 0.12f));
        } else {
            brain.enemyVelocity = {};
        }
        brain.trackedEnemy = turn.current->id;
        brain.trackedPos = p;
    }

    // The facing target is the leader's heading, or the leader's aim angle while no heading is
    // known. Any nearest enemy overrides it.
    Vec2 h = lengthSq(brain.leaderHeading) > 0.01f ? brain.leaderHeading
                                                   : Vec2{std::cos(brain.leaderAim), std::sin(brain.leaderAim)};
    if (turn.nearestToFocus != nullptr && length(sub(turn.nearestToFocus->position, turn.focus)) > 1.0f) {
        h = unit(sub(turn.nearestToFocus->position, turn.focus));
    }
    brain.facing = unit(add(scale(h, 0.06f), scale(brain.facing, 0.94f)));
    // If blending opposite directions cancels out, the facing falls back to h instead of staying
    // near zero.
    if (lengthSq(brain.facing) < 0.01f) brain.facing = h;

    int32_t lowerIdCount = 0;
    // Alive companions within 600 units of the focus, other than the bot itself and the leader,
    // are counted. sameRoleIndex counts those of the same role with a smaller id, which gives each
    // bot a stable place. Without a leader the bot stands alone, as index 0 of 1.
    brain.sameRoleCount = 1;
    brain.sameRoleIndex = 0;
    if (brain.leaderId != 0) {
        for (const ViewPlayer& p : view.players) {
            if (p.id == view.playerId || p.id == brain.leaderId || (p.flags & kPlayerAlive) == 0) continue;
            if (lengthSq(sub(p.position, turn.focus)) > kFormationRangeSq) continue;
            const bool lower = p.id < view.playerId;
            const bool sameRole = p.role % 3 == role;
            if (lower) lowerIdCount += 1;
            if (sameRole) brain.sameRoleCount += 1;
            if (sameRole && lower) brain.sameRoleIndex += 1;
        }
    }
    // The anchor leads the focus by 0.55 times the leader's velocity estimate.
    brain.slot = formationSlot(brain, map, role, add(turn.focus, scale(brain.leaderVelocity, 0.55f)), brain.sameRoleIndex,
                               brain.sameRoleCount, lowerIdCount);

    brain.strafeTimer -= kDt;
    if (brain.strafeTimer <= 0.0f) {
        // The strafe side flips every 0.6 to 1.9 s.
        brain.strafeSide = -brain.strafeSide;
        const float u = drawUnit(brain);
        brain.strafeTimer = 0.6f + 1.3f * u;
    }
}

bool wantsPickup(const ViewPickup& p, const OwnPlayer& own, uint8_t role) {
    switch (p.kind) {
    case kPickupHealthSmall:
    case kPickupHealthLarge: return own.health < 0.65f * own.maxHealth;
    case kPickupWeapon: {
        // The weapon slot is taken as the pickup's sub value mod 8; a pickup is wanted only when
        // that slot, after the role mapping, is not owned yet.
        uint8_t weapon = p.sub % 8;
        // Role-bound weapons turn into the taker's own role weapon when picked up.
        if (weapon == kWeaponRockets || weapon == kWeaponRemedy || weapon == kWeaponBastion) {
            weapon = role == static_cast<uint8_t>(Role::Healer) ? kWeaponRemedy
                     : role == static_cast<uint8_t>(Role::Tank) ? kWeaponBastion
                                                                 : kWeaponRockets;
        }
        return ((own.weapons >> weapon) & 1u) == 0;
    }
    case kPickupBuff: return true;
    case kPickupEnergy:
        // Energy is wanted only by tanks and healers, when the ability recharge exceeds 2, energy
        // is below 50, or the bot is drained.
        return role != static_cast<uint8_t>(Role::Dps) &&
               (own.abilityRecharge > 2.0f || own.energy < 50.0f || own.drained > 0.0f);
    default: return false;
    }
}

// The centre of the nearest corridor leading out of a room: corridor i - 1 was dug with room i,
// so it leaves room i's parent and enters room i.
bool nearestCorridorOut(const TileMap& map, int32_t room, Vec2 own, Vec2& out) {
    bool found = false;
    float bestSq = 0.0f;
    // Room 0 has no corridor of its own. The room's own corridor (the one entering it) and the
    // corridors of its child rooms are candidates; centres are in world units. If none is found,
    // false is returned and out is left untouched.
    for (size_t i = 1; i < map.rooms.size() && i - 1 < map.corridors.size(); ++i) {
        if (static_cast<int32_t>(i) != room && map.rooms[i].parent != room) continue;
        const Corridor& c = map.corridors[i - 1];
        const Vec2 centre{(static_cast<float>(c.x) + static_cast<float>(c.w) / 2.0f) * kTileSizeF,
                          (static_cast<float>(c.y) + static_cast<float>(c.h) / 2.0f) * kTileSizeF};
        const float d = lengthSq(sub(centre, own));
        if (!found || d < bestSq) {
            out = centre;
            bestSq = d;
            found = true;
        }
    }
    return found;
}

int32_t cellOf(const TileMap& map, Vec2 p) {
    const int32_t col = floorCell(p.x);
    const int32_t row = floorCell(p.y);
    // Returns -1 for points outside the map.
    return map.inside(col, row) ? map.cellIndex(col, row) : -1;
}

// Steps 14 to 26: where to go this time and how, once every 5 to 11 steps.
void decide(BotBrain& brain, Turn& turn, const TileMap& map) {
    const PlayerView& view = *turn.view;
    const OwnPlayer& own = view.own;
    const Vec2 self = turn.own;
    const uint8_t role = turn.role;
    const bool tank = role == static_cast<uint8_t>(Role::Tank);
    const bool healer = role == static_cast<uint8_t>(Role::Healer);
    // The destination is built in layers, each later one overriding the earlier: the slot, a
    // low-health retreat, a pickup, a strike, a spill.
    Vec2 destination = brain.slot;
    float slack = brain.arriveSlack;
    bool fleeing = false;
    bool escaping = false;

    // maxHealth is floored at 1 to avoid dividing by zero. A tank only counts as low below 25%
    // while its ability is recharging; every other role is low below 38%.
    const float ratio = own.health / std::max(own.maxHealth, 1.0f);
    turn.low = tank ? ratio < 0.25f && own.abilityRecharge > 0.0f : ratio < 0.38f;
    if (turn.low && brain.leaderId != 0) {
        // Same-role bots spread 40 units apart around the centre line; index 0 of 3 gets (0 - 1) *
        // 40 = -40, plus sideBias * 40. The point sits 165 units behind the focus.
        const float lateral = (static_cast<float>(brain.sameRoleIndex) -
                               static_cast<float>(brain.sameRoleCount - 1) * 0.5f) * 40.0f +
                              brain.sideBias * 40.0f;
        const Vec2 p = add(sub(turn.focus, scale(brain.facing, 165.0f)), scale(perp(brain.facing), lateral));
        if (!map.circleBlocked(p, kSlotClearance)) destination = p;
    }

    const ViewPickup* pickup = nullptr;
    float pickupSq = 0.0f;
    for (const ViewPickup& p : view.pickups) {
        if (!wantsPickup(p, own, role)) continue;
        const float dOwn = lengthSq(sub(p.position, self));
        // A pickup must be within 240 units of the bot (57600) and within 340 units of the focus
        // (115600).
        if (dOwn >= 57600.0f || lengthSq(sub(p.position, turn.focus)) >= 115600.0f) continue;
        if (pickup == nullptr || dOwn < pickupSq) {
            pickup = &p;
            pickupSq = dOwn;
        }
    }
    if (pickup != nullptr) {
        destination = pickup->position;
        slack = 4.0f;
    }

    for (const ViewAreaStrike& s : view.strikes) {
        // A disrupting strike drains only tanks and healers.
        if (role == static_cast<uint8_t>(Role::Dps) && s.kind == kStrikeDisrupt) continue;
        const float d = length(sub(self, s.position));
        const float r = s.radius + 16.0f;
        // The bot flees only when it is within radius + 16 and its depth inside, r - d, is at most
        // fuse * 255 + 30. With a fuse of 0.5 the limit is 157.5, so a bot 200 units deep stays.
        if (d > r || r - d > s.fuse * 255.0f + 30.0f) continue;
        Vec2 away;
        if (d > 1.0f) {
            away = scale(sub(self, s.position), 1.0f / d);
        } else {
            const float u = drawUnit(brain);
            away = {std::cos(kTwoPi * u), std::sin(kTwoPi * u)};
        }
        destination = add(self, scale(away, r - d + 30.0f));
        slack = 2.0f;
        fleeing = true;
        break;
    }

    const int32_t ownRoom = map.roomAt(self);
    for (const ViewSpill& spill : view.spills) {
        // Spills in their last 0.4 s are ignored.
        if (spill.elapsed > spill.duration - 0.4f) continue;
        const int32_t spillRoom = spill.room;
        if (ownRoom == spillRoom) {
            if (brain.leaderId != 0 && map.roomAt(turn.focus) != spillRoom) {
                destination = turn.focus;
            } else {
                Vec2 exit;
                if (nearestCorridorOut(map, spillRoom, self, exit)) destination = exit;
            }
            slack = 6.0f;
            escaping = true;
            // Escaping a spill cancels strike fleeing, which also brings back path finding below.
            fleeing = false;
        } else if (map.roomAt(destination) == spillRoom) {
            // The slot is in the burning room: wait outside.
            destination = self;
            // A huge slack makes dir zero, so the bot holds position outside.
            slack = 1e9f;
        }
    }

    const float dist = length(sub(destination, self));
    Vec2 dir{};
    if (dist <= slack) {
        dir = {};
    } else if (fleeing || !map.rayCast(self, destination, nullptr, true)) {
        dir = unit(sub(destination, self));
    } else {
        const int32_t target = cellOf(map, destination);
        const bool sameTarget = target == brain.flowField.target;
        // The field is rebuilt when it does not cover this map, when the target changed and at
        // least 12 steps have passed, or when the target is the same and more than 40 steps have
        // passed.
        if (!brain.flowField.covers(map) || (!sameTarget && brain.stepsSinceFlow >= kFlowRetargetSteps) ||
            (sameTarget && brain.stepsSinceFlow > kFlowRefreshSteps)) {
            brain.flowField.build(map, target);
            brain.stepsSinceFlow = 0;
        }
        dir = brain.flowField.steer(map, self);
        // If the flow field gives no direction, the bot falls back to a straight line.
        if (lengthSq(dir) == 0.0f) dir = unit(sub(destination, self));
    }

    if (escaping && own.movement.dashCooldown <= 0.0f && lengthSq(dir) > 0.2f) {
        const uint32_t k = drawWhole(brain);
        if (k % 100 < 40) turn.input.buttons |= kButtonDash;
    }

    if (dist > 240.0f) {
        brain.speedScale = 1.0f;
    } else {
        const float u = drawUnit(brain);
        // Speed is full beyond 240 units, 0.88 to 1.0 between 80 and 240, and 0.55 to 0.85 closer
        // than 80.
        brain.speedScale = dist > 80.0f ? 0.88f + 0.12f * u : 0.55f + 0.3f * u;
    }

    if (turn.current != nullptr) {
        const Vec2 to = sub(turn.current->position, self);
        const float l = length(to);
        const Vec2 n = l <= 0.01f ? Vec2{1.0f, 0.0f} : scale(to, 1.0f / l);
        const float u = drawUnit(brain);
        float s = 0.25f + 0.35f * u;
        if (tank) {
            s = s * brain.strafeSide * 0.5f;
        } else {
            const float range = healer ? 250.0f : 170.0f;
            if (l < range) {
                // Inside 250 units for a healer, or 170 for other non-tanks, the bot halves its
                // way and backs away from the enemy while strafing. A tank only strafes, at half
                // strength.
                dir = sub(scale(dir, 0.5f), n);
                s = s * brain.strafeSide;
            }
        }
        dir = add(dir, scale(perp(n), s));
        brain.speedScale = std::max(brain.speedScale, turn.low ? 1.0f : 0.85f);
    } else if (healer && turn.nearEdge < 200.0f) {
        brain.speedScale = 1.0f;
    }

    for (const ViewMine& mine : view.mines) {
        const Vec2 d = sub(mine.position, self);
        const float l = length(d);
        if (l < 0.5f || l > 110.0f) continue;
        const Vec2 toMine = scale(d, 1.0f / l);
        if (mine.armed != 0) {
            // An armed mine within 110 units always pushes the bot away with weight 2.5. An
            // unarmed one only pushes a standing bot within 44 units.
            dir = sub(dir, scale(toMine, 2.5f));
        } else if (lengthSq(dir) < 0.01f) {
            if (l < 44.0f) dir = sub(dir, scale(toMine, 2.5f));
        } else {
            const Vec2 n = unit(dir);
            const float lateral = d.y * n.x - d.x * n.y;
            if (dot(d, n) > 0.0f && std::fabs(lateral) < 58.0f) {
                const float side = lateral > 0.0f ? -1.0f : 1.0f;
                // A sidestep away from the mine's side is added, fading with lateral offset: an
                // offset of 29 gives (1 - 0.5) * 1.8 = 0.9.
                dir = add(dir, scale(perp(n), (1.0f - std::fabs(lateral) / 58.0f) * 1.8f * side));
            }
        }
    }

    if (fleeing || escaping) brain.speedScale = 1.0f;
    const float dirSq = lengthSq(dir);
    // dir is clamped to unit length only when longer, and dirSq keeps the unclamped value for the
    // dash check below.
    if (dirSq > 1.0f) dir = unit(dir);
    brain.moveDir = dir;

    // A catch-up dash needs the bot to be over 170 units from its destination, the leader's
    // velocity estimate to exceed 60 (3600 is 60 squared), and the dash to be ready; it then fires
    // 35% of the time.
    if (dist > 170.0f && lengthSq(brain.leaderVelocity) > 3600.0f && own.movement.dashCooldown <= 0.0f &&
        dirSq > 0.2f) {
        const uint32_t k = drawWhole(brain);
        if (k % 100 < 35) turn.input.buttons |= kButtonDash;
    }

    if (turn.current == nullptr && dist < 120.0f) {
        const uint32_t k = drawWhole(brain);
        // A 4% chance of a 0.15 to 0.5 s idle pause applies when the bot has no enemy and is near
        // its destination.
        if (k % 100 < 4) {
            const float u = drawUnit(brain);
            brain.pauseTimer = 0.15f + 0.35f * u;
        }
    }
}

// Steps 27 to 30, every step.
void moveOn(BotBrain& brain, Turn& turn) {
    brain.pauseTimer = std::max(0.0f, brain.pauseTimer - kDt);
    // While unsticking, the stuck counters are left alone. Otherwise they count steps of intended,
    // unpaused movement, and the anchor resets whenever the bot is idle or paused.
    if (brain.unstickSteps > 0) {
        brain.unstickSteps -= 1;
        brain.moveDir = brain.unstickDir;
    } else if (lengthSq(brain.moveDir) > 0.2f && brain.pauseTimer <= 0.0f) {
        brain.stuckSteps += 1;
        if (brain.stuckSteps >= kStuckSteps) {
            if (length(sub(turn.own, brain.stuckAnchor)) < kStuckDistance) {
                // Pushing into something for almost a second: turn off to one side for a while.
                Vec2 n = unit(brain.moveDir);
                if (lengthSq(n) == 0.0f) n = {1.0f, 0.0f};
                const uint32_t k1 = drawWhole(brain);
                const float side = k1 % 100 < 50 ? 1.0f : -1.0f;
                // The bot veers mostly sideways with a little forward (0.3) for 14 to 28 steps,
                // and dashes if the dash is ready.
                brain.unstickDir = unit(add(scale(n, 0.3f), scale(perp(n), side)));
                const uint32_t k2 = drawWhole(brain);
                brain.unstickSteps = static_cast<int32_t>(k2 % 15) + 14;
                if (turn.view->own.movement.dashCooldown <= 0.0f) turn.input.buttons |= kButtonDash;
            }
            // The anchor and counter reset after every 50-step window, whether or not the bot was
            // stuck.
            brain.stuckAnchor = turn.own;
            brain.stuckSteps = 0;
        }
    } else {
        brain.stuckAnchor = turn.own;
        brain.stuckSteps = 0;
    }
    const Vec2 target = brain.pauseTimer > 0.0f ? Vec2{} : scale(brain.moveDir, brain.speedScale);
    // The move eases 15% per step toward the target, which is zero while paused.
    brain.smoothMove = add(brain.smoothMove, scale(sub(target, brain.smoothMove), 0.15f));
}

}  // namespace

float companionEnemyRadius(const ViewEnemy& enemy) {
    // A secret boss is given a fixed radius of 34; every other enemy uses its table radius.
    if (enemy.kind == kBoss && (enemy.flags & kEnemySecret) != 0) return 34.0f;
    return enemyInfo(enemy.kind).radius;
}

Vec2 formationSlot(const BotBrain& brain, const TileMap& map, uint8_t role, Vec2 anchor, int32_t index, int32_t count,
                   int32_t lowerIdCount) {
    // The count is floored at 1 and the index clamped into it, so the slot math never sees an
    // empty or out-of-range place.
    count = std::max(count, 1);
    const int32_t i = std::clamp(index, 0, count - 1);
    float base = 0.0f;
    float distance = 115.0f;
    float halfArc = 0.7f;
    int32_t n = count;
    int32_t j = i;
    if (role == static_cast<uint8_t>(Role::Healer)) {
        base = kPi;
        distance = 125.0f;
        halfArc = 0.8f;
    } else if (role != static_cast<uint8_t>(Role::Tank)) {
        // DPS alternate sides by index parity; a lone DPS uses the sign of sideBias. n is the
        // number of bots on that side and j the place among them, at ±1.9 rad from the facing.
        const bool positive = count == 1 ? brain.sideBias > 0.0f : i % 2 == 0;
        const int32_t half = (count + 1) / 2;
        n = positive ? half : count - half;
        j = i / 2;
        base = positive ? 1.9f : -1.9f;
        distance = 90.0f;
        halfArc = 0.65f;
    }

    // Number of slots that fit along an arc of length 2 * halfArc * d at 52-unit spacing. For a
    // tank at d = 115, 2 * 0.7 * 115 / 52 = 3.1, so the row holds 4.
    const auto perRow = [halfArc](float d) {
        return std::max(1, 1 + static_cast<int32_t>(2.0f * halfArc * d / kSlotSpacing));
    };
    int32_t before = 0;
    // Bots whose place does not fit in the filled rows move out one row of 46 units at a time, for
    // at most 4 extra rows.
    for (int32_t rows = 0; j >= before + perRow(distance) && rows < kMaxExtraRows; ++rows) {
        before += perRow(distance);
        distance += kRowSpacing;
    }
    // m is the number of bots actually in this row, and the spacing never exceeds 1.15 * 52 /
    // distance. Three tanks at 115 get m = 3 and step = min(0.7, 0.52) = 0.52, giving angles
    // -0.52, 0 and 0.52 plus sideBias * 0.12.
    const int32_t m = std::max(1, std::min(perRow(distance), n - before));
    const float step = m > 1 ? std::min(2.0f * halfArc / static_cast<float>(m - 1), (kSlotSpacing / distance) * 1.15f)
                             : 0.0f;
    const float angle = (static_cast<float>(j - before) - static_cast<float>(m - 1) * 0.5f) * step + base +
                        brain.sideBias * 0.12f;
    const Vec2 v = scale(rotated(brain.facing, angle), distance);

    const auto usable = [&](Vec2 p) {
        // A slot is usable only when a player-sized circle there is not blocked and rayCast
        // reports no hit from the anchor.
        return !map.circleBlocked(p, kSlotClearance) && !map.rayCast(anchor, p, nullptr, true);
    };
    // close is the fallback for blocked slots: tanks go ahead by 70 + 34j units, other roles
    // behind by 55 + 34 per lower-id companion.
    const Vec2 close = role == static_cast<uint8_t>(Role::Tank)
                           ? add(anchor, scale(brain.facing, static_cast<float>(j) * 34.0f + 70.0f))
                           : sub(anchor, scale(brain.facing, static_cast<float>(lowerIdCount) * 34.0f + 55.0f));
    // Candidates are tried in order: the full offset, 75%, close, 50%, 30%, and then the anchor
    // itself.
    const Vec2 candidates[] = {add(anchor, v), add(anchor, scale(v, 0.75f)), close, add(anchor, scale(v, 0.5f)),
                               add(anchor, scale(v, 0.3f))};
    for (const Vec2& p : candidates) {
        if (usable(p)) return p;
    }
    return anchor;
}

PlayerInput companionInput(BotBrain& brain, const PlayerView& view, const TileMap& map) {
    Turn turn;
    turn.view = &view;
    turn.input.choice = 255;
    // This counter advances on every call, dead or alive, so a rebuild may be due the moment the
    // bot revives.
    brain.stepsSinceFlow += 1;

    // A new level clears the path cache, the leader tracking, the target and movement, so nothing
    // carries over from the old map.
    if (view.levelsStarted != brain.lastLevelCounter) {
        brain.lastLevelCounter = view.levelsStarted;
        brain.flowField = FlowField{};
        brain.lastLeaderPos = brain.leaderPos;
        brain.leaderHeading = {};
        brain.candidateEnemy = kNoEnemy;
        brain.currentEnemy = kNoEnemy;
        brain.moveDir = {};
        brain.smoothMove = {};
    }
    // A dead bot returns an empty input before any random draw, so death does not consume draws.
    if (view.own.alive == 0) {
        brain.candidateEnemy = kNoEnemy;
        brain.currentEnemy = kNoEnemy;
        brain.moveDir = {};
        brain.smoothMove = {};
        brain.abilityDelay = -1.0f;
        brain.dodgeDelay = -1.0f;
        return turn.input;
    }

    turn.own = view.own.movement.position;
    turn.focus = brain.leaderId != 0 ? brain.leaderPos : turn.own;
    turn.role = static_cast<uint8_t>(view.own.role % 3);
    // The first live call seeds the stuck anchor and the aim from the bot's actual state.
    if (brain.started == 0) {
        brain.stuckAnchor = turn.own;
        brain.aimAngle = view.own.aim;
        brain.started = 1;
    }

    followAndChoose(brain, turn, map);
    brain.decisionCountdown -= 1;
    if (brain.decisionCountdown <= 0) {
        // The next decision lands 5 to 11 steps later. The draw happens before decide, and the
        // order of the four calls below fixes the order of all draws.
        const uint32_t k = drawWhole(brain);
        brain.decisionCountdown = static_cast<int32_t>(k % 7) + 5;
        decide(brain, turn, map);
    }
    moveOn(brain, turn);
    aimAndAct(brain, turn, map);
    return turn.input;
}

}  // namespace vxm
