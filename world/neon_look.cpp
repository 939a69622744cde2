// The built-in look of NEON CITY: streets with lanes between the rooms, interiors under ceiling
// lamps, plazas with neon strips in the paving, building blocks whose faces carry shop fronts,
// signs and windows in the colour of the room they face, and railings where only streets pass.
#include <cmath>

#include "world/builtin_look.h"

namespace {

// Indexed by room index % 5, so neighbouring room numbers get different neon colours.
constexpr Color kRoomNeon[5] = {0xFFFFE835u, 0xFFCB3DFFu, 0xFF31C5FFu, 0xFFFF6B9Du, 0xFFA2FF3Du};
// Used for cells that belong to no room (roomAt below 0) and for every railing tube.
constexpr Color kStreetNeon = 0xFFFFDC8Fu;
// Indexed by templateIndex % 5 for plazas that are neither the start room nor the last room.
constexpr Color kPlazaPaving[5] = {0xFF2D2321u, 0xFF30221Eu, 0xFF292024u, 0xFF26261Eu, 0xFF2A2226u};

bool isOpenCell(const TileMap& map, int32_t col, int32_t row) { return isOpenTile(map.tileAt(col, row)); }

// Edge strips of a wall toward one open neighbour.
struct NeonWall {
    // True when an interior room borders the wall; edges then get a plain darkened strip instead
    // of neon.
    bool indoor;
    Color base;
    // Per-cell hash that picks the edge flicker, the glow and the front-face variant.
    uint32_t h;
};

void drawNeonWallEdge(const TileView& view, const NeonWall& wall, int32_t nc, int32_t nr, const Rect& strip, Vec2 glow) {
    if (!isOpenCell(*view.map, nc, nr)) return;
    if (wall.indoor) {
        fillRect(strip, scaleColor(wall.base, 0.55f));
        return;
    }
    const Color n = neonColorOf(view, nc, nr);
    const float f = wall.h % 13u == 0 ? lampFlicker(view.clock, wall.h)
                                      : 0.82f + 0.18f * std::sin(0.4f * static_cast<float>(nc + nr) + 2.2f * view.clock);
    fillRect(strip, withAlpha(n, f));
    if (wall.h % 3u == 0) view.addGlow(glow, 44.0f, withAlpha(n, 0.11f * f));
}

// Paints the lower 15 px of the cell as the face seen from the open cell below; j is that cell's
// neon colour. h % 6 picks the detail: 0 to 2 each draw one fitting, and 3 to 5 leave the face
// plain.
void drawNeonWallFront(const TileView& view, const NeonWall& wall, float x, float y, Color j) {
    const uint32_t h = wall.h;
    const float t = view.clock;
    if (wall.indoor) {
        fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF31221Eu);
        fillRect(x, y + 25.0f, 40.0f, 2.0f, 0xFF69514Au);
        fillRect(x, y + 36.0f, 40.0f, 1.5f, 0xFF45312Cu);
        switch (h % 6u) {
        case 0: {  // a lit sign
            const Color c = (h & 0x10u) ? 0xFFCB3DFFu : 0xFFFFE835u;
            fillRect(x + 8.0f, y + 28.0f, 24.0f, 8.0f, withAlpha(c, 0.75f * (0.8f + 0.2f * std::sin(static_cast<float>(h % 9u) + 5.0f * t))));
            fillRect(x + 10.0f, y + 30.0f, 12.0f, 1.5f, withAlpha(kWhite, 0.5f));
            view.addGlow(Vec2{x + 20.0f, y + 41.0f}, 40.0f, withAlpha(j, 0.1f));
            break;
        }
        case 1:  // a window
            fillRect(x + 11.0f, y + 28.0f, 18.0f, 8.0f, 0xFF160F0Du);
            fillRect(x + 12.5f, y + 29.5f, 15.0f, 5.0f, scaleColor(j, 0.45f));
            break;
        case 2:  // a lamp
            fillRect(x + 17.0f, y + 29.0f, 6.0f, 4.0f, 0xFFB0E2FFu);
            view.addGlow(Vec2{x + 20.0f, y + 37.0f}, 46.0f, withAlpha(0xFF8AD9FFu, 0.16f));
            break;
        default:
            break;
        }
        return;
    }
    fillRect(x, y + 25.0f, 40.0f, 15.0f, 0xFF18100Eu);
    fillRect(x, y + 25.0f, 40.0f, 2.0f, withAlpha(j, 0.85f));
    switch (h % 6u) {
    case 0: {  // a neon sign, a third of them failing
        // Roughly a third of the signs, chosen by higher hash bits than the h % 6 variant, flicker
        // and add a spark spot.
        const bool failing = (h >> 5) % 3u == 0;
        const float v = failing ? lampFlicker(t, h) : 0.85f + 0.15f * std::sin(static_cast<float>(h % 7u) + 3.0f * t);
        const Color w = (h & (1u << 9)) ? 0xFF31C5FFu : 0xFFCB3DFFu;
        fillRect(x + 5.0f, y + 29.0f, 30.0f, 9.0f, withAlpha(w, 0.9f * v));
        // Four dark blocks laid over the sign, each 3 to 5 px wide, taken from successive bit
        // pairs of h.
        for (uint32_t k = 0; k < 4; ++k)
            fillRect(x + 8.0f + 6.5f * static_cast<float>(k), y + 31.0f, static_cast<float>((h >> (2 * k)) % 3u) + 3.0f, 5.0f,
                     withAlpha(0xFF1C0E1Au, 0.8f));
        view.addGlow(Vec2{x + 20.0f, y + 41.0f}, 50.0f, withAlpha(w, 0.16f * v));
        if (failing) view.addSparkSpot(Vec2{x + 20.0f, y + 34.0f});
        break;
    }
    case 1:  // a vent
        for (int32_t k = 0; k < 3; ++k) fillRect(x + 9.0f, y + 30.0f + 3.0f * static_cast<float>(k), 22.0f, 1.2f, 0xFF402F2Au);
        break;
    case 2:  // a ledge
        fillRect(x + 4.0f, y + 34.0f, 32.0f, 2.0f, 0xFF382823u);
        break;
    default:
        break;
    }
}

