// The HUD's layouts and hit tests as pure functions, at several window sizes and interface scales:
// the action bar and its badge, the powerup cards, the party frames and the two tooltip boxes.
#include <gtest/gtest.h>

#include "client/hud/action_bar.h"
#include "client/hud/item_tooltip.h"
#include "client/hud/party_frames.h"
#include "client/hud/powerup_choice.h"
#include "client/hud/tooltip.h"
#include "render/font.h"
#include "support/map_session.h"

namespace {

HudContext window(float w, float h, float s) {
    HudContext c;
    c.width = static_cast<int32_t>(w);
    c.height = static_cast<int32_t>(h);
    c.W = w;
    c.H = h;
    c.s = s;
    return c;
}

vxm::OwnPlayer withOffer(int32_t choices, uint8_t queued = 0) {
    vxm::OwnPlayer own;
    own.alive = 1;
    for (int32_t i = 0; i < choices; ++i) own.offer[static_cast<size_t>(i)] = PowerupChoice{static_cast<uint8_t>(i), 0, 1};
    own.queuedOffers = queued;
    return own;
}

TEST(ActionBarLayout, CentredAboveTheBottomOrPinnedLeftOnANarrowWindow) {
    struct Case {
        float w, h, s;
        bool raised;
        float x, y, slot;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, false, 454.0f, 656.0f, 52.0f},
        {1280, 720, 1.0f, true, 454.0f, 640.0f, 52.0f},
        {1920, 1080, 1.5f, false, 681.0f, 984.0f, 78.0f},
        {640, 360, 0.7f, false, 189.8f, 315.2f, 36.4f},
        {410, 720, 1.0f, false, 24.0f, 656.0f, 52.0f},   // 372 + 48 does not fit: pinned at 24 s
        {410, 720, 0.7f, true, 74.8f, 664.0f, 36.4f},    // at the smaller scale it fits again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " s " << c.s << (c.raised ? " raised" : ""));
        const ActionBar bar = layoutActionBar(window(c.w, c.h, c.s), c.raised);
        EXPECT_NEAR(bar.x, c.x, 1e-3f);
        EXPECT_NEAR(bar.y, c.y, 1e-3f);
        EXPECT_NEAR(bar.slot, c.slot, 1e-3f);
        EXPECT_NEAR(bar.gap, 12.0f * c.s, 1e-4f);
        EXPECT_NEAR(bar.width(), 6.0f * c.slot + 5.0f * 12.0f * c.s, 1e-3f);
    }
}

