#pragma once
// What one drawing put into the screen's list, searched by colour: the HUD tests recognise each
// element by the colours it alone uses.
#include <algorithm>
#include <vector>

#include "render/draw.h"

struct Drawn {
    std::vector<Vertex2D> vertices;

    // The screen list as it stands.
    static Drawn capture() {
        Drawn d;
        const DrawList& list = screenDrawList();
        d.vertices.assign(list.vertices, list.vertices + list.vertexCount);
        return d;
    }
    // Vertices of that colour, alpha ignored.
    std::vector<Vertex2D> ofColour(Color c) const {
        std::vector<Vertex2D> out;
        for (const Vertex2D& v : vertices) {
            if (v.r == colorRed(c) && v.g == colorGreen(c) && v.b == colorBlue(c)) out.push_back(v);
        }
        return out;
    }
    bool has(Color c) const { return !ofColour(c).empty(); }
    // Alpha included.
    bool hasExactly(Color c) const {
        return std::any_of(vertices.begin(), vertices.end(),
                           [&](const Vertex2D& v) { return packColor(v.r, v.g, v.b, v.a) == c; });
    }
    static float minY(const std::vector<Vertex2D>& vs) {
        float y = 1e9f;
        for (const Vertex2D& v : vs) y = std::min(y, v.y);
        return y;
    }
    static float minX(const std::vector<Vertex2D>& vs) {
        float x = 1e9f;
        for (const Vertex2D& v : vs) x = std::min(x, v.x);
        return x;
    }
};
