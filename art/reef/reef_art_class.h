#pragma once
// ReefArt, private to art/reef/ (and its tests): only makeReefArt (reef_art.h) leaves the folder.
// Its operations live in one file per concern: the object, its distance field and generator
// (reef_art.cpp), the sea life's simulation (sea_life.cpp) and painters (sea_life_painters.cpp),
// the sea bed under the level (underlay.cpp), the grass, caustics and light shafts over the tiles
// (over_tiles.cpp), the sea life, bubbles and snow over everything (overlay.cpp), floors
// (floor.cpp) and their decorations (floor_decor.cpp), slow ground, pits and the open sea
// (ground.cpp), coral growths (corals.cpp), walls (walls.cpp), room markings (rooms.cpp) and
// props (props.cpp).
//
// The first update measures how far every sea cell lies from the level (a chamfer distance
// field), reseeds the generator from the level seed and places the sea life; every later frame
// only moves the creatures. The drawing reads that state and the map and keeps nothing, so the
// same frame state always draws the same picture.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "game/tilemap.h"
#include "render/color.h"
#include "render/draw.h"
#include "world/art_view.h"

namespace art {

// A large creature circling a moving centre in open water, turning away from the level; also the
// leader of a school.
struct ReefSwimmer {
    float x = 0.0f;
    float y = 0.0f;
    float centreX = 0.0f;  // the centre it circles; moves when it turns away from the level
    float centreY = 0.0f;
    float heading = 0.0f;      // radians
    float speed = 60.0f;       // units per second
    float turnRate = 1.0f;     // radians per second
    float orbitRadius = 300.0f;
    float orbitSign = 1.0f;    // +1 or -1: which way round it circles
    float age = 0.0f;          // seconds swum, drives the painters' animation
    float size = 100.0f;       // body length scale
    float lookAhead = 120.0f;  // units ahead at which it probes the field
    float clearance = 2.5f;    // cells from the level it wants to keep
    float fade = 0.0f;         // visibility 0..1
    bool alive = false;
};

struct ReefSchoolFish {
    float x = 0.0f;
    float y = 0.0f;
    float offsetAlong = 0.0f;  // place in the formation, along and across the leader's heading
    float offsetAcross = 0.0f;
    float heading = 0.0f;
    float size = 9.0f;
    float followRate = 3.0f;  // fraction per second by which it closes on its place
};

struct ReefSchool {
    static constexpr int32_t kFish = 22;
    ReefSwimmer leader;
    std::array<ReefSchoolFish, kFish> fish{};
    Color colour = 0;
    float turnTimer = 6.0f;  // seconds until the leader reverses its circling
};

// A small glowing creature drifting by slow pulses (drawn as a jellyfish).
struct ReefDrifter {
    float x = 0.0f;
    float y = 0.0f;
    float velocityX = 0.0f;  // units per second before the pulse factor
    float velocityY = 0.0f;
    float phase = 0.0f;      // pulse phase, radians
    float pulseRate = 2.0f;  // radians per second
    float size = 10.0f;
    float fade = 0.0f;
    Color colour = 0;
    bool alive = false;
};

// Three to six small fish darting across the view together.
struct ReefDarterShoal {
    float x = 0.0f;
    float y = 0.0f;
    float dirX = 0.0f;  // unit direction of travel
    float dirY = 0.0f;
    float speed = 0.0f;
    float age = 0.0f;
    float turnTimer = 0.0f;  // seconds to the next veer
    int32_t count = 0;
    int32_t seed = 0;  // of the fish's places in the shoal
    Color colour = 0;
    bool alive = false;
};

// A crossing of the caustic net on a cell edge.
struct ReefCausticCrossing {
    Vec2 point;
    Vec2 direction;  // unit
    float brightness = 0.0f;
};

class ReefArt final : public ThemeArt {
public:
    static constexpr int32_t kSwimmers = 5;
    static constexpr int32_t kSchools = 2;
    static constexpr int32_t kDrifters = 7;
    static constexpr int32_t kDarterShoals = 3;
    // Maps of up to this many cells build their field without a second allocation.
    static constexpr size_t kFieldReserve = 65536;
    // What distanceAt answers before the field exists: open sea, but not far out.
    static constexpr float kUnbuiltDistance = 8.0f;