TEST(ActionBarLayout, SlotCentresAndTheBadgeSquare) {
    for (const float s : {1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        const HudContext c = window(1280.0f * s, 720.0f * s, s);
        const ActionBar bar = layoutActionBar(c, false);
        const Vec2 first = actionSlotCenter(c, 0, false);
        EXPECT_FLOAT_EQ(first.x, bar.x + 26.0f * s);
        EXPECT_FLOAT_EQ(first.y, bar.y + 26.0f * s);
        const Vec2 negative = actionSlotCenter(c, -4, false);
        EXPECT_FLOAT_EQ(negative.x, first.x);
        EXPECT_FLOAT_EQ(actionSlotCenter(c, 5, false).x, bar.x + 5.0f * 64.0f * s + 26.0f * s);
        // Index 6 and above: the badge, 26 s right of the last slot.
        EXPECT_FLOAT_EQ(actionSlotCenter(c, 6, false).x, bar.x + 372.0f * s + 26.0f * s + 26.0f * s);
        EXPECT_FLOAT_EQ(actionSlotCenter(c, 9, true).y, layoutActionBar(c, true).y + 26.0f * s);
    }
}

TEST(ActionBarLayout, TheBadgeTakesClicksOnlyWhileAnOfferWaits) {
    const HudContext c = window(1280, 720, 1.0f);
    vxm::PlayerView view;
    view.own = withOffer(3);
    const Rect badge = layoutActionBar(c, false).badgeRect(1.0f);
    ASSERT_FLOAT_EQ(badge.x, 852.0f);
    const Vec2 topLeft{badge.x, badge.y};
    const Vec2 inside{badge.x + 51.9f, badge.y + 51.9f};
    const Vec2 pastRight{badge.x + 52.0f, badge.y + 10.0f};
    const Vec2 pastBottom{badge.x + 10.0f, badge.y + 52.0f};
    EXPECT_TRUE(powerupBadgeHit(c, topLeft, view, true, false));
    EXPECT_TRUE(powerupBadgeHit(c, inside, view, true, false));
    EXPECT_FALSE(powerupBadgeHit(c, pastRight, view, true, false));
    EXPECT_FALSE(powerupBadgeHit(c, pastBottom, view, true, false));
    EXPECT_FALSE(powerupBadgeHit(c, inside, view, false, false));  // the cards are up: no badge
    view.own = withOffer(0);
    EXPECT_FALSE(powerupBadgeHit(c, inside, view, true, false));
    // Raised with the energy bar, the badge moves up with the bar.
    view.own = withOffer(1);
    EXPECT_TRUE(powerupBadgeHit(c, Vec2{badge.x + 1.0f, badge.y - 15.0f}, view, true, true));
    EXPECT_FALSE(powerupBadgeHit(c, Vec2{badge.x + 1.0f, badge.y - 15.0f}, view, true, false));
}

TEST(PowerupChoiceLayout, CardsAreCentredAsARowOfAnySize) {
    struct Case {
        float w, h, s;
        int32_t choices;
        float x, y;
    };
    const Case cases[] = {
        {1280, 720, 1.0f, 1, 515.0f, 216.0f},
        {1280, 720, 1.0f, 2, 379.0f, 216.0f},  // two cards with one 22 s gap, centred as a pair
        {1280, 720, 1.0f, 3, 243.0f, 216.0f},
        {1920, 1080, 1.5f, 3, 364.5f, 324.0f},
        {800, 480, 0.7f, 3, 122.1f, 144.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " with " << c.choices);
        const PowerupChoiceLayout l = layoutPowerupChoice(withOffer(c.choices), window(c.w, c.h, c.s));
        EXPECT_EQ(l.n, c.choices);
        EXPECT_NEAR(l.x, c.x, 1e-3f);
        EXPECT_NEAR(l.y, c.y, 1e-3f);
        EXPECT_NEAR(l.width, 250.0f * c.s, 1e-3f);
        EXPECT_NEAR(l.height, 190.0f * c.s, 1e-3f);
        // The row is centred: as much room on the right as on the left.
        const Rect last = l.card(l.n - 1);
        EXPECT_NEAR(c.w - (last.x + last.w), l.x, 1e-3f);
    }
}

TEST(PowerupChoiceLayout, AClickPicksTheCardUnderItAtItsRestingPlace) {
    for (const float s : {1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        const HudContext c = window(1280.0f * s, 720.0f * s, s);
        const vxm::OwnPlayer own = withOffer(3);
        const PowerupChoiceLayout l = layoutPowerupChoice(own, c);
        const Rect second = l.card(1);
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x, second.y}, own, false, c), 1);  // edges inclusive
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x + second.w / 2.0f, second.y + second.h - 0.5f}, own, false, c), 1);
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x - 1.0f, second.y + 10.0f}, own, false, c), -1);  // the gap
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x + 10.0f, second.y + second.h}, own, false, c), -1);
        // A hovered card is drawn 6 s higher, but the strip above its resting top is not the card.
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x + 10.0f, second.y - 3.0f * s}, own, false, c), -1);
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x + 10.0f, second.y + 10.0f}, own, true, c), -1);  // put off
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x + 10.0f, second.y + 10.0f}, withOffer(0), false, c), -1);
        // With one choice the single card sits in the middle.
        const vxm::OwnPlayer single = withOffer(1);
        EXPECT_EQ(powerupChoiceAt(Vec2{640.0f * s, 300.0f * s}, single, false, c), 0);
        EXPECT_EQ(powerupChoiceAt(Vec2{second.x - 20.0f * s, 300.0f * s}, single, false, c), -1);
    }
}

