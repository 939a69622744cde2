// The station's floors: walkways in the corridors (a dark grated channel down the middle, guide
// lights that pulse along it, ribs and door thresholds) and riveted deck plates in the rooms,
// tinted by room kind and template, with floor lamps, deck clutter and striped doorways.
#include <algorithm>
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

constexpr Color kCorridorDeck = 0xFF372D27u;
constexpr Color kChannel = 0xFF130E0Bu;
constexpr Color kGrating = 0xFF4A3D35u;
constexpr Color kRail = 0xFF66544Au;
constexpr Color kRib = 0xFF56473Eu;
constexpr Color kRibEdge = 0xFF79695Eu;
constexpr Color kThreshold = 0xFF191411u;
constexpr Color kLampLight = 0xFFFFE15Cu;
constexpr Color kStripe = 0xFF2FB5E5u;
constexpr Color kStripeDark = 0xFF1C1715u;
constexpr Color kMainDecks[5] = {0xFF3D322Cu, 0xFF2F312Eu, 0xFF473B34u, 0xFF302C2Au, 0xFF37342Au};

bool walkableRoomCell(const ArtView& view, int32_t col, int32_t row) {
    return view.map->inside(col, row) && isWalkable(view.map->tileAt(col, row)) && view.roomAt(col, row) >= 0;
}

bool corridorCell(const ArtView& view, int32_t col, int32_t row) {
    return view.map->inside(col, row) && isWalkable(view.map->tileAt(col, row)) && view.roomAt(col, row) < 0;
}

// Draws the bands of one corridor tile given across the whole corridor: a band [a0, a1] across
// and [l0, l1] along lands on this tile only where it overlaps the tile's across span [b, b + 40],
// so a band centred on a corridor of even width is split between the two middle tiles.
class CorridorStrips {
public:
    CorridorStrips(float x, float y, bool vertical, int32_t across) : x_(x), y_(y), vertical_(vertical) {
        begin_ = 40.0f * static_cast<float>(across);
    }
    void strip(float a0, float a1, float l0, float l1, Color c) const {
        const float lo = std::max(a0, begin_);
        const float hi = std::min(a1, begin_ + 40.0f);
        if (lo >= hi) return;
        if (vertical_)
            fillRect(x_ + (lo - begin_), y_ + l0, hi - lo, l1 - l0, c);
        else
            fillRect(x_ + l0, y_ + (lo - begin_), l1 - l0, hi - lo, c);
    }
    void full(float a0, float a1, Color c) const { strip(a0, a1, 0.0f, 40.0f, c); }

private:
    float x_;
    float y_;
    bool vertical_;
    float begin_;
};

}  // namespace

namespace station {

// Scans the corridor rectangles in order and returns the first that holds the cell, giving its
// orientation, the cell's index across the corridor, the corridor's width in tiles and the cell's
// along position; found stays false when no corridor holds the cell. The scan stops at the first
// corridor with no matching room, so a later corridor is never looked at.
CorridorFrame corridorFrame(const TileMap& map, int32_t col, int32_t row) {
    CorridorFrame frame;
    const size_t corridors = map.corridors.size();
    const size_t rooms = map.rooms.size();
    for (size_t k = 0; k < corridors; ++k) {
        // Corridor k was cut with room k + 1; one without its room says nothing.
        if (k + 1 >= rooms) return frame;
        const Corridor& c = map.corridors[k];
        // Half-open bounds: a corridor at x = 4 with w = 2 holds columns 4 and 5 only.
        if (col < c.x || col >= c.x + c.w || row < c.y || row >= c.y + c.h) continue;
        // A parent index that is negative or past the room list also gives an unfound frame.
        const int32_t parent = map.rooms[k + 1].parent;
        if (parent < 0 || static_cast<size_t>(parent) >= rooms) return frame;
        const Room& p = map.rooms[static_cast<size_t>(parent)];
        // Sharing columns with its parent room, the corridor leaves it through the top or bottom.
        frame.found = true;
        // Example: parent x = 2, w = 5 covers columns 2 to 6 and corridor x = 4, w = 2 covers 4 to
        // 5; 4 < 7 and 2 < 6 hold, so the corridor is vertical. With no shared column it is
        // horizontal.
        frame.vertical = c.x < p.x + p.w && p.x < c.x + c.w;
        if (frame.vertical) {
            // along is the absolute row or column, not an offset into the corridor, so rib spacing
            // and the guide light pulse line up with the map.
            frame.across = col - c.x;
            frame.count = c.w;
            frame.along = row;
        } else {
            frame.across = row - c.y;
            frame.count = c.h;
            frame.along = col;
        }
        return frame;
    }
    return frame;
}

}  // namespace station