// The decal centre lies 9 to 28 px into the cell, chosen from hash bits 8 and up and 14 and up.
// Bits 20 and up pick one of three decals.
void drawIndoorDecal(const TileView& view, uint32_t g, float x, float y, Color n) {
    const float cx = x + 9.0f + static_cast<float>((g >> 8) % 20u);
    const float cy = y + 9.0f + static_cast<float>((g >> 14) % 20u);
    switch ((g >> 20) % 3u) {
    case 0:  // papers
        fillRotatedRect(Vec2{cx, cy}, 7.0f, 9.0f, static_cast<float>(g % 7u), withAlpha(0xFFD8CEC9u, 0.5f));
        fillRotatedRect(Vec2{cx + 5.0f, cy + 3.0f}, 7.0f, 9.0f, static_cast<float>(g % 5u) + 1.0f, withAlpha(0xFFC0B4AEu, 0.4f));
        break;
    case 1:  // a dropped light
        fillCircle(Vec2{cx, cy}, 4.0f, 0xFF1C1412u);
        fillCircle(Vec2{cx, cy}, 2.4f, withAlpha(n, 0.9f));
        view.addGlow(Vec2{cx, cy}, 18.0f, withAlpha(n, 0.22f));
        break;
    default:  // stains
        fillCircle(Vec2{cx, cy}, 7.0f, withAlpha(kBlack, 0.2f));
        fillCircle(Vec2{cx + 5.0f, cy + 3.0f}, 4.0f, withAlpha(kBlack, 0.18f));
        break;
    }
}

