/*
 * Breaks text at spaces into lines that fit a width, then draws them centred one below another.
 */
#include "client/ui/wrapped_text.h"

#include "render/font.h"

// Works greedily: each word joins the current line while the joined width stays within maxWidth.
// Runs of spaces collapse to one. A word wider than maxWidth gets a line of its own and is never
// split.
std::vector<std::string> wrapLines(std::string_view text, float maxWidth, float size) {
    std::vector<std::string> lines;
    std::string line;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = text.find(' ', i);
        const std::string_view word = text.substr(i, end == std::string_view::npos ? std::string_view::npos : end - i);
        i += word.size();
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && textWidth(candidate, size) > maxWidth) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
    }
    if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

// Returns the height used, the line count times 1.45 times size: three lines at size 20 give 87,
// and empty text gives 0.
float drawWrappedText(std::string_view text, float centreX, float topY, float maxWidth, float size, Color colour) {
    const float lineHeight = size * 1.45f;
    float y = topY;
    for (const std::string& line : wrapLines(text, maxWidth, size)) {
        drawTextCentered(line, centreX, y, size, colour);
        y += lineHeight;
    }
    return y - topY;
}