// A room id picks the room floor; any other cell, including an id past the room list, gets the
// corridor floor.
void StationArt::drawFloor(const ArtView& view, int32_t col, int32_t row) {
    const int32_t room = view.roomAt(col, row);
    // A room number past the room list (a map whose grids disagree) reads as no room rather
    // than past the end of the list.
    if (room < 0 || static_cast<size_t>(room) >= view.map->rooms.size())
        drawCorridorFloor(view, col, row);
    else
        drawRoomFloor(view, view.map->rooms[static_cast<size_t>(room)], col, row);
    // Drawn after either floor so the wall shadow lies on top of it.
    view.drawWallShadow(col, row);
}

void StationArt::drawCorridorFloor(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // The hash3 factor gives each tile its own slight brightness that stays the same from frame to
    // frame.
    const Color base = scaleColor(kCorridorDeck, 0.95f + 0.07f * u16(hash3(col, row, static_cast<int32_t>(map.seed))));
    fillRect(x, y, 40.0f, 40.0f, base);
    const CorridorFrame f = corridorFrame(map, col, row);
    // A walkable non-room cell that lies in no known corridor keeps only the plain deck.
    if (!f.found) return;

    // All bands are placed in corridor-wide units: width spans every tile across, c is its centre,
    // and s is this tile's start along the corridor.
    const float width = 40.0f * static_cast<float>(f.count);
    const float c = width / 2.0f;
    const float s = 40.0f * static_cast<float>(f.along);
    const CorridorStrips strips(x, y, f.vertical, f.across);
    // A thin darker seam at the start of each tile along, over the full width.
    strips.strip(0.0f, width, 0.0f, 1.5f, scaleColor(base, 0.6f));
    // The channel is 24 units wide about the centre. Eight grating slats per tile, one every 5
    // units, are each 2 long and inset 1 unit inside the channel.
    strips.full(c - 12.0f, c + 12.0f, kChannel);
    for (int32_t m = 0; m < 8; ++m) {
        const float l = 5.0f * static_cast<float>(m);
        strips.strip(c - 11.0f, c + 11.0f, l + 1.5f, l + 3.5f, kGrating);
    }
    // Rails 2 units wide overlap the channel edges by 1, so they sit just outside the grating.
    strips.full(c - 13.0f, c - 11.0f, kRail);
    strips.full(c + 11.0f, c + 13.0f, kRail);
    // A sharp pulse about 571 units long that runs toward growing x or y at about 291 units a
    // second, whichever way the corridor was cut.
    for (int32_t m = 0; m < 2; ++m) {
        const float fm = static_cast<float>(m);
        // The phase is taken at each light's centre along the corridor (10 and 30 into the tile),
        // so lights on successive tiles sample the wave in order. The power of 14 narrows each
        // sine peak to a short bright stretch, and alpha runs from 0.28 to 0.88.
        const float wave = 0.5f + 0.5f * std::sin(0.011f * (s + 20.0f * fm + 10.0f) - 3.2f * view.clock);
        const Color light = withAlpha(kLampLight, 0.28f + 0.6f * std::pow(wave, 14.0f));
        // Each pair of guide lights sits 16 to 18 units either side of the centre, outside the
        // rails.
        strips.strip(c - 18.0f, c - 16.0f, 20.0f * fm + 3.0f, 20.0f * fm + 17.0f, light);
        strips.strip(c + 16.0f, c + 18.0f, 20.0f * fm + 3.0f, 20.0f * fm + 17.0f, light);
    }
    // Shading darkens the first tile across on its outer edge and the last tile on its far edge. A
    // one-tile corridor has across 0 and count 1, so it gets both.
    const Color dark = withAlpha(kBlack, 0.35f);
    const Color clear = withAlpha(kBlack, 0.0f);
    if (f.across == 0) {
        if (f.vertical)
            fillRectGradientH(x, y, 12.0f, 40.0f, dark, clear);
        else
            fillRectGradientV(x, y, 40.0f, 12.0f, dark, clear);
    }
    if (f.across == f.count - 1) {
        if (f.vertical)
            fillRectGradientH(x + 28.0f, y, 12.0f, 40.0f, clear, dark);
        else
            fillRectGradientV(x, y + 28.0f, 40.0f, 12.0f, clear, dark);
    }
    // Ribs fall on every even along index, so every other tile gets one across the full width.
    if ((f.along & 1) == 0) {
        strips.strip(0.0f, width, 0.0f, 4.0f, kRib);
        strips.strip(0.0f, width, 0.0f, 1.0f, kRibEdge);
    }
    // Door thresholds where the corridor meets a room.
    const int32_t stepCol = f.vertical ? 0 : 1;
    const int32_t stepRow = f.vertical ? 1 : 0;
    // A room cell just before the tile along the corridor (above or left) puts a threshold on the
    // tile's near edge. A room cell just after it (below or right) puts one on the far edge.
    if (walkableRoomCell(view, col - stepCol, row - stepRow)) {
        if (f.vertical) {
            fillRect(x, y, 40.0f, 5.0f, kThreshold);
            fillRect(x, y + 5.0f, 40.0f, 1.0f, kRibEdge);
        } else {
            fillRect(x, y, 5.0f, 40.0f, kThreshold);
            fillRect(x + 5.0f, y, 1.0f, 40.0f, kRibEdge);
        }
    }
    if (walkableRoomCell(view, col + stepCol, row + stepRow)) {
        if (f.vertical) {
            fillRect(x, y + 35.0f, 40.0f, 5.0f, kThreshold);
            fillRect(x, y + 34.0f, 40.0f, 1.0f, kRibEdge);
        } else {
            fillRect(x + 35.0f, y, 5.0f, 40.0f, kThreshold);
            fillRect(x + 34.0f, y, 1.0f, 40.0f, kRibEdge);
        }
    }
}

