// The generator's entry and the turning of a planned layout into a map with its objects. It
// draws from the attempt's generator where the layout stopped; the order of the steps below and
// of the draws inside them decides the level, on the client as on the server.
#include "game/level_generator.h"

#include <algorithm>

namespace {

// Mines closer than this to a room's entry would greet the player at the door.
constexpr float kMineEntryClearance = 180.0f;

// World coordinate of a cell's centre along one axis: cell 2 maps to 2.5 tile sizes, and cell 0 to
// half a tile.
float cellCentre(int32_t cell) { return (static_cast<float>(cell) + 0.5f) * kTileSizeF; }

// Holds references to the generator, the map being built and its reservation grid. Every helper
// therefore draws from the same random stream and sees the same reservations. It lives only inside
// buildTileMap.
struct MapBuilder {
    LevelGenerator& gen;
    TileMap& map;
    ReservationGrid& reservation;

    // Draws one value and picks a column from the second to the second-to-last of the room. For a
    // room with x = 10 and w = 14 that is 11 through 22.
    int32_t columnAcross(const Room& room) { return gen.rng.nextInt(room.x + 1, room.x + room.w - 2); }

    // A free floor cell for a fixture on the room's top row (terminal, closets).
    bool fixtureCellFree(int32_t col, int32_t row) const {
        // Outside cells already read as reserved. Because of the short-circuit, tileAt and propAt
        // are only read for cells on the map.
        return reservation.at(col, row) == ReservationGrid::kFree && map.inside(col, row) &&
               map.tileAt(col, row) == TileFloor && map.propAt(col, row) < 0;
    }

    // Each of the 30 tries costs one draw, whether it fits or not, so a crowded top row shifts
    // every later draw. The position sits 12 units below the row's top edge rather than at the
    // cell centre.
    bool placeTerminal(int32_t roomIndex, Vec2& position) {
        const Room room = map.rooms[static_cast<size_t>(roomIndex)];
        for (int tries = 0; tries < 30; ++tries) {
            const int32_t col = columnAcross(room);
            if (!fixtureCellFree(col, room.y)) continue;
            reservation.reserve(col, room.y, 1);
            position = {cellCentre(col), static_cast<float>(room.y * kTileSize + 12)};
            return true;
        }
        return false;
    }

    // Same search as placeTerminal. The closet records its room index, and radius-1 reservation
    // keeps neighbouring fixtures off the adjacent columns.
    bool placeCloset(int32_t roomIndex) {
        const Room room = map.rooms[static_cast<size_t>(roomIndex)];
        for (int tries = 0; tries < 30; ++tries) {
            const int32_t col = columnAcross(room);
            if (!fixtureCellFree(col, room.y)) continue;
            reservation.reserve(col, room.y, 1);
            map.closets.push_back({cellCentre(col), static_cast<float>(room.y * kTileSize + 12), roomIndex});
            return true;
        }
        return false;
    }

    // An interior floor cell of the room (never on its outer ring), claimed for one object.
    bool pickCell(int32_t roomIndex, MapPoint& point) {
        const Room room = map.rooms[static_cast<size_t>(roomIndex)];
        // Every try draws two values, a column and then a row. Both are drawn even when the cell
        // is then rejected.
        for (int tries = 0; tries < 80; ++tries) {
            const int32_t col = gen.rng.nextInt(room.x + 1, room.x + room.w - 2);
            const int32_t row = gen.rng.nextInt(room.y + 1, room.y + room.h - 2);
            if (!map.inside(col, row) || map.tileAt(col, row) != TileFloor || map.propAt(col, row) >= 0 ||
                reservation.at(col, row) != ReservationGrid::kFree) {
                continue;
            }
            // Written directly instead of through reserve(): only this one cell is claimed, and as
            // reserved rather than taken, so two picked objects may sit side by side.
            reservation.cells[static_cast<size_t>(map.cellIndex(col, row))] = ReservationGrid::kReserved;
            point = {cellCentre(col), cellCentre(row), roomIndex};
            return true;
        }
        return false;
    }

    // When 80 tries find no cell the pickup is dropped without notice, but the draws it used are
    // still gone from the stream.
    void placePickup(int32_t roomIndex, uint8_t kind, uint8_t amount) {
        MapPoint point;
        if (pickCell(roomIndex, point)) map.pickups.push_back({point.x, point.y, kind, amount});
    }
};

}  // namespace

// Negative sizes become zero, so the product cannot wrap into a huge allocation. Every cell starts
// free.
ReservationGrid::ReservationGrid(int32_t w, int32_t h)
    : width(w), height(h), cells(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), kFree) {}

