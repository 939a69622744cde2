/*
 * Checks the bitmap font from its packed bits through to the quads drawText emits. ink and
 * glyphRow read FONT_GLYPH_BITS through the boxes in kLayout, which is indexed by code point minus
 * 32, to test the layout, the atlas and the letter shapes. TextTest gives each test a fresh frame
 * with no backend, so text is checked as vertices in screenDrawList, and each later beginFrame
 * empties the list again.
 */
#include "render/font.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/draw.h"

namespace {

// Entry i is the box of code point i + 32.
const auto kLayout = layoutFontGlyphs();

// Each 128-pixel row is four 32-bit words, low bit first: pixel (37, 2) is bit 5 of word 2 * 4 + 1
// = 9.
bool ink(int32_t x, int32_t y) { return (FONT_GLYPH_BITS[y * 4 + x / 32] >> (x % 32)) & 1u; }

// Row `row` of a glyph as '#' and '.', for readable failures.
std::string glyphRow(uint32_t cp, int32_t row) {
    const Glyph& g = kLayout[cp - 32];
    std::string s;
    for (int32_t x = 0; x < g.width; ++x) s += ink(g.x + x, g.y + row) ? '#' : '.';
    return s;
}

// decodeUtf8 advances pos past the bytes it used, so the loop ends once every byte is consumed.
std::vector<uint32_t> decodeAll(const std::string& text) {
    std::vector<uint32_t> out;
    size_t pos = 0;
    while (pos < text.size()) out.push_back(decodeUtf8(text, pos));
    return out;
}

class TextTest : public ::testing::Test {
protected:
    // The null backend lets a frame be built without a GPU.
    void SetUp() override {
        setRenderBackend(nullptr);
        beginFrame();
    }
    static const DrawList& list() { return screenDrawList(); }
    // Each quad is six vertices, so quad q starts at vertex q * 6.
    static const Vertex2D& vertex(int32_t i) { return list().vertices[i]; }
    // Atlas pixel column of the glyph a text quad samples.
    static int32_t sampledX(int32_t quad) { return int32_t(vertex(quad * 6).u * 128.0f + 0.5f); }
};

}  // namespace

// Glyph rows are 11 pixels apart starting at y 1, so y 100 is the tenth row: (100 - 1) / 11 = 9.
TEST(FontLayout, BoxesFillTenRowsWithoutTouching) {
    EXPECT_EQ(kLayout[0].x, 1);
    EXPECT_EQ(kLayout[0].y, 1);
    EXPECT_EQ(kLayout[0].width, 3);
    EXPECT_EQ(kLayout.back().y, 100);
    for (size_t i = 0; i < kLayout.size(); ++i) {
        const Glyph& g = kLayout[i];
        EXPECT_EQ(g.width, FONT_GLYPH_WIDTHS[i]);
        EXPECT_LE(g.x + g.width + 1, 127) << i;
        EXPECT_EQ((g.y - 1) % 11, 0) << i;
        // On the same row, each box starts one clear column after the previous one.
        if (i > 0 && kLayout[i - 1].y == g.y) {
            EXPECT_EQ(g.x, kLayout[i - 1].x + kLayout[i - 1].width + 1) << i;
        }
    }
}

// The atlas is 128 by 132 RGBA and all white: alpha holds the glyph bits in rows 0 to 127, and
// rows 128 to 131 are opaque.
TEST(FontAtlas, IsWhiteWithGlyphAlphaAndFourOpaqueRowsBelow) {
    std::vector<uint8_t> px(128 * 132 * 4, 0);
    buildFontAtlas(px.data());
    int32_t inked = 0;
    for (int32_t y = 0; y < 132; ++y) {
        for (int32_t x = 0; x < 128; ++x) {
            const uint8_t* p = &px[(y * 128 + x) * 4];
            ASSERT_EQ(p[0] & p[1] & p[2], 255) << x << "," << y;
            const bool expected = y >= 128 || ink(x, y);
            ASSERT_EQ(p[3], expected ? 255 : 0) << x << "," << y;
            inked += y < 128 && p[3] == 255;
        }
    }
    EXPECT_GT(inked, 1000);
    // The texel every untextured shape samples is opaque.
    const int32_t wx = int32_t(kWhiteTexelU * 128), wy = int32_t(kWhiteTexelV * 132);
    // The white texel lies in the opaque rows, at row 130.
    EXPECT_EQ(wy, 130);
    EXPECT_EQ(px[(wy * 128 + wx) * 4 + 3], 255);
}

