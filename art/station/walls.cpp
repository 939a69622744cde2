// The station's walls in two looks. Walls that border only corridors are translucent tubes with
// ribs and lit inner faces, the backdrop showing through; every other wall is riveted hull
// plating with conduits along its runs, status lights and, above a floor, a front face that is
// a window onto space or an equipment panel.
#include <cmath>

#include "art/station/station_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace station;

namespace {

// Palette for both wall looks; kLampLight is used twice, for the panel light strips and, at
// reduced alpha, for the lit inner edges of the tubes.
constexpr Color kHull = 0xFF5C4C43u;
constexpr Color kConduit = 0xFF77655Au;
constexpr Color kConduitHighlight = 0xFF9C8A7Eu;
constexpr Color kConduitShade = 0xFF3E332Cu;
constexpr Color kFaceHighlight = 0xFFA8968Au;
constexpr Color kStatusGreen = 0xFF9AFF5Bu;
constexpr Color kFrame = 0xFF271F1Au;
constexpr Color kFrameHighlight = 0xFF74645Au;
constexpr Color kPanel = 0xFF342923u;
constexpr Color kPanelShadow = 0xFF1E1814u;
constexpr Color kLampLight = 0xFFFFE15Cu;
constexpr Color kTubeRib = 0xFF63534Au;
constexpr Color kTubeRibHighlight = 0xFF87766Bu;
constexpr Color kTrim = 0xFF50423Au;
constexpr Color kBracing = 0xFF3B302Au;

// Neither void nor wall.
bool isOpen(TileKind k) { return k != TileVoid && k != TileWall; }

// The kinds around a cell; outside the map reads as void.
struct Neighbours {
    TileKind up, down, left, right;
};
Neighbours neighboursOf(const TileMap& map, int32_t col, int32_t row) {
    return Neighbours{map.tileAt(col, row - 1), map.tileAt(col, row + 1), map.tileAt(col - 1, row),
                      map.tileAt(col + 1, row)};
}

// Draws the 15-unit front face, from y + 25 to y + 40, that drawHullWall adds when the cell below
// is open. If the cell above is void and the hash of the cell's three-column group, taken modulo
// 5, is 0 to 2, the face is a window. It draws a frame, a warm pane and a glint, and queues a
// faint glow, then returns. Otherwise it draws a dark panel, and w % 9 picks the fixture on it.
// Higher bits of the same w pick variants, so one hash per cell settles everything.
void drawFrontFace(const ArtView& view, int32_t col, int32_t row, uint32_t w, bool spaceAbove) {
    const float x = tileX(col);
    const float y = tileX(row);
    // fy is the top of the face; drawHullWall fills the plating only down to y + 25 above a floor,
    // so the face never overlaps the hull fill.
    const float fy = y + 25.0f;
    const float t = view.clock;
    // Runs of three columns share the choice, so windows come in wide panes.
    if (spaceAbove && cellHash(col / 3, row, view.map->seed, 0x51u) % 5u < 3u) {
        // The four bars leave a gap from x + 3 to x + 37 and from fy + 4 to fy + 11, and the pane
        // gradient fills exactly that 34 by 7 area.
        fillRect(x, fy, 40.0f, 4.0f, kFrame);
        fillRect(x, y + 36.0f, 40.0f, 4.0f, kFrame);
        fillRect(x, fy, 3.0f, 15.0f, kFrame);
        fillRect(x + 37.0f, fy, 3.0f, 15.0f, kFrame);
        fillRect(x, fy, 40.0f, 2.0f, kFrameHighlight);
        fillRectGradientV(x + 3.0f, fy + 4.0f, 34.0f, 7.0f, withAlpha(0xFFE0A86Fu, 0.28f), withAlpha(0xFFE0A86Fu, 0.06f));
        fillRect(x + 3.0f, fy + 4.0f, 34.0f, 1.2f, withAlpha(0xFFFFD88Fu, 0.4f));
        drawLine(Vec2{x + 10.0f, fy + 11.0f}, Vec2{x + 15.0f, fy + 4.0f}, 1.4f, withAlpha(kWhite, 0.14f));
        // The glow is centred at y + 42, just past the cell's bottom edge, so it falls on the
        // floor in front of the window.
        view.addGlow(Vec2{x + 20.0f, y + 42.0f}, 28.0f, withAlpha(0xFFFFA87Fu, 0.06f));
        return;
    }
    fillRect(x, fy, 40.0f, 15.0f, kPanel);
    fillRect(x, fy, 40.0f, 2.0f, kFrameHighlight);
    fillRect(x, y + 38.0f, 40.0f, 2.0f, kPanelShadow);
    fillRect(x, fy + 2.0f, 1.0f, 11.0f, 0xFF211A16u);
    // Cases 0 and 1 give a light strip (2 of 9 values) and cases 2 to 5 give one fixture each.
    // Values 6 to 8 fall to the plain seam, so plain panels are 3 of 9.
    switch (w % 9u) {
    case 0:
    case 1: {  // light strip, one in five of them failing
        // Bits from 8 upward decide the failing strips: (w >> 8) % 5 == 0 holds for one value in
        // five.
        const bool failing = (w >> 8) % 5u == 0;
        float k = 1.0f;
        // The flicker hashes truncToInt(14 * t), so the on/off state can change only when 14 * t
        // crosses a whole number. Each strip uses w % 999 as its own stream. It is lit (k = 1)
        // when u16 of the hash exceeds 0.4, and dimmed to 0.1 otherwise.
        if (failing) k = u16(hash3(truncToInt(14.0f * t), static_cast<int32_t>(w % 999u), 3)) > 0.4f ? 1.0f : 0.1f;
        fillRect(x + 6.0f, fy + 5.0f, 28.0f, 5.0f, kPanelShadow);
        fillRect(x + 7.0f, fy + 6.0f, 26.0f, 3.0f, withAlpha(lerpColor(kLampLight, kWhite, 0.45f), 0.85f * k));
        // The glow is tied to k, so a failing strip's glow blinks along with it. A strip that is
        // not failing keeps k = 1 and always glows.
        if (k > 0.5f) view.addGlow(Vec2{x + 20.0f, y + 44.0f}, 44.0f, withAlpha(kLampLight, 0.13f));
        // The spark spot is reported on every frame for a failing strip, whatever its flicker
        // state.
        if (failing) view.addSparkSpot(Vec2{x + 20.0f, fy + 8.0f});
        break;
    }
    case 2:  // two pipes and a clamp
        fillRect(x, fy + 4.0f, 40.0f, 2.5f, 0xFF6F6056u);
        fillRect(x, fy + 8.5f, 40.0f, 2.5f, 0xFF465A6Bu);
        fillRect(x + 16.0f, fy + 3.0f, 4.0f, 9.0f, 0xFF41352Eu);
        break;
    case 3:  // vent
        fillRect(x + 9.0f, fy + 3.0f, 22.0f, 10.0f, 0xFF181310u);
        for (int32_t m = 0; m < 3; ++m)
            fillRect(x + 10.0f, fy + 4.5f + 3.0f * static_cast<float>(m), 20.0f, 1.3f, 0xFF66544Au);
        // Steam comes from one vent in three, chosen by a different bit window of w than the
        // fixture choice.
        if ((w >> 6) % 3u == 0) view.addSteamVent(Vec2{x + 20.0f, fy + 12.0f});
        break;
    case 4: {  // display with moving bars
        fillRect(x + 8.0f, fy + 3.0f, 24.0f, 10.0f, 0xFF18130Eu);
        // One display in three is blue and the rest are green; the glow queued below takes the
        // same colour.
        const Color c = (w >> 5) % 3u == 0 ? 0xFF47B5FFu : kStatusGreen;
        for (int32_t m = 0; m < 3; ++m) {
            const float fm = static_cast<float>(m);
            // Each bar moves at its own rate: (m + 1.5) gives speeds 1.5, 2.5 and 3.5. Its phase
            // is w % 13 + m. bar stays in 0..1, so the width runs from 4 to 18 units.
            const float bar = 0.5f + 0.5f * std::sin((fm + 1.5f) * t + static_cast<float>(w % 13u) + fm);
            fillRect(x + 10.0f, fy + 4.5f + 2.8f * fm, 4.0f + 14.0f * bar, 1.4f, withAlpha(c, 0.8f));
        }
        view.addGlow(Vec2{x + 20.0f, fy + 9.0f}, 22.0f, withAlpha(c, 0.12f));
        break;
    }
    case 5:  // warning sign
        fillTriangle(Vec2{x + 14.0f, fy + 12.0f}, Vec2{x + 26.0f, fy + 12.0f}, Vec2{x + 20.0f, fy + 3.0f}, 0xFF2FB5E5u);
        fillRect(x + 19.3f, fy + 6.0f, 1.4f, 3.5f, 0xFF1C1715u);
        break;
    default:  // plain, with a seam
        fillRect(x + 4.0f, fy + 6.0f, 32.0f, 1.0f, scaleColor(kPanel, 1.4f));
        break;
    }
}

}  // namespace

