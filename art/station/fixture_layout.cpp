// Where the hull fixtures stand: on straight runs of outer wall that face open space, chosen by
// the cell's hash, sized by the open space in front of them and kept apart from each other.
#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

struct Direction {
    int32_t dx;
    int32_t dy;
};
// Up, right, down, left: the order decides which of two close candidates is kept.
constexpr Direction kDirections[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

constexpr int32_t kMaxClearance = 7;

// The strip of five cells at distance k in front of the wall counts as open space throughout.
bool stripIsOpen(const TileMap& map, int32_t col, int32_t row, Direction d, int32_t k) {
    for (int32_t j = -2; j <= 2; ++j)
        if (!isOpenSpace(map, col + k * d.dx - j * d.dy, row + k * d.dy + j * d.dx)) return false;
    return true;
}

bool isWallInside(const TileMap& map, int32_t col, int32_t row) {
    return map.inside(col, row) && map.tileAt(col, row) == TileWall;
}

}  // namespace

void StationArt::placeFixtures(const TileMap& map) {
    const float minDistanceSq = kFixtureSpacing * kFixtureSpacing;
    for (int32_t r = 0; r < map.height; ++r) {
        for (int32_t c = 0; c < map.width; ++c) {
            if (map.tileAt(c, r) != TileWall) continue;
            for (uint32_t d = 0; d < 4; ++d) {
                const Direction dir = kDirections[d];
                if (!isOpenSpace(map, c + dir.dx, r + dir.dy)) continue;
                // A straight run: never a corner.
                if (!isWallInside(map, c - dir.dy, r + dir.dx) || !isWallInside(map, c + dir.dy, r - dir.dx)) continue;
                const uint32_t h = cellHash(c, r, map.seed, 0xFEA7u + d);
                if (h % 100u >= 12u) continue;
                if (!stripIsOpen(map, c, r, dir, 1) || !stripIsOpen(map, c, r, dir, 2)) continue;
                int32_t clearance = 2;
                for (int32_t k = 3; k <= kMaxClearance && stripIsOpen(map, c, r, dir, k); ++k) clearance = k;
                int32_t kind = static_cast<int32_t>((h >> 8) % 5u);
                while (kind > 0 && kFixtureClearance[kind] > clearance) --kind;
                const Vec2 p{(static_cast<float>(c) + 0.5f) * 40.0f + static_cast<float>(dir.dx) * 20.0f,
                             (static_cast<float>(r) + 0.5f) * 40.0f + static_cast<float>(dir.dy) * 20.0f};
                bool crowded = false;
                for (const Fixture& f : fixtures) {
                    if (squaredDistance(Vec2{f.x, f.y}, p) < minDistanceSq) {
                        crowded = true;
                        break;
                    }
                }
                if (crowded) continue;
                fixtures.push_back(Fixture{p.x, p.y, static_cast<float>(dir.dx), static_cast<float>(dir.dy),
                                           static_cast<uint8_t>(kind), h});
            }
        }
    }
}

}  // namespace art
