// The colony's floors: metal plating in lit rooms, the corridor deck with its walkway, chasing
// guide lamps and door sills, and bare dusty rock everywhere else (dark rooms included).
#include <algorithm>
#include <cmath>

#include "art/asteroid/asteroid_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace asteroid;

namespace {

// A neighbour throws the jagged rock shadow when it is void or wall, the map's outside included.
bool castsShadow(const TileMap& m, int32_t col, int32_t row) {
    const TileKind k = m.tileAt(col, row);
    return k == TileVoid || k == TileWall;
}

// The two triangles share the top-left to bottom-right diagonal. Tiles that share corner colours
// blend without seams.
void drawTileGradient(float x, float y, Color tl, Color tr, Color br, Color bl) {
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y}, tr, Vec2{x + 40.0f, y + 40.0f}, br);
    fillTriangleGradient(Vec2{x, y}, tl, Vec2{x + 40.0f, y + 40.0f}, br, Vec2{x, y + 40.0f}, bl);
}

void drawPlating(const ArtView& view, const Room& room, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const uint32_t seed = m.seed;
    const float x = tileX(col);
    const float y = tileX(row);
    const uint32_t f = cellHash(col, row, seed, 0xD0u);
    // This hash is separate from f and gives shade 0.93..1.02 before the checkerboard step.
    const uint32_t g = low16(hash3(col, row, static_cast<int32_t>(seed)));
    float shade = 0.93f + 0.09f * static_cast<float>(g) / 65535.0f;
    if (((col + row) & 1) != 0) shade += 0.035f;  // a faint checkerboard
    const Color p = scaleColor(AsteroidArt::roomFloorColor(room), shade);
    const bool propHere = holdsProp(m, col, row);

    // A dark frame, then bevels: lighter strips on the top and left, a darker strip on the bottom.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(p, 0.6f));
    fillRect(x + 1.0f, y + 1.0f, 38.0f, 38.0f, p);
    fillRect(x + 1.0f, y + 1.0f, 38.0f, 1.5f, scaleColor(p, 1.25f));
    fillRect(x + 1.0f, y + 1.0f, 1.5f, 38.0f, scaleColor(p, 1.12f));
    fillRect(x + 1.0f, y + 37.5f, 38.0f, 1.5f, scaleColor(p, 0.78f));

    // Tread plate in 2 of 20 cells, then one case each for vent, hatch and channel. The remaining
    // 15 of 20 get bolts.
    switch (f % 20u) {
    case 0:
    case 1:  // tread plate
        for (int32_t i = 0; i < 4; ++i)
            for (int32_t j = 0; j < 4; ++j)
                fillRotatedRect(Vec2{x + 7.0f + 8.7f * static_cast<float>(j), y + 7.0f + 8.7f * static_cast<float>(i)}, 4.5f,
                                1.6f, ((i + j) & 1) != 0 ? 0.785f : -0.785f, scaleColor(p, 1.2f));
        break;
    case 2:  // vent grate
        // The vent is skipped under a prop so that it does not show through.
        if (!propHere) {
            fillRect(x + 8.0f, y + 11.0f, 24.0f, 18.0f, scaleColor(p, 0.45f));
            for (int32_t i = 0; i < 5; ++i)
                fillRect(x + 9.0f, y + 12.5f + 3.4f * static_cast<float>(i), 22.0f, 1.4f, scaleColor(p, 1.1f));
        }
        break;
    case 3:  // circular hatch
        fillCircle(Vec2{x + 20.0f, y + 20.0f}, 11.0f, scaleColor(p, 0.65f));
        fillCircle(Vec2{x + 20.0f, y + 20.0f}, 9.5f, scaleColor(p, 1.05f));
        fillRect(x + 15.0f, y + 18.5f, 10.0f, 3.0f, scaleColor(p, 0.6f));
        break;
    case 4:  // cross channel
        fillRect(x + 1.0f, y + 17.0f, 38.0f, 6.0f, scaleColor(p, 0.75f));
        fillRect(x + 1.0f, y + 17.0f, 38.0f, 1.0f, scaleColor(p, 1.25f));
        break;
    default:  // four bolts
        for (const Vec2 b : {Vec2{5.0f, 5.0f}, Vec2{33.0f, 5.0f}, Vec2{5.0f, 33.0f}, Vec2{33.0f, 33.0f}})
            fillRect(x + b.x, y + b.y, 2.0f, 2.0f, scaleColor(p, 1.35f));
        break;
    }

    // Dust drifts in from the corners, weighted at the grid corners so they run on across tiles.
    auto weight = [&](int32_t c, int32_t r) {
        // Noise up to 0.55 gives no dust. For example, noise 0.7 gives 0.24, and the cap is 0.3.
        return std::clamp((valueNoise(tileX(c), tileX(r), 110.0f, seed ^ 0xD5u) - 0.55f) * 1.6f, 0.0f, 0.3f);
    };
    const float wTL = weight(col, row);
    const float wTR = weight(col + 1, row);
    const float wBR = weight(col + 1, row + 1);
    const float wBL = weight(col, row + 1);
    if (wTL + wTR + wBR + wBL > 0.01f) {
        const Color dust = 0xFF626A6Eu;
        drawTileGradient(x, y, withAlpha(dust, wTL), withAlpha(dust, wTR), withAlpha(dust, wBR), withAlpha(dust, wBL));
        // With no prop on the cell, about one cell in three (by hash) gets prints, and only where
        // the diagonal corners carry enough dust.
        if (!propHere && (f >> 8) % 3u == 0 && wTL + wBR > 0.2f) {
            const float a = hashFraction(f, 12) * kTwoPi;
            const Vec2 first{x + 14.0f, y + 16.0f};
            AsteroidArt::drawBootPrint(first, a, 1.4f);
            // The second print sits 10 units ahead along the heading and 5 units to its side.
            AsteroidArt::drawBootPrint(vadd(first, vadd(vscale(Vec2{std::cos(a), std::sin(a)}, 10.0f),
                                                        vscale(Vec2{-std::sin(a), std::cos(a)}, 5.0f))),
                                       a, 1.4f);
        }
    }
    // Drawn last so the wall shadow lies over the plating and the dust.
    view.drawWallShadow(col, row);
}

void drawBareFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const uint32_t seed = m.seed;
    const float x = tileX(col);
    const float y = tileX(row);
    // The colours are taken at the grid corners, so each corner colour equals the matching corner
    // of the neighbouring tiles.
    const Color tl = AsteroidArt::bareFloorColorAt(m, col, row);
    const Color tr = AsteroidArt::bareFloorColorAt(m, col + 1, row);
    const Color br = AsteroidArt::bareFloorColorAt(m, col + 1, row + 1);
    const Color bl = AsteroidArt::bareFloorColorAt(m, col, row + 1);
    const Color mid = lerpColor(tl, br, 0.5f);
    drawTileGradient(x, y, tl, tr, br, bl);

    const uint32_t v = cellHash(col, row, seed, 0xA3u);
    for (uint32_t i = 0; i < 3; ++i) {
        // Three pebbles, each placed by its own 6-bit slice of v at offsets 3..35. Each gets a
        // dark copy one unit down and right as its shadow.
        const float px = x + 3.0f + static_cast<float>((v >> (6 * i)) % 33u);
        const float py = y + 3.0f + static_cast<float>((v >> (6 * i + 3)) % 33u);
        fillRect(px + 1.0f, py + 1.0f, 2.5f, 2.0f, withAlpha(AsteroidArt::kShadow, 0.55f));
        fillRect(px, py, 2.5f, 2.0f, scaleColor(mid, i == 1 ? 0.75f : 1.35f));
    }

    if (!holdsProp(m, col, row)) {
        // Out of 24: value 0 gives a crater, 2 and 3 a boulder, 4 a dust patch with a print. The
        // rest show nothing more.
        switch ((v >> 20) % 24u) {
        case 0:
            AsteroidArt::drawCrater(Vec2{x + 17.0f + 6.0f * hashFraction(v, 4), y + 17.0f + 6.0f * hashFraction(v, 8)},
                                    6.0f + 6.0f * hashFraction(v, 12), mid, 1.0f);
            break;
        case 2:
        case 3:
            AsteroidArt::drawBoulder(Vec2{x + 15.0f + 10.0f * hashFraction(v, 4), y + 15.0f + 10.0f * hashFraction(v, 8)},
                                     3.5f + 3.0f * hashFraction(v, 12), v, scaleColor(mid, 1.3f), 1.0f);
            break;
        case 4:
            fillEllipse(x + 20.0f, y + 20.0f, 13.0f, 8.0f, withAlpha(0xFF6C767Au, 0.35f));
            AsteroidArt::drawBootPrint(Vec2{x + 15.0f, y + 21.0f}, hashFraction(v, 3) * kTwoPi, 1.0f);
            break;
        default:
            break;
        }
    }

    // Jagged shadows whose depths live on the shared edges, so they run on from tile to tile.
    const Color s = withAlpha(AsteroidArt::kShadow, 0.62f);
    const bool above = castsShadow(m, col, row - 1);
    const bool left = castsShadow(m, col - 1, row);
    if (above) {
        // Edge depths are keyed by the corner column, so this tile's right depth equals the left
        // depth of the tile at col + 1. dM uses different keys (2 * col + 1, row + 999) so that it
        // varies on its own.
        const float dL = 8.0f + static_cast<float>(cellHash(col, row, seed, 0x1A6u) % 7u);
        const float dR = 8.0f + static_cast<float>(cellHash(col + 1, row, seed, 0x1A6u) % 7u);
        const float dM = 6.0f + static_cast<float>(cellHash(2 * col + 1, row + 999, seed, 0x1A6u) % 7u);
        fillQuad(Vec2{x, y}, Vec2{x + 20.0f, y}, Vec2{x + 20.0f, y + dM}, Vec2{x, y + dL}, s);
        fillQuad(Vec2{x + 20.0f, y}, Vec2{x + 40.0f, y}, Vec2{x + 40.0f, y + dR}, Vec2{x + 20.0f, y + dM}, s);
    }
    if (left) {
        // Keyed by row and row + 1, so left-edge widths (6 to 9.75) match those of the tiles above
        // and below.
        const float wT = 0.75f * (8.0f + static_cast<float>(cellHash(col + 555, row, seed, 0x1A6u) % 7u));
        const float wB = 0.75f * (8.0f + static_cast<float>(cellHash(col + 555, row + 1, seed, 0x1A6u) % 7u));
        fillQuad(Vec2{x, y}, Vec2{x + wT, y}, Vec2{x + wB, y + 40.0f}, Vec2{x, y + 40.0f}, s);
    }
    // The small corner notch appears only where a diagonal caster throws no edge shadow.
    if (!above && !left && castsShadow(m, col - 1, row - 1))
        fillTriangle(Vec2{x, y}, Vec2{x + 9.0f, y}, Vec2{x, y + 10.0f}, s);
}

