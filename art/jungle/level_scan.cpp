// The level scan of the jungle art, run once per level on the first update: the worn trails that
// follow the corridors and meander into the rooms they join (a wear value per tile corner, read by
// the floor drawing), and the camp spot of the start room.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

// A camp cell passes only if all nine tiles of the 3x3 block centred on it are inside the map, are
// floor and hold no live prop; a block that reaches past the map's edge fails.
bool campCellQualifies(const TileMap& map, int32_t col, int32_t row) {
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            if (!map.inside(c, r) || map.tileAt(c, r) != TileFloor || livePropAt(map, c, r)) return false;
        }
    }
    return true;
}

}  // namespace

// Corridor i is paired with room i + 1, so counting stops at the first missing room or corridor,
// or at a room whose parent index is out of range. Example: with 4 rooms, 5 corridors and room 2
// having parent -1, i = 0 passes, i = 1 breaks, and 1 is returned.
int32_t trailCorridorCount(const TileMap& map) {
    const int32_t rooms = static_cast<int32_t>(map.rooms.size());
    const int32_t corridors = static_cast<int32_t>(map.corridors.size());
    int32_t i = 0;
    for (; i + 1 < rooms && i < corridors; ++i) {
        const int32_t parent = map.rooms[static_cast<size_t>(i + 1)].parent;
        if (parent < 0 || parent >= rooms) break;
    }
    return i;
}

std::vector<TrailSegment> trailSegments(const TileMap& map) {
    std::vector<TrailSegment> segments;
    const int32_t count = trailCorridorCount(map);
    segments.reserve(static_cast<size_t>(count) * 3);
    for (int32_t i = 0; i < count; ++i) {
        const Corridor& k = map.corridors[static_cast<size_t>(i)];
        const Room& room = map.rooms[static_cast<size_t>(i + 1)];
        const Vec2 parent = roomCentre(map.rooms[static_cast<size_t>(room.parent)]);
        const float x = static_cast<float>(k.x), y = static_cast<float>(k.y);
        const float w = static_cast<float>(k.w), h = static_cast<float>(k.h);
        // The corridor's centre line, run 60 units on into the rooms at both ends.
        TrailSegment line{};
        // A corridor wider than tall runs horizontally; a square one takes the vertical branch.
        // The thickness * 20 - 6 value gives 34 for a two-tile corridor.
        if (k.h < k.w) {
            line = {x * kCell - 60.0f, (y + h * 0.5f) * kCell, (x + w) * kCell + 60.0f, (y + h * 0.5f) * kCell,
                    h * 20.0f - 6.0f, 0.0f, 0.0f};
        } else {
            line = {(x + w * 0.5f) * kCell, y * kCell - 60.0f, (x + w * 0.5f) * kCell, (y + h) * kCell + 60.0f,
                    w * 20.0f - 6.0f, 0.0f, 0.0f};
        }
        segments.push_back(line);
        const Vec2 a{line.x0, line.y0};
        const Vec2 b{line.x1, line.y1};
        // The end point wins a tie.
        const bool startNearer = squaredDistance(a, parent) < squaredDistance(b, parent);
        const Vec2 toParent = startNearer ? a : b;
        const Vec2 toRoom = startNearer ? b : a;
        const float fi = static_cast<float>(i);
        segments.push_back({toParent.x, toParent.y, parent.x, parent.y, 15.0f, 9.0f, fi * 1.7f});
        const Vec2 centre = roomCentre(room);
        segments.push_back({toRoom.x, toRoom.y, centre.x, centre.y, 15.0f, 9.0f, fi * 2.3f + 1.0f});
    }
    return segments;
}

