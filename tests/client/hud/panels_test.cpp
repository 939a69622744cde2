// The in-game panels against a real game: every click and key reaches Session::command with the
// right kind and arguments (a recording session), the refusals the panels make themselves, and
// buying, selling, wearing, taking off and dropping carried out end to end in a LocalSession.
#include "client/hud/panels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "client/interaction.h"
#include "game/terminal.h"
#include "recording_session.h"
#include "support/map_session.h"
#include "world/world_view.h"

namespace {

// Records one call of the panels' sound callback, so tests can check which sound played.
struct PlayedSound {
    SoundId id = 0;
    float volume = 0.0f;
};

// Tests aim the pointer at a rectangle's centre so that the click lands inside it.
Vec2 centreOf(const Rect& r) { return Vec2{r.x + r.w / 2.0f, r.y + r.h / 2.0f}; }

constexpr GearItem kHelmet{0, 1, 0, 5, 0, 0};  // slot 0, Quality, DPS, level 5
constexpr GearItem kBoots{4, 2, 0, 8, 3, 0};   // slot 4, Epic, DPS, level 8

// Runs a real LocalSession with a fixed run seed and start level, so the map, its terminal and the
// shop stock are the same in every test. Commands pass through a RecordingSession before they
// reach the game.
class Panels : public ::testing::Test {
protected:
    // game is declared before session, which holds a reference to it, so game is built first. Each
    // test starts with an 8-slot bag, no items and no coins. The terminal check guards the tests
    // that stand beside it.
    Panels() : game(config(), "Trader"), session(game) {
        setRenderBackend(nullptr);
        PlayerState& p = player();
        p.bag = Bag{8, 1};
        p.items.clear();
        p.coins = 0;
        EXPECT_TRUE(world().map.hasTerminal);
        game.resetView();
    }
    static WorldConfig config() {
        WorldConfig c;
        c.runSeed = 11;
        c.startLevel = 1;
        return c;
    }
    World& world() { return game.world(); }
    // Edits to this state reach the panels only after refresh() rebuilds the game's view.
    PlayerState& player() { return *world().findPlayer(game.playerId()); }
    void refresh() { game.resetView(); }

    // Puts the player the given distance below the terminal. The default of 46 lies inside, and
    // 400 outside, the reach of under 110 units checked in PanelReach.
    void standAtTerminal(float distance = 46.0f) {
        player().position = Vec2{world().map.terminalPos.x, world().map.terminalPos.y + distance};
        refresh();
    }
    void standAwayFromTerminal() { standAtTerminal(400.0f); }

    // The bag's entries in order, the view made afresh.
    void carry(std::vector<Item> items) {
        player().items = std::move(items);
        refresh();
    }

    // One frame of the panels with the pointer at m and this frame's gestures.
    void frame(Vec2 m, bool left = false, bool right = false, bool drop = false) {
        beginFrame();
        HudScreen screen;
        screen.width = 1280;
        screen.height = 720;
        screen.mouse = m;
        screen.leftClicked = left;
        screen.rightClicked = right;
        screen.dropPressed = drop;
        drawInventoryPanels(panels, session, worldView, sound, 1.0f, screen);
        refresh();
    }

    // The centre of inventory cell i at scale 1 on a 1280-wide screen.
    Vec2 cell(int32_t i) const { return centreOf(inventoryCellRect(i, 1.0f, 1280.0f)); }
    // Recomputes the terminal's offers from the map seed, level and role, so tests know what each
    // row sells and at what price.
    std::vector<ShopOffer> stock() { return shopStock(world().map.seed, world().level, player().role, 0); }

