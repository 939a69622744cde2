// The HUD's pieces in the running client: clicks on the powerup cards (over keys of the same frame)
// and the waiting badge, the panels drawn over the game with their toast, a healer choosing an ally
// by its party frame, and the tooltip previews resting the pointer on the bar.
#include <gtest/gtest.h>

#include "client/app_fixture.h"
#include "client/hud/action_bar.h"
#include "client/hud/panels.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "drawn.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

HudContext windowContext() {
    HudScreen screen;
    screen.width = 1280;
    screen.height = 720;
    return makeHudContext(screen, 0.0f);
}

InputFrame clickAt(Vec2 p) {
    InputFrame in;
    in.mouse = p;
    in.mouseClicked[0] = true;
    in.mouseDown[0] = true;
    return in;
}

int32_t ownedPowerups(const PlayerState& p) {
    int32_t n = 0;
    for (const PowerupLevel& l : p.powerups) n += l.level > 0 ? 1 : 0;
    return n;
}

TEST(HudInput, AClickOnACardTakesItAndTheBadgeBringsAPutOffOfferBack) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    World& world = app.local().world();
    world.offerPowerups(app.player(), 2);
    world.offerPowerups(app.player(), 1);
    app.local().resetView();
    const vxm::OwnPlayer own = app->session->view().own;
    ASSERT_TRUE(offerOpen(own));
    const int32_t before = ownedPowerups(app.player());
    const HudContext c = windowContext();
    const PowerupChoiceLayout l = layoutPowerupChoice(own, c);
    ASSERT_GE(l.n, 2);

    // P puts the offer off: the cards' place takes no click, the badge does.
    app->frameWith([] { InputFrame in; in.press(key::P); return in; }(), kDt);
    ASSERT_TRUE(app->hud.later);
    const Rect card = l.card(1);
    app->frameWith(clickAt(Vec2{card.x + card.w / 2.0f, card.y + card.h / 2.0f}), kDt);
    EXPECT_EQ(ownedPowerups(app.player()), before);
    app->frameWith(clickAt(actionSlotCenter(c, 6, false)), kDt);
    EXPECT_FALSE(app->hud.later);

    // The second card: that powerup is taken and the queued offer opens.
    const uint8_t picked = own.offer[1].powerup;
    app->frameWith(clickAt(Vec2{card.x + card.w / 2.0f, card.y + card.h / 2.0f}), kDt);
    EXPECT_GT(app.player().powerups[picked].level, 0);
    EXPECT_EQ(ownedPowerups(app.player()), before + 1);
    app.local().resetView();
    EXPECT_TRUE(offerOpen(app->session->view().own));
}

TEST(HudInput, AClickOnACardWinsOverAKeyOrButtonOfTheSameFrame) {
    for (const bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "d-pad left" : "key 1");
        TestApp app(playOptions());
        app->frameWith(InputFrame{}, kDt);
        app.local().world().offerPowerups(app.player(), 1);
        app.local().resetView();
        const vxm::OwnPlayer own = app->session->view().own;
        const PowerupChoiceLayout l = layoutPowerupChoice(own, windowContext());
        ASSERT_GE(l.n, 2);
        const Rect card = l.card(1);
        // The second card is clicked while the first one's key or button goes down.
        InputFrame in = clickAt(Vec2{card.x + card.w / 2.0f, card.y + card.h / 2.0f});
        if (pad) {
            in.hasPad = true;
            in.padPressed[pad::DpadLeft] = true;
        } else {
            in.press(key::Digit1);
        }
        app->frameWith(in, kDt);
        EXPECT_GT(app.player().powerups[own.offer[1].powerup].level, 0);
        EXPECT_EQ(app.player().powerups[own.offer[0].powerup].level, 0);
    }
}

TEST(HudInput, APanelToastReachesTheHudInTheSameFrame) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    PlayerState& p = app.player();
    p.items = {Item::fromBag(Bag{4, 0}), Item::fromGear(GearItem{0, 0, 0, 2, 0, 0}), Item::fromSupplies(kSupplyRation, 3),
               Item::fromSupplies(kSupplyCell, 3), Item::fromGear(GearItem{3, 0, 0, 2, 0, 0})};
    p.bag = Bag{8, 0};
    app.local().resetView();
    app->panels.bag = true;
    const Rect cell = inventoryCellRect(0, 1.0f, 1280.0f);
    app->frameWith(clickAt(Vec2{cell.x + 5.0f, cell.y + 5.0f}), kDt);
    EXPECT_TRUE(app->panels.toast.empty());
    ASSERT_FALSE(app->hud.toasts.empty());
    EXPECT_EQ(app->hud.toasts.back().text, "That bag is too small: it holds 4, and you carry 5");
    EXPECT_EQ(app->hud.toasts.back().color, 0xff7a8affu);
    EXPECT_EQ(app.player().bag, (Bag{8, 0}));
}

