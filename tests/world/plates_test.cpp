/*
 * Checks how name plates fade and mark players, how health bars pick colours, that projectiles
 * draw finite geometry, and when enemy eyes show. The fixture sets up a windowless 1280 x 720
 * screen, puts the camera at (500, 500), and gives the session own id 1 plus two roster names.
 * fadeAfterPlacingOther puts the local player at the camera point and a second player at a chosen
 * spot, then runs updatePlateFades. Most tests draw through capture() and check the recorded
 * vertices and colours.
 */
#include "world/plates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "render/font.h"
#include "tests/support/map_session.h"
#include "tests/support/map_sketch.h"
#include "tests/world/draw_capture.h"

namespace {

// Sets only id, position, the alive flag and 200 health, so any other field a test depends on must
// be set by that test.
vxm::ViewPlayer playerAt(uint16_t id, Vec2 at) {
    vxm::ViewPlayer p;
    p.id = id;
    p.position = at;
    p.flags = vxm::kPlayerAlive;
    p.health = 200;
    return p;
}

class Plates : public ::testing::Test {
protected:
    void SetUp() override {
        Platform::setWindowlessSize(1280, 720);
        view.updateCamera(0.0f, Vec2{500.0f, 500.0f}, Vec2{}, true);
        session.ownId = 1;
        session.rosterList = {vxm::RosterEntry{1, "Me"}, vxm::RosterEntry{2, "Other"}};
    }
    // Sets the windowless size back to zero so later tests do not start with this 1280 x 720
    // screen.
    void TearDown() override { Platform::setWindowlessSize(0, 0); }

    // Reads only the first fade entry and returns 1 when there is none, so "no fade" and "fully
    // opaque" give the same result.
    float fadeAfterPlacingOther(Vec2 other) {
        session.playerView.players = {playerAt(1, Vec2{500.0f, 500.0f}), playerAt(2, other)};
        // With severalPlayers at 0 no fades are computed (see AloneThePlateIsSmallAndUnmarked), so
        // this must be set before the update.
        view.severalPlayers = 1;
        updatePlateFades(view, session, session.playerView, false);
        return view.namePlateFades.empty() ? 1.0f : view.namePlateFades[0].alpha;
    }

    testing_support::MapSession session;
    WorldView view;
};

}  // namespace

TEST_F(Plates, OtherPlatesFadeByHowMuchOfTheSmallerBoxTheyCover) {
    view.severalPlayers = 1;
    const Rect local = plateRect(view, playerAt(1, Vec2{500.0f, 500.0f}), true, false, 0.0f);
    const Rect other = plateRect(view, playerAt(2, Vec2{500.0f, 500.0f}), false, false, textWidth("Other", 10.0f));
    // Slide the other player until the overlap is a quarter of the smaller box: 1 - 0.6 x 0.5.
    const float smaller = std::min(local.w * local.h, other.w * other.h);
    // Bisection on the horizontal shift: overlap shrinks as dx grows, so lo moves up while overlap
    // is above a quarter and hi moves down otherwise; 60 halvings bring lo to the boundary shift.
    float lo = 0.0f, hi = 200.0f;
    for (int32_t i = 0; i < 60; ++i) {
        const float dx = 0.5f * (lo + hi);
        const Rect moved{other.x + dx, other.y, other.w, other.h};
        // ox and oy are interval intersections and go negative once the boxes separate, which is
        // why both are clamped to zero before multiplying.
        const float ox = std::min(local.x + local.w, moved.x + moved.w) - std::max(local.x, moved.x);
        const float oy = std::min(local.y + local.h, moved.y + moved.h) - std::max(local.y, moved.y);
        (std::max(ox, 0.0f) * std::max(oy, 0.0f) > 0.25f * smaller ? lo : hi) = dx;
    }
    EXPECT_NEAR(fadeAfterPlacingOther(Vec2{500.0f + lo, 500.0f}), 0.7f, 1e-3f);
    // Standing on the same spot the smaller box is covered whole.
    EXPECT_NEAR(fadeAfterPlacingOther(Vec2{500.0f, 500.0f}), 0.4f, 1e-4f);
    // 400 units to the right the boxes no longer touch, so the plate stays fully opaque.
    EXPECT_FLOAT_EQ(fadeAfterPlacingOther(Vec2{900.0f, 500.0f}), 1.0f);
}

