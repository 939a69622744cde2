#pragma once
// One level's map: the cell grid with its tiles, props and rooms, the rooms and corridors of the
// layout, and everything the level generator placed. The World owns the current level's map by
// value and asks it the collision and sight questions of every tick; the online client keeps its
// own copy, regenerated from the level message and checked against the server with hash().
#include <cmath>
#include <cstdint>
#include <vector>

#include "game/vecmath.h"

// Player movement records (game/input.h, game/player_movement.h).
struct MoveState;
struct PlayerInput;
struct LevelRule;
struct DashTuning;
struct ObstacleCircle;

// One cell is 40 world units square; x grows to the right, y downwards.
inline constexpr int32_t kTileSize = 40;
inline constexpr float kTileSizeF = 40.0f;

// The cell column or row of a world coordinate, floor(v / 40). Held within +-1e6, far outside any
// map, so that a far-off or non-finite coordinate converts without overflow.
inline int32_t floorCell(float coordinate) {
    const float f = std::floor(coordinate / kTileSizeF);
    if (!(f > -1.0e6f)) return -1000000;
    if (f > 1.0e6f) return 1000000;
    return static_cast<int32_t>(f);
}

// The world position of a cell's centre.
inline Vec2 cellCentre(int32_t col, int32_t row) {
    return Vec2{(static_cast<float>(col) + 0.5f) * kTileSizeF, (static_cast<float>(row) + 0.5f) * kTileSizeF};
}

// One byte per cell. Everything outside the map reads as TileVoid.
enum TileKind : uint8_t {
    TileVoid = 0,
    TileFloor = 1,
    TileWall = 2,
    TilePit = 3,   // blocks walking, lets shots and sight pass
    TileSlow = 4,  // walkable, slows walkers down
};

// Room kinds as stored in Room::kind.
enum RoomKind : uint8_t {
    RoomStart = 0,
    RoomMain = 1,    // on the main path between start and last room
    RoomSide = 2,
    RoomSecret = 3,
    RoomLast = 4,    // the boss room at the end of the main path
};

inline constexpr uint16_t kNoProp = 0xFFFF;  // propGrid entry of a cell without a prop
inline constexpr uint8_t kNoRoom = 255;      // roomGrid entry of a cell outside every room

struct Prop {
    int16_t col = 0;
    int16_t row = 0;
    uint8_t kind = 0;  // row of the prop table
};

struct Room {
    int32_t x = 0;  // floor rectangle in cells: left column, top row, width, height
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
    uint8_t kind = RoomStart;
    uint8_t templateIndex = 0;  // decoration template 0-4 (main-path rooms); "template" is a keyword
    int32_t pathIndex = -1;     // position on the main path; -1 for side and secret rooms
    int32_t parent = -1;        // room it was attached to; -1 for the start room
    float progress = 0.0f;      // pathIndex / 9 on the main path, else the parent's value
    uint8_t dark = 0;           // lights out: drawn with a light map
    int32_t entryCol = 0;       // door cell where the corridor from the parent arrives
    int32_t entryRow = 0;       // (the centre cell for the start room)
};

// The middle of a room's floor rectangle, in world units.
inline Vec2 roomCentre(const Room& room) {
    return Vec2{(static_cast<float>(room.x) + 0.5f * static_cast<float>(room.w)) * kTileSizeF,
                (static_cast<float>(room.y) + 0.5f * static_cast<float>(room.h)) * kTileSizeF};
}

// A rectangle of floor cells.
struct Corridor {
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t h = 0;
};

// A placed point in world units and the room it belongs to.
struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
    int32_t room = -1;
};

// Pickup kinds, shared by the level's placed pickups and the World's pickup records.
inline constexpr uint8_t kPickupHealthSmall = 0;
inline constexpr uint8_t kPickupHealthLarge = 1;
inline constexpr uint8_t kPickupAmmo = 2;
inline constexpr uint8_t kPickupWeapon = 3;     // sub: weapon row
inline constexpr uint8_t kPickupBuff = 4;       // sub: buff index
inline constexpr uint8_t kPickupStatUp = 5;     // sub: stat-up index
inline constexpr uint8_t kPickupEnergy = 6;
inline constexpr uint8_t kPickupCoins = 7;      // sub: coins per level
inline constexpr uint8_t kPickupItem = 8;       // code: the Item
inline constexpr uint8_t kPickupOrb = 9;        // sub: powerup tier; every player may take it once

struct MapPickup {
    float x = 0.0f;
    float y = 0.0f;
    uint8_t kind = 0;    // kPickup*
    uint8_t amount = 0;  // sub-kind or count, meaning by kind
};

