/*
 * Checks HudState's toast queue, the per-frame aging of toasts, banner and flashes, and the text
 * and scale helpers, all as plain values with no window.
 */
#include "client/hud/hud_state.h"

#include <gtest/gtest.h>

#include "client/client_app.h"
#include "client/hud/hud_draw.h"

namespace {

// Seven pushes into a queue that holds six: "0" is dropped, "1" to "6" stay in push order, and
// each keeps its own total time.
TEST(HudState, ASeventhToastDropsTheOldestAndKeepsTheOrder) {
    HudState hud;
    for (int i = 0; i < 7; ++i) hud.pushToast(std::string(1, static_cast<char>('0' + i)), 0xffffffff, 2.0f);
    ASSERT_EQ(hud.toasts.size(), 6u);
    EXPECT_EQ(hud.toasts.front().text, "1");
    EXPECT_EQ(hud.toasts.back().text, "6");
    EXPECT_EQ(hud.toasts.back().totalSeconds, 2.0f);
}

// In 0.1 s the damage flash loses 0.22, the shield flash 0.3, the kick 0.9 and the slot flash 0.4.
// By 0.35 s the 0.3 s toast is gone, and by 1.05 s the 1 s banner has ended.
TEST(HudState, UpdateAgesToastsAndBannerAndLetsFlashesDecay) {
    HudState hud;
    hud.pushToast("short", 0xffffffff, 0.3f);
    hud.pushToast("long", 0xffffffff, 2.0f);
    hud.showBanner("LEVEL 2", "sub", 0xff00ff00, 1.0f);
    hud.damageFlash = 1.0f;
    hud.shieldFlash = 1.0f;
    hud.crosshairKick = 1.0f;
    hud.slotFlash[3] = 1.0f;

    hud.update(0.1f);
    EXPECT_NEAR(hud.damageFlash, 1.0f - 0.22f, 1e-6f);
    EXPECT_NEAR(hud.shieldFlash, 0.7f, 1e-6f);
    EXPECT_NEAR(hud.crosshairKick, 0.1f, 1e-6f);
    EXPECT_NEAR(hud.slotFlash[3], 0.6f, 1e-6f);
    EXPECT_EQ(hud.toasts.size(), 2u);

    hud.update(0.25f);  // the short toast runs out
    ASSERT_EQ(hud.toasts.size(), 1u);
    EXPECT_EQ(hud.toasts[0].text, "long");
    EXPECT_EQ(hud.crosshairKick, 0.0f);  // never below 0

    hud.update(0.7f);
    EXPECT_EQ(hud.bannerDuration, 0.0f);  // elapsed reached the duration
}

// A new banner replaces the text of the one showing and resets elapsed to zero.
TEST(HudState, ANewBannerRestartsItsFadeIn) {
    HudState hud;
    hud.showBanner("A", "", 0xffffffff, 3.0f);
    hud.update(1.0f);
    hud.showBanner("B", "second", 0xff0000ff, 2.0f);
    EXPECT_EQ(hud.bannerTitle, "B");
    EXPECT_EQ(hud.bannerSubtitle, "second");
    EXPECT_EQ(hud.bannerElapsed, 0.0f);
    EXPECT_EQ(hud.bannerDuration, 2.0f);
}

// formatString output is capped at 159 characters. uiScaleFor gives 1.0 at 720 rows and 1.5 at
// 1080, and never goes below 0.7. Megabytes are bytes over a million, shown with one decimal.
TEST(HudText, Formatting) {
    struct Case {
        uint32_t n;
        const char* text;
    };
    for (const Case& c : {Case{0, "0"}, Case{999, "999"}, Case{1000, "1,000"}, Case{1234567, "1,234,567"},
                          Case{4294967295u, "4,294,967,295"}}) {
        EXPECT_EQ(formatThousands(c.n), c.text);
    }
    EXPECT_EQ(formatString("LEVEL %d", 7), "LEVEL 7");
    const std::string longText(400, 'x');
    EXPECT_EQ(formatString("%s", longText.c_str()).size(), 159u);
    EXPECT_EQ(uiScaleFor(720), 1.0f);
    EXPECT_EQ(uiScaleFor(1080), 1.5f);
    EXPECT_EQ(uiScaleFor(360), 0.7f);
    EXPECT_EQ(uiScaleFor(0), 0.7f);
    EXPECT_EQ(formatMegabytes(7300000), "7.3");
    EXPECT_EQ(formatMegabytes(18400000), "18.4");
    EXPECT_EQ(formatMegabytes(0), "0.0");
}

}  // namespace