    vxm::LocalSession game;
    RecordingSession session;
    WorldView worldView;
    PanelState panels;
    std::vector<PlayedSound> sounds;
    PanelSoundFn sound = [this](SoundId id, float volume) { sounds.push_back(PlayedSound{id, volume}); };
};

// With every panel flag false, left, right and drop gestures on a carried item send nothing and
// play nothing. A set previewTooltip alone draws no vertices.
TEST_F(Panels, NothingIsDrawnOrHandledWhileNoPanelIsOpen) {
    carry({Item::fromGear(kHelmet)});
    panels.previewTooltip = true;
    frame(cell(0), true, true, true);
    EXPECT_TRUE(session.commands.empty());
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(screenDrawList().vertexCount, 0);
}

TEST_F(Panels, TheTerminalSellsWhatThePlayerCanPayOnceAndRefusesTheRest) {
    standAtTerminal();
    panels.terminal = true;
    const std::vector<ShopOffer> offers = stock();
    ASSERT_GE(offers.size(), 10u);
    const Vec2 gearRow = centreOf(terminalRowRect(offers.size(), 0, 1.0f));
    const Vec2 medicRow = centreOf(terminalRowRect(offers.size(), 1, 1.0f));
    ASSERT_EQ(offers[0].kind, kOfferGear);
    ASSERT_TRUE(offers[0].once);

    // One coin short: refused on the spot, nothing sent.
    player().coins = offers[0].price - 1;
    refresh();
    frame(gearRow, true);
    EXPECT_TRUE(session.commands.empty());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, kSoundDenied);

    // Exactly the price: bought, and the world takes the coins and hands over the piece.
    player().coins = offers[0].price;
    refresh();
    frame(gearRow, true);
    ASSERT_EQ(session.commands.size(), 1u);
    // Kind 3 is the buy command, with the row index in a.
    EXPECT_EQ(session.commands[0], (SentCommand{3, 0, 0}));
    EXPECT_EQ(sounds.back().id, kSoundBuy);
    EXPECT_EQ(player().coins, 0);
    // Bit 0 of boughtOffers marks offer 0 as sold.
    EXPECT_TRUE(player().boughtOffers & 1u);
    // The piece may be worn at once or put in the bag; either counts as received.
    const bool received = player().gear[offers[0].gear.slot] == offers[0].gear ||
                          std::find(player().items.begin(), player().items.end(), Item::fromGear(offers[0].gear)) !=
                              player().items.end();
    EXPECT_TRUE(received);

    // Sold now: a click on the row does nothing, however rich the player.
    player().coins = 100000;
    refresh();
    frame(gearRow, true);
    EXPECT_EQ(session.commands.size(), 1u);
    // A row that can be bought again (the field medic) still can.
    frame(medicRow, true);
    EXPECT_EQ(session.commands.back(), (SentCommand{3, 1, 0}));
}

// The panel's own check closes the terminal once the player walks out of reach, or dies while
// standing in reach.
TEST_F(Panels, TheTerminalClosesAwayFromItOrWhenThePlayerDies) {
    panels.terminal = true;
    standAtTerminal();
    frame(Vec2{});
    EXPECT_TRUE(panels.terminal);
    standAwayFromTerminal();
    frame(Vec2{});
    EXPECT_FALSE(panels.terminal);

    panels.terminal = true;
    standAtTerminal();
    player().alive = 0;
    refresh();
    frame(Vec2{});
    EXPECT_FALSE(panels.terminal);
}

TEST_F(Panels, WhileTheTerminalIsOpenTheCharacterSheetStepsAside) {
    standAtTerminal();
    panels.terminal = true;
    panels.character = true;
    player().coins = 100000;
    player().gear[1] = GearItem{1, 0, 0, 3, 0, 0};
    refresh();
    // Forwarding is off, so the purchase does not change the world and the second click meets the
    // same worn vest.
    session.forward = false;
    // The worn vest's cell of the sheet lies under the terminal's first row: a click there buys.
    frame(centreOf(characterSlotRect(1, 1.0f)), true);
    ASSERT_EQ(session.commands.size(), 1u);
    EXPECT_EQ(session.commands[0].kind, 3);

    panels.terminal = false;
    frame(centreOf(characterSlotRect(1, 1.0f)), true);
    // With the terminal closed the sheet handles the click: kind 1 takes off the piece in slot 1.
    EXPECT_EQ(session.commands.back(), (SentCommand{1, 1, 0}));
}

