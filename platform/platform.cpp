/*
 * Keeps one file-wide PlatformState that nextFrame refreshes once per frame and the queries read.
 * nextFrame sleeps up to the frame-rate cap and records the frame length. It then clears the
 * per-frame flags (pressed, repeated, clicked, text, wheel), drains SDL's event queue through
 * handleEvent, derives the mouse delta and polls the gamepad buttons. Every query made between two
 * nextFrame calls therefore sees the same snapshot. Window, text-input and display calls do
 * nothing while no window is open, and shutdown puts every field back to its default.
 */
#include "platform/platform.h"

#include <SDL3/SDL.h>
#define SDL_MAIN_NOIMPL
#include <SDL3/SDL_main.h>

#include <bitset>
#include <cstdio>

#include "platform/frame_timing.h"

namespace {

// The held sets keep their value across frames; the pressed, repeated and clicked sets, the text
// queue and wheel describe only the events polled in the current nextFrame.
struct PlatformState {
    SDL_Window* window = nullptr;
    bool quitRequested = false;
    // 0 means no frame has started yet: pacing is skipped and the first frameSeconds reads 0.
    uint64_t lastFrameStart = 0;
    // Nanoseconds per frame from setFrameRateCap; 0 leaves frames uncapped.
    uint64_t framePeriod = 0;
    float frameSeconds = 0.0f;
    FrameTimeRing frameTimes;
    std::bitset<Platform::kScancodeCount> keysHeld;
    std::bitset<Platform::kScancodeCount> keysPressed;
    std::bitset<Platform::kScancodeCount> keysRepeated;
    // Whole UTF-8 characters typed this frame: textCount bytes are filled and textRead of them
    // have been handed out by nextTextByte.
    uint8_t textBytes[Platform::kTextQueueSize] = {};
    int textCount = 0;
    int textRead = 0;
    // Set once a character did not fit: later characters of the frame are dropped too, so the
    // text never skips one in the middle.
    bool textFull = false;
    Vec2 mousePosition;
    Vec2 mouseDelta;
    bool mouseForced = false;
    Vec2 forcedPosition;
    // Set by the first motion or button event. Until then the position is only the one read in
    // start, so nextFrame reports no delta measured from it.
    bool mouseSeen = false;
    float wheel = 0.0f;
    bool buttonsHeld[Platform::kMouseButtonCount] = {};
    bool buttonsClicked[Platform::kMouseButtonCount] = {};
    SDL_Gamepad* gamepad = nullptr;
    bool padHeld[Platform::kPadButtonCount] = {};
    bool padPressed[Platform::kPadButtonCount] = {};
    // Returned by windowWidth and windowHeight while g.window is null; setWindowlessSize stores
    // negatives as 0.
    int windowlessWidth = 0;
    int windowlessHeight = 0;
};

PlatformState g;

bool validScancode(int scancode) { return scancode >= 0 && scancode < Platform::kScancodeCount; }
bool validMouseButton(int button) { return button >= 0 && button < Platform::kMouseButtonCount; }
bool validPadButton(int button) { return button >= 0 && button < Platform::kPadButtonCount; }

// Length of the UTF-8 character that starts with this byte; a stray continuation or invalid lead
// byte counts as one byte so that malformed text still moves forward.
int utf8Length(uint8_t lead) {
    // Lead bytes by their high bits: 0xC3 matches 110xxxxx and gives 2, 0xE2 gives 3, 0xF0 gives
    // 4.
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

void appendText(const char* text) {
    if (!text) return;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    // Stops at the terminator or once the queue is full. With 15 bytes queued, a 2-byte character
    // needs 17 > 16, so textFull is set and that character and all later ones this frame are
    // dropped.
    while (*p && !g.textFull) {
        int length = utf8Length(*p);
        for (int i = 1; i < length; ++i) {
            if (p[i] == 0) {  // cut short by the end of the string: keep only whole characters
                length = 0;
                break;
            }
        }
        if (length == 0) break;
        if (g.textCount + length > Platform::kTextQueueSize) {
            g.textFull = true;
            break;
        }
        for (int i = 0; i < length; ++i) g.textBytes[g.textCount++] = p[i];
        p += length;
    }
}

// Only left, right and middle are tracked; -1 makes any other button leave the button state
// untouched.
int mouseIndex(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

void handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_EVENT_QUIT:
    case SDL_EVENT_WINDOW_CLOSE_REQUESTED:
        g.quitRequested = true;
        break;
    case SDL_EVENT_WINDOW_FOCUS_LOST:
        // Keys and buttons released while another window had focus send no up event here, so they
        // are cleared now instead of staying held.
        g.keysHeld.reset();
        for (bool& b : g.buttonsHeld) b = false;
        break;
    case SDL_EVENT_KEY_DOWN: {
        const int sc = static_cast<int>(e.key.scancode);
        if (!validScancode(sc)) break;
        g.keysHeld.set(sc);
        // Auto-repeat events go only to keysRepeated, so keyPressed is true just once per physical
        // press.
        if (e.key.repeat)
            g.keysRepeated.set(sc);
        else
            g.keysPressed.set(sc);
        break;
    }
    case SDL_EVENT_KEY_UP: {
        const int sc = static_cast<int>(e.key.scancode);
        if (validScancode(sc)) g.keysHeld.reset(sc);
        break;
    }
    case SDL_EVENT_TEXT_INPUT:
        appendText(e.text.text);
        break;
    case SDL_EVENT_MOUSE_MOTION:
        g.mousePosition = {e.motion.x, e.motion.y};
        g.mouseSeen = true;
        break;
    case SDL_EVENT_MOUSE_BUTTON_DOWN:
    case SDL_EVENT_MOUSE_BUTTON_UP: {
        g.mousePosition = {e.button.x, e.button.y};
        g.mouseSeen = true;
        const int index = mouseIndex(e.button.button);
        if (index < 0) break;
        // A press and a release polled in the same frame leave clicked true and held false, so the
        // click is not lost.
        g.buttonsHeld[index] = e.button.down;
        if (e.button.down) g.buttonsClicked[index] = true;
        break;
    }
    case SDL_EVENT_MOUSE_WHEEL:
        // Several wheel events in one frame add up; nextFrame sets the sum back to 0 before
        // polling.
        g.wheel += e.wheel.y;
        break;
    case SDL_EVENT_GAMEPAD_ADDED:
        // Only one gamepad is kept; a pad added while one is open is not opened.
        if (!g.gamepad) g.gamepad = SDL_OpenGamepad(e.gdevice.which);
        break;
    case SDL_EVENT_GAMEPAD_REMOVED:
        // Only the removal of the open pad matters; it is closed and any other connected pad is
        // opened in its place.
        if (g.gamepad && SDL_GetGamepadID(g.gamepad) == e.gdevice.which) {
            SDL_CloseGamepad(g.gamepad);
            g.gamepad = nullptr;
            Platform::openFirstGamepad();
        }
        break;
    default:
        break;
    }
}

// Pad button index to SDL button. Entries 12 and 13 are read from the trigger axes in nextFrame,
// so their INVALID source is never queried.
constexpr SDL_GamepadButton kPadSources[Platform::kPadButtonCount] = {
    SDL_GAMEPAD_BUTTON_SOUTH,        SDL_GAMEPAD_BUTTON_EAST,          SDL_GAMEPAD_BUTTON_WEST,
    SDL_GAMEPAD_BUTTON_NORTH,        SDL_GAMEPAD_BUTTON_DPAD_UP,       SDL_GAMEPAD_BUTTON_DPAD_DOWN,
    SDL_GAMEPAD_BUTTON_DPAD_LEFT,    SDL_GAMEPAD_BUTTON_DPAD_RIGHT,    SDL_GAMEPAD_BUTTON_BACK,
    SDL_GAMEPAD_BUTTON_START,        SDL_GAMEPAD_BUTTON_LEFT_SHOULDER, SDL_GAMEPAD_BUTTON_RIGHT_SHOULDER,
    SDL_GAMEPAD_BUTTON_INVALID,      SDL_GAMEPAD_BUTTON_INVALID,       SDL_GAMEPAD_BUTTON_LEFT_STICK,
    SDL_GAMEPAD_BUTTON_RIGHT_STICK,
};

// Triggers count as buttons once pulled past this; lighter touches are still readable as axes.
constexpr float kTriggerPressed = 0.55f;

}  // namespace

