#pragma once
// WarshipArt, private to art/warship/: the class, its records and the helpers its files share.
// Only makeWarshipArt (warship_art.h) leaves the folder; the tests include this header to check
// the hull, the traffic and the drawing helpers directly.
//
// The first update grows a ship's hull around the level and keeps it as a distance field over the
// cell corners (in tiles: 0 on and inside the ship, growing over the sea). Every update then
// refreshes the sea colours and the deck guns of the view and moves the naval battle around the
// ship; the drawing operations read all this and keep nothing.
//
// Files by concern: warship_art.cpp (object, update, sea colours, deck guns), hull.cpp (hull field
// and its lookups), traffic.cpp (ships, shells, guns, aircraft, birds), sea.cpp (underlay, ships,
// hull sides), deck_tiles.cpp (floors, flooded deck, pits, bulkheads), fittings.cpp (railings and
// deck fittings), rooms.cpp (room markings), overlay.cpp (the airborne layer), props.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "game/tilemap.h"
#include "render/color.h"
#include "world/art_view.h"

namespace art {

class WarshipArt final : public ThemeArt {
public:
    // Units: world units (40 a cell), seconds, radians; hull distances in tiles.
    struct Ship {
        float x = 0.0f;  // centre
        float y = 0.0f;
        float dirX = 1.0f;  // unit heading; the bow points along it
        float dirY = 0.0f;
        float speed = 0.0f;   // signed, along the heading, units/s
        float length = 0.0f;  // the half-beam is 0.13 of it
        float fireTimer = 0.0f;
        float smokeTimer = 0.0f;  // funnel smoke every 0.3 s
        float burnTime = 0.0f;    // fire left after a hit
        float hitAlong = 0.0f;    // where the hit lies along the heading, a fraction of the length
        float fade = 0.0f;        // visibility, up to 1
        float aimX = 0.0f;        // where its guns point
        float aimY = 0.0f;
        int32_t id = 0;
        bool leaving = false;
    };
    struct ShellImpact {
        float x = 0.0f;  // landing point
        float y = 0.0f;
        float delay = 0.0f;  // until it lands
        float size = 0.0f;   // scale of its splash
        int32_t shipId = 0;  // 0 for none
        bool hit = false;    // it lands on ship shipId
    };
    struct Splash {
        float x = 0.0f;
        float y = 0.0f;
        float age = 0.0f;
        float size = 0.0f;
    };
    struct SmokePuff {
        float x = 0.0f;
        float y = 0.0f;
        float velX = 0.0f;
        float velY = 0.0f;
        float age = 0.0f;
        float life = 0.0f;
        float radius = 0.0f;
        float alpha = 0.0f;  // peak opacity
        Color color = 0;
    };
    struct Flash {
        float x = 0.0f;
        float y = 0.0f;
        float age = 0.0f;
        float life = 0.0f;
        float size = 0.0f;
    };
    struct Tracer {
        float x = 0.0f;  // head
        float y = 0.0f;
        float velX = 0.0f;
        float velY = 0.0f;
        float age = 0.0f;
        float life = 0.0f;
        float originX = 0.0f;  // the muzzle it left
        float originY = 0.0f;
    };
    struct Flight {
        float x = 0.0f;  // lead plane
        float y = 0.0f;
        float velX = 0.0f;
        float velY = 0.0f;
        float age = 0.0f;
        float life = 0.0f;
        float burstTimer = 0.0f;  // to the next flak burst around it
        int32_t planes = 1;       // 1 to 3
    };
    struct Bird {
        float x = 0.0f;
        float y = 0.0f;
        float heading = 0.0f;
        float speed = 0.0f;
        float phase = 0.0f;  // 0 to 1
        float size = 1.0f;
    };
    // A deck cell of the view carrying a gun.
    struct Fitting {
        float x = 0.0f;  // the cell's centre
        float y = 0.0f;
        float normalX = 0.0f;  // outward unit normal of the hull, or (0, 0) where the field is flat
        float normalY = 0.0f;
        uint32_t hash = 0;  // hash3(col, row, level seed ^ 0xf17)
    };

