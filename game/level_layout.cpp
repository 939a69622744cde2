// Where the rooms of a level go and how straight corridors join them. Every draw below, its
// order and every bound is part of the level: the client regenerates online levels and must
// match the server's map hash.
#include <algorithm>

#include "game/level_generator.h"

namespace {

// The values match attachRoom's direction codes. With no west, the layout only ever grows
// eastward, northward or southward.
constexpr int32_t kEast = 0;
constexpr int32_t kNorth = 1;
constexpr int32_t kSouth = 2;

// Rectangles share at least one cell.
bool overlaps(int32_t ax, int32_t ay, int32_t aw, int32_t ah, int32_t bx, int32_t by, int32_t bw, int32_t bh) {
    // Rectangles are half-open: a box at x = 0 with w = 5 and one at x = 5 touch but do not
    // overlap.
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

}  // namespace

// Up to 10 tries. The position draw happens every try, and the corridor draw only once the
// room-spacing checks pass, so the number of values drawn varies with crowding.
int32_t attachRoom(LevelGenerator& gen, int32_t parent, int32_t direction, int32_t w, int32_t h, int32_t length,
                   uint8_t kind) {
    // A copy: appending the new room may move the list.
    const Room p = gen.rooms[static_cast<size_t>(parent)];
    // One past the parent's right column and bottom row.
    const int32_t pR = p.x + p.w;
    const int32_t pB = p.y + p.h;

    for (int attempt = 0; attempt < 10; ++attempt) {
        int32_t nx;
        int32_t ny;
        if (direction == kEast) {
            nx = pR + length;
            // Example: parent y = 0, h = 10 and new h = 14 give ny from -9 to 5. Either end shares
            // exactly rows 0 to 4 with the parent.
            ny = gen.rng.nextInt(p.y - h + 5, pB - 5);  // the rooms share at least 5 rows
        } else {
            nx = gen.rng.nextInt(p.x - w + 5, pR - 5);
            // A north room's bottom edge lies length rows above the parent's top, and a south room
            // starts length rows below its bottom.
            ny = direction == kNorth ? p.y - h - length : pB + length;
        }

        // Rooms keep 3 cells apart, and 2 from every corridor.
        bool clear = true;
        for (const Room& r : gen.rooms) {
            // The parent is checked too. It passes because every caller passes a length of at
            // least 3, which is the gap between the two rooms.
            if (overlaps(nx - 3, ny - 3, w + 6, h + 6, r.x, r.y, r.w, r.h)) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;
        for (const Corridor& c : gen.corridors) {
            if (overlaps(nx - 2, ny - 2, w + 4, h + 4, c.x, c.y, c.w, c.h)) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;

        Corridor corridor;
        Door parentDoor;
        Door newDoor;
        const int32_t newIndex = static_cast<int32_t>(gen.rooms.size());
        if (direction == kEast) {
            // The corridor's middle row avoids the first and last shared rows, so all three rows
            // of the corridor fit the shared span. Example: shared rows 0 to 4 give cy from 1 to
            // 3.
            const int32_t cy = gen.rng.nextInt(std::max(p.y, ny) + 1, std::min(pB, ny + h) - 2);
            corridor = {pR, cy - 1, length, 3};
            // Doors sit on each room's edge cell at the corridor's ends. The corridor fills
            // columns pR to nx - 1 exactly.
            parentDoor = {parent, pR - 1, cy};
            newDoor = {newIndex, nx, cy};
        } else {
            const int32_t cx = gen.rng.nextInt(std::max(p.x, nx) + 1, std::min(pR, nx + w) - 2);
            if (direction == kNorth) {
                corridor = {cx - 1, ny + h, 3, length};
                parentDoor = {parent, cx, p.y};
                newDoor = {newIndex, cx, ny + h - 1};
            } else {
                corridor = {cx - 1, pB, 3, length};
                parentDoor = {parent, cx, pB - 1};
                newDoor = {newIndex, cx, ny};
            }
        }

        // The corridor keeps one cell away from every other corridor and every room but its parent.
        const int32_t gx = corridor.x - 1;
        const int32_t gy = corridor.y - 1;
        const int32_t gw = corridor.w + 2;
        const int32_t gh = corridor.h + 2;
        for (const Corridor& c : gen.corridors) {
            if (overlaps(gx, gy, gw, gh, c.x, c.y, c.w, c.h)) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;
        for (size_t i = 0; i < gen.rooms.size(); ++i) {
            if (static_cast<int32_t>(i) == parent) continue;
            const Room& r = gen.rooms[i];
            if (overlaps(gx, gy, gw, gh, r.x, r.y, r.w, r.h)) {
                clear = false;
                break;
            }
        }
        if (!clear) continue;

        Room room;
        room.x = nx;
        room.y = ny;
        room.w = w;
        room.h = h;
        room.kind = kind;
        // Template and darkness are decided in buildTileMap. pathIndex stays -1 unless planLayout
        // sets it for a path room.
        room.templateIndex = 0;
        room.pathIndex = -1;
        room.parent = parent;
        room.progress = 0.0f;
        room.dark = 0;
        room.entryCol = newDoor.col;
        room.entryRow = newDoor.row;
        gen.rooms.push_back(room);
        gen.corridors.push_back(corridor);
        // The parent's door is pushed before the new room's, and the room, corridor and doors are
        // only appended once every check has passed.
        gen.doors.push_back(parentDoor);
        gen.doors.push_back(newDoor);
        return newIndex;
    }
    return -1;
}

bool planLayout(LevelGenerator& gen, bool relaxed) {
    // Capped before the addition, so that any level a caller passes stays in range.
    const int32_t mainCount = gen.level < 1 ? 5 : std::min(gen.level, 6) + 4;

    // The start room is fixed at 12x10 at the origin, and its entry is its centre cell, where the
    // first save point goes.
    Room start;
    start.x = 0;
    start.y = 0;
    start.w = 12;
    start.h = 10;
    start.kind = RoomStart;
    start.pathIndex = 0;
    start.parent = -1;
    start.entryCol = 6;
    start.entryRow = 5;
    gen.rooms.push_back(start);
    gen.mainPath.push_back(0);

    // Turns carry over from room to room so the path cannot coil back on itself.
    int32_t previousDirection = kEast;
    int32_t turnsInARow = 0;
    for (int32_t j = 1; j < mainCount; ++j) {
        const bool last = j == mainCount - 1;
        int32_t w = 26;
        int32_t h = 22;
        // Every room but the last draws a width of 14 to 22 and a height of 12 to 18. The last
        // room is fixed at 26x22 and draws nothing.
        if (!last) {
            const uint32_t rw = gen.rng.next();
            w = 14 + static_cast<int32_t>(rw % 9u);
            const uint32_t rh = gen.rng.next();
            h = 12 + static_cast<int32_t>(rh % 7u);
        }
        const uint8_t kind = last ? RoomLast : RoomMain;

        int32_t placed = -1;
        for (int32_t k = 0; k < 8 && placed < 0; ++k) {
            // Both values are drawn on every try, even when r1 goes unused.
            const uint32_t r1 = gen.rng.next();
            const uint32_t r2 = gen.rng.next();
            int32_t direction = kEast;
            // Turns are only allowed on the first four tries, from path room 2 on, and before two
            // turns in a row. Tries 4 to 7 always go east.
            if (!relaxed && turnsInARow < 2 && !last && j >= 2 && k < 4) {
                const uint32_t t = r1 % 100u;
                if (t < 20u) {
                    // 20% north and 20% south. A turn straight after the opposite turn goes east
                    // instead.
                    direction = previousDirection == kSouth ? kEast : kNorth;
                } else if (t < 40u) {
                    direction = previousDirection == kNorth ? kEast : kSouth;
                }
            }
            // A corridor length of 3 to 6.
            const int32_t length = static_cast<int32_t>(r2 & 3u) + 3;
            placed = attachRoom(gen, gen.mainPath.back(), direction, w, h, length, kind);
            if (placed >= 0) {
                previousDirection = direction;
                turnsInARow = direction == kEast ? 0 : turnsInARow + 1;
            }
        }
        // One main room that fits nowhere fails the whole attempt.
        if (placed < 0) return false;

        Room& room = gen.rooms[static_cast<size_t>(placed)];
        room.pathIndex = j;
        // The divisor is fixed at 9, so only a 10-room path reaches 1.0. With 5 rooms the last
        // reaches 4/9.
        room.progress = static_cast<float>(j) / 9.0f;
        gen.mainPath.push_back(placed);
    }
    gen.lastRoom = gen.mainPath.back();

    // 5 to 7 main rooms allow one side room, and 8 to 10 allow two.
    const int32_t maxSideRooms = std::max(1, mainCount / 4);
    int32_t sideRooms = 0;
    for (int32_t j = 1; j <= mainCount - 2 && sideRooms < maxSideRooms; ++j) {
        const uint32_t roll = gen.rng.next();
        // Once this roll passes, the four further draws happen whether or not the room fits.
        if (roll % 100u >= 40u) continue;
        const uint32_t rs = gen.rng.next();
        const uint32_t s = rs % 100u;
        const uint32_t rw = gen.rng.next();
        const int32_t w = 9 + static_cast<int32_t>(rw % 3u);
        const uint32_t rh = gen.rng.next();
        const int32_t h = 8 + static_cast<int32_t>(rh % 3u);
        const uint32_t rl = gen.rng.next();
        const int32_t length = static_cast<int32_t>(rl & 1u) + 3;

        const int32_t host = gen.mainPath[static_cast<size_t>(j)];
        const int32_t direction = s >= 50u ? kSouth : kNorth;
        int32_t placed = attachRoom(gen, host, direction, w, h, length, RoomSide);
        // The other side is tried with the same size and length. A side room inherits its host's
        // progress and keeps pathIndex -1.
        if (placed < 0) placed = attachRoom(gen, host, direction == kSouth ? kNorth : kSouth, w, h, length, RoomSide);
        if (placed >= 0) {
            gen.rooms[static_cast<size_t>(placed)].progress = gen.rooms[static_cast<size_t>(host)].progress;
            ++sideRooms;
        }
    }

    if (!gen.options.alwaysSecret) {
        // neverSecret skips the roll without drawing, which changes the stream compared with a
        // roll that fails.
        if (gen.options.neverSecret) return true;
        const uint32_t roll = gen.rng.next();
        if (roll % 100u >= 20u) return true;
    }
    for (int tries = 0; tries < 12 && gen.secretRoom < 0; ++tries) {
        int32_t idx = 2;
        if (mainCount >= 6) {
            const uint32_t ri = gen.rng.next();
            // The host index is 2 to mainCount - 3. With 5 main rooms it is fixed at 2 and drawn
            // no value.
            idx = 2 + static_cast<int32_t>(ri % static_cast<uint32_t>(mainCount - 4));
        }
        const uint32_t ra = gen.rng.next();
        const int32_t direction = ra % 100u >= 50u ? kSouth : kNorth;
        const uint32_t rb = gen.rng.next();
        const int32_t length = 6 + static_cast<int32_t>(rb % 3u);
        const int32_t host = gen.mainPath[static_cast<size_t>(idx)];
        const int32_t placed = attachRoom(gen, host, direction, 22, 20, length, RoomSecret);
        if (placed >= 0) {
            gen.rooms[static_cast<size_t>(placed)].progress = gen.rooms[static_cast<size_t>(host)].progress;
            gen.secretRoom = placed;
        }
    }
    // Only a required secret room that fits nowhere fails the attempt, and a relaxed attempt
    // accepts the layout without it.
    if (gen.secretRoom < 0 && gen.options.alwaysSecret) return relaxed;
    return true;
}
