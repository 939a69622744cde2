// Level hazards and the level's movement rule. A two-slot schedule per level starts the hazards;
// each runs a warning phase and an active phase and announces both with HazardNotice events.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/enemy_grid.h"
#include "game/world.h"

namespace {

// Times counted down in kStepSeconds steps. firstDelay is used for a negative request, and
// laterLow to laterHigh for later draws. warning is the length of phase 0. Raid and meteor read
// active, and the other kinds set the same phase-1 values directly.
struct HazardTiming {
    float firstDelay;
    float laterLow;
    float laterHigh;
    float warning;
    float active;
};

// Rows are indexed by the hazard kind value, so the kinds used with it must index rows 0 to 5 in
// this order.
constexpr HazardTiming kTimings[6] = {
    {22.0f, 26.0f, 38.0f, 4.0f, 1.6f},  // RAID
    {14.0f, 16.0f, 25.0f, 2.6f, 1.4f},  // METEOR
    {8.0f, 9.0f, 15.0f, 0.9f, 9.0f},    // PORTAL
    {24.0f, 38.0f, 50.0f, 6.0f, 8.0f},  // FLARE
    {34.0f, 24.0f, 34.0f, 1.2f, 4.0f},  // BREACH
    {16.0f, 32.0f, 42.0f, 3.6f, 2.6f},  // WHEEL
};

// Maps levels onto themes 0..9 starting at level 1: level 14 gives 3, and level 0 gives 9 after
// the correction.
int32_t levelTheme(int32_t level) {
    int32_t theme = (level - 1) % 10;
    if (theme < 0) theme += 10;
    return theme;
}

// True while any unfinished hazard of this kind exists.
bool running(const std::vector<Hazard>& hazards, uint8_t kind) {
    for (const Hazard& h : hazards) {
        if (h.kind == kind && !h.done) return true;
    }
    return false;
}

// A negative room is sent as 0xFFFF in event words.
uint16_t roomWord(int32_t room) { return room < 0 ? 0xFFFF : static_cast<uint16_t>(room); }

}  // namespace

// Slot 0 takes its kind from the theme, and slot 1 has a hazard only on theme 9. For example,
// level 14 is theme 3, which gives a raid in slot 0.
uint8_t levelHazardKind(int32_t level, int32_t slot) {
    const int32_t theme = levelTheme(level);
    if (slot == 0) {
        switch (theme) {
        case 3: return kRaid;
        case 5: return kMeteor;
        case 6: return kPortal;
        case 8: return kWheel;
        case 9: return kFlare;
        default: return kNoHazard;
        }
    }
    if (slot == 1 && theme == 9) return kBreach;
    return kNoHazard;
}

// Sums a pull toward every breach in its active phase. Strength falls from 205 at the breach to 60
// at 640; at d = 320 it is 132.5. A position in a corridor is pulled only within 280, and one in a
// room only by that room's breach.
Vec2 breachPull(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position) {
    Vec2 pull{};
    const int32_t here = map.roomAt(position);
    for (const Hazard& h : hazards) {
        if (h.kind != kBreach || h.phase != 1 || h.done) continue;
        const Vec2 v{h.position.x - position.x, h.position.y - position.y};
        const float d = std::sqrt(v.x * v.x + v.y * v.y);
        // Distances under 1 are skipped, which keeps the division by d away from zero.
        if (d > 640.0f || d < 1.0f) continue;
        // The breach pulls inside its own room, and in the corridors only close by.
        if (here < 0 && d > 280.0f) continue;
        if (here >= 0 && here != h.room) continue;
        const float strength = 205.0f - d / 640.0f * 145.0f;
        pull.x += v.x / d * strength;
        pull.y += v.y / d * strength;
    }
    return pull;
}

// Drift applies on theme 7, and the breach pull is computed only on theme 9 with hazards present.
LevelRule levelRule(const TileMap& map, const std::vector<Hazard>& hazards, Vec2 position) {
    const int32_t theme = levelTheme(map.level);
    LevelRule rule;
    rule.drift = theme == 7 ? 1 : 0;
    if (theme == 9 && !hazards.empty()) rule.pull = breachPull(map, hazards, position);
    return rule;
}

