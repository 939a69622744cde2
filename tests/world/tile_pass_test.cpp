#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art/theme_art.h"
#include "game/content.h"
#include "platform/platform.h"
#include "tests/support/map_sketch.h"
#include "world/art_view.h"
#include "world/world_view.h"

namespace {

using testing_support::addSketchRoom;
using testing_support::sketchMap;

struct Call {
    std::string op;
    int32_t a;
    int32_t b;
    bool operator==(const Call& o) const { return op == o.op && a == o.a && b == o.b; }
};

class RecordingArt final : public art::ThemeArt {
public:
    explicit RecordingArt(std::vector<Call>& calls) : calls_(calls) {}
    void drawFloor(const ArtView&, int32_t c, int32_t r) override { calls_.push_back({"floor", c, r}); }
    void drawSlowGround(const ArtView&, int32_t c, int32_t r) override { calls_.push_back({"slow", c, r}); }
    void drawPit(const ArtView&, int32_t c, int32_t r) override { calls_.push_back({"pit", c, r}); }
    void drawWall(const ArtView& v, int32_t c, int32_t r) override {
        calls_.push_back({"wall", c, r});
        if (c == 1 && r == 0) v.addSteamVent(Vec2{60.0f, 20.0f});
    }
    void drawVoid(const ArtView&, int32_t c, int32_t r) override { calls_.push_back({"void", c, r}); }
    void drawRoom(const ArtView&, const Room&, int32_t i) override { calls_.push_back({"room", i, 0}); }
    void drawProp(const ArtView&, const Prop& p, uint32_t h) override {
        calls_.push_back({"prop", p.col * 100 + p.row, static_cast<int32_t>(h)});
    }

private:
    std::vector<Call>& calls_;
};

// A 4 x 3 map (walls on top, floor, pit and slow ground, and an unknown tile byte 9) seen
// through a visible rectangle one cell wider than the map on every side.
class TilePass : public ::testing::Test {
protected:
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
        map = sketchMap({"####", ".o~.", "...."}, 4, 77u);
        map.tiles[static_cast<size_t>(map.cellIndex(3, 2))] = static_cast<TileKind>(9);
        view.themeArt = std::make_unique<RecordingArt>(calls);
        area = VisibleArea{-1, -1, 4, 3, -60.0f, -60.0f, 220.0f, 180.0f};
        Platform::setWindowlessSize(1280, 720);
        view.updateCamera(0.0f, Vec2{80.0f, 60.0f}, Vec2{}, true);
        artView = view.makeArtView(map, playerView, area);
    }
    void TearDown() override { Platform::setWindowlessSize(0, 0); }

    size_t count(const std::string& op) const {
        size_t n = 0;
        for (const Call& c : calls) n += c.op == op;
        return n;
    }

    TileMap map;
    vxm::PlayerView playerView;
    WorldView view;
    VisibleArea area;
    ArtView artView;
    std::vector<Call> calls;
};

}  // namespace

TEST_F(TilePass, ArtSeesEveryCellOfTheRectangleButWallsOnlyInsideTheMap) {
    view.drawTiles(map, area, &artView);
    // 6 x 5 cells in view, 12 of them in the map; outside cells are void to the art.
    EXPECT_EQ(count("void"), 30u - 12u);
    EXPECT_EQ(count("floor"), 5u);
    EXPECT_EQ(count("pit"), 1u);
    EXPECT_EQ(count("slow"), 1u);
    EXPECT_EQ(count("wall"), 4u);
    // Rows top to bottom, cells left to right; walls after the cells.
    EXPECT_EQ(calls.front(), (Call{"void", -1, -1}));
    EXPECT_EQ(calls.back(), (Call{"wall", 3, 0}));
    // The wall at (1, 0) reported a vent during this pass: it is on the list for the puffs.
    ASSERT_EQ(view.steamVents.size(), 1u);
    view.themeArt.reset();
    view.drawTiles(map, area, nullptr);
    EXPECT_TRUE(view.steamVents.empty()) << "a vent nobody reports again is gone the next frame";
}

TEST_F(TilePass, WithoutAnArtViewTheArtIsNotCalled) {
    view.drawTiles(map, area, nullptr);
    view.drawProps(map, area, nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TilePass, RoomsAreDecoratedOnlyWhenTheirCircleIsInView) {
    addSketchRoom(map, 0, 1, 2, 2);
    Room far;
    far.x = 400;
    far.y = 400;
    far.w = far.h = 3;
    map.rooms.push_back(far);
    view.drawTiles(map, area, &artView);
    EXPECT_EQ(count("room"), 1u);
    EXPECT_NE(std::find(calls.begin(), calls.end(), Call{"room", 0, 0}), calls.end());
}

TEST_F(TilePass, ExplosivePropsAreNeverHandedToTheArt) {
    map.addProp(0, 1, kCrate);
    map.addProp(3, 1, kBarrel);
    map.addProp(0, 2, kFireCanister);
    map.addProp(1, 2, kGasCanister);
    const int32_t gone = map.addProp(2, 2, kDesk);
    map.removeProp(gone);
    map.addProp(40, 2, kDesk);  // outside the visible cells
    view.drawProps(map, area, &artView);
    ASSERT_EQ(count("prop"), 1u);
    EXPECT_EQ(calls[0], (Call{"prop", 1, static_cast<int32_t>(hash3(0, 1, 77))}));
    // Drop shadows (6 vertices each) for the four present props in view only.
    const int32_t withShadows = screenDrawList().vertexCount;
    beginFrame();
    map.propAlive.assign(map.propAlive.size(), 0);
    view.drawProps(map, area, &artView);
    EXPECT_EQ(screenDrawList().vertexCount, 0);
    EXPECT_GT(withShadows, 4 * 6);
}

TEST_F(TilePass, RoomLookupChecksTheGridAgainstTheRoomList) {
    addSketchRoom(map, 0, 1, 2, 1);
    map.roomGrid[static_cast<size_t>(map.cellIndex(2, 1))] = 7;  // no room 7 on this map
    EXPECT_EQ(artView.roomAt(1, 1), 0);
    EXPECT_EQ(artView.roomAt(2, 1), -1);
    EXPECT_EQ(artView.roomAt(3, 1), -1) << "255 in the grid means no room";
    EXPECT_EQ(artView.roomAt(-1, 1), -1);
    EXPECT_EQ(artView.roomAt(0, 3), -1);
}

TEST_F(TilePass, WallShadowsFallFromWallsVoidAndTheMapEdge) {
    struct Case {
        int32_t col, row;
        int32_t vertices;
    };
    // (0, 1): wall above, map edge left. (1, 2): pit above, floor left. (2, 1): wall above only.
    for (const Case c : {Case{0, 1, 12}, Case{1, 2, 0}, Case{2, 1, 6}}) {
        beginFrame();
        artView.drawWallShadow(c.col, c.row);
        EXPECT_EQ(screenDrawList().vertexCount, c.vertices) << c.col << ", " << c.row;
    }
    beginFrame();
    artView.drawWallShadow(0, 1);
    // The top band fades from the theme's strength to nothing over 16 units.
    const Vertex2D* v = screenDrawList().vertices;
    EXPECT_EQ(v[0].a, static_cast<uint8_t>(std::lround(255.0f * view.theme->wallShadow)));
}