float gamepadAxisValue(int axis) {
    if (!g.gamepad || axis < 0 || axis >= Platform::kPadAxisCount) return 0.0f;
    // SDL reports -32768..32767, and -32768 / 32767 is just below -1, so the clamp keeps a full
    // deflection at exactly -1.
    const float v = SDL_GetGamepadAxis(g.gamepad, static_cast<SDL_GamepadAxis>(axis)) / 32767.0f;
    return v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
}

bool Platform::start(int width, int height, const char* title) {
    // SDL_main.h is included without its main, so SDL is told main is ready before SDL_Init.
    SDL_SetMainReady();
    SDL_SetAppMetadata(title, "0.4.0", nullptr);
    if (!SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMEPAD)) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        return false;
    }
    g.window = SDL_CreateWindow(title, width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIGH_PIXEL_DENSITY);
    if (!g.window) {
        std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
        // Undoes the SDL_Init above so a failed start leaves SDL shut down.
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(g.window, kMinWindowWidth, kMinWindowHeight);
    float mx = 0.0f, my = 0.0f;
    // Seeds the position so mousePosition is meaningful before the first mouse event; mouseSeen
    // stays false.
    SDL_GetMouseState(&mx, &my);
    g.mousePosition = {mx, my};
    // Text input stays off except while a text field is edited, so that letters keep working as
    // game keys without an input method popping up.
    SDL_StopTextInput(g.window);
    // Picks up a pad already connected at start, which may produce no added event before the first
    // frame.
    openFirstGamepad();
    return true;
}

