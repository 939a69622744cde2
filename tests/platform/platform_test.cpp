/*
 * Tests the frame-pacing and FPS helpers as plain functions, then Platform's static queries with
 * no window open, and then a fixture that opens a real SDL window and feeds it synthetic events.
 * Each window test pushes events stamped with a marker and calls Platform::nextFrame to collect
 * them, as the client does. It then reads the per-frame state: held, pressed and repeated keys,
 * mouse buttons and motion, typed text, quit and gamepads. An SDL event filter drops input events
 * that lack the marker, because other test windows on the same display produce real ones. Window
 * tests are skipped when no display is set.
 */
#include "platform/platform.h"

#include <SDL3/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/frame_timing.h"

// framePacingDelay(now, start, period) returns nanoseconds to sleep. It returns the rest of the
// period only when that rest exceeds period / 10, which is 1666666 here.
TEST(FramePacing, SleepsOnlyWhenMoreThanATenthOfThePeriodIsLeft) {
    const uint64_t period = 16666666;  // a cap of 60 frames a second
    const uint64_t start = 5000000000ull;
    struct Case {
        uint64_t used;
        uint64_t period;
        uint64_t expected;
    };
    // 14000000 used leaves 2666666, which is above 1666666, so it sleeps. 14999999 leaves 1666667,
    // still above. 15000000 leaves exactly 1666666, which is not above, so there is no delay. A
    // period of 0 means no cap.
    const Case cases[] = {
        {14000000, period, 2666666},  // 14 ms used: sleep the rest
        {14999999, period, 1666667},  // just under nine tenths
        {15000000, period, 0},        // nine tenths used: no delay
        {20000000, period, 0},        // late frame
        {1000000, 0, 0},              // no cap
    };
    for (const Case& c : cases) EXPECT_EQ(framePacingDelay(start + c.used, start, c.period), c.expected) << c.used;
    // A start of 0 marks the first frame, which gets no delay whatever the clock reads.
    EXPECT_EQ(framePacingDelay(123, 0, period), 0u) << "the first frame is never delayed";
}

TEST(FrameTimeRing, AveragesTheLastThirtyFrames) {
    FrameTimeRing ring;
    ring.add(0.0f);
    // A ring whose entries sum to zero reads as 0 fps rather than an unbounded rate.
    EXPECT_EQ(ring.fps(), 0);
    ring.add(0.0167f);
    // The average runs over all 30 slots, so 30 / 0.0167 = 1796.4 gives 1796.
    EXPECT_EQ(ring.fps(), 1796) << "zeros of the unfilled ring are averaged in";
    for (int i = 0; i < 30; ++i) ring.add(1.0f / 60.0f);
    EXPECT_EQ(ring.fps(), 60);
    // The oldest entries drop out: 30 frames at 1/30 s replace every 1/60 s frame.
    for (int i = 0; i < 29; ++i) ring.add(1.0f / 30.0f);
    // After 29 of the 30 slots hold 1/30 s, one 1/60 s slot remains, so the rate is still just
    // above 30.
    EXPECT_GT(ring.fps(), 30);
    ring.add(1.0f / 30.0f);
    EXPECT_EQ(ring.fps(), 30);
}

// With no window started, every query returns a zero value. The two setters are called only to
// show that they return with no window.
TEST(PlatformWithoutWindow, QueriesAreSafeAndEmpty) {
    EXPECT_EQ(Platform::window(), nullptr);
    EXPECT_EQ(Platform::windowWidth(), 0);
    EXPECT_EQ(Platform::windowHeight(), 0);
    EXPECT_EQ(Platform::displayRefreshRate(), 0);
    EXPECT_FALSE(Platform::hasGamepad());
    EXPECT_EQ(Platform::padAxis(0), 0.0f);
    EXPECT_FALSE(Platform::padDown(0));
    EXPECT_EQ(Platform::nextTextByte(), 0);
    Platform::setFullscreen(true);
    Platform::setTextInput(true);
}

// Marks the events a test pushes. Tests run in parallel on one X display, so other test windows
// coming and going move the pointer and the focus; the filter keeps only our own input events.
constexpr Uint64 kPushedEvent = 0x5EED5EED;

