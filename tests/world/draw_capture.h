#pragma once
// Records what a drawing call put into the screen's draw list (without a renderer), for the
// tests of the world drawing: vertex count, extent, colours, blend runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "render/draw.h"
#include "world/world_view.h"

struct Capture {
    std::vector<Vertex2D> vertices;
    std::vector<DrawCommand> commands;

    int32_t count() const { return static_cast<int32_t>(vertices.size()); }
    bool allFinite() const {
        return std::all_of(vertices.begin(), vertices.end(), [](const Vertex2D& v) { return std::isfinite(v.x) && std::isfinite(v.y); });
    }
    static Color colour(const Vertex2D& v) { return packColor(v.r, v.g, v.b, v.a); }
    bool hasColour(Color c) const {
        return std::any_of(vertices.begin(), vertices.end(), [&](const Vertex2D& v) { return colour(v) == c; });
    }
    // Index of the first vertex of that colour, -1 when none.
    int32_t firstOf(Color c) const {
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (colour(vertices[i]) == c) return static_cast<int32_t>(i);
        }
        return -1;
    }
    // Largest distance of a vertex from the point.
    float reach(Vec2 from) const {
        float r = 0.0f;
        for (const Vertex2D& v : vertices) r = std::max(r, std::hypot(v.x - from.x, v.y - from.y));
        return r;
    }
    int32_t additiveVertices() const {
        int32_t n = 0;
        for (const DrawCommand& c : commands) {
            if (c.blend == BlendMode::Additive) n += c.vertexCount;
        }
        return n;
    }
    bool sameAs(const Capture& o) const {
        return vertices.size() == o.vertices.size() &&
               std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex2D)) == 0;
    }
};

// Runs draw on a fresh frame, then draws the glows the view queued meanwhile (as the world frame
// would), and returns everything recorded.
template <typename Draw>
Capture capture(WorldView& view, Draw draw) {
    setRenderBackend(nullptr);
    beginFrame();
    draw();
    view.flushGlows();
    Capture c;
    const DrawList& l = screenDrawList();
    c.vertices.assign(l.vertices, l.vertices + l.vertexCount);
    c.commands = l.commands;
    return c;
}
