#pragma once
// What the files of the carnival art share, and nothing outside art/carnival/ includes (its own
// tests aside): the art class with its effect records, the palettes, the two deferred light lists
// and the helpers several drawers call. The helpers live in art::carnival so that a helper of the
// same name in another theme can never meet them at link time.
//
// Everything placed in the level's look comes from hash3 and valueNoise with the level seed; only
// the ambient effects (fireworks, drifting and crossing balloons) draw from the object's own
// xorshift32 generator, so they also depend on the frame steps and on where the view has been.
#include <cmath>
#include <cstdint>
#include <vector>

#include "art/theme_art.h"
#include "render/color.h"
#include "render/draw.h"
#include "world/art_view.h"

namespace art {
namespace carnival {

// ---- Palettes (0xAABBGGRR) ----

inline constexpr Color kBulbPalette[5] = {0xff8ad9ffu, 0xff6d4dffu, 0xffffe84du, 0xff31c5ffu, 0xffff7dc7u};
inline constexpr Color kBalloonPalette[5] = {0xff5f47e8u, 0xff4ec1f2u, 0xfff0c94cu, 0xffff6b9du, 0xff8ad95bu};
// The warm white every lamp burns in unless it says otherwise.
inline constexpr Color kBulbColour = 0xff8ad9ffu;
// Balloon strings, guy ropes and wires.
inline constexpr Color kStringColour = 0xff7a8e9cu;
// Every piece of scenery casts its drop shadow in black at 55 %.
inline constexpr Color kShadowColour = 0x8c000000u;
// The sun of the drop shadows: an object part h units tall throws its shadow h * this away.
inline constexpr Vec2 kShadowSlope{0.42f, 0.52f};

struct StripeScheme {
    Color stripeA;
    Color stripeB;
    Color trim;
};
inline constexpr StripeScheme kStripeSchemes[3] = {
    {0xff38248au, 0xff7a8e9cu, 0xff60b8d8u},
    {0xff782c4eu, 0xff3a84a8u, 0xff70c0e0u},
    {0xff58541eu, 0xff7a8e9cu, 0xff8870d8u},
};

// ---- Effect and light records ----

struct Firework {
    float launchX = 0.0f;
    float launchY = 0.0f;
    float burstX = 0.0f;
    float burstY = 0.0f;
    float age = 0.0f;   // seconds since launch
    float rise = 0.0f;  // seconds from launch to burst
    Color colour = 0;
    int32_t seed = 0;  // 0 to 999999: the burst's own pattern
    int32_t kind = 0;  // 0 two-coloured twinkling, 1 even ring, 2 short golden rays
};

struct Balloon {
    float x = 0.0f;
    float y = 0.0f;
    float age = 0.0f;
    float life = 0.0f;
    float phase = 0.0f;  // radians
    Color colour = 0;
    float fade = 1.0f;  // falls while the balloon is over the level, which hides it
};

struct CrossingBalloon {
    bool active = false;
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;  // units per second
    float vy = 0.0f;
    float age = 0.0f;
    Color colour = 0;
};

struct CarnivalLight {
    Vec2 position;
    float radius = 0.0f;
    Color colour = 0;
};

inline constexpr size_t kMaxFireworks = 8;
inline constexpr size_t kMaxBalloons = 16;
inline constexpr size_t kMaxGlows = 1024;
inline constexpr size_t kMaxBulbs = 1536;

// Appends the light while the list holds fewer than cap entries; a crowded frame drops lights
// instead of growing the list.
void pushLight(std::vector<CarnivalLight>& list, size_t cap, const CarnivalLight& light);

// The lights the fairground queues while it is drawn, so that they can all go on top of the veil
// laid over the scenery: bulbs as plain discs, glows as additive halos.
struct CarnivalLights {
    std::vector<CarnivalLight> glows;
    std::vector<CarnivalLight> bulbs;