// SDL event filter: returning false drops the event. Keyboard, text, mouse and focus-lost events
// pass only if they carry the marker in their timestamp. Window, gamepad and all other events
// always pass, so the window's own lifecycle and the virtual pads still reach Platform.
bool SDLCALL onlyPushedInput(void*, SDL_Event* e) {
    switch (e->type) {
    case SDL_EVENT_KEY_DOWN:
    case SDL_EVENT_KEY_UP:
    case SDL_EVENT_TEXT_INPUT:
    case SDL_EVENT_MOUSE_MOTION:
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP:
    case SDL_EVENT_MOUSE_WHEEL:
    // A real focus loss caused by another test window would release every held key in the middle
    // of a test, so it is filtered like input.
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        return e->common.timestamp == kPushedEvent;
    default:
        return true;
    }
}

// Each test opens its own window and pushes synthetic SDL events, then reads them back through
// one Platform::nextFrame, as the client does.
class PlatformWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // Window tests need an X display. Without DISPLAY the test is skipped, and TearDown then
        // finds no window.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        // 640 × 360 is below the minimum size checked in WindowIsNeverSmallerThanTheMinimum, so
        // the start itself is held to that minimum.
        ASSERT_TRUE(Platform::start(640, 360, "platform test"));
        // Installed once the window exists, and removed again in TearDown before shutdown.
        SDL_SetEventFilter(onlyPushedInput, nullptr);
        SDL_SyncWindow(Platform::window());
        // Let the window's own start-up events (focus, enter, expose) arrive first.
        for (int i = 0; i < 3; ++i) Platform::nextFrame();
        // Read after the start-up frames. Every synthetic event carries this id.
        windowId = SDL_GetWindowID(Platform::window());
    }
    void TearDown() override {
        // TearDown also runs for skipped tests, so it checks for a window before removing the
        // filter and shutting down.
        if (Platform::window()) {
            SDL_SetEventFilter(nullptr, nullptr);
            Platform::shutdown();
        }
    }

    void push(SDL_Event e) {
        // onlyPushedInput looks for this marker. Without it, the filter would drop the event.
        e.common.timestamp = kPushedEvent;
        ASSERT_TRUE(SDL_PushEvent(&e)) << SDL_GetError();
    }
    void key(int scancode, bool down, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_KEY_DOWN : SDL_EVENT_KEY_UP;
        e.key.windowID = windowId;
        e.key.scancode = static_cast<SDL_Scancode>(scancode);
        e.key.down = down;
        e.key.repeat = repeat;
        push(e);
    }
    void text(const char* s) {
        SDL_Event e{};
        e.type = SDL_EVENT_TEXT_INPUT;
        e.text.windowID = windowId;
        e.text.text = s;
        push(e);
    }
    void mouseButton(Uint8 button, bool down, float x, float y) {
        SDL_Event e{};
        e.type = down ? SDL_EVENT_MOUSE_BUTTON_DOWN : SDL_EVENT_MOUSE_BUTTON_UP;
        e.button.windowID = windowId;
        e.button.button = button;
        e.button.down = down;
        e.button.x = x;
        e.button.y = y;
        push(e);
    }
    void mouseMotion(float x, float y) {
        SDL_Event e{};
        e.type = SDL_EVENT_MOUSE_MOTION;
        e.motion.windowID = windowId;
        e.motion.x = x;
        e.motion.y = y;
        push(e);
    }
    // Drains this frame's typed bytes. nextTextByte returns 0 once the queue is empty, so a 0 byte
    // ends the string.
    std::string frameText() {
        std::string s;
        while (uint8_t b = Platform::nextTextByte()) s.push_back(static_cast<char>(b));
        return s;
    }

    SDL_WindowID windowId = 0;
};

// The minimum is 800 × 480. Shrinking the window to 320 × 200 and letting a frame pass must leave
// both sizes at or above it.
TEST_F(PlatformWindow, WindowIsNeverSmallerThanTheMinimum) {
    EXPECT_GE(Platform::windowWidth(), 800);
    EXPECT_GE(Platform::windowHeight(), 480);
    SDL_SetWindowSize(Platform::window(), 320, 200);
    SDL_SyncWindow(Platform::window());
    Platform::nextFrame();
    EXPECT_GE(Platform::windowWidth(), 800);
    EXPECT_GE(Platform::windowHeight(), 480);
}