// A lone player gets no fade entries and no marker arrow; setting severalPlayers to 1 makes the
// arrow's colour appear with the same roster.
TEST_F(Plates, AloneThePlateIsSmallAndUnmarked) {
    session.playerView.players = {playerAt(1, Vec2{500.0f, 500.0f})};
    view.severalPlayers = 0;
    updatePlateFades(view, session, session.playerView, false);
    EXPECT_TRUE(view.namePlateFades.empty());
    const Capture alone = capture(view, [&] { drawPlayerPlates(view, session, session.playerView, false, 1); });
    EXPECT_FALSE(alone.hasColour(0xFF4DE1FFu)) << "no marker arrow";
    view.severalPlayers = 1;
    const Capture among = capture(view, [&] { drawPlayerPlates(view, session, session.playerView, false, 1); });
    EXPECT_TRUE(among.hasColour(0xFF4DE1FFu));
    // A name missing from the roster reads "?".
    EXPECT_EQ(playerName(session, 9), "?");
    EXPECT_EQ(playerName(session, 2), "Other");
}

// The cases sit on both sides of each threshold: exactly 0.5 already takes the middle colour, and
// exactly 0.25 takes the lowest colour.
TEST(HealthBars, ColourByHowMuchIsLeft) {
    WorldView view;
    struct Case {
        float health;
        Color colour;
    };
    for (const Case c : {Case{0.51f, 0xFF7AE057u}, Case{0.5f, 0xFF4CC9F2u}, Case{0.26f, 0xFF4CC9F2u}, Case{0.25f, 0xFF4C55F2u}}) {
        const Capture cap = capture(view, [&] { drawHealthBars(view, Vec2{0.0f, 0.0f}, c.health, 0.0f, false, 1.0f); });
        EXPECT_TRUE(cap.hasColour(c.colour)) << c.health;
    }
}

// Kinds 0 to 11 are each drawn with zero velocity and must give only finite vertices; kind 11 must
// then draw exactly like kind 0 for the same moving shot.
TEST(Projectiles, DegenerateShotsStayFiniteAndKindsWrap) {
    WorldView view;
    for (uint8_t kind = 0; kind < 12; ++kind) {
        vxm::ViewProjectile p;
        p.kind = kind;
        p.position = Vec2{10.0f, 20.0f};  // standing still: lines shrink to nothing
        const Capture c = capture(view, [&] { drawProjectile(view, p); });
        EXPECT_TRUE(c.allFinite()) << int(kind);
    }
    vxm::ViewProjectile a, b;
    a.velocity = b.velocity = Vec2{300.0f, 100.0f};
    a.kind = 0;
    b.kind = 11;
    EXPECT_TRUE(capture(view, [&] { drawProjectile(view, a); }).sameAs(capture(view, [&] { drawProjectile(view, b); })));
}

// The 5 x 5 room starts at cell (10, 10), so an enemy at cell (12, 12) is inside it; eyes need the
// room dark and a facing of +pi/2, which points down the screen toward the viewer.
TEST_F(Plates, EnemyEyesShineOnlyInDarkRoomsAndTowardTheViewer) {
    TileMap map = testing_support::sketchMap(std::vector<std::string>(30, std::string(30, '.')), 1);
    const int32_t room = testing_support::addSketchRoom(map, 10, 10, 5, 5);
    vxm::ViewEnemy e;
    e.id = 40;  // never blinking at clock 0
    e.kind = 1;
    e.position = cellCentre(12, 12);
    session.playerView.enemies = {e};
    // Changes the facing on the copy held in the player view, which is the copy that is drawn, not
    // on the local e.
    auto eyes = [&](float facing) {
        session.playerView.enemies[0].facing = facing;
        return capture(view, [&] { drawEnemyEyes(view, map, session.playerView); }).count();
    };
    EXPECT_EQ(eyes(kPi * 0.5f), 0) << "a lit room";
    map.rooms[static_cast<size_t>(room)].dark = 1;
    EXPECT_GT(eyes(kPi * 0.5f), 0) << "facing down, toward the viewer";
    EXPECT_EQ(eyes(-kPi * 0.5f), 0) << "facing up, away";
}