// Example: reserve(5, 5, 1) marks the free cells of columns and rows 4 to 6 as reserved, then sets
// (5, 5) to taken. Taken cells are never downgraded, and off-map cells are skipped.
void ReservationGrid::reserve(int32_t col, int32_t row, int32_t radius) {
    for (int32_t r = row - radius; r <= row + radius; ++r) {
        for (int32_t c = col - radius; c <= col + radius; ++c) {
            if (c < 0 || r < 0 || c >= width || r >= height) continue;
            uint8_t& cell = cells[static_cast<size_t>(c + r * width)];
            if (cell == kFree) cell = kReserved;
        }
    }
    if (col >= 0 && row >= 0 && col < width && row < height) cells[static_cast<size_t>(col + row * width)] = kTaken;
}

// Needs at least one room, since it reads rooms.front(). planLayout always pushes the start room
// first, so this holds on every path.
TileMap buildTileMap(LevelGenerator& gen) {
    // Shift the layout so that a margin of 3 void cells surrounds it.
    int32_t minX = gen.rooms.front().x;
    int32_t minY = gen.rooms.front().y;
    int32_t maxX = gen.rooms.front().x + gen.rooms.front().w;
    int32_t maxY = gen.rooms.front().y + gen.rooms.front().h;
    auto extend = [&](int32_t x, int32_t y, int32_t w, int32_t h) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x + w);
        maxY = std::max(maxY, y + h);
    };
    for (const Room& r : gen.rooms) extend(r.x, r.y, r.w, r.h);
    for (const Corridor& c : gen.corridors) extend(c.x, c.y, c.w, c.h);
    // Example: minX = -20 gives dx = 23, so the leftmost cell lands on column 3. The width of maxX
    // - minX + 6 then leaves 3 void columns on the right as well.
    const int32_t dx = 3 - minX;
    const int32_t dy = 3 - minY;
    for (Room& r : gen.rooms) {
        r.x += dx;
        r.y += dy;
        // Entry cells and doors move with their rooms, so save points and door reservations line
        // up with the shifted tiles.
        r.entryCol += dx;
        r.entryRow += dy;
    }
    for (Corridor& c : gen.corridors) {
        c.x += dx;
        c.y += dy;
    }
    for (Door& d : gen.doors) {
        d.col += dx;
        d.row += dy;
    }

    TileMap map;
    map.allocate(maxX - minX + 6, maxY - minY + 6);

    // roomGrid stores the room index in a uint8_t. Corridors below set only tiles, so corridor
    // cells carry no room index from this step.
    for (size_t i = 0; i < gen.rooms.size(); ++i) {
        const Room& r = gen.rooms[i];
        for (int32_t row = r.y; row < r.y + r.h; ++row) {
            for (int32_t col = r.x; col < r.x + r.w; ++col) {
                const size_t cell = static_cast<size_t>(map.cellIndex(col, row));
                map.tiles[cell] = TileFloor;
                map.roomGrid[cell] = static_cast<uint8_t>(i);
            }
        }
    }
    for (const Corridor& c : gen.corridors) {
        for (int32_t row = c.y; row < c.y + c.h; ++row) {
            for (int32_t col = c.x; col < c.x + c.w; ++col) map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileFloor;
        }
    }
    // Walls on the void next to floor (diagonals included). A wall raised in this scan is not
    // floor for the cells after it.
    for (int32_t row = 0; row < map.height; ++row) {
        for (int32_t col = 0; col < map.width; ++col) {
            if (map.tiles[static_cast<size_t>(map.cellIndex(col, row))] != TileVoid) continue;
            bool nearFloor = false;
            // Checks all eight neighbours and stops at the first floor. The 3-cell margin keeps
            // every wall raised here inside the map.
            for (int32_t ny = row - 1; ny <= row + 1 && !nearFloor; ++ny) {
                for (int32_t nx = col - 1; nx <= col + 1; ++nx) {
                    if ((nx != col || ny != row) && map.tileAt(nx, ny) == TileFloor) {
                        nearFloor = true;
                        break;
                    }
                }
            }
            if (nearFloor) map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileWall;
        }
    }

    // Copied after the shift so that the map's rooms, corridors and tiles share one coordinate
    // system.
    map.rooms = gen.rooms;
    map.corridors = gen.corridors;
    map.mainPath = gen.mainPath;
    map.lastRoom = gen.lastRoom;
    map.secretRoom = gen.secretRoom;

    ReservationGrid reservation(map.width, map.height);
    // A 5x5 block around every door stays clear of objects, and the door cell itself becomes
    // taken.
    for (const Door& d : gen.doors) reservation.reserve(d.col, d.row, 2);
    MapBuilder b{gen, map, reservation};
    const int32_t pathLength = static_cast<int32_t>(map.mainPath.size());

    // Save points: the start room's centre, every third path room and the one before the boss.
    for (int32_t j = 0; j <= pathLength - 2; ++j) {
        // With pathLength 10, save points go into path rooms 0, 3, 6 and 8. The last room never
        // gets one.
        if (!(j == 0 || j % 3 == 0 || j == pathLength - 2)) continue;
        const int32_t roomIndex = map.mainPath[static_cast<size_t>(j)];
        const Room& r = map.rooms[static_cast<size_t>(roomIndex)];
        int32_t col;
        int32_t row;
        if (j == 0) {
            col = r.x + r.w / 2;
            row = r.y + r.h / 2;
        } else if (r.entryCol == r.x) {
            col = r.entryCol + 2;
            row = r.entryRow;
        } else if (r.entryCol == r.x + r.w - 1) {
            col = r.entryCol - 2;
            row = r.entryRow;
        } else if (r.entryRow == r.y) {
            col = r.entryCol;
            row = r.entryRow + 2;
        } else {
            col = r.entryCol;
            row = r.entryRow - 2;
        }
        reservation.reserve(col, row, 2);
        map.savePoints.push_back({cellCentre(col), cellCentre(row), roomIndex});
    }

    // Power outlets on the top row of the start room, the side rooms and every second path room.
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const Room r = map.rooms[i];
        // Secret rooms carry pathIndex -1 and the last room is excluded by kind, so neither gets
        // an outlet. With pathLength 9 the path rooms chosen are 2, 4, 6 and 7.
        const bool wanted = r.kind == RoomStart || r.kind == RoomSide ||
                            (r.kind != RoomLast && ((r.pathIndex > 0 && r.pathIndex % 2 == 0) || r.pathIndex == pathLength - 2));
        if (!wanted) continue;
        for (int tries = 0; tries < 30; ++tries) {
            const int32_t col = b.columnAcross(r);
            // Only the reservation is checked here, not the tile or prop. The outlet sits 10 units
            // below the row's top edge, and a room whose 30 tries all fail gets none.
            if (reservation.at(col, r.y) != ReservationGrid::kFree) continue;
            reservation.reserve(col, r.y, 1);
            map.outlets.push_back({cellCentre(col), static_cast<float>(r.y * kTileSize + 10), static_cast<int32_t>(i)});
            break;
        }
    }

    // The terminal goes into mainPath.front(), the start room. hasTerminal stays 0 when 30 tries
    // find no free top-row cell.
    map.hasTerminal = b.placeTerminal(map.mainPath.front(), map.terminalPos) ? 1 : 0;

    // Closets along the main path: after two path rooms without one, the next one must try.
    int32_t sinceCloset = 1;
    for (int32_t j = 1; j <= pathLength - 2; ++j) {
        const int32_t roomIndex = map.mainPath[static_cast<size_t>(j)];
        // The first path room always rolls, with a 35% chance. After two rooms without a closet no
        // draw is made and placement is attempted outright. A failed placement keeps the counter
        // climbing, so each following room keeps trying without a roll.
        if (sinceCloset < 2) {
            const uint32_t roll = gen.rng.next();
            if (roll % 100u >= 35u) {
                ++sinceCloset;
                continue;
            }
        }
        if (b.placeCloset(roomIndex)) {
            sinceCloset = 0;
        } else {
            ++sinceCloset;
        }
    }
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        if (map.rooms[i].kind != RoomSide) continue;
        // One draw per side room, in room order, for a 50% closet.
        const uint32_t roll = gen.rng.next();
        if (roll % 100u < 50u) b.placeCloset(static_cast<int32_t>(i));
    }

    // Template, light and decoration, one room after another.
    for (size_t i = 0; i < map.rooms.size(); ++i) {
        Room& r = map.rooms[i];
        // The template and darkness draws happen for every room, even those that can never be
        // dark. This keeps the stream aligned before decorateRoom draws for the same room.
        const uint32_t rt = gen.rng.next();
        r.templateIndex = static_cast<uint8_t>(rt % 5u);
        uint32_t darkChance = 0;
        // Only main rooms after path room 1 (20%) and side rooms (30%) can be dark. Every other
        // kind has a chance of 0.
        if (r.kind == RoomMain && r.pathIndex != 1) {
            darkChance = 20;
        } else if (r.kind == RoomSide) {
            darkChance = 30;
        }
        const uint32_t rd = gen.rng.next();
        r.dark = rd % 100u < darkChance ? 1 : 0;
        decorateRoom(map, static_cast<int32_t>(i), gen, reservation);
    }

    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const Room r = map.rooms[i];
        // Mines skip the start, last, side and secret rooms and path room 1. A qualifying room has
        // a 34% chance of 2 to 4 candidates.
        if (r.kind != RoomMain || r.pathIndex <= 1) continue;
        const uint32_t roll = gen.rng.next();
        if (roll % 100u >= 34u) continue;
        const uint32_t rn = gen.rng.next();
        const int32_t count = 2 + static_cast<int32_t>(rn % 3u);
        const float ex = cellCentre(r.entryCol);
        const float ey = cellCentre(r.entryRow);
        for (int32_t m = 0; m < count; ++m) {
            MapPoint point;
            // pickCell reserves the cell even when the mine is then dropped for being too near the
            // entry, so nothing else can land on that cell either.
            if (!b.pickCell(static_cast<int32_t>(i), point)) continue;
            const float ddx = point.x - ex;
            const float ddy = point.y - ey;
            // Cell centres lie on a 40-unit grid, so the squared distance is exact.
            if (ddx * ddx + ddy * ddy >= kMineEntryClearance * kMineEntryClearance) map.mines.push_back({point.x, point.y});
        }
    }

    for (size_t i = 0; i < map.rooms.size(); ++i) {
        const Room r = map.rooms[i];
        const int32_t room = static_cast<int32_t>(i);
        if (r.kind == RoomMain) {
            // Path room 1 gets a weapon with amount 1 or 2, at even odds.
            if (r.pathIndex == 1) {
                const uint32_t roll = gen.rng.next();
                b.placePickup(room, kPickupWeapon, roll % 100u < 50u ? 1 : 2);
            }
            if (r.pathIndex == pathLength - 2) {
                b.placePickup(room, kPickupHealthLarge, 0);
                b.placePickup(room, kPickupAmmo, 0);
            }
            // These two draws happen in every main room, so the draw count does not depend on
            // which pickups fit.
            const uint32_t rHealth = gen.rng.next();
            if (rHealth % 100u < 45u) b.placePickup(room, kPickupHealthSmall, 0);
            const uint32_t rAmmo = gen.rng.next();
            if (rAmmo % 100u < 22u) b.placePickup(room, kPickupAmmo, 0);
            // Example: pathLength 10 puts this weapon (amount 1 to 5) in path room 5.
            if (r.pathIndex == pathLength / 2) {
                const uint32_t roll = gen.rng.next();
                b.placePickup(room, kPickupWeapon, static_cast<uint8_t>(1u + roll % 5u));
            }
        } else if (r.kind == RoomSide) {
            // A side room always gets all four of these pickups, each dropped only if pickCell
            // finds no cell.
            const uint32_t rWeapon = gen.rng.next();
            b.placePickup(room, kPickupWeapon, static_cast<uint8_t>(1u + rWeapon % 5u));
            const uint32_t rStat = gen.rng.next();
            b.placePickup(room, kPickupStatUp, static_cast<uint8_t>(rStat % 5u));
            b.placePickup(room, kPickupAmmo, 0);
            b.placePickup(room, kPickupHealthLarge, 0);
        }
    }
    return map;
}