TEST_F(Panels, AClickOnAWornPieceTakesItOffIntoTheBag) {
    panels.character = true;
    player().gear[4] = kBoots;
    player().gear[3] = GearItem{};
    refresh();
    // The slot is empty, so the click sends nothing.
    frame(centreOf(characterSlotRect(3, 1.0f)), true);  // nothing worn there
    EXPECT_TRUE(session.commands.empty());
    frame(centreOf(characterSlotRect(4, 1.0f)), true);
    ASSERT_EQ(session.commands.size(), 1u);
    EXPECT_EQ(session.commands[0], (SentCommand{1, 4, 0}));
    EXPECT_EQ(sounds.back().id, kSoundEquip);
    EXPECT_EQ(player().gear[4].level, 0);
    ASSERT_EQ(player().items.size(), 1u);
    EXPECT_EQ(player().items[0], Item::fromGear(kBoots));
}

// Each case starts from the same six carried items and a fresh PanelState with only the bag open.
// Kind 0 wears, 2 sells and 4 drops. Each takes the cell in a and the item's code in b. Cell 1
// holds a 4-slot bag, too small for six items, and is covered by the next test.
TEST_F(Panels, InventoryGesturesSendTheRightCommandOrNone) {
    const Item helmet = Item::fromGear(kHelmet);
    const Item smallBag = Item::fromBag(Bag{4, 0});
    const Item bigBag = Item::fromBag(Bag{10, 2});
    const Item rations = Item::fromSupplies(kSupplyRation, 7);
    const Item filler = Item::fromGear(GearItem{3, 0, 0, 2, 0, 0});
    struct Case {
        const char* what;
        int32_t cell;
        bool left, right, drop, nearTerminal;
        std::optional<SentCommand> command;
        SoundId sound;  // -1 none
    };
    const uint16_t kNoSound = 0xFFFF;
    const Case cases[] = {
        {"wear gear", 0, true, false, false, false, SentCommand{0, 0, helmet.code()}, kSoundEquip},
        {"wear a big enough bag", 2, true, false, false, false, SentCommand{0, 2, bigBag.code()}, kSoundEquip},
        {"a left click on supplies", 3, true, false, false, true, std::nullopt, static_cast<SoundId>(kNoSound)},
        {"sell supplies", 3, false, true, false, true, SentCommand{2, 3, rations.code()}, kSoundCoin},
        {"sell gear", 0, false, true, false, true, SentCommand{2, 0, helmet.code()}, kSoundCoin},
        {"no selling away from the terminal", 3, false, true, false, false, std::nullopt, static_cast<SoundId>(kNoSound)},
        {"drop anywhere", 3, false, false, true, false, SentCommand{4, 3, rations.code()}, kSoundEquip},
        {"an empty cell", 7, true, true, true, true, std::nullopt, static_cast<SoundId>(kNoSound)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Six items fit the 10-slot bag in cell 2 and leave cell 7 of the 8-slot bag empty.
        carry({helmet, smallBag, bigBag, rations, filler, filler});
        c.nearTerminal ? standAtTerminal() : standAwayFromTerminal();
        // Commands are only recorded, so the carried items stay the same from case to case.
        session.forward = false;
        session.commands.clear();
        sounds.clear();
        panels = PanelState{};
        panels.bag = true;
        frame(cell(c.cell), c.left, c.right, c.drop);
        if (c.command) {
            ASSERT_EQ(session.commands.size(), 1u);
            EXPECT_EQ(session.commands[0], *c.command);
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].id, c.sound);
        } else {
            EXPECT_TRUE(session.commands.empty());
            EXPECT_TRUE(sounds.empty());
        }
    }
}

// Five carried items against a 4-slot bag. The panel refuses on its own, plays the denied sound
// and sets the toast with both numbers.
TEST_F(Panels, ABagTooSmallForWhatIsCarriedIsRefusedWithAToast) {
    carry({Item::fromGear(kHelmet), Item::fromBag(Bag{4, 0}), Item::fromSupplies(kSupplyCell, 3),
           Item::fromGear(kBoots), Item::fromSupplies(kSupplyRation, 2)});
    panels.bag = true;
    frame(cell(1), true);
    EXPECT_TRUE(session.commands.empty());
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].id, kSoundDenied);
    EXPECT_EQ(panels.toast, "That bag is too small: it holds 4, and you carry 5");
}

