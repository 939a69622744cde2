// Floors: sandy sea bed tinted by the kind of room, drifting sand ripples, tufts of sea grass,
// scattered shells and creatures, and the faint violet specks of the secret room.
#include <algorithm>
#include <array>
#include <cmath>

#include "art/reef/reef_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace reef;

namespace {

// Used for any cell whose room index is negative or beyond the room list.
constexpr Color kCorridorFloor = 0xFF54666Au;
// Main path rooms take one of five tints by templateIndex modulo 5, so rooms built from the same
// template share a floor colour.
constexpr std::array<Color, 5> kMainPathFloors = {0xFF5A7077u, 0xFF5C6C6Eu, 0xFF586E7Au, 0xFF5A6C6Au, 0xFF546A73u};
constexpr Color kSecretLight = 0xFFFF6CB5u;

// The sand's colour at a grid corner, so neighbouring tiles of one tint share their corners.
Color sandAt(Color base, float cx, float cy, uint32_t seed) {
    // Two noise fields of different scale: the smaller one sets the brightness, and the larger one
    // pulls the colour partway toward a fixed sandy tone.
    const Color c = scaleColor(base, 0.86f + 0.22f * valueNoise(cx, cy, 150.0f, seed ^ 0x5A1u));
    return lerpColor(c, 0xFF62684Au, 0.24f * valueNoise(cx, cy, 420.0f, seed ^ 0x5A2u));
}

// Three ripples across the tile; the wave runs in world x, so they continue across a row.
void drawRipples(float x, float y, int32_t row, Color mid, uint32_t seed) {
    // Ripples appear only where this noise reaches 0.4. g fades them in, so n = 0.5 gives g = 0.35
    // and full strength comes by about n = 0.69.
    const float n = valueNoise(x, y, 260.0f, seed ^ 0x21u);
    if (n < 0.4f) return;
    const float g = std::clamp((n - 0.4f) * 3.5f, 0.0f, 1.0f);
    const Color dark = withAlpha(scaleColor(mid, 0.7f), 0.55f * g);
    const Color light = withAlpha(scaleColor(mid, 1.28f), 0.5f * g);
    for (int32_t i = 0; i < 3; ++i) {
        const float yb = y + 7.0f + 13.0f * static_cast<float>(i);
        // The phase depends on the row and the ripple index, so ripples in stacked rows do not
        // line up. For example, row 2, ripple 1 gives 7 × 1.7 = 11.9.
        const float phase = static_cast<float>(3 * row + i) * 1.7f;
        auto point = [&](int32_t j) {
            // 13.333 is a third of the 40-unit tile. Point 3 lands on the right edge, where the
            // next tile's point 0 samples the same world x and so the same height.
            const float px = x + 13.333333f * static_cast<float>(j);
            return Vec2{px, yb + 2.6f * std::sin(0.06f * px + phase)};
        };
        for (int32_t j = 0; j < 3; ++j) {
            const Vec2 a = point(j);
            const Vec2 b = point(j + 1);
            drawLine(a, b, 1.6f, dark);
            drawLine(Vec2{a.x, a.y - 1.5f}, Vec2{b.x, b.y - 1.5f}, 1.0f, light);
        }
    }
}

void drawGrassTuft(const ArtView& view, int32_t col, int32_t row, float x, float y) {
    const TileMap& map = *view.map;
    const float n = valueNoise(x, y, 190.0f, map.seed ^ 0x6A11u);
    // Tufts grow only where noise exceeds 0.68 and the cell holds no prop.
    if (!(n > 0.68f) || map.propAt(col, row) >= 0) return;
    const float s = (n - 0.68f) * 3.0f;
    const uint32_t h = cellHash(col, row, map.seed, 0x6A55u);
    // Blade count rises with noise: n = 0.9 gives s = 0.66 and 2 + floor(2.64) = 4 blades.
    const int32_t blades = 2 + static_cast<int32_t>(std::floor(4.0f * s));
    for (int32_t i = 0; i < blades; ++i) {
        const float bx = x + 4.0f + 32.0f * hashUnit(h, i);
        const float by = y + 10.0f + 26.0f * hashUnit(h, i + 10);
        // The sway's phase falls with x, so a gust seems to travel across a tuft.
        const float w = 2.2f * std::sin(1.5f * view.clock - 0.02f * bx + 2.0f * hashUnit(h, i + 20));
        const float length = 7.0f + 6.0f * hashUnit(h, i + 30);
        const Color g = scaleColor(0xFF44744Fu, 0.8f + 0.35f * hashUnit(h, i + 40));
        const Vec2 bend{bx + 0.4f * w + 1.0f, by - 0.55f * length};
        drawLine(Vec2{bx, by}, bend, 1.6f, g);
        drawLine(bend, Vec2{bx + w + 2.0f, by - length}, 1.2f, scaleColor(g, 1.15f));
    }
}

void drawSecretSpecks(const ArtView& view, int32_t col, int32_t row, float x, float y) {
    const uint32_t seed = view.map->seed;
    // Only about one cell in eight, those whose hash has its low three bits clear, shows specks.
    if ((cellHash(col, row, seed, 0x5EC7u) & 7u) != 0) return;
    const uint32_t n = cellHash(col, row, seed, 0x5EC8u);
    const float pulse = 0.5f + 0.5f * std::sin(1.8f * view.clock + kTwoPi * hashUnit(n, 1));
    for (int32_t i = 0; i < 2; ++i)
        fillCircle(Vec2{x + 6.0f + 28.0f * hashUnit(n, i + 2), y + 6.0f + 28.0f * hashUnit(n, i + 5)}, 1.3f,
                   withAlpha(kSecretLight, 0.25f + 0.4f * pulse));
    view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 28.0f, withAlpha(kSecretLight, 0.06f * pulse));
}

}  // namespace

