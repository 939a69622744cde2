#pragma once
// What the station's tests share: a StationArt over a map with the ArtView the world frame would
// hand it (the camera anywhere, the visible rectangle of a 1280 x 720 window around it), and
// looks at the colours a drawing recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/station/station_art_class.h"
#include "session/player_view.h"
#include "tests/support/map_sketch.h"
#include "tests/art/art_harness.h"
#include "tests/world/draw_capture.h"
#include "world/art_view.h"
#include "world/level_theme.h"

namespace station_test {

inline constexpr int32_t kStationLevel = 6;

using art_test::areaAround;

struct Scene {
    explicit Scene(TileMap m) : map(std::move(m)) {
        camera = Vec2{static_cast<float>(map.width) * 20.0f, static_cast<float>(map.height) * 20.0f};
        world.theme = &levelTheme(kStationLevel);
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

    TileMap map;
    Vec2 camera;
    WorldView world;
    vxm::PlayerView players;
    art::StationArt art;
};

// The vertices of a capture whose colour has these red, green and blue bytes, at any alpha.
inline int32_t countRgb(const Capture& c, Color colour) {
    return static_cast<int32_t>(std::count_if(c.vertices.begin(), c.vertices.end(), [&](const Vertex2D& v) {
        return v.r == colorRed(colour) && v.g == colorGreen(colour) && v.b == colorBlue(colour);
    }));
}

// The box around every recorded vertex of one exact colour.
struct ColourBox {
    int32_t count = 0;
    float x0 = 1e9f;
    float y0 = 1e9f;
    float x1 = -1e9f;
    float y1 = -1e9f;
    Vec2 centre() const { return Vec2{(x0 + x1) * 0.5f, (y0 + y1) * 0.5f}; }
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

}  // namespace station_test
