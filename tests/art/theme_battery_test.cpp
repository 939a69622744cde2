// The battery every level-art theme runs: determinism, soundness under a long soak, bounded pools
// and vertex counts, and maps without rooms. Each theme joins by adding its row to kThemeCases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "art/theme_art.h"
#include "tests/art/art_harness.h"
#include "tests/support/map_sketch.h"
#include "world/art_view.h"

namespace {

using art_test::ArtHarness;
using art_test::StepStream;

// ---- A small art class that uses every service a theme may use ----

class ProbeArt final : public art::ThemeArt {
public:
    // Update stops spawning at this cap, and listPools reports it as the pool's limit.
    static constexpr size_t kMaxMotes = 48;

    void update(const ArtView& v) override {
        // The seed is re-read from the map on every update and salts each spawn's hash.
        seed_ = v.map->seed;
        for (Mote& m : motes_) {
            m.pos.x += m.vel.x * v.dt;
            m.pos.y += m.vel.y * v.dt;
            m.life -= v.dt;
        }
        // Motes whose life has run out, down to exactly zero, are erased before any spawning.
        motes_.erase(std::remove_if(motes_.begin(), motes_.end(), [](const Mote& m) { return m.life <= 0.0f; }),
                     motes_.end());
        spawnTimer_ -= v.dt;
        // The loop catches up after long steps. Example: from a timer of 0, a step of 0.1 leaves
        // -0.1, and spawns run at -0.1, -0.07, -0.04 and -0.01, adding about four motes before the
        // timer reaches 0.02.
        while (spawnTimer_ <= 0.0f && motes_.size() < kMaxMotes) {
            spawnTimer_ += 0.03f;
            // The serial rises with each spawn, so motes differ from one another, yet the same
            // seed and spawn order repeat the same motes.
            const uint32_t h = hash3(static_cast<int32_t>(serial_++), 5, static_cast<int32_t>(seed_));
            // Bits 0 to 11 and 12 to 23 of the hash give fractions of 0 to 1 across the view area.
            // The top 8 bits give a horizontal speed from -128 to 127; every mote rises at 40 and
            // lives 1.5.
            const float fx = static_cast<float>(h & 0xFFFu) / 4095.0f;
            const float fy = static_cast<float>(h >> 12 & 0xFFFu) / 4095.0f;
            motes_.push_back(Mote{Vec2{v.area.x0 + fx * (v.area.x1 - v.area.x0), v.area.y0 + fy * (v.area.y1 - v.area.y0)},
                                  Vec2{static_cast<float>(h >> 24) - 128.0f, -40.0f}, 1.5f});
        }
        // When the cap stops the loop, the debt is dropped, so a later drop below the cap does not
        // release a burst.
        if (spawnTimer_ < 0.0f) spawnTimer_ = 0.0f;
    }
    void drawUnderlay(const ArtView& v) override {
        fillRect(v.area.x0, v.area.y0, v.area.x1 - v.area.x0, v.area.y1 - v.area.y0, 0xFF101010u);
    }
    // Draws the floor with the shared services: noise shading, occasional sparks and flickering
    // glows, and wall shadow.
    void drawFloor(const ArtView& v, int32_t col, int32_t row) override {
        const uint32_t h = hash3(col, row, static_cast<int32_t>(v.map->seed));
        const float n = valueNoise(static_cast<float>(col) * 40.0f, static_cast<float>(row) * 40.0f, 160.0f, v.map->seed);
        // Each cell is a 40-unit square whose colour is scaled by 0.7 + 0.4 * n.
        fillRect(static_cast<float>(col) * 40.0f, static_cast<float>(row) * 40.0f, 40.0f, 40.0f,
                 scaleColor(0xFF406080u, 0.7f + 0.4f * n));
        // Roughly one cell in 17 adds a spark spot and one in 23 a glow, chosen by hash.
        if (h % 17u == 0) v.addSparkSpot(cellCentre(col, row));
        if (h % 23u == 0) v.addGlow(cellCentre(col, row), 30.0f, withAlpha(0xFF80FFFFu, lampFlicker(v.clock, h)));
        v.drawWallShadow(col, row);
    }
    void drawSlowGround(const ArtView& v, int32_t col, int32_t row) override { cell(v, col, row, 0xFF805020u); }
    void drawPit(const ArtView& v, int32_t col, int32_t row) override { cell(v, col, row, 0xFF000000u); }
    void drawVoid(const ArtView&, int32_t col, int32_t row) override {
        // The fixed salt 9, rather than the map seed, keeps these dots the same for every seed.
        if (hash3(col, row, 9) % 11u == 0) fillCircle(cellCentre(col, row), 2.0f, 0xFFFFFFFFu);
    }
    void drawWall(const ArtView& v, int32_t col, int32_t row) override {
        cell(v, col, row, 0xFF505050u);
        if (hash3(col, row, static_cast<int32_t>(v.map->seed)) % 13u == 0) v.addSteamVent(cellCentre(col, row));
    }
    void drawRoom(const ArtView& v, const Room& room, int32_t index) override {
        const Rect r{room.x * 40.0f, room.y * 40.0f, room.w * 40.0f, room.h * 40.0f};
        strokeRect(r, 3.0f, paletteColor(index));
        // The glow is added only when roomAt at the room's top-left cell reports this room's own
        // index.
        if (v.roomAt(room.x, room.y) == index) v.addGlow(Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f}, 120.0f, 0x40FFFFFFu);
    }
    void drawProp(const ArtView& v, const Prop& prop, uint32_t propHash) override {
        (void)v;
        // The low 24 bits of the prop hash become the colour, with full alpha forced on.
        fillCircle(cellCentre(prop.col, prop.row), 12.0f, 0xFF000000u | (propHash & 0xFFFFFFu));
    }
    void drawOverTiles(const ArtView& v) override { drawMotes(v, 3.0f); }
    void drawOverlay(const ArtView& v) override {
        // Leaves the transform and blend mode as it found them, as every operation must.
        pushTransform(v.cameraPosition, 1.0f);
        setBlendMode(BlendMode::Additive);
        fillCircle(Vec2{}, 6.0f, 0x30FFFFFFu);
        resetBlendMode();
        popTransform();
        // The motes are drawn after the pop, under the transform the call started with.
        drawMotes(v, 1.5f);
    }
    // Reports the one pool with its current size and cap, so the soak can check size against cap.
    void listPools(std::vector<art::ArtPool>& out) const override { out.push_back({"motes", motes_.size(), kMaxMotes}); }

private:
    struct Mote {
        Vec2 pos;
        Vec2 vel;
        float life;
    };
    static void cell(const ArtView&, int32_t col, int32_t row, Color c) {
        fillRect(static_cast<float>(col) * 40.0f, static_cast<float>(row) * 40.0f, 40.0f, 40.0f, c);
    }
    void drawMotes(const ArtView& v, float r) const {
        // Alpha follows the remaining life plus a small wobble from the clock.
        for (const Mote& m : motes_) fillCircle(m.pos, r, withAlpha(0xFFFFE0A0u, m.life + 0.1f * std::sin(v.clock)));
    }

