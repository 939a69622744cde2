#pragma once
// A reef art object over a small map, with the ArtView the world frame would hand it (a chosen
// world rectangle in view, an empty player view) and a world view to collect glows; plus the
// read-backs the reef's tests share.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/reef/reef_art_class.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"
#include "world/art_view.h"

namespace reef_test {

inline constexpr int32_t kReefLevel = 8;

// The visible area of a camera showing world x0..x1, y0..y1, as the world frame builds it.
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

inline TileMap reefMap(const std::vector<std::string>& rows, uint32_t seed = 0x5EEDu) {
    return testing_support::sketchMap(rows, kReefLevel, seed);
}

// A map of cols x rows void cells: open sea all round.
inline TileMap openSea(int32_t cols, int32_t rows) { return reefMap(std::vector<std::string>(static_cast<size_t>(rows), std::string(static_cast<size_t>(cols), ' '))); }

inline void setTile(TileMap& map, int32_t col, int32_t row, TileKind kind) {
    map.tiles[static_cast<size_t>(map.cellIndex(col, row))] = kind;
}

struct Scene {
    explicit Scene(TileMap m) : map(std::move(m)) {
        area = areaOver(-80.0f, -80.0f, static_cast<float>(map.width) * 40.0f + 80.0f, static_cast<float>(map.height) * 40.0f + 80.0f);
    }

    ArtView view(float clock = 0.0f, float dt = 0.0f) {
        ArtView v;
        v.world = &world;
        v.map = &map;
        v.playerView = &players;
        v.clock = clock;
        v.dt = dt;
        v.area = area;
        v.cameraPosition = Vec2{(area.x0 + area.x1) * 0.5f, (area.y0 + area.y1) * 0.5f};
        return v;
    }

    WorldView world;
    TileMap map;
    vxm::PlayerView players;
    VisibleArea area;
    art::ReefArt art;
};

// Vertices whose red, green and blue are those of the colour, whatever their alpha.
inline int32_t countRgb(const Capture& c, Color colour) {
    return static_cast<int32_t>(std::count_if(c.vertices.begin(), c.vertices.end(), [&](const Vertex2D& v) {
        return (Capture::colour(v) & 0x00FFFFFFu) == (colour & 0x00FFFFFFu);
    }));
}

inline int32_t countColour(const Capture& c, Color colour) {
    return static_cast<int32_t>(
        std::count_if(c.vertices.begin(), c.vertices.end(), [&](const Vertex2D& v) { return Capture::colour(v) == colour; }));
}

inline bool hasPoint(const Capture& c, Vec2 p, float tolerance = 0.01f) {
    return std::any_of(c.vertices.begin(), c.vertices.end(),
                       [&](const Vertex2D& v) { return std::fabs(v.x - p.x) <= tolerance && std::fabs(v.y - p.y) <= tolerance; });
}

}  // namespace reef_test