TEST(HudInput, AHealerBeamsTheAllyWhosePartyFrameThePointerRestsOn) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    World& world = app.local().world();
    const uint16_t ally = world.addPlayer("Ally", 0);
    PlayerState& me = app.player();
    me.role = me.wantedRole = 2;
    const Vec2 at = me.position;
    auto place = [&](Vec2 where) {
        PlayerState* a = world.findPlayer(ally);
        a->position = where;
        a->spawnGuard = 0.0f;
        app.local().resetView();
    };
    auto hoverFrame = [&] {
        const std::vector<PartyFrame> frames = layoutPartyFrames(*app->session, 1.0f);
        EXPECT_EQ(frames.size(), 1u);
        InputFrame in;
        if (!frames.empty()) in.mouse = Vec2{frames[0].rect.x + 20.0f, frames[0].rect.y + 10.0f};
        app->input = in;
        return app->readInput(*app->session);
    };

    place(Vec2{at.x + 30.0f, at.y});
    vxm::ControlState c = hoverFrame();
    EXPECT_EQ(app->hud.hoveredMember, ally);
    EXPECT_EQ(app->hud.beamedMember, ally);
    EXPECT_EQ(app->hud.beamStatus, nullptr);
    EXPECT_EQ(c.beamTarget, ally);

    // Out of reach the frame says why (the line of sight, blocked here, before the distance), and
    // the ally still goes out as the beam target.
    place(Vec2{at.x + 30.0f, at.y + 490.0f});
    c = hoverFrame();
    EXPECT_EQ(app->hud.hoveredMember, ally);
    EXPECT_EQ(app->hud.beamedMember, 0);
    EXPECT_STREQ(app->hud.beamStatus, "OUT OF SIGHT");
    EXPECT_EQ(c.beamTarget, ally);

    // A DPS has no beam to give: the frame is not even hovered.
    me.role = me.wantedRole = 0;
    place(Vec2{at.x + 30.0f, at.y});
    c = hoverFrame();
    EXPECT_EQ(app->hud.hoveredMember, 0);
    EXPECT_EQ(app->hud.beamStatus, nullptr);
    EXPECT_EQ(c.beamTarget, 0);
}

TEST(HudInput, TipPreviewsRestThePointerOnTheBarUntilTheTooltipShows) {
    Options o = playOptions();
    o.show = "tip4";
    TestApp app(o);
    for (int32_t i = 0; i < 20; ++i) app->frameWith(InputFrame{}, kDt);
    const Vec2 slot = actionSlotCenter(windowContext(), 4, false);
    EXPECT_FLOAT_EQ(app->input.mouse.x, slot.x);
    EXPECT_FLOAT_EQ(app->input.mouse.y, slot.y);
    EXPECT_TRUE(Drawn::capture().hasExactly(0xf51b110c));  // the tooltip box

    // A powerup choice put off, with the pointer resting on the waiting badge: every bar position
    // from 6 up is the badge.
    const Vec2 badge = actionSlotCenter(windowContext(), 6, false);
    for (const char* show : {"tip6", "tip7", "tip9", "later"}) {
        SCOPED_TRACE(show);
        o.show = show;
        TestApp waiting(o);
        for (int32_t i = 0; i < 20; ++i) waiting->frameWith(InputFrame{}, kDt);
        EXPECT_TRUE(waiting->hud.later);
        EXPECT_FLOAT_EQ(waiting->input.mouse.x, badge.x);
        EXPECT_FLOAT_EQ(waiting->input.mouse.y, badge.y);
        EXPECT_EQ(waiting->hud.barHover, kHoverBadge);
    }
}

TEST(HudInput, FramePreviewsRestThePointerOnAnExistingPartyFrame) {
    Options o = playOptions();
    o.show = "frame0";
    TestApp app(o);
    app->frameWith(InputFrame{}, kDt);
    World& world = app.local().world();
    const uint16_t ally = world.addPlayer("Ally", 0);
    PlayerState* a = world.findPlayer(ally);
    a->position = Vec2{app.player().position.x + 30.0f, app.player().position.y};
    app.local().resetView();
    for (int32_t i = 0; i < 3; ++i) app->frameWith(InputFrame{}, kDt);
    const std::vector<PartyFrame> frames = layoutPartyFrames(*app->session, uiScale());
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_FLOAT_EQ(app->input.mouse.x, frames[0].rect.x + frames[0].rect.w / 2.0f);
    EXPECT_FLOAT_EQ(app->input.mouse.y, frames[0].rect.y + frames[0].rect.h / 2.0f);

    // A frame that does not exist leaves the pointer alone.
    o.show = "frame3";
    TestApp alone(o);
    for (int32_t i = 0; i < 3; ++i) alone->frameWith(InputFrame{}, kDt);
    EXPECT_FLOAT_EQ(alone->input.mouse.x, 0.0f);
    EXPECT_FLOAT_EQ(alone->input.mouse.y, 0.0f);
}

}  // namespace
