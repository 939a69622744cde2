#pragma once
// Sentences from elsewhere (a session's error, a website message, an update message) laid out in
// centred lines of a maximum width.
#include <string>
#include <string_view>
#include <vector>

#include "render/color.h"

// The lines drawWrappedText draws: words cut at spaces only (a run of spaces separates like one, a
// line break belongs to its word), as many to a line as fit in maxWidth at the size. A word wider
// than maxWidth gets a line of its own and is never broken.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth, float size);
// Draws the lines centred on centreX from topY down, 1.45 x size apart. Returns the height used in
// points, 0 when nothing was drawn.
float drawWrappedText(std::string_view text, float centreX, float topY, float maxWidth, float size, Color colour);
