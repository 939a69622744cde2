#include "session/flow_field.h"

namespace vxm {

namespace {

// Cells this far from the target are not expanded further, so a count never wraps into the
// unreachable marker.
constexpr uint16_t kFlowExpandLimit = 65520;

size_t cellCount(const TileMap& map) {
    if (map.width <= 0 || map.height <= 0) return 0;
    return static_cast<size_t>(map.width) * static_cast<size_t>(map.height);
}

}  // namespace

bool FlowField::covers(const TileMap& map) const { return distances.size() == cellCount(map); }

void FlowField::build(const TileMap& map, int32_t targetCell) {
    const size_t cells = cellCount(map);
    distances.assign(cells, kFlowUnreachable);
    target = targetCell;
    if (targetCell < 0 || static_cast<size_t>(targetCell) >= cells) return;

    // Every cell joins the queue at most once, so a plain array with a read index is the queue.
    std::vector<int32_t> queue;
    queue.reserve(cells);
    distances[static_cast<size_t>(targetCell)] = 0;
    queue.push_back(targetCell);
    const int32_t width = map.width;
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t index = queue[head];
        const uint16_t d = distances[static_cast<size_t>(index)];
        if (d >= kFlowExpandLimit) continue;
        const int32_t col = index % width;
        const int32_t row = index / width;
        // The order of the neighbours decides which of two equal paths a cell is reached by.
        const int32_t next[4][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1}};
        for (const auto& n : next) {
            if (map.isSolid(n[0], n[1])) continue;
            const int32_t ni = map.cellIndex(n[0], n[1]);
            uint16_t& nd = distances[static_cast<size_t>(ni)];
            if (nd != kFlowUnreachable) continue;
            nd = static_cast<uint16_t>(d + 1);
            queue.push_back(ni);
        }
    }
}

Vec2 FlowField::steer(const TileMap& map, Vec2 p) const {
    const int32_t col = floorCell(p.x);
    const int32_t row = floorCell(p.y);
    if (!map.inside(col, row) || !covers(map)) return {};
    const uint16_t here = distances[static_cast<size_t>(map.cellIndex(col, row))];
    if (here == 0) return {};

    // A position on an unreachable cell (a prop's, say) still finds its way out.
    float best = here == kFlowUnreachable ? 1e9f : static_cast<float>(here);
    Vec2 result{};
    // Row above, the two sides, row below: ties keep the first in this order.
    for (int32_t dr = -1; dr <= 1; ++dr) {
        for (int32_t dc = -1; dc <= 1; ++dc) {
            if (dc == 0 && dr == 0) continue;
            const int32_t c = col + dc;
            const int32_t r = row + dr;
            if (!map.inside(c, r)) continue;
            const uint16_t d = distances[static_cast<size_t>(map.cellIndex(c, r))];
            if (d == kFlowUnreachable) continue;
            float cost = static_cast<float>(d);
            if (dc != 0 && dr != 0) {
                // No cutting across a solid corner: a walker's circle would catch on it.
                if (map.isSolid(c, row) || map.isSolid(col, r)) continue;
                cost += 0.4f;
            }
            if (cost < best) {
                result = normalizeVec2(Vec2{cellCentre(c, r).x - p.x, cellCentre(c, r).y - p.y});
                best = cost;
            }
        }
    }
    return result;
}

}  // namespace vxm
