#pragma once
// A lab art object over a small map, with the ArtView the world frame would hand it: the whole
// map (and a margin) in view, an empty player view unless a test adds players, and a world view
// to collect glows and spark spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/lab/lab_art_class.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"
#include "world/art_view.h"

namespace lab_test {

// The visible rectangle of a camera showing world x0..x1, y0..y1, as the world frame builds it.
inline VisibleArea areaOver(float x0, float y0, float x1, float y1) {
    VisibleArea a;
    a.col0 = static_cast<int32_t>(std::floor(x0 / 40.0f)) - 1;
    a.row0 = static_cast<int32_t>(std::floor(y0 / 40.0f)) - 1;
    a.col1 = static_cast<int32_t>(std::floor(x1 / 40.0f)) + 1;
    a.row1 = static_cast<int32_t>(std::floor(y1 / 40.0f)) + 1;
    a.x0 = x0 - 20.0f;
    a.y0 = y0 - 20.0f;
    a.x1 = x1 + 20.0f;
    a.y1 = y1 + 20.0f;
    return a;
}

struct Scene {
    explicit Scene(TileMap m) : map(std::move(m)) { area = areaOver(-80.0f, -80.0f, map.width * 40.0f + 80.0f, map.height * 40.0f + 80.0f); }

    ArtView view(float clock = 0.0f, float dt = 0.0f) {
        ArtView v;
        v.world = &world;
        v.map = &map;
        v.playerView = &players;
        v.clock = clock;
        v.dt = dt;
        v.area = area;
        return v;
    }
    void addPlayer(Vec2 at) {
        vxm::ViewPlayer p;
        p.id = static_cast<uint16_t>(players.players.size() + 1);
        p.position = at;
        players.players.push_back(p);
    }

    WorldView world;
    TileMap map;
    vxm::PlayerView players;
    VisibleArea area;
    art::LabArt art;
};

inline void setTile(TileMap& map, int32_t col, int32_t row, TileKind kind) {
    map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = kind;
}

// The box around every recorded vertex of one exact colour.
struct ColourBox {
    int32_t count = 0;
    float x0 = 1e9f;
    float y0 = 1e9f;
    float x1 = -1e9f;
    float y1 = -1e9f;
};

inline ColourBox boxOf(const Capture& c, Color colour) {
    ColourBox b;
    for (const Vertex2D& v : c.vertices) {
        if (Capture::colour(v) != colour) continue;
        ++b.count;
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

}  // namespace lab_test