    std::vector<Mote> motes_;
    float spawnTimer_ = 0.0f;
    uint32_t serial_ = 0;
    uint32_t seed_ = 0;
};

// Ignores the theme id and returns a new ProbeArt on every call.
std::unique_ptr<art::ThemeArt> makeProbeArt(uint8_t) { return std::make_unique<ProbeArt>(); }

// ---- The table: one row per theme ----

struct ThemeCase {
    // The name is used both in test names and in PrintTo.
    const char* name;
    // The theme id chooses the level map and is passed to the factory.
    uint8_t themeId;
    ThemeArtFactory factory;
    int32_t vertexBudget;  // most vertices one frame may record at 1280 x 720
};

// Makes gtest print a row by its name alone.
void PrintTo(const ThemeCase& c, std::ostream* os) { *os << c.name; }

// The probe row reuses theme id 3, so it runs on the same levels as the warship row; the table
// check below counts only rows whose factory is makeThemeArt.
const ThemeCase kThemeCases[] = {
    {"probe", 3, makeProbeArt, 120000},
    {"asteroid", 9, art::makeThemeArt, 150000},
    {"lab", 6, art::makeThemeArt, 150000},
    {"jungle", 4, art::makeThemeArt, 400000},
    {"carnival", 8, art::makeThemeArt, 250000},
    {"station", 5, art::makeThemeArt, 150000},
    {"reef", 7, art::makeThemeArt, 450000},
    {"warship", 3, art::makeThemeArt, 400000},
};