// A negative value sets firstDelay, a positive value is used as given, and 0 draws from the later
// range; a meteor with u = 0.5 gets 20.5. A slot without a hazard gets −1, which updateHazards
// skips for good.
void World::setHazardTimer(int32_t slot, float value) {
    if (slot < 0 || slot > 1) return;
    const uint8_t kind = levelHazardKind(level, slot);
    float& timer = hazardTimers[static_cast<size_t>(slot)];
    if (kind >= kNoHazard) {
        timer = -1.0f;
        return;
    }
    const HazardTiming& timing = kTimings[kind];
    if (value < 0.0f) {
        timer = timing.firstDelay;
    } else if (value > 0.0f) {
        timer = value;
    } else {
        const float u = rng.nextFloat(0.0f, 1.0f);
        timer = u * (timing.laterHigh - timing.laterLow) + timing.laterLow;
    }
}

void World::updateHazards() {
    if (!config.hazardsOn) return;
    // levelState 1 drops all hazards and freezes the timers.
    if (levelState == 1) {
        hazards.clear();
        return;
    }
    for (int32_t slot = 0; slot < 2; ++slot) {
        float& timer = hazardTimers[static_cast<size_t>(slot)];
        if (timer < 0.0f) continue;
        timer -= kStepSeconds;
        if (timer > 0.0f) continue;
        const uint8_t kind = levelHazardKind(level, slot);
        if (startHazard(kind) < 0) {
            // Refused (nobody to hit, or an excluding hazard runs): ask again shortly.
            hazardTimers[static_cast<size_t>(slot)] = 2.0f;
        } else {
            // After a successful start, the next delay is drawn from the later range.
            setHazardTimer(slot, 0.0f);
        }
    }
    // hazardTicks drives the damage that updateHazard deals once every 15 ticks.
    hazardTicks += 1;
    for (size_t i = 0; i < hazards.size(); ++i) {
        // Hazards started just above get their first update in this same step.
        if (!hazards[i].done) updateHazard(hazards[i]);
    }
    // Finished hazards are removed only after all of them have updated.
    std::erase_if(hazards, [](const Hazard& h) { return h.done != 0; });
}