// keyDown is the held state. keyPressed is true only on the frame a non-repeat down arrives, and
// keyRepeated only on the frame a repeat event arrives.
TEST_F(PlatformWindow, KeysPressedRepeatedHeldAndReleasedOnFocusLoss) {
    const int a = SDL_SCANCODE_A;
    key(a, true);
    ASSERT_TRUE(Platform::nextFrame());
    EXPECT_TRUE(Platform::keyDown(a));
    EXPECT_TRUE(Platform::keyPressed(a));
    EXPECT_FALSE(Platform::keyRepeated(a));

    key(a, true, true);
    Platform::nextFrame();
    EXPECT_TRUE(Platform::keyDown(a));
    EXPECT_FALSE(Platform::keyPressed(a)) << "a repeat is not a new press";
    EXPECT_TRUE(Platform::keyRepeated(a));

    // A frame with no events keeps the key held but clears the repeat flag.
    Platform::nextFrame();
    EXPECT_TRUE(Platform::keyDown(a));
    EXPECT_FALSE(Platform::keyRepeated(a));

    SDL_Event focus{};
    focus.type = SDL_EVENT_WINDOW_FOCUS_LOST;
    focus.window.windowID = windowId;
    push(focus);
    Platform::nextFrame();
    EXPECT_FALSE(Platform::keyDown(a)) << "no key stays held while the window is in the background";

    // Down and up arrive in the same frame: the key ends released, but the press is still
    // reported.
    key(a, true);
    key(a, false);
    Platform::nextFrame();
    EXPECT_FALSE(Platform::keyDown(a));
    EXPECT_TRUE(Platform::keyPressed(a)) << "a tap within one frame still counts as a press";
}

TEST_F(PlatformWindow, InputIndicesOutsideTheirRangesReadFalse) {
    key(SDL_SCANCODE_LCTRL, true);
    key(SDL_SCANCODE_V, true);
    key(600, true);  // beyond the 512 tracked scancodes: ignored
    mouseButton(SDL_BUTTON_LEFT, true, 5.0f, 5.0f);
    mouseButton(SDL_BUTTON_RIGHT, true, 5.0f, 5.0f);
    mouseButton(SDL_BUTTON_MIDDLE, true, 5.0f, 5.0f);
    Platform::nextFrame();
    // Left Ctrl held with V pressed in the same frame counts as a paste.
    EXPECT_TRUE(Platform::pastePressed());
    for (int sc : {-1, 512, 600, 100000}) {
        EXPECT_FALSE(Platform::keyDown(sc)) << sc;
        EXPECT_FALSE(Platform::keyPressed(sc)) << sc;
        EXPECT_FALSE(Platform::keyRepeated(sc)) << sc;
    }
    // Left, right and middle map to indices 0 to 2. Negative indices, and 3 and above, read false.
    for (int b = 0; b < 3; ++b) EXPECT_TRUE(Platform::mouseDown(b)) << b;
    for (int b : {-1, 3, 1000}) {
        EXPECT_FALSE(Platform::mouseDown(b)) << b;
        EXPECT_FALSE(Platform::mouseClicked(b)) << b;
    }
    // Gamepad buttons are 0 to 15 and axes 0 to 5. Anything outside reads false or 0.
    for (int b : {-1, 16, 1000}) {
        EXPECT_FALSE(Platform::padDown(b)) << b;
        EXPECT_FALSE(Platform::padPressed(b)) << b;
    }
    EXPECT_EQ(Platform::padAxis(-1), 0.0f);
    EXPECT_EQ(Platform::padAxis(6), 0.0f);
}

TEST_F(PlatformWindow, TypedTextKeepsWholeCharactersWithinSixteenBytes) {
    struct Case {
        const char* first;
        const char* second;
        std::string expected;
    };
    // Sixteen bytes is the cap. 14 + 3 = 17 drops the three-byte character, while 13 + 3 = 16
    // keeps it. Twenty one-byte characters keep their first 16.
    const Case cases[] = {
        {"ab", "c\xC3\xA9", "abc\xC3\xA9"},
        // 15 bytes, then a two-byte character that does not fit: it is dropped whole, and so is
        // the one-byte character after it, so the text never skips a letter.
        {"123456789012345", "\xC3\xA9z", "123456789012345"},
        {"12345678901234", "\xE2\x82\xAC", "12345678901234"},
        {"1234567890123", "\xE2\x82\xAC", "1234567890123\xE2\x82\xAC"},
        {"12345678901234567890", "", "1234567890123456"},
        {"a\xE2\x82", "", "a"},  // a character cut short by the end of the text
    };
    for (const Case& c : cases) {
        text(c.first);
        if (*c.second) text(c.second);
        Platform::nextFrame();
        const std::string got = frameText();
        EXPECT_EQ(got, c.expected) << c.first;
        EXPECT_LE(got.size(), 16u);
        // Once frameText has drained the queue, further reads stay 0.
        EXPECT_EQ(Platform::nextTextByte(), 0);
    }
    // Each case runs its own frame, so leftovers from one case would show in the next. An
    // event-free frame must read empty.
    Platform::nextFrame();
    EXPECT_EQ(frameText(), "") << "the queue empties every frame";
}

