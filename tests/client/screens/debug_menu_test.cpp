// The debug menu driven by keys: widgets in the order the menu draws them, each activated by
// focusing it and pressing Return.
#include "client/screens/debug_menu.h"

#include <gtest/gtest.h>

#include "../app_fixture.h"
#include "../ui/recording_sound.h"
#include "client/ui/sound_ids.h"

namespace {

// One frame at 60 frames per second, the time step handed to every frameWith.
constexpr float kDt = 1.0f / 60.0f;

// The menu's widgets by index.
enum Widget : int32_t {
    kImmortal = 0,
    kInfiniteAmmo = 1,
    kOrb = 2,
    kSupplies = 3,
    kFirstHazard = 4,
    kSecondHazard = 5,
    // The first of the level buttons; adding n to it picks level n + 1, as
    // ChoosingALevelStartsItAndCloses does with 3.
    kLevel1 = 6,
    kSlotDown = 16,
    kSlotUp = 17,
    kQualityDown = 18,
    kQualityUp = 19,
    kLevelDown = 22,
    kExtraUp = 25,
    kWearIt = 26,
    kWearAll = 27,
    kTakeAllOff = 28,
};

// The constructor runs one empty frame and then one with the grave key pressed, which opens the
// debug menu over a single-player game; both the app and the menu record into the same sound so
// that sounds from either are counted.
class Debug : public ::testing::Test {
protected:
    explicit Debug(int32_t level = 1) : app(options(level)) {
        app->sound = &sound;
        app->menu.sound = &sound;
        app->frameWith(InputFrame{}, kDt);
        InputFrame grave;
        grave.press(key::Grave);
        app->frameWith(grave, kDt);
    }
    // Static so that it can build the options in the member initialiser, before the app exists.
    static Options options(int32_t level) {
        Options o = playOptions(5);
        o.level = level;
        return o;
    }
    // Sets the focus straight to an index and presses Return in one frame, so each Widget value
    // must match the menu's draw order.
    void activate(int32_t widget) {
        app->menu.focus = widget;
        InputFrame in;
        in.press(key::Return);
        app->frameWith(in, kDt);
    }
    TestApp app;
    RecordingSound sound;
};

TEST_F(Debug, OpensPausedWithTheCharacterPanelAndClosesAsItWas) {
    ASSERT_EQ(app->screen, Screen::Debug);
    EXPECT_TRUE(app->panels.character);
    const uint32_t tick = app.local().world().tick;
    // An empty frame with the menu open must leave the world's tick unchanged: the game is paused.
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app.local().world().tick, tick);
    InputFrame f1;
    f1.press(key::F1);
    app->frameWith(f1, kDt);
    EXPECT_EQ(app->screen, Screen::Playing);
    EXPECT_FALSE(app->panels.character);
    // Esc closes it together with every panel, and the game does not step in that frame.
    InputFrame grave;
    grave.press(key::Grave);
    app->frameWith(grave, kDt);
    ASSERT_EQ(app->screen, Screen::Debug);
    const uint32_t before = app.local().world().tick;
    InputFrame esc;
    esc.press(key::Escape);
    app->frameWith(esc, kDt);
    EXPECT_EQ(app->screen, Screen::Playing);
    EXPECT_FALSE(app->panels.character);
    EXPECT_EQ(app.local().world().tick, before);
}

TEST_F(Debug, SwitchesWriteIntoTheWorld) {
    activate(kImmortal);
    EXPECT_EQ(app.player().invincible, 1);
    activate(kInfiniteAmmo);
    EXPECT_EQ(app.player().freeAmmo, 1);
    EXPECT_EQ(app.player().weapons, 0xFF);
    activate(kInfiniteAmmo);  // off again: what it gave stays
    EXPECT_EQ(app.player().freeAmmo, 0);
    EXPECT_EQ(app.player().weapons, 0xFF);
    activate(kSupplies);
    EXPECT_EQ(app->session->view().own.rations, 20);  // the view is refreshed at once
    EXPECT_EQ(sound.count(sfx::buy), 1u);
    // The first level's theme has no hazards: both buttons are disabled.
    activate(kFirstHazard);
    activate(kSecondHazard);
    EXPECT_TRUE(app.local().world().hazards.empty());
    EXPECT_EQ(app->screen, Screen::Debug);
}

