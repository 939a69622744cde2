/*
 * Checks the pure functions of game/powerups.h, which turn a PowerupLevel into a strength and
 * derive bonuses, cooldowns, dash, arc, stun and text figures from it. No World is built, so every
 * expectation is a fixed value worked from the same strength.
 */
#include "game/powerups.h"

#include <gtest/gtest.h>

#include <string>

TEST(Powerups, StrengthFromTierAndLevel) {
    struct Case {
        PowerupLevel pl;
        float want;
    };
    // Level 0 gives 0 at any tier. At level 1 the tiers give 1, 1.5 and 2.2, and tier 7 acts as
    // tier 2. The level factor stops at 2.35 (levels 15 and 255 match), and factors multiply: tier
    // 2, level 10 gives 2.2 x 2.35 = 5.17.
    const Case cases[] = {
        {{0, 0}, 0.0f},  {{2, 0}, 0.0f},       {{0, 1}, 1.0f},         {{1, 1}, 1.5f},
        {{2, 1}, 2.2f},  {{7, 1}, 2.2f},       {{0, 3}, 1.3f},         {{2, 10}, 5.17f},
        {{0, 15}, 2.35f}, {{0, 255}, 2.35f},   {{1, 5}, 1.6f * 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(powerupStrength(c.pl), c.want) << "tier " << int(c.pl.tier) << " level " << int(c.pl.level);
}

TEST(Powerups, PassiveBonusesAndTheirCaps) {
    struct Case {
        uint8_t index;
        float s;
        float want;
    };
    // Passive bonuses are linear in strength: 0.08, 0.07, 0.06 and 0.12 per unit for indices 0, 1,
    // 3 and 5. SWIFTNESS adds 0.05 up to 0.35, and VAMPIRISM adds 0.015 up to 0.12. Indices 6 and
    // up give none.
    const Case cases[] = {
        {0, 2.0f, 0.16f}, {1, 2.0f, 0.14f}, {3, 2.0f, 0.12f}, {5, 2.0f, 0.24f},
        {0, 20.0f, 1.6f},                                   // no cap
        {2, 2.0f, 0.1f},  {2, 7.0f, 0.35f}, {2, 9.0f, 0.35f},  // SWIFTNESS caps at s = 7
        {4, 2.0f, 0.03f}, {4, 8.0f, 0.12f}, {4, 30.0f, 0.12f},  // VAMPIRISM caps at s = 8
        {6, 3.0f, 0.0f},  {7, 3.0f, 0.0f},  {8, 3.0f, 0.0f},  {200, 3.0f, 0.0f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(powerupBonus(c.index, c.s), c.want) << int(c.index) << " at " << c.s;
}

TEST(Powerups, ActiveEffectsAndDash) {
    // STUN PULSE recharges in 15 - 1.2 s, floored at 7, and ARC LIGHTNING in 9 - 0.8 s, floored at
    // 4. For example, 9 - 0.8 x 6.25 = 4. Index 0 has no cooldown.
    EXPECT_FLOAT_EQ(powerupCooldown(7, 1.0f), 13.8f);
    EXPECT_FLOAT_EQ(powerupCooldown(7, 6.67f), 7.0f);
    EXPECT_FLOAT_EQ(powerupCooldown(7, 10.0f), 7.0f);
    EXPECT_FLOAT_EQ(powerupCooldown(8, 1.0f), 8.2f);
    EXPECT_FLOAT_EQ(powerupCooldown(8, 6.25f), 4.0f);
    EXPECT_FLOAT_EQ(powerupCooldown(8, 9.0f), 4.0f);
    EXPECT_EQ(powerupCooldown(0, 5.0f), 0.0f);

    // Dash reach is 1 + 0.12 s. Recharge is 0.85 - 0.06 s, floored at 0.5, so 0.85 - 0.06 x 5.17 =
    // 0.5398.
    EXPECT_EQ(dashReach(0.0f), 1.0f);
    EXPECT_EQ(dashRecharge(0.0f), 0.85f);
    EXPECT_FLOAT_EQ(dashReach(1.0f), 1.12f);
    EXPECT_FLOAT_EQ(dashReach(5.17f), 1.6f);
    EXPECT_FLOAT_EQ(dashRecharge(1.0f), 0.79f);
    EXPECT_FLOAT_EQ(dashRecharge(5.17f), 0.5398f);
    EXPECT_FLOAT_EQ(dashRecharge(7.0f), 0.5f);

    EXPECT_EQ(arcJumps(5.17f), 7);
    EXPECT_EQ(arcJumps(1.0f), 3);
    // The arc deals 28 per unit of strength. The stun lasts 1 + 0.15 s over a radius of 170 + 16
    // s, and VITALITY regenerates 0.6 per unit.
    EXPECT_FLOAT_EQ(arcDamage(5.17f), 144.76f);
    EXPECT_FLOAT_EQ(stunDuration(2.0f), 1.3f);
    EXPECT_FLOAT_EQ(stunRadius(2.0f), 202.0f);
    EXPECT_FLOAT_EQ(vitalityRegen(2.0f), 1.2f);
}

TEST(Powerups, TextLines) {
    struct Case {
        uint8_t index;
        PowerupLevel pl;
        std::string want;
    };
    // At tier 1, level 1 (strength 1.5) the stun lasts 1.225 s, shown as 1.2, in radius 194 every
    // 13.2 s. At strength 5.17 the arc shows 144 from 144.76, so damage is cut to a whole number.
    // Its cooldown of 4.864 is shown as 4.9, so seconds are rounded to one decimal.
    const Case cases[] = {
        {0, {0, 1}, "+8% max health, +0.6 health/s"},
        {1, {0, 1}, "+7% damage"},
        {2, {2, 10}, "+26% move speed"},  // 0.05 x 5.17 = 0.2585
        {3, {1, 1}, "+9% fire rate"},
        {4, {0, 1}, "1.5% of damage dealt heals you"},
        {5, {0, 1}, "+12% max shield"},
        {6, {0, 1}, "Dash +12% further, recharges in 0.79s"},
        {7, {1, 1}, "Stun for 1.2s in 194, every 13.2s"},
        {8, {2, 10}, "144 damage, 7 jumps, every 4.9s"},
        {9, {0, 1}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(powerupText(c.index, c.pl), c.want) << int(c.index);

    // A powerup not yet owned is described at level 1 of its tier.
    for (uint8_t index = 0; index < kPowerupCount; ++index)
        for (uint8_t tier = 0; tier < 4; ++tier)
            EXPECT_EQ(powerupText(index, {tier, 0}), powerupText(index, {tier, 1})) << int(index) << "/" << int(tier);
}

TEST(Powerups, InfoTableWraps) {
    // Index 9 wraps to 0.
    EXPECT_STREQ(powerupInfo(9).name, "VITALITY");
    EXPECT_STREQ(powerupInfo(8).name, "ARC LIGHTNING");
    EXPECT_STREQ(powerupInfo(6).description, "Your dash goes further and recharges sooner");
    EXPECT_STREQ(powerupInfo(256 + 7).name, "STUN PULSE");  // taken as a byte
    EXPECT_STREQ(powerupInfo(-1).name, "RAPID FIRE");       // byte 255, 255 mod 9 = 3
}