// Checks the conditions for the kind, picks a place, appends the hazard in its warning phase and
// sends a HazardNotice. The notice carries the kind times 256 and the room, or the prize for a
// wheel. Returns the hazard's index, or −1 when refused.
int32_t World::startHazard(uint8_t kind) {
    if (kind > kWheel) return -1;
    std::vector<size_t> living;
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].alive) living.push_back(i);
    }
    // The index is drawn only with two or more players; callers check that living is not empty
    // first.
    auto pickLiving = [&]() -> PlayerState& {
        size_t index = 0;
        if (living.size() >= 2) index = rng.next() % static_cast<uint32_t>(living.size());
        return players[living[index]];
    };

    Hazard h;
    h.kind = kind;
    switch (kind) {
    case kRaid: {
        if (running(hazards, kRaid)) return -1;
        int32_t bestRoom = -1;
        int32_t bestCount = 0;
        // Picks the room with the most living players, and an equal count takes over on a 50 in
        // 100 draw. Each player's room is counted again, so a shared room spends tie draws.
        for (const size_t i : living) {
            const int32_t r = map.roomAt(players[i].position);
            if (r < 0) continue;
            int32_t count = 0;
            for (const size_t j : living) {
                if (map.roomAt(players[j].position) == r) ++count;
            }
            if (count > bestCount) {
                bestCount = count;
                bestRoom = r;
            } else if (count == bestCount) {
                if (rng.next() % 100u < 50u) bestRoom = r;
            }
        }
        if (bestRoom < 0) return -1;
        const Room& room = map.rooms[static_cast<size_t>(bestRoom)];
        h.room = static_cast<int16_t>(bestRoom);
        // The room's centre in world units: (x + w / 2) × tile size.
        h.position = Vec2{(static_cast<float>(room.x) + static_cast<float>(room.w) * 0.5f) * kTileSizeF,
                          (static_cast<float>(room.y) + static_cast<float>(room.h) * 0.5f) * kTileSizeF};
        const float u = rng.nextFloat(0.0f, 1.0f);
        h.angle = u * kTwoPi;
        break;
    }
    case kMeteor: {
        if (living.empty()) return -1;
        const PlayerState& p = pickLiving();
        const float angleDraw = rng.nextFloat(0.0f, 1.0f);
        const float angle = angleDraw * kTwoPi;
        const float distanceDraw = rng.nextFloat(0.0f, 1.0f);
        const float distance = distanceDraw * 110.0f;
        // The strike lands up to 110 units from a random living player, in a random direction.
        Vec2 target{p.position.x + std::cos(angle) * distance, p.position.y + std::sin(angle) * distance};
        // A strike aimed into the void or a wall lands on the player instead.
        if (map.tileAt(floorCell(target.x), floorCell(target.y)) == TileVoid || map.circleBlocked(target, 4.0f)) {
            target = p.position;
        }
        h.position = target;
        h.room = static_cast<int16_t>(map.roomAt(target));
        break;
    }
    case kPortal: {
        int32_t portals = 0;
        for (const Hazard& other : hazards) {
            if (other.kind == kPortal && !other.done) ++portals;
        }
        // At most two portals run at once.
        if (portals >= 2 || living.empty()) return -1;
        const PlayerState& p = pickLiving();
        const int32_t roomIndex = map.roomAt(p.position);
        if (roomIndex < 0) return -1;
        const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
        if (room.kind == RoomSecret || room.kind == RoomLast) return -1;
        std::vector<size_t> candidates;
        for (size_t i = 0; i < map.props.size(); ++i) {
            const Prop& prop = map.props[i];
            if (i < map.propAlive.size() && !map.propAlive[i]) continue;
            // Candidate anchors are living props of kind 2 to 4 inside the player's room.
            if (prop.kind < 2 || prop.kind > 4) continue;
            if (prop.col < room.x || prop.col >= room.x + room.w || prop.row < room.y || prop.row >= room.y + room.h) continue;
            candidates.push_back(i);
        }
        static constexpr int32_t kDx[4] = {0, 0, 1, -1};
        static constexpr int32_t kDy[4] = {1, -1, 0, 0};
        bool found = false;
        Vec2 spot;
        // Up to 8 tries pick a random side of an anchor prop, then up to 12 tries ask
        // randomRoomFloor for a spot.
        for (int t = 0; t < 8 && !candidates.empty(); ++t) {
            size_t pick = 0;
            if (candidates.size() >= 2) pick = rng.next() % static_cast<uint32_t>(candidates.size());
            const uint32_t side = rng.next() & 3u;
            const Prop& prop = map.props[candidates[pick]];
            const Vec2 beside = cellCentre(prop.col + kDx[side], prop.row + kDy[side]);
            if (portalSpotFree(beside)) {
                spot = beside;
                found = true;
                break;
            }
        }
        for (int t = 0; t < 12 && !found; ++t) {
            Vec2 cell;
            if (randomRoomFloor(roomIndex, 110.0f, cell) && portalSpotFree(cell)) {
                spot = cell;
                found = true;
            }
        }
        if (!found) return -1;
        h.room = static_cast<int16_t>(roomIndex);
        h.position = spot;
        break;
    }
    case kFlare:
        // Flare and breach exclude themselves and each other.
        if (running(hazards, kFlare) || running(hazards, kBreach)) return -1;
        h.room = -1;
        break;
    case kBreach: {
        if (running(hazards, kBreach) || running(hazards, kFlare)) return -1;
        std::vector<int32_t> rooms;
        for (const size_t i : living) {
            const int32_t r = map.roomAt(players[i].position);
            // Only covered rooms holding a living player are used, each listed once.
            if (r < 0 || !map.isRoomCovered(r)) continue;
            if (std::find(rooms.begin(), rooms.end(), r) == rooms.end()) rooms.push_back(r);
        }
        if (rooms.empty()) return -1;
        size_t pick = 0;
        if (rooms.size() >= 2) pick = rng.next() % static_cast<uint32_t>(rooms.size());
        const int32_t roomIndex = rooms[pick];
        const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
        bool found = false;
        // Up to 30 tries for a wall tile on a random side with floor just inside it. The spot is
        // their midpoint, and the angle points inward.
        for (int t = 0; t < 30 && !found; ++t) {
            const uint32_t side = rng.next() & 3u;
            int32_t wallCol = 0;
            int32_t wallRow = 0;
            int32_t innerCol = 0;
            int32_t innerRow = 0;
            if (side < 2) {
                const int32_t c = rng.nextInt(room.x + 1, room.x + room.w - 2);
                wallCol = innerCol = c;
                wallRow = side == 0 ? room.y - 1 : room.y + room.h;
                innerRow = side == 0 ? room.y : room.y + room.h - 1;
            } else {
                const int32_t r = rng.nextInt(room.y + 1, room.y + room.h - 2);
                wallRow = innerRow = r;
                wallCol = side == 2 ? room.x - 1 : room.x + room.w;
                innerCol = side == 2 ? room.x : room.x + room.w - 1;
            }
            if (!map.inside(wallCol, wallRow) || map.tileAt(wallCol, wallRow) != TileWall) continue;
            if (!map.inside(innerCol, innerRow) || map.tileAt(innerCol, innerRow) != TileFloor) continue;
            const Vec2 wall = cellCentre(wallCol, wallRow);
            const Vec2 inner = cellCentre(innerCol, innerRow);
            h.position = Vec2{(wall.x + inner.x) * 0.5f, (wall.y + inner.y) * 0.5f};
            h.angle = std::atan2(inner.y - wall.y, inner.x - wall.x);
            found = true;
        }
        if (!found) return -1;
        h.room = static_cast<int16_t>(roomIndex);
        break;
    }
    case kWheel:
        if (running(hazards, kWheel) || living.empty()) return -1;
        // The prize is drawn at start, so the notice can show it before it is paid.
        h.prize = static_cast<uint8_t>(rng.next() % 6u);
        h.room = -1;
        break;
    default:
        return -1;
    }

    h.id = takeId(nextHazardId);
    h.phase = 0;
    h.timeLeft = h.phaseLength = kTimings[kind].warning;
    hazards.push_back(h);
    pushEvent(EventType::HazardNotice, h.position, 0.0f, static_cast<uint16_t>(kind * 256),
              kind == kWheel ? h.prize : roomWord(h.room));
    // The index holds only until the erase_if at the end of updateHazards.
    return static_cast<int32_t>(hazards.size()) - 1;
}

