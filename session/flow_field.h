#pragma once
// The bots' path finder, shared by the client's autopilot and the server's companion bots: a
// breadth-first step count over the walkable cells of a TileMap toward one target cell, from which
// any position reads the direction of the next cell on a shortest path.
#include <cstdint>
#include <vector>

#include "game/tilemap.h"
#include "game/vecmath.h"

namespace vxm {

inline constexpr uint16_t kFlowUnreachable = 0xFFFF;

struct FlowField {
    // Steps of 4-neighbour movement from the target, one per map cell in row-major order
    // (col + row * width); kFlowUnreachable where no walk leads. Empty until the first build.
    std::vector<uint16_t> distances;
    // The cell index the field was built for; -1 before the first build or for a goal outside the
    // map.
    int32_t target = -1;

    // Fills the field for the map toward the target cell. The target itself gets distance 0 even
    // when it is solid. The distances keep their storage between builds of the same map size.
    void build(const TileMap& map, int32_t targetCell);

    // Unit direction to walk from the position toward the target: to the neighbouring cell (of
    // eight) with the lowest count, a diagonal only when both cells beside its corner are open.
    // (0, 0) outside the map, on the target, where no neighbour is nearer, or when the field was
    // built for a map of another size.
    Vec2 steer(const TileMap& map, Vec2 position) const;

    // True when the field was built for a map with this many cells.
    bool covers(const TileMap& map) const;
};

}  // namespace vxm
