// Room decoration: props, wall pillars and strips, pits and slow ground, chosen by the room's
// kind and template. It draws from the level generator's stream like the rest of the level, so
// the draws below happen whether or not their cell can take anything.
#include <vector>

#include "game/content.h"
#include "game/level_generator.h"

namespace {

// Holds one room by value, with the map, the generator's random stream and the reservation grid by
// reference. decorateRoom builds a fresh one for each attempt. Every method makes its draws in a
// fixed order and only then lets prop or tile drop cells that fail canPlace, so a skipped cell
// never shifts the draws that follow.
struct Decorator {
    TileMap& map;
    const Room room;
    Pcg32& rng;
    const ReservationGrid& reservation;

    int32_t x() const { return room.x; }
    int32_t y() const { return room.y; }
    int32_t w() const { return room.w; }
    int32_t h() const { return room.h; }

    // A cell may take a prop or a tile change: plain floor of this room, nothing reserved on it.
    bool canPlace(int32_t col, int32_t row) const {
        // The room rectangle is checked before map.inside, and a negative propAt means the cell
        // has no prop yet. Because of that check, a second prop aimed at an occupied cell is
        // dropped.
        return col >= room.x && col < room.x + room.w && row >= room.y && row < room.y + room.h &&
               map.inside(col, row) && map.tileAt(col, row) == TileFloor && map.propAt(col, row) < 0 &&
               reservation.at(col, row) == ReservationGrid::kFree;
    }
    void prop(int32_t col, int32_t row, uint8_t kind) {
        // Placement fails silently; callers never learn whether the prop landed.
        if (canPlace(col, row)) map.addProp(col, row, kind);
    }
    void tile(int32_t col, int32_t row, TileKind kind) {
        // canPlace demands plain floor, so this only ever turns floor into the given kind; walls,
        // pits and earlier patches stay as they are.
        if (canPlace(col, row)) map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = kind;
    }
    // An s x s block of wall, only where every one of its cells is free.
    void wallBlock(int32_t col, int32_t row, int32_t size) {
        // Every cell is checked before any is written, so a block goes in whole or not at all; a
        // size of 2 needs all four cells free.
        for (int32_t r = row; r < row + size; ++r) {
            for (int32_t c = col; c < col + size; ++c) {
                if (!canPlace(c, r)) return;
            }
        }
        for (int32_t r = row; r < row + size; ++r) {
            for (int32_t c = col; c < col + size; ++c) map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = TileWall;
        }
    }

    // The range starts one cell in from the room's first column and ends at x()+w()-2, so the
    // room's outer ring of cells is left out.
    int32_t interiorColumn() { return rng.nextInt(x() + 1, x() + w() - 2); }
    int32_t interiorRow() { return rng.nextInt(y() + 1, y() + h() - 2); }

    // Each barrel costs two draws, whether or not its cell accepts it.
    void scatterBarrels(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t col = interiorColumn();
            const int32_t row = interiorRow();
            prop(col, row, kBarrel);
        }
    }

    // The centre takes two draws, then a count of 2 to 5 (2 plus the low two bits). Each member
    // takes three more draws: one for each axis, each giving an offset of -1, 0 or 1, and a 22%
    // roll for a barrel over a crate. For example, p = 7 gives 7 % 3 = 1, which is offset 0.
    void cluster() {
        const int32_t c = interiorColumn();
        const int32_t d = interiorRow();
        const uint32_t rm = rng.next();
        const uint32_t m = 2u + (rm & 3u);
        for (uint32_t i = 0; i < m; ++i) {
            const uint32_t p = rng.next();
            const uint32_t q = rng.next();
            const uint32_t k = rng.next();
            const int32_t col = c + static_cast<int32_t>(p % 3u) - 1;
            const int32_t row = d + static_cast<int32_t>(q % 3u) - 1;
            prop(col, row, k % 100u < 22u ? kBarrel : kCrate);
        }
    }

