/*
 * Implements the immediate-mode widgets and the UTF-8 helpers their text fields use. begin turns
 * the frame's input into edge flags (activate, enter, left, right and a focus step). Each widget
 * call then takes the next index from counter, uses those flags and the mouse to move the focus,
 * draws itself and returns its result. end records how many widgets were drawn, so the next begin
 * can wrap focus steps round that count. The input pointer is set only between begin and end; a
 * widget called outside them reads an empty InputFrame.
 */
#include "client/ui/menu_nav.h"

#include <algorithm>
#include <cmath>

#include "client/ui/sound_ids.h"
#include "client/ui/sound_out.h"
#include "platform/platform.h"
#include "render/font.h"
#include "world/anim_clock.h"

namespace {

// A UTF-8 continuation byte has the bit pattern 10xxxxxx, so it is one of 0x80 to 0xBF.
bool isContinuation(uint8_t b) { return (b & 0xC0u) == 0x80u; }

// The bytes of the UTF-8 sequence a lead byte starts; 0 for a byte that starts none.
size_t sequenceLength(uint8_t b) {
    // 0xC0 and 0xC1 could only start overlong two-byte forms, and bytes above 0xF4 would start
    // sequences past U+10FFFF, so these bytes return 0.
    if (b >= 0xC2 && b <= 0xDF) return 2;
    if (b >= 0xE0 && b <= 0xEF) return 3;
    if (b >= 0xF0 && b <= 0xF4) return 4;
    return 0;
}

// Counts every byte that is not a continuation byte, so a well-formed string gives its code
// points: "é!" (C3 A9 21) counts 2.
size_t codePointCount(std::string_view text) {
    size_t n = 0;
    for (const char c : text) n += isContinuation(static_cast<uint8_t>(c)) ? 0 : 1;
    return n;
}

}  // namespace

// Walks typed one character at a time. Control bytes and DEL are dropped, and a printable ASCII
// byte has length 1. A non-ASCII byte must lead a complete sequence whose following bytes are all
// continuations; otherwise it is dropped alone.
void filterTextInput(std::string& text, std::string_view typed, size_t maxBytes, bool allowUtf8) {
    size_t i = 0;
    while (i < typed.size()) {
        const uint8_t b = static_cast<uint8_t>(typed[i]);
        size_t length = 0;
        if (b < 0x80) {
            if (b < 32 || b > 126) {
                ++i;
                continue;
            }
            length = 1;
        } else {
            length = sequenceLength(b);
            // With allowUtf8 off, every non-ASCII lead byte fails here, so a plain field keeps
            // ASCII only; a sequence cut short by the end of typed also fails.
            bool whole = length > 0 && allowUtf8 && i + length <= typed.size();
            for (size_t k = 1; whole && k < length; ++k) whole = isContinuation(static_cast<uint8_t>(typed[i + k]));
            if (!whole) {
                // Only the lead byte goes; its continuation bytes are then skipped one by one.
                ++i;
                continue;
            }
        }
        // A character that would pass maxBytes is skipped, but i still moves past it. With
        // maxBytes 5 and text "abcd", typing "é" (2 bytes) then "x" appends only "x".
        if (text.size() + length <= maxBytes) text.append(typed.substr(i, length));
        i += length;
    }
}

// Pops bytes from the back until it has removed a non-continuation byte, so a multi-byte sequence
// goes whole; a string of only continuation bytes is emptied.
void eraseLastCharacter(std::string& text) {
    while (!text.empty()) {
        const uint8_t b = static_cast<uint8_t>(text.back());
        text.pop_back();
        if (!isContinuation(b)) return;
    }
}

MenuNav::MenuNav() : clipboard([] { return Platform::clipboardText(); }) {}

// Must run before the frame's first widget, because it stores the input pointer the widgets read.
void MenuNav::begin(const InputFrame& input, float frameSeconds) {
    input_ = &input;
    counter = 0;
    clock = animationClock(static_cast<double>(clock) + static_cast<double>(frameSeconds));
    // Movement under half a unit in total does not count, so a resting pointer never takes the
    // focus from the keyboard.
    mouseMoved = std::fabs(input.mouseDelta.x) + std::fabs(input.mouseDelta.y) > 0.5f;

    // While a field is being edited, Space and the arrows belong to the text: they neither
    // activate nor step sliders, but Return still counts.
    const bool e = edit >= 0;
    const bool g = input.hasPad;
    // Alt+Return belongs to the fullscreen hot key: it neither presses a button nor submits a field.
    const bool alt = input.down(key::LeftAlt) || input.down(key::RightAlt);
    enter = (input.pressed(key::Return) || input.pressed(key::KeypadEnter)) && !alt;
    activate = enter || (!e && input.pressed(key::Space)) ||
               (g && input.padHit(pad::South));
    left = (!e && (input.pressed(key::Left) || input.repeated(key::Left))) || (g && input.padHit(pad::DpadLeft));
    right = (!e && (input.pressed(key::Right) || input.repeated(key::Right))) || (g && input.padHit(pad::DpadRight));
    // Tab steps down and Shift+Tab up; only the left Shift key is read.
    const bool tab = input.pressed(key::Tab);
    const bool shift = input.down(key::LeftShift);
    int32_t step = 0;
    if (input.pressed(key::Up) || (tab && shift) || (g && input.padHit(pad::DpadUp)))
        step = -1;
    else if (input.pressed(key::Down) || (tab && !shift) || (g && input.padHit(pad::DpadDown)))
        step = 1;
    // Tab out of an edited field asks the field that receives the focus to start editing at once;
    // textField spends the flag.
    refocus = refocus || (e && tab);

    // A step uses the previous frame's widget count, because this frame's widgets are not drawn
    // yet. The double modulo wraps both ways: focus 0, count 4 and step -1 give ((0+4-1)%4+4)%4 =
    // 3. Moving the focus ends any edit.
    if (step != 0 && lastCount > 0) {
        edit = -1;
        focus = ((focus + lastCount + step) % lastCount + lastCount) % lastCount;
        playSound(sfx::ui_hover);
    }
}

