// The lab's art object: construction, the frame update, the ambient randomness and the layout of
// the lab equipment against the rooms' top walls.
#include <algorithm>

#include "art/lab/lab_art.h"
#include "art/lab/lab_art_class.h"

namespace art {

// Hands the object back as its ThemeArt base, so callers only ever reach its virtual methods.
std::unique_ptr<ThemeArt> makeLabArt() { return std::make_unique<LabArt>(); }

// The reserve only covers the usual count. layoutRooms may still grow the vector, up to
// kMaxEquipment.
LabArt::LabArt() { equipment.reserve(kEquipmentReserve); }

// Runs xorshift32 with shifts 13, 17 and 5. A nonzero state never becomes zero, and rng starts
// nonzero. The low 24 bits divided by 2^24 are exactly representable as a float, so the result
// lies in [0, 1); 0xFFFFFF gives 0.99999994.
float LabArt::nextUnit() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// Alternates xor-shifts and odd multiplies so that every input bit affects every output bit.
// layoutRooms runs hash3 results through it before taking small moduli such as % 10 and % 3.
uint32_t LabArt::hashFinalize32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352du;
    x ^= x >> 15;
    x *= 0x846ca68bu;
    x ^= x >> 16;
    return x;
}

// Layout runs on the first update only, so the equipment list stays fixed for this object's life.
// dt is clamped to 0 to 0.1 s, so a 2-second stall moves creatures as if 0.1 s had passed. Rats
// step before the rover and both draw from rng, so reordering the calls changes both.
void LabArt::update(const ArtView& view) {
    if (!laidOut) {
        layoutRooms(*view.map);
        laidOut = 1;
    }
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;  // a NaN step counts as 0
    lifetime += dt;
    updateRats(view, dt);
    updateRover(view, dt);
}

// Active rats are counted against the fixed slots, and equipment against the 510-item cap.
void LabArt::listPools(std::vector<ArtPool>& out) const {
    size_t active = 0;
    for (const Rat& r : rats) active += r.active ? 1u : 0u;
    out.push_back({"rats", active, kRatSlots});
    out.push_back({"equipment", equipment.size(), kMaxEquipment});
}

namespace {

// Only an index from 0 to props.size() − 1 counts as a prop. −1 or any stale index reads as no
// prop.
bool holdsProp(const TileMap& map, int32_t col, int32_t row) {
    const int16_t prop = map.propAt(col, row);
    return prop >= 0 && static_cast<size_t>(prop) < map.props.size();
}

// What each decoration template puts first in a main-path room, picked by three bits of the room's hash.
constexpr uint8_t kTemplateEquipment[5][3] = {
    {kLabBeamline, kLabChalkboard, kLabCoilPair},
    {kLabRobotArm, kLabInstrumentRack, kLabRobotArm},
    {kLabCentrifuge, kLabChalkboard, kLabInstrumentRack},
    {kLabCoilPair, kLabBeamline, kLabCoilPair},
    {kLabInstrumentRack, kLabRobotArm, kLabCentrifuge},
};

}  // namespace

// The tile must be exactly TileFloor, so slow ground, pits, walls and points outside the map all
// fail.
bool LabArt::isClearFloor(const TileMap& map, Vec2 point) {
    const int32_t col = floorCell(point.x);
    const int32_t row = floorCell(point.y);
    return map.inside(col, row) && map.tileAt(col, row) == TileFloor && !holdsProp(map, col, row);
}

// The default of 4 covers the coil pair, the beamline and any unknown kind.
int32_t LabArt::equipmentLength(uint8_t kind) {
    switch (kind) {
    case kLabRobotArm:
    case kLabCentrifuge:
        return 2;
    case kLabInstrumentRack:
    case kLabChalkboard:
    case kLabSpecimenVat:
        return 3;
    default:
        return 4;
    }
}

// Each covered column needs wall directly above the room's top row and clear floor in that row.
// The near box is one column wider on each side and spans rows room.y − 1 to room.y + 1. For start
// 5 and length 3, any point in columns 4 to 8 rejects the spot.
bool LabArt::canPlaceEquipment(const TileMap& map, const Room& room, int32_t start, int32_t length) {
    for (int32_t c = start; c < start + length; ++c) {
        if (!map.inside(c, room.y - 1) || map.tileAt(c, room.y - 1) != TileWall) return false;
        if (!map.inside(c, room.y) || map.tileAt(c, room.y) != TileFloor || holdsProp(map, c, room.y)) return false;
    }
    // Nothing the players use may hide behind a piece: save points, outlets, closets, the terminal.
    const auto near = [&](float x, float y) {
        const int32_t col = floorCell(x);
        const int32_t row = floorCell(y);
        return row >= room.y - 1 && row <= room.y + 1 && col >= start - 1 && col <= start + length;
    };
    for (const MapPoint& p : map.savePoints)
        if (near(p.x, p.y)) return false;
    for (const MapPoint& p : map.outlets)
        if (near(p.x, p.y)) return false;
    for (const MapPoint& p : map.closets)
        if (near(p.x, p.y)) return false;
    return !(map.hasTerminal && near(map.terminalPos.x, map.terminalPos.y));
}