bool World::portalSpotFree(Vec2 position) const {
    if (map.circleBlocked(position, 20.0f)) return false;
    const int32_t col = floorCell(position.x);
    const int32_t row = floorCell(position.y);
    if (!map.inside(col, row) || map.tileAt(col, row) != TileFloor) return false;
    for (const PlayerState& p : players) {
        // 12100 is 110²: no living player may be within 110, and no active portal within 160
        // (25600 = 160²).
        if (p.alive && squaredDistance(p.position, position) < 12100.0f) return false;
    }
    for (const Hazard& h : hazards) {
        if (h.kind == kPortal && !h.done && squaredDistance(h.position, position) < 25600.0f) return false;
    }
    return true;
}

// Advances one hazard one step: phase 0 counts down the warning, and phase 1 acts until its time
// runs out, which marks the hazard done.
void World::updateHazard(Hazard& h) {
    countDown(h.timeLeft);
    // Kinds above kWheel are finished at once.
    if (h.kind > kWheel) {
        h.done = 1;
        return;
    }
    // t is 0 once every 15 ticks, and that tick deals the periodic damage.
    const uint32_t t = hazardTicks % 15u;
    switch (h.kind) {
    case kRaid:
    case kMeteor:
        if (h.phase == 0) {
            if (h.timeLeft <= 0.0f) {
                // Raid and meteor hit once, when the warning ends; their active phase only delays
                // done.
                hazardStrike(h);
                h.phase = 1;
                h.timeLeft = h.phaseLength = kTimings[h.kind].active;
            }
        } else if (h.timeLeft <= 0.0f) {
            h.done = 1;
        }
        break;
    case kPortal:
        if (h.phase == 0) {
            if (h.timeLeft <= 0.0f) {
                h.phase = 1;
                h.timeLeft = h.phaseLength = 9.0f;
            }
            break;
        }
        if (h.timeLeft > 0.0f) {
            for (PlayerState& p : players) {
                if (!p.alive || p.portalCooldown > 0.0f) continue;
                // 900 is 30²: players within 30 units of the portal are sent away.
                if (squaredDistance(p.position, h.position) > 900.0f) continue;
                std::vector<int32_t> rooms;
                for (size_t r = 0; r < map.rooms.size(); ++r) {
                    const uint8_t kind = map.rooms[r].kind;
                    if (static_cast<int32_t>(r) == h.room || kind == RoomSecret || kind == RoomLast) continue;
                    rooms.push_back(static_cast<int32_t>(r));
                }
                if (rooms.empty()) continue;
                for (int tryIndex = 0; tryIndex < 6; ++tryIndex) {
                    size_t pick = 0;
                    if (rooms.size() >= 2) pick = rng.next() % static_cast<uint32_t>(rooms.size());
                    Vec2 landing;
                    // Up to 6 random rooms, none of them the portal's, a secret or the last room,
                    // are tried for a landing. If all fail, the player stays.
                    if (!randomRoomFloor(rooms[pick], 0.0f, landing)) continue;
                    const uint16_t word = static_cast<uint16_t>(kPortal * 256 + 2);
                    // The departure notice has value 0 at the old spot, and the arrival notice
                    // value 1 at the landing.
                    pushEvent(EventType::HazardNotice, p.position, 0.0f, word, p.id);
                    p.position = landing;
                    p.dashTime = 0.0f;
                    p.drift = Vec2{};
                    p.spawnGuard = std::max(1.0f, p.spawnGuard);
                    // The player is skipped by the check above until portalCooldown is back at
                    // zero.
                    p.portalCooldown = 2.5f;
                    pushEvent(EventType::HazardNotice, landing, 1.0f, word, p.id);
                    break;
                }
            }
        } else {
            h.done = 1;
        }
        break;
    case kFlare:
        if (h.phase == 0) {
            if (h.timeLeft <= 0.0f) {
                h.phase = 1;
                h.timeLeft = h.phaseLength = 8.0f;
                pushEvent(EventType::HazardNotice, h.position, 0.0f, kFlare * 256 + 1, 0);
            }
            break;
        }
        if (h.timeLeft > 0.0f) {
            if (t == 0) {
                for (PlayerState& p : players) {
                    if (!p.alive) continue;
                    const int32_t col = floorCell(p.position.x);
                    const int32_t row = floorCell(p.position.y);
                    if (!map.inside(col, row)) continue;
                    const int32_t room = map.roomAt(p.position);
                    // Corridors and covered rooms are the shelter.
                    if (room < 0 || map.isRoomCovered(room)) continue;
                    // 0.11 × 0.25 is 2.75% of max health per tick of damage.
                    hurtPlayer(p, p.maxHealth() * 0.11f * 0.25f);
                }
            }
        } else {
            h.done = 1;
            pushEvent(EventType::HazardNotice, h.position, 0.0f, kFlare * 256 + 4, 0);
        }
        break;
    case kBreach:
        if (h.phase == 0) {
            if (h.timeLeft <= 0.0f) {
                h.phase = 1;
                h.timeLeft = h.phaseLength = 4.0f;
                pushEvent(EventType::HazardNotice, h.position, 0.0f, kBreach * 256 + 1, roomWord(h.room));
            }
            break;
        }
        if (h.timeLeft > 0.0f) {
            for (Enemy& e : enemies) {
                // Living, non-boss, non-spawning enemies of the breach's room move by pull / 60
                // each step.
                if (e.dead || e.kind == kBoss || e.materialiseTime > 0.0f || e.room != h.room) continue;
                const Vec2 pull = breachPull(map, hazards, e.position);
                if (pull.x == 0.0f && pull.y == 0.0f) continue;
                e.position = map.moveCircle(e.position, Vec2{pull.x * (1.0f / 60.0f), pull.y * (1.0f / 60.0f)}, e.radius);
            }
            for (Pickup& pickup : pickups) {
                if (pickup.spent) continue;
                const Vec2 pull = breachPull(map, hazards, pickup.position);
                if (pull.x == 0.0f && pull.y == 0.0f) continue;
                // Pickups move 0.013333335 of the pull per step, less than the 1/60 enemies get.
                pickup.position = map.moveCircle(pickup.position, Vec2{pull.x * 0.013333335f, pull.y * 0.013333335f}, 8.0f);
            }
            if (t == 0) {
                for (PlayerState& p : players) {
                    if (p.alive && squaredDistance(p.position, h.position) < 4900.0f) {
                        // Within 70 of the breach (4900 = 70²), players lose 4.5% of max health
                        // per tick of damage.
                        hurtPlayer(p, p.maxHealth() * 0.18f * 0.25f);
                    }
                }
            }
        } else {
            h.done = 1;
            pushEvent(EventType::HazardNotice, h.position, 0.0f, kBreach * 256 + 4, roomWord(h.room));
        }
        break;
    case kWheel:
        if (h.phase == 0) {
            if (h.timeLeft <= 0.0f) {
                h.phase = 1;
                h.timeLeft = h.phaseLength = 2.6f;
                // The prize is paid when the warning ends.
                applyWheelPrize(static_cast<uint8_t>(h.prize % 6));
            }
        } else if (h.timeLeft <= 0.0f) {
            h.done = 1;
        }
        break;
    default:
        break;
    }
}

