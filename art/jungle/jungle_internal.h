#pragma once
// The jungle art's own declarations, shared by the files of art/jungle/ and by its tests; nothing
// outside the folder includes this. Everything lives in art::jungle, so helpers that other themes
// name the same never meet these.
//
// Everything fixed in the look (trails, lianas, crowns, decorations) follows from the level seed
// through hash3 and valueNoise; only the ambient creatures draw from the object's own xorshift32
// generator, in a fixed order, so two fresh objects replay the same creatures.
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "render/color.h"
#include "render/draw.h"
#include "world/art_view.h"

namespace art::jungle {

inline constexpr float kCell = 40.0f;

// Hash draws over one seed: h(k) is the low 16 bits of hash3(k, s & 0x7fff, s) / 65535, in [0, 1].
struct HashDraw {
    uint32_t seed;
    float operator()(int32_t k) const {
        return static_cast<float>(hash3(k, static_cast<int32_t>(seed & 0x7FFFu), static_cast<int32_t>(seed)) & 0xFFFFu) /
               65535.0f;
    }
};

// ---- Small vector helpers ----

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 mul(Vec2 a, float k) { return {a.x * k, a.y * k}; }
// p + d * k
inline Vec2 along(Vec2 p, Vec2 d, float k) { return {p.x + d.x * k, p.y + d.y * k}; }
inline Vec2 midpoint(Vec2 a, Vec2 b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }
inline Vec2 lerpVec(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }
inline Vec2 polar(float angle) { return {std::cos(angle), std::sin(angle)}; }
inline float length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

inline Color black(float alpha) { return withAlpha(kBlack, alpha); }
// (3 - 2s) s^2 of s in 0..1.
inline float smoothstep01(float s) { return (3.0f - 2.0f * s) * s * s; }
inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
// Light from the upper left: 1 for a direction pointing there, 0 for one pointing away.
inline float upperLeftLight(float angle) {
    return 0.5f - (std::sin(angle) + std::cos(angle)) * 0.5f * 0.7071f;
}
// The remainder in 0..m-1 also for a negative a.
inline int32_t wrapIndex(int32_t a, int32_t m) {
    const int32_t r = a % m;
    return r < 0 ? r + m : r;
}
// The world point of a cell's top-left corner.
inline float cellEdge(int32_t i) { return static_cast<float>(i) * kCell; }

// Ground in the sense of the jungle's edges: anything walked on or fallen into, not void or wall.
inline bool isGround(TileKind k) { return k != TileVoid && k != TileWall; }
// A present prop stands on the cell; its kind goes to kind when given.
bool livePropAt(const TileMap& map, int32_t col, int32_t row, uint8_t* kind = nullptr);
// The cell lies in a room whose lights are out.
bool inDarkRoom(const ArtView& view, int32_t col, int32_t row);

// ---- The world rectangle the art works in ----

// The view's world rectangle with each side cut to at most this many units around its centre.
// The view is always about 820 units tall (the zoom follows the window's height), so only its
// width varies: 4800 units hold three 16:9 screens side by side. The grids of crowns, lianas,
// shafts and fireflies the art walks over stay bounded for a window of any shape.
inline constexpr float kMaxViewSpan = 4800.0f;

struct ViewBox {
    float x0 = 0.0f;
    float y0 = 0.0f;
    float x1 = 0.0f;
    float y1 = 0.0f;
    // x0 - m < x < x1 + m and the same in y.
    bool contains(Vec2 p, float margin) const {
        return x0 - margin < p.x && p.x < x1 + margin && y0 - margin < p.y && p.y < y1 + margin;
    }
};
ViewBox viewBox(const ArtView& view);

// ---- Creature records (every one starts zeroed; the first field says it is alive) ----

struct Swinger {
    bool active = false;
    int32_t row = 0;        // liana row
    float startX = 0.0f;    // world x where the travel starts
    float dir = 1.0f;       // +1 to the right, -1 to the left
    float distance = 0.0f;  // length of the travel, world units
    float progress = 0.0f;
    float speed = 0.0f;     // units per second
    float delay = 0.0f;     // seconds before the travel begins
    int32_t kind = 0;       // 0, 1 small and quick, 2 large and slow
};

struct Bird {
    bool active = false;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;  // units per second
    float vy = 0.0f;
    float age = 0.0f;  // drives the wing beat
    int32_t kind = 0;  // 0 red parrot, 1 blue parrot, 2 black bird with an orange bill
    int32_t seed = 0;  // 0 to 999999
};

struct Butterfly {
    bool active = false;
    float x = 0.0f;  // home point
    float y = 0.0f;
    float age = 0.0f;
    float life = 0.0f;  // 7 to 14 s
    int32_t variant = 0;
    int32_t seed = 0;
};

struct FallingLeaf {
    bool active = false;
    float x = 0.0f;  // ground point under the leaf
    float y = 0.0f;
    float height = 0.0f;  // above the ground
    float fallSpeed = 0.0f;
    float age = 0.0f;
    float landedTime = 0.0f;
    int32_t seed = 0;
};

// One stretch of worn ground laid down by the level scan.
struct TrailSegment {
    float x0, y0, x1, y1;
    float halfWidth;
    float wobble;  // sideways amplitude of the meander
    float phase;
};

// A stretch of liana row in view that swingers may travel.
struct LianaRun {
    int32_t row = 0;
    float startX = 0.0f;
    float endX = 0.0f;
    bool nearWall = false;
};
inline constexpr size_t kMaxLianaRuns = 24;

class JungleArt final : public ThemeArt {
public:
    static constexpr size_t kSwingers = 6;
    static constexpr size_t kBirds = 6;
    static constexpr size_t kButterflies = 6;
    static constexpr size_t kLeaves = 16;