Color ReefArt::roomTint(const ArtView& view, int32_t roomIndex) {
    // Negative or out-of-range indices, such as corridor cells, fall back to the corridor colour
    // before the rooms array is indexed.
    if (roomIndex < 0 || static_cast<size_t>(roomIndex) >= view.map->rooms.size()) return kCorridorFloor;
    const Room& room = view.map->rooms[static_cast<size_t>(roomIndex)];
    switch (room.kind) {
    case RoomStart: return 0xFF627270u;
    case RoomSide: return 0xFF4A6C7Au;
    case RoomSecret: return 0xFF6A545Cu;
    case RoomLast: return 0xFF505662u;
    default: return kMainPathFloors[room.templateIndex % 5u];
    }
}

void ReefArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const int32_t room = view.roomAt(col, row);
    const Color base = roomTint(view, room);
    const Color tl = sandAt(base, x, y, map.seed);
    const Color tr = sandAt(base, x + 40.0f, y, map.seed);
    const Color br = sandAt(base, x + 40.0f, y + 40.0f, map.seed);
    const Color bl = sandAt(base, x, y + 40.0f, map.seed);
    gradientTile(x, y, tl, tr, br, bl);
    // The mid colour feeds both the ripples and the decor, which darkens it for burrows and eel
    // holes.
    const Color mid = lerpColor(tl, br, 0.5f);
    drawRipples(x, y, row, mid, map.seed);
    drawGrassTuft(view, col, row, x, y);
    const int32_t decor = floorDecorAt(view, col, row);
    if (decor != -1) drawFloorDecor(view, col, row, decor, mid);
    if (room >= 0 && map.rooms[static_cast<size_t>(room)].kind == RoomSecret) drawSecretSpecks(view, col, row, x, y);
    // The wall shadow is drawn last so it falls over sand, grass, decor and specks alike.
    view.drawWallShadow(col, row);
}

}  // namespace art