void StationArt::drawRoomFloor(const ArtView& view, const Room& room, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = tileX(col);
    const float y = tileX(row);
    // The per-cell hash drives the panel pulse, the clutter choice and where the clutter sits.
    const uint32_t h = cellHash(col, row, map.seed, 0xDEu);
    // Offsets from the room's corner, so stripes, checkers and lamps line up with the room and not
    // the map.
    const int32_t dx = col - room.x;
    const int32_t dy = row - room.y;

    Color deck = 0;
    int32_t pattern = 0;
    // Start, side, secret and last rooms have fixed decks. Other kinds take their deck from
    // kMainDecks, and their pattern is the template index. Index 0 or any index above 4 adds no
    // pattern, while 1 and 2 repeat the side and secret looks.
    switch (room.kind) {
    case RoomStart:
        deck = 0xFF43352Au;
        break;
    case RoomSide:
        deck = 0xFF2A3539u;
        pattern = 1;
        break;
    case RoomSecret:
        deck = 0xFF39272Eu;
        pattern = 2;
        break;
    case RoomLast:
        deck = 0xFF292633u;
        break;
    default:
        deck = kMainDecks[room.templateIndex % 5u];
        pattern = room.templateIndex;
        break;
    }
    // Cells with an odd col + row are 0.025 brighter, a faint checker over the hash variation.
    const float odd = ((col + row) & 1) != 0 ? 0.025f : 0.0f;
    const Color g = scaleColor(deck, 0.93f + 0.09f * u16(hash3(col, row, static_cast<int32_t>(map.seed))) + odd);
    // The darker full tile under a 38-unit plate leaves a 1-unit seam round every plate.
    fillRect(x, y, 40.0f, 40.0f, scaleColor(g, 0.62f));
    fillRect(x + 1.0f, y + 1.0f, 38.0f, 38.0f, g);

    fillRect(x + 1.0f, y + 1.0f, 38.0f, 1.5f, scaleColor(g, 1.2f));
    if (pattern == 3) {
        // A checkerboard of rivets and inset slatted panels, one panel in five pulsing.
        if (((dx + dy) & 1) != 0) {
            fillRect(x + 4.0f, y + 4.0f, 2.0f, 2.0f, scaleColor(g, 0.7f));
            fillRect(x + 34.0f, y + 34.0f, 2.0f, 2.0f, scaleColor(g, 0.7f));
        } else {
            fillRect(x + 6.0f, y + 6.0f, 28.0f, 28.0f, scaleColor(g, 0.55f));
            // h % 5 == 0 picks one panel in five, and its pulse phase comes from h % 9 so panels
            // do not pulse together.
            if (h % 5u == 0)
                fillRect(x + 6.0f, y + 6.0f, 28.0f, 28.0f,
                         withAlpha(0xFF3D8AFFu, 0.07f + 0.04f * std::sin(static_cast<float>(h % 9u) + 2.0f * view.clock)));
            for (int32_t m = 0; m < 6; ++m)
                fillRect(x + 7.0f, y + 8.0f + 4.4f * static_cast<float>(m), 26.0f, 1.6f, scaleColor(g, 0.78f));
        }
    } else {
        // The left highlight and the top highlight together make a bevel.
        fillRect(x + 1.0f, y + 1.0f, 1.5f, 38.0f, scaleColor(g, 1.1f));
        const Color rivet = scaleColor(g, 0.7f);
        fillRect(x + 4.0f, y + 4.0f, 2.0f, 2.0f, rivet);
        fillRect(x + 34.0f, y + 4.0f, 2.0f, 2.0f, rivet);
        fillRect(x + 4.0f, y + 34.0f, 2.0f, 2.0f, rivet);
        fillRect(x + 34.0f, y + 34.0f, 2.0f, 2.0f, rivet);
        if (pattern == 1) {
            // Side rooms get a stripe down every fifth column, starting two columns in. Every
            // other row of it also carries a faint arrow.
            if (dx % 5 == 2) {
                fillRect(x + 17.0f, y, 6.0f, 40.0f, withAlpha(kStripe, 0.16f));
                if ((dy & 1) == 0)
                    fillTriangle(Vec2{x + 14.0f, y + 26.0f}, Vec2{x + 26.0f, y + 26.0f}, Vec2{x + 20.0f, y + 16.0f},
                                 withAlpha(kStripe, 0.14f));
            }
        } else if (pattern == 2) {
            fillRect(x + 1.0f, y + 38.0f, 38.0f, 1.0f, withAlpha(kLampLight, 0.14f));
        } else if (pattern == 4) {
            for (int32_t m = 0; m < 3; ++m)
                fillRect(x + 9.0f, y + 11.0f + 8.0f * static_cast<float>(m), 22.0f, 2.5f, scaleColor(g, 0.8f));
        }
    }

    // A floor lamp goes wherever both offsets are 2 modulo 4, for example (2, 2), (2, 6) and (6,
    // 2). Lamp cells get no clutter.
    if (dx % 4 == 2 && dy % 4 == 2) {
        fillRect(x + 12.0f, y + 18.0f, 16.0f, 4.0f, 0xFF1E1814u);
        fillRect(x + 13.0f, y + 19.0f, 14.0f, 2.0f, withAlpha(kLampLight, 0.55f));
        view.addGlow(Vec2{x + 20.0f, y + 20.0f}, 36.0f, withAlpha(kLampLight, 0.07f));
    } else if (h % 100u < 14u && map.propAt(col, row) < 0) {
        // Separate hash bits place the clutter centre 10 to 29 units into the tile on each axis,
        // and bits from 20 up pick one of six kinds.
        const float cx = x + 10.0f + static_cast<float>((h >> 8) % 20u);
        const float cy = y + 10.0f + static_cast<float>((h >> 14) % 20u);
        switch ((h >> 20) % 6u) {
        case 0:  // floor vent
            fillRect(cx - 9.0f, cy - 6.0f, 18.0f, 12.0f, 0xFF181310u);
            for (int32_t m = 0; m < 4; ++m)
                fillRect(cx - 7.0f, cy - 4.0f + 3.0f * static_cast<float>(m), 14.0f, 1.2f, kRail);
            // Only a third of vents, chosen by other hash bits, also emit steam.
            if ((h >> 4) % 3u == 0) view.addSteamVent(Vec2{cx, cy});
            break;
        case 1:  // hatch, at fixed offsets in the tile
            fillRect(x + 7.0f, y + 7.0f, 26.0f, 26.0f, scaleColor(g, 0.7f));
            fillRect(x + 8.0f, y + 8.0f, 24.0f, 24.0f, scaleColor(g, 1.06f));
            fillRect(x + 15.0f, y + 18.0f, 10.0f, 2.0f, scaleColor(g, 0.6f));
            fillRect(x + 8.0f, y + 8.0f, 4.0f, 4.0f, withAlpha(kStripe, 0.45f));
            fillRect(x + 28.0f, y + 28.0f, 4.0f, 4.0f, withAlpha(kStripe, 0.45f));
            break;
        case 2:  // cable across the tile
            drawLine(Vec2{x, cy - 3.0f}, Vec2{cx, cy + 2.0f}, 2.0f, 0xFF201A16u);
            drawLine(Vec2{cx, cy + 2.0f}, Vec2{x + 40.0f, cy - 1.0f}, 2.0f, 0xFF201A16u);
            fillRect(cx - 3.0f, cy - 1.0f, 6.0f, 5.0f, 0xFF5F5046u);
            break;
        case 3:  // scuff marks
            drawLine(Vec2{cx - 9.0f, cy - 2.0f}, Vec2{cx + 7.0f, cy + 1.0f}, 1.2f, withAlpha(kBlack, 0.22f));
            drawLine(Vec2{cx - 6.0f, cy + 3.0f}, Vec2{cx + 9.0f, cy + 5.0f}, 1.0f, withAlpha(kBlack, 0.18f));
            break;
        case 4:  // coolant stain
            fillCircle(Vec2{cx, cy}, 6.0f, withAlpha(0xFFFFE62Fu, 0.1f));
            fillCircle(Vec2{cx + 5.0f, cy + 3.0f}, 3.5f, withAlpha(0xFFFFE62Fu, 0.1f));
            break;
        default:  // deck marking
            fillTriangle(Vec2{cx - 6.0f, cy + 4.0f}, Vec2{cx + 6.0f, cy + 4.0f}, Vec2{cx, cy - 5.0f},
                         withAlpha(0xFFE8D6C9u, 0.12f));
            break;
        }
    }

    // Striped doorways onto the corridors.
    if (corridorCell(view, col - 1, row)) drawHazardStripes(x, y, 6.0f, 40.0f, 0.5f);
    // A room cell with corridor cells on several sides gets a striped band on each of those sides.
    if (corridorCell(view, col + 1, row)) drawHazardStripes(x + 34.0f, y, 6.0f, 40.0f, 0.5f);
    if (corridorCell(view, col, row - 1)) drawHazardStripes(x, y, 40.0f, 6.0f, 0.5f);
    if (corridorCell(view, col, row + 1)) drawHazardStripes(x, y + 34.0f, 40.0f, 6.0f, 0.5f);
}