// Scans the 3 by 3 block around the cell, diagonals and the cell itself included. Cells outside
// the map and cells that are not walkable are skipped. The first walkable cell found inside a room
// returns false at once. The result is true only if at least one walkable cell was seen and none
// of them lies in a room. A wall with no walkable cell around it returns false and is drawn as
// hull.
bool StationArt::isCorridorWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    bool corridor = false;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            if (!map.inside(c, r) || !isWalkable(map.tileAt(c, r))) continue;
            if (view.roomAt(c, r) >= 0) return false;
            corridor = true;
        }
    }
    return corridor;
}

void StationArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    if (isCorridorWall(view, col, row))
        drawTubeWall(view, col, row);
    else
        drawHullWall(view, col, row);
}

void StationArt::drawHullWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const Neighbours n = neighboursOf(map, col, row);
    // This one hash drives the cell's tone, the plain box, the status light and every front-face
    // choice.
    const uint32_t w = cellHash(col, row, map.seed, 0x77u);
    // The tone factor runs from 0.95 up to just under 1.03, which keeps neighbouring plates close
    // in shade.
    const Color z = scaleColor(kHull, 0.95f + 0.08f * u16(w));
    // Above a floor the lower 15 units are the wall's front face.
    fillRect(x, y, 40.0f, isOpen(n.down) ? 25.0f : 40.0f, z);
    // A darker top line and left line mark the edge between adjacent wall cells.
    fillRect(x, y, 40.0f, 1.0f, scaleColor(z, 0.8f));
    fillRect(x, y, 1.0f, 40.0f, scaleColor(z, 0.85f));

    // The outer hull toward space, riveted on three sides (five rivets each).
    const Color band = scaleColor(z, 0.66f);
    const Color rivet = scaleColor(z, 1.25f);
    // Each side facing void gets a darkened band. The right band is darker again (0.85) and the
    // bottom band is darker still (0.8) with no rivets. The rivets sit at offsets 3, 11, 19, 27
    // and 35.
    if (n.up == TileVoid) {
        fillRect(x, y, 40.0f, 5.0f, band);
        for (int32_t k = 0; k < 5; ++k) fillRect(x + 3.0f + 8.0f * static_cast<float>(k), y + 2.0f, 1.5f, 1.5f, rivet);
    }
    if (n.left == TileVoid) {
        fillRect(x, y, 5.0f, 40.0f, band);
        for (int32_t k = 0; k < 5; ++k) fillRect(x + 2.0f, y + 3.0f + 8.0f * static_cast<float>(k), 1.5f, 1.5f, rivet);
    }
    if (n.right == TileVoid) {
        fillRect(x + 35.0f, y, 5.0f, 40.0f, scaleColor(band, 0.85f));
        for (int32_t k = 0; k < 5; ++k) fillRect(x + 36.5f, y + 3.0f + 8.0f * static_cast<float>(k), 1.5f, 1.5f, rivet);
    }
    if (n.down == TileVoid) fillRect(x, y + 36.0f, 40.0f, 4.0f, scaleColor(band, 0.8f));

    // Edges toward open cells are lit as if from the top left: the top at 1.4, the left at 1.18
    // and the right darkened to 0.78. A side cannot be both void and open, so these never stack on
    // a band.
    if (isOpen(n.up)) fillRect(x, y, 40.0f, 3.0f, scaleColor(z, 1.4f));
    if (isOpen(n.left)) fillRect(x, y, 2.0f, 40.0f, scaleColor(z, 1.18f));
    if (isOpen(n.right)) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(z, 0.78f));

    // Conduits along the runs of wall: across the whole cell inside a run, to 4 units past the
    // middle at its end.
    const bool horizontal = n.left == TileWall || n.right == TileWall;
    // A wall cell with no wall on any of its four sides gets no conduit at all.
    const bool vertical = n.up == TileWall || n.down == TileWall;
    if (horizontal) {
        // Example: with a wall only on the left, the run is drawn from x to x + 24, ending at the
        // far side of the 16..24 middle block.
        const float x0 = n.left == TileWall ? x : x + 16.0f;
        const float x1 = n.right == TileWall ? x + 40.0f : x + 24.0f;
        fillRect(x0, y + 16.0f, x1 - x0, 8.0f, kConduit);
        fillRect(x0, y + 16.0f, x1 - x0, 1.5f, kConduitHighlight);
        fillRect(x0, y + 22.5f, x1 - x0, 1.5f, kConduitShade);
    }
    if (vertical) {
        const float y0 = n.up == TileWall ? y : y + 16.0f;
        const float y1 = n.down == TileWall ? y + 40.0f : y + 24.0f;
        fillRect(x + 16.0f, y0, 8.0f, y1 - y0, kConduit);
        fillRect(x + 16.0f, y0, 1.5f, y1 - y0, kConduitHighlight);
        fillRect(x + 22.5f, y0, 1.5f, y1 - y0, kConduitShade);
    }
    // The brighter 10 by 10 box covers the joint where a horizontal and a vertical run cross.
    // Cells that are not junctions get a plain box when w % 6 == 0.
    if (horizontal && vertical)
        fillRect(x + 15.0f, y + 15.0f, 10.0f, 10.0f, scaleColor(kConduit, 1.12f));
    else if (w % 6u == 0)
        fillRect(x + 14.0f, y + 14.0f, 12.0f, 12.0f, scaleColor(kConduit, 0.9f));
    // w % 9 == 1 also selects the light-strip case in drawFrontFace, so a wall with a status light
    // and a floor below always shows a light strip.
    if (w % 9u == 1) {
        // The blink repeats every 2.2 clock units and stays on for the first 1.65 of them. Each
        // light is offset by (w % 40) * 0.05, which is 0 to 1.95, so neighbouring lights do not
        // blink together.
        const bool on = std::fmod(static_cast<float>(w % 40u) * 0.05f + view.clock, 2.2f) < 1.65f;
        fillCircle(Vec2{x + 20.0f, y + 20.0f}, 1.8f, on ? kStatusGreen : scaleColor(kStatusGreen, 0.3f));
    }
    // A window is possible only when the cell above this wall is void.
    if (isOpen(n.down)) drawFrontFace(view, col, row, w, n.up == TileVoid);
}

