// What pickups give, how items enter the bag, and what closets hold.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "game/world.h"

// Returns the newly appended record. The takePickup rule (nothing reached from it may add pickups)
// applies while a reference like this one is held.
Pickup& World::spawnPickup(uint8_t kind, uint8_t sub, Vec2 position, bool timed) {
    Pickup pickup;
    pickup.id = takeId(nextPickupId);
    pickup.kind = kind;
    pickup.sub = sub;
    pickup.position = position;
    pickup.timed = timed ? 1 : 0;
    // Pickups that are not timed get a life of 0 and the timed flag cleared.
    pickup.life = timed ? 45.0f : 0.0f;
    pickups.push_back(std::move(pickup));
    return pickups.back();
}

void World::dropItem(const Item& item, Vec2 position, bool timed) {
    // The code is taken before the pickup is spawned. An item that cannot travel gets code 0,
    // which itemFromCode decodes as no item, so the first player to touch it just spends the
    // pickup.
    const uint16_t code = item.code();
    Pickup& pickup = spawnPickup(kPickupItem, 0, position, timed);
    pickup.code = code;
    // A dropped item that is timed lives 120, which overrides the 45 set by spawnPickup.
    if (timed) pickup.life = 120.0f;
}

void World::addCoinsToAll(int32_t amount) {
    // Each entry in players is credited, dead or alive.
    for (PlayerState& p : players) p.coins += amount;
}

bool World::giveGear(PlayerState& p, const GearItem& gear, uint8_t source, Vec2 position) {
    if (gear.level == 0 || gear.slot >= p.gear.size()) return false;
    GearItem& worn = p.gear[gear.slot];
    // A new piece is worn if the slot is empty. A filled slot is swapped only for an auto-looting
    // player, and only when the new piece scores strictly higher for that player's role. Otherwise
    // the better piece goes to the bag without being worn.
    const bool wear = worn.level == 0 || (p.autoLoot && gearScore(gear, p.role) > gearScore(worn, p.role));
    if (wear) {
        const GearItem old = worn;
        worn = gear;
        // Stats are refreshed right after the swap, before the old piece is sold or stored.
        refreshStats(p);
        if (old.level != 0) {
            // The displaced piece is sold for an auto-looting player or when the bag is full;
            // otherwise it goes to the bag.
            if (p.autoLoot || bagIsFull(p)) {
                p.coins += gearSellPrice(old);
            } else {
                p.items.push_back(Item::fromGear(old));
            }
        }
    } else if (p.autoLoot) {
        p.coins += gearSellPrice(gear);
    } else if (bagIsFull(p)) {
        bagFullNotice(p);
        return false;
    } else {
        p.items.push_back(Item::fromGear(gear));
    }
    // Every successful path reports the new piece's code, whether it was worn, sold or stored.
    pushEvent(EventType::ItemReceived, position, static_cast<float>(gearCode(gear)), source, p.id);
    return true;
}

bool World::giveItem(PlayerState& p, const Item& item, uint8_t source, Vec2 position) {
    switch (item.kind) {
    case kItemGear: return giveGear(p, item.gear, source, position);
    case kItemBag:
        if (bagIsFull(p)) {
            bagFullNotice(p);
            return false;
        }
        p.items.push_back(item);
        break;
    case kItemSupplies:
        // Supplies go through canCarry and addSupplies, which may stack them with what is already
        // carried, so a full bag does not always refuse them.
        if (!canCarry(p, item)) {
            bagFullNotice(p);
            return false;
        }
        addSupplies(p, item.supplyType, item.supplyCount);
        break;
    default: return false;
    }
    pushEvent(EventType::ItemReceived, position, static_cast<float>(item.code()), source, p.id);
    return true;
}

