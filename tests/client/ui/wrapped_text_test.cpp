/*
 * Checks word wrapping: wrapLines breaks text at spaces into lines that each fit the width at the
 * given text size, and drawWrappedText draws such lines and returns the height they take.
 */
#include "client/ui/wrapped_text.h"

#include <gtest/gtest.h>

#include "render/draw.h"
#include "render/font.h"

namespace {

TEST(WrappedText, LinesFitTheWidthAndSpacesNeverMakeEmptyWords) {
    EXPECT_TRUE(wrapLines("", 100.0f, 10.0f).empty());
    // Text of spaces alone gives no lines at all, not one empty line.
    EXPECT_TRUE(wrapLines("    ", 100.0f, 10.0f).empty());
    const std::string sentence = "Could not reach the game server, nor the website. Check your internet connection.";
    const float width = 200.0f;
    const std::vector<std::string> lines = wrapLines(sentence, width, 10.0f);
    ASSERT_GT(lines.size(), 1u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(textWidth(l, 10.0f), width) << l;
        if (!joined.empty()) joined += ' ';
        joined += l;
    }
    // Rejoining with single spaces gives back the sentence, so wrapping drops only the spaces it
    // breaks at.
    EXPECT_EQ(joined, sentence);
    // Two spaces wrap exactly like one.
    EXPECT_EQ(wrapLines("Could  not reach the  game server, nor the website. Check your internet connection.", width, 10.0f),
              lines);
    // A word wider than the width stands alone and is never broken.
    const std::vector<std::string> wide = wrapLines("a ABCDEFGHIJKLMNOPQRSTUVWXYZ b", 50.0f, 10.0f);
    EXPECT_EQ(wide, (std::vector<std::string>{"a", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "b"}));
}

TEST(WrappedText, HeightIsLinesTimesTheLineHeight) {
    setRenderBackend(nullptr);
    beginFrame();
    // Blank text draws no vertices and takes no height.
    EXPECT_EQ(drawWrappedText("  ", 100.0f, 10.0f, 300.0f, 10.0f, 0xffffffff), 0.0f);
    EXPECT_EQ(screenDrawList().vertexCount, 0);
    // One word wider than 20 still takes one line, 14.5 high at size 10.
    EXPECT_FLOAT_EQ(drawWrappedText("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 100.0f, 10.0f, 20.0f, 10.0f, 0xffffffff), 14.5f);
    EXPECT_GT(screenDrawList().vertexCount, 0);
    // A width of 1 puts each of the three words on its own line: 3 × 14.5.
    EXPECT_FLOAT_EQ(drawWrappedText("one two three", 100.0f, 10.0f, 1.0f, 10.0f, 0xffffffff), 3.0f * 14.5f);
}

}  // namespace