TEST(FontGlyphs, InkStaysInsideBoxesAndEmptyGlyphsHaveNone) {
    std::vector<bool> inBox(128 * 128, false);
    for (const Glyph& g : kLayout)
        for (int32_t y = g.y; y < g.y + 10; ++y)
            for (int32_t x = g.x; x < g.x + g.width; ++x) inBox[y * 128 + x] = true;
    for (int32_t y = 0; y < 128; ++y)
        for (int32_t x = 0; x < 128; ++x)
            if (ink(x, y)) {
                EXPECT_TRUE(inBox[y * 128 + x]) << "stray ink at " << x << "," << y;
            }

    for (uint32_t cp = 32; cp < 256; ++cp) {
        bool any = false;
        for (int32_t row = 0; row < 10; ++row) any |= glyphRow(cp, row).find('#') != std::string::npos;
        // Only the space, 128 to 160 and 173 are blank; every other code point must show ink.
        const bool empty = cp == 32 || (cp >= 128 && cp <= 160) || cp == 173;
        EXPECT_EQ(any, !empty) << "code point " << cp;
    }
}

// Row 7 is the baseline: capitals and digits end on it and leave row 1 free, while gjpqy descend
// to row 8.
TEST(FontGlyphs, CapitalsAndDigitsStandOnRowSeven) {
    for (uint32_t cp : std::u32string(U"ABCDEFGHIJKLMNOPRSTUVWXYZ0123456789")) {
        EXPECT_NE(glyphRow(cp, 7).find('#'), std::string::npos) << char(cp);
        EXPECT_EQ(glyphRow(cp, 8).find('#'), std::string::npos) << char(cp);
        EXPECT_EQ(glyphRow(cp, 1).find('#'), std::string::npos) << char(cp);  // room for accents
    }
    for (uint32_t cp : std::u32string(U"gjpqy"))
        EXPECT_NE(glyphRow(cp, 8).find('#'), std::string::npos) << char(cp);
}

TEST(FontGlyphs, AccentedLettersKeepTheirBaseLetter) {
    // Accented capitals are their base letter below row 2, lower case below row 3, with the
    // accent above.
    const struct {
        const char32_t* accented;
        uint32_t base;
        int32_t firstRow;
    } families[] = {
        {U"ÀÁÂÃÄÅ", 'A', 2}, {U"Ç", 'C', 2},      {U"ÈÉÊË", 'E', 2}, {U"ÌÍÎÏ", 'I', 2},
        {U"Ñ", 'N', 2},      {U"ÒÓÔÕÖ", 'O', 2}, {U"ÙÚÛÜ", 'U', 2}, {U"Ý", 'Y', 2},
        {U"àáâãäå", 'a', 3}, {U"ç", 'c', 3},      {U"èéêë", 'e', 3}, {U"ñ", 'n', 3},
        {U"òóôõö", 'o', 3},  {U"ùúûü", 'u', 3},   {U"ýÿ", 'y', 3},
    };
    for (const auto& f : families) {
        for (const char32_t* p = f.accented; *p; ++p) {
            const uint32_t cp = *p;
            // Cedillas hang below the letter (rows 8 and 9); other marks sit above it.
            const bool cedilla = cp == U'Ç' || cp == U'ç';
            // A cedilla's mark is looked for in rows 8 and 9, and the letter is compared down to
            // row 7; any other mark must sit in the rows above firstRow.
            const int32_t markFrom = cedilla ? 8 : 0;
            const int32_t markTo = cedilla ? 10 : f.firstRow;
            bool marked = false;
            for (int32_t row = markFrom; row < markTo; ++row)
                marked |= glyphRow(cp, row).find('#') != std::string::npos;
            EXPECT_TRUE(marked) << "no accent on " << cp;
            const int32_t last = cedilla ? 7 : 9;
            for (int32_t row = f.firstRow; row <= last; ++row)
                EXPECT_EQ(glyphRow(cp, row), glyphRow(f.base, row)) << cp << " row " << row;
        }
    }
}