// Result of rayCast. The caller initialises it; it is written only on a hit.
struct RayHit {
    Vec2 point;
    Vec2 normal;
    float fraction = 1.0f;  // 0 to 1 along the segment
    int32_t col = 0;
    int32_t row = 0;
    int16_t prop = -1;  // prop index of the blocking cell, -1 for none or outside the map
};

struct TileMap {
    int32_t width = 0;  // size in cells
    int32_t height = 0;
    uint32_t seed = 0;  // level seed the map was generated from
    int32_t level = 1;

    std::vector<TileKind> tiles;     // per cell, index col + row * width
    std::vector<uint16_t> propGrid;  // per cell, index into props or kNoProp
    std::vector<uint8_t> roomGrid;   // per cell, index into rooms or kNoRoom (read signed: -1)

    std::vector<Prop> props;          // in placement order; an index stays valid for the level
    std::vector<uint8_t> propAlive;   // parallel to props: 1 present, 0 removed
    std::vector<Room> rooms;          // index 0 is the start room
    std::vector<Corridor> corridors;  // corridor i was laid together with room i + 1
    std::vector<int32_t> mainPath;    // room indices from the start room to the last room
    std::vector<MapPoint> savePoints;
    std::vector<MapPoint> outlets;    // power outlets that recharge shields
    std::vector<MapPickup> pickups;
    std::vector<Vec2> mines;
    std::vector<MapPoint> closets;
    Vec2 terminalPos;
    uint8_t hasTerminal = 0;
    int32_t lastRoom = -1;    // the boss room
    int32_t secretRoom = -1;  // -1 when the level has none

    // Sets the size and creates the three grids: all void, no props, no rooms.
    void allocate(int32_t w, int32_t h);

    bool inside(int32_t col, int32_t row) const {
        return col >= 0 && row >= 0 && col < width && row < height;
    }
    int32_t cellIndex(int32_t col, int32_t row) const { return col + row * width; }
    // The tile of a cell; TileVoid outside the map.
    TileKind tileAt(int32_t col, int32_t row) const {
        return inside(col, row) ? tiles[static_cast<size_t>(cellIndex(col, row))] : TileVoid;
    }
    // The prop standing on a cell read as signed 16 bits; -1 for none and outside the map.
    int16_t propAt(int32_t col, int32_t row) const {
        return inside(col, row) ? static_cast<int16_t>(propGrid[static_cast<size_t>(cellIndex(col, row))]) : int16_t(-1);
    }

    // Walking rule: outside the map, void, wall, pit, or a prop on the cell.
    bool isSolid(int32_t col, int32_t row) const;
    // Shot and sight rule: outside the map, void, wall, or a prop on the cell.
    bool blocksShots(int32_t col, int32_t row) const;

    // True when the circle overlaps a cell that blocks walking.
    bool circleBlocked(Vec2 centre, float radius) const;
    // Slides a circle by delta in sub-steps of at most half its radius (at least 2 units), so a
    // fast circle cannot pass through a wall, and returns where it ends.
    Vec2 moveCircle(Vec2 position, Vec2 delta, float radius) const;
    // Pushes a circle out of the cells that block walking (at most 6 passes).
    void pushCircleOut(Vec2& position, float radius) const;
    // True when a blocking cell lies on the segment a-b; fills hit (when given) on a hit.
    // walkMode selects the walking rule, otherwise the shot and sight rule.
    bool rayCast(Vec2 a, Vec2 b, RayHit* hit, bool walkMode) const;
    // Room index of the point's cell; -1 outside the map or outside every room.
    int32_t roomAt(Vec2 point) const;
    // Whether the room shelters from the flare and is drawn under a dome.
    bool isRoomCovered(int32_t room) const;

    int32_t addProp(int32_t col, int32_t row, uint8_t kind);
    void removeProp(int32_t index);
    // Drops props from the end of the list until count remain (undoing a failed decoration).
    void truncateProps(size_t count);

    // Digest that client and server compare to prove they built the same level. Its input
    // order is part of the network contract.
    uint64_t hash() const;

    // One step of a player's movement: dash, slow ground, drift and pull, walls, and pushes out of
    // the given enemy bodies (none: nullptr). Reads nothing but its arguments, so the online
    // client predicts with it. True when a dash started in this step. Defined with its records in
    // game/player_movement.cpp.
    bool movePlayer(MoveState& state, const PlayerInput& input, float speedMultiplier, const ObstacleCircle* obstacles,
                    size_t obstacleCount, const LevelRule& rule, const DashTuning& tuning) const;
};
