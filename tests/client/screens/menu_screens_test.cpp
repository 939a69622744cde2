// The menu screens driven through whole frames with scripted keys.
#include "client/screens/menu_screens.h"

#include <gtest/gtest.h>

#include "../app_fixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

InputFrame pressing(int scancode) {
    InputFrame in;
    in.press(scancode);
    return in;
}

InputFrame typing(const std::string& text) {
    InputFrame in;
    in.typed = text;
    return in;
}

TEST(MenuScreens, TitleButtonsInOrderAndHelpGoesBackWithEsc) {
    TestApp app(quietOptions());
    app->frameWith(InputFrame{}, kDt);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->screen, Screen::Controls);
    app->frameWith(InputFrame{}, kDt);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Title);
    // The title ignores Esc.
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Title);
    EXPECT_FALSE(app->quit);
    app->frameWith(pressing(key::Up), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_TRUE(app->quit);
}

TEST(MenuScreens, SettingsFromPauseResumeOnEscAndBackToPauseWithBack) {
    TestApp app(playOptions());
    app->frameWith(InputFrame{}, kDt);
    app->frameWith(pressing(key::Escape), kDt);
    ASSERT_EQ(app->screen, Screen::Pause);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Return), kDt);
    ASSERT_EQ(app->screen, Screen::Settings);
    app->frameWith(InputFrame{}, kDt);
    // SHOW FPS is the second widget from the end: flipping it applies at once.
    EXPECT_FALSE(app->hud.showFps);
    app->frameWith(pressing(key::Up), kDt);
    app->frameWith(pressing(key::Up), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_TRUE(app.settings.fps);
    EXPECT_TRUE(app->hud.showFps);
    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->screen, Screen::Pause);

    app->frameWith(pressing(key::Down), kDt);
    app->frameWith(pressing(key::Return), kDt);
    ASSERT_EQ(app->screen, Screen::Settings);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Playing);
}

TEST(MenuScreens, SignInFormEscLeavesTheFieldFirstAndReturnMovesToThePassword) {
    TestApp app(quietOptions());
    app->onAction(ScreenAction::Online);
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->menu.edit, 0);  // the first field takes the keyboard as the form opens
    app->frameWith(typing("pim"), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->loginField, "pim");
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->menu.edit, 1);
    // M types a letter here instead of muting.
    InputFrame m = pressing(key::M);
    // A whole string, not a literal: GCC 12 at -O2 warns falsely (-Wrestrict) on the literal.
    m.typed = std::string("m");
    app->frameWith(m, kDt);
    EXPECT_EQ(app->passwordField, "m");
    EXPECT_FALSE(app->options.mute);
    // Return in the password sends the form.
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->pendingCallKind, 1);

    app->pendingCall.reset();
    app->pendingCallKind = 0;
    app->menu.focus = 1;
    app->menu.refocus = true;
    app->frameWith(InputFrame{}, kDt);
    ASSERT_EQ(app->menu.edit, 1);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Online);
    EXPECT_EQ(app->menu.edit, -1);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Title);
}

TEST(MenuScreens, ErrorOffersARetryOnlyToASignedInPlayer) {
    TestApp app(quietOptions());
    app->showError("COULD NOT CONNECT", "No answer.", true);
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->menu.lastCount, 1);
    // A whole string, not a literal: GCC 12 at -O2 warns falsely (-Wrestrict) on the literal.
    app->token = std::string("t");
    app->frameWith(InputFrame{}, kDt);
    EXPECT_EQ(app->menu.lastCount, 2);
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Online);
}

TEST(MenuScreens, TheUpdateScreenCannotBeLeftWhileInstalling) {
    TestApp app(quietOptions());
    app->screen = Screen::Update;
    app->updateScreenMode = 2;
    app->frameWith(pressing(key::Escape), kDt);
    app->frameWith(pressing(key::Return), kDt);
    EXPECT_EQ(app->screen, Screen::Update);
    EXPECT_FALSE(app->escLatch);  // Esc is still taken
    app->updateScreenMode = 1;
    app->frameWith(pressing(key::Escape), kDt);
    EXPECT_EQ(app->screen, Screen::Title);
}

TEST(MenuScreens, CountersAndDots) {
    const std::pair<float, const char*> dots[] = {{0.0f, ""}, {0.34f, "."}, {0.67f, ".."}, {1.0f, "..."}, {1.34f, ""}};
    for (const auto& [clock, text] : dots) EXPECT_EQ(connectingDots(clock), text) << clock;
    const std::pair<float, int32_t> seconds[] = {{0.2f, 1}, {2.01f, 3}, {42.0f, 42}, {0.0f, 1}, {-3.0f, 1}};
    for (const auto& [left, shown] : seconds) EXPECT_EQ(countdownSeconds(left), shown) << left;
    EXPECT_EQ(updateFraction(1, 5, 0), 0.0f);  // no size known: an empty bar
    EXPECT_EQ(updateFraction(1, 50, 200), 0.25f);
    EXPECT_EQ(updateFraction(1, 500, 200), 1.0f);
    EXPECT_EQ(updateFraction(2, 0, 0), 1.0f);
    EXPECT_EQ(formatMegabytes(0), "0.0");
}

}  // namespace
