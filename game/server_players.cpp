// The few World operations that exist because players come and go on a dedicated server and keep
// their bag, coins and supplies on the website between visits. Single player never calls them.
#include <algorithm>

#include "game/world.h"

bool World::removePlayer(uint16_t id) {
    const auto it = std::find_if(players.begin(), players.end(), [id](const PlayerState& p) { return p.id == id; });
    if (it == players.end()) return false;
    // erase keeps the others in joining order, which respawn places and views follow.
    players.erase(it);
    balanceRoles();
    return true;
}

void World::setRole(PlayerState& p, uint8_t role) {
    if (p.role == role) return;
    // Both maxima depend on the role, so the shares are taken before it changes.
    const float health = p.health / p.maxHealth();
    const float shield = p.shield / p.maxShield();
    p.role = role;
    p.health = p.maxHealth() * health;
    p.shield = p.maxShield() * shield;
    p.abilityRecharge = 0.0f;
    p.abilityTime = 0.0f;
    p.energy = 100.0f;
    pushEvent(EventType::RoleGranted, p.position, 0.0f, role, p.id);
}

AccountProps takeAccountProps(const PlayerState& p) {
    AccountProps props;
    if (p.bag.valid()) {
        props.bagSize = p.bag.size;
        props.bagRarity = p.bag.rarity;
    }
    props.coins = p.coins;
    for (const Item& entry : p.items) {
        if (entry.kind != kItemSupplies) continue;
        if (entry.supplyType == kSupplyRation) props.rations += entry.supplyCount;
        if (entry.supplyType == kSupplyCell) props.cells += entry.supplyCount;
    }
    return props;
}

void applyAccountProps(PlayerState& p, const AccountProps& props) {
    const Bag bag{props.bagSize, props.bagRarity};
    p.bag = bag.valid() ? bag : Bag{4, 0};
    p.coins = props.coins;
    std::erase_if(p.items, [](const Item& entry) { return entry.kind == kItemSupplies; });
    // Rations first: when the bag cannot hold both, the stored cells are the ones lost.
    const auto refill = [&p](uint8_t type, int32_t count) {
        while (count > 0 && p.items.size() < p.bag.size) {
            const int32_t stack = std::min<int32_t>(count, static_cast<int32_t>(kMaxSupplyStack));
            p.items.push_back(Item::fromSupplies(type, static_cast<uint32_t>(stack)));
            count -= stack;
        }
    };
    refill(kSupplyRation, props.rations);
    refill(kSupplyCell, props.cells);
}
