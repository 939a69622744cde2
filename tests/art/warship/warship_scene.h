#pragma once
// What the warship's tests share: an art object over a small map with the ArtView the world frame
// would hand it (a 1280 x 720 window's view around a camera point), and ways to read back what a
// drawing recorded by colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/warship/warship_art_class.h"
#include "tests/art/art_harness.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"
#include "world/art_view.h"

namespace warship_test {

inline constexpr int32_t kWarshipLevel = 4;  // theme id 3

using art_test::areaAround;

struct Scene {
    explicit Scene(TileMap m) : map(std::move(m)) {
        camera = Vec2{static_cast<float>(map.width) * 20.0f, static_cast<float>(map.height) * 20.0f};
    }

    ArtView view(float clock = 0.0f, float dt = 0.0f) {
        ArtView v;
        v.world = &world;
        v.map = &map;
        v.playerView = &players;
        v.clock = clock;
        v.dt = dt;
        v.area = areaAround(camera);
        v.zoom = 720.0f / 780.0f;
        v.screenCentre = Vec2{640.0f, 360.0f};
        v.cameraPosition = camera;
        return v;
    }
    // One update: builds the hull the first time, then refreshes the view state and moves the
    // traffic by dt.
    void update(float dt = 0.0f, float clock = 0.0f) { art.update(view(clock, dt)); }

    WorldView world;
    TileMap map;
    vxm::PlayerView players;
    Vec2 camera;
    art::WarshipArt art;
};

// A map of the sketch with the warship's level number.
inline TileMap sketch(const std::vector<std::string>& rows, uint32_t seed = 0x5EEDu) {
    return testing_support::sketchMap(rows, kWarshipLevel, seed);
}

// A w x h map, all void, with floor on the cells the predicate picks.
template <typename Pick>
TileMap floorWhere(int32_t w, int32_t h, Pick pick, uint32_t seed = 0x5EEDu) {
    TileMap map;
    map.allocate(w, h);
    map.level = kWarshipLevel;
    map.seed = seed;
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            if (pick(c, r)) map.tiles[static_cast<size_t>(map.cellIndex(c, r))] = TileFloor;
    return map;
}

// Sum of the areas of the recorded triangles of one exact colour (alpha included).
inline float areaOf(const Capture& c, Color colour) {
    float area = 0.0f;
    for (size_t i = 0; i + 2 < c.vertices.size(); i += 3) {
        const Vertex2D& a = c.vertices[i];
        if (Capture::colour(a) != colour) continue;
        const Vertex2D& b = c.vertices[i + 1];
        const Vertex2D& d = c.vertices[i + 2];
        area += 0.5f * std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y));
    }
    return area;
}

// Vertices of one colour, whatever their alpha.
inline int32_t countRgb(const Capture& c, Color colour) {
    int32_t n = 0;
    for (const Vertex2D& v : c.vertices)
        if (v.r == colorRed(colour) && v.g == colorGreen(colour) && v.b == colorBlue(colour)) ++n;
    return n;
}

// The box around every vertex of one colour (alpha ignored); count 0 when there is none.
struct Box {
    int32_t count = 0;
    float x0 = 1e9f;
    float y0 = 1e9f;
    float x1 = -1e9f;
    float y1 = -1e9f;
};

inline Box boxOfRgb(const Capture& c, Color colour) {
    Box b;
    for (const Vertex2D& v : c.vertices) {
        if (v.r != colorRed(colour) || v.g != colorGreen(colour) || v.b != colorBlue(colour)) continue;
        ++b.count;
        b.x0 = std::min(b.x0, v.x);
        b.y0 = std::min(b.y0, v.y);
        b.x1 = std::max(b.x1, v.x);
        b.y1 = std::max(b.y1, v.y);
    }
    return b;
}

}  // namespace warship_test
