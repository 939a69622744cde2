// Open space: nothing is drawn there, so the backdrop shows. Only the cells next to the station
// carry something of it: scaffolding along the walls, brackets at outer corners, the underside of
// corridor tubes, the outer hull face with portholes, and blinking beacons.
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

constexpr Color kBracket = 0xFF41352Eu;
constexpr Color kTrim = 0xFF50423Au;

}  // namespace

void StationArt::drawVoid(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const bool wallUp = map.tileAt(col, row - 1) == TileWall;
    const bool wallDown = map.tileAt(col, row + 1) == TileWall;
    const bool wallLeft = map.tileAt(col - 1, row) == TileWall;
    const bool wallRight = map.tileAt(col + 1, row) == TileWall;

    if (!(wallUp || wallDown || wallLeft || wallRight)) {
        // Only a wall across a corner: a bracket toward it.
        for (const int32_t dr : {-1, 1}) {
            for (const int32_t dc : {-1, 1}) {
                if (map.tileAt(col + dc, row + dr) != TileWall) continue;
                fillRect(dc > 0 ? x + 24.0f : x + 6.0f, dr > 0 ? y + 24.0f : y + 6.0f, 10.0f, 10.0f, kBracket);
            }
        }
        return;
    }

    const uint32_t v = cellHash(col, row, map.seed, 0xEu);
    if (wallDown) drawTruss(x, y + 24.0f, 40.0f, true);
    if (wallRight) drawTruss(x + 24.0f, y, 40.0f, false);
    if (wallLeft) drawTruss(x + 6.0f, y, 40.0f, false);
    if (wallUp && isCorridorWall(view, col, row - 1)) {
        fillRect(x, y, 40.0f, 13.0f, withAlpha(0xFF50351Au, 0.55f));
        fillRect(x, y + 11.0f, 40.0f, 2.0f, kTrim);
        if ((col & 1) == 0) fillRect(x, y, 5.0f, 13.0f, 0xFF63534Au);
        drawLine(Vec2{x + 14.0f, y + 11.0f}, Vec2{x + 22.0f, y + 2.0f}, 1.2f, withAlpha(kWhite, 0.1f));
    } else if (wallUp) {
        // The outer face of the hull below the wall, with two portholes, some of them lit.
        fillRect(x, y, 40.0f, 17.0f, 0xFF2D231Du);
        fillRect(x, y, 40.0f, 2.0f, 0xFF635349u);
        fillRect(x, y + 15.0f, 40.0f, 2.0f, 0xFF1D1612u);
        for (uint32_t m = 0; m < 2; ++m) {
            const float o = 20.0f * static_cast<float>(m);
            fillRect(x + 6.0f + o, y + 5.0f, 8.0f, 7.0f, kBracket);
            const uint32_t b = v >> (3 * m);
            Color glass = 0xFF140E0Bu;
            if ((b & 3u) != 0) glass = withAlpha(b % 5u == 1 ? 0xFFFFE89Fu : 0xFFA0D9FFu, 0.85f);
            fillRect(x + 7.0f + o, y + 6.0f, 6.0f, 5.0f, glass);
        }
        drawTruss(x, y + 21.0f, 40.0f, true);
    }
    if (v % 11u == 0) {
        Vec2 at{x + 11.0f, y + 20.0f};
        if (wallUp)
            at = Vec2{x + 20.0f, y + 26.0f};
        else if (wallDown)
            at = Vec2{x + 20.0f, y + 29.0f};
        else if (wallRight)
            at = Vec2{x + 29.0f, y + 20.0f};
        const Color c = (v >> 8) % 3u == 0 ? 0xFF9AFF5Bu : 0xFF3D4AFFu;
        const bool lit = std::fmod(static_cast<float>(v % 50u) * 0.03f + view.clock, 1.6f) < 0.288f;
        fillCircle(at, 2.2f, lit ? c : scaleColor(c, 0.25f));
        if (lit) view.addGlow(at, 22.0f, withAlpha(c, 0.5f));
    }
}

}  // namespace art