// Same placement as drawIndoorDecal but with five variants. The grate also registers a steam vent
// with the view.
void drawPlazaDecal(const TileView& view, uint32_t g, float x, float y, Color n) {
    const float cx = x + 9.0f + static_cast<float>((g >> 8) % 20u);
    const float cy = y + 9.0f + static_cast<float>((g >> 14) % 20u);
    switch ((g >> 20) % 5u) {
    case 0:  // a box
        fillRect(cx - 10.0f, cy - 8.0f, 20.0f, 16.0f, 0xFF1B1412u);
        fillRect(cx - 8.0f, cy - 6.0f, 16.0f, 12.0f, 0xFF45332Eu);
        fillRect(cx - 8.0f, cy - 6.0f, 16.0f, 2.0f, 0xFF634B44u);
        fillRect(cx - 2.0f, cy - 1.0f, 4.0f, 2.0f, 0xFF1B1412u);
        break;
    case 1: {  // a puddle with reflections
        fillEllipse(cx, cy, 14.0f, 8.0f, withAlpha(0xFF130C0Au, 0.85f));
        const float p = 0.3f + 0.12f * std::sin(static_cast<float>(g % 9u) + 3.0f * view.clock);
        fillRect(cx - 8.0f, cy - 2.0f, 9.0f, 1.5f, withAlpha(n, p));
        fillRect(cx - 1.0f, cy + 1.5f, 8.0f, 1.5f, withAlpha(0xFFCB3DFFu, 0.8f * p));
        break;
    }
    case 2:  // cracks
        drawLine(Vec2{cx - 12.0f, cy - 4.0f}, Vec2{cx + 2.0f, cy + 2.0f}, 1.6f, 0xFF18110Fu);
        drawLine(Vec2{cx + 2.0f, cy + 2.0f}, Vec2{cx + 13.0f, cy - 1.0f}, 1.6f, 0xFF18110Fu);
        fillRect(cx, cy, 5.0f, 5.0f, 0xFF4E3B35u);
        break;
    case 3:  // a steaming grate
        fillRect(cx - 9.0f, cy - 6.0f, 18.0f, 12.0f, withAlpha(kBlack, 0.55f));
        for (int32_t i = 0; i < 4; ++i)
            fillRect(cx - 7.0f, cy - 4.0f + 3.0f * static_cast<float>(i), 14.0f, 1.0f, withAlpha(0xFF66504Au, 0.8f));
        view.addSteamVent(Vec2{cx, cy});
        break;
    default:  // litter
        fillRotatedRect(Vec2{cx, cy}, 7.0f, 9.0f, static_cast<float>(g % 7u), withAlpha(0xFFA0908Au, 0.35f));
        for (uint32_t i = 0; i < 3; ++i)
            fillRect(cx - 8.0f + static_cast<float>((g >> (3 * i)) & 15u), cy + 4.0f - static_cast<float>((g >> (4 * i)) % 9u),
                     2.0f, 2.0f, withAlpha(0xFF726059u, 0.6f));
        break;
    }
}

}  // namespace

// Negative or out-of-range indices (street cells) are never indoor. Side and secret rooms always
// are, and start and last rooms never are. Any other room is indoor when its seeded hash % 100
// falls below 45 (44 is indoor, 45 is not), so the choice stays the same for a given room and map
// seed.
bool isIndoorRoom(const TileMap& map, int32_t room) {
    if (room < 0 || static_cast<size_t>(room) >= map.rooms.size()) return false;
    switch (map.rooms[static_cast<size_t>(room)].kind) {
    case RoomSide:
    case RoomSecret:
        return true;
    case RoomStart:
    case RoomLast:
        return false;
    default:
        return hash3(room, 3, static_cast<int32_t>(map.seed ^ 0x1D00u)) % 100u < 45u;
    }
}

// Example: room 7 takes kRoomNeon[2]; a negative room takes kStreetNeon.
Color neonColorOf(const TileView& view, int32_t col, int32_t row) {
    const int32_t room = view.roomAt(col, row);
    return room < 0 ? kStreetNeon : kRoomNeon[room % 5];
}

