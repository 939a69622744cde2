/*
 * Copies every platform input query into one InputFrame at the start of a frame. Keys are read for
 * all 512 scancodes, and text bytes are drained until the platform returns 0.
 */
#include "client/input/input_frame.h"

#include "platform/platform.h"

InputFrame InputFrame::fromPlatform() {
    InputFrame f;
    for (int sc = 0; sc < kKeys; ++sc) {
        if (Platform::keyDown(sc)) f.keysDown.set(static_cast<size_t>(sc));
        if (Platform::keyPressed(sc)) f.keysPressed.set(static_cast<size_t>(sc));
        if (Platform::keyRepeated(sc)) f.keysRepeated.set(static_cast<size_t>(sc));
    }
    for (uint8_t b = Platform::nextTextByte(); b != 0; b = Platform::nextTextByte()) f.typed.push_back(static_cast<char>(b));
    f.paste = Platform::pastePressed();
    f.mouse = Platform::mousePosition();
    f.mouseDelta = Platform::mouseDelta();
    for (int b = 0; b < 3; ++b) {
        f.mouseDown[static_cast<size_t>(b)] = Platform::mouseDown(b);
        f.mouseClicked[static_cast<size_t>(b)] = Platform::mouseClicked(b);
    }
    f.wheel = Platform::wheel();
    f.hasPad = Platform::hasGamepad();
    // Without a gamepad the axes and buttons keep their zero and false defaults, and the accessors
    // return those too.
    if (f.hasPad) {
        for (int a = 0; a < 6; ++a) f.padAxes[static_cast<size_t>(a)] = Platform::padAxis(a);
        for (int b = 0; b < 16; ++b) {
            f.padDown[static_cast<size_t>(b)] = Platform::padDown(b);
            f.padPressed[static_cast<size_t>(b)] = Platform::padPressed(b);
        }
    }
    return f;
}