class PartyLayout : public ::testing::Test {
protected:
    void addPlayer(uint16_t id, uint8_t role) {
        vxm::ViewPlayer p;
        p.id = id;
        p.role = role;
        p.flags = vxm::kPlayerAlive;
        session.playerView.players.push_back(p);
    }
    testing_support::MapSession session;
};

TEST_F(PartyLayout, NoFramesInSinglePlayer) {
    session.ownId = 1;
    session.playerView.playerId = 1;
    addPlayer(1, 2);
    EXPECT_TRUE(layoutPartyFrames(session, 1.0f).empty());
    EXPECT_EQ(partyFrameAt(Vec2{40.0f, 140.0f}, session, 1.0f), 0);
}

TEST_F(PartyLayout, TanksThenHealersThenDpsAtMostNineFrames) {
    session.ownId = 5;
    session.playerView.playerId = 5;
    // Twelve others and the local player in view order.
    const uint8_t roles[13] = {0, 2, 1, 0, 1, 0, 0, 2, 0, 0, 1, 0, 0};
    for (uint16_t i = 0; i < 13; ++i) addPlayer(static_cast<uint16_t>(i + 1), roles[i]);
    for (const float s : {1.0f, 0.7f, 1.5f}) {
        SCOPED_TRACE(s);
        const std::vector<PartyFrame> frames = layoutPartyFrames(session, s);
        ASSERT_EQ(frames.size(), 9u);
        const uint16_t expected[9] = {3, 11, 2, 8, 1, 4, 6, 7, 9};  // tanks, healers, then DPS in view order
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(frames[i].id, expected[i]);
            EXPECT_NEAR(frames[i].rect.x, 22.0f * s, 1e-4f);
            EXPECT_NEAR(frames[i].rect.y, (124.0f + 46.0f * static_cast<float>(i)) * s, 1e-3f);
            EXPECT_NEAR(frames[i].rect.w, 214.0f * s, 1e-4f);
            EXPECT_NEAR(frames[i].rect.h, 40.0f * s, 1e-4f);
        }
        EXPECT_EQ(partyFrameAt(Vec2{22.0f * s, 124.0f * s}, session, s), 3);         // top-left edge inside
        EXPECT_EQ(partyFrameAt(Vec2{100.0f * s, 124.0f * s + 47.0f * s}, session, s), 11);
        EXPECT_EQ(partyFrameAt(Vec2{100.0f * s, 124.0f * s + 42.0f * s}, session, s), 0);  // between frames
        EXPECT_EQ(partyFrameAt(Vec2{236.0f * s, 130.0f * s}, session, s), 0);         // right edge outside
    }
}