    // The most each list may hold. Ships, flights and birds are held there by their spawn rules
    // (a ship spawns only while fewer than two sail, a flight only when none flies); every other
    // list drops a record that arrives at its cap.
    static constexpr size_t kMaxShips = 2;
    static constexpr size_t kMaxShellImpacts = 48;
    static constexpr size_t kMaxSplashes = 40;
    static constexpr size_t kMaxSmokePuffs = 220;
    static constexpr size_t kMaxFlashes = 48;
    static constexpr size_t kMaxTracers = 160;
    static constexpr size_t kMaxFlights = 1;
    static constexpr size_t kMaxBirds = 6;
    static constexpr size_t kMaxGuns = 64;
    // Corners of the sea colour grid. A view wider or taller than this many corners (a window far
    // wider than any screen) keeps the grid's first rows and columns; the corners past them read
    // as the default sea colour.
    static constexpr size_t kMaxSeaColors = 4096;
    // The hull field reaches this many cells past every edge of the map.
    static constexpr int32_t kHullMargin = 8;
    // Beyond this the field holds no distance: a corner more than 6 cells from every solid cell.
    static constexpr float kFarSea = 99.0f;
    static constexpr float kDeckEdge = 1.6f;  // hull distance of the deck's edge, in tiles

    static constexpr Color kDeepSea = 0xff593b14u;
    static constexpr Color kLightSea = 0xff936e2du;
    static constexpr Color kFoam = 0xfff8f5eeu;
    static constexpr Color kBrass = 0xff48a5c9u;
    static constexpr Color kRope = 0xff6a9cb8u;
    static constexpr Color kHazardYellow = 0xff3cb8e0u;
    static constexpr Color kRoomWhite = 0xffe8e7e4u;
    static constexpr Color kDarkMetal = 0xff37322cu;

    WarshipArt();
    ~WarshipArt() override;