// Forwarding is on here, so each gesture is carried out by the game and checked in the player's
// state.
TEST_F(Panels, WearingSellingAndDroppingChangeTheGame) {
    panels.bag = true;
    standAtTerminal();
    const GearItem oldHelmet{0, 0, 0, 2, 0, 0};
    player().gear[0] = oldHelmet;
    carry({Item::fromGear(kHelmet), Item::fromSupplies(kSupplyRation, 5), Item::fromBag(Bag{12, 3})});

    frame(cell(0), true);  // wear the helmet: the old one takes its cell
    EXPECT_EQ(player().gear[0], kHelmet);
    EXPECT_EQ(player().items[0], Item::fromGear(oldHelmet));

    frame(cell(2), true);  // wear the bigger bag: the old one takes its cell
    EXPECT_EQ(player().bag, (Bag{12, 3}));
    // The replaced bag is the fixture's starting 8-slot bag.
    EXPECT_EQ(player().items[2], Item::fromBag(Bag{8, 1}));

    // The price is read before the sale, while cell 1 still holds the rations.
    const int32_t price = sellPrice(player().items[1]);
    ASSERT_GT(price, 0);
    frame(cell(1), false, true);  // sell the rations
    EXPECT_EQ(player().coins, price);
    ASSERT_EQ(player().items.size(), 2u);

    standAwayFromTerminal();
    const size_t pickups = world().pickups.size();
    // After the sale the bag holds the old helmet and the old bag, so cell 1 is now the old bag.
    frame(cell(1), false, false, true);  // drop the old bag
    EXPECT_EQ(player().items.size(), 1u);
    EXPECT_EQ(world().pickups.size(), pickups + 1);
    EXPECT_EQ(world().pickups.back().code, Item::fromBag(Bag{8, 1}).code());
}

// The terminal is in reach only below 110 units, so 110 is out and 109.9 is in. Terminal reach
// also needs hasTerminal. The nearest closet is returned only if it is not opened, is within reach
// and the player is alive. Otherwise the result is -1.
TEST(PanelReach, TerminalAndClosetsAreInReachOnlyStrictlyInside) {
    testing_support::MapSession s;
    s.tileMap.hasTerminal = 1;
    s.tileMap.terminalPos = Vec2{1000.0f, 1000.0f};
    s.tileMap.closets = {MapPoint{400.0f, 400.0f, 0}, MapPoint{440.0f, 400.0f, 0}, MapPoint{2000.0f, 0.0f, 0}};
    s.playerView.own.alive = 1;

    s.playerView.own.movement.position = Vec2{1000.0f, 1110.0f};
    EXPECT_FALSE(isNearTerminal(s));
    s.playerView.own.movement.position = Vec2{1000.0f, 1109.9f};
    EXPECT_TRUE(isNearTerminal(s));
    s.tileMap.hasTerminal = 0;
    EXPECT_FALSE(isNearTerminal(s));

    s.playerView.own.movement.position = Vec2{338.0f, 400.0f};  // 62 from the first closet
    EXPECT_EQ(nearestCloset(s), -1);
    s.playerView.own.movement.position = Vec2{425.0f, 400.0f};  // nearer the second
    // The point is 25 units from the first closet and 15 from the second, so the second is chosen.
    EXPECT_EQ(nearestCloset(s), 1);
    s.playerView.closets = 0b10;  // the second is opened: the first is still in reach
    // Bit 1 of closets marks the second closet as opened, so the first, 25 units away, is chosen
    // instead.
    EXPECT_EQ(nearestCloset(s), 0);
    s.playerView.own.alive = 0;
    EXPECT_EQ(nearestCloset(s), -1);
}

}  // namespace