    void drawFloor(const ArtView& view, int32_t col, int32_t row) override;
    void drawSlowGround(const ArtView& view, int32_t col, int32_t row) override;
    void drawPit(const ArtView& view, int32_t col, int32_t row) override;
    void drawWall(const ArtView& view, int32_t col, int32_t row) override;
    void drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) override;
    void drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) override;
    void update(const ArtView& view) override;
    void drawUnderlay(const ArtView& view) override;
    void drawOverTiles(const ArtView& view) override;
    void drawOverlay(const ArtView& view) override;
    void listPools(std::vector<ArtPool>& out) const override;

    // The level scan: the trail grid and the camp spot. Run once, by the first update.
    void scanLinks(const TileMap& map);
    // Trail wear in 0..1 at the tile corner (col x 40, row x 40); 0 outside the grid.
    float trailAt(int32_t col, int32_t row) const;
    // One xorshift32 step; the unit draw (x & 0xffffff) / 2^24 of the new state, in [0, 1).
    float unit();
    void spawnBirds(const ViewBox& rect);
    void spawnSwingers(const TileMap& map, const ViewBox& rect);
    // The liana runs in view, at most kMaxLianaRuns; returns how many were written.
    static size_t collectRuns(const TileMap& map, const ViewBox& rect, std::array<LianaRun, kMaxLianaRuns>& runs);

    std::array<Swinger, kSwingers> swingers{};
    std::array<Bird, kBirds> birds{};
    std::array<Butterfly, kButterflies> butterflies{};
    std::array<FallingLeaf, kLeaves> leaves{};
    uint32_t rng = 0x9E3779B9u;  // never reseeded: every jungle level replays the same creatures
    float swingerTimer = 0.8f;
    float birdTimer = 2.5f;
    float butterflyTimer = 0.4f;
    float leafTimer = 0.2f;
    bool scanned = false;
    std::vector<uint8_t> trailGrid;  // wear per tile corner, 0..255, index j + i * trailWidth
    int32_t trailWidth = 0;          // map width + 1
    int32_t trailHeight = 0;         // map height + 1
    bool hasCamp = false;
    float campX = 0.0f;  // centre of the camp cell
    float campY = 0.0f;

private:
    void updateCreatures(const ArtView& view, const ViewBox& rect, float dt);
    void spawnButterfly(const TileMap& map, const ViewBox& rect);
    void spawnLeaf(const ViewBox& rect);
};

// ---- The level scan ----

// How many corridors lay trails: corridor i does while room i + 1 exists and its parent is a room;
// the first one without stops the count.
int32_t trailCorridorCount(const TileMap& map);
// Trail wear in 0..1 that the segments leave at a point.
float trailWear(const std::vector<TrailSegment>& segments, Vec2 p);
// The trail segments of the level, three per trail corridor.
std::vector<TrailSegment> trailSegments(const TileMap& map);
// Footprints run along x when the first trail corridor holding the cell is wider than tall.
bool trailRunsAcross(const TileMap& map, int32_t col, int32_t row);

// ---- The liana lattice: nodes 190 units apart across and 200 down ----

Vec2 vineNode(int32_t col, int32_t row, uint32_t seed);
// Segment (col, row) joins node (col, row) to node (col + 1, row). It hangs when the hash says so
// and nothing of the level lies under it.
bool vineSegmentExists(int32_t col, int32_t row, uint32_t seed);
bool vineSegmentClear(const TileMap& map, int32_t col, int32_t row);
inline bool vineSegmentOpen(const TileMap& map, int32_t col, int32_t row) {
    return vineSegmentExists(col, row, map.seed) && vineSegmentClear(map, col, row);
}
struct VinePoint {
    Vec2 point;
    float height;  // above the ground
};
// The liana of a row at world x.
VinePoint vinePoint(const TileMap& map, int32_t row, float x);

// ---- Shapes shared by every part of the look ----

// A leaf: tip at centre + half the length along the angle, stem end at centre - half of it, the
// widest point a quarter of the way back from the centre.
void fillLeaf(Vec2 centre, float length, float width, float angle, Color c);
// One of the five foliage greens by index mod 5.
Color leafColour(uint32_t index);
// One of the five earth colours by s mod 5, shaded by the seed.
Color earthTone(uint32_t s);
void drawFern(Vec2 centre, float size, uint32_t s, float clock);
void drawMushrooms(const ArtView& view, Vec2 centre, uint32_t s);
void drawTreeCrown(Vec2 centre, float radius, int32_t layer, uint32_t s, float clock);

// ---- Creature looks ----

void drawSwinger(const ArtView& view, const Swinger& swinger, bool frontPass);
void drawBird(const Bird& bird);
void drawButterfly(const Butterfly& butterfly);
void drawFallingLeaf(const FallingLeaf& leaf);
// The swaying point of a leaf at a time since it started falling.
Vec2 leafDrift(const FallingLeaf& leaf, float t);

}  // namespace art::jungle