TEST_F(Debug, TheOrbLandsInFrontAndClosesTheMenu) {
    const size_t before = app.local().world().pickups.size();
    activate(kOrb);
    EXPECT_EQ(app->screen, Screen::Playing);
    EXPECT_EQ(app.local().world().pickups.size(), before + 1);
}

TEST_F(Debug, GearRowsWrapAndTheButtonsDressThePlayer) {
    GearItem& maker = app->debugMenu.maker;
    maker = GearItem{0, 2, 0, 1, 4, 0};
    activate(kLevelDown);
    EXPECT_EQ(maker.level, 10);
    activate(kSlotDown);
    EXPECT_EQ(maker.slot, 4);  // from the first slot down to the last
    activate(kQualityDown);
    EXPECT_EQ(maker.quality, 1);
    // An empty frame follows each quality change before the affix is checked: the affix is
    // expected to drop to 0 below epic and to come back as 4 at quality 2.
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(maker.affix, 0);  // only epic pieces carry an extra stat
    activate(kQualityUp);
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(maker.quality, 2);
    EXPECT_EQ(maker.affix, 4);
    activate(kExtraUp);
    EXPECT_EQ(maker.affix, 5);

    // Wear all fills each of the five slots with a level-10 piece of that slot and leaves health
    // full; take all off sets every level back to 0, and each button plays the equip sound once,
    // two in all.
    activate(kWearAll);
    PlayerState& p = app.player();
    for (uint8_t j = 0; j < 5; ++j) {
        EXPECT_EQ(p.gear[j].slot, j);
        EXPECT_EQ(p.gear[j].level, 10);
    }
    EXPECT_EQ(p.health, p.maxHealth());
    activate(kTakeAllOff);
    for (const GearItem& g : p.gear) EXPECT_EQ(g.level, 0);
    EXPECT_EQ(p.health, p.maxHealth());
    EXPECT_EQ(p.shield, p.maxShield());
    EXPECT_EQ(sound.count(sfx::equip), 2u);
    // Wear it puts the maker's piece into its own slot, the last one after the slot wrapped.
    activate(kWearIt);
    EXPECT_EQ(p.gear[4], maker);
}

TEST_F(Debug, ChoosingALevelStartsItAndCloses) {
    activate(kLevel1 + 3);
    EXPECT_EQ(app.local().world().level, 4);
    EXPECT_EQ(app->screen, Screen::Playing);
}

class DebugOnTheTenthLevel : public Debug {
protected:
    // Passes 10 to the base constructor, so the game starts on the tenth level, whose theme has
    // hazards.
    DebugOnTheTenthLevel() : Debug(10) {}
};

TEST_F(DebugOnTheTenthLevel, BothHazardsCanStart) {
    activate(kSecondHazard);
    ASSERT_EQ(app.local().world().hazards.size(), 1u);
    EXPECT_EQ(app.local().world().hazards[0].kind, kBreach);
    EXPECT_EQ(app->screen, Screen::Playing);
}

// With no single-player game running, opening the menu leaves the title screen and shows one toast
// instead.
TEST(DebugMenu, OnlyInASinglePlayerGame) {
    TestApp app(quietOptions());
    app->openDebugMenu();
    EXPECT_EQ(app->screen, Screen::Title);
    ASSERT_EQ(app->hud.toasts.size(), 1u);
    EXPECT_EQ(app->hud.toasts[0].text, "The debug menu is for single player only");
}

// A zero value adds nothing; other values are formatted with the pattern given, and each one after
// the first is preceded by three spaces.
TEST(DebugMenu, StatLinesJoinWithThreeSpaces) {
    std::string line;
    appendStatText(line, 0.0f, "+%.0f health");
    EXPECT_EQ(line, "");
    appendStatText(line, 12.0f, "+%.0f health");
    appendStatText(line, 2.5f, "+%.1f%% power");
    EXPECT_EQ(line, "+12 health   +2.5% power");
}

}  // namespace