    void placeClusters(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) cluster();
    }

    // Makes 1 to 3 rows, each 3 to 6 cells long. Only the two end cells draw the 60% console roll,
    // so a row of length n uses three draws plus two.
    void placeDeskRows() {
        const uint32_t rr = rng.next();
        const uint32_t rows = 1u + rr % 3u;
        for (uint32_t n = 0; n < rows; ++n) {
            const uint32_t rg = rng.next();
            const int32_t length = static_cast<int32_t>(rg & 3u) + 3;
            const int32_t col = rng.nextInt(x() + 2, x() + w() - length - 3);
            const int32_t row = rng.nextInt(y() + 2, y() + h() - 3);
            for (int32_t i = 0; i < length; ++i) {
                uint8_t kind = kDesk;
                if (i == 0 || i == length - 1) {
                    const uint32_t rk = rng.next();
                    if (rk % 100u < 60u) kind = kConsole;
                }
                prop(col + i, row, kind);
            }
        }
    }

    // Lockers along the top and then the bottom wall.
    void placeWallLockers() {
        // These are the room's own top and bottom rows, not interior rows. A wall that fails its
        // 75% roll skips its position and count draws as well.
        const int32_t rows[2] = {y(), y() + h() - 1};
        for (int32_t row : rows) {
            const uint32_t roll = rng.next();
            if (roll % 100u >= 75u) continue;
            // Any locker past the room's right edge fails canPlace.
            const int32_t col = rng.nextInt(x(), x() + w() - 6);
            const uint32_t rn = rng.next();
            const int32_t n = 2 + static_cast<int32_t>(rn & 3u);
            for (int32_t i = 0; i < n; ++i) prop(col + i, row, kLocker);
        }
    }

    // Always makes exactly four draws, one per corner, each with a 60% chance of a plant.
    void placeCornerPlants() {
        const int32_t cols[2] = {x(), x() + w() - 1};
        const int32_t rows[2] = {y(), y() + h() - 1};
        for (int32_t col : cols) {
            for (int32_t row : rows) {
                const uint32_t roll = rng.next();
                if (roll % 100u < 60u) prop(col, row, kPlant);
            }
        }
    }

    // Each strip is horizontal or vertical with even odds and 3 to 6 cells long. Cells that fail
    // canPlace are skipped, so a strip can come out with gaps.
    void placeWallStrips(uint32_t n) {
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t ra = rng.next();
            const uint32_t rb = rng.next();
            const bool horizontal = ra % 100u < 50u;
            const int32_t length = 3 + static_cast<int32_t>(rb & 3u);
            const int32_t spanColumns = horizontal ? length : 1;
            const int32_t spanRows = horizontal ? 1 : length;
            const int32_t col = rng.nextInt(x() + 2, x() + w() - spanColumns - 3);
            const int32_t row = rng.nextInt(y() + 2, y() + h() - spanRows - 3);
            for (int32_t k = 0; k < length; ++k) {
                if (horizontal) {
                    tile(col + k, row, TileWall);
                } else {
                    tile(col, row + k, TileWall);
                }
            }
        }
    }

    // Width and height are clamped to the room size minus 5. For example, w() = 7 with a drawn
    // width of 5 clamps to 2. If either side ends up at 1 or less, the patch is abandoned after
    // its two size draws but before its two position draws.
    void placePatch(TileKind kind, int32_t wMin, int32_t wMax, int32_t hMin, int32_t hMax) {
        int32_t pw = rng.nextInt(wMin, wMax);
        if (pw > w() - 5) pw = w() - 5;
        int32_t ph = rng.nextInt(hMin, hMax);
        if (ph > h() - 5) ph = h() - 5;
        if (pw <= 1 || ph <= 1) return;
        const int32_t left = rng.nextInt(x() + 2, x() + w() - 2 - pw);
        const int32_t top = rng.nextInt(y() + 2, y() + h() - 2 - ph);
        // Large patches get ragged corners.
        const bool ragged = pw > 2 && ph > 2;
        for (int32_t r = 0; r < ph; ++r) {
            for (int32_t c = 0; c < pw; ++c) {
                // Only the four corner cells count here; each one is left out on 70% of rolls.
                const bool corner = (r == 0 || r == ph - 1) && (c == 0 || c == pw - 1);
                if (ragged && corner) {
                    const uint32_t roll = rng.next();
                    if (roll % 100u < 70u) continue;
                }
                tile(left + c, top + r, kind);
            }
        }
    }

    // Makes four draws: a 40% chance of 2x2 pillars over 1x1, an extra gap of 0 to 2, a row step
    // of 4 or 5, and a start offset of 0 or 1. Columns advance by gap + 4, so size 2 with gap 1
    // puts pillars at start, start+5, and so on.
    void placePillarGrid() {
        const uint32_t r0 = rng.next();
        const int32_t size = r0 % 100u < 40u ? 2 : 1;
        const uint32_t r1 = rng.next();
        const int32_t gap = static_cast<int32_t>(r1 % 3u);
        const uint32_t r2 = rng.next();
        const int32_t rowStep = 4 + static_cast<int32_t>(r2 & 1u);
        const uint32_t r3 = rng.next();
        const int32_t offset = static_cast<int32_t>(r3 & 1u);
        // This is the loop's own first-row test, checked early: it is false when offset + size + 4
        // > h(). When no row fits, the grid returns before any per-row draws.
        if (y() + offset + size + 2 > y() + h() - 2) return;
        for (int32_t row = y() + 2 + offset; row + size <= y() + h() - 2; row += rowStep) {
            // Each row draws once to shift its first column by 0 or 1. This staggers neighbouring
            // rows.
            const uint32_t e = rng.next();
            const int32_t start = x() + 2 + static_cast<int32_t>(e & 1u);
            if (start + size > x() + w() - 2) continue;
            for (int32_t col = start; col + size <= x() + w() - 2; col += gap + 4) wallBlock(col, row, size);
        }
    }

    // 42% of rooms get 1 or 2 canisters, each with even odds of gas or fire.
    void canisters() {
        const uint32_t roll = rng.next();
        if (roll % 100u >= 42u) return;
        const uint32_t rn = rng.next();
        const uint32_t n = 1u + (rn & 1u);
        for (uint32_t i = 0; i < n; ++i) {
            const int32_t col = interiorColumn();
            const int32_t row = interiorRow();
            const uint32_t k = rng.next();
            prop(col, row, k % 100u >= 50u ? kGasCanister : kFireCanister);
        }
    }

    void startRoom() {
        placeWallLockers();
        placeCornerPlants();
    }

    // Attempts 3 and 4 leave out the optional parts, so a crowded room simplifies before it is
    // left bare.
    void mainRoom(bool optional) {
        // Template indices other than 0 to 3 all fall to the lockers-and-strips recipe.
        switch (room.templateIndex) {
            case 0: {
                placePillarGrid();
                if (optional) {
                    const uint32_t roll = rng.next();
                    if (roll % 100u < 50u) placePatch(TileSlow, 3, 6, 3, 4);
                }
                const uint32_t rb = rng.next();
                // rb & 1 gives 0 or 1 barrels.
                scatterBarrels(rb & 1u);
                break;
            }
            case 1: {
                const uint32_t rc = rng.next();
                placeClusters(2u + rc % 3u);
                if (optional) {
                    const uint32_t rs = rng.next();
                    placeWallStrips(1u + (rs & 1u));
                }
                const uint32_t rb = rng.next();
                scatterBarrels(1u + (rb & 1u));
                break;
            }
            case 2: {
                placeDeskRows();
                if (optional) {
                    const uint32_t roll = rng.next();
                    if (roll % 100u < 60u) placePatch(TileSlow, 3, 7, 3, 5);
                }
                placeCornerPlants();
                placeClusters(1);
                break;
            }
            case 3: {
                placePatch(TilePit, 2, 5, 2, 4);
                if (optional) {
                    const uint32_t rp = rng.next();
                    if (rp % 100u < 50u) placePatch(TilePit, 2, 4, 2, 3);
                    const uint32_t rg = rng.next();
                    if (rg % 100u < 50u) placePillarGrid();
                }
                const uint32_t rb = rng.next();
                scatterBarrels(1u + rb % 3u);
                break;
            }
            default: {
                placeWallLockers();
                const uint32_t rs = rng.next();
                placeWallStrips(1u + rs % 3u);
                if (optional) {
                    const uint32_t rc = rng.next();
                    placeClusters(1u + (rc & 1u));
                }
                placeCornerPlants();
                break;
            }
        }
        // Runs after every template, and on the attempts without optional parts as well.
        canisters();
    }

    void sideRoom() {
        placeCornerPlants();
        cluster();
    }

    // Four pillars and eight pit cells in fixed places; no draws.
    void secretRoom() {
        // The pillars sit a third of the way in from each side. For example, w() = 9 gives tw = 3,
        // with pillars at x()+3 and x()+5. The pit pairs fill the two cells beside each corner,
        // just inside the outer ring.
        const int32_t tw = w() / 3;
        const int32_t th = h() / 3;
        tile(x() + tw, y() + th, TileWall);
        tile(x() + w() - tw - 1, y() + th, TileWall);
        tile(x() + tw, y() + h() - th - 1, TileWall);
        tile(x() + w() - tw - 1, y() + h() - th - 1, TileWall);
        for (int32_t j = 0; j < 2; ++j) {
            tile(x() + 1 + j, y() + 1, TilePit);
            tile(x() + w() - 2 - j, y() + 1, TilePit);
            tile(x() + 1 + j, y() + h() - 2, TilePit);
            tile(x() + w() - 2 - j, y() + h() - 2, TilePit);
        }
    }

    // Puts four 2x2 blocks near the quarter points. withBarrels is false on the last two attempts,
    // which leaves only the blocks.
    void lastRoom(bool withBarrels) {
        const int32_t qw = w() / 4;
        const int32_t qh = h() / 4;
        const int32_t left = x() + qw - 1;
        const int32_t right = x() + w() - qw - 1;
        const int32_t top = y() + qh - 1;
        const int32_t bottom = y() + h() - qh - 1;
        wallBlock(left, top, 2);
        wallBlock(right, top, 2);
        wallBlock(left, bottom, 2);
        wallBlock(right, bottom, 2);
        if (!withBarrels) return;
        scatterBarrels(4);
    }
};

}  // namespace

