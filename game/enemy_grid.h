#pragma once
// Reading the World's enemy grid: every rule that looks for enemies near a point goes through
// here, so no rule ever walks the whole enemy list for a local question.
#include <cmath>
#include <cstdint>

#include "game/world.h"

inline constexpr float kEnemyGridCell = 96.0f;

// Bucket index along one axis for a coordinate, clamped to [0, count - 1]. The float is clamped
// before the conversion: a far-off or non-finite coordinate must not overflow the integer.
inline int32_t enemyGridSlot(float coordinate, int32_t count) {
    const float f = std::floor(coordinate / kEnemyGridCell);
    if (!(f > 0.0f)) return 0;
    if (f >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int32_t>(f);
}

// Calls visit(index) for every enemy listed in the buckets that overlap the square of half-side
// r around c: rows ascending, columns ascending within a row, indices in stored order. The
// indices are positions in world.enemies as of the last rebuild; callers apply their own exact
// test and skip dead and spawning enemies.
template <typename Visit>
void forEachEnemyNear(const World& world, Vec2 c, float r, Visit&& visit) {
    const int32_t columns = world.enemyGridColumns;
    const int32_t rows = world.enemyGridRows;
    if (columns <= 0 || rows <= 0) return;
    if (world.enemyGrid.size() < static_cast<size_t>(columns) * static_cast<size_t>(rows)) return;
    const int32_t c0 = enemyGridSlot(c.x - r, columns);
    const int32_t c1 = enemyGridSlot(c.x + r, columns);
    const int32_t r0 = enemyGridSlot(c.y - r, rows);
    const int32_t r1 = enemyGridSlot(c.y + r, rows);
    const size_t count = world.enemies.size();
    for (int32_t row = r0; row <= r1; ++row) {
        for (int32_t col = c0; col <= c1; ++col) {
            const auto& bucket = world.enemyGrid[static_cast<size_t>(row) * static_cast<size_t>(columns) +
                                                 static_cast<size_t>(col)];
            for (const int32_t index : bucket) {
                // The list only shrinks at the end of a step, after the last query; the check
                // keeps a stale grid harmless all the same.
                if (index >= 0 && static_cast<size_t>(index) < count) visit(index);
            }
        }
    }
}
