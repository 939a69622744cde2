// The menu widgets driven by scripted input, frame by frame.
#include "client/ui/menu_nav.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/sound_ids.h"
#include "recording_sound.h"

namespace {

InputFrame keys(std::initializer_list<int> pressed, bool shiftHeld = false) {
    InputFrame in;
    for (const int k : pressed) in.press(k);
    if (shiftHeld) in.keysDown.set(key::LeftShift);
    return in;
}

InputFrame typing(const std::string& text) {
    InputFrame in;
    in.typed = text;
    return in;
}

InputFrame mouseAt(float x, float y, bool click = false, bool held = false) {
    InputFrame in;
    in.mouse = {x, y};
    in.mouseDelta = {3.0f, 0.0f};
    in.mouseClicked[0] = click;
    in.mouseDown[0] = held || click;
    return in;
}

// Rows of widgets 100 points apart, each 400 x 50, starting at (100, 100).
Rect row(int i) { return Rect{100.0f, 100.0f + 100.0f * static_cast<float>(i), 400.0f, 50.0f}; }

class Widgets : public ::testing::Test {
protected:
    Widgets() {
        setRenderBackend(nullptr);
        nav.sound = &sound;
        nav.clipboard = [this] { return clipboardText; };
    }
    // One frame: begin with the input, the screen's widgets, end.
    template <typename Screen>
    void frame(const InputFrame& in, Screen&& screen) {
        beginFrame();
        nav.begin(in, 1.0f / 60.0f);
        screen();
        nav.end();
    }