void StationArt::drawTubeWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    const Neighbours n = neighboursOf(map, col, row);
    // Translucent: the backdrop shows through the tube.
    fillRect(x, y, 40.0f, 40.0f, withAlpha(0xFF2C1A0Cu, 0.6f));
    drawLine(Vec2{x + 6.0f, y + 36.0f}, Vec2{x + 30.0f, y + 4.0f}, 2.0f, withAlpha(kWhite, 0.05f));

    const bool walkUp = isWalkable(n.up);
    const bool walkDown = isWalkable(n.down);
    const bool walkLeft = isWalkable(n.left);
    const bool walkRight = isWalkable(n.right);
    // Ribs run across the corridor: vertical ones unless the corridor lies only beside the wall.
    if (walkUp || walkDown || !(walkLeft || walkRight)) {
        if ((col & 1) == 0) {
            fillRect(x, y, 5.0f, 40.0f, kTubeRib);
            fillRect(x, y, 1.5f, 40.0f, kTubeRibHighlight);
        }
    } else if ((row & 1) == 0) {
        fillRect(x, y, 40.0f, 5.0f, kTubeRib);
        fillRect(x, y, 40.0f, 1.5f, kTubeRibHighlight);
    }

    // Trim marks only the sides that face void.
    if (n.up == TileVoid) fillRect(x, y, 40.0f, 3.0f, kTrim);
    if (n.left == TileVoid) fillRect(x, y, 3.0f, 40.0f, kTrim);
    if (n.right == TileVoid) fillRect(x + 37.0f, y, 3.0f, 40.0f, kTrim);
    if (n.down == TileVoid) fillRect(x, y + 37.0f, 40.0f, 3.0f, kTrim);

    const Color lit = withAlpha(kLampLight, 0.45f);
    // The inner faces are drawn after the ribs and cover them along those edges. Each face is a
    // conduit-coloured strip ending in a 1.5-unit lit line on its side toward the tube's inside.
    if (walkUp) {
        fillRect(x, y, 40.0f, 5.0f, kConduit);
        fillRect(x, y, 40.0f, 1.5f, kFaceHighlight);
        fillRect(x, y + 5.0f, 40.0f, 1.5f, lit);
    }
    if (walkLeft) {
        fillRect(x, y, 5.0f, 40.0f, kConduit);
        fillRect(x + 5.0f, y, 1.5f, 40.0f, lit);
    }
    if (walkRight) {
        fillRect(x + 35.0f, y, 5.0f, 40.0f, scaleColor(kConduit, 0.85f));
        fillRect(x + 33.5f, y, 1.5f, 40.0f, lit);
    }
    if (walkDown) {
        // The tube's front face, seen from the corridor below.
        fillRect(x, y + 25.0f, 40.0f, 15.0f, withAlpha(0xFF4C3218u, 0.55f));
        fillRect(x, y + 25.0f, 40.0f, 3.0f, kConduit);
        fillRect(x, y + 25.0f, 40.0f, 1.0f, kFaceHighlight);
        fillRect(x, y + 38.0f, 40.0f, 2.0f, kTrim);
        // Even columns continue their vertical rib down the face. A cell with horizontal ribs gets
        // this strip only if its column is even.
        if ((col & 1) == 0) fillRect(x, y + 25.0f, 5.0f, 15.0f, kTubeRib);
        drawLine(Vec2{x + 14.0f, y + 37.0f}, Vec2{x + 22.0f, y + 29.0f}, 1.4f, withAlpha(kWhite, 0.12f));
    }
}