bool Platform::nextFrame() {
    uint64_t now = SDL_GetTicksNS();
    // At 60 fps the period is 16,666,666 ns. After 10 ms of work the sleep is about 6.67 ms; after
    // 15 ms or more (nine tenths) there is no sleep.
    const uint64_t delay = framePacingDelay(now, g.lastFrameStart, g.framePeriod);
    if (delay > 0) {
        SDL_DelayPrecise(delay);
        // Read again so the measured frame length includes the sleep.
        now = SDL_GetTicksNS();
    }
    // Time since the previous frame start, sleep included; 0 on the first frame.
    g.frameSeconds = g.lastFrameStart != 0 ? static_cast<float>((now - g.lastFrameStart) * 1e-9) : 0.0f;
    g.lastFrameStart = now;
    g.frameTimes.add(g.frameSeconds);

    // The position and mouseSeen before polling give the delta below; a frame that starts unseen
    // reports no delta even if motion arrives.
    const Vec2 before = g.mousePosition;
    const bool seenBefore = g.mouseSeen;
    // The per-frame flags are cleared before polling, so they hold only this frame's events.
    g.keysPressed.reset();
    g.keysRepeated.reset();
    g.textCount = 0;
    g.textRead = 0;
    g.textFull = false;
    for (bool& b : g.buttonsClicked) b = false;
    g.wheel = 0.0f;

    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e);

    // Example: before (100, 50) and after (103, 48) gives (3, -2).
    g.mouseDelta = seenBefore ? Vec2{g.mousePosition.x - before.x, g.mousePosition.y - before.y} : Vec2{};

    for (int i = 0; i < kPadButtonCount; ++i) {
        bool down = false;
        if (g.gamepad) {
            if (i == 12)
                down = gamepadAxisValue(SDL_GAMEPAD_AXIS_LEFT_TRIGGER) > kTriggerPressed;
            else if (i == 13)
                down = gamepadAxisValue(SDL_GAMEPAD_AXIS_RIGHT_TRIGGER) > kTriggerPressed;
            else
                down = SDL_GetGamepadButton(g.gamepad, kPadSources[i]);
        }
        // Pressed only on the frame a button goes from up to down. Without a pad every button
        // reads up, so held clears too.
        g.padPressed[i] = down && !g.padHeld[i];
        g.padHeld[i] = down;
    }
    return !g.quitRequested;
}

void Platform::shutdown() {
    if (g.gamepad) SDL_CloseGamepad(g.gamepad);
    if (g.window) SDL_DestroyWindow(g.window);
    // Clears held input, text, pacing and the windowless size as well, so a later start begins
    // from defaults.
    g = PlatformState{};
    SDL_Quit();
}

SDL_Window* Platform::window() { return g.window; }
float Platform::frameSeconds() { return g.frameSeconds; }
int Platform::fps() { return g.frameTimes.fps(); }

bool Platform::keyDown(int scancode) { return validScancode(scancode) && g.keysHeld.test(scancode); }
bool Platform::keyPressed(int scancode) { return validScancode(scancode) && g.keysPressed.test(scancode); }
bool Platform::keyRepeated(int scancode) { return validScancode(scancode) && g.keysRepeated.test(scancode); }