// Each segment's wear ramps linearly from 0 at a distance equal to its halfWidth up to 1 at 16
// units closer, and the strongest over all segments is kept. Example: halfWidth 15 at distance 3
// gives (15 - 3) / 16 = 0.75. Past either end the distance is to the end point, so trails get
// round caps.
float trailWear(const std::vector<TrailSegment>& segments, Vec2 p) {
    float best = 0.0f;
    for (const TrailSegment& s : segments) {
        const float ex0 = s.x1 - s.x0;
        const float ey0 = s.y1 - s.y0;
        const float len = std::sqrt(ex0 * ex0 + ey0 * ey0);
        // The negated test also skips a NaN length, so no division below uses a near-zero length.
        if (!(len >= 1.0f)) continue;
        const float ex = ex0 / len;
        const float ey = ey0 / len;
        const float t = (p.x - s.x0) * ex + (p.y - s.y0) * ey;
        float d;
        if (t <= 0.0f) {
            d = std::sqrt(squaredDistance(p, Vec2{s.x0, s.y0}));
        } else if (t >= len) {
            d = std::sqrt(squaredDistance(p, Vec2{s.x1, s.y1}));
        } else {
            // Side trails meander, straightening towards their ends.
            const float meander = std::sin(t * 0.02f + s.phase) * std::min(std::min(len - t, t) / 50.0f, 1.0f) * s.wobble;
            d = std::fabs((p.y - s.y0) * ex - (p.x - s.x0) * ey - meander);
        }
        best = std::max(best, std::clamp((s.halfWidth - d) / 16.0f, 0.0f, 1.0f));
    }
    return best;
}

void JungleArt::scanLinks(const TileMap& map) {
    scanned = true;
    const std::vector<TrailSegment> segments = trailSegments(map);

    // The grid holds tile corners, one more than the tiles along each axis; negative map sizes
    // clamp so the grid is at least 1x1.
    trailWidth = std::max(map.width, 0) + 1;
    trailHeight = std::max(map.height, 0) + 1;
    trailGrid.assign(static_cast<size_t>(trailWidth) * static_cast<size_t>(trailHeight), 0);
    if (!segments.empty()) {
        for (int32_t i = 0; i < trailHeight; ++i) {
            for (int32_t j = 0; j < trailWidth; ++j) {
                // Only corners of floor are ever drawn worn.
                if (map.tileAt(j - 1, i - 1) != TileFloor && map.tileAt(j, i - 1) != TileFloor &&
                    map.tileAt(j - 1, i) != TileFloor && map.tileAt(j, i) != TileFloor)
                    continue;
                const float wear = trailWear(segments, Vec2{cellEdge(j), cellEdge(i)});
                trailGrid[static_cast<size_t>(j) + static_cast<size_t>(i) * static_cast<size_t>(trailWidth)] =
                    static_cast<uint8_t>(wear * 255.0f);
            }
        }
    }

    // Every start room is tried; candidates go in order, both corners at row y + h - 3 first, then
    // both at row y + 2, each two tiles in from the side walls, and the first to pass both tests
    // is taken.
    for (const Room& r : map.rooms) {
        if (r.kind != RoomStart) continue;
        const int32_t candidates[4][2] = {
            {r.x + 2, r.y + r.h - 3}, {r.x + r.w - 3, r.y + r.h - 3}, {r.x + 2, r.y + 2}, {r.x + r.w - 3, r.y + 2}};
        for (const auto& cell : candidates) {
            if (!campCellQualifies(map, cell[0], cell[1])) continue;
            const Vec2 spot = cellCentre(cell[0], cell[1]);
            // Keep the fire clear of the supply terminal.
            if (map.hasTerminal && squaredDistance(spot, map.terminalPos) < 140.0f * 140.0f) continue;
            hasCamp = true;
            campX = spot.x;
            campY = spot.y;
            break;
        }
    }
}

// Outside the corner grid, or when the grid holds fewer entries than its width and height imply,
// wear reads as 0.
float JungleArt::trailAt(int32_t col, int32_t row) const {
    if (col < 0 || row < 0 || col >= trailWidth || row >= trailHeight) return 0.0f;
    const size_t index = static_cast<size_t>(col) + static_cast<size_t>(row) * static_cast<size_t>(trailWidth);
    return index < trailGrid.size() ? static_cast<float>(trailGrid[index]) / 255.0f : 0.0f;
}

// Only corridors that received trails are searched, in index order; the first containing the tile
// decides: true for a horizontal corridor, false for a vertical or square one. A tile in none of
// them gives false.
bool trailRunsAcross(const TileMap& map, int32_t col, int32_t row) {
    const int32_t count = trailCorridorCount(map);
    for (int32_t i = 0; i < count; ++i) {
        const Corridor& k = map.corridors[static_cast<size_t>(i)];
        if (col >= k.x && col < k.x + k.w && row >= k.y && row < k.y + k.h) return k.w > k.h;
    }
    return false;
}

}  // namespace art::jungle
