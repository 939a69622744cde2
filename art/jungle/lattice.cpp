// The liana lattice the swingers travel and the over-tiles layer draws, and the leaf shape every
// part of the jungle is made of.
#include <algorithm>
#include <cmath>

#include "art/jungle/jungle_internal.h"

namespace art::jungle {

namespace {

constexpr float kNodeSpacingX = 190.0f;
constexpr float kNodeSpacingY = 200.0f;

}  // namespace

Vec2 vineNode(int32_t col, int32_t row, uint32_t seed) {
    const HashDraw h{hash3(col, row, static_cast<int32_t>(seed ^ 0x11A7u))};
    return Vec2{static_cast<float>(col) * kNodeSpacingX + (h(0) - 0.5f) * 70.0f,
                static_cast<float>(row) * kNodeSpacingY + 100.0f + (h(1) - 0.5f) * 40.0f};
}

bool vineSegmentExists(int32_t col, int32_t row, uint32_t seed) {
    return hash3(col, row, static_cast<int32_t>(seed ^ 0x5A9u)) % 100u < 70u;
}

bool vineSegmentClear(const TileMap& map, int32_t col, int32_t row) {
    const Vec2 a = vineNode(col, row, map.seed);
    const Vec2 b = vineNode(col + 1, row, map.seed);
    // The box a hanging liana and its shadow cover; lianas hang only over the forest.
    const int32_t c0 = std::max(floorCell(a.x - 30.0f), 0);
    const int32_t c1 = std::min(floorCell(b.x + 60.0f), map.width - 1);
    const int32_t r0 = std::max(floorCell(std::min(a.y, b.y) - 45.0f), 0);
    const int32_t r1 = std::min(floorCell(std::max(a.y, b.y) + 80.0f), map.height - 1);
    for (int32_t r = r0; r <= r1; ++r) {
        for (int32_t c = c0; c <= c1; ++c) {
            if (map.tileAt(c, r) != TileVoid) return false;
        }
    }
    return true;
}

VinePoint vinePoint(const TileMap& map, int32_t row, float x) {
    int32_t a = floorToInt(x / kNodeSpacingX);
    Vec2 left = vineNode(a, row, map.seed);
    Vec2 right = vineNode(a + 1, row, map.seed);
    // Nodes stray up to 35 units from their column, so x may belong to the span beside.
    if (x < left.x) {
        --a;
        right = left;
        left = vineNode(a, row, map.seed);
    } else if (x >= right.x) {
        ++a;
        left = right;
        right = vineNode(a + 1, row, map.seed);
    }
    const float c = std::clamp((x - left.x) / (right.x - left.x), 0.0f, 1.0f);
    const float k = 4.0f * c * (1.0f - c);
    const HashDraw h{hash3(a, row, static_cast<int32_t>(map.seed ^ 0x5A6u))};
    return VinePoint{Vec2{x, left.y + (right.y - left.y) * c + (h(3) - 0.5f) * 24.0f * k},
                     80.0f - (h(2) * 16.0f + 18.0f) * k};
}

void fillLeaf(Vec2 centre, float length, float width, float angle, Color c) {
    const float co = std::cos(angle);
    const float si = std::sin(angle);
    const Vec2 a{co * length * 0.5f, si * length * 0.5f};
    const Vec2 p{-si * width * 0.5f, co * width * 0.5f};
    const Vec2 back{centre.x - a.x * 0.25f, centre.y - a.y * 0.25f};
    fillQuad(add(centre, a), add(back, p), sub(centre, a), sub(back, p), c);
}

}  // namespace art::jungle