    void glow(Vec2 position, float radius, Color colour) { pushLight(glows, kMaxGlows, {position, radius, colour}); }
    void bulb(Vec2 position, float radius, Color colour) { pushLight(bulbs, kMaxBulbs, {position, radius, colour}); }
    void clear() {
        glows.clear();
        bulbs.clear();
    }
};

// ---- Small shared helpers ----

inline Vec2 add(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 sub(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 mul(Vec2 a, float k) { return {a.x * k, a.y * k}; }
// a + b * k
inline Vec2 along(Vec2 a, Vec2 b, float k) { return {a.x + b.x * k, a.y + b.y * k}; }
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline float clampTo(float v, float lo, float hi) { return v > lo ? (v < hi ? v : hi) : lo; }

// hash3 with an unsigned salt, the form every placement uses.
inline uint32_t cellHash(int32_t a, int32_t b, uint32_t salt) { return hash3(a, b, static_cast<int32_t>(salt)); }
// The low 16 bits of a hash as a fraction 0..1.
inline float hashUnit(uint32_t h) { return static_cast<float>(h & 0xFFFFu) / 65535.0f; }

// v mod n in 0..n-1 for any sign of v: cells left of or above the map and times before zero give
// negative sums, and those index palettes too.
inline int32_t wrapIndex(int64_t v, int32_t n) {
    const int64_t m = v % n;
    return static_cast<int32_t>(m < 0 ? m + n : m);
}
inline Color bulbPalette(int64_t i) { return kBulbPalette[wrapIndex(i, 5)]; }
inline Color balloonPalette(int64_t i) { return kBalloonPalette[wrapIndex(i, 5)]; }

// Brightness of a roof panel facing angle a (radians, y down), light from the upper left.
inline float panelShade(float a) { return 0.74f + 0.3f * (-0.7071f * std::cos(a) - 0.7071f * std::sin(a)); }
// A flat panel facing down and one facing up.
inline constexpr float kShadeFacingDown = 0.52787f;
inline constexpr float kShadeFacingUp = 0.95213f;

// True when no cell with a tile other than void lies in the cells from floor(x0 / 40) - 1 to
// floor(x1 / 40) + 1 and floor(y0 / 40) - 1 to floor(y1 / 40) + 1: the area and one cell around
// it are clear of the level. Cells outside the map are void.
bool isAreaClearOfTiles(const TileMap& map, float x0, float y0, float x1, float y1);

// The stripe scheme of a room's tent canvas: scheme 0 for the last room, 1 for a secret room,
// otherwise picked by the room's index and the level seed (half scheme 0, three in ten scheme 1).
const StripeScheme& roomStripeColors(const TileMap& map, int32_t roomIndex);
// The room a wall or void cell takes its canvas from: the first room found among the eight
// neighbours (below, above, left, right, then the diagonals), -1 when none is.
int32_t nearbyRoom(const ArtView& view, int32_t col, int32_t row);

// A five-pointed star, the inner corners on 0.42 of the radius.
void fillStar(Vec2 centre, float radius, float rotation, Color colour);
// The convex hull of up to 96 points, filled as a fan; fewer than 3 points draw nothing, points
// beyond the 96th are ignored.
inline constexpr int32_t kMaxHullPoints = 96;
void fillConvexHull(const Vec2* points, int32_t count, Color colour);
// A balloon with its string pointing along dir (no string when dir is zero).
void drawBalloon(Vec2 centre, float radius, Color colour, float alpha, Vec2 dir);
// A quadratic curve a-c-b as `segments` straight lines.
void drawCurve(Vec2 a, Vec2 c, Vec2 b, int32_t segments, float width, Color colour);
// The point at t on the quadratic curve a-c-b.
Vec2 curvePoint(Vec2 a, Vec2 c, Vec2 b, float t);

// ---- Fireworks ----

// One ray of a burst, b seconds after it.
struct FireworkRay {
    Vec2 from;
    Vec2 to;
    float reach = 0.0f;  // full length of the kind's ray before tilt and opening
    float tilt = 0.0f;   // -1 to 1; tilted rays look shorter and thicker
    Color colour = 0;
    float twinkle = 1.0f;
};
// 28 rays for the even ring (kind 1), 36 for the others.
int32_t fireworkRayCount(int32_t kind);
FireworkRay fireworkRay(const Firework& f, int32_t i, float b);
void drawFirework(const Firework& f);

// ---- Tiles ----

// Where a corridor cell's planks run: vertical boards for a corridor running left-right, and the
// cell's place across the corridor (negative on the first line, positive past the second, so the
// outer lines get nails and the middle one none).
struct BoardwalkLayout {
    bool vertical = true;
    int32_t across = 0;
};
BoardwalkLayout boardwalkLayout(const TileMap& map, int32_t col, int32_t row);
// Whether the cell gets a bit of litter (one in six or so, never under a prop).
bool hasFloorLitter(const TileMap& map, int32_t col, int32_t row);
// The marquee bulb j (0 to 3) of a wall cell at the clock: one bulb in four chases along the wall
// at 7 steps a second; the faulty bulb of the cell (wallHash mod 9 == 0) is dark four fifths of
// the time.
bool marqueeBulbLit(int32_t col, int32_t j, float time, uint32_t wallHash);
// The bulb of a marquee cell that is faulty, or -1.
int32_t marqueeFaultyBulb(uint32_t wallHash);

// ---- The ground layer ----

enum class Attraction : uint8_t { FerrisWheel, BigTop, Carousel, RollerCoaster, BoothRow };
// The attraction a grid cell clear of the level holds, from the cell's hash.
Attraction attractionOf(uint32_t cellHash);
// Side of a grid cell of the fairground and its inner square, world units.
inline constexpr float kGroundCell = 600.0f;
inline constexpr float kGroundInner = 520.0f;
inline constexpr float kGroundMargin = 60.0f;
// How far the watcher may be seen: 0 while the viewing player is within 380 units, 1 beyond 600,
// and always 1 while that player is dead (or the view has no player).
float watcherVisibility(Vec2 anchor, const vxm::PlayerView* view);

// Big attractions, each at the top-left corner of its cell's 520-unit inner square with the
// cell's hash; they queue their lights and draw the rest at once.
void drawFerrisWheel(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h);
void drawBigTop(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h);
void drawCarousel(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h);
void drawRollerCoaster(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h);
void drawBoothRow(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t h);

// Small scenery in the sub-cells near the level.
void drawWagon(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k);
void drawStall(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k);
void drawKiosk(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k);
void drawCrateStack(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k);
void drawWatcher(const ArtView& view, CarnivalLights& lights, Vec2 anchor, uint32_t k);

// ---- Ferris wheel gondolas ----

inline constexpr int32_t kGondolas = 12;
inline constexpr float kWheelHubHeight = 184.0f;
struct GondolaOrder {
    int32_t index[kGondolas];
    float height[kGondolas];  // pivot height over the ground
    int32_t belowHub = 0;     // the first this many are drawn before the rim
};
// The gondolas of a wheel turned by `turn` radians, lowest pivot first; ties keep index order.
GondolaOrder orderGondolas(float turn);

// ---- Roller coaster ----

inline constexpr int32_t kTrackPoints = 96;
struct CoasterTrack {
    Vec2 point[kTrackPoints];
    float height[kTrackPoints];
    Vec2 halfWidth[kTrackPoints];  // across the track, 5 units long
};
// The figure-eight track around centre, mirrored when mirror is -1. Segment j runs from point j
// to point (j + 1) mod 96, so the loop is closed exactly.
void buildCoasterTrack(Vec2 centre, float mirror, CoasterTrack& out);
Vec2 coasterPosition(Vec2 centre, float mirror, float q);
float coasterHeight(float q);

// ---- Rooms and props ----

// The radius of a room's floor marking: 0.42 of the smaller side, at most 260 units.
float roomMarkRadius(const Room& room);
// The side room's star, at most 90 units.
float sideRoomStarRadius(const Room& room);
// Whether top-wall segment s of the room gets its string of bulbs: both end cells above must be
// wall (a door breaks the string). Rooms narrower than 4 cells have no segments at all.
int32_t topWallSegmentCount(const Room& room);
bool topWallSegmentHung(const TileMap& map, const Room& room, int32_t segment);
// Whether a large bright room has light strings in its upper corners (about seven in ten do).
bool hasCornerStrings(const Room& room, int32_t roomIndex, uint32_t seed);

// The high striker's puck height (0 to 1 of its travel) and whether its bell rings.
struct StrikerState {
    float height = 0.0f;
    bool ringing = false;
    float phase = 0.0f;  // seconds into the current cycle
};
StrikerState strikerState(uint32_t propHash, float time);

}  // namespace carnival

// The art class. Its fields follow the order the effects are kept in; the tests of the folder
// read them, nothing else does.
class CarnivalArt final : public ThemeArt {
public:
    CarnivalArt();
    ~CarnivalArt() override;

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

    // One xorshift32 step of rng; the new state's low 24 bits as a fraction in [0, 1).
    float nextRandom();

    uint32_t rng = 0x9e3779b9u;
    bool seeded = false;
    std::vector<carnival::Firework> fireworks;
    std::vector<carnival::Balloon> balloons;
    carnival::CrossingBalloon crossingBalloon;
    float fireworkTimer = 1.2f;
    float balloonTimer = 0.3f;
    float crossingTimer = 10.0f;
    carnival::CarnivalLights lights;

private:
    void updateFireworks(const ArtView& view, float dt);
    void updateBalloons(const ArtView& view, float dt);
    void updateCrossingBalloon(const ArtView& view, float dt);
    void drawDriftingBalloons() const;
    void drawCrossingBalloon() const;
};

}  // namespace art