TEST(TooltipBox, SitsAboveItsAnchorAndStaysInsideTheWindowSideways) {
    Tooltip tip;
    tip.title = "FRAG GRENADE";
    tip.subtitle = "CLASS SKILL";
    tip.lines = {"one line", "a second line"};
    for (const float s : {0.7f, 1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        // Leftmost slot on a narrow window: pushed right to 8 s, the pointer still over the slot.
        const Rect slot{24.0f * s, 400.0f, 52.0f * s, 52.0f * s};
        const TooltipBox box = layoutTooltip(tip, slot, s, 640.0f);
        EXPECT_FLOAT_EQ(box.x, 8.0f * s);
        EXPECT_FLOAT_EQ(box.pointerX, slot.x + slot.w / 2.0f);
        EXPECT_FLOAT_EQ(box.h, 41.0f * s + 2.0f * 15.0f * s);
        EXPECT_FLOAT_EQ(box.y, slot.y - box.h - 10.0f * s);
        // The title and subtitle share a line with 18 s between them at least.
        EXPECT_GE(box.w + 1e-3f, 20.0f * s + textWidth(tip.title, 13.0f * s) + textWidth(tip.subtitle, 9.0f * s) + 18.0f * s);

        // An anchor at the very left edge: the pointer keeps 10 s inside the box.
        const TooltipBox edge = layoutTooltip(tip, Rect{0.0f, 400.0f, 4.0f, 4.0f}, s, 640.0f);
        EXPECT_FLOAT_EQ(edge.pointerX, edge.x + 10.0f * s);
        // Near the right edge the box ends 8 s inside the window.
        const TooltipBox right = layoutTooltip(tip, Rect{630.0f, 400.0f, 8.0f, 8.0f}, s, 640.0f);
        EXPECT_FLOAT_EQ(right.x + right.w, 640.0f - 8.0f * s);
    }
    // A footer adds one line's height; a long footer widens the box.
    Tooltip footed = tip;
    footed.footer = "Needs 15 energy. Recharges in 12s and this footer is long on purpose.";
    const TooltipBox a = layoutTooltip(tip, Rect{300, 400, 52, 52}, 1.0f, 1280.0f);
    const TooltipBox b = layoutTooltip(footed, Rect{300, 400, 52, 52}, 1.0f, 1280.0f);
    EXPECT_FLOAT_EQ(b.h - a.h, 15.0f);
    EXPECT_GT(b.w, a.w);
    // Too narrow for both margins: the right one wins.
    const TooltipBox squeezed = layoutTooltip(footed, Rect{10, 400, 52, 52}, 1.0f, b.w);
    EXPECT_FLOAT_EQ(squeezed.x, -8.0f);
}

TEST(ItemTooltipBox, BesideThePointerFlippedLeftOrPushedUpAtTheEdges) {
    ItemTooltip tip;
    tip.title = "Scout Helmet";
    tip.subtitle = "Level 5 Quality Headgear";
    tip.lines = {StatLine{"+12 Health", 0.0f, false}, StatLine{"+3.5% Power", 1.5f, true}};
    tip.footer = "Worth 40 coins at the terminal";
    for (const float s : {0.7f, 1.0f, 1.5f}) {
        SCOPED_TRACE(s);
        const Rect open = layoutItemTooltip(tip, s, Vec2{100.0f, 100.0f}, 1280.0f, 720.0f);
        EXPECT_FLOAT_EQ(open.x, 100.0f + 18.0f * s);
        EXPECT_FLOAT_EQ(open.y, 100.0f + 12.0f * s);
        EXPECT_FLOAT_EQ(open.h, (2.0f * 16.0f + 52.0f + 20.0f) * s);
        // The compared line reserves 62 s for its delta.
        EXPECT_GE(open.w, textWidth("+3.5% Power", 11.0f * s) + 62.0f * s + 24.0f * s);

        const Rect flipped = layoutItemTooltip(tip, s, Vec2{1270.0f, 100.0f}, 1280.0f, 720.0f);
        EXPECT_FLOAT_EQ(flipped.x, 1270.0f - flipped.w - 12.0f * s);
        const Rect raised = layoutItemTooltip(tip, s, Vec2{100.0f, 715.0f}, 1280.0f, 720.0f);
        EXPECT_FLOAT_EQ(raised.y + raised.h, 714.0f);  // 6 points above the bottom, not scaled
    }
    ItemTooltip bare = tip;
    bare.footer.clear();
    EXPECT_FLOAT_EQ(layoutItemTooltip(tip, 1.0f, Vec2{}, 1280.0f, 720.0f).h -
                        layoutItemTooltip(bare, 1.0f, Vec2{}, 1280.0f, 720.0f).h,
                    20.0f);
}

}  // namespace
