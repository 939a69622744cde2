/*
 * Builds the font atlas and turns UTF-8 text into textured quads over it. decodeUtf8 reads each
 * code point, fontGlyph maps it to a precomputed box in kGlyphs, and drawGlyphs writes one
 * six-vertex quad per visible glyph through reserveVertices and the current ViewTransform.
 * textWidth walks the text the same way, so the centred variants can shift x left by half the
 * widest line. The UVs address the atlas, so glyphs only show while the atlas is the current
 * texture.
 */
#include "render/font.h"

#include <algorithm>
#include <cmath>

#include "render/draw.h"

namespace {

constexpr std::array<Glyph, BitmapFont::kGlyphCount> kGlyphs = layoutFontGlyphs();
// The last glyph must start in the tenth row of boxes, at y = 1 + 11 * 9 = 100.
static_assert(kGlyphs.back().y == 1 + 11 * (BitmapFont::kBoxRows - 1), "the 224 glyphs fill ten rows of boxes");

constexpr uint32_t kQuestionMark = 63;

void drawGlyphs(std::string_view text, float x, float y, float size, Color c) {
    const float x0 = std::round(x);
    const float y0 = std::round(y);
    // p is one font pixel in caller units. At size 20, p = 2, so a glyph 5 wide advances 10 plus a
    // 2-unit gap.
    const float p = size / 10.0f;
    float penX = x0;
    float penY = y0;
    size_t pos = 0;
    while (pos < text.size()) {
        const uint32_t cp = decodeUtf8(text, pos);
        if (cp == '\n') {
            penX = x0;
            // A new line goes back to the rounded x0 and drops by size + 2.
            penY = penY + size + 2.0f;
            continue;
        }
        const Glyph& g = fontGlyph(cp);
        const float advance = static_cast<float>(g.width) * p;
        // Spaces and tabs only advance. A tab is below 32, so it takes the width of '?' (6 font
        // pixels).
        if (cp != ' ' && cp != '\t') {
            const float xa = penX;
            const float xb = penX + advance;
            const float ya = penY;
            const float yb = penY + 10.0f * p;
            // The UVs divide by the 128 x 132 atlas size; v1 spans kCellHeight rows of the box.
            const float u0 = static_cast<float>(g.x) / 128.0f;
            const float u1 = static_cast<float>(g.x + g.width) / 128.0f;
            const float v0 = static_cast<float>(g.y) / 132.0f;
            const float v1 = static_cast<float>(g.y + BitmapFont::kCellHeight) / 132.0f;
            // All six vertices are written before any further reserveVertices call, which could
            // move the array.
            Vertex2D* v = reserveVertices(6);
            const ViewTransform& t = viewTransform();
            const float corners[6][4] = {{xa, ya, u0, v0}, {xb, ya, u1, v0}, {xb, yb, u1, v1},
                                         {xa, ya, u0, v0}, {xb, yb, u1, v1}, {xa, yb, u0, v1}};
            for (const auto& k : corners) {
                v->x = k[0] * t.scale + t.offsetX;
                v->y = k[1] * t.scale + t.offsetY;
                v->u = k[2];
                v->v = k[3];
                // The lowest byte of the Color is red and the highest is alpha.
                v->r = static_cast<uint8_t>(c);
                v->g = static_cast<uint8_t>(c >> 8);
                v->b = static_cast<uint8_t>(c >> 16);
                v->a = static_cast<uint8_t>(c >> 24);
                ++v;
            }
        }
        // Every glyph, the last included, is followed by a one-pixel gap; textWidth subtracts it
        // once per line.
        penX += advance + p;
    }
}

}  // namespace

void buildFontAtlas(uint8_t* pixels) {
    for (int32_t y = 0; y < BitmapFont::kAtlasHeight; ++y) {
        for (int32_t x = 0; x < BitmapFont::kAtlasWidth; ++x) {
            uint8_t* px = pixels + (static_cast<size_t>(y) * BitmapFont::kAtlasWidth + x) * 4;
            bool ink = true;  // the rows under the bitmap are the shapes' solid white
            if (y < BitmapFont::kBitmapSize) {
                ink = (FONT_GLYPH_BITS[static_cast<size_t>(y * 4 + x / 32)] >> (x % 32)) & 1u;
            }
            px[0] = 255;
            px[1] = 255;
            px[2] = 255;
            px[3] = ink ? 255 : 0;
        }
    }
}

const Glyph& fontGlyph(uint32_t codePoint) {
    // Control codes (tab included) and anything above 255 become '?'.
    if (codePoint < 32 || codePoint > 255) codePoint = kQuestionMark;
    return kGlyphs[codePoint - 32];
}

uint32_t decodeUtf8(std::string_view text, size_t& pos) {
    // ASCII and stray continuation bytes (below 0xC0) are returned as single bytes.
    const uint32_t lead = static_cast<uint8_t>(text[pos]);
    if (lead < 0xC0) {
        ++pos;
        return lead;
    }
    // Leads from 0xF0 up take three continuation bytes and keep 3 value bits.
    size_t need = 3;
    uint32_t value = lead & 0x07u;
    if (lead < 0xE0) {
        need = 1;
        value = lead & 0x1Fu;
    } else if (lead < 0xF0) {
        need = 2;
        value = lead & 0x0Fu;
    }
    // This is the count of bytes after the lead; the precondition pos < size keeps the subtraction
    // from wrapping.
    if (text.size() - pos - 1 < need) {
        ++pos;
        return lead;
    }
    for (size_t k = 1; k <= need; ++k) {
        const uint32_t next = static_cast<uint8_t>(text[pos + k]);
        if (next < 0x80 || next > 0xBF) {
            pos += k;  // the offending byte starts the next code point
            return lead;
        }
        // For example, C3 A9 gives 3 * 64 + 0x29 = 233.
        value = value * 64 + (next & 0x3Fu);
    }
    pos += need + 1;
    return value;
}

void drawText(std::string_view text, float x, float y, float size, Color c) {
    drawGlyphs(text, x, y, size, c);
}

void drawTextCentered(std::string_view text, float x, float y, float size, Color c) {
    drawGlyphs(text, x - textWidth(text, size) / 2.0f, y, size, c);
}

void drawTextShadow(std::string_view text, float x, float y, float size, Color c) {
    // The shadow gets 75% of the text's alpha: alpha 200 gives k = 0.588 and shadow alpha 150,
    // with black RGB.
    const float k = std::clamp(static_cast<float>(colorAlpha(c)) * 0.75f / 255.0f, 0.0f, 1.0f);
    const Color shadow = static_cast<Color>(std::lround(k * 255.0f)) << 24;
    // Size 24 gives an offset of 2; any size up to 12 gives 1.
    const float o = std::max(size / 12.0f, 1.0f);
    drawGlyphs(text, x + o, y + o, size, shadow);
    drawGlyphs(text, x, y, size, c);
}

void drawTextCenteredShadow(std::string_view text, float x, float y, float size, Color c) {
    drawTextShadow(text, x - textWidth(text, size) / 2.0f, y, size, c);
}

float textWidth(std::string_view text, float size) {
    const float p = size / 10.0f;
    float line = 0.0f;
    float widest = 0.0f;
    size_t pos = 0;
    while (pos < text.size()) {
        const uint32_t cp = decodeUtf8(text, pos);
        if (cp == '\n') {
            // line - p drops the trailing gap. An empty line gives -p, which the final max with 0
            // absorbs.
            widest = std::max(widest, line - p);
            line = 0.0f;
            continue;
        }
        line += static_cast<float>(fontGlyph(cp).width) * p + p;
    }
    return std::max({widest, line - p, 0.0f});
}