namespace {

// Kind 8. A supply stack that does not fit a full bag is split: what fits goes in and the rest
// stays on the ground under a rewritten code.
void takeItemPickup(World& world, PlayerState& p, Pickup& pickup) {
    const Item item = itemFromCode(pickup.code);
    // Auto-looting players leave bag and supply pickups on the ground untouched.
    if (p.autoLoot && (item.kind == kItemBag || item.kind == kItemSupplies)) return;
    if (item.kind == kItemSupplies && !world.canCarry(p, item)) {
        const int32_t added = world.addSupplies(p, item.supplyType, item.supplyCount);
        if (added > 0) {
            // Example: a stack of 12 with room for 5 leaves a 7-stack on the ground and reports 5
            // taken. If all of it fits, left is 0; the rewritten code is then 0, which decodes as
            // no item, and the next touch spends the pickup.
            const uint32_t left = static_cast<uint32_t>(item.supplyCount - added);
            pickup.code = Item::fromSupplies(item.supplyType, left).code();
            const uint16_t taken = Item::fromSupplies(item.supplyType, static_cast<uint32_t>(added)).code();
            world.pushEvent(EventType::ItemReceived, pickup.position, static_cast<float>(taken), kFromGround, p.id);
        }
        world.bagFullNotice(p);
        return;
    }
    // An undecodable code is spent on first touch. A refused item stays on the ground.
    if (item.kind == kItemNone || world.giveItem(p, item, kFromGround, pickup.position)) pickup.spent = 1;
}

}  // namespace

// The player update hands over a reference into the pickup list, so nothing reached from here may
// add pickups.
void World::takePickup(PlayerState& p, Pickup& pickup) {
    const uint8_t kind = pickup.kind;
    const uint8_t sub = pickup.sub;
    float restored = 0.0f;
    switch (kind) {
    case kPickupHealthSmall:
    case kPickupHealthLarge: {
        const float max = p.maxHealth();
        const float missing = max - p.health;
        // At full health the pickup is left lying.
        if (p.health >= max) return;
        // Example: with max 200 and health 150, the small pickup gives max(40, 25) = 40, under the
        // 50 missing. The large one gives max(90, 60) = 90, capped at 50. The amount restored goes
        // into the event.
        restored = kind == kPickupHealthSmall ? std::min(std::max(max * 0.2f, 25.0f), missing)
                             : std::min(std::max(max * 0.45f, 60.0f), missing);
        p.health += restored;
        break;
    }
    case kPickupAmmo: {
        bool gained = false;
        // Only held rows 1-7 below their cap are filled, each by 60 % of a normal pickup, at least
        // 1. For example, 25 becomes 15. If no row gains, the pickup stays.
        for (uint8_t row = 1; row < 8; ++row) {
            const WeaponInfo& info = weaponInfo(row);
            if (!(p.weapons >> row & 1u) || p.ammo[row] >= info.maxAmmo) continue;
            const int32_t gain = std::max(info.ammoPerPickup * 6 / 10, 1);
            p.ammo[row] = static_cast<uint16_t>(std::min(p.ammo[row] + gain, info.maxAmmo));
            gained = true;
        }
        if (!gained) return;
        break;
    }
    case kPickupWeapon: {
        const uint8_t row = roleWeapon(p.role, static_cast<uint8_t>(sub % 8));
        // When roleWeapon gives row 0, nothing is granted but the pickup is still spent.
        if (row != 0) {
            const WeaponInfo& info = weaponInfo(row);
            if (p.weapons >> row & 1u) {
                if (p.ammo[row] >= info.maxAmmo) return;
                p.ammo[row] = static_cast<uint16_t>(std::min(p.ammo[row] + info.ammoPerPickup, info.maxAmmo));
            } else {
                p.weapons = static_cast<uint8_t>(p.weapons | (1u << row));
                p.ammo[row] = static_cast<uint16_t>(info.ammoPerPickup);
                p.weapon = row;
            }
        }
        break;
    }
    case kPickupBuff: {
        const uint8_t buff = static_cast<uint8_t>(sub % 6);
        if (p.role == 0 && buff == kBuffReach) return;
        // Taking max means a pickup never shortens a longer buff that is already running.
        p.buffs[buff] = std::max(p.buffs[buff], 16.0f);
        break;
    }
    case kPickupStatUp: addStatUp(p, sub); break;
    case kPickupEnergy:
        if (p.role == 0) return;
        // A player whose energy and recharge are already full leaves the pickup for someone else.
        if (p.abilityRecharge <= 0.0f && p.energy >= 99.0f && p.drained <= 0.0f) return;
        p.abilityRecharge = 0.0f;
        p.energy = 100.0f;
        p.drained = 0.0f;
        p.exhausted = 0;
        break;
    case kPickupCoins: {
        // Each player gets at least level coins. For example, sub 3 on level 4 gives 12 coins to
        // each player.
        const int32_t coins = std::max<int32_t>(sub, 1) * level;
        addCoinsToAll(coins);
        pickup.spent = 1;
        pushEvent(EventType::CoinsGained, pickup.position, static_cast<float>(coins), 0, p.id);
        return;
    }
    case kPickupItem: takeItemPickup(*this, p, pickup); return;
    case kPickupOrb: {
        pickup.takers.push_back(p.id);
        // The offer touches only the player, so the pickup record stays valid across it.
        offerPowerups(p, sub);
        // Every player may take an orb once; it goes when the last of them has.
        bool everyone = true;
        // The check covers the players present now, dead ones included.
        for (const PlayerState& q : players) {
            if (std::find(pickup.takers.begin(), pickup.takers.end(), q.id) == pickup.takers.end()) everyone = false;
        }
        if (everyone) pickup.spent = 1;
        pushEvent(EventType::PickupTaken, pickup.position, 0.0f, static_cast<uint16_t>(kPickupOrb * 256 + sub), p.id);
        return;
    }
    default: return;
    }
    pickup.spent = 1;
    // The event packs the kind into the high byte and sub into the low byte.
    pushEvent(EventType::PickupTaken, pickup.position, restored, static_cast<uint16_t>(kind * 256 + sub), p.id);
}