void drawCorridorDeck(const ArtView& view, const AsteroidArt::TileInfo& info, int32_t col, int32_t row) {
    const TileMap& m = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const bool h = info.horizontal != 0;
    // The position along the corridor drives the beams and the lamp wave.
    const int32_t along = h ? col : row;
    const bool even = (along & 1) == 0;

    const Color deck = scaleColor(0xFF3F352Fu, 0.95f + 0.08f * static_cast<float>(low16(hash3(col, row, static_cast<int32_t>(m.seed)))) / 65535.0f);
    // The inset leaves dark one-unit seams on the two sides across the corridor's direction.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(deck, 0.7f));
    if (h) {
        fillRect(x, y + 1.0f, 40.0f, 38.0f, deck);
    } else {
        fillRect(x + 1.0f, y, 38.0f, 40.0f, deck);
    }

    if (info.across == 0) {
        if (h) {
            fillRect(x, y + 7.0f, 40.0f, 26.0f, 0xFF201A16u);
            for (int32_t i = 0; i < 5; ++i) fillRect(x + 2.0f + 8.0f * static_cast<float>(i), y + 8.0f, 3.0f, 24.0f, 0xFF4C413Au);
        } else {
            fillRect(x + 7.0f, y, 26.0f, 40.0f, 0xFF201A16u);
            for (int32_t i = 0; i < 5; ++i) fillRect(x + 8.0f, y + 2.0f + 8.0f * static_cast<float>(i), 24.0f, 3.0f, 0xFF4C413Au);
        }
        // Toward a secret room, triangles point the way along the walkway.
        if (info.secret != 0 && even)
            strokePolygon(Vec2{x + 20.0f, y + 20.0f}, 3, 9.0f, h ? 0.0f : kPi / 2.0f, 2.5f, withAlpha(0xFFFF6CB5u, 0.55f));
    } else {
        // Every off-centre lane gets a rail and lamp: at 33 for positive offsets (bottom or right)
        // and at 5 for negative ones.
        const float o = info.across > 0 ? 33.0f : 5.0f;
        Vec2 lamp;
        if (h) {
            fillRect(x, y + o, 40.0f, 2.0f, withAlpha(0xFF655850u, 0.9f));
            lamp = Vec2{x + 20.0f, y + o + 1.0f};
        } else {
            fillRect(x + o, y, 2.0f, 40.0f, withAlpha(0xFF655850u, 0.9f));
            lamp = Vec2{x + o + 1.0f, y + 20.0f};
        }
        // Pulses chase along the corridor.
        const float wave = (std::sin(3.0f * view.clock - 0.7f * static_cast<float>(along)) + 1.0f) / 2.0f;
        // The fourth power narrows each pulse; brightness runs from 0.35 to 1.
        const float bright = 0.35f + 0.65f * (wave * wave * wave * wave);
        const Color lampColor = info.secret != 0 ? 0xFFFF6CB5u : 0xFFFFE67Fu;
        fillCircle(lamp, 1.8f, withAlpha(lampColor, 0.4f + 0.6f * bright));
        if (bright > 0.6f) view.addGlow(lamp, 14.0f, withAlpha(lampColor, 0.25f * bright));
    }

    if (even) {
        if (h) {
            fillRect(x + 17.0f, y, 6.0f, 40.0f, 0xFF5E524Au);
            fillRect(x + 17.0f, y, 1.5f, 40.0f, 0xFF84776Eu);
            fillRect(x + 23.0f, y, 1.5f, 40.0f, withAlpha(AsteroidArt::kShadow, 0.5f));
        } else {
            fillRect(x, y + 17.0f, 40.0f, 6.0f, 0xFF5E524Au);
            fillRect(x, y + 17.0f, 40.0f, 1.5f, 0xFF84776Eu);
            fillRect(x, y + 23.0f, 40.0f, 1.5f, withAlpha(AsteroidArt::kShadow, 0.5f));
        }
    }

    if (info.endLight != 0) {
        // The cap sits on the edge toward the room: the near edge when the cell before is in it.
        const bool near = h ? view.roomAt(col - 1, row) >= 0 : view.roomAt(col, row - 1) >= 0;
        if (info.endLight == 2) {  // the room beyond is dark: a sealed door
            if (h) {
                AsteroidArt::drawHazardStripes(near ? x : x + 28.0f, y, 12.0f, 40.0f, false, 1.0f);
                fillRect(near ? x + 14.0f : x + 23.0f, y, 3.0f, 40.0f, 0xFF221D1Au);
            } else {
                AsteroidArt::drawHazardStripes(x, near ? y : y + 28.0f, 40.0f, 12.0f, true, 1.0f);
                fillRect(x, near ? y + 14.0f : y + 23.0f, 40.0f, 3.0f, 0xFF221D1Au);
            }
        } else if (h) {
            fillRect(near ? x : x + 33.0f, y, 7.0f, 40.0f, 0xFF73665Du);
            fillRect(near ? x + 2.0f : x + 35.0f, y, 3.0f, 40.0f, 0xFF2C2622u);
        } else {
            fillRect(x, near ? y : y + 33.0f, 40.0f, 7.0f, 0xFF73665Du);
            fillRect(x, near ? y + 2.0f : y + 35.0f, 40.0f, 3.0f, 0xFF2C2622u);
        }
    }
    view.drawWallShadow(col, row);
}

}  // namespace

// Corridor cells get the deck. Lit-room cells get plating, provided the view also finds a room
// there. Everything else, dark rooms included, gets bare rock.
void AsteroidArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileInfo& info = infoAt(col, row);
    if (info.zone == 3) {
        drawCorridorDeck(view, info, col, row);
        return;
    }
    if (info.zone == 1) {
        const int32_t room = view.roomAt(col, row);
        if (room >= 0) {
            drawPlating(view, view.map->rooms[static_cast<size_t>(room)], col, row);
            return;
        }
    }
    drawBareFloor(view, col, row);
}

}  // namespace art
