// The dispatcher of the screens' actions, called directly as the frame calls it after presenting.
#include <gtest/gtest.h>

#include "../app_fixture.h"

namespace {

// Each case starts from one screen with its two flags set: an Update screen goes back to Online
// only when updateFromOnline is set, and an Error screen only when errorRetry is set, while
// ServerDown always goes back to Online.
TEST(ScreenActions, BackLeadsWhereTheCurrentScreenSays) {
    TestApp app(quietOptions());
    struct Case {
        Screen from;
        bool errorRetry;
        bool updateFromOnline;
        Screen to;
    };
    const Case cases[] = {
        {Screen::Online, false, false, Screen::Title},    {Screen::Update, false, true, Screen::Online},
        {Screen::Update, false, false, Screen::Title},    {Screen::Error, true, false, Screen::Online},
        {Screen::Error, false, false, Screen::Title},     {Screen::ServerDown, false, false, Screen::Online},
        {Screen::Controls, false, false, Screen::Title},  {Screen::Connecting, false, false, Screen::Title},
    };
    for (const Case& c : cases) {
        app->screen = c.from;
        app->errorRetry = c.errorRetry;
        app->updateFromOnline = c.updateFromOnline;
        // Focus and edit are set away from 0 and -1 so that the reset Back makes can be seen in
        // every case.
        app->menu.focus = 3;
        app->menu.edit = 2;
        app->onAction(ScreenAction::Back);
        EXPECT_EQ(app->screen, c.to) << static_cast<int>(c.from);
        // Every screen opens with its first widget focused and no field edited.
        EXPECT_EQ(app->menu.focus, 0);
        EXPECT_EQ(app->menu.edit, -1);
    }
    // Settings goes back to where it was opened from, and takes the name typed on it.
    app->nameField = "  Zed\x01 ";
    app->onAction(ScreenAction::Settings);
    // Title is the screen the table's last case left behind, so Settings records it as the screen
    // to go back to.
    EXPECT_EQ(app->previousScreen, Screen::Title);
    EXPECT_EQ(app->screen, Screen::Settings);
    app->onAction(ScreenAction::Back);
    EXPECT_EQ(app->screen, Screen::Title);
    EXPECT_EQ(app.settings.name, "Zed");
}

TEST(ScreenActions, BackFromTheOnlineScreenForgetsThePasswordButNotTheName) {
    TestApp app(quietOptions());
    app->onAction(ScreenAction::Online);
    ASSERT_EQ(app->screen, Screen::Online);
    // Every form field and the pending state are filled first, so the checks show exactly which
    // ones Back clears and that the login alone is kept.
    app->loginField = "pim";
    app->passwordField = "secret";
    app->codeField = "123";
    // A whole string, not a literal: GCC 12 at -O2 warns falsely (-Wrestrict) on the literal.
    app->pendingTwoFactor = std::string("p");
    app->formError = "No.";
    app->pendingCallKind = 1;
    app->onAction(ScreenAction::Back);
    EXPECT_EQ(app->loginField, "pim");
    EXPECT_EQ(app->passwordField, "");
    EXPECT_EQ(app->codeField, "");
    EXPECT_EQ(app->pendingTwoFactor, "");
    EXPECT_EQ(app->formError, "");
    EXPECT_EQ(app->pendingCallKind, 0);
}

TEST(ScreenActions, SignInAndCodeStartACallOnlyWhenFilledAndNothingIsPending) {
    TestApp app(quietOptions());
    app->onAction(ScreenAction::Online);
    app->loginField = "pim";
    app->formError = "Old sentence.";
    // An empty password refuses the sign-in without touching the old form error, which only a call
    // that does start clears.
    app->onAction(ScreenAction::SignIn);  // no password
    EXPECT_EQ(app->pendingCallKind, 0);
    EXPECT_FALSE(app->pendingCall);
    EXPECT_EQ(app->formError, "Old sentence.");

    app->passwordField = "pw";
    app->onAction(ScreenAction::SignIn);
    EXPECT_EQ(app->pendingCallKind, 1);
    ASSERT_TRUE(app->pendingCall);
    EXPECT_EQ(app->formError, "");
    // The call's address is kept so the test can tell that a press while a call is pending leaves
    // that same call in place.
    const HttpCall* first = app->pendingCall.get();
    app->onAction(ScreenAction::SignIn);
    EXPECT_EQ(app->pendingCall.get(), first);  // a second press while waiting does nothing

    // The pending call is cleared by hand, since SubmitCode, like SignIn, starts nothing while a
    // call is pending.
    app->pendingCall.reset();
    app->pendingCallKind = 0;
    app->pendingTwoFactor = "pending-id";
    app->onAction(ScreenAction::SubmitCode);  // no code
    EXPECT_EQ(app->pendingCallKind, 0);
    app->codeField = "123456";
    app->onAction(ScreenAction::SubmitCode);
    // Kind 2 marks the code call, as kind 1 marks the sign-in call.
    EXPECT_EQ(app->pendingCallKind, 2);

    // Start again: back to the form with the name field taking the keyboard.
    app->formError = "Wrong code.";
    // A focus other than 0 shows that leaving the code step moves it back to the first field.
    app->menu.focus = 2;
    app->onAction(ScreenAction::LeaveCodeStep);
    EXPECT_EQ(app->pendingTwoFactor, "");
    EXPECT_EQ(app->codeField, "");
    EXPECT_EQ(app->formError, "");
    EXPECT_EQ(app->loginField, "pim");
    EXPECT_EQ(app->passwordField, "pw");
    EXPECT_EQ(app->menu.focus, 0);
    EXPECT_TRUE(app->menu.refocus);
}

TEST(ScreenActions, CancelReturnsToTheOnlineScreenOnlyForAJoinOfTheOnlineFlow) {
    TestApp app(playOptions());
    app->screen = Screen::Connecting;
    app->joinedViaOnline = true;
    // A pending call kind is set so the test can see that Cancel clears it.
    app->pendingCallKind = 3;
    app->onAction(ScreenAction::Cancel);
    EXPECT_EQ(app->screen, Screen::Online);
    EXPECT_FALSE(app->session);
    EXPECT_EQ(app->pendingCallKind, 0);

    // Without joinedViaOnline, Cancel goes to the title, and the title's demo session is running
    // again.
    TestApp direct(playOptions());
    direct->screen = Screen::Connecting;
    direct->onAction(ScreenAction::Cancel);
    EXPECT_EQ(direct->screen, Screen::Title);
    EXPECT_FALSE(direct->session);
    EXPECT_TRUE(direct->demoSession);
}

TEST(ScreenActions, ResumeFromSettingsTakesTheNameAndUnpauses) {
    TestApp app(playOptions());
    app->screen = Screen::Pause;
    // The session starts paused, so a tick that advances after Resume shows that Resume unpaused
    // it.
    app->session->setPaused(true);
    app->onAction(ScreenAction::Settings);
    EXPECT_EQ(app->previousScreen, Screen::Pause);
    app->nameField = " Ada ";
    app->onAction(ScreenAction::Resume);
    EXPECT_EQ(app->screen, Screen::Playing);
    EXPECT_EQ(app.settings.name, "Ada");
    const uint32_t tick = app.local().world().tick;
    app->frameWith(InputFrame{}, 1.0f / 30.0f);
    EXPECT_GT(app.local().world().tick, tick);
}

TEST(ScreenActions, UnknownCodesChangeNothing) {
    TestApp app(quietOptions());
    // None of these three codes is a known action, so the screen stays on Title and quit stays
    // false.
    for (const int32_t code : {18, 99, -1}) {
        app->onAction(static_cast<ScreenAction>(code));
        EXPECT_EQ(app->screen, Screen::Title);
        EXPECT_FALSE(app->quit);
    }
    // Quit is the check that this test can see quit change at all.
    app->onAction(ScreenAction::Quit);
    EXPECT_TRUE(app->quit);
}

}  // namespace