// Draws four crossed 10 by 10 bays starting at (x, y), covering 40 units whatever length is
// passed. It then draws two 2-unit rails of the given length along both sides of the bays.
void StationArt::drawTruss(float x, float y, float length, bool horizontal) {
    for (int32_t m = 0; m < 4; ++m) {
        const float o = 10.0f * static_cast<float>(m);
        if (horizontal) {
            drawLine(Vec2{x + o, y}, Vec2{x + o + 10.0f, y + 10.0f}, 1.2f, kBracing);
            drawLine(Vec2{x + o + 10.0f, y}, Vec2{x + o, y + 10.0f}, 1.2f, kBracing);
        } else {
            drawLine(Vec2{x, y + o}, Vec2{x + 10.0f, y + o + 10.0f}, 1.2f, kBracing);
            drawLine(Vec2{x + 10.0f, y + o}, Vec2{x, y + o + 10.0f}, 1.2f, kBracing);
        }
    }
    if (horizontal) {
        fillRect(x, y - 1.0f, length, 2.0f, kTrim);
        fillRect(x, y + 9.0f, length, 2.0f, kTrim);
    } else {
        fillRect(x - 1.0f, y, 2.0f, length, kTrim);
        fillRect(x + 9.0f, y, 2.0f, length, kTrim);
    }
}

}  // namespace art