void World::openCloset(PlayerState& p, int32_t closetIndex) {
    // Both lists are bounds-checked because closets is sized from map.closets only when the level
    // is reset.
    if (closetIndex < 0 || static_cast<size_t>(closetIndex) >= closets.size()) return;
    if (static_cast<size_t>(closetIndex) >= map.closets.size()) return;
    const size_t ci = static_cast<size_t>(closetIndex);
    {
        const Closet& closet = closets[ci];
        // A sprung closet yields nothing to anyone. Other closets yield once to each player.
        if (closet.sprung) return;
        if (std::find(closet.openers.begin(), closet.openers.end(), p.id) != closet.openers.end()) return;
    }
    const Vec2 at{map.closets[ci].x, map.closets[ci].y};
    const bool low = level < 2;

    uint8_t content = 0;
    uint8_t quality = 0;
    // A trapped closet takes no content draw from rng.
    if (closets[ci].trapped) {
        content = closets[ci].trap;
    } else {
        // On level 1, m < 70 gives gear, with no Epic and Quality for m < 20. On later levels, m <
        // 75 gives gear: Epic below 5, Quality from 5 to 24, Basic from 25 to 74. The rest splits
        // by t: 0-2 coins, 3-4 a buff, 5 a stat up.
        const uint32_t m = rng.next() % 100u;
        if (m < (low ? 70u : 75u)) {
            content = 0;
            quality = m < (low ? 0u : 5u) ? 2 : (m < (low ? 20u : 25u) ? 1 : 0);
        } else {
            const uint32_t t = rng.next() % 6u;
            content = t <= 2 ? 1 : (t <= 4 ? 2 : 3);
        }
    }

    float detail = 0.0f;
    switch (content) {
    case 0: {
        const GearItem gear = rollGear(rng, level, quality, p.role);
        // Gear that cannot be given is dropped 34 units down from the closet as a timed item. The
        // event reports it either way.
        if (!giveGear(p, gear, kFromCloset, at)) {
            const Vec2 spot = map.moveCircle(at, Vec2{0.0f, 34.0f}, 10.0f);
            dropItem(Item::fromGear(gear), spot, true);
        }
        detail = static_cast<float>(gearCode(gear));
        break;
    }
    case 1: {
        const uint32_t roll = rng.next() % 13u;
        // This gives 10 to 22 coins times the level, for the opener only. For example, level 3
        // gives 30 to 66.
        const int32_t coins = (static_cast<int32_t>(roll) + 10) * level;
        p.coins += coins;
        detail = static_cast<float>(coins);
        break;
    }
    case 2: {
        const uint32_t t = rng.next() % 5u;
        // Only buff indices 0-4 can come from a closet, each for at least 30.
        p.buffs[t] = std::max(p.buffs[t], 30.0f);
        detail = static_cast<float>(t);
        break;
    }
    case 3: {
        const uint32_t t = rng.next() % 5u;
        addStatUp(p, static_cast<int>(t));
        detail = static_cast<float>(t);
        break;
    }
    case kTrapExplosive: {
        // The closet is marked sprung first, so it cannot be opened again.
        closets[ci].sprung = 1;
        pushEvent(EventType::Explosion, at, 180.0f, 0, 0);
        auto falloff = [&](Vec2 pos) {
            const float dx = pos.x - at.x;
            const float dy = pos.y - at.y;
            const float distance = std::sqrt(dx * dx + dy * dy);
            if (distance <= 85.0f) return 1.0f;
            // Falloff is 1 within 85 and drops linearly to 0 at 180. For example, at 132.5 it is
            // 0.5.
            return std::min(std::max(1.0f - (distance - 85.0f) / 95.0f, 0.0f), 1.0f);
        };
        for (PlayerState& q : players) {
            if (!q.alive || q.invincible || q.spawnGuard > 0.0f || levelState == 1) continue;
            // The blast scales with the victim's own pool and ignores armour and dashing.
            float damage = (q.maxHealth() + q.maxShield()) * 0.55f * falloff(q.position);
            if (q.guard > 0.0f) damage *= 0.5f;
            if (damage <= 0.0f) continue;
            const float absorbed = std::min(damage, q.shield);
            q.shield -= absorbed;
            q.health -= damage - absorbed;
            pushEvent(EventType::PlayerHurt, q.position, damage, absorbed >= damage ? 1 : 0, q.id);
            if (q.health <= 0.0f) killPlayer(q);
        }
        for (size_t k = 0; k < enemies.size(); ++k) {
            Enemy& e = enemies[k];
            if (e.dead || e.materialiseTime > 0.0f) continue;
            const float u = falloff(e.position);
            // Enemies take up to 90, scaled by the same falloff.
            if (u > 0.0f) damageEnemy(e, u * 90.0f, 0);
        }
        break;
    }
    default: {  // kTrapDebuff
        closets[ci].sprung = 1;
        const uint32_t t = rng.next() % 3u;
        for (PlayerState& q : players) {
            if (!q.alive) continue;
            const float dx = q.position.x - at.x;
            const float dy = q.position.y - at.y;
            // 22500 is 150 squared, so the debuff reaches players within 150. It is set to 14
            // outright, even if a longer one is running.
            if (dx * dx + dy * dy < 22500.0f) q.debuffs[t] = 14.0f;
        }
        detail = static_cast<float>(t);
        break;
    }
    }
    // Only closets that are not sprung record the opener; sprung closets are refused earlier for
    // everyone.
    if (!closets[ci].sprung) closets[ci].openers.push_back(p.id);
    // The content kind travels in the sub field, and detail carries the gear code, coin amount or
    // chosen index. For the explosive trap, detail stays 0.
    pushEvent(EventType::ClosetOpened, at, detail, content, p.id);
}
