#pragma once
// What one frame recorded into the screen's draw list, for the drawing tests: a digest of every
// vertex and command, the vertex count, and whether every position is a finite number.
#include <cmath>

#include "render/draw.h"
#include "test_support.h"

namespace testing_support {

struct FrameRecord {
    uint64_t digest = 0;
    int32_t vertices = 0;
    bool finite = true;
};

inline FrameRecord recordScreenList() {
    const DrawList& list = screenDrawList();
    FrameRecord r;
    Digest d;
    r.vertices = list.vertexCount;
    for (int32_t i = 0; i < list.vertexCount; ++i) {
        const Vertex2D& v = list.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.u) || !std::isfinite(v.v)) r.finite = false;
        d.add(v.x);
        d.add(v.y);
        d.add(v.u);
        d.add(v.v);
        d.add(v.r);
        d.add(v.g);
        d.add(v.b);
        d.add(v.a);
    }
    for (const DrawCommand& c : list.commands) {
        d.add(static_cast<uint8_t>(c.blend));
        d.add(c.texture);
        d.add(c.firstVertex);
        d.add(c.vertexCount);
    }
    r.digest = d.value();
    return r;
}

}  // namespace testing_support
