#pragma once
// Text in the built-in bitmap font.
//
// The font ships inside the program: a width table and a 1-bit glyph bitmap for the 224 code
// points 32 to 255 (ASCII and Latin-1). Glyph boxes are laid out from the widths in rows 11
// pixels apart; the bitmap is expanded into the renderer's one atlas texture, whose bottom rows
// are the opaque white every untextured shape samples. Text is UTF-8; anything the font does not
// cover is drawn as '?'. Each visible glyph is one textured quad written through the same vertex
// path as the shapes, so text and shapes batch together.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "render/color.h"

struct BitmapFont {
    static constexpr int32_t kFirstCodePoint = 32;
    static constexpr int32_t kGlyphCount = 224;
    static constexpr int32_t kCellHeight = 10;        // font pixels; glyph rows 0 (top) to 9
    static constexpr int32_t kBitmapSize = 128;       // the 1-bit image is 128 x 128
    static constexpr int32_t kAtlasWidth = 128;
    static constexpr int32_t kAtlasHeight = 132;      // the bitmap plus four rows of white
    static constexpr int32_t kBoxRows = 10;           // rows of glyph boxes, 11 pixels apart
};

// Width in font pixels of each glyph, code points 32 to 255 in order (16 a row). Code points
// 128 to 160 and the soft hyphen (173) are empty one-pixel glyphs.
inline constexpr std::array<uint8_t, BitmapFont::kGlyphCount> FONT_GLYPH_WIDTHS = {
    3, 1, 4, 6, 5, 7, 6, 2, 3, 3, 5, 5, 2, 4, 1, 7,  // 0x20
    5, 2, 5, 5, 5, 5, 5, 5, 5, 5, 1, 1, 3, 4, 3, 6,  // 0x30
    7, 6, 6, 6, 6, 6, 6, 6, 6, 3, 5, 6, 5, 7, 6, 6,  // 0x40
    6, 6, 6, 6, 7, 6, 7, 7, 6, 6, 6, 2, 7, 2, 3, 5,  // 0x50
    2, 5, 5, 5, 5, 5, 4, 5, 5, 1, 2, 5, 2, 5, 5, 5,  // 0x60
    5, 5, 5, 5, 4, 5, 5, 5, 5, 5, 5, 3, 1, 3, 4, 4,  // 0x70
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x80
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,  // 0x90
    1, 1, 5, 5, 5, 7, 1, 5, 3, 7, 3, 5, 4, 1, 7, 4,  // 0xA0
    3, 5, 3, 3, 2, 5, 6, 1, 2, 2, 3, 5, 6, 6, 6, 6,  // 0xB0
    6, 6, 6, 6, 6, 6, 7, 6, 6, 6, 6, 6, 3, 3, 3, 3,  // 0xC0
    7, 6, 6, 6, 6, 6, 6, 5, 6, 6, 6, 6, 6, 6, 4, 6,  // 0xD0
    5, 5, 5, 5, 5, 5, 9, 5, 5, 5, 5, 5, 2, 2, 3, 3,  // 0xE0
    5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 3, 5,  // 0xF0
};

// The 128 x 128 one-bit glyph image: pixel (x, y) is bit x % 32 (least significant first) of word
// y * 4 + x / 32; 1 is ink. Packed from the readable glyph drawings in font_glyphs.cpp.
extern const std::array<uint32_t, 512> FONT_GLYPH_BITS;

// A glyph's box in the atlas: top-left corner in pixels and width in font pixels (10 high).
struct Glyph {
    uint8_t x;
    uint8_t y;
    uint8_t width;
};

// Boxes in code point order, left to right in rows 11 pixels apart, one empty column between
// boxes and one empty row between rows of boxes. The 224 glyphs fill ten rows.
constexpr std::array<Glyph, BitmapFont::kGlyphCount> layoutFontGlyphs() {
    std::array<Glyph, BitmapFont::kGlyphCount> glyphs{};
    int32_t x = 1;
    int32_t row = 0;
    for (int32_t i = 0; i < BitmapFont::kGlyphCount; ++i) {
        const int32_t w = FONT_GLYPH_WIDTHS[static_cast<size_t>(i)];
        if (x + w + 1 > 127) {
            x = 1;
            ++row;
        }
        glyphs[static_cast<size_t>(i)] = Glyph{static_cast<uint8_t>(x),
                                               static_cast<uint8_t>(1 + 11 * row),
                                               static_cast<uint8_t>(w)};
        x += w + 1;
    }
    return glyphs;
}
// Where the glyph boxes of each row of the atlas start: bit x of word row * 4 + x / 32 is set when
// a box starts at column x, and once more where the row's next box would start after its last
// (so every box ends one column before the next set bit). The renderer filters small text within
// a glyph's own box with it.
constexpr std::array<uint32_t, BitmapFont::kBoxRows * 4> glyphBoxStarts() {
    std::array<uint32_t, BitmapFont::kBoxRows * 4> bits{};
    const std::array<Glyph, BitmapFont::kGlyphCount> glyphs = layoutFontGlyphs();
    auto mark = [&bits](int32_t row, int32_t x) { bits[static_cast<size_t>(row * 4 + x / 32)] |= 1u << (x % 32); };
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const int32_t row = (glyphs[i].y - 1) / 11;
        mark(row, glyphs[i].x);
        if (i + 1 == glyphs.size() || glyphs[i + 1].y != glyphs[i].y) mark(row, glyphs[i].x + glyphs[i].width + 1);
    }
    return bits;
}
// Fills a kAtlasWidth x kAtlasHeight x 4-byte RGBA buffer: white everywhere, alpha from the
// glyph bits, the rows below the bitmap opaque.
void buildFontAtlas(uint8_t* pixels);
// The glyph of a code point from 32 to 255, else that of '?'.
const Glyph& fontGlyph(uint32_t codePoint);

// Reads one code point of UTF-8 text at pos and moves pos past it; pos must be < text.size().
// Lenient on purpose: a stray continuation byte or a cut or broken sequence yields the lead byte
// itself as a Latin-1 code point and decoding resumes right after it (or at the offending byte).
// Code points are not checked for range: the font turns unknown ones into '?'.
uint32_t decodeUtf8(std::string_view text, size_t& pos);

// Top-left corner of the first cell at (x, y) rounded to whole units; size is the cell height in
// the caller's units. '\n' starts a new line size + 2 lower.
void drawText(std::string_view text, float x, float y, float size, Color c);
void drawTextCentered(std::string_view text, float x, float y, float size, Color c);
// A 75% black copy offset down-right by max(size / 12, 1), then the text.
void drawTextShadow(std::string_view text, float x, float y, float size, Color c);
void drawTextCenteredShadow(std::string_view text, float x, float y, float size, Color c);
// Width of the widest line, without the gap after its last glyph.
float textWidth(std::string_view text, float size);
