/*
 * Checks the static content tables through their lookup functions. Indices outside a table wrap
 * around instead of failing, and some lookups first cut the index to a byte. The tests also check
 * that weapons point at the right projectile rows and that single fields hold their expected
 * values.
 */
#include "game/content.h"

#include <gtest/gtest.h>

#include <string>

// Each case pairs a lookup with the row it must land on. For example, enemyInfo(15) lands on 15
// mod 8 = 7, the Boss, and enemyInfo(8) wraps to row 0, the Scout.
TEST(Content, LookupsWrapOutOfRangeIndices) {
    struct Case {
        std::string got;
        std::string want;
    };
    const Case cases[] = {
        {weaponInfo(9).name, "Shotgun"},
        {weaponInfo(-1).name, "Bastion"},
        {enemyInfo(15).name, "Boss"},
        {enemyInfo(8).name, "Scout"},
        {propInfo(8).name, "Crate"},
        {propInfo(-2).name, "Fire canister"},
        {roleInfo(3).name, "DPS"},
        {roleInfo(255).name, "DPS"},
        {roleInfo(256 + 2).name, "HEALER"},
        {roleInfo(-1).name, "DPS"},  // byte 255
        {buffName(6), "FURY"},
        {buffName(255), "MULTISHOT"},  // 255 mod 6 = 3
        {statUpName(7), "SPEED UP"},  // 7 mod 5 = 2
        {statUpName(256), "DAMAGE UP"},
        {bossName(5), "HIVE MOTHER"},
        {bossName(-1), "THE PHANTOM"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);

    // Comparing addresses shows that a wrapped index yields the very same table row as its
    // in-range twin.
    EXPECT_EQ(&projectileInfo(11), &projectileInfo(0));
    EXPECT_EQ(&projectileInfo(266), &projectileInfo(10));  // cut to a byte (10) before the modulus
    // As a byte, -1 is 255, and 255 mod 11 = 2, so this pins the order: cut first, then wrap.
    EXPECT_EQ(&projectileInfo(-1), &projectileInfo(255 % 11));
}

TEST(Content, WeaponsShootTheirOwnProjectileKinds) {
    // Weapons 0-5 fire projectile rows 0-5; the healing weapon fires the healing dose.
    for (int32_t w = 0; w < 6; ++w) EXPECT_EQ(weaponInfo(w).projectileKind, w);
    EXPECT_EQ(weaponInfo(6).projectileKind, 10);
    EXPECT_EQ(projectileInfo(weaponInfo(4).projectileKind).blastRadius, 96.0f);
    EXPECT_EQ(projectileInfo(weaponInfo(3).projectileKind).pierces, 1);
    EXPECT_EQ(projectileInfo(weaponInfo(5).projectileKind).bounces, 3);
    // The rifle never runs dry and so carries no ammunition numbers.
    EXPECT_EQ(weaponInfo(0).maxAmmo, 0);
    EXPECT_EQ(weaponInfo(0).ammoPerPickup, 0);
    // Every weapon after the rifle holds exactly three pickups' worth of ammunition.
    for (int32_t w = 1; w < kWeaponCount; ++w) EXPECT_EQ(weaponInfo(w).maxAmmo, 3 * weaponInfo(w).ammoPerPickup);
}

// Single fields from each table are pinned, so a value moved to the wrong row or column fails
// here.
TEST(Content, SpotValuesAcrossTables) {
    EXPECT_EQ(weaponInfo(2).fireInterval, 0.058f);
    EXPECT_EQ(weaponInfo(1).pellets, 7);
    EXPECT_EQ(roleInfo(1).threatWeight, 3.5f);
    EXPECT_EQ(roleInfo(2).speedFactor, 1.04f);
    EXPECT_EQ(std::string(roleInfo(2).skillName), "RENEWAL");
    EXPECT_EQ(enemyInfo(6).shield, 80.0f);
    EXPECT_EQ(enemyInfo(7).reward, 1000);
    EXPECT_EQ(propInfo(1).explodes, 1);
    EXPECT_EQ(propInfo(6).explodes, 0);
    EXPECT_EQ(projectileInfo(8).radius, 8.0f);
}
