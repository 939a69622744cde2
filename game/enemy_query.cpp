// The radius query over the enemy grid that shots, blasts and the active powerups share.
#include <algorithm>
#include <cmath>

#include "game/world.h"

namespace {

constexpr float kBucketSize = 96.0f;

// Uses the same 96-unit cells as the enemy grid and clamps to 0..count − 1, so x = 200 falls in
// bucket 2.
int32_t bucketOf(float coordinate, int32_t count) {
    const int32_t b = static_cast<int32_t>(std::floor(coordinate / kBucketSize));
    return std::min(std::max(b, 0), count - 1);
}

}  // namespace

// Collects indices from every bucket overlapping the square of half-side radius. Results are not
// filtered by distance, death or spawning, so callers test them exactly. out is cleared even when
// the grid has no size.
void World::queryEnemies(Vec2 centre, float radius, std::vector<int32_t>& out) const {
    out.clear();
    if (enemyGridColumns <= 0 || enemyGridRows <= 0) return;
    const int32_t c0 = bucketOf(centre.x - radius, enemyGridColumns);
    const int32_t c1 = bucketOf(centre.x + radius, enemyGridColumns);
    const int32_t r0 = bucketOf(centre.y - radius, enemyGridRows);
    const int32_t r1 = bucketOf(centre.y + radius, enemyGridRows);
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            const size_t bucket =
                static_cast<size_t>(row) * static_cast<size_t>(enemyGridColumns) + static_cast<size_t>(col);
            // Buckets past the end of the grid vector are skipped one by one.
            if (bucket >= enemyGrid.size()) continue;
            for (int32_t index : enemyGrid[bucket]) {
                if (index >= 0 && static_cast<size_t>(index) < enemies.size()) out.push_back(index);
            }
        }
    }
}