// A cell counts as vertical only inside a corridor that is not horizontal; cells outside corridors
// draw the horizontal form. A nonzero offset marks a side cell, which gets only a 2 px edge line
// at 4 px (negative offset) or 34 px (positive offset).
void drawNeonStreet(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const CorridorCell cell = corridorCellAt(map, col, row);
    const bool vertical = cell.inCorridor && !cell.horizontal;
    const Color c = scaleColor(0xFF372A26u, 0.93f + 0.1f * h16(hash3(col, row, static_cast<int32_t>(map.seed))));
    // The darker full cell under a 39 px square leaves a 1 px seam on the right and bottom, which
    // outlines the grid. The same pattern is used in the other floors.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(c, 0.7f));
    fillRect(x, y, 39.0f, 39.0f, c);
    if (cell.offset != 0) {
        const Color edge = withAlpha(0xFF2EB0FFu, 0.55f);
        const float at = cell.offset < 0 ? 4.0f : 34.0f;
        if (vertical)
            fillRect(x + at, y, 2.0f, 40.0f, edge);
        else
            fillRect(x, y + at, 40.0f, 2.0f, edge);
        return;
    }
    // The middle cell carries the dark lane with its stripes across.
    const Color lane = 0xFF1C1412u;
    const Color stripe = 0xFF54403Au;
    if (vertical) {
        fillRect(x + 9.0f, y, 22.0f, 40.0f, lane);
        for (int32_t i = 0; i < 5; ++i) fillRect(x + 9.0f, y + 3.0f + 8.0f * static_cast<float>(i), 22.0f, 2.0f, stripe);
    } else {
        fillRect(x, y + 9.0f, 40.0f, 22.0f, lane);
        for (int32_t i = 0; i < 5; ++i) fillRect(x + 3.0f + 8.0f * static_cast<float>(i), y + 9.0f, 2.0f, 22.0f, stripe);
    }
}

// Side and secret rooms get flat tones of their own, and side rooms brighten every other cell.
// Other rooms pick tiles, checker or boards by templateIndex % 3. Decals go only on cells without
// a prop, about 7 in 100 by hash, and the wall shadow is drawn last so it lies over the floor and
// any decal.
void drawNeonIndoorFloor(const TileView& view, int32_t col, int32_t row, int32_t roomIndex) {
    const TileMap& map = *view.map;
    const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t g = hash3(col, row, static_cast<int32_t>(map.seed ^ 0xC1u));
    const float f = 0.95f + 0.08f * h16(hash3(col, row, static_cast<int32_t>(map.seed)));
    const bool odd = ((col + row) & 1) != 0;
    if (room.kind == RoomSide || room.kind == RoomSecret) {
        const Color c = room.kind == RoomSide ? scaleColor(0xFF1F343Au, f + (odd ? 0.05f : 0.0f)) : scaleColor(0xFF381E2Au, f);
        fillRect(x, y, 40.0f, 40.0f, scaleColor(c, 0.76f));
        fillRect(x, y, 39.0f, 39.0f, c);
    } else {
        switch (room.templateIndex % 3) {
        case 0: {  // tiles
            const Color c = scaleColor(0xFF44222Cu, f);
            fillRect(x, y, 40.0f, 40.0f, c);
            for (int32_t i = 0; i < 4; ++i)
                fillRect(x + 8.0f + 20.0f * static_cast<float>(i & 1), y + 8.0f + 20.0f * static_cast<float>(i >> 1), 4.0f, 4.0f,
                         scaleColor(c, 1.28f));
            break;
        }
        case 1: {  // checker
            const Color c = scaleColor(odd ? 0xFF4A3630u : 0xFF3B2B26u, f);
            fillRect(x, y, 40.0f, 40.0f, scaleColor(c, 0.8f));
            fillRect(x, y, 39.0f, 39.0f, c);
            fillTriangle(Vec2{x + 4.0f, y + 16.0f}, Vec2{x + 16.0f, y + 4.0f}, Vec2{x + 4.0f, y + 4.0f}, withAlpha(kWhite, 0.05f));
            break;
        }
        default: {  // boards
            const Color c = scaleColor(0xFF2C2F3Du, f);
            const Color joint = scaleColor(c, 0.7f);
            fillRect(x, y, 40.0f, 40.0f, c);
            for (int32_t i = 0; i < 4; ++i) fillRect(x, y + 10.0f * static_cast<float>(i), 40.0f, 1.0f, joint);
            fillRect(x + 4.0f + static_cast<float>(g % 30u), y, 1.0f, 10.0f, joint);
            fillRect(x + 4.0f + static_cast<float>((g >> 5) % 30u), y + 20.0f, 1.0f, 10.0f, joint);
            break;
        }
        }
    }
    // Ceiling lamps on every fifth cell from the room's corner.
    if ((col - room.x) % 5 == 2 && (row - room.y) % 5 == 2)
        view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 120.0f, withAlpha(0xFFB0E2FFu, 0.085f));
    if (g % 100u < 7u && !view.hasProp(col, row)) drawIndoorDecal(view, g, x, y, kRoomNeon[roomIndex % 5]);
    view.drawWallShadow(col, row);
}