// Code points past 255 and controls such as 13 get the very Glyph object of '?', so their
// addresses compare equal.
TEST(FontGlyphs, UnknownCodePointsUseTheQuestionMark) {
    EXPECT_EQ(&fontGlyph(0x20AC), &fontGlyph('?'));
    EXPECT_EQ(&fontGlyph(13), &fontGlyph('?'));
    EXPECT_EQ(&fontGlyph(256), &fontGlyph('?'));
    EXPECT_EQ(fontGlyph(255).width, 5);
    EXPECT_EQ(fontGlyph('A').width, 6);
}

// A valid sequence gives its code point; a lead byte without its continuation, or a stray
// continuation, gives the byte's own value; a zero byte decodes as 0.
TEST(Utf8, DecodesLeniently) {
    const struct {
        const char* name;
        std::string bytes;
        std::vector<uint32_t> codePoints;
    } cases[] = {
        {"ascii", "Ab", {'A', 'b'}},
        {"two bytes", "\xC3\xA9", {0xE9}},
        {"lead at the end", "x\xC3", {'x', 0xC3}},
        {"lead then ascii", "\xC3\x41", {0xC3, 'A'}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"broken after one continuation", "\xE2\x82\x41", {0xE2, 'A'}},
        {"stray continuation", "\x85", {0x85}},
        {"cut three-byte sequence", "\xE2\x82", {0xE2, 0x82}},
        {"lead then lead", "\xC3\xC3\xA9", {0xC3, 0xE9}},
        {"zero byte", std::string("a\0b", 3), {'a', 0, 'b'}},
    };
    for (const auto& c : cases) EXPECT_EQ(decodeAll(c.bytes), c.codePoints) << c.name;
}