// Fills the band in the stripe colour, then lays dark diagonal quads over it.
void StationArt::drawHazardStripes(float x, float y, float w, float h, float alpha) {
    fillRect(x, y, w, h, withAlpha(kStripe, alpha));
    const Color dark = withAlpha(kStripeDark, alpha);
    // Stripes 4 units wide every 8, leaning 45 degrees; those cut by the band's ends narrow
    // (their corners are clamped to the band).
    if (w >= h) {
        auto c = [&](float v) { return std::clamp(v, x, x + w); };
        // Starting at floor((x - h) / 8) * 8 includes stripes that begin before the band but lean
        // into it, and keeps the stripes on a grid of multiples of 8 so touching bands line up.
        // Example: x = 0, h = 6 starts at s = -8. Its quad clamps to a bottom edge of 0 to 0 and a
        // top edge of 0 to 2, leaving a sliver.
        for (float s = std::floor((x - h) / 8.0f) * 8.0f; s < x + w; s += 8.0f)
            fillQuad(Vec2{c(s), y + h}, Vec2{c(s + 4.0f), y + h}, Vec2{c(s + h + 4.0f), y}, Vec2{c(s + h), y}, dark);
    } else {
        // Vertical bands mirror this, running the stripes along y and clamping to the band's
        // height.
        auto c = [&](float v) { return std::clamp(v, y, y + h); };
        for (float s = std::floor((y - w) / 8.0f) * 8.0f; s < y + h; s += 8.0f)
            fillQuad(Vec2{x, c(s)}, Vec2{x, c(s + 4.0f)}, Vec2{x + w, c(s + w + 4.0f)}, Vec2{x + w, c(s + w)}, dark);
    }
}

}  // namespace art
