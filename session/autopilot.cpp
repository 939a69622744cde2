/*
 * Turns one PlayerView into one PlayerInput for a bot. Each call picks a visible target and a
 * goal, which is the centre of the map's last room or a wanted pickup. It then refreshes the
 * BotState's flow field toward that goal's cell and starts the move from the field's direction.
 * The fight, shot-dodge, mine, crowd and ability rules run after that in this order, each
 * overwriting or bending the move, aim and buttons, so a later rule wins over an earlier one.
 * BotState carries the field, the pickup being chased and the strafe side across calls, and
 * botControls maps the packed input back to frame controls.
 */
#include "session/autopilot.h"

#include <algorithm>
#include <cmath>

#include "game/content.h"

namespace vxm {

namespace {

constexpr float kTargetRangeSq = 313600.0f;  // 560 units
constexpr float kPickupRangeSq = 176400.0f;  // 420 units
// Counted only on calls where the chased pickup is still in view and wanted; on the 901st such
// call it becomes the ignored pickup.
constexpr int32_t kMaxChase = 900;           // calls before a pickup is given up
// Counted only on calls where the level and the goal cell are unchanged; a rebuild for any reason
// resets the count.
constexpr int32_t kFieldUses = 45;           // uses of a field before it is rebuilt anyway

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(float s, Vec2 v) { return {s * v.x, s * v.y}; }
float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
Vec2 perp(Vec2 v) { return {-v.y, v.x}; }
bool isZero(Vec2 v) { return v.x == 0.0f && v.y == 0.0f; }

// Whether the bot still has a use for a pickup.
bool wanted(const ViewPickup& p, const OwnPlayer& own) {
    switch (p.kind) {
    case kPickupHealthSmall:
    case kPickupHealthLarge:
        // Wanted below 60% only: with maxHealth 200, health 119 wants it and health 120 does not.
        return own.health < 0.6f * own.maxHealth;
    case kPickupWeapon: {
        // The low three bits of sub give the weapon number, which indexes a bit of own.weapons;
        // the weapon is wanted only while that bit is clear.
        uint8_t w = p.sub & 7;
        // A role-bound weapon lying on the ground turns into the taker's own role weapon.
        if (w == kWeaponRockets || w == kWeaponRemedy || w == kWeaponBastion) {
            static constexpr uint8_t kRoleWeapon[3] = {kWeaponRockets, kWeaponBastion, kWeaponRemedy};
            // role % 3 keeps the index inside the table whatever the role byte holds.
            w = kRoleWeapon[own.role % 3];
        }
        return ((own.weapons >> w) & 1u) == 0;
    }
    case kPickupBuff:
        return true;
    case kPickupStatUp:
        // sub % 5 selects one stat counter, and that stat stops being wanted once its count
        // reaches 12.
        return own.statUps[p.sub % 5] < 12;
    default:
        return false;
    }
}

// Linear search by id. It returns nullptr once the pickup has left the view, which botInput treats
// as the end of the chase.
const ViewPickup* findPickup(const PlayerView& view, uint16_t id) {
    for (const ViewPickup& p : view.pickups) {
        if (p.id == id) return &p;
    }
    return nullptr;
}

// Clamps to -1..1 and scales to -127..127, rounding half away from zero: 0.5 gives 63.5 and so 64,
// and -1.0 gives -127, never -128.
int8_t moveAxis(float v) { return static_cast<int8_t>(std::round(std::clamp(v, -1.0f, 1.0f) * 127.0f)); }

// The best special weapon the bot holds ammunition for (Plasma down to Shotgun), else the Rifle.
uint8_t bestSpecialWeapon(const OwnPlayer& own) {
    // Walks weapon numbers downward from Plasma and stops at the first weapon that is both held
    // (its bit in own.weapons) and has ammunition left.
    for (uint8_t k = kWeaponPlasma; k >= kWeaponShotgun; --k) {
        if (((own.weapons >> k) & 1u) != 0 && own.ammo[k] > 0) return k;
    }
    return kWeaponRifle;
}

}  // namespace

PlayerInput botInput(BotState& state, const TileMap& map, const PlayerView& view) {
    // Counted before the early return, so the strafe-timer spread below sees every call.
    state.callCounter += 1;
    PlayerInput input;
    // 255 means no weapon change; botControls turns it into -1.
    input.choice = 255;

    const OwnPlayer& own = view.own;
    // A dead bot, or a map without a valid last room, returns at once with no state touched but
    // the call count.
    if (!own.alive || map.rooms.empty() || map.lastRoom < 0 ||
        static_cast<size_t>(map.lastRoom) >= map.rooms.size()) {
        return input;
    }
    const Vec2 self = own.movement.position;

    // Target: the nearest enemy in sight, healers counted as if three times nearer.
    const ViewEnemy* target = nullptr;
    // Starting best at the range limit lets only in-range enemies win. The ray cast runs only for
    // a candidate already nearer than the current best, which saves casts.
    float best = kTargetRangeSq;
    for (const ViewEnemy& e : view.enemies) {
        if (e.flags & kEnemyMaterialising) continue;
        float q = squaredDistance(self, e.position);
        if (q >= kTargetRangeSq) continue;
        // Scaling the squared distance by 0.1 divides the distance by about 3.16: a healer at 500
        // units scores like an enemy at about 158.
        if (e.kind == kHealer) q *= 0.1f;
        if (q < best && !map.rayCast(self, e.position, nullptr, false)) {
            target = &e;
            best = q;
        }
    }

    // Goal: the boss room, or a pickup the bot wants on the way.
    const Room& last = map.rooms[static_cast<size_t>(map.lastRoom)];
    // Centre of the last room in world units: a room with x 10 and w 6 gives column 13, times the
    // tile size.
    Vec2 goal{(static_cast<float>(last.x) + 0.5f * static_cast<float>(last.w)) * kTileSizeF,
              (static_cast<float>(last.y) + 0.5f * static_cast<float>(last.h)) * kTileSizeF};
    bool chasing = false;
    // An existing chase continues while the pickup is still in view and wanted. Past kMaxChase
    // calls it is marked ignored, so the search below skips it.
    if (state.pickupTarget != 0) {
        const ViewPickup* p = findPickup(view, state.pickupTarget);
        if (p != nullptr && wanted(*p, own)) {
            state.chaseCount += 1;
            if (state.chaseCount <= kMaxChase) {
                goal = p->position;
                chasing = true;
            } else {
                state.ignoredPickup = p->id;
            }
        }
        // A vanished, unwanted or given-up pickup is dropped here, and the same call goes on to
        // pick a new one.
        if (!chasing) state.pickupTarget = 0;
    }
    if (!chasing) {
        const ViewPickup* nearest = nullptr;
        // Only pickups inside the pickup range are considered; the nearest becomes the goal and
        // its chase count starts at zero.
        float nearestSq = kPickupRangeSq;
        for (const ViewPickup& p : view.pickups) {
            if (p.id == state.ignoredPickup || !wanted(p, own)) continue;
            const float q = squaredDistance(self, p.position);
            if (q < nearestSq) {
                nearest = &p;
                nearestSq = q;
            }
        }
        if (nearest != nullptr) {
            state.pickupTarget = nearest->id;
            state.chaseCount = 0;
            goal = nearest->position;
        }
    }

    const int32_t goalCol = floorCell(goal.x);
    const int32_t goalRow = floorCell(goal.y);
    // -1 for a goal outside the map; the field built for it then steers nowhere.
    const int32_t goalCell = map.inside(goalCol, goalRow) ? map.cellIndex(goalCol, goalRow) : -1;

    bool rebuild = false;
    // The checks stop at the first hit, so rebuildCounter advances only when the level and the
    // goal are unchanged. A new level clears both pickup ids, though this call still heads for the
    // goal chosen above.
    if (state.levelCounter != view.levelsStarted) {
        state.pickupTarget = 0;
        state.ignoredPickup = 0;
        rebuild = true;
    } else if (goalCell != state.field.target) {
        rebuild = true;
    } else if (++state.rebuildCounter > kFieldUses) {
        rebuild = true;
    } else if (!state.field.covers(map)) {
        rebuild = true;
    }
    if (rebuild) {
        state.levelCounter = view.levelsStarted;
        state.field.build(map, goalCell);
        state.rebuildCounter = 0;
    }

    // A unit vector, or (0, 0) on the goal cell, outside the map, or where no neighbour is nearer.
    const Vec2 flow = state.field.steer(map, self);
    Vec2 move = flow;

    state.strafeTimer -= 1;
    if (state.strafeTimer <= 0) {
        // A new state has strafeTimer 0, so its first call flips the side at once.
        state.strafeSign = -state.strafeSign;
        // 40 to 71 calls, spread by the call count so that bots started together fall out of step.
        state.strafeTimer = static_cast<int32_t>((state.callCounter * 2654435761u) >> 27) + 40;
    }
    const float sign = state.strafeSign;

    // With no flow direction, the aim stays where the player already points.
    float aim = isZero(flow) ? own.aim : std::atan2(flow.y, flow.x);

    if (target != nullptr) {
        const Vec2 to = target->position - self;
        const float e = std::sqrt(dot(to, to));
        // An enemy on top of the bot gets a fixed +x direction instead of a division by near zero.
        const Vec2 v = e <= 0.01f ? Vec2{1.0f, 0.0f} : Vec2{to.x / e, to.y / e};
        aim = std::atan2(v.y, v.x);
        input.buttons |= kButtonFire;

        const bool boss = target->kind == kBoss;
        const bool special = target->kind == kTank || target->kind == kElite || boss;
        if (boss && map.roomAt(target->position) != map.roomAt(self)) {
            // A boss outside the bot's room is fought from where the bot stands.
            move = normalizeVec2(v + (0.4f * sign) * perp(v));
        } else {
            // Inside keepOff the bot backs away while sliding sideways. Between keepOff and 430 it
            // circles, keeping half of the path direction. Beyond 430 it keeps walking the flow.
            const float keepOff = boss ? 300.0f : 190.0f;
            if (e < keepOff) {
                move = normalizeVec2(Vec2{-v.x, -v.y} + (0.7f * sign) * perp(v));
            } else if (e < 430.0f) {
                move = normalizeVec2(0.5f * flow + sign * perp(v));
            }
        }
        const uint8_t weapon = special ? bestSpecialWeapon(own) : kWeaponRifle;
        // Only a change is requested; if the right weapon is already held, choice stays 255.
        if (weapon != own.weapon) input.choice = weapon;
    }

    // Shot dodge: the first hostile shot close by and flying at the bot, while the dash is ready.
    if (own.movement.dashCooldown <= 0.0f) {
        for (const ViewProjectile& p : view.projectiles) {
            // Projectile kinds from kProjectileEnemyShot upward count as hostile.
            if (p.kind < kProjectileEnemyShot) continue;
            if (squaredDistance(self, p.position) > 14400.0f) continue;
            // A positive dot product means the shot's velocity points toward the bot, so shots
            // flying away are ignored. The range check above is 120 units squared.
            if (dot(p.velocity, self - p.position) <= 0.0f) continue;
            input.buttons |= kButtonDash;
            // Sidesteps at right angles to the shot, on the current strafe side; the mine rules
            // below can still bend this move.
            move = sign * perp(normalizeVec2(p.velocity));
            break;
        }
    }

    for (const ViewMine& mine : view.mines) {
        const Vec2 d = self - mine.position;
        const float g = std::sqrt(dot(d, d));
        if (g > 0.5f && g < 105.0f && dot(move, move) > 0.01f && !mine.armed &&
            dot(move, mine.position - self) > 0.0f) {
            // Walking at a quiet mine: bend away from the side it lies on.
            const Vec2 m = normalizeVec2(move);
            // Cross product of the unit move with the vector to the mine. Its sign tells which
            // side the mine lies on, and its size is the mine's distance from the line of travel.
            const float c = m.x * -d.y - m.y * -d.x;
            if (std::fabs(c) < 58.0f) {
                // The bend fades linearly to nothing at 58 units off the line: c 29 gives k -0.9,
                // pushing toward -perp(m), away from the mine. A mine exactly on the line bends
                // toward +perp.
                const float k = (1.0f - std::fabs(c) / 58.0f) * (c > 0.0f ? -1.0f : 1.0f) * 1.8f;
                move = normalizeVec2(move + k * perp(m));
            }
        } else if (mine.armed && g > 0.5f && g < 110.0f) {
            // An armed mine within 110 units pushes straight away from itself with weight 2.5,
            // whatever the direction of travel.
            move = normalizeVec2(move + Vec2{2.5f * d.x / g, 2.5f * d.y / g});
        }
        // A quiet mine ahead on the path is shot before the bot walks into it.
        if (target == nullptr && g > 130.0f && g < 320.0f && !mine.armed &&
            !map.rayCast(self, mine.position, nullptr, false) && !isZero(flow) &&
            dot(Vec2{-d.x / g, -d.y / g}, flow) > 0.8f) {
            // Fires only at a quiet mine lying within about 37 degrees of the path direction
            // (cosine 0.8), and only while no enemy is targeted.
            aim = std::atan2(-d.y, -d.x);
            input.buttons |= kButtonFire;
        }
    }

    // Crowd dash: two or more enemies touching the bot.
    if (own.movement.dashCooldown <= 0.0f && !(input.buttons & kButtonDash)) {
        int touching = 0;
        for (const ViewEnemy& e : view.enemies) {
            // Counts every enemy in the view, materialising ones included, whose centre lies
            // within its radius plus 21 units.
            if (std::sqrt(squaredDistance(self, e.position)) < enemyInfo(e.kind).radius + 21.0f) ++touching;
        }
        if (touching >= 2) input.buttons |= kButtonDash;
    }

    // All of these must hold, and only the tank and healer roles ever press the ability.
    const bool abilityReady = own.abilityRecharge <= 0.0f && own.abilityTime <= 0.0f && own.drained <= 0.0f &&
                              own.energy >= 25.0f;
    if (abilityReady && own.role == static_cast<uint8_t>(Role::Tank)) {
        // The tank uses it when its own shield is under 45%, or when any other living player
        // within 190 units has a shield under 90.
        bool use = own.shield < 0.45f * own.maxShield;
        for (const ViewPlayer& p : view.players) {
            if (use) break;
            use = p.id != view.playerId && (p.flags & kPlayerAlive) && p.shield < 90 &&
                  squaredDistance(self, p.position) < 36100.0f;
        }
        if (use) input.buttons |= kButtonAbility;
    } else if (abilityReady && own.role == static_cast<uint8_t>(Role::Healer)) {
        const ViewPlayer* patient = nullptr;
        for (const ViewPlayer& p : view.players) {
            // Candidates are other living players under 165 health within 480 units. The lowest
            // health wins, and ties keep the first one found.
            if (p.id == view.playerId || !(p.flags & kPlayerAlive) || p.health >= 165) continue;
            if (squaredDistance(self, p.position) > 230400.0f) continue;
            if (patient == nullptr || p.health < patient->health) patient = &p;
        }
        if (patient != nullptr) {
            // Turns the aim to the patient, overriding any fight or mine aim.
            aim = std::atan2(patient->position.y - self.y, patient->position.x - self.x);
            input.buttons |= kButtonAbility;
        } else if (own.health < 0.6f * own.maxHealth) {
            // With no patient, the healer uses the ability on itself once its health is under 60%.
            input.buttons |= kButtonAbility;
        }
    }

    const float length = std::sqrt(dot(move, move));
    // Several rules add vectors without normalising, so the move is scaled back to length 1 at
    // most before packing.
    if (length > 1.0f) move = Vec2{move.x / length, move.y / length};
    input.moveX = moveAxis(move.x);
    input.moveY = moveAxis(move.y);
    input.aim = encodeAngle16(aim);
    return input;
}

ControlState botControls(const PlayerInput& input) {
    ControlState c;
    // Inverts moveAxis: 127 becomes 1.0 and 64 about 0.504.
    float x = static_cast<float>(input.moveX) / 127.0f;
    float y = static_cast<float>(input.moveY) / 127.0f;
    const float length = std::sqrt(x * x + y * y);
    // A packed diagonal such as (127, 127) has length about 1.41 and is brought back to the unit
    // circle.
    if (length > 1.0f) {
        x /= length;
        y /= length;
    }
    c.moveX = x;
    c.moveY = y;
    c.aim = decodeAngle16(input.aim);
    c.fire = (input.buttons & kButtonFire) != 0;
    c.dash = (input.buttons & kButtonDash) != 0;
    c.ability = (input.buttons & kButtonAbility) != 0;
    // 255 maps to -1, meaning no weapon change; any other byte passes through as the weapon
    // number.
    c.weapon = input.choice == 255 ? -1 : input.choice;
    return c;
}

}  // namespace vxm