// Rebuilds the whole list. A per-room state hash of the room index and seed decides the contents.
// Start, side, secret and last rooms get one fixed kind each. In other rooms, 2 of every 10 state
// values give nothing; otherwise the first piece comes from the template table and the second is
// any kind from 0 to 5, moved on by one when it equals the first. Rooms at least 13 cells wide try
// both pieces.
void LabArt::layoutRooms(const TileMap& map) {
    equipment.clear();
    // Rooms past index 254 cannot be named by the room grid, so they never show in a level.
    const int32_t roomCount = static_cast<int32_t>(std::min<size_t>(map.rooms.size(), 255));
    for (int32_t i = 0; i < roomCount; ++i) {
        const Room& room = map.rooms[static_cast<size_t>(i)];
        const uint32_t state = hashFinalize32(hash3(i, 17, static_cast<int32_t>(map.seed ^ 0x61au)));
        uint8_t kinds[2] = {0, 0};
        int32_t count = 0;
        switch (room.kind) {
        case RoomStart:
            kinds[0] = kLabChalkboard;
            count = 1;
            break;
        case RoomSide:
            kinds[0] = kLabInstrumentRack;
            count = 1;
            break;
        case RoomSecret:
            kinds[0] = kLabSpecimenVat;
            count = 1;
            break;
        case RoomLast:
            kinds[0] = kLabCoilPair;
            count = 1;
            break;
        default: {
            if (state % 10u < 2u) break;
            kinds[0] = kTemplateEquipment[room.templateIndex % 5u][(state >> 4) % 3u];
            kinds[1] = static_cast<uint8_t>((state >> 8) % 6u);
            if (kinds[1] == kinds[0]) kinds[1] = static_cast<uint8_t>(((state >> 8) + 1u) % 6u);
            count = room.w >= 13 ? 2 : 1;
            break;
        }
        }
        for (int32_t p = 0; p < count; ++p) {
            const uint8_t kind = kinds[p];
            const int32_t length = equipmentLength(kind);
            const uint32_t h = hash3(p, i, static_cast<int32_t>(state));
            // For w = 10 and length 4, span is 5, so starts run from x + 1 to x + 5. The last
            // covered cell is then at most x + 8, which leaves column x and column x + 9 free.
            const int32_t span = room.w - length - 1;  // usable starts: x + 1 to x + span
            if (span < 1) continue;
            const uint32_t hp = hashFinalize32(h);
            // Vats, and every piece in the last room, are centred: x + (10 − 4) / 2 = x + 3 for
            // the example above. Other pieces take a hashed start inside the range.
            const int32_t preferred = (kind == kLabSpecimenVat || room.kind == RoomLast)
                                          ? room.x + (room.w - length) / 2
                                          : room.x + 1 + static_cast<int32_t>(hp % static_cast<uint32_t>(span));
            // Outward from the preferred start: u, u - 1, u + 1, u - 2, ...
            for (int32_t j = 0; j < 2 * span; ++j) {
                // Even j gives preferred + j/2 and odd j gives preferred − j/2 − 1. With the
                // preferred start inside the range, the 2·span tries reach every start, and the
                // first one that passes wins.
                const int32_t v = j % 2 == 0 ? preferred + j / 2 : preferred - j / 2 - 1;
                if (v < room.x + 1 || v > room.x + span) continue;
                if (!canPlaceEquipment(map, room, v, length)) continue;
                const float left = static_cast<float>(v) * kTileSizeF;
                const float right = static_cast<float>(v + length) * kTileSizeF;
                // A piece is crowded when another piece in the same room overlaps it once that
                // piece is widened by one tile on each side. Placed pieces in a room therefore
                // always keep at least a one-tile gap; a start exactly one tile past q.x1 is
                // accepted.
                const bool crowded = std::any_of(equipment.begin(), equipment.end(), [&](const EquipmentItem& q) {
                    return q.room == i && q.x1 + kTileSizeF > left && right > q.x0 - kTileSizeF;
                });
                if (crowded) continue;
                // The edges are stored in world units, and y is the room's top edge. hp is kept as
                // the item's variation hash.
                equipment.push_back(EquipmentItem{kind, i, left, right, static_cast<float>(room.y) * kTileSizeF, hp});
                break;
            }
        }
    }
}

}  // namespace art
