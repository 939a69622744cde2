#pragma once
// StationArt, private to art/station/ (and its tests): everything outside reaches it only through
// makeStationArt. Its operations live in one file per concern: the object, its generator and the
// traffic of the backdrop (station_art.cpp), the hull fixtures placed on the first update
// (fixture_layout.cpp), the space backdrop (backdrop.cpp, battle_lanes.cpp), the spacecraft and
// the fixtures as drawn (craft_draw.cpp, fixture_draw.cpp), floors (floors.cpp), coolant pools
// and pits (ground.cpp), room markings (rooms.cpp), walls (walls.cpp), the void around the
// station (void.cpp) and props (props.cpp).
//
// The state is public so the tests can put a craft or an effect in place and watch what happens;
// only update changes it, and the drawing never draws from the generator.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "game/tilemap.h"
#include "render/color.h"
#include "render/draw.h"
#include "world/art_view.h"

namespace art {

class StationArt final : public ThemeArt {
public:
    enum CraftKind : uint8_t { Freighter = 0, Shuttle = 1, FighterFlight = 2, Debris = 3 };
    enum FixtureKind : uint8_t { Truss = 0, DishAntenna = 1, RadiatorMast = 2, SolarArray = 3, DockingArm = 4 };

    // One spacecraft of the backdrop. It lives in a plane of its own: drawn at (x, y) plus
    // (1 - parallax) times the camera's world position.
    struct Craft {
        uint8_t kind = Freighter;
        float x = 0.0f;
        float y = 0.0f;
        float vx = 0.0f;  // world units a second
        float vy = 0.0f;
        float parallax = 0.0f;
        float scale = 0.0f;
        uint32_t seed = 0;  // 24 bits that vary its drawing
    };

    // A hull fixture standing out from a straight run of outer wall.
    struct Fixture {
        float x = 0.0f;  // foot: the middle of the wall cell's outward face
        float y = 0.0f;
        float nx = 0.0f;  // outward unit normal, one of the four axis directions
        float ny = 0.0f;
        uint8_t kind = Truss;
        uint32_t hash = 0;  // the hash that chose it; varies its drawing and animation
    };

    // A tracer or a flash of the distant battle, relative to the battle's centre.
    struct BattleEffect {
        float fromX = 0.0f;
        float fromY = 0.0f;
        float toX = 0.0f;  // a tracer's end; where a flash sits
        float toY = 0.0f;
        float age = 99.0f;  // seconds; drawn while below duration
        float duration = 1.0f;
        float size = 0.0f;  // a flash's radius factor
        bool tracer = false;
        Color color = 0;
    };

    // Craft kinds 0 to 3: how far each follows the world, its size, its speed range (world units
    // a second) and the range of the wait before the next of its kind (seconds).
    struct CraftSpec {
        float parallax;
        float scale;
        float speedBase;
        float speedRange;
        float intervalBase;
        float intervalRange;
    };
    static constexpr CraftSpec kCraftSpecs[4] = {
        {0.45f, 0.5f, 22.0f, 12.0f, 14.0f, 12.0f},
        {0.62f, 0.62f, 70.0f, 40.0f, 6.0f, 7.0f},
        {0.8f, 0.8f, 190.0f, 50.0f, 15.0f, 15.0f},
        {0.0f, 0.0f, 6.0f, 10.0f, 4.0f, 5.0f},  // debris draws its parallax; its scale equals it
    };
    // Cells of open space each fixture kind needs in front of its wall.
    static constexpr int32_t kFixtureClearance[5] = {2, 2, 3, 5, 7};

    static constexpr size_t kMaxCraft = 24;       // a spawn at this count is dropped
    static constexpr size_t kCraftReserve = 32;
    static constexpr size_t kFixtureReserve = 96;
    static constexpr size_t kBattleRing = 32;
    static constexpr float kFixtureSpacing = 320.0f;
    static constexpr float kCullMargin = 1500.0f;  // past the view in a craft's own plane

    StationArt();
    ~StationArt() override;