// ---- Every operation is checked for what it leaves behind ----

struct TransformState {
    // Holds the three transform fields plus the stack depth; operator== compares them exactly.
    ViewTransform transform;
    int32_t depth;
    bool operator==(const TransformState& o) const {
        return transform.scale == o.transform.scale && transform.offsetX == o.transform.offsetX &&
               transform.offsetY == o.transform.offsetY && depth == o.depth;
    }
};

// Wraps the theme's object and notes every operation that returns with a blend mode other than
// Normal or with the transform stack changed.
class CheckedArt final : public art::ThemeArt {
public:
    // faults is held by reference and must outlive this object; the fixture's faults_ does.
    CheckedArt(std::unique_ptr<art::ThemeArt> inner, std::vector<std::string>& faults)
        : inner_(std::move(inner)), faults_(faults) {}

    void drawFloor(const ArtView& v, int32_t c, int32_t r) override { run("drawFloor", [&] { inner_->drawFloor(v, c, r); }); }
    void drawSlowGround(const ArtView& v, int32_t c, int32_t r) override {
        run("drawSlowGround", [&] { inner_->drawSlowGround(v, c, r); });
    }
    void drawPit(const ArtView& v, int32_t c, int32_t r) override { run("drawPit", [&] { inner_->drawPit(v, c, r); }); }
    void drawWall(const ArtView& v, int32_t c, int32_t r) override { run("drawWall", [&] { inner_->drawWall(v, c, r); }); }
    void drawVoid(const ArtView& v, int32_t c, int32_t r) override { run("drawVoid", [&] { inner_->drawVoid(v, c, r); }); }
    void drawRoom(const ArtView& v, const Room& room, int32_t i) override {
        run("drawRoom", [&] { inner_->drawRoom(v, room, i); });
    }
    void drawProp(const ArtView& v, const Prop& p, uint32_t h) override { run("drawProp", [&] { inner_->drawProp(v, p, h); }); }
    void update(const ArtView& v) override { run("update", [&] { inner_->update(v); }); }
    void drawUnderlay(const ArtView& v) override { run("drawUnderlay", [&] { inner_->drawUnderlay(v); }); }
    void drawOverTiles(const ArtView& v) override { run("drawOverTiles", [&] { inner_->drawOverTiles(v); }); }
    void drawOverlay(const ArtView& v) override { run("drawOverlay", [&] { inner_->drawOverlay(v); }); }
    // Passed through unwrapped, so its blend mode and transform go unchecked.
    void listPools(std::vector<art::ArtPool>& out) const override { inner_->listPools(out); }

private:
    template <typename F>
    void run(const char* op, F&& call) {
        // The transform state before the call is captured for comparison. The blend mode is
        // checked against Normal, not against its earlier value, so every call must end in Normal.
        const TransformState before{viewTransform(), transformDepth()};
        call();
        if (currentBlendMode() != BlendMode::Normal) note(op, "left the blend mode changed");
        if (!(TransformState{viewTransform(), transformDepth()} == before)) note(op, "left the transform changed");
    }
    void note(const char* op, const char* what) {
        // Only the first 20 faults are kept, so a fault repeated every frame stays short in the
        // output.
        if (faults_.size() < 20) faults_.push_back(std::string(op) + " " + what);
    }

