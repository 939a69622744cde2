#pragma once
// The lab's art class, private to art/lab/ (and its tests): everything outside reaches it only
// through makeLabArt. Its operations are defined in one file per concern: the class, layout and
// randomness (lab_art.cpp), rats and rover (lab_creatures.cpp), the signs and bolts the other
// files share (lab_symbols.cpp), floors (lab_floor.cpp), pools, pits and void (lab_ground.cpp),
// walls (lab_walls.cpp), the equipment layer (lab_equipment.cpp), room decorations
// (lab_rooms.cpp) and props (lab_props.cpp).
//
// The state is public so the tests can set up a rat or a rover and watch what it does; nothing
// outside this folder sees the class.
#include <array>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "game/tilemap.h"
#include "render/color.h"
#include "world/art_view.h"

namespace art {

// The pieces of lab equipment, by the kind byte of an EquipmentItem.
enum LabEquipment : uint8_t {
    kLabCoilPair = 0,
    kLabRobotArm = 1,
    kLabCentrifuge = 2,
    kLabBeamline = 3,
    kLabInstrumentRack = 4,
    kLabChalkboard = 5,
    kLabSpecimenVat = 6,
};

// How the floor of one room (or of the corridors) is laid.
struct LabFloorStyle {
    uint8_t pattern = 0;  // 0 tiles with odd accents, 1 checkerboard, 2 slabs, 3 tread plate, 4 corridor
    Color c1 = 0;         // main
    Color c2 = 0;         // alternate
    Color c3 = 0;         // grout and shadow
    float grime = 0.0f;   // 0 to 1
};

class LabArt final : public ThemeArt {
public:
    // One placed piece of equipment, standing on its room's top edge.
    struct EquipmentItem {
        uint8_t kind = 0;  // LabEquipment
        int32_t room = 0;
        float x0 = 0.0f;   // left edge, world units
        float x1 = 0.0f;   // right edge
        float y = 0.0f;    // the room's top edge, where the wall above meets the room
        uint32_t hash = 0; // variations and animation phases
    };

    struct Rat {
        float x = 0.0f;
        float y = 0.0f;
        float dirX = 1.0f;  // always an axis-aligned unit vector
        float dirY = 0.0f;
        float speed = 0.0f;  // units per second
        float pause = 0.0f;  // seconds it stands still
        float life = 0.0f;   // seconds left
        float phase = 0.0f;  // 0 to 6, animation offset
        uint8_t active = 0;
    };

    struct Rover {
        float x = 0.0f;
        float y = 0.0f;
        float heading = 0.0f;   // radians
        float turnRate = 0.0f;  // radians per second
        float timer = 0.0f;     // seconds of turning or spinning left
        uint8_t mode = 0;       // 1 while it spins in a pause
        uint8_t active = 0;
    };

    static constexpr size_t kRatSlots = 6;
    static constexpr size_t kEquipmentReserve = 64;
    // A room holds at most two pieces, and a level at most 255 rooms (room indexes are bytes).
    static constexpr size_t kMaxEquipment = 2 * 255;

    LabArt();