void MenuNav::end() {
    // A refocus that no field took ends with the frame.
    refocus = false;
    Platform::setTextInput(edit >= 0);
    lastCount = counter;
    // Keeps the focus on a drawn widget when a screen draws fewer widgets than before; when none
    // were drawn, the focus keeps its value.
    if (counter >= 1) focus = std::clamp(focus, 0, counter - 1);
    input_ = nullptr;
}

void MenuNav::reset() {
    focus = 0;
    edit = -1;
}

bool MenuNav::hovered(const Rect& r) const {
    // With no input this frame, the far-off point leaves every rectangle unhovered.
    const Vec2 m = input_ ? input_->mouse : Vec2{-1e9f, -1e9f};
    // The test is half-open: the right and bottom edges lie outside, so two touching rectangles
    // never both claim the pointer.
    return m.x >= r.x && m.x < r.x + r.w && m.y >= r.y && m.y < r.y + r.h;
}

void MenuNav::playSound(SoundId id) const {
    if (sound) sound->play(id, 1.0f, 0.0f, 1.0f);
}

void MenuNav::drawBox(const Rect& r, bool focused) const {
    fillRect(r, focused ? kWidgetFillFocused : kWidgetFill);
    if (focused)
        strokeRect(r, 2.0f, kWidgetAccent);
    else
        strokeRect(r, 1.0f, kWidgetBorder);
}

// A disabled button still takes an index, so the widgets after it keep the same numbers.
bool MenuNav::button(const Rect& r, std::string_view label, bool enabled) {
    const InputFrame& in = input_ ? *input_ : none_;
    const int32_t i = counter++;
    const bool hover = hovered(r);
    if (hover && mouseMoved && enabled) {
        // The hover sound plays only when the focus actually moves to this button.
        if (focus != i) playSound(sfx::ui_hover);
        focus = i;
    }
    const bool focused = focus == i && enabled;
    const float s = scale;

    drawBox(r, focused);
    if (focused) fillRect(r.x, r.y, 5.0f * s, r.h, kWidgetAccent);
    const Color text = focused ? 0xffffffff : (enabled ? kWidgetText : kWidgetDim);
    drawTextCentered(label, r.x + r.w / 2.0f, r.y + (r.h - 18.0f * s) / 2.0f, 18.0f * s, text);

    // A click needs only the pointer over the button, not the focus. Keyboard activation is
    // ignored while a text field is being edited.
    const bool pressed = enabled && ((hover && in.mouseClicked[0]) || (focused && activate && edit < 0));
    if (pressed) playSound(sfx::ui_click);
    return pressed;
}

float MenuNav::slider(const Rect& r, std::string_view label, float value) {
    const InputFrame& in = input_ ? *input_ : none_;
    const int32_t i = counter++;
    const bool hover = hovered(r);
    if (hover && mouseMoved) focus = i;
    const bool focused = focus == i;
    const float s = scale;

    drawBox(r, focused);
    drawText(label, r.x + 16.0f * s, r.y + (r.h - 16.0f * s) / 2.0f, 16.0f * s, kWidgetText);
    const float tx = r.x + 0.45f * r.w;
    const float ty = r.y + r.h / 2.0f - 3.0f * s;
    const float tw = r.w / 2.0f - 16.0f * s;
    fillRect(tx, ty, tw, 6.0f * s, kWidgetTrack);
    fillRect(tx, ty, tw * std::clamp(value, 0.0f, 1.0f), 6.0f * s, kWidgetAccent);
    fillRect(tx + tw * value - 4.0f * s, ty - 6.0f * s, 8.0f * s, 18.0f * s, 0xffffffff);

    float v = value;
    // Holding the main button over the slider sets the value from the pointer's place along the
    // track. With tx 100 and tw 200, a pointer at x 150 gives 0.25; a pointer outside the track's
    // ends is clamped to 0 or 1.
    if (hover && in.mouseDown[0] && tw > 0.0f) v = (in.mouse.x - tx) / tw;
    // The arrow steps add to whatever the mouse set this frame.
    if (focused) {
        if (left) v -= 0.05f;
        if (right) v += 0.05f;
    }
    return std::clamp(v, 0.0f, 1.0f);
}