    std::unique_ptr<art::ThemeArt> inner_;
    std::vector<std::string>& faults_;
};

// The factory the WorldView calls: the case under test's, wrapped.
const ThemeCase* g_case = nullptr;
// Points at the running test's fault list between SetUp and TearDown, and is null otherwise.
std::vector<std::string>* g_faults = nullptr;

// Relies on g_case and g_faults, which are set only while a ThemeBattery test runs. A null inner
// object passes through as null, which soak then reports.
std::unique_ptr<art::ThemeArt> checkedFactory(uint8_t themeId) {
    std::unique_ptr<art::ThemeArt> inner = g_case->factory(themeId);
    if (!inner) return nullptr;
    return std::make_unique<CheckedArt>(std::move(inner), *g_faults);
}

class ThemeBattery : public ::testing::TestWithParam<ThemeCase> {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        // Points the globals at this test's row and fault list before any harness calls the
        // factory.
        g_case = &GetParam();
        g_faults = &faults_;
    }
    void TearDown() override {
        // Cleared again so a later factory call outside these tests cannot reach a finished
        // fixture's state.
        g_case = nullptr;
        g_faults = nullptr;
    }

    TileMap level(uint32_t seed) const { return art_test::themeLevel(GetParam().themeId, seed); }

    // A small map of the theme's level number, with one room or none.
    TileMap sketch(const std::vector<std::string>& rows, bool oneRoom) const {
        // The room, if any, fills the interior inside a one-cell border, is marked as the start
        // room, is put on the main path as room 0, and gets a crate prop at cell (2, 2).
        TileMap map = testing_support::sketchMap(rows, art_test::levelOfTheme(GetParam().themeId));
        if (oneRoom) {
            testing_support::addSketchRoom(map, 1, 1, map.width - 2, map.height - 2, RoomStart);
            map.mainPath.push_back(0);
            map.addProp(2, 2, kCrateKind);
        }
        return map;
    }

    // Runs frames over the map with the camera sweeping past its edges; checks every frame.
    // Returns the largest vertex count seen.
    int32_t soak(TileMap map, int32_t frames, uint32_t stepSeed) {
        ArtHarness h(std::move(map), checkedFactory);
        // Seeding StepStream gives the same sequence of frame steps on every run.
        StepStream steps(stepSeed);
        int32_t largest = 0;
        float t = 0.0f;
        std::vector<art::ArtPool> pools;
        for (int32_t i = 0; i < frames; ++i) {
            const float step = steps.next();
            t += step;
            h.frame(step, art_test::sweepPoint(h.session.tileMap, t, 600.0f), i == 0);
            const testing_support::FrameRecord rec = h.record();
            largest = std::max(largest, rec.vertices);
            // Finiteness, the vertex budget and the pool caps are checked on every frame.
            if (!rec.finite) ADD_FAILURE() << "a vertex that is not a finite number in frame " << i;
            if (rec.vertices > GetParam().vertexBudget)
                ADD_FAILURE() << "frame " << i << " recorded " << rec.vertices << " vertices";
            if (h.view.themeArt) {
                pools.clear();
                h.view.themeArt->listPools(pools);
                for (const art::ArtPool& p : pools)
                    if (p.size > p.cap) ADD_FAILURE() << "pool " << p.name << " holds " << p.size << " of " << p.cap;
            }
            // Stopping at the first failing frame keeps one fault from flooding the output.
            if (HasFailure()) break;
        }
        EXPECT_NE(h.view.themeArt, nullptr) << "the factory made no art object for theme " << int(GetParam().themeId);
        // The message, and so front(), is evaluated only when the check fails, which is when
        // faults_ is non-empty.
        EXPECT_TRUE(faults_.empty()) << faults_.front();
        return largest;
    }

    static constexpr uint8_t kCrateKind = 0;
    // Never cleared between soak calls, so a fault from an earlier soak in the same test also
    // fails the later ones.
    std::vector<std::string> faults_;
};

