#pragma once
// AsteroidArt, private to art/asteroid/: the class, its records and the helpers its files share.
// Only makeAsteroidArt (asteroid_art.h) leaves the folder; the tests include this header to check
// the analysis and the helpers directly.
//
// The first update analyses the level once: a record per map cell for the tile and wall looks,
// three grids that reach 18 cells past every edge of the map (distance to the level, what stands
// on each cell, distance to the settlement), the installations and craters placed on the ground
// around the level, and the screen spot of the planet. Every later frame only moves the traffic
// (rovers, walking colonists) and the landing pad's cycle; the drawing reads all this and keeps
// nothing.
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

class AsteroidArt final : public ThemeArt {
public:
    // One map cell as the tile and wall looks see it; all zero for void and outside the map.
    struct TileInfo {
        uint8_t zone = 0;        // open cells: 1 lit room, 2 dark room, 3 no room; walls: see analyseLevel
        uint8_t wallKind = 0;    // 1 hull (lit room, touches void), 2 lit inner, 3 dark room, 4 other, 5 door jamb
        uint8_t horizontal = 0;  // the corridor runs left-right
        int8_t across = 0;       // corridor cells: offset from the corridor's centre line
        uint8_t endLight = 0;    // corridor ends and jambs: light state of the room beyond
        uint8_t secret = 0;      // the corridor leads to a secret room
    };

    enum SurfaceKind : uint8_t { Pad = 0, SolarArray = 1, Dome = 2, Mast = 3, Tanks = 4, Boulders = 5, Crater = 6 };

    // An installation or crater on the ground around the level; footprint in map cells.
    struct SurfaceItem {
        uint8_t kind = Pad;
        int32_t col = 0;
        int32_t row = 0;
        int32_t width = 0;
        int32_t height = 0;
        uint32_t hash = 0;      // the hash3 value that placed it
        float ground = 1.0f;    // groundAt of its centre cell; drawn only from 0.9 up
        float radius = 0.0f;    // craters: world units
        float centreX = 0.0f;   // craters: world units
        float centreY = 0.0f;
    };

    static constexpr int32_t kTrailLength = 40;

    struct Rover {
        float x = 0.0f;
        float y = 0.0f;
        float dirX = 1.0f;
        float dirY = 0.0f;
        float speed = 0.0f;  // world units a second
        float fade = 1.0f;   // below 1: lost its way, stands and fades out
        float age = 0.0f;    // seconds driven
        int32_t seed = 0;    // 0 to 999999
        std::array<Vec2, kTrailLength> trail{};  // ring of the last track points
        int32_t trailHead = 0;                   // where the next point goes
        int32_t trailCount = 0;
    };

    // A group of one to three colonists walking behind a leader.
    struct Walker {
        float x = 0.0f;
        float y = 0.0f;
        float dirX = 1.0f;
        float dirY = 0.0f;
        float speed = 0.0f;
        float stridePhase = 0.0f;
        float fade = 1.0f;
        float pause = 0.0f;      // seconds left of a stop
        float walkTimer = 0.0f;  // seconds of walking before the next stop
        int32_t members = 1;
        int32_t seed = 0;
    };

    // The padded grids reach this many cells past every edge of the map.
    static constexpr int32_t kMargin = 18;
    // The spawn rules never let more exist: two rovers and three groups at the start, a later
    // spawn only below these counts.
    static constexpr size_t kMaxRovers = 3;
    static constexpr size_t kMaxWalkers = 4;
    static constexpr Color kShadow = 0xFF070606u;

    AsteroidArt();
    ~AsteroidArt() override;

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

    // ---- Level analysis (analysis.cpp) ----
    void analyseLevel(const ArtView& view);
    // Chamfer distances (2 a side step, 3 a diagonal, saturating at 255) over a padded grid, in
    // place, from seeds of 0 at the sources.
    void chamferDistance(std::vector<uint8_t>& grid) const;
    // How much asteroid ground covers the map cell: 1 solid, 0 open space, 0 outside the grids.
    float groundAt(int32_t col, int32_t row) const;
    // Open asteroid ground where the traffic may go: two cells clear of the level, no building,
    // pad or boulder field, and ground of at least threshold.
    bool isOpenGround(Vec2 point, float threshold) const;
    // The padded-grid index of a map cell, -1 when the grids do not reach it.
    int32_t paddedIndex(int32_t col, int32_t row) const;
    // The cell's record; the all-zero record outside the map.
    const TileInfo& infoAt(int32_t col, int32_t row) const;