// Flood-fills the room's non-solid cells from its first reserved cell. It returns false if any
// reserved cell is left out. On success, every unreached non-solid cell becomes wall. The fill
// stays inside the room's rectangle, so a path through a corridor or another room does not count.
bool checkRoomConnected(TileMap& map, int32_t roomIndex, const ReservationGrid& reservation) {
    const Room room = map.rooms[static_cast<size_t>(roomIndex)];
    const int32_t w = room.w;
    const int32_t h = room.h;
    // Gives a row-major index into the room-sized arrays below.
    auto local = [&](int32_t col, int32_t row) { return static_cast<size_t>((col - room.x) + (row - room.y) * w); };

    int32_t seedCol = -1;
    int32_t seedRow = -1;
    // The scan runs in row-major order. The inner break and the outer seedCol test together stop
    // at the first reserved cell found.
    for (int32_t row = room.y; row < room.y + h && seedCol < 0; ++row) {
        for (int32_t col = room.x; col < room.x + w; ++col) {
            if (reservation.at(col, row) == ReservationGrid::kTaken) {
                seedCol = col;
                seedRow = row;
                break;
            }
        }
    }
    // A room without a door or fixture has nothing to keep reachable; leave its floor alone
    // rather than walling all of it in.
    if (seedCol < 0) return true;

    std::vector<uint8_t> reached(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    std::vector<int32_t> stack;
    stack.reserve(static_cast<size_t>(w) * static_cast<size_t>(h));
    reached[local(seedCol, seedRow)] = 1;
    // Packs the column into the low 16 bits and the row above them, which needs both to lie
    // between 0 and 65535. For example, column 5, row 3 packs to 5 + 3 × 65536 = 196613.
    stack.push_back(seedCol | (seedRow << 16));
    while (!stack.empty()) {
        const int32_t packed = stack.back();
        stack.pop_back();
        const int32_t col = packed & 0xffff;
        const int32_t row = packed >> 16;
        const int32_t next[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
        for (const auto& n : next) {
            const int32_t c = n[0];
            const int32_t r = n[1];
            if (c < room.x || c >= room.x + w || r < room.y || r >= room.y + h) continue;
            // The seed is marked before any solidity test, so the fill starts from it even if it
            // is solid.
            if (reached[local(c, r)] || map.isSolid(c, r)) continue;
            reached[local(c, r)] = 1;
            stack.push_back(c | (r << 16));
        }
    }

    // On failure the map is left as decorated, without the pocket walls; decorateRoom does the
    // undo.
    for (int32_t row = room.y; row < room.y + h; ++row) {
        for (int32_t col = room.x; col < room.x + w; ++col) {
            if (!reached[local(col, row)] && reservation.at(col, row) == ReservationGrid::kTaken) return false;
        }
    }
    // No cut-off pockets of floor: they would hold pickups nobody can reach.
    for (int32_t row = room.y; row < room.y + h; ++row) {
        for (int32_t col = room.x; col < room.x + w; ++col) {
            // This only runs once every reserved cell is known to be reached.
            if (!reached[local(col, row)] && !map.isSolid(col, row)) {
                map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = TileWall;
            }
        }
    }
    return true;
}

// Tries up to five times. Each attempt snapshots the room's tiles and the prop count, decorates,
// then either keeps the result or undoes it. If all five fail, the room keeps the tiles and props
// it had before decoration. Start, side and last-room attempts differ only through new draws, and
// the secret room draws nothing, so it repeats the same layout every time.
void decorateRoom(TileMap& map, int32_t roomIndex, LevelGenerator& gen, const ReservationGrid& reservation) {
    const Room room = map.rooms[static_cast<size_t>(roomIndex)];
    // The buffer is allocated once and refilled at the start of each attempt.
    std::vector<TileKind> saved(static_cast<size_t>(room.w) * static_cast<size_t>(room.h));
    for (int attempt = 0; attempt < 5; ++attempt) {
        for (int32_t r = 0; r < room.h; ++r) {
            for (int32_t c = 0; c < room.w; ++c) {
                saved[static_cast<size_t>(c + r * room.w)] = map.tiles[static_cast<size_t>(map.cellIndex(room.x + c, room.y + r))];
            }
        }
        // Undo truncates the prop list back to this count.
        const size_t propCount = map.props.size();

        // gen.rng is shared by reference, so every draw advances the generator's own stream for
        // the rest of the level.
        Decorator d{map, room, gen.rng, reservation};
        switch (room.kind) {
            case RoomStart: d.startRoom(); break;
            case RoomMain: d.mainRoom(attempt < 3); break;
            case RoomSide: d.sideRoom(); break;
            case RoomSecret: d.secretRoom(); break;
            case RoomLast: d.lastRoom(attempt < 3); break;
            // Any other kind gets no decoration but still passes through the connection check,
            // which can wall off its pockets.
            default: break;
        }
        // On success the pocket walls added by the check stay in place.
        if (checkRoomConnected(map, roomIndex, reservation)) return;

        // Undo; the draws of the failed attempt stay spent.
        map.truncateProps(propCount);
        for (int32_t r = 0; r < room.h; ++r) {
            for (int32_t c = 0; c < room.w; ++c) {
                map.tiles[static_cast<size_t>(map.cellIndex(room.x + c, room.y + r))] = saved[static_cast<size_t>(c + r * room.w)];
            }
        }
    }
}