// Per-frame digests of a run: the same art, map, steps and camera path must give the same.
std::vector<uint64_t> runDigests(TileMap map, int32_t frames) {
    // The fixed step seed of 77 leaves the map as the only input that differs between calls.
    ArtHarness h(std::move(map), checkedFactory);
    StepStream steps(77);
    std::vector<uint64_t> digests;
    float t = 0.0f;
    for (int32_t i = 0; i < frames; ++i) {
        const float step = steps.next();
        t += step;
        h.frame(step, art_test::sweepPoint(h.session.tileMap, t, 300.0f), i == 0);
        digests.push_back(h.record().digest);
    }
    return digests;
}

}  // namespace

TEST_P(ThemeBattery, SameMapStepsAndCameraGiveTheSameVertices) {
    // Two runs with seed 1234 must match frame for frame, and a run with seed 98765 must differ in
    // some frame.
    const std::vector<uint64_t> a = runDigests(level(1234), 240);
    const std::vector<uint64_t> b = runDigests(level(1234), 240);
    EXPECT_EQ(a, b);
    const std::vector<uint64_t> other = runDigests(level(98765), 240);
    EXPECT_NE(a, other) << "another level seed must change the picture";
    EXPECT_TRUE(faults_.empty()) << faults_.front();
}

TEST_P(ThemeBattery, LongSoakStaysFiniteBoundedAndTidy) {
    // A 4000-frame soak with step seed 9; the largest count is printed and recorded as a test
    // property.
    const int32_t largest = soak(level(4242), 4000, 9);
    std::printf("[ theme %s ] largest frame %d vertices (budget %d)\n", GetParam().name, largest, GetParam().vertexBudget);
    RecordProperty("largest_frame_vertices", largest);
}

TEST_P(ThemeBattery, MapsWithoutRoomsOrWithOneRoomDraw) {
    const std::vector<std::string> rows = {
        "          ",
        " ######## ",
        " #....~.# ",
        " #.oo...# ",
        " #......# ",
        " ######## ",
        "          ",
    };
    // The same sketch runs without a room, then with one, then a default TileMap with only its
    // level set runs for 60 frames.
    soak(sketch(rows, false), 300, 3);
    soak(sketch(rows, true), 300, 4);
    TileMap empty;
    empty.level = art_test::levelOfTheme(GetParam().themeId);
    soak(empty, 60, 5);
}

// Each instance is named by its row's name.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeBattery, ::testing::ValuesIn(kThemeCases),
                         [](const ::testing::TestParamInfo<ThemeCase>& info) { return std::string(info.param.name); });

// Every theme id for which makeThemeArt returns an object must have a row using that factory; ids
// 0 to 2 must have no art.
TEST(ThemeTable, EveryThemeWithArtRunsTheBattery) {
    for (int32_t id = 0; id < kLevelThemeCount; ++id) {
        if (!art::makeThemeArt(static_cast<uint8_t>(id))) continue;
        const bool listed = std::any_of(std::begin(kThemeCases), std::end(kThemeCases), [&](const ThemeCase& c) {
            // Matching on the factory too keeps the probe row, which shares id 3, from counting
            // for the warship theme.
            return c.themeId == id && c.factory == &art::makeThemeArt;
        });
        EXPECT_TRUE(listed) << "theme " << id << " has an art class but no row in kThemeCases";
    }
    for (int32_t id = 0; id < 3; ++id) EXPECT_EQ(art::makeThemeArt(static_cast<uint8_t>(id)), nullptr) << id;
}