// Each glyph advances its width plus one, scaled by size / 10, and the last gap is dropped: "AB"
// at size 20 is (6 + 1 + 6) * 2 = 26. The widest line sets the result.
TEST(TextWidth, MeasuresTheWidestLineWithoutTheTrailingGap) {
    const struct {
        std::string text;
        float size;
        float width;
    } cases[] = {
        {"A", 10, 6},         {"AB", 20, 26},          {"", 10, 0},
        {"\n", 10, 0},        {"AAAA\nA", 10, 27},     {"A\nAAAA", 10, 27},
        {"\t", 10, 6},        {" ", 10, 3},            {"\xC3\xA9", 10, 5},
        {"\xE2\x82\xAC", 10, 6},  // drawn as '?'
        {"\x85", 10, 1},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(textWidth(c.text, c.size), c.width) << c.text;
}

// At size 20 a font pixel is 2 units; vertex 0 is the top-left corner, vertex 2 the bottom-right,
// and v divides by the atlas height of 132.
TEST_F(TextTest, EachVisibleGlyphIsOneQuadFromTheAtlas) {
    drawText("A b", 0, 0, 20, 0xFF00FF00u);
    ASSERT_EQ(list().vertexCount, 12);  // the space draws nothing
    const Glyph& a = fontGlyph('A');
    // Corners of the A: 6 font pixels of 2 units wide, 10 high.
    EXPECT_EQ(vertex(0).x, 0.0f);
    EXPECT_EQ(vertex(2).x, 12.0f);
    EXPECT_EQ(vertex(2).y, 20.0f);
    EXPECT_FLOAT_EQ(vertex(0).u, a.x / 128.0f);
    EXPECT_FLOAT_EQ(vertex(2).u, (a.x + 6) / 128.0f);
    EXPECT_FLOAT_EQ(vertex(0).v, a.y / 132.0f);
    EXPECT_FLOAT_EQ(vertex(5).v, (a.y + 10) / 132.0f);
    EXPECT_EQ(vertex(4).g, 0xFF);
    // b starts after A (6 + 1) and the space (3 + 1), in font pixels of 2 units.
    EXPECT_EQ(vertex(6).x, 22.0f);
    // The space adds no quad, so quad 1 is the b.
    EXPECT_EQ(sampledX(1), fontGlyph('b').x);
}

// A tab advances 6 + 1 without a quad; a carriage return and 0x20AC each draw '?', and é draws its
// own glyph.
TEST_F(TextTest, TabsCarriageReturnsAndForeignCharacters) {
    drawText("\tA", 0, 0, 10, kWhite);
    ASSERT_EQ(list().vertexCount, 6);
    EXPECT_EQ(vertex(0).x, 7.0f);  // a tab advances like '?' and draws nothing

    beginFrame();
    drawText("\r\xE2\x82\xAC\xC3\xA9", 0, 0, 10, kWhite);
    ASSERT_EQ(list().vertexCount, 18);
    EXPECT_EQ(sampledX(0), fontGlyph('?').x);
    EXPECT_EQ(sampledX(1), fontGlyph('?').x);
    EXPECT_EQ(sampledX(2), fontGlyph(0xE9).x);

    beginFrame();
    drawText("\x85Z", 0, 0, 10, kWhite);  // an empty glyph one pixel wide, then Z
    // The empty 0x85 glyph still takes a quad, so Z starts at (1 + 1) * 1 = 2.
    ASSERT_EQ(list().vertexCount, 12);
    EXPECT_EQ(vertex(6).x, 2.0f);
}

TEST_F(TextTest, StartRoundsHalfAwayFromZeroAndLinesStepBySizePlusTwo) {
    // 10.5 rounds to 11 and -10.5 to -11; the second line restarts at x 11, size + 2 lower: -11 +
    // 12 = 1.
    drawText("A\nA", 10.5f, -10.5f, 10, kWhite);
    ASSERT_EQ(list().vertexCount, 12);
    EXPECT_EQ(vertex(0).x, 11.0f);
    EXPECT_EQ(vertex(0).y, -11.0f);
    EXPECT_EQ(vertex(6).x, 11.0f);
    EXPECT_EQ(vertex(6).y, 1.0f);
    beginFrame();
    drawText("A", -10.5f, 0.4f, 10, kWhite);
    EXPECT_EQ(vertex(0).x, -11.0f);
    EXPECT_EQ(vertex(0).y, 0.0f);
}

// The shadow comes first, black with the colour's alpha times 0.75 (255 gives 191) and offset by
// size / 12; the text follows unshifted.
TEST_F(TextTest, ShadowIsThreeQuarterBlackOffsetBelowRight) {
    drawTextShadow("A", 0, 0, 30, 0xFF336699u);
    ASSERT_EQ(list().vertexCount, 12);
    EXPECT_EQ(vertex(0).a, 191);
    EXPECT_EQ(vertex(0).r | vertex(0).g | vertex(0).b, 0);
    EXPECT_FLOAT_EQ(vertex(0).x, 3.0f);  // 2.5 offset, start rounded
    EXPECT_EQ(vertex(6).a, 0xFF);
    EXPECT_EQ(vertex(6).x, 0.0f);

    beginFrame();
    drawTextShadow("A", 0, 0, 10, 0x80FFFFFFu);
    EXPECT_EQ(vertex(0).a, 96);  // 128 * 0.75
    // The offset 10 / 12, about 0.83, rounds to 1.
    EXPECT_EQ(vertex(0).x, 1.0f);
}

// The start is x minus half of textWidth; the shadowed form puts its 12 shadow vertices first.
TEST_F(TextTest, CentredTextStraddlesItsX) {
    drawTextCentered("AB", 100, 0, 10, kWhite);
    EXPECT_EQ(vertex(0).x, 94.0f);  // width 13, start 93.5 rounds to 94
    beginFrame();
    drawTextCenteredShadow("AB", 100, 0, 10, kWhite);
    EXPECT_EQ(list().vertexCount, 24);
    EXPECT_EQ(vertex(12).x, 94.0f);
}