    void drawFloor(const ArtView& view, int32_t col, int32_t row) override;
    void drawSlowGround(const ArtView& view, int32_t col, int32_t row) override;
    void drawPit(const ArtView& view, int32_t col, int32_t row) override;
    void drawWall(const ArtView& view, int32_t col, int32_t row) override;
    void drawVoid(const ArtView& view, int32_t col, int32_t row) override;
    void drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) override;
    void drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) override;
    void update(const ArtView& view) override;
    void drawUnderlay(const ArtView& view) override;
    void drawOverTiles(const ArtView& view) override;
    void drawOverlay(const ArtView& view) override;
    void listPools(std::vector<ArtPool>& out) const override;

    // ---- Random draws (warship_art.cpp) ----
    // One xorshift32 step of rng; the new state's low 24 bits as a fraction in [0, 1).
    float nextUnit();
    // a + u (b - a) of one draw u, in single precision.
    float uniform(float a, float b);

    // ---- The per-frame view state (warship_art.cpp) ----
    void updateSeaColors(const ArtView& view);
    void updateFittings(const ArtView& view);
    // The sea colour at corner (c, r); the default deep sea outside the grid.
    Color seaColorAt(int32_t c, int32_t r) const;

    // ---- Hull (hull.cpp) ----
    void buildHull(const TileMap& map);
    // Fills hullField from the solid grid of a build: (width + 16) x (height + 16) cells covering
    // columns -8 to width + 7 and rows -8 to height + 7, non-zero for a solid cell.
    void computeHullField(const std::vector<uint8_t>& solid);
    // The field at corner (c, r); kFarSea outside it (everywhere before the first build).
    float hullCornerAt(int32_t c, int32_t r) const;
    // Bilinear sample of the field at a world point.
    float hullDistanceAt(Vec2 p) const;
    // A padded cell of a build is open sea when the four corners' distances add up past 7.4.
    bool isOpenCell(int32_t col, int32_t row) const;
    // The deck fitting 0 to 9 a cell would carry (0 none); never beside one to its left or above.
    // Does not ask whether the cell lies on the deck: its callers do.
    static uint8_t fittingKindAt(int32_t col, int32_t row, uint32_t seed);
    // Where a turret at a fitting points: at the nearest ship ahead of it within 1800 units (which
    // it stores through target when given), else an idle sweep around its normal.
    float turretAim(Vec2 position, Vec2 normal, uint32_t hash, float clock, const Ship** target) const;

    // ---- Traffic (traffic.cpp) ----
    void stepEffects(float dt);
    void updateShips(const ArtView& view, float dt);
    void fireSalvo(const ArtView& view, Ship& ship);
    void updateGuns(const ArtView& view, float dt);
    void updateFlights(const ArtView& view, float dt);
    void updateBirds(const ArtView& view, float dt);
    void addFlash(Vec2 position, float size, float life);
    void addSmoke(Vec2 position, Vec2 velocity, float life, float radius, Color color, float alpha);
    // Where a flak gun points: at the first flight within 1100 units, else a sweep round its normal.
    float flakAim(Vec2 position, Vec2 normal, uint32_t hash, float clock) const;

    // ---- Sea underlay and hull sides (sea.cpp) ----
    // Outside the map or tile kind 0.
    static bool isVoidAt(const TileMap& map, Vec2 p);
    void drawShip(const ArtView& view, const Ship& ship) const;
    // The ship's outline scaled by k across and by 1 + 0.15 (k - 1) along, in one colour.
    static void fillShipHull(const Ship& ship, float k, Color color);
    // Fills the part of the 40 x 40 cell at (x, y) where the corner values (top-left, top-right,
    // bottom-right, bottom-left), interpolated along its edges, lie below threshold.
    static void fillHullContour(float x, float y, const float v[4], float threshold, Color color);

    // ---- Deck tiles (deck_tiles.cpp) ----
    // 0 grey plating, 1 wooden planks, 2 and 3 tread plate.
    static uint8_t roomDeckStyle(const TileMap& map, int32_t roomIndex);
    // Pits of the room are open hatches (true) or deep shafts with a fire below (false); pits in
    // no room are shafts.
    static bool roomHasHatchPits(const TileMap& map, int32_t roomIndex);
    static void drawDeckPlate(const ArtView& view, int32_t col, int32_t row, Color base, bool tread);
    static void drawTornRim(Vec2 a, Vec2 b, Vec2 inward, uint32_t bits, Color fill, Color line);
    static void drawLifeRing(Vec2 centre, float radius, float band);

    // ---- Deck fittings and rooms (fittings.cpp, rooms.cpp) ----
    void drawDeckFitting(const ArtView& view, int32_t col, int32_t row) const;
    // The direction in which the hull distance grows across the cell, out to sea; (0, 0) where flat.
    Vec2 hullNormal(int32_t col, int32_t row) const;
    static void drawBollard(Vec2 centre, uint32_t hash, bool extras);

    // ---- The airborne layer (overlay.cpp) ----
    static void drawSplashColumn(const Splash& splash);
    static void drawBird(const ArtView& view, const Bird& bird);
    static void drawFlight(const Flight& flight, float opacity);

    // ---- State, in the order the constructor sets it ----
    std::vector<Ship> ships;
    std::vector<ShellImpact> shellImpacts;
    std::vector<Splash> splashes;
    std::vector<SmokePuff> smokePuffs;
    std::vector<Flash> flashes;
    std::vector<Tracer> tracers;
    std::vector<Flight> flights;
    std::vector<Bird> birds;
    std::vector<Fitting> turrets;   // visible deck cells with a gun turret, rebuilt every update
    std::vector<Fitting> flakGuns;  // visible deck cells with a flak gun, rebuilt every update
    std::vector<Color> seaColors;   // the sea colour at each corner of the view's cells
    int32_t seaCol0 = 0;            // corner of seaColors[0]
    int32_t seaRow0 = 0;
    int32_t seaCols = 0;  // corner (seaCol0 + i, seaRow0 + j) at index i + j * seaCols
    int32_t seaRows = 0;
    uint32_t rng = 0x9e3779b9u;  // all ambient randomness; never reseeded
    int32_t nextShipId = 1;
    float shipTimer = 1.0f;
    float barrageTimer = 2.5f;
    float turretTimer = 1.5f;
    float flakTimer = 2.0f;
    float flightTimer = 4.0f;
    // Hull distance at every cell corner of the map padded by 8 cells: corner (c, r), c from -8
    // to width + 8 and r from -8 to height + 8, at (c + 8) + (r + 8) * fieldWidth.
    std::vector<float> hullField;
    int32_t fieldWidth = 0;  // map width + 17 once built
    int32_t fieldHeight = 0;
    int32_t builtWidth = 0;  // what the hull was built for
    int32_t builtHeight = 0;
    uint32_t builtSeed = 0;
};

// ---- Small helpers of the folder ----
namespace warship {

// hash3 with the level seed XOR a salt, as every look takes its variation.
inline uint32_t saltedHash(int32_t col, int32_t row, uint32_t seed, uint32_t salt) {
    return hash3(col, row, static_cast<int32_t>(seed ^ salt));
}
// The low 16 bits of a hash as a fraction in [0, 1].
inline float low16Fraction(uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }
inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 scale(Vec2 a, float k) { return {a.x * k, a.y * k}; }
// a + b k: a point moved along a direction.
inline Vec2 along(Vec2 a, Vec2 b, float k) { return {a.x + b.x * k, a.y + b.y * k}; }
inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Strictly inside the view's world rectangle grown by margin on every side (shrunk when negative).
inline bool insideView(const VisibleArea& a, float x, float y, float margin) {
    return x > a.x0 - margin && x < a.x1 + margin && y > a.y0 - margin && y < a.y1 + margin;
}
inline Vec2 viewCentre(const VisibleArea& a) { return {(a.x0 + a.x1) * 0.5f, (a.y0 + a.y1) * 0.5f}; }

}  // namespace warship

}  // namespace art
