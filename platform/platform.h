#pragma once
// The client's window, input and timing layer over SDL3. One process-wide state, main thread only;
// the rest of the client reads keys, mouse, gamepad and frame time through here and never calls
// SDL's window or input functions itself.
#include <cstdint>
#include <string>

#include "game/vecmath.h"

struct SDL_Window;

class Platform {
public:
    static constexpr int kScancodeCount = 512;
    static constexpr int kPadButtonCount = 16;
    static constexpr int kPadAxisCount = 6;
    static constexpr int kMouseButtonCount = 3;
    static constexpr int kTextQueueSize = 16;
    static constexpr int kMinWindowWidth = 800;
    static constexpr int kMinWindowHeight = 480;

    // Opens the window (resizable, high pixel density, never smaller than 800x480). Prints
    // "SDL: <error>" and returns false when SDL or the window cannot be started.
    static bool start(int width, int height, const char* title);
    // Paces the frame, measures it and reads every pending event. False once a quit was requested.
    static bool nextFrame();
    static void shutdown();

    static SDL_Window* window();
    static float frameSeconds();
    static int fps();

    // Keys by SDL scancode. Anything outside 0..511 reads as not held.
    static bool keyDown(int scancode);
    static bool keyPressed(int scancode);
    static bool keyRepeated(int scancode);

    static Vec2 mousePosition();
    static Vec2 mouseDelta();
    // Buttons 0 left, 1 right, 2 middle; any other index reads false.
    static bool mouseDown(int button);
    static bool mouseClicked(int button);
    static float wheel();
    static void forceMousePosition(Vec2 position);

    // Next byte typed this frame, 0 once all were handed out. The frame's text holds whole UTF-8
    // characters only, at most 16 bytes.
    static uint8_t nextTextByte();
    static std::string clipboardText();
    static bool pastePressed();

    static bool hasGamepad();
    static float padAxis(int axis);
    static bool padDown(int button);
    static bool padPressed(int button);
    static void openFirstGamepad();

    // The window's size in points; while no window is open, the size set with
    // setWindowlessSize (0 x 0 until then).
    static int windowWidth();
    static int windowHeight();
    // The size reported while no window is open, so that drawing laid out by the window size
    // (the world view's camera) runs without one: tests and benchmarks.
    static void setWindowlessSize(int width, int height);
    static int displayRefreshRate();
    static void setFrameRateCap(int fps);
    static void setFullscreen(bool on);
    static void setTextInput(bool on);
    static void showCursor(bool show);
    static void openUrl(const std::string& url);
};

// SDL's axis value scaled to -1..1; 0 without a gamepad or for an axis outside 0..5.
float gamepadAxisValue(int axis);