// Equivalent to starting the attempts at 0.
TileMap generateLevel(uint32_t levelSeed, int32_t level, GeneratorOptions options) {
    return generateLevelFrom(levelSeed, level, options, 0);
}

TileMap generateLevelFrom(uint32_t levelSeed, int32_t level, GeneratorOptions options, uint32_t firstAttempt) {
    // The level enters the generator's stream, so level 0 and level 1 differ even on one seed.
    const uint64_t sequence = static_cast<uint64_t>(static_cast<int64_t>(level)) + 0x51ed270bULL;
    // Each attempt reseeds a fresh generator from mixSeed(levelSeed, attempt). An attempt's
    // outcome therefore depends only on the seed, level, options and attempt number. Attempts from
    // kFirstRelaxedAttempt on plan relaxed.
    for (uint32_t attempt = firstAttempt; attempt < kLayoutAttempts; ++attempt) {
        LevelGenerator gen;
        gen.rng.seed(mixSeed(levelSeed, attempt), sequence);
        gen.level = level;
        gen.options = options;
        if (!planLayout(gen, attempt >= kFirstRelaxedAttempt)) continue;
        TileMap map = buildTileMap(gen);
        // Seed and level are set after buildTileMap, which does not read them.
        map.seed = levelSeed;
        map.level = level;
        return map;
    }

    // Every attempt failed: the level seed itself, unmixed, lays out a relaxed level without a
    // secret room, and whatever it placed is built.
    LevelGenerator gen;
    // The caller's options are replaced here: alwaysSecret is cleared, so a missing secret room
    // cannot be the reason planLayout stops.
    gen.rng.seed(levelSeed, sequence);
    gen.level = level;
    gen.options.alwaysSecret = 0;
    gen.options.neverSecret = 1;
    // The result is ignored. If a main room fails to attach, lastRoom stays -1 and the path is
    // shorter than planned.
    planLayout(gen, true);
    TileMap map = buildTileMap(gen);
    map.seed = levelSeed;
    map.level = level;
    return map;
}