    ReefArt();
    ~ReefArt() override;

    // ---- The twelve slots ----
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

    // ---- Distance field and generator (reef_art.cpp) ----
    void buildDistanceField(const TileMap& map);
    // Cells from the level: 0 on it, the chamfer distance in the sea; outside the map the edge
    // cell's value plus the larger axis distance to it; kUnbuiltDistance while there is no field.
    float distanceAt(int32_t col, int32_t row) const;
    // Bilinear over the cell centres.
    float sampleDistance(Vec2 point) const;
    // The generator's state after the first update's reseed from a level seed (never 0).
    static uint32_t seedFor(uint32_t levelSeed);
    // One step of the generator, as a fraction in [0, 1).
    float nextUnit();

    // ---- Sea life (sea_life.cpp) ----
    bool findSpawnPoint(const ArtView& view, float minimum, bool offScreen, Vec2& point);
    void spawnCreatures(const ArtView& view);
    void spawnSwimmer(const ArtView& view, ReefSwimmer& s, bool offScreen);
    void steerSwimmer(const ArtView& view, ReefSwimmer& s, float dt);
    void stepSchool(const ArtView& view, ReefSchool& school, float dt);
    void stepDrifters(const ArtView& view, float dt);
    void stepDarters(float dt, const ArtView& view);
    void spawnDrifter(const ArtView& view, ReefDrifter& d, bool offScreen);
    void spawnDarterShoal(const ArtView& view, ReefDarterShoal& s);

    // ---- Sea-life painters (sea_life_painters.cpp) ----
    // An ellipse with semi-axis a along the angle and b across it, as a fan of n triangles.
    static void fillRotatedEllipse(Vec2 centre, float a, float b, float angle, Color c, int32_t n);
    // A four-sided leaf from p to q, widest 30 % of the way along, moved by offset.
    static void fillKite(Vec2 p, Vec2 q, float halfWidth, Vec2 offset, Color c);
    static void drawFish(Vec2 centre, float heading, float length, Color c, float shine);
    static void drawShark(const ReefSwimmer& s);
    static void drawRay(const ReefSwimmer& s);
    static void drawTurtle(const ReefSwimmer& s);
    // The caller has set Additive blending.
    static void drawJellyfish(const ReefDrifter& d, float clock);

    // ---- The layers above and below the tiles (underlay.cpp, over_tiles.cpp, overlay.cpp) ----
    static Vec2 causticNode(int32_t col, int32_t row, float t);
    // vertical: 0 the edge with the right neighbour, 1 the edge with the lower one.
    static ReefCausticCrossing causticCrossing(int32_t col, int32_t row, int32_t vertical, float t);
    // The same from the edge's two nodes already at hand (p of the cell, q of its neighbour).
    static ReefCausticCrossing crossingBetween(Vec2 p, Vec2 q, int32_t col, int32_t row, int32_t vertical, float t);

    // ---- Ground tiles (floor.cpp, floor_decor.cpp, ground.cpp) ----
    static Color roomTint(const ArtView& view, int32_t roomIndex);
    // Decoration kind 0..10 of a floor cell, -1 for none.
    static int32_t floorDecorAt(const ArtView& view, int32_t col, int32_t row);
    static void drawFloorDecor(const ArtView& view, int32_t col, int32_t row, int32_t kind, Color floor);
    // How many pit cells lie straight above the cell without a break, at most 3.
    static int32_t pitDepth(const TileMap& map, int32_t col, int32_t row);

    // ---- Corals and walls (corals.cpp, walls.cpp) ----
    static void drawReefFeature(const ArtView& view, int32_t col, int32_t row, uint32_t h, int32_t kind, Vec2 position,
                                float scale, float topHeight);
    static void drawBrainCoral(Vec2 centre, float radius, Color c);
    static void drawBranchCoral(Vec2 centre, float size, Color c, uint32_t h);
    static void drawAnemone(Vec2 centre, float size, Color c, float clock, uint32_t h, bool withFish);
    static void drawSpongeCluster(Vec2 centre, float size, Color c, uint32_t h);
    static void drawSoftCoral(Vec2 base, float size, Color c, float clock, uint32_t h);
    // Height of a wall's top slab: 25 when open ground lies below (the rest is its front face).
    static float wallTopHeight(const TileMap& map, int32_t col, int32_t row);

