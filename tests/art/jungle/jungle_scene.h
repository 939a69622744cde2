#pragma once
// A stage for the jungle art's own tests: a map, a world view and the ArtView the jungle's
// operations receive, without the world frame around them, and a recorder of what one call drew.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/jungle/jungle_internal.h"
#include "game/level_generator.h"
#include "render/draw.h"
#include "tests/support/map_sketch.h"
#include "world/world_view.h"

namespace jungle_test {

using namespace art::jungle;

// The world rectangle a 1280 x 720 window shows (1386.7 x 780 units), padded by 20 as the world
// frame pads it.
inline constexpr float kHalfViewW = 713.3f;
inline constexpr float kHalfViewH = 410.0f;

struct Scene {
    TileMap map;
    WorldView world;
    vxm::PlayerView players;
    ArtView view;

    explicit Scene(TileMap m) : map(std::move(m)) {
        view.world = &world;
        view.map = &map;
        view.playerView = &players;
        lookAt(Vec2{0.0f, 0.0f});
    }
    Scene(const Scene&) = delete;

    void lookAt(Vec2 c, float halfW = kHalfViewW, float halfH = kHalfViewH) {
        VisibleArea& a = view.area;
        a.x0 = c.x - halfW;
        a.x1 = c.x + halfW;
        a.y0 = c.y - halfH;
        a.y1 = c.y + halfH;
        a.col0 = static_cast<int32_t>(std::floor((a.x0 + 20.0f) / 40.0f)) - 1;
        a.col1 = static_cast<int32_t>(std::floor((a.x1 - 20.0f) / 40.0f)) + 1;
        a.row0 = static_cast<int32_t>(std::floor((a.y0 + 20.0f) / 40.0f)) - 1;
        a.row1 = static_cast<int32_t>(std::floor((a.y1 - 20.0f) / 40.0f)) + 1;
        view.cameraPosition = c;
    }
    // One update of the art with that frame step; the clock moves on by it.
    void step(JungleArt& art, float dt) {
        view.dt = dt;
        if (dt > 0.0f) view.clock += dt;
        art.update(view);
    }
};

// What one drawing call recorded: its vertices, and the glows it queued (not drawn).
struct Drawn {
    std::vector<Vertex2D> vertices;
    std::vector<QueuedGlow> glows;

    static Color colour(const Vertex2D& v) { return packColor(v.r, v.g, v.b, v.a); }
    int32_t count(Color c) const {
        return static_cast<int32_t>(std::count_if(vertices.begin(), vertices.end(), [&](const Vertex2D& v) { return colour(v) == c; }));
    }
    bool has(Color c) const { return count(c) > 0; }
    int32_t glowsOf(Color rgb) const {
        return static_cast<int32_t>(std::count_if(glows.begin(), glows.end(), [&](const QueuedGlow& g) {
            return (g.color & 0xFFFFFFu) == (rgb & 0xFFFFFFu);
        }));
    }
    bool same(const Drawn& o) const {
        if (vertices.size() != o.vertices.size()) return false;
        for (size_t i = 0; i < vertices.size(); ++i) {
            const Vertex2D& a = vertices[i];
            const Vertex2D& b = o.vertices[i];
            if (a.x != b.x || a.y != b.y || colour(a) != colour(b)) return false;
        }
        return true;
    }
    // Largest y of a vertex of that colour; -inf when there is none.
    float lowest(Color c) const {
        float y = -INFINITY;
        for (const Vertex2D& v : vertices)
            if (colour(v) == c) y = std::max(y, v.y);
        return y;
    }
};

template <typename F>
Drawn record(Scene& scene, F&& draw) {
    setRenderBackend(nullptr);
    beginFrame();
    scene.world.deferredGlows.clear();
    scene.world.steamVents.clear();
    draw();
    Drawn d;
    const DrawList& list = screenDrawList();
    d.vertices.assign(list.vertices, list.vertices + list.vertexCount);
    d.glows = scene.world.deferredGlows;
    scene.world.deferredGlows.clear();
    return d;
}

// The creature state of an object, field by field, floats exactly: two objects that replay the
// same creatures print the same.
inline std::string describeCreatures(const JungleArt& a) {
    std::string s;
    char line[256];
    std::snprintf(line, sizeof line, "rng %08x timers %a %a %a %a\n", a.rng, a.swingerTimer, a.birdTimer, a.butterflyTimer,
                  a.leafTimer);
    s += line;
    for (const Swinger& w : a.swingers) {
        std::snprintf(line, sizeof line, "swinger %d %d %a %a %a %a %a %a %d\n", w.active, w.row, w.startX, w.dir, w.distance,
                      w.progress, w.speed, w.delay, w.kind);
        s += line;
    }
    for (const Bird& b : a.birds) {
        std::snprintf(line, sizeof line, "bird %d %a %a %a %a %a %d %d\n", b.active, b.x, b.y, b.vx, b.vy, b.age, b.kind, b.seed);
        s += line;
    }
    for (const Butterfly& b : a.butterflies) {
        std::snprintf(line, sizeof line, "butterfly %d %a %a %a %a %d %d\n", b.active, b.x, b.y, b.age, b.life, b.variant, b.seed);
        s += line;
    }
    for (const FallingLeaf& l : a.leaves) {
        std::snprintf(line, sizeof line, "leaf %d %a %a %a %a %a %a %d\n", l.active, l.x, l.y, l.height, l.fallSpeed, l.age,
                      l.landedTime, l.seed);
        s += line;
    }
    return s;
}

inline int32_t activeCount(const auto& pool) {
    return static_cast<int32_t>(std::count_if(pool.begin(), pool.end(), [](const auto& r) { return r.active; }));
}

// A map of rows of text (see sketchMap) with the jungle's level number.
inline TileMap sketch(const std::vector<std::string>& rows, uint32_t seed = 0x5EEDu) {
    return testing_support::sketchMap(rows, 5, seed);
}

// A map of w x h cells all of one kind.
inline TileMap filledMap(int32_t w, int32_t h, char kind, uint32_t seed) {
    return sketch(std::vector<std::string>(static_cast<size_t>(h), std::string(static_cast<size_t>(w), kind)), seed);
}

// A generated level of the jungle's level number.
inline TileMap jungleLevel(uint32_t seed = 1234) { return generateLevel(seed, 5, GeneratorOptions{}); }

}  // namespace jungle_test