// Position is the last event's point. Delta is measured from the position at the previous frame,
// so (112, 45) − (100, 50) = (12, −5) across both events of the frame.
TEST_F(PlatformWindow, MouseButtonsMotionWheelAndForcedPosition) {
    mouseMotion(100.0f, 50.0f);
    Platform::nextFrame();
    mouseMotion(110.0f, 47.0f);
    // The button event's coordinates move the pointer as well.
    mouseButton(SDL_BUTTON_RIGHT, true, 112.0f, 45.0f);
    // X1 has no index among 0 to 2, so only right, index 1, reads down.
    mouseButton(SDL_BUTTON_X1, true, 112.0f, 45.0f);
    SDL_Event wheel{};
    wheel.type = SDL_EVENT_MOUSE_WHEEL;
    wheel.wheel.windowID = windowId;
    wheel.wheel.y = 1.0f;
    // Wheel steps add up within a frame: two pushes of 1 read 2, and the next frame reads 0.
    push(wheel);
    push(wheel);
    Platform::nextFrame();
    EXPECT_EQ(Platform::mousePosition().x, 112.0f);
    EXPECT_EQ(Platform::mousePosition().y, 45.0f);
    EXPECT_EQ(Platform::mouseDelta().x, 12.0f);
    EXPECT_EQ(Platform::mouseDelta().y, -5.0f);
    EXPECT_TRUE(Platform::mouseDown(1));
    EXPECT_TRUE(Platform::mouseClicked(1));
    EXPECT_FALSE(Platform::mouseDown(0));
    EXPECT_FALSE(Platform::mouseDown(2));
    EXPECT_EQ(Platform::wheel(), 2.0f);

    Platform::nextFrame();
    EXPECT_TRUE(Platform::mouseDown(1));
    EXPECT_FALSE(Platform::mouseClicked(1));
    EXPECT_EQ(Platform::wheel(), 0.0f);
    EXPECT_EQ(Platform::mouseDelta().x, 0.0f);

    // The forced point replaces what mousePosition reports after the next frame. The delta still
    // follows the events: 120 − 112 = 8.
    Platform::forceMousePosition({7.0f, 8.0f});
    mouseMotion(120.0f, 45.0f);
    Platform::nextFrame();
    EXPECT_EQ(Platform::mousePosition().x, 7.0f);
    EXPECT_EQ(Platform::mousePosition().y, 8.0f);
    EXPECT_EQ(Platform::mouseDelta().x, 8.0f) << "the delta follows the real mouse";
}

TEST_F(PlatformWindow, QuitRequestEndsTheFrameLoop) {
    SDL_Event close{};
    close.type = SDL_EVENT_WINDOW_CLOSE_REQUESTED;
    close.window.windowID = windowId;
    push(close);
    // The close request makes nextFrame return false, and every later frame keeps returning false.
    EXPECT_FALSE(Platform::nextFrame());
    EXPECT_FALSE(Platform::nextFrame()) << "a quit request is never cleared";
}

TEST_F(PlatformWindow, FrameTimeAndPacing) {
    // A 60 fps cap gives a period of about 16.67 ms. The first frame is never paced, so the second
    // is the one measured.
    Platform::setFrameRateCap(60);
    Platform::nextFrame();
    Platform::nextFrame();
    // The pacing sleeps until the period has passed; the sleep can run late but never early.
    EXPECT_GE(Platform::frameSeconds(), 0.0149f);
    EXPECT_GT(Platform::fps(), 0);
    // Restores the uncapped setting.
    Platform::setFrameRateCap(0);
}