// Once forceMousePosition has been called, reads return the forced position; mouseDelta still
// comes from tracked motion.
Vec2 Platform::mousePosition() { return g.mouseForced ? g.forcedPosition : g.mousePosition; }
Vec2 Platform::mouseDelta() { return g.mouseDelta; }
bool Platform::mouseDown(int button) { return validMouseButton(button) && g.buttonsHeld[button]; }
bool Platform::mouseClicked(int button) { return validMouseButton(button) && g.buttonsClicked[button]; }
float Platform::wheel() { return g.wheel; }

void Platform::forceMousePosition(Vec2 position) {
    g.mouseForced = true;
    g.forcedPosition = position;
}

uint8_t Platform::nextTextByte() {
    // Returns 0 once all bytes queued this frame are read; nextFrame rewinds textRead.
    if (g.textRead >= g.textCount) return 0;
    return g.textBytes[g.textRead++];
}

std::string Platform::clipboardText() {
    char* text = SDL_GetClipboardText();
    // The copy is made before SDL_free releases SDL's buffer; a null result becomes an empty
    // string.
    std::string result = text ? text : "";
    SDL_free(text);
    return result;
}

bool Platform::pastePressed() {
    // Either Ctrl held plus V newly pressed this frame; repeats of V do not paste again.
    return (keyDown(SDL_SCANCODE_LCTRL) || keyDown(SDL_SCANCODE_RCTRL)) && keyPressed(SDL_SCANCODE_V);
}

bool Platform::hasGamepad() { return g.gamepad != nullptr; }
float Platform::padAxis(int axis) { return gamepadAxisValue(axis); }
bool Platform::padDown(int button) { return validPadButton(button) && g.padHeld[button]; }
bool Platform::padPressed(int button) { return validPadButton(button) && g.padPressed[button]; }

void Platform::openFirstGamepad() {
    // Does nothing while a pad is open; otherwise tries each connected pad in order until one
    // opens, then frees SDL's id list.
    if (g.gamepad) return;
    int count = 0;
    SDL_JoystickID* ids = SDL_GetGamepads(&count);
    if (!ids) return;
    for (int i = 0; i < count && !g.gamepad; ++i) g.gamepad = SDL_OpenGamepad(ids[i]);
    SDL_free(ids);
}

int Platform::windowWidth() {
    int w = g.windowlessWidth, h = g.windowlessHeight;
    // SDL_GetWindowSize overwrites both values with the window size in points when a window
    // exists.
    if (g.window) SDL_GetWindowSize(g.window, &w, &h);
    return w;
}

int Platform::windowHeight() {
    int w = g.windowlessWidth, h = g.windowlessHeight;
    if (g.window) SDL_GetWindowSize(g.window, &w, &h);
    return h;
}

void Platform::setWindowlessSize(int width, int height) {
    g.windowlessWidth = width > 0 ? width : 0;
    g.windowlessHeight = height > 0 ? height : 0;
}

int Platform::displayRefreshRate() {
    if (!g.window) return 0;
    const SDL_DisplayID display = SDL_GetDisplayForWindow(g.window);
    const SDL_DisplayMode* mode = display ? SDL_GetCurrentDisplayMode(display) : nullptr;
    if (!mode) return 0;
    // Rounded to the nearest integer: 59.94 Hz reads 60.
    return static_cast<int>(mode->refresh_rate + 0.5f);
}

// 60 gives 1,000,000,000 / 60 = 16,666,666 ns; 0 or a negative value removes the cap.
void Platform::setFrameRateCap(int fps) { g.framePeriod = fps >= 1 ? 1000000000ull / static_cast<uint64_t>(fps) : 0; }

void Platform::setFullscreen(bool on) {
    if (!g.window) return;
    const bool isFullscreen = (SDL_GetWindowFlags(g.window) & SDL_WINDOW_FULLSCREEN) != 0;
    // Skipped when the window is already in the wanted mode; SDL_SyncWindow then waits for the
    // switch to take effect before returning.
    if (isFullscreen == on) return;
    SDL_SetWindowFullscreen(g.window, on);
    SDL_SyncWindow(g.window);
}

void Platform::setTextInput(bool on) {
    // Only calls SDL when the state actually changes.
    if (!g.window || SDL_TextInputActive(g.window) == on) return;
    if (on)
        SDL_StartTextInput(g.window);
    else
        SDL_StopTextInput(g.window);
}

void Platform::showCursor(bool show) {
    if (show)
        SDL_ShowCursor();
    else
        SDL_HideCursor();
}

void Platform::openUrl(const std::string& url) { SDL_OpenURL(url.c_str()); }