void World::hazardStrike(Hazard& h) {
    pushEvent(EventType::HazardNotice, h.position, 0.0f, static_cast<uint16_t>(h.kind * 256 + 1), roomWord(h.room));
    if (h.kind == kRaid) {
        if (h.room < 0 || static_cast<size_t>(h.room) >= map.rooms.size()) return;
        const int32_t roomIndex = h.room;
        const Room room = map.rooms[static_cast<size_t>(roomIndex)];
        for (PlayerState& p : players) {
            if (p.alive && map.roomAt(p.position) == roomIndex) {
                // A raid costs each living player in the room 38% of their max health plus max
                // shield.
                damagePlayer(p, (p.maxHealth() + p.maxShield()) * 0.38f);
            }
        }
        for (size_t i = 0; i < enemies.size(); ++i) {
            Enemy& e = enemies[i];
            if (e.dead || e.materialiseTime > 0.0f || map.roomAt(e.position) != roomIndex) continue;
            // Enemies lose 45% of max shield plus health (bosses 5%) through damageEnemy with
            // attacker 0. That scores nothing, but it can kill, clear the room and drop loot.
            damageEnemy(e, (e.maxShield + e.maxHealth) * (e.kind == kBoss ? 0.05f : 0.45f), 0);
        }
        for (int32_t row = room.y; row < room.y + room.h; ++row) {
            for (int32_t col = room.x; col < room.x + room.w; ++col) {
                const int16_t prop = map.propAt(col, row);
                if (prop >= 0) damageProp(prop, 1000.0f);
            }
        }
        for (Mine& mine : mines) {
            // Unlit mines in the room get a fuse of 0.1 to 0.5.
            if (mine.exploded || mine.fuse >= 0.0f || map.roomAt(mine.position) != roomIndex) continue;
            const float u = rng.nextFloat(0.0f, 1.0f);
            mine.fuse = 0.1f + u * 0.4f;
        }
        // Seven Explosion events spread over the room's inner area with radius 90 to 150; they
        // only report and deal no damage.
        for (int i = 0; i < 7; ++i) {
            const float u1 = rng.nextFloat(0.0f, 1.0f);
            const float u2 = rng.nextFloat(0.0f, 1.0f);
            const float u3 = rng.nextFloat(0.0f, 1.0f);
            const Vec2 at{(static_cast<float>(room.x) + 0.5f + u1 * static_cast<float>(room.w - 1)) * kTileSizeF,
                          (static_cast<float>(room.y) + 0.5f + u2 * static_cast<float>(room.h - 1)) * kTileSizeF};
            pushEvent(EventType::Explosion, at, 90.0f + u3 * 60.0f, 0, 0);
        }
        return;
    }
    if (h.kind != kMeteor) return;

    const Vec2 c = h.position;
    pushEvent(EventType::Explosion, c, 168.0f, 0, 0);
    for (PlayerState& p : players) {
        if (!p.alive) continue;
        const float d = std::sqrt(squaredDistance(p.position, c));
        if (!(d < 240.0f)) continue;
        // Damage falls from 40% of max health plus shield at the centre to 13.2% at 240; at d =
        // 120 it is 26.6%.
        damagePlayer(p, (p.maxHealth() + p.maxShield()) * (1.0f - d * 0.67f / 240.0f) * 0.4f);
    }
    // Searching 280 finds enemies whose edge lies within 240.
    blastEnemies(c, 280.0f, 240.0f);
    const int32_t c0 = std::max(floorCell(c.x - 240.0f), 0);
    const int32_t c1 = std::min(floorCell(c.x + 240.0f), map.width - 1);
    const int32_t r0 = std::max(floorCell(c.y - 240.0f), 0);
    const int32_t r1 = std::min(floorCell(c.y + 240.0f), map.height - 1);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            const int16_t prop = map.propAt(col, row);
            if (prop < 0) continue;
            // Props whose cell centre lies within 240 (57600 = 240²) take 400.
            if (!(squaredDistance(cellCentre(col, row), c) < 57600.0f)) continue;
            damageProp(prop, 400.0f);
        }
    }
    for (Mine& mine : mines) {
        if (mine.exploded || mine.fuse >= 0.0f) continue;
        if (squaredDistance(mine.position, c) < 57600.0f) mine.fuse = 0.15f;
    }
}