    void drawFloor(const ArtView& view, int32_t col, int32_t row) override;
    void drawSlowGround(const ArtView& view, int32_t col, int32_t row) override;
    void drawPit(const ArtView& view, int32_t col, int32_t row) override;
    void drawWall(const ArtView& view, int32_t col, int32_t row) override;
    void drawVoid(const ArtView& view, int32_t col, int32_t row) override;
    void drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) override;
    void drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) override;
    void update(const ArtView& view) override;
    void drawOverTiles(const ArtView& view) override;
    void listPools(std::vector<ArtPool>& out) const override;

    // ---- State ----
    std::vector<EquipmentItem> equipment;
    uint8_t laidOut = 0;
    std::array<Rat, kRatSlots> rats{};
    Rover rover{};
    float ratSpawnTimer = 1.0f;
    float lifetime = 0.0f;  // seconds of frame steps this object has taken, never wrapping
    uint32_t rng = 0x9e3779b9u;  // never reseeded: creatures differ between levels only by map and frame times

    // ---- Randomness ----
    // One xorshift32 step of rng; the new state's low 24 bits as a fraction in [0, 1).
    float nextUnit();
    static uint32_t hashFinalize32(uint32_t x);
    // ((h >> shift) AND 0xff) / 255.
    static float byteUnit(uint32_t h, uint32_t shift) { return static_cast<float>((h >> shift) & 0xFFu) / 255.0f; }
    // v mod m in 0..m-1, negative v included (m > 0).
    static uint32_t wrapMod(int32_t v, int32_t m) { return static_cast<uint32_t>(((v % m) + m) % m); }
    // The low 16 bits of h / 65535.
    static float low16Unit(uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }

    // ---- Small vector arithmetic ----
    static Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    static Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    static Vec2 mul(Vec2 v, float k) { return {v.x * k, v.y * k}; }
    // p + a d + b n: a point in the frame of a figure facing d, with n across it.
    static Vec2 frame(Vec2 p, Vec2 d, float a, Vec2 n, float b) {
        return {p.x + a * d.x + b * n.x, p.y + a * d.y + b * n.y};
    }

    // ---- Layout ----
    void layoutRooms(const TileMap& map);
    static bool canPlaceEquipment(const TileMap& map, const Room& room, int32_t start, int32_t length);
    // Cells a piece of that kind covers: 2, 3 or 4.
    static int32_t equipmentLength(uint8_t kind);
    // Floor (not slow ground) inside the map with no prop on it.
    static bool isClearFloor(const TileMap& map, Vec2 point);

    // ---- Creatures ----
    void updateRats(const ArtView& view, float dt);
    void updateRover(const ArtView& view, float dt);
    void spawnRover(const ArtView& view);
    static void drawRat(const Rat& rat, float time);
    static void drawRover(const ArtView& view, const Rover& rover);

    // ---- Shared signs and effects ----
    static void drawBolt(Vec2 from, Vec2 to, uint32_t seed, Color color);
    static void drawBiohazardSymbol(Vec2 centre, float r, Color a, Color b);
    static void drawRadiationSymbol(Vec2 centre, float r, Color a, Color b);
    static void drawHazardStripes(float x, float y, float w, float h, float alpha);

    // ---- Floors, pools, pits, void ----
    static LabFloorStyle floorStyle(const TileMap& map, int32_t roomIndex);
    static void drawFloorLitter(const ArtView& view, int32_t col, int32_t row, bool outside);
    static void drawPitTeeth(Vec2 origin, Vec2 along, Vec2 inward, uint32_t hash, Color color);
    static void drawVoidGround(const ArtView& view, int32_t col, int32_t row, uint32_t hash);
    static void drawWeed(Vec2 centre, uint32_t a, float scale, Color color);

    // ---- Walls ----
    static bool isEdgeWall(const TileMap& map, int32_t col, int32_t row);
    static void drawWallPipes(const ArtView& view, int32_t col, int32_t row, uint32_t hash);
    static void drawWallFace(const ArtView& view, int32_t col, int32_t row, uint32_t hash, Color top);

    // ---- Equipment ----
    static void drawEquipment(const ArtView& view, const EquipmentItem& item);
    static void drawCoilPair(const ArtView& view, const EquipmentItem& item);
    static void drawRobotArm(const ArtView& view, const EquipmentItem& item);
    static void drawCentrifuge(const ArtView& view, const EquipmentItem& item);
    static void drawBeamline(const ArtView& view, const EquipmentItem& item);
    static void drawInstrumentRack(const ArtView& view, const EquipmentItem& item);
    static void drawChalkboard(const ArtView& view, const EquipmentItem& item);
    static void drawSpecimenVat(const ArtView& view, const EquipmentItem& item);
    static void drawCoilTower(const ArtView& view, Vec2 position, uint32_t seed);
    static void drawScopeTrace(const ArtView& view, float x, float w, float yMid, float yOffset, uint32_t kind,
                               uint32_t seed, float alpha);

    // ---- Rooms ----
    static void drawRoomLights(const ArtView& view, const Room& room);
    static void drawDeptSign(const Room& room);
    static void drawContainmentRing(const ArtView& view, const Room& room);
    static void drawSecretConduits(const ArtView& view, const Room& room);
    static void drawCautionTape(const Room& room, uint32_t t);
    static void drawEquipmentCable(const ArtView& view, const Room& room, const EquipmentItem& item);
    // Where an item's floor cable ends: its junction box, kept 14 units inside the room's side walls.
    static Vec2 cableEnd(const Room& room, const EquipmentItem& item);
    // The radius of the last room's containment ring: 110 to 230 units by the room's shorter side.
    static float containmentRadius(const Room& room);

    // ---- Props ----
    static void drawCrate(const ArtView& view, float x, float y, uint32_t h);
    static void drawBench(const ArtView& view, float x, float y, uint32_t h);
    static void drawFlask(const ArtView& view, Vec2 base, Color liquid, float phase);
    static void drawBurnerFlask(const ArtView& view, Vec2 base, Color liquid, float phase);
    static void drawSpecimenTube(const ArtView& view, float x, float y, uint32_t h);
    static void drawTubeSpecimen(uint32_t variant, Vec2 p, Color liquid, float time, bool broken);
    static void drawConsole(const ArtView& view, float x, float y, uint32_t h);
    static void drawPlant(const ArtView& view, float x, float y, uint32_t h);
};

}  // namespace art
