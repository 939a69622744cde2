// Player commands between steps: bag and worn gear, the supply terminal, dropping items, closets,
// action slots and powerup choices. Commands arrive from the network as well as from the local
// interface, so every index is checked here whatever the other arguments say.
#include <algorithm>

#include "game/content.h"
#include "game/terminal.h"
#include "game/world.h"

namespace {

constexpr int32_t kStackLimit = 20;
// Source of an item in the ItemReceived event.
constexpr uint8_t kFromTerminal = 4;

// A worn bag that is not a real bag counts as the starting pouch.
int32_t bagCapacity(const PlayerState& p) { return p.bag.valid() ? p.bag.size : 4; }

}  // namespace

bool World::bagIsFull(const PlayerState& p) const {
    return static_cast<int32_t>(p.items.size()) >= bagCapacity(p);
}

void World::bagFullNotice(PlayerState& p) {
    if (p.bagFullNotice > 0.0f) return;
    p.bagFullNotice = 2.0f;
    pushEvent(EventType::BagFull, p.position, 0.0f, 0, p.id);
}

bool World::canCarry(const PlayerState& p, const Item& item) const {
    if (item.kind == kItemNone) return false;
    if (!bagIsFull(p)) return true;
    if (item.kind != kItemSupplies) return false;
    int32_t room = 0;
    for (const Item& entry : p.items) {
        if (entry.kind == kItemSupplies && entry.supplyType == item.supplyType) room += kStackLimit - entry.supplyCount;
    }
    return room >= item.supplyCount;
}

int32_t World::addSupplies(PlayerState& p, uint8_t type, int32_t count) {
    if (count <= 0) return 0;
    int32_t added = 0;
    for (Item& entry : p.items) {
        if (added >= count) break;
        if (entry.kind != kItemSupplies || entry.supplyType != type || entry.supplyCount >= kStackLimit) continue;
        const int32_t take = std::min(kStackLimit - entry.supplyCount, count - added);
        entry.supplyCount = static_cast<uint8_t>(entry.supplyCount + take);
        added += take;
    }
    while (added < count && !bagIsFull(p)) {
        const int32_t take = std::min(count - added, kStackLimit);
        p.items.push_back(Item::fromSupplies(type, static_cast<uint32_t>(take)));
        added += take;
    }
    return added;
}

int32_t World::countSupplies(const PlayerState& p, uint8_t type) const {
    int32_t total = 0;
    for (const Item& entry : p.items) {
        if (entry.kind == kItemSupplies && entry.supplyType == type) total += entry.supplyCount;
    }
    return total;
}

bool World::useSupply(PlayerState& p, uint8_t type) {
    int32_t chosen = -1;
    for (size_t i = 0; i < p.items.size(); ++i) {
        const Item& entry = p.items[i];
        if (entry.kind != kItemSupplies || entry.supplyType != type) continue;
        // The smallest stack goes first; of equal stacks the later one.
        if (chosen < 0 || entry.supplyCount <= p.items[static_cast<size_t>(chosen)].supplyCount)
            chosen = static_cast<int32_t>(i);
    }
    if (chosen < 0) return false;
    Item& stack = p.items[static_cast<size_t>(chosen)];
    if (stack.supplyCount > 0) stack.supplyCount = static_cast<uint8_t>(stack.supplyCount - 1);
    if (stack.supplyCount == 0) p.items.erase(p.items.begin() + chosen);
    return true;
}

bool World::nearTerminal(const PlayerState& p) const {
    if (!map.hasTerminal || !p.alive) return false;
    const float dx = p.position.x - map.terminalPos.x;
    const float dy = p.position.y - map.terminalPos.y;
    return dx * dx + dy * dy < 12100.0f;
}

