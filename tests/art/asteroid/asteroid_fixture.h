#pragma once
// What the asteroid colony's tests share: an ArtView over a map with the camera anywhere, the
// object analysed on its first update, and a look at the colours the last drawing recorded.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "art/asteroid/asteroid_art_class.h"
#include "render/draw.h"
#include "session/player_view.h"
#include "tests/support/map_sketch.h"
#include "world/art_view.h"
#include "world/world_view.h"

namespace asteroid_test {

inline constexpr float kScreenW = 1280.0f;
inline constexpr float kScreenH = 720.0f;

class AsteroidFixture : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
    }

    // The frame record the art sees with the camera on a world point, as the world frame makes it
    // for a 1280 x 720 window.
    ArtView viewOf(const TileMap& map, Vec2 camera, float clock = 0.0f, float dt = 0.0f) {
        const float zoom = kScreenH / 780.0f;
        ArtView v;
        v.world = &world;
        v.map = &map;
        v.playerView = &playerView;
        v.clock = clock;
        v.dt = dt;
        v.zoom = zoom;
        v.screenCentre = Vec2{kScreenW * 0.5f, kScreenH * 0.5f};
        v.cameraPosition = camera;
        const float ux0 = camera.x - v.screenCentre.x / zoom;
        const float uy0 = camera.y - v.screenCentre.y / zoom;
        const float ux1 = camera.x + (kScreenW - v.screenCentre.x) / zoom;
        const float uy1 = camera.y + (kScreenH - v.screenCentre.y) / zoom;
        v.area = VisibleArea{floorCell(ux0) - 1, floorCell(uy0) - 1, floorCell(ux1) + 1, floorCell(uy1) + 1,
                             ux0 - 20.0f,        uy0 - 20.0f,        ux1 + 20.0f,        uy1 + 20.0f};
        return v;
    }

    // Analyses the map with the camera at its centre.
    void analyse(const TileMap& map) {
        const Vec2 centre{static_cast<float>(map.width) * 20.0f, static_cast<float>(map.height) * 20.0f};
        art.analyseLevel(viewOf(map, centre));
    }

    // Forgets what was drawn so far.
    void clearDrawing() {
        beginFrame();
        world.deferredGlows.clear();
        world.sparkSpots.clear();
    }

    static int32_t vertexCount() { return screenDrawList().vertexCount; }

    // Some vertex of the drawing has this colour's red, green and blue, at any alpha above 0.
    static bool drew(Color c) {
        const DrawList& list = screenDrawList();
        for (int32_t i = 0; i < list.vertexCount; ++i) {
            const Vertex2D& v = list.vertices[i];
            if (v.a > 0 && v.r == colorRed(c) && v.g == colorGreen(c) && v.b == colorBlue(c)) return true;
        }
        return false;
    }

    WorldView world;
    vxm::PlayerView playerView;
    art::AsteroidArt art;
};

// A room over the sketch's cells. A main-path room is lit at even path positions and dark at odd.
inline int32_t addRoom(TileMap& map, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t kind, int32_t pathIndex = -1) {
    const int32_t index = testing_support::addSketchRoom(map, x, y, w, h, kind);
    map.rooms[static_cast<size_t>(index)].pathIndex = pathIndex;
    return index;
}

}  // namespace asteroid_test
