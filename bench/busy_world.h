#pragma once
// The busy level the step benchmarks share: players who cannot die and never run dry, spread over
// the main path with every room awake, and the inputs they send.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/world.h"

namespace bench {

// Invincible and with free ammunition, so the level stays busy for the whole run.
inline void keepPlayersFighting(World& w) {
    for (PlayerState& p : w.players) {
        p.invincible = 1;
        p.freeAmmo = 1;
    }
}

// Puts the players into the rooms of the main path (past the start room), round robin, and wakes
// every room.
inline void spreadAndWake(World& w) {
    const std::vector<int32_t>& path = w.map.mainPath;
    for (size_t i = 0; i < w.players.size(); ++i) {
        PlayerState& p = w.players[i];
        const int32_t roomIndex = path.empty() ? 0 : path[1 + i % std::max<size_t>(path.size() - 1, 1)];
        const Room& room = w.map.rooms[static_cast<size_t>(roomIndex)];
        const float angle = static_cast<float>(i) * 2.399f;
        const Vec2 centre{(static_cast<float>(room.x) + 0.5f * static_cast<float>(room.w)) * 40.0f,
                          (static_cast<float>(room.y) + 0.5f * static_cast<float>(room.h)) * 40.0f};
        p.position = w.map.moveCircle(centre, Vec2{std::cos(angle) * 60.0f, std::sin(angle) * 60.0f}, kPlayerRadius);
    }
    for (size_t r = 0; r < w.map.rooms.size(); ++r) {
        w.roomCounters[r].entered = 1;
        w.wakeRoom(static_cast<int32_t>(r));
    }
}

// Player i's input at a step: always firing, aim sweeping, moving in one of nine directions that
// changes every second or so.
inline PlayerInput busyInput(uint32_t step, size_t i) {
    PlayerInput in;
    in.sequence = step + 1;
    in.aim = static_cast<uint16_t>((step * 311u + static_cast<uint32_t>(i) * 4099u) & 0xFFFFu);
    in.moveX = static_cast<int8_t>(static_cast<int>((step / 40u + i) % 3u) * 60 - 60);
    in.moveY = static_cast<int8_t>(static_cast<int>((step / 55u + i * 7u) % 3u) * 60 - 60);
    in.buttons = kButtonFire;
    return in;
}

}  // namespace bench
