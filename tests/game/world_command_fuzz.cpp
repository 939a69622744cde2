// World::command takes its arguments from the network. Bytes become a run of commands (player,
// kind, a, b) mixed with steps of play; nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "game/world.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    WorldConfig config;
    config.runSeed = data[0];
    config.startLevel = 1 + data[1] % 10;
    World world(config);
    const uint16_t ids[3] = {world.addPlayer("a", 0), world.addPlayer("b", 1), world.addPlayer("c", 2)};
    for (uint16_t id : ids) {
        PlayerState* p = world.findPlayer(id);
        p->coins = 5000;
        p->items.push_back(Item::fromSupplies(kSupplyRation, 3));
        p->items.push_back(Item::fromGear(rollGear(world.rng, world.level, 1, p->role)));
        world.offerPowerups(*p, 2);
        if (world.map.hasTerminal) p->position = world.map.terminalPos;
    }
    // Six bytes per command: player (0-2 one of ours, else the byte as an id), kind, a, b, steps.
    for (size_t i = 2; i + 6 <= size; i += 6) {
        const uint8_t who = data[i];
        const uint16_t id = who < 3 ? ids[who] : who;
        const uint16_t b = static_cast<uint16_t>(data[i + 3] | (data[i + 4] << 8));
        world.command(id, data[i + 1], data[i + 2], b);
        world.takeEvents();
        for (uint8_t s = 0; s < data[i + 5] % 4; ++s) world.step();
        world.takeEvents();
    }
    return 0;
}