    // ---- Rooms (rooms.cpp) ----
    static float secretRoomRadius(const Room& room);
    static float lastRoomRadius(const Room& room);

    // ---- State, in declaration order ----
    std::vector<float> distanceField;  // col + row * fieldWidth
    int32_t fieldWidth = 0;
    int32_t fieldHeight = 0;
    bool initialised = false;
    uint32_t rng = 0x9E3779B9u;
    std::array<ReefSwimmer, kSwimmers> swimmers{};
    std::array<ReefSchool, kSchools> schools{};
    std::array<ReefDrifter, kDrifters> drifters{};
    std::array<ReefDarterShoal, kDarterShoals> darters{};
    float darterTimer = 1.5f;
};

// ---- Small helpers of the folder ----
namespace reef {

// The fraction a hash gives for index k: the low 16 bits of hash3(k, h & 0x7fff, h) / 65535.
inline float hashUnit(uint32_t h, int32_t k) {
    return static_cast<float>(hash3(k, static_cast<int32_t>(h & 0x7FFFu), static_cast<int32_t>(h)) & 0xFFFFu) /
           65535.0f;
}
// hash3 of a cell with the level seed XOR a salt, as every look takes its variation.
inline uint32_t cellHash(int32_t col, int32_t row, uint32_t seed, uint32_t salt) {
    return hash3(col, row, static_cast<int32_t>(seed ^ salt));
}

inline constexpr Color kSeaShade = 0xFF3A2806u;  // the sea's blue, mixed into what lies under water
inline constexpr std::array<Color, 8> kCoralTable = {0xFF7E60D9u, 0xFF3C8AE0u, 0xFF4ABED8u, 0xFFC45B9Bu,
                                                     0xFFA8B846u, 0xFF3F47C4u, 0xFFD88AB4u, 0xFF4AC29Cu};
// Entry i & 7 of the coral table, toned down as every use wants it.
inline Color coralColour(uint32_t i) { return scaleColor(kCoralTable[i & 7u], 0.84f); }

inline Color black(float a) { return withAlpha(kBlack, a); }
inline Color white(float a) { return withAlpha(kWhite, a); }

inline Vec2 add(Vec2 a, Vec2 b) { return Vec2{a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}; }
inline Vec2 mul(Vec2 a, float k) { return Vec2{a.x * k, a.y * k}; }
inline Vec2 dir(float a) { return Vec2{std::cos(a), std::sin(a)}; }
inline float tileX(int32_t cell) { return static_cast<float>(cell) * 40.0f; }

// Strictly inside the view's world rectangle grown by margin on every side.
inline bool insideView(const ArtView& view, float x, float y, float margin) {
    return view.area.x0 - margin < x && x < view.area.x1 + margin && view.area.y0 - margin < y &&
           y < view.area.y1 + margin;
}
// An open neighbour for the walls: inside the map and neither void nor wall.
inline bool isOpen(const TileMap& map, int32_t col, int32_t row) {
    if (!map.inside(col, row)) return false;
    const TileKind k = map.tileAt(col, row);
    return k != TileVoid && k != TileWall;
}
// The point's cell lies in a room the light map darkens.
bool inDarkRoom(const ArtView& view, float x, float y);
// A tile split into (top-left, top-right, bottom-right) and (top-left, bottom-right, bottom-left),
// each triangle shaded between its corners' colours.
void gradientTile(float x, float y, Color topLeft, Color topRight, Color bottomRight, Color bottomLeft);
// (3 - 2u) u^2 of u clamped to 0..1.
inline float smooth01(float u) {
    const float c = u < 0.0f ? 0.0f : (u > 1.0f ? 1.0f : u);
    return (3.0f - 2.0f * c) * c * c;
}

}  // namespace reef

}  // namespace art
