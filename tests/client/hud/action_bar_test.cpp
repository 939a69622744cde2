// The action bar: what each slot shows for a role and its energy, the passive chips, when the
// energy bar raises the bar, and the hover delay of the tooltips.
#include "client/hud/action_bar.h"

#include <gtest/gtest.h>

#include "client/hud/item_tooltip.h"
#include "drawn.h"
#include "support/map_session.h"
#include "world/anim_clock.h"

namespace {

// Compared with hasExactly, so the alpha byte must match too, not only the colour.
constexpr Color kTooltipFill = 0xf51b110c;

// An alive own player with the given role, energy and drain; every other field keeps its default.
vxm::OwnPlayer player(uint8_t role, float energy, float drained = 0.0f) {
    vxm::OwnPlayer own;
    own.alive = 1;
    own.role = role;
    own.energy = energy;
    own.drained = drained;
    return own;
}

TEST(ActionSlots, ClassSlotsAreReadyByRoleEnergyAndDrain) {
    struct Case {
        const char* what;
        uint8_t role;
        float energy, drained;
        bool ability, skill;
    };
    // The cases pin the thresholds: tank ability from 15 and skill from 25, healer skill from 30;
    // any drain above zero blocks both slots of a tank or healer, while DPS ignores energy and
    // drain.
    const Case cases[] = {
        {"DPS needs no energy", 0, 0.0f, 0.0f, true, true},
        {"DPS drained still", 0, 0.0f, 3.0f, true, true},
        {"tank at 20: ability only", 1, 20.0f, 0.0f, true, false},
        {"tank at 25", 1, 25.0f, 0.0f, true, true},
        {"tank below 15", 1, 14.9f, 0.0f, false, false},
        {"healer at 29", 2, 29.0f, 0.0f, true, false},
        {"healer at 30", 2, 30.0f, 0.0f, true, true},
        {"drained tank with full energy", 1, 100.0f, 2.0f, false, false},
        {"drained healer with full energy", 2, 100.0f, 0.5f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const vxm::OwnPlayer own = player(c.role, c.energy, c.drained);
        const ActionSlot ability = actionSlotContent(0, own);
        const ActionSlot skill = actionSlotContent(1, own);
        EXPECT_EQ(ability.ready, c.ability);
        EXPECT_EQ(skill.ready, c.skill);
        // A healer (role 2) therefore shows icons 2 and 5.
        EXPECT_EQ(ability.icon, c.role);
        EXPECT_EQ(skill.icon, 3 + c.role);
        EXPECT_EQ(ability.colour, roleColor(c.role));
    }
}

TEST(ActionSlots, SweepsFollowTheCoolDownsAndStopWhileTheAbilityRuns) {
    vxm::OwnPlayer own = player(0, 0.0f);
    own.abilityRecharge = 5.0f;   // of DPS's 20 s
    own.skillRecharge = 8.0f;     // of 8 s
    // Sweep is the remaining time over the full cool-down: 5 of DPS's 20 s gives 0.25, 8 of 8
    // gives 1.0.
    EXPECT_FLOAT_EQ(actionSlotContent(0, own).sweep, 0.25f);
    EXPECT_FLOAT_EQ(actionSlotContent(0, own).remaining, 5.0f);
    EXPECT_FLOAT_EQ(actionSlotContent(1, own).sweep, 1.0f);
    own.abilityTime = 2.0f;
    // While abilityTime runs the sweep is held at 0 and the slot glows instead.
    EXPECT_FLOAT_EQ(actionSlotContent(0, own).sweep, 0.0f);
    EXPECT_TRUE(actionSlotContent(0, own).glow);

    // An active powerup: its tier colour, the sweep against its own cool-down.
    own.actionPowerups = {kPowerupStunPulse, 255};
    own.powerups[kPowerupStunPulse] = PowerupLevel{2, 3};
    // The cool-down comes from the same strength and cooldown functions, so half of it must read
    // as a sweep of 0.5.
    const float cooldown = powerupCooldown(kPowerupStunPulse, powerupStrength(PowerupLevel{2, 3}));
    own.actionRecharge[0] = cooldown / 2.0f;
    const ActionSlot stun = actionSlotContent(2, own);
    EXPECT_FALSE(stun.empty);
    EXPECT_EQ(stun.colour, qualityColor(2));
    EXPECT_NEAR(stun.sweep, 0.5f, 1e-5f);
    EXPECT_EQ(stun.icon, 13);
    const ActionSlot empty = actionSlotContent(3, own);
    EXPECT_TRUE(empty.empty);
    EXPECT_FLOAT_EQ(empty.sweep, 0.0f);

    // Consumables: dimmed at a count of 0, glowing while one works.
    own.rations = 0;
    own.cells = 3;
    own.cellTime = 1.0f;
    EXPECT_FALSE(actionSlotContent(4, own).ready);
    EXPECT_EQ(actionSlotContent(4, own).count, 0);
    EXPECT_TRUE(actionSlotContent(5, own).ready);
    EXPECT_TRUE(actionSlotContent(5, own).glow);
    EXPECT_FALSE(actionSlotContent(4, own).glow);
}

TEST(ActionSlots, PassiveChipsLeaveOutTheActivePowerups) {
    vxm::OwnPlayer own = player(0, 0.0f);
    // Might and long dash are passive; stun pulse and arc lightning are active powerups and must
    // get no chip.
    own.powerups[kPowerupMight] = PowerupLevel{1, 3};
    own.powerups[kPowerupLongDash] = PowerupLevel{2, 4};
    own.powerups[kPowerupStunPulse] = PowerupLevel{0, 3};
    own.powerups[kPowerupArcLightning] = PowerupLevel{1, 2};
    HudContext c;
    c.W = 1280.0f;
    c.H = 720.0f;
    const ActionBar bar = layoutActionBar(c, false);
    const std::vector<PowerupChip> chips = layoutPowerupChips(bar, own, 1.0f);
    ASSERT_EQ(chips.size(), 2u);
    EXPECT_EQ(chips[0].kind, kPowerupMight);
    EXPECT_EQ(chips[1].kind, kPowerupLongDash);
    // Chips run left to right from the bar's x in steps of 38 px, their top 28 px above the bar.
    EXPECT_FLOAT_EQ(chips[0].rect.x, bar.x);
    EXPECT_FLOAT_EQ(chips[1].rect.x, bar.x + 38.0f);
    EXPECT_FLOAT_EQ(chips[0].rect.y, bar.y - 28.0f);
}

TEST(ActionSlots, OnlyAnOnlineTankOrHealerRaisesTheBarOverTheEnergyBar) {
    testing_support::MapSession s;
    // For every role a local session hides the energy bar; online only roles 1 and 2 show it.
    for (const uint8_t role : {0, 1, 2}) {
        s.playerView.own.role = role;
        s.local = true;
        EXPECT_FALSE(showsEnergyBar(s));
        s.local = false;
        EXPECT_EQ(showsEnergyBar(s), role != 0);
    }
}

class BarHover : public ::testing::Test {
protected:
    // A tank at 50 energy with one passive chip (Might) and an open offer; the null backend means
    // drawing only fills the lists that Drawn reads.
    BarHover() {
        session.playerView.own = player(1, 50.0f);
        session.playerView.own.powerups[kPowerupMight] = PowerupLevel{1, 2};
        session.playerView.own.offer[0] = PowerupChoice{kPowerupAegis, 2, 1};
        setRenderBackend(nullptr);
        c.width = 1280;
        c.height = 720;
        c.W = 1280.0f;
        c.H = 720.0f;
    }
    // One frame of the bar at clock t with the pointer at m; whether a tooltip was drawn.
    bool tooltipAt(float t, Vec2 m, bool held = false) {
        c.t = t;
        c.screen.mouse = m;
        c.screen.leftHeld = held;
        beginFrame();
        drawActionBar(c, session, hud);
        return Drawn::capture().hasExactly(kTooltipFill);
    }
    // Centre of bar position i in the layout used when the bar is not raised.
    Vec2 slot(int32_t i) const { return actionSlotCenter(c, i, false); }

    testing_support::MapSession session;
    HudState hud;
    HudContext c;
};

TEST_F(BarHover, ATooltipShowsAfterTheElementWasHoveredForAMoment) {
    // Resting on slot 0 from 1.0, nothing shows at 1.1 but the tooltip is up at 1.2, so the delay
    // is above 0.1 s and at most 0.2 s.
    EXPECT_FALSE(tooltipAt(1.0f, slot(0)));
    EXPECT_FALSE(tooltipAt(1.1f, slot(0)));
    EXPECT_TRUE(tooltipAt(1.2f, slot(0)));
    // Another element starts the wait again.
    EXPECT_FALSE(tooltipAt(1.3f, slot(1)));
    EXPECT_TRUE(tooltipAt(1.5f, slot(1)));
    // Holding the button hides it; letting go shows it at once after the rest.
    EXPECT_FALSE(tooltipAt(1.6f, slot(1), true));
    // The rest since 1.3 was kept through the held frame, so the tooltip returns on release
    // without a new wait.
    EXPECT_TRUE(tooltipAt(1.7f, slot(1), false));
    // With a panel open the button is not tested.
    hud.panelOpen = true;
    EXPECT_TRUE(tooltipAt(1.8f, slot(1), true));
    hud.panelOpen = false;
    // An empty active powerup slot never has one.
    EXPECT_FALSE(tooltipAt(2.0f, slot(3)));
    EXPECT_FALSE(tooltipAt(3.0f, slot(3)));
    // Nothing is hovered with the gamepad in use.
    hud.gamepadInUse = true;
    EXPECT_FALSE(tooltipAt(4.0f, slot(0)));
    EXPECT_FALSE(tooltipAt(5.0f, slot(0)));
}

TEST_F(BarHover, ARestAcrossTheWrapOfTheClockStillCounts) {
    // The clock wraps at kAnimationPeriod; resting from end - 0.1 to 0.1 must count as 0.2 s, not
    // as a negative span.
    const float end = static_cast<float>(kAnimationPeriod);
    EXPECT_FALSE(tooltipAt(end - 0.1f, slot(0)));
    EXPECT_FALSE(tooltipAt(0.0f, slot(0)));
    EXPECT_TRUE(tooltipAt(0.1f, slot(0)));
}

TEST_F(BarHover, ChipsAndTheWaitingBadgeHaveTooltipsToo) {
    const ActionBar bar = layoutActionBar(c, false);
    const std::vector<PowerupChip> chips = layoutPowerupChips(bar, session.playerView.own, 1.0f);
    ASSERT_EQ(chips.size(), 1u);
    // A point 5 px inside the chip's top-left corner.
    const Vec2 chip{chips[0].rect.x + 5.0f, chips[0].rect.y + 5.0f};
    EXPECT_FALSE(tooltipAt(1.0f, chip));
    // The hover is recorded on the first frame, as kHoverChipBase plus the powerup index, before
    // the tooltip appears.
    EXPECT_EQ(hud.barHover, kHoverChipBase + kPowerupMight);
    EXPECT_TRUE(tooltipAt(1.2f, chip));

    // The badge is there only while the open offer is put off.
    const Vec2 badge = slot(6);
    EXPECT_FALSE(tooltipAt(2.0f, badge));
    EXPECT_FALSE(tooltipAt(2.5f, badge));
    EXPECT_EQ(hud.barHover, kHoverNothing);
    hud.later = true;
    EXPECT_FALSE(tooltipAt(3.0f, badge));
    EXPECT_EQ(hud.barHover, kHoverBadge);
    EXPECT_TRUE(tooltipAt(3.2f, badge));
}

}  // namespace
