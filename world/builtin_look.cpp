// The built-in path of the tile and prop passes: which piece of which look draws a cell, a room's
// decoration, a wall or a prop.
#include "world/builtin_look.h"

#include <algorithm>
#include <cmath>

namespace {

enum class Look { Complex, Trenches, Neon };

// Theme 1 maps to the trench look and 2 to the neon look; every other id, 0 included, falls back
// to the complex look.
Look lookOf(uint8_t themeId) {
    if (themeId == 1) return Look::Trenches;
    if (themeId == 2) return Look::Neon;
    return Look::Complex;  // also every theme whose art object is missing
}

// The complex look's pit colours for the shared drawPitCell; the other two looks draw pits with
// their own functions.
const PitColors kComplexPit{0xFF070504u, 0xFF3A2A23u, 0xFF70564Au, 0xFF5C4439u};

// A hexagon of radius 210 turning at 0.1 rad/s and two opposed triangles of radius 150 turning
// back at 0.15 rad/s, with alpha between 0.14 and 0.26.
void drawSecretRoomMark(const TileView& view, int32_t roomIndex, Vec2 centre) {
    const float t = view.clock;
    const Color c = withAlpha(0xFFFF6CB5u, 0.2f + 0.06f * std::sin(2.0f * t));
    strokePolygon(centre, 6, 210.0f, 0.1f * t, 3.0f, c);
    strokePolygon(centre, 3, 150.0f, -0.15f * t, 2.0f, c);
    strokePolygon(centre, 3, 150.0f, kPi - 0.15f * t, 2.0f, c);
    // Bars across the corridor laid with this room.
    if (roomIndex < 1 || static_cast<size_t>(roomIndex - 1) >= view.map->corridors.size()) return;
    // The corridor is found at roomIndex − 1, so room 0, or an index past the corridor list, gets
    // only the outlines.
    const Corridor& k = view.map->corridors[static_cast<size_t>(roomIndex - 1)];
    // Bars go on every second cell along the corridor's longer side.
    const int32_t length = std::max(k.w, k.h);
    for (int32_t j = 0; j < length; j += 2) {
        const Color bar = withAlpha(0xFF3DD2FFu, 0.3f + 0.12f * std::sin(3.0f * t + static_cast<float>(j)));
        // A corridor taller than it is wide gets bars 10 units thick across its full width; any
        // other gets them 10 units wide across its full height; its cell measures are scaled by 40
        // into units.
        if (k.h > k.w)
            fillRect(40.0f * static_cast<float>(k.x), 40.0f * static_cast<float>(k.y + j), 40.0f * static_cast<float>(k.w), 10.0f, bar);
        else
            fillRect(40.0f * static_cast<float>(k.x + j), 40.0f * static_cast<float>(k.y), 10.0f, 40.0f * static_cast<float>(k.h), bar);
    }
}

}  // namespace

// Picks by tile, then by look; tile values other than floor, slow, pit and void draw nothing here.
void drawBuiltinCell(const TileView& view, uint8_t themeId, int32_t col, int32_t row) {
    const Look look = lookOf(themeId);
    switch (view.map->tileAt(col, row)) {
    case TileFloor:
        if (look == Look::Trenches) {
            drawTrenchFloor(view, col, row);
        } else if (look == Look::Neon) {
            // On NEON CITY a floor cell in no room is street, and a room's cells are indoor floor
            // or plaza as isIndoorRoom decides.
            const int32_t room = view.roomAt(col, row);
            if (room < 0)
                drawNeonStreet(view, col, row);
            else if (isIndoorRoom(*view.map, room))
                drawNeonIndoorFloor(view, col, row, room);
            else
                drawNeonPlazaFloor(view, col, row, room);
        } else {
            drawComplexFloor(view, col, row);
        }
        break;
    case TileSlow:
        if (look == Look::Trenches)
            drawTrenchPuddle(view, col, row);
        else if (look == Look::Neon)
            drawNeonPuddle(view, col, row);
        else
            drawComplexWater(view, col, row);
        break;
    case TilePit:
        if (look == Look::Trenches)
            drawTrenchPit(view, col, row);
        else if (look == Look::Neon)
            drawNeonPit(view, col, row);
        else
            drawPitCell(view, col, row, kComplexPit);
        break;
    case TileVoid:
        // THE TRENCHES draws its void ground in the backdrop; NEON CITY shows the city below.
        if (look == Look::Complex) drawComplexVoid(view, col, row);
        break;
    default:
        break;
    }
}

// Only a start room under NEON CITY, a last room under any look and a secret room get a mark; any
// other room draws nothing.
void drawBuiltinRoom(const TileView& view, uint8_t themeId, const Room& room, int32_t roomIndex, Vec2 centre) {
    const Look look = lookOf(themeId);
    // Two 14 by 104 uprights 78 units apart and a 64 by 14 crossbar, inside a ring of radius 150.
    if (room.kind == RoomStart && look == Look::Neon) {
        // A landing pad's H.
        const Color c = withAlpha(0xFF31C5FFu, 0.22f);
        strokeCircle(centre, 150.0f, 5.0f, c);
        fillRect(centre.x - 46.0f, centre.y - 52.0f, 14.0f, 104.0f, c);
        fillRect(centre.x + 32.0f, centre.y - 52.0f, 14.0f, 104.0f, c);
        fillRect(centre.x - 32.0f, centre.y - 7.0f, 64.0f, 14.0f, c);
    } else if (room.kind == RoomLast) {
        // Stronger on THE TRENCHES (0.24 alpha) than on the others (0.16): two rings and twelve
        // ticks 30° apart from 160 to 222 units out.
        const Color c = withAlpha(0xFF5E4DFFu, look == Look::Trenches ? 0.24f : 0.16f);
        strokeCircle(centre, 230.0f, 4.0f, c);
        strokeCircle(centre, 150.0f, 2.0f, c);
        for (int32_t j = 0; j < 12; ++j) {
            const float a = static_cast<float>(j) * kTwoPi / 12.0f;
            const Vec2 d{std::cos(a), std::sin(a)};
            drawLine(Vec2{centre.x + 160.0f * d.x, centre.y + 160.0f * d.y}, Vec2{centre.x + 222.0f * d.x, centre.y + 222.0f * d.y},
                     3.0f, c);
        }
    } else if (room.kind == RoomSecret) {
        drawSecretRoomMark(view, roomIndex, centre);
    }
}

// Each of the three looks has its own wall drawer; lookOf sends unknown themes to the complex one.
void drawBuiltinWall(const TileView& view, uint8_t themeId, int32_t col, int32_t row) {
    switch (lookOf(themeId)) {
    case Look::Trenches:
        drawTrenchWall(view, col, row);
        break;
    case Look::Neon:
        drawNeonWall(view, col, row);
        break;
    case Look::Complex:
        drawComplexWall(view, col, row);
        break;
    }
}

// The prop and h pass through unchanged to the look's own prop drawer.
void drawBuiltinProp(const TileView& view, uint8_t themeId, const Prop& prop, uint32_t h) {
    switch (lookOf(themeId)) {
    case Look::Trenches:
        drawTrenchProp(view, prop, h);
        break;
    case Look::Neon:
        drawNeonProp(view, prop, h);
        break;
    case Look::Complex:
        drawComplexProp(view, prop, h);
        break;
    }
}