// The last room and the start room have fixed bases, and other plazas take kPlazaPaving by
// template. Odd cells are 3 % brighter. A cell holds either a neon strip, at offsets 2, 6, 10 and
// so on from the room corner, or a decal (about 10 in 100 cells without a prop), never both.
void drawNeonPlazaFloor(const TileView& view, int32_t col, int32_t row, int32_t roomIndex) {
    const TileMap& map = *view.map;
    const Room& room = map.rooms[static_cast<size_t>(roomIndex)];
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t g = hash3(col, row, static_cast<int32_t>(map.seed ^ 0xC1u));
    const Color base = room.kind == RoomLast    ? 0xFF221C2Eu
                       : room.kind == RoomStart ? 0xFF302A1Cu
                                                : kPlazaPaving[room.templateIndex % 5];
    const float odd = ((col + row) & 1) ? 0.03f : 0.0f;
    const Color c = scaleColor(base, 0.93f + 0.1f * h16(hash3(col, row, static_cast<int32_t>(map.seed))) + odd);
    fillRect(x, y, 40.0f, 40.0f, scaleColor(c, 0.74f));
    fillRect(x, y, 39.0f, 39.0f, c);
    const Color n = kRoomNeon[roomIndex % 5];
    if ((col - room.x) % 4 == 2 && (row - room.y) % 4 == 2) {
        // A neon strip set into the paving every fourth cell.
        fillRect(x + 6.0f, y + 19.0f, 28.0f, 2.0f,
                 withAlpha(n, 0.55f + 0.15f * std::sin(2.0f * view.clock + static_cast<float>(row + col))));
    } else if (g % 100u < 10u && !view.hasProp(col, row)) {
        drawPlazaDecal(view, g, x, y, n);
    }
    view.drawWallShadow(col, row);
}

// The phase is shifted per cell by a hash with a fixed seed of 5, so neighbouring puddles ripple
// out of step but look the same on every map. Three streaks alternate between two colours and sway
// sideways, then the slow-ground rims are drawn over them.
void drawNeonPuddle(const TileView& view, int32_t col, int32_t row) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    fillRect(x, y, 40.0f, 40.0f, 0xFF2C1E0Cu);
    const float v = 1.4f * view.clock + 6.28f * h16(hash3(col, row, 5));
    for (int32_t w = 0; w < 3; ++w) {
        const float fw = static_cast<float>(w);
        const Color c = withAlpha((w & 1) ? 0xFFCB3DFFu : 0xFFFFE835u, 0.24f + 0.14f * std::sin(fw + 1.3f * v));
        fillRect(x + 5.0f + 4.0f * fw + 5.0f * std::sin(2.0f * fw + 0.7f * v), y + 7.0f + 12.0f * fw, 16.0f, 2.0f, c);
    }
    drawSlowGroundRims(*view.map, col, row, withAlpha(0xFFFFE835u, 0.45f));
}

void drawNeonPit(const TileView& view, int32_t col, int32_t row) {
    drawPitCell(view, col, row, PitColors{0xFF0B0605u, 0xFF30201Cu, 0xFF2EB0FFu, 0xFF1C5F8Au});
}