    // ---- Traffic and the landing cycle (traffic.cpp, traffic_draw.cpp) ----
    // One step of the generator, as a fraction in [0, 1).
    float nextUnit();
    bool findSpawnPoint(const ArtView& view, bool initial, float threshold, Vec2& point);
    void spawnRover(const ArtView& view, bool initial);
    void spawnWalker(const ArtView& view, bool initial);
    // Keeps or turns heading so that the point lookahead ahead lies on open ground; false (heading
    // unchanged) when no heading tried is open.
    bool steer(Vec2 position, Vec2& heading, float lookahead, float turnStep) const;
    void stepTraffic(const ArtView& view);
    // The lander's height above the pad in the current phase; 0 while it stands or is away.
    float landerHeight() const;
    void drawTraffic(const ArtView& view) const;
    void drawRoverTracks(const ArtView& view) const;
    void drawRover(const ArtView& view, const Rover& rover) const;
    void drawWalkerGroup(const ArtView& view, const Walker& walker) const;
    static void drawColonist(Vec2 position, float heading, float hop, float stride, int32_t id, float alpha);

    // ---- Ground helpers shared by the tile looks (ground_helpers.cpp) ----
    static void drawBootPrint(Vec2 centre, float angle, float opacity);
    static void drawBoulder(Vec2 centre, float radius, uint32_t hash, Color color, float opacity);
    static void drawCrater(Vec2 centre, float radius, Color color, float opacity);
    static Color roomFloorColor(const Room& room);
    // Colours at the grid corner (40 col, 40 row), so neighbouring tiles share them.
    static Color bareFloorColorAt(const TileMap& map, int32_t col, int32_t row);
    static Color surfaceColorAt(const TileMap& map, int32_t col, int32_t row);
    static void drawHazardStripes(float x, float y, float w, float h, bool alongX, float opacity);
    // Outer-corner code of a hull wall: 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right,
    // -1 for none.
    int32_t wallCorner(const TileMap& map, int32_t col, int32_t row) const;

    // ---- Installations and the lander (installations.cpp), the sky (sky.cpp) ----
    void drawSurfaceItem(const ArtView& view, const SurfaceItem& item) const;
    static void drawLander(Vec2 centre, float alpha, bool engines, float clock);
    static void drawPlanet(Vec2 centre, float radius, float clock);

    // ---- State, in the order the level analysis and the traffic fill it ----
    bool analysed = false;
    int32_t width = 0;
    int32_t height = 0;
    int32_t paddedWidth = 0;
    int32_t paddedHeight = 0;
    std::vector<TileInfo> tileInfo;
    std::vector<uint8_t> levelDistance;
    std::vector<uint8_t> settlementDistance;
    std::vector<uint8_t> occupancy;  // 0 nothing, 1 pad or building, 2 crater, 3 boulder field
    std::vector<SurfaceItem> items;  // craters first, then by bottom edge
    int32_t padIndex = -1;
    Vec2 planetAnchor;
    Vec2 planetPos;
    uint32_t rng = 0x9E3779B9u;
    std::vector<Rover> rovers;
    std::vector<Walker> walkers;
    int32_t padPhase = 0;
    float padTime = 0.0f;
    float padWait = 25.0f;
    float roverTimer = 6.0f;
    float walkerTimer = 4.0f;
    const TileMap* map = nullptr;  // the analysed map; the drawing reads the view's
    uint32_t levelSeed = 0;        // of the analysed map, for groundAt
};

// ---- Small helpers of the folder ----
namespace asteroid {

// ((h >> s) & 0x3ff) / 1023: a fraction taken from ten bits of a hash.
inline float hashFraction(uint32_t h, uint32_t s) { return static_cast<float>((h >> s) & 0x3FFu) / 1023.0f; }
inline uint32_t low16(uint32_t h) { return h & 0xFFFFu; }
// The colour at opacity k: its own alpha byte times k goes into withAlpha, as the looks were
// tuned (an opaque colour simply gets alpha k).
Color atOpacity(Color c, float k);
// hash3 with the level seed XOR a salt, as every look takes its variation.
inline uint32_t cellHash(int32_t col, int32_t row, uint32_t seed, uint32_t salt) {
    return hash3(col, row, static_cast<int32_t>(seed ^ salt));
}
// A room counts as lit unless it is a main-path room at an odd path position (the path index is
// the room's stored lit state); a main-path room off the path takes its state from the seed.
bool isRoomLit(const TileMap& map, int32_t room);
// 0 no room, 1 lit, 2 dark.
uint8_t lightState(const TileMap& map, int32_t room);
// A present prop stands on the cell.
inline bool holdsProp(const TileMap& map, int32_t col, int32_t row) { return map.propAt(col, row) >= 0; }
inline Vec2 vadd(Vec2 a, Vec2 b) { return Vec2{a.x + b.x, a.y + b.y}; }
inline Vec2 vsub(Vec2 a, Vec2 b) { return Vec2{a.x - b.x, a.y - b.y}; }
inline Vec2 vscale(Vec2 a, float k) { return Vec2{a.x * k, a.y * k}; }
// A non-negative remainder, for indices and cycles computed from values that may be negative.
inline int32_t wrapIndex(int32_t v, int32_t n) {
    const int32_t m = v % n;
    return m < 0 ? m + n : m;
}
inline float tileX(int32_t col) { return static_cast<float>(col) * 40.0f; }

}  // namespace asteroid

}  // namespace art
