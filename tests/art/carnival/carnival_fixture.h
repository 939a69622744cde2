#pragma once
// A carnival art object with a hand-made map and a view of it, without the world frame: the
// tests set the camera rectangle, the clock and the frame step themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "art/carnival/carnival_internal.h"
#include "render/draw.h"
#include "tests/support/map_sketch.h"
#include "world/world_view.h"

namespace carnival_test {

// The world rectangle a 1280 x 720 window shows around a point (zoom 720 / 780), padded by 20 as
// the world frame pads it, with its tile rectangle.
inline VisibleArea areaAround(Vec2 centre) {
    VisibleArea a;
    const float halfW = 640.0f * 780.0f / 720.0f;
    const float halfH = 390.0f;
    a.x0 = centre.x - halfW - 20.0f;
    a.y0 = centre.y - halfH - 20.0f;
    a.x1 = centre.x + halfW + 20.0f;
    a.y1 = centre.y + halfH + 20.0f;
    a.col0 = floorCell(centre.x - halfW) - 1;
    a.row0 = floorCell(centre.y - halfH) - 1;
    a.col1 = floorCell(centre.x + halfW) + 1;
    a.row1 = floorCell(centre.y + halfH) + 1;
    return a;
}

class CarnivalTest : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
    }

    void useMap(TileMap m) { map = std::move(m); }
    void lookAt(Vec2 centre) { area = areaAround(centre); }

    ArtView view(float dt = 0.0f) const {
        ArtView v;
        v.world = const_cast<WorldView*>(&world);
        v.map = &map;
        v.playerView = &player;
        v.clock = clock;
        v.dt = dt;
        v.area = area;
        return v;
    }

    // Vertices recorded by what f draws.
    template <typename F>
    int32_t verticesOf(F&& f) {
        beginFrame();
        f();
        return screenDrawList().vertexCount;
    }

    TileMap map;
    VisibleArea area = areaAround(Vec2{});
    vxm::PlayerView player;
    WorldView world;
    float clock = 0.0f;
};

// A map of width x height void cells with the given seed; fill cells with setTile.
inline TileMap voidMap(int32_t width, int32_t height, uint32_t seed = 77u) {
    TileMap m;
    m.allocate(width, height);
    m.seed = seed;
    m.level = 9;
    return m;
}

inline void setTile(TileMap& m, int32_t col, int32_t row, TileKind kind) {
    m.tiles[static_cast<size_t>(m.cellIndex(col, row))] = kind;
}

inline void fillTiles(TileMap& m, int32_t col, int32_t row, int32_t w, int32_t h, TileKind kind) {
    for (int32_t r = row; r < row + h; ++r)
        for (int32_t c = col; c < col + w; ++c) setTile(m, c, r, kind);
}

}  // namespace carnival_test