namespace {

// Whether bag entry a is what the sender saw there: a stale view must not act on the wrong entry.
bool entryMatches(const PlayerState& p, uint8_t a, uint16_t code) {
    if (a >= p.items.size()) return false;
    if (code == 0) return true;
    const Item& entry = p.items[a];
    const Item expected = itemFromCode(code);
    if (expected.kind == kItemSupplies) return entry.kind == kItemSupplies && entry.supplyType == expected.supplyType;
    return entry.code() == code;
}

// Kind 0: a gear entry swaps with the worn piece of its slot; a bag is worn only when it holds
// every entry, and the bag taken off takes its place.
void wearEntry(World& world, PlayerState& p, uint8_t a) {
    const Item entry = p.items[a];
    if (entry.kind == kItemGear) {
        const uint8_t slot = entry.gear.slot;
        if (slot >= p.gear.size()) return;
        const GearItem old = p.gear[slot];
        p.gear[slot] = entry.gear;
        if (old.level != 0) {
            p.items[a] = Item::fromGear(old);
        } else {
            p.items.erase(p.items.begin() + a);
        }
        world.refreshStats(p);
    } else if (entry.kind == kItemBag) {
        if (entry.bag.size < p.items.size()) return;
        const Bag old = p.bag;
        p.items[a] = Item::fromBag(old.valid() ? old : Bag{4, 0});
        p.bag = entry.bag;
        world.refreshStats(p);
    }
}

// Kind 1: the piece of slot a goes back into the bag.
void takeOff(World& world, PlayerState& p, uint8_t a) {
    if (a >= p.gear.size() || p.gear[a].level == 0) return;
    if (world.bagIsFull(p)) {
        world.bagFullNotice(p);
        return;
    }
    p.items.push_back(Item::fromGear(p.gear[a]));
    p.gear[a] = GearItem{};
    world.refreshStats(p);
}

// Kind 3. The stock is recomputed from the level the same way the client builds its panel, so
// the index names the offer the buyer saw.
void buyOffer(World& world, PlayerState& p, uint8_t a) {
    if (!world.nearTerminal(p)) return;
    const std::vector<ShopOffer> stock =
        shopStock(world.map.seed, world.level, p.role, world.config.bagPrices);
    if (a >= stock.size() || a >= 16) return;
    const ShopOffer& offer = stock[a];
    if (offer.price < 0 || offer.price > p.coins) return;
    if (offer.once && (p.boughtOffers >> a & 1u)) return;
    bool done = false;
    switch (offer.kind) {
    case kOfferGear: done = world.giveGear(p, offer.gear, kFromTerminal, p.position); break;
    case kOfferFullHeal:
        if (p.health < p.maxHealth()) {
            p.health = p.maxHealth();
            done = true;
        }
        break;
    case kOfferAmmo:
        for (uint8_t row = 1; row < 8; ++row) {
            const int32_t cap = weaponInfo(row).maxAmmo;
            if (!(p.weapons >> row & 1u) || p.ammo[row] >= cap) continue;
            p.ammo[row] = static_cast<uint16_t>(cap);
            done = true;
        }
        break;
    case kOfferStatUp: done = world.addStatUp(p, offer.variant); break;
    case kOfferBag: done = world.giveItem(p, Item::fromBag(offer.bag), kFromTerminal, p.position); break;
    default: {
        const uint8_t type = offer.kind == kOfferCell ? kSupplyCell : kSupplyRation;
        if (!world.canCarry(p, Item::fromSupplies(type, 1))) {
            world.bagFullNotice(p);
            break;
        }
        done = world.addSupplies(p, type, 1) > 0;
        break;
    }
    }
    if (!done) return;
    p.coins -= offer.price;
    if (offer.once) p.boughtOffers = static_cast<uint16_t>(p.boughtOffers | (1u << a));
}

// Kind 5: the nearest closet within reach that this player may still open.
void openNearestCloset(World& world, PlayerState& p) {
    if (!p.alive) return;
    int32_t best = -1;
    float bestSq = 0.0f;
    const size_t count = std::min(world.closets.size(), world.map.closets.size());
    for (size_t i = 0; i < count; ++i) {
        const Closet& closet = world.closets[i];
        if (closet.sprung) continue;
        if (std::find(closet.openers.begin(), closet.openers.end(), p.id) != closet.openers.end()) continue;
        const float dx = world.map.closets[i].x - p.position.x;
        const float dy = world.map.closets[i].y - p.position.y;
        const float dSq = dx * dx + dy * dy;
        if (dSq >= 3844.0f) continue;
        if (best < 0 || dSq < bestSq) {
            best = static_cast<int32_t>(i);
            bestSq = dSq;
        }
    }
    if (best >= 0) world.openCloset(p, best);
}

}  // namespace

void World::command(uint16_t playerId, uint8_t kind, uint8_t a, uint16_t b) {
    PlayerState* found = findPlayer(playerId);
    if (!found) return;
    PlayerState& p = *found;
    if ((kind == 0 || kind == 2 || kind == 4) && !entryMatches(p, a, b)) return;

    switch (kind) {
    case 0: wearEntry(*this, p, a); break;
    case 1: takeOff(*this, p, a); break;
    case 2:
        if (!nearTerminal(p)) return;
        p.coins += sellPrice(p.items[a]);
        p.items.erase(p.items.begin() + a);
        break;
    case 3: buyOffer(*this, p, a); break;
    case 4: {
        if (!p.alive) return;
        const uint16_t code = p.items[a].code();
        Pickup& dropped = spawnPickup(8, 0, p.position, false);
        dropped.code = code;
        dropped.dropper = p.id;
        dropped.delay = 2.5f;
        p.items.erase(p.items.begin() + a);
        break;
    }
    case 5: openNearestCloset(*this, p); break;
    case 6:
        if (a < 5) useAction(p, a);
        break;
    case 7:
        if (a >= 3 || p.offer[a].powerup > 8) return;
        takePowerupChoice(p, p.offer[a]);
        pushEvent(EventType::ActionUsed, p.position, 0.0f, 8, p.id);
        nextPowerupOffer(p);
        break;
    default: break;
    }
}