    MenuNav nav;
    RecordingSound sound;
    std::string clipboardText;
};

TEST_F(Widgets, FocusWrapsBothWaysAndShiftTabGoesBack) {
    std::vector<bool> pressed(3);
    auto screen = [&] {
        for (int i = 0; i < 3; ++i) pressed[static_cast<size_t>(i)] = nav.button(row(i), "B", true);
    };
    frame(InputFrame{}, screen);  // the count of widgets is known from the next frame on
    struct Step {
        InputFrame input;
        int32_t focus;
    };
    const std::vector<Step> steps = {
        {keys({key::Down}), 1},  {keys({key::Down}), 2},           {keys({key::Down}), 0},
        {keys({key::Up}), 2},    {keys({key::Tab}, true), 1},      {keys({key::Tab}), 2},
    };
    for (const Step& st : steps) {
        frame(st.input, screen);
        EXPECT_EQ(nav.focus, st.focus);
    }
    EXPECT_EQ(sound.count(sfx::ui_hover), steps.size());

    // A gamepad's d-pad moves it too, and its south button activates.
    InputFrame pad;
    pad.hasPad = true;
    pad.padPressed[pad::DpadDown] = true;
    frame(pad, screen);
    EXPECT_EQ(nav.focus, 0);
    InputFrame south;
    south.hasPad = true;
    south.padPressed[pad::South] = true;
    frame(south, screen);
    EXPECT_TRUE(pressed[0]);
    EXPECT_EQ(sound.count(sfx::ui_click), 1u);
}

TEST_F(Widgets, ButtonsActivateByKeyOrClickButADisabledOneNever) {
    bool first = false, second = false;
    bool secondEnabled = false;
    auto screen = [&] {
        first = nav.button(row(0), "FIRST", true);
        second = nav.button(row(1), "SECOND", secondEnabled);
    };
    frame(InputFrame{}, screen);
    for (const int k : {key::Return, key::KeypadEnter, key::Space}) {
        frame(keys({k}), screen);
        EXPECT_TRUE(first) << k;
    }
    // Alt+Return is the fullscreen key, not a press.
    InputFrame altReturn = keys({key::Return});
    altReturn.keysDown.set(key::LeftAlt);
    frame(altReturn, screen);
    EXPECT_FALSE(first);
    // The disabled button is skipped by nothing: the focus lands on it, and nothing activates it.
    frame(keys({key::Down}), screen);
    EXPECT_EQ(nav.focus, 1);
    frame(keys({key::Return}), screen);
    EXPECT_FALSE(second);
    frame(mouseAt(200, 220, true), screen);
    EXPECT_FALSE(second);
    // The mouse never takes the focus to it; it does take it to an enabled button.
    frame(keys({key::Up}), screen);
    frame(mouseAt(200, 220), screen);
    EXPECT_EQ(nav.focus, 0);
    secondEnabled = true;
    frame(mouseAt(200, 220), screen);
    EXPECT_EQ(nav.focus, 1);
    frame(mouseAt(200, 220, true), screen);
    EXPECT_TRUE(second);
    EXPECT_FALSE(first);
}

TEST_F(Widgets, AFocusBeyondFewerWidgetsLandsOnTheLast) {
    int widgets = 5;
    auto screen = [&] {
        for (int i = 0; i < widgets; ++i) nav.button(row(i), "B", true);
    };
    frame(InputFrame{}, screen);
    nav.focus = 4;
    widgets = 2;
    frame(InputFrame{}, screen);
    EXPECT_EQ(nav.focus, 1);
}

TEST_F(Widgets, SliderStepsByKeysAndFollowsTheMouse) {
    float value = 0.5f;
    auto screen = [&] { value = nav.slider(row(0), "VOLUME", value); };
    frame(InputFrame{}, screen);
    frame(keys({key::Right}), screen);
    EXPECT_NEAR(value, 0.55f, 1e-5f);
    // Held keys repeat; the value stops at the ends.
    for (int i = 0; i < 30; ++i) {
        InputFrame in;
        in.keysRepeated.set(key::Left);
        frame(in, screen);
    }
    EXPECT_EQ(value, 0.0f);
    // The track runs from x + 0.45 w to x + w - 16: a drag past its right end gives 1, its
    // middle one half.
    frame(mouseAt(495, 120, false, true), screen);
    EXPECT_EQ(value, 1.0f);
    const float middle = 100.0f + 180.0f + (200.0f - 16.0f) / 2.0f;
    frame(mouseAt(middle, 120, false, true), screen);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
    // Hovering without the button changes nothing.
    frame(mouseAt(490, 120), screen);
    EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(Widgets, ToggleFlipsOnActivateArrowsAndClicks) {
    bool on = false;
    auto screen = [&] { on = nav.toggle(row(0), "SHAKE", on); };
    frame(InputFrame{}, screen);
    const std::vector<InputFrame> flips = {keys({key::Return}), keys({key::Left}), keys({key::Right}),
                                           mouseAt(300, 120, true)};
    bool expected = false;
    for (const InputFrame& in : flips) {
        frame(in, screen);
        expected = !expected;
        EXPECT_EQ(on, expected);
    }
    EXPECT_EQ(sound.count(sfx::ui_click), flips.size());
    frame(keys({key::Up}), screen);  // one widget: the focus stays on it
    EXPECT_EQ(on, expected);
}

// A name field, a password field and a button, as on the sign-in form.
class Form : public Widgets {
protected:
    void run(const InputFrame& in) {
        frame(in, [&] {
            nameDone = nav.textField(row(0), "NAME", name, 16, false);
            passwordDone = nav.textField(row(1), "PASSWORD", password, 512, true);
            toggled = nav.toggle(row(2), "T", toggled);
            pressed = nav.button(row(3), "GO", true);
        });
    }
    std::string name, password;
    bool nameDone = false, passwordDone = false, toggled = false, pressed = false;
};

TEST_F(Form, EditingTypesSubmitsOnReturnAndEscapeOnlyLeaves) {
    run(InputFrame{});
    run(keys({key::Return}));  // Return starts editing the focused field; it submits nothing
    EXPECT_EQ(nav.edit, 0);
    EXPECT_FALSE(nameDone);
    run(typing("Sam"));
    InputFrame space = keys({key::Space});  // while editing, Space is a space, not an activation
    space.typed = " ";
    run(space);
    EXPECT_EQ(name, "Sam ");
    EXPECT_EQ(nav.edit, 0);
    // Left and Right belong to the text: the switch below does not flip.
    run(keys({key::Left}));
    EXPECT_FALSE(toggled);
    run(keys({key::Return}));
    EXPECT_TRUE(nameDone);
    EXPECT_EQ(nav.edit, -1);
    EXPECT_FALSE(pressed);  // the Return that submitted activated nothing else
    run(InputFrame{});
    EXPECT_FALSE(nameDone);  // true for one frame only

    run(keys({key::Return}));
    run(keys({key::Escape}));
    EXPECT_FALSE(nameDone);
    EXPECT_EQ(nav.edit, -1);

    // A click in the field edits it; a click elsewhere ends the editing without submitting.
    run(mouseAt(200, 120, true));
    EXPECT_EQ(nav.edit, 0);
    run(mouseAt(200, 400, true));
    EXPECT_EQ(nav.edit, -1);
    EXPECT_FALSE(nameDone);
}

TEST_F(Form, TabMovesOnAndTheNextFieldTakesTheKeyboardAtOnce) {
    run(InputFrame{});
    run(keys({key::Return}));
    run(keys({key::Tab}));
    EXPECT_EQ(nav.focus, 1);
    EXPECT_EQ(nav.edit, 1);
    run(typing("pw"));
    EXPECT_EQ(password, "pw");
    // Down ends editing and moves on without starting any.
    run(keys({key::Down}));
    EXPECT_EQ(nav.focus, 2);
    EXPECT_EQ(nav.edit, -1);
    run(typing("x"));
    EXPECT_EQ(password, "pw");
}

TEST_F(Form, WholeCharactersOnlyWithinTheLimit) {
    const std::string eAcute = "\xC3\xA9";
    run(InputFrame{});
    run(keys({key::Return}));
    run(typing("Ab" + eAcute + "c"));
    EXPECT_EQ(name, "Abc");  // a plain field takes printable ASCII only
    run(typing("0123456789abcdefgh"));
    EXPECT_EQ(name, "Abc0123456789abc");  // 16 bytes and no more
    run(keys({key::Backspace}));
    run(typing("!?"));
    EXPECT_EQ(name, "Abc0123456789ab!");

    run(keys({key::Tab}));
    run(typing("p" + eAcute));
    EXPECT_EQ(password, "p" + eAcute);
    InputFrame back;
    back.keysRepeated.set(key::Backspace);
    run(back);
    EXPECT_EQ(password, "p");  // one Backspace, one character of two bytes
    // Ctrl+V pastes the clipboard through the same filter.
    clipboardText = "c\x01l" + eAcute + "p";
    InputFrame paste;
    paste.paste = true;
    run(paste);
    EXPECT_EQ(password, "pcl" + eAcute + "p");
}

TEST(TextFilter, KeepsOnlyWholeAcceptableCharactersThatFit) {
    struct Case {
        std::string start, typed;
        size_t max;
        bool utf8;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"", "a\tb\x7f" "c", 10, false, "abc"},
        {"", "\xE2\x82\xAC", 10, true, "\xE2\x82\xAC"},                      // a whole 3-byte sign
        {"", "\xE2\x82" "x", 10, true, "x"},                                 // a cut sequence goes
        {"", "\xF0\x9F\x98\x80", 10, false, ""},                             // no UTF-8 allowed
        {"", "\x80\xC0\xC1\xF5y", 10, true, "y"},                            // bytes that start nothing
        {"abc", "\xE2\x82\xAC" "d", 4, true, "abcd"},                        // a later shorter one fits
        {"", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 7, true, "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) {
        std::string text = c.start;
        filterTextInput(text, c.typed, c.max, c.utf8);
        EXPECT_EQ(text, c.result) << c.typed;
    }
    std::string s = "a\xF0\x9F\x98\x80";
    eraseLastCharacter(s);
    EXPECT_EQ(s, "a");
    eraseLastCharacter(s);
    eraseLastCharacter(s);
    EXPECT_EQ(s, "");
}

}  // namespace