    void drawFloor(const ArtView& view, int32_t col, int32_t row) override;
    void drawSlowGround(const ArtView& view, int32_t col, int32_t row) override;
    void drawPit(const ArtView& view, int32_t col, int32_t row) override;
    void drawWall(const ArtView& view, int32_t col, int32_t row) override;
    void drawVoid(const ArtView& view, int32_t col, int32_t row) override;
    void drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) override;
    void drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) override;
    void update(const ArtView& view) override;
    void drawUnderlay(const ArtView& view) override;
    void listPools(std::vector<ArtPool>& out) const override;

    // ---- State and traffic (station_art.cpp, fixture_layout.cpp) ----
    // One step of the generator as a fraction in [0, 1): 24 bits of the new state.
    float nextUnit();
    void layOut(const ArtView& view);
    void placeFixtures(const TileMap& map);
    // initial: somewhere inside the view (the first craft of a level); otherwise just outside
    // it, heading in.
    void spawnCraft(const ArtView& view, uint8_t kind, bool initial);
    void spawnBattleEffect();

    // ---- The space backdrop (backdrop.cpp, battle_lanes.cpp) ----
    static void drawStarLayer(const ArtView& view, const Rect& rect, float parallax, float cellSize, int32_t percent,
                              float size, float brightness, uint32_t seed);
    void drawNebulae(const ArtView& view) const;
    void drawPlanetAndMoon(const ArtView& view) const;
    void drawDistantBattle(const ArtView& view) const;
    void drawSpaceLanes(const ArtView& view) const;
    static void drawShadedSphere(Vec2 centre, float radius, Color base, Color lit, float shadowAlpha, int32_t segments);
    // Where a body anchored at this parallax with this offset is drawn: it sits at the level's
    // centre plus the offset when the camera looks at the centre.
    Vec2 anchored(const ArtView& view, float parallax, Vec2 offset) const;

    // ---- Spacecraft and fixtures (craft_draw.cpp, fixture_draw.cpp) ----
    static void drawCraft(const ArtView& view, const Craft& craft);
    static void drawShuttle(Vec2 position, Vec2 heading, float scale, uint32_t seed, float clock, float thrust,
                            float retro);
    static void drawFixture(const ArtView& view, const Fixture& fixture);
    static void drawFixtureLight(const ArtView& view, Vec2 point, Color color, float period, float phase);

    // ---- Tiles (floors.cpp, ground.cpp, walls.cpp, void.cpp) ----
    static void drawHazardStripes(float x, float y, float w, float h, float alpha);
    static void drawCorridorFloor(const ArtView& view, int32_t col, int32_t row);
    static void drawRoomFloor(const ArtView& view, const Room& room, int32_t col, int32_t row);
    // True for a wall whose 3 x 3 block holds walkable cells, none of them in a room.
    static bool isCorridorWall(const ArtView& view, int32_t col, int32_t row);
    static void drawHullWall(const ArtView& view, int32_t col, int32_t row);
    static void drawTubeWall(const ArtView& view, int32_t col, int32_t row);
    // A girder 10 units deep; the bracing spans 40 units whatever the length of the chords.
    static void drawTruss(float x, float y, float length, bool horizontal);

    // ---- Rooms and props (rooms.cpp, props.cpp) ----
    static void drawReactor(const ArtView& view, Vec2 centre, const Room& room);
    static void drawHexagram(const ArtView& view, Vec2 centre, int32_t roomIndex);

    // ---- State, in this order ----
    std::vector<Craft> craft;
    std::array<BattleEffect, kBattleRing> battleEffects{};
    uint64_t battleEffectCount = 0;  // the next effect goes to slot count mod 32
    std::vector<Fixture> fixtures;
    uint32_t rng = 0x9E3779B9u;
    bool laidOut = false;
    Vec2 levelCentre;
    float craftTimers[4] = {0.0f, 0.0f, 3.0f, 0.0f};  // seconds to the next craft of each kind
    float battleTimer = 0.0f;
};

