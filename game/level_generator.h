#pragma once
// The level generator: a level seed, a level number and two options become a complete TileMap.
// Client and server both run it and compare TileMap::hash, so every draw, its order and every
// bound in the generator is part of the level's identity.
#include <cstdint>
#include <vector>

#include "game/random.h"
#include "game/tilemap.h"

// Handed over by the World from its configuration and sent in the level message.
struct GeneratorOptions {
    uint8_t alwaysSecret = 0;  // the secret room must be placed; wins over neverSecret
    uint8_t neverSecret = 0;
};

// Seeded layout attempts per level; from kFirstRelaxedAttempt on, an attempt is relaxed.
inline constexpr uint32_t kLayoutAttempts = 48;
inline constexpr uint32_t kFirstRelaxedAttempt = 40;

// Never fails: after 48 seeded attempts it falls back to a layout without a secret room.
TileMap generateLevel(uint32_t levelSeed, int32_t level, GeneratorOptions options);
// generateLevel with its attempts starting at firstAttempt instead of 0 (kLayoutAttempts or more:
// straight to the fallback), so that the late attempts and the fallback, which natural seeds
// almost never reach, can be run on purpose. generateLevel is generateLevelFrom(..., 0).
TileMap generateLevelFrom(uint32_t levelSeed, int32_t level, GeneratorOptions options, uint32_t firstAttempt);

// ---- Building blocks of generateLevel: the layout (game/level_layout.cpp), the map
// (game/level_generator.cpp) and the room decoration (game/level_decoration.cpp) ----

// Where a corridor meets a room: a cell of the room's own rectangle. Only used while building.
struct Door {
    int32_t room = 0;
    int32_t col = 0;
    int32_t row = 0;
};

// The state of one generation attempt. Layout coordinates are cells relative to the start
// room's top-left corner and may be negative until buildTileMap shifts them.
struct LevelGenerator {
    Pcg32 rng;
    int32_t level = 1;
    GeneratorOptions options;
    std::vector<Room> rooms;
    std::vector<Corridor> corridors;
    std::vector<Door> doors;
    std::vector<int32_t> mainPath;
    int32_t lastRoom = -1;
    int32_t secretRoom = -1;
};

// Per-cell bookkeeping while objects are placed: keeps objects apart and keeps decoration off
// doors and fixtures.
struct ReservationGrid {
    static constexpr uint8_t kFree = 0;
    static constexpr uint8_t kReserved = 1;
    static constexpr uint8_t kTaken = 2;  // the cell of a door, save point, outlet, terminal or closet

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cells;

    ReservationGrid(int32_t w, int32_t h);
    // Cells outside the map read as reserved, so nothing is ever placed there.
    uint8_t at(int32_t col, int32_t row) const {
        return (col >= 0 && row >= 0 && col < width && row < height) ? cells[static_cast<size_t>(col + row * width)] : kReserved;
    }
    // Free cells within radius (a square) become reserved, then the centre cell is taken.
    void reserve(int32_t col, int32_t row, int32_t radius);
};

// Lays out the rooms and corridors of one attempt. relaxed: every main room goes east and a
// required secret room may be left out.
bool planLayout(LevelGenerator& gen, bool relaxed);
// Attaches a new room to a parent by a straight 3-cell corridor. direction: 0 east, 1 north,
// 2 south. Returns the new room's index, or -1 after 10 failed tries.
int32_t attachRoom(LevelGenerator& gen, int32_t parent, int32_t direction, int32_t w, int32_t h, int32_t length,
                   uint8_t kind);
// Turns a planned layout into the map, placing every object (continues drawing from gen.rng).
TileMap buildTileMap(LevelGenerator& gen);
// Furnishes one room; undone and retried when it would cut off a door or fixture.
void decorateRoom(TileMap& map, int32_t room, LevelGenerator& gen, const ReservationGrid& reservation);
// Checks that the room's doors and fixtures reach each other, and walls in unreachable floor.
bool checkRoomConnected(TileMap& map, int32_t room, const ReservationGrid& reservation);