namespace {

// Attaches a virtual joystick typed as a gamepad, with every standard axis and button, so SDL
// exposes it as a gamepad. Returns 0 if SDL refuses.
SDL_JoystickID attachPad(const char* name) {
    SDL_VirtualJoystickDesc desc;
    SDL_INIT_INTERFACE(&desc);
    desc.type = SDL_JOYSTICK_TYPE_GAMEPAD;
    desc.naxes = SDL_GAMEPAD_AXIS_COUNT;
    desc.nbuttons = SDL_GAMEPAD_BUTTON_COUNT;
    desc.name = name;
    return SDL_AttachVirtualJoystick(&desc);
}

}  // namespace

TEST_F(PlatformWindow, GamepadButtonsTriggersAndHandOver) {
    // Window tests share one display without a window manager, so another test's window can take
    // the focus at any moment; SDL drops joystick presses of an unfocused program unless told not to.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const SDL_JoystickID first = attachPad("pad one");
    ASSERT_NE(first, 0u) << SDL_GetError();
    // The frame after attaching lets Platform pick up the new device.
    Platform::nextFrame();
    ASSERT_TRUE(Platform::hasGamepad());
    SDL_Joystick* joy = SDL_GetJoystickFromID(first);
    ASSERT_NE(joy, nullptr);

    SDL_SetJoystickVirtualButton(joy, SDL_GAMEPAD_BUTTON_EAST, true);
    SDL_SetJoystickVirtualButton(joy, SDL_GAMEPAD_BUTTON_RIGHT_STICK, true);
    // Axis values are raw SDL ranges: 32767 for a full trigger, −32768 for the stick fully left.
    SDL_SetJoystickVirtualAxis(joy, SDL_GAMEPAD_AXIS_RIGHT_TRIGGER, 32767);
    SDL_SetJoystickVirtualAxis(joy, SDL_GAMEPAD_AXIS_LEFTX, -32768);
    Platform::nextFrame();
    EXPECT_TRUE(Platform::padDown(1));
    EXPECT_TRUE(Platform::padPressed(1));
    EXPECT_TRUE(Platform::padDown(15));
    EXPECT_TRUE(Platform::padDown(13)) << "right trigger beyond 0.55";
    EXPECT_FALSE(Platform::padDown(12));
    EXPECT_FALSE(Platform::padDown(0));
    EXPECT_EQ(Platform::padAxis(0), -1.0f) << "clamped to -1";
    EXPECT_FLOAT_EQ(Platform::padAxis(5), 1.0f);

    Platform::nextFrame();
    EXPECT_TRUE(Platform::padDown(1));
    EXPECT_FALSE(Platform::padPressed(1)) << "pressed only on the frame it went down";

    // A second pad is attached while the first is active. Detaching the first must hand over to
    // the second within one frame, with none of the first pad's held buttons carried over.
    const SDL_JoystickID second = attachPad("pad two");
    ASSERT_NE(second, 0u);
    Platform::nextFrame();
    SDL_DetachVirtualJoystick(first);
    Platform::nextFrame();
    EXPECT_TRUE(Platform::hasGamepad()) << "the second pad takes over at once";
    EXPECT_FALSE(Platform::padDown(1));
    // With both pads gone, no pad remains and every button reads false.
    SDL_DetachVirtualJoystick(second);
    Platform::nextFrame();
    EXPECT_FALSE(Platform::hasGamepad());
    EXPECT_FALSE(Platform::padDown(1));
}

// Text input stays off until setTextInput(true), and each call switches it directly on the window.
TEST_F(PlatformWindow, TextInputStartsOffAndFollowsTheSwitch) {
    EXPECT_FALSE(SDL_TextInputActive(Platform::window())) << "letters stay game keys until a field is edited";
    Platform::setTextInput(true);
    EXPECT_TRUE(SDL_TextInputActive(Platform::window()));
    Platform::setTextInput(false);
    EXPECT_FALSE(SDL_TextInputActive(Platform::window()));
}

// A UTF-8 string with multi-byte characters round-trips through the system clipboard. A cleared
// clipboard reads as an empty string.
TEST_F(PlatformWindow, ClipboardTextComesBackWhole) {
    ASSERT_TRUE(SDL_SetClipboardText("r\xC3\xA9sum\xC3\xA9 42"));
    EXPECT_EQ(Platform::clipboardText(), "r\xC3\xA9sum\xC3\xA9 42");
    SDL_ClearClipboardData();
    EXPECT_EQ(Platform::clipboardText(), "");
}