bool MenuNav::textField(const Rect& r, std::string_view caption, std::string& text, size_t maxBytes, bool secret) {
    const InputFrame& in = input_ ? *input_ : none_;
    const int32_t i = counter++;
    const bool hover = hovered(r);
    if (hover && mouseMoved) focus = i;
    // A click anywhere ends this field's edit, unless the click lands on the field, which then
    // starts editing and takes the focus.
    if (in.mouseClicked[0]) {
        if (hover) {
            edit = i;
            focus = i;
        } else if (edit == i) {
            edit = -1;
        }
    }

    bool submitted = false;
    bool startedNow = false;
    if (focus == i) {
        // A pending refocus goes to whichever field holds the focus when it is drawn, and is spent
        // there.
        if (refocus) {
            edit = i;
            refocus = false;
            startedNow = true;
        } else if (activate && edit != i && !in.pressed(key::Space)) {
            edit = i;
            startedNow = true;
        }
    }
    // startedNow keeps the same Return that began editing from ending it in that frame. Escape
    // ends the edit without submitting.
    if (!startedNow && edit == i && (enter || in.pressed(key::Escape))) {
        submitted = !in.pressed(key::Escape);
        edit = -1;
    }
    if (edit == i) {
        // A paste is filtered together with the typed text, and Backspace is applied after both,
        // so in one frame the text is added first and then erased.
        std::string typed = in.typed;
        if (in.paste && clipboard) typed += clipboard();
        // Only a secret field accepts UTF-8.
        filterTextInput(text, typed, maxBytes, secret);
        if (in.pressed(key::Backspace) || in.repeated(key::Backspace)) eraseLastCharacter(text);
    }

    const bool editing = edit == i;
    const bool focused = focus == i;
    const float s = scale;
    fillRect(r, editing ? kWidgetFillEditing : (focused ? kWidgetFillFocused : kWidgetFill));
    if (editing)
        strokeRect(r, 2.0f, 0xffffffff);
    else if (focused)
        strokeRect(r, 2.0f, kWidgetAccent);
    else
        strokeRect(r, 1.0f, kWidgetBorder);
    drawText(caption, r.x + 16.0f * s, r.y + 7.0f * s, 10.0f * s, kWidgetDim);
    // A secret entry shows one star per code point, not one per byte.
    std::string shown = secret ? std::string(codePointCount(text), '*') : text;
    // The cursor shows during the first half of each clock second.
    if (editing && clock - std::floor(clock) < 0.5f) shown += '_';
    // The end of a long entry stays in view. Whole characters go, so the first one shown is never a
    // torn sequence.
    size_t from = 0;
    // Drops leading characters until the rest fits inside the box's 16-point margins, keeping at
    // least one byte.
    while (shown.size() - from > 1 && textWidth(std::string_view(shown).substr(from), 18.0f * s) > r.w - 32.0f * s) {
        ++from;
        while (from < shown.size() && isContinuation(static_cast<uint8_t>(shown[from]))) ++from;
    }
    drawText(std::string_view(shown).substr(std::min(from, shown.size())), r.x + 16.0f * s, r.y + 22.0f * s,
             18.0f * s, kWidgetText);
    return submitted;
}

bool MenuNav::toggle(const Rect& r, std::string_view label, bool value) {
    const InputFrame& in = input_ ? *input_ : none_;
    const int32_t i = counter++;
    const bool hover = hovered(r);
    if (hover && mouseMoved) focus = i;
    const bool focused = focus == i;
    const float s = scale;

    drawBox(r, focused);
    drawText(label, r.x + 16.0f * s, r.y + (r.h - 16.0f * s) / 2.0f, 16.0f * s, kWidgetText);
    // The track is 44 points wide and ends 16 points from the right edge. The 20-point knob sits
    // at its left end when off and at its right end when on.
    const Rect track{r.x + r.w - 60.0f * s, r.y + (r.h - 20.0f * s) / 2.0f, 44.0f * s, 20.0f * s};
    fillRect(track, value ? scaleColor(kWidgetAccent, 0.5f) : kWidgetTrack);
    if (value)
        fillRect(track.x + 24.0f * s, track.y, 20.0f * s, 20.0f * s, kWidgetAccent);
    else
        fillRect(track.x, track.y, 20.0f * s, 20.0f * s, kWidgetDim);

    // A click, or activation or either arrow while focused, flips the value. The caller keeps the
    // value and must store what is returned.
    if ((hover && in.mouseClicked[0]) || (focused && (activate || left || right))) {
        playSound(sfx::ui_click);
        return !value;
    }
    return value;
}