// ---- Small helpers of the folder ----
namespace station {

// The low 16 bits of a hash as a fraction of 65535.
inline float u16(uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }
// hash3 of a cell with the level seed XOR a salt.
inline uint32_t cellHash(int32_t col, int32_t row, uint32_t seed, uint32_t salt) {
    return hash3(col, row, static_cast<int32_t>(seed ^ salt));
}
inline bool isWalkable(TileKind k) { return k == TileFloor || k == TilePit || k == TileSlow; }
// Outside the map counts as void.
inline bool isOpenSpace(const TileMap& map, int32_t col, int32_t row) { return map.tileAt(col, row) == TileVoid; }
inline float tileX(int32_t col) { return static_cast<float>(col) * kTileSizeF; }
inline Vec2 vadd(Vec2 a, Vec2 b) { return Vec2{a.x + b.x, a.y + b.y}; }
inline Vec2 vsub(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}; }
inline Vec2 vscale(Vec2 a, float k) { return Vec2{a.x * k, a.y * k}; }
// A point lies strictly inside the visible world rectangle grown by margin on every side.
inline bool nearView(const ArtView& view, Vec2 p, float margin) {
    return view.area.x0 - margin < p.x && p.x < view.area.x1 + margin && view.area.y0 - margin < p.y &&
           p.y < view.area.y1 + margin;
}

// A body's own frame: a point (f, q) is origin + f k along + q k side, and a box written f a to b,
// q c to d is the quad with the corners (a, c), (b, c), (b, d), (a, d). The ships of the distant
// battle and the spacecraft use it with their heading and size; the fixtures with their outward
// normal and k = 1.
struct BodyFrame {
    Vec2 origin;
    Vec2 along;
    Vec2 side;
    float k = 1.0f;

    Vec2 at(float f, float q) const {
        return Vec2{origin.x + f * k * along.x + q * k * side.x, origin.y + f * k * along.y + q * k * side.y};
    }
    void box(float a, float b, float c, float d, Color color) const {
        fillQuad(at(a, c), at(b, c), at(b, d), at(a, d), color);
    }
    void triangle(float f0, float q0, float f1, float q1, float f2, float q2, Color color) const {
        fillTriangle(at(f0, q0), at(f1, q1), at(f2, q2), color);
    }
    void line(float f0, float q0, float f1, float q1, float width, Color color) const {
        drawLine(at(f0, q0), at(f1, q1), width, color);
    }
};

// A frame whose side vector is the heading turned a quarter right on screen (y grows down).
inline BodyFrame headingFrame(Vec2 origin, Vec2 heading, float k) {
    return BodyFrame{origin, heading, Vec2{-heading.y, heading.x}, k};
}

// Where a docking arm's shuttle is in its cycle.
struct DockingState {
    bool present = false;   // no shuttle for at least 4 s of every cycle
    bool docked = false;
    float distance = 0.0f;  // from the fixture's foot along its normal, world units
    float thrust = 0.0f;
    float retro = 0.0f;
    float scale = 1.0f;
};
DockingState dockingState(uint32_t fixtureHash, float clock);

// How the floor of a corridor cell is laid out: which way the corridor runs and where the cell
// sits across and along it. found is false for a cell in no corridor or whose corridor's room has
// no valid parent; such a cell shows only its base colour.
struct CorridorFrame {
    bool found = false;
    bool vertical = false;  // runs along y
    int32_t across = 0;     // the cell's index across the corridor
    int32_t count = 0;      // cells across
    int32_t along = 0;      // row of a vertical corridor, column of a horizontal one
};
CorridorFrame corridorFrame(const TileMap& map, int32_t col, int32_t row);

// The stencilled name of a room: empty for the secret room; cut to 23 characters.
struct RoomLabel {
    char text[24] = {};
};
RoomLabel roomLabel(const TileMap& map, const Room& room, int32_t roomIndex);
// The leftmost column of the room's bottom row from which cells run of plain floor with no prop
// hold the label; -1 when none does.
int32_t labelColumn(const TileMap& map, const Room& room, int32_t cells);
// Radius of the reactor ring of a last room, world units.
float reactorRadius(const Room& room);
// Light level (0.25 to 1) of chase lamp k of 16 at clock t.
float chaseLampLevel(int32_t k, float t);

}  // namespace station

}  // namespace art