// Scans the 3 x 3 block around the wall. An indoor neighbour ends the scan at once, through the
// inner break and the outer loop's !indoor test. Otherwise open cells are counted as streets (no
// room) or plazas. A wall touching only streets becomes a railing. A wall between a street and a
// plaza counts a plaza and is drawn as a solid block.
void drawNeonWall(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    // What the wall borders: an interior anywhere in its 3 x 3 block makes it indoor; otherwise a
    // wall that sees streets and no plaza is only a railing.
    bool indoor = false;
    int32_t streets = 0;
    int32_t plazas = 0;
    for (int32_t r = row - 1; r <= row + 1 && !indoor; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            if (!isOpenCell(map, c, r)) continue;
            const int32_t room = view.roomAt(c, r);
            if (isIndoorRoom(map, room)) {
                indoor = true;
                break;
            }
            if (room < 0)
                ++streets;
            else
                ++plazas;
        }
    }
    if (!indoor && plazas == 0 && streets > 0) {
        drawNeonRailing(view, col, row);
        return;
    }
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const uint32_t h = hash3(col, row, static_cast<int32_t>(map.seed ^ 0x77u));
    const Color base = scaleColor(indoor ? 0xFF57403Au : 0xFF372622u, 0.93f + 0.12f * h16(h));
    fillRect(x, y, 40.0f, 40.0f, base);
    // Faces toward the void are trimmed darker indoors (0.6) and brighter outdoors (1.55).
    const Color e = scaleColor(base, indoor ? 0.6f : 1.55f);
    if (map.tileAt(col, row - 1) == TileVoid) fillRect(x, y, 40.0f, 3.0f, e);
    if (map.tileAt(col, row + 1) == TileVoid) fillRect(x, y + 37.0f, 40.0f, 3.0f, e);
    if (map.tileAt(col - 1, row) == TileVoid) fillRect(x, y, 3.0f, 40.0f, e);
    if (map.tileAt(col + 1, row) == TileVoid) fillRect(x + 37.0f, y, 3.0f, 40.0f, e);
    const NeonWall wall{indoor, base, h};
    // Neon edges are drawn on the top, left and right only; the open side below gets the front
    // face instead, in the neon colour of the cell under the wall.
    drawNeonWallEdge(view, wall, col, row - 1, Rect{x, y, 40.0f, 2.5f}, Vec2{x + 20.0f, y - 6.0f});
    drawNeonWallEdge(view, wall, col - 1, row, Rect{x, y, 2.5f, 40.0f}, Vec2{x - 6.0f, y + 20.0f});
    drawNeonWallEdge(view, wall, col + 1, row, Rect{x + 37.5f, y, 2.5f, 40.0f}, Vec2{x + 46.0f, y + 20.0f});
    if (isOpenCell(map, col, row + 1)) drawNeonWallFront(view, wall, x, y, neonColorOf(view, col, row + 1));
}

// Draws a separate piece for each open neighbour: a tube with posts and a glow on even columns
// facing down, a tube with diagonal bracing facing up, and a single tube on either side.
void drawNeonRailing(const TileView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    // No block: the clear colour shows through between the tubes.
    const Color f = withAlpha(kStreetNeon, 0.8f + 0.2f * std::sin(0.5f * static_cast<float>(col + row) + 2.0f * view.clock));
    if (isOpenCell(map, col, row + 1)) {
        fillRect(x, y + 36.0f, 40.0f, 4.0f, 0xFF251A17u);
        for (int32_t i = 0; i < 3; ++i) fillRect(x + 5.0f + 14.0f * static_cast<float>(i), y + 24.0f, 2.0f, 13.0f, 0xFF54403Au);
        fillRect(x, y + 23.0f, 40.0f, 2.5f, f);
        if ((col & 1) == 0) view.addGlow(Vec2{x + 20.0f, y + 28.0f}, 34.0f, withAlpha(kStreetNeon, 0.1f));
    }
    if (isOpenCell(map, col, row - 1)) {
        fillRect(x, y, 40.0f, 2.5f, f);
        fillRect(x, y + 2.5f, 40.0f, 9.0f, 0xFF251A17u);
        for (int32_t i = 0; i < 5; ++i) {
            const float wx = x + 8.0f * static_cast<float>(i);
            drawLine(Vec2{wx, y + 11.5f}, Vec2{wx + 8.0f, y + 3.0f}, 1.2f, 0xFF402F2Au);
        }
        fillRect(x, y + 11.5f, 40.0f, 1.5f, 0xFF402F2Au);
    }
    if (isOpenCell(map, col + 1, row)) {
        fillRect(x + 36.0f, y, 4.0f, 40.0f, 0xFF251A17u);
        fillRect(x + 37.0f, y, 2.5f, 40.0f, f);
    }
    if (isOpenCell(map, col - 1, row)) {
        fillRect(x, y, 4.0f, 40.0f, 0xFF251A17u);
        fillRect(x + 0.5f, y, 2.5f, 40.0f, f);
    }
}
