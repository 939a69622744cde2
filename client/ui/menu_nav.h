#pragma once
// The client's immediate-mode menu widgets: buttons, sliders, text fields and switches. A screen
// calls one operation per widget each frame with the widget's rectangle; the operation draws the
// widget and returns what the player did with it this frame.
//
// Widgets have no ids: the n-th widget called in a frame is widget n - 1, so a screen keeps its focus
// as long as it draws the same widgets in the same order. Keyboard, gamepad and mouse drive one
// focus: arrows, Tab and the d-pad move it, Return, Space and the south button activate, the mouse
// focuses by hovering (when it moves) and activates by clicking. Main thread only.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "audio/sounds.h"
#include "client/input/input_frame.h"
#include "render/draw.h"

class SoundOut;

// Widget colours, 0xAABBGGRR.
inline constexpr Color kWidgetFill = 0xe6281b14;
inline constexpr Color kWidgetFillFocused = 0xf54d3424;
inline constexpr Color kWidgetFillEditing = 0xfa170f0b;
inline constexpr Color kWidgetBorder = 0xff5a4133;
inline constexpr Color kWidgetAccent = 0xff6ad7ff;
inline constexpr Color kWidgetText = 0xfff7ede6;
inline constexpr Color kWidgetDim = 0xffad978a;
inline constexpr Color kWidgetTrack = 0xff170f0b;

class MenuNav {
public:
    // Set by the frame to uiScale before begin; every widget size is a number of points times it.
    float scale = 1.0f;
    // Where hover and click sounds go; none plays while it is null.
    SoundOut* sound = nullptr;
    // Reads the clipboard for Ctrl+V in a text field; the platform's clipboard unless replaced.
    std::function<std::string()> clipboard;

    int32_t counter = 0;    // widgets called so far this frame
    int32_t lastCount = 0;  // widgets called in the previous frame
    int32_t focus = 0;
    int32_t edit = -1;      // the text field taking typed text, -1 none
    bool mouseMoved = false;
    bool activate = false;  // this frame's edges, rebuilt by begin
    bool enter = false;     // Return or keypad Enter, not as part of Alt+Return
    bool left = false;
    bool right = false;
    // The focused text field starts editing at once (Tab out of a field, or a screen handing the
    // keyboard to a field).
    bool refocus = false;
    float clock = 0.0f;  // seconds run round the drawing's period, for the text cursor's blink

    MenuNav();

    // Once a frame before the first widget, with the frame's input and its frame time.
    void begin(const InputFrame& input, float frameSeconds);
    // Once a frame after the last widget: text input on exactly while a field is edited.
    void end();
    // Focus on the first widget and no field edited, as every screen opens.
    void reset();

    // True in the frame the button is clicked or activated. A disabled button is greyed, never
    // takes the focus by mouse and never returns true, but still counts for keyboard navigation.
    bool button(const Rect& r, std::string_view label, bool enabled = true);
    // The new value in 0..1: dragged with the mouse, or stepped by 0.05 with left and right.
    float slider(const Rect& r, std::string_view label, float value);
    // Edits text in place, at most maxBytes bytes; secret shows one "*" per character and accepts
    // UTF-8 (a plain field takes printable ASCII only). True in the frame Return submits the entry;
    // Escape or a click elsewhere ends editing without it.
    bool textField(const Rect& r, std::string_view caption, std::string& text, size_t maxBytes, bool secret);
    // The new on/off value.
    bool toggle(const Rect& r, std::string_view label, bool value);

private:
    // Draws the box of a widget: its fill and outline by focus.
    void drawBox(const Rect& r, bool focused) const;
    void playSound(SoundId id) const;
    bool hovered(const Rect& r) const;

    const InputFrame* input_ = nullptr;
    InputFrame none_;
};

// Appends to text the acceptable characters of typed: printable ASCII always, whole UTF-8
// sequences of 2 to 4 bytes only when allowUtf8, and only characters that keep text within maxBytes
// (a character that does not fit is skipped, so a shorter one after it may still fit).
void filterTextInput(std::string& text, std::string_view typed, size_t maxBytes, bool allowUtf8);
// Removes the last character (one code point) of text, nothing when it is empty.
void eraseLastCharacter(std::string& text);