// Hurts living, awake, non-spawning enemies whose edge lies within falloffRadius. The share falls
// from 0.6 at the edge to 0.198 at the limit, and bosses take a fixed 0.04; with falloff 240, an
// edge at 120 gives 0.399.
void World::blastEnemies(Vec2 centre, float searchRadius, float falloffRadius) {
    forEachEnemyNear(*this, centre, searchRadius, [&](int32_t index) {
        Enemy& e = enemies[static_cast<size_t>(index)];
        // Sleeping enemies are skipped, so a blast never wakes a room.
        if (e.dead || e.materialiseTime > 0.0f || !e.awake) return;
        const float d = std::sqrt(squaredDistance(e.position, centre));
        const float u = std::max(0.0f, d - e.radius);
        if (!(u < falloffRadius)) return;
        const float share = e.kind == kBoss ? 0.04f : (1.0f - u * 0.67f / falloffRadius) * 0.6f;
        damageEnemy(e, (e.maxShield + e.maxHealth) * share, 0);
    });
}

void World::applyWheelPrize(uint8_t prize) {
    pushEvent(EventType::HazardNotice, respawnPoint(0), 0.0f, kWheel * 256 + 3, prize);
    switch (prize) {
    case 0: {
        // Every player gets level × 25 coins, but only the first living player shows the
        // CoinsGained event.
        const int32_t coins = level * 25;
        addCoinsToAll(coins);
        for (const PlayerState& p : players) {
            if (!p.alive) continue;
            pushEvent(EventType::CoinsGained, p.position, static_cast<float>(coins), 0, p.id);
            break;
        }
        break;
    }
    case 1:
        for (PlayerState& p : players) {
            if (!p.alive) continue;
            // Fury and haste are raised to at least 10, and longer buffs are kept.
            p.buffs[kBuffFury] = std::max(10.0f, p.buffs[kBuffFury]);
            p.buffs[kBuffHaste] = std::max(10.0f, p.buffs[kBuffHaste]);
        }
        break;
    case 2: {
        int32_t served = 0;
        for (size_t i = 0; i < players.size() && served < 4; ++i) {
            if (!players[i].alive) continue;
            ++served;
            const Vec2 origin = players[i].position;
            const int32_t playerRoom = players[i].room;
            const float progress = (playerRoom >= 0 && static_cast<size_t>(playerRoom) < map.rooms.size())
                                       ? map.rooms[static_cast<size_t>(playerRoom)].progress
                                       : 0.5f;
            // Up to four living players get level / 3 + 3 tries each, so level 9 gives 6.
            const int32_t tries = level / 3 + 3;
            for (int32_t t = 0; t < tries; ++t) {
                const float angleDraw = rng.nextFloat(0.0f, 1.0f);
                const float angle = angleDraw * kTwoPi;
                const float distanceDraw = rng.nextFloat(0.0f, 1.0f);
                const float distance = 180.0f + distanceDraw * 120.0f;
                const Vec2 q = map.moveCircle(origin, Vec2{std::cos(angle) * distance, std::sin(angle) * distance}, 16.0f);
                // Too close means a wall stopped the spot: no clown right on top of the player.
                if (squaredDistance(q, origin) < 14400.0f) continue;
                // Every third try gives a gunner and the others a scout. Clowns are queued
                // summoned and awake, materialising in 0.6 to 1.0.
                Enemy clown = createEnemy(t % 3 == 2 ? kGunner : kScout, q, map.roomAt(q), progress, 0);
                clown.summoned = 1;
                clown.awake = 1;
                const float delay = rng.nextFloat(0.0f, 1.0f);
                clown.materialiseTime = 0.6f + delay * 0.4f;
                pushEvent(EventType::EnemyAppeared, q, clown.radius, 0, 0);
                pendingEnemies.push_back(clown);
            }
        }
        break;
    }
    case 3: {
        const float damage = 20.0f * enemyDamageScale(0.5f);
        for (const PlayerState& p : players) {
            if (!p.alive) continue;
            for (int i = 0; i < 5; ++i) {
                const float angleDraw = rng.nextFloat(0.0f, 1.0f);
                const float angle = angleDraw * kTwoPi;
                const float distanceDraw = rng.nextFloat(0.0f, 1.0f);
                const float distance = 20.0f + distanceDraw * 210.0f;
                const Vec2 at{p.position.x + std::cos(angle) * distance, p.position.y + std::sin(angle) * distance};
                const float fuseDraw = rng.nextFloat(0.0f, 1.0f);
                // Five meteor strikes around each living player, 20 to 230 away, radius 72, with a
                // fuse of 1.5 to 2.6.
                addStrike(kStrikeMeteor, at, 72.0f, 1.5f + fuseDraw * 1.1f, damage, 0);
            }
        }
        break;
    }
    case 4:
        for (PlayerState& p : players) {
            if (!p.alive) continue;
            const float top = p.maxHealth();
            // Heals half of max health, capped, and fills the shield.
            p.health = std::min(p.health + top * 0.5f, top);
            p.shield = p.maxShield();
        }
        break;
    case 5: {
        float sx = 0.0f;
        float sy = 0.0f;
        int32_t n = 0;
        for (const PlayerState& p : players) {
            if (!p.alive) continue;
            sx += p.position.x;
            sy += p.position.y;
            ++n;
        }
        if (n == 0) break;
        const Vec2 mean{sx / static_cast<float>(n), sy / static_cast<float>(n)};
        // The orb is placed 40 units up from the mean position of living players, through
        // moveCircle.
        dropOrb(map.moveCircle(mean, Vec2{0.0f, -40.0f}, 12.0f), 1);
        break;
    }
    default:
        break;
    }
}
