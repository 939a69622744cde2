// Text at every size the interface draws it, through the real renderer under the virtual display.
// Small windows shrink the interface to 0.7 of its size, so the 10-pixel font is drawn down to 6.3
// pixels (9-point tooltip footers, card lines and ammo labels). Every printable glyph must keep
// every row and column of ink its bitmap has, and no two glyphs may come out as the same picture.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "render/font.h"
#include "renderer_test_support.h"

namespace {

// Text sizes of the screens, the HUD and the panels, in points before the interface scale.
constexpr float kInterfaceSizes[] = {9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 22, 24, 26, 34, 40, 48, 54, 56, 110};
// The interface scale is 0.7 in every window up to 504 points high (the smallest, 640 x 360,
// included) and 1 at 720; larger windows only magnify.
constexpr float kScales[] = {0.7f, 1.0f};
// Where a glyph's box starts within a pixel. A line starts on a whole pixel, and its later glyphs
// between pixels: advances are fractions of a pixel at these sizes.
struct Phase {
    float x;
    float y;
};
constexpr Phase kPhases[] = {{0.0f, 0.0f}, {1.0f / 3.0f, 0.0f}, {2.0f / 3.0f, 1.0f / 3.0f}};

constexpr uint32_t kFirst = 32;  // the 95 printable ASCII glyphs, space included
constexpr uint32_t kLast = 126;
constexpr int32_t kWindowW = 800;
constexpr int32_t kWindowH = 480;
constexpr int32_t kMargin = 3;  // empty pixels between glyph cells

// A pixel shows ink from this much of the text colour over the background. A texel drawn 0.63
// pixels wide, as at 6.3 pixels, covers at least a quarter of its square (0.099) of the pixel
// that holds its centre, however it falls.
constexpr float kInk = 0.08f;
// Two glyphs differ by at least this much ink, summed over their pictures.
constexpr float kDistinct = 0.25f;

bool inkBit(const Glyph& g, int32_t col, int32_t row) {
    const int32_t x = g.x + col;
    const int32_t y = g.y + row;
    return (FONT_GLYPH_BITS[static_cast<size_t>(y * 4 + x / 32)] >> (x % 32)) & 1u;
}

// One glyph as drawn: ink from 0 (background) to 1 (the text colour) per pixel, over its cell and
// one pixel all round. The glyph's box starts at (1 + phase x, 1 + phase y) in the picture.
struct Picture {
    uint32_t cp = 0;
    int32_t w = 0;
    int32_t h = 0;
    std::vector<float> ink;
    float at(int32_t x, int32_t y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
        return ink[static_cast<size_t>(y * w + x)];
    }
};

struct Sample {
    float size;
    Phase phase;
};

struct Placed {
    size_t sample;
    uint32_t cp;
    int32_t x;  // cell corner, pixels
    int32_t y;
};

// The box of a glyph in whole pixels, its phase included.
int32_t boxPixels(float fontPixels, float size, float phase) {
    return static_cast<int32_t>(std::ceil(fontPixels * size / 10.0f + phase));
}

class SmallText : public RendererWindow {
protected:
    // Draws the printable glyphs white on black for every sample, packed into as few frames as
    // they fit, and returns each sample's pictures in code point order.
    std::vector<std::vector<Picture>> drawGlyphs(const std::vector<Sample>& samples) {
        std::vector<std::vector<Picture>> out(samples.size());
        std::vector<Placed> frame;
        auto flush = [&] {
            beginFrame();
            clearTarget(kBlack);
            for (const Placed& g : frame) {
                const Sample& s = samples[g.sample];
                const char text[2] = {static_cast<char>(g.cp), 0};
                pushTransform(Vec2{s.phase.x, s.phase.y}, 1.0f);
                drawText(text, static_cast<float>(g.x), static_cast<float>(g.y), s.size, kWhite);
                popTransform();
            }
            const std::string path = outputPath("glyphs.png");
            const RgbImage image = endFrame(path.c_str()) ? readPng(path) : RgbImage{};
            if (image.width != static_cast<uint32_t>(kWindowW)) return;
            for (const Placed& g : frame) {
                const Sample& s = samples[g.sample];
                Picture pic;
                pic.cp = g.cp;
                pic.w = boxPixels(fontGlyph(g.cp).width, s.size, s.phase.x) + 2;
                pic.h = boxPixels(BitmapFont::kCellHeight, s.size, s.phase.y) + 2;
                for (int32_t y = 0; y < pic.h; ++y)
                    for (int32_t x = 0; x < pic.w; ++x)
                        pic.ink.push_back(
                            colorRed(image.at(static_cast<uint32_t>(g.x - 1 + x), static_cast<uint32_t>(g.y - 1 + y))) / 255.0f);
                out[g.sample].push_back(std::move(pic));
            }
            frame.clear();
        };
        // Shelves of cells: each sample's glyphs run left to right from a shelf of their own.
        int32_t y = kMargin;
        for (size_t i = 0; i < samples.size(); ++i) {
            const Sample& s = samples[i];
            const int32_t cellH = boxPixels(BitmapFont::kCellHeight, s.size, s.phase.y) + kMargin;
            int32_t x = kMargin;
            if (y + cellH > kWindowH) {
                flush();
                y = kMargin;
            }
            for (uint32_t cp = kFirst; cp <= kLast; ++cp) {
                const int32_t cellW = boxPixels(fontGlyph(cp).width, s.size, s.phase.x) + kMargin;
                if (x + cellW > kWindowW) {
                    x = kMargin;
                    y += cellH;
                    if (y + cellH > kWindowH) {
                        flush();
                        y = kMargin;
                    }
                }
                frame.push_back(Placed{i, cp, x, y});
                x += cellW;
            }
            y += cellH;
        }
        if (!frame.empty()) flush();
        return out;
    }
};

// The ink a pixel shows at the centre of the glyph's texel (col, row).
float inkAtTexel(const Picture& pic, float p, Phase phase, int32_t col, int32_t row) {
    const auto px = static_cast<int32_t>(std::floor(1.0f + phase.x + (static_cast<float>(col) + 0.5f) * p));
    const auto py = static_cast<int32_t>(std::floor(1.0f + phase.y + (static_cast<float>(row) + 0.5f) * p));
    return pic.at(px, py);
}

// Whether a row (or, with byColumn, a column) of the bitmap that has ink shows it: some pixel at
// the centre of one of its ink texels has ink. A nearest sample that skips the row reads the
// background there, or a neighbouring row.
bool lineShows(const Picture& pic, const Glyph& g, float p, Phase phase, int32_t line, bool byColumn) {
    const int32_t n = byColumn ? BitmapFont::kCellHeight : g.width;
    for (int32_t i = 0; i < n; ++i) {
        const int32_t col = byColumn ? line : i;
        const int32_t row = byColumn ? i : line;
        if (inkBit(g, col, row) && inkAtTexel(pic, p, phase, col, row) >= kInk) return true;
    }
    return false;
}

bool lineHasInk(const Glyph& g, int32_t line, bool byColumn) {
    const int32_t n = byColumn ? BitmapFont::kCellHeight : g.width;
    for (int32_t i = 0; i < n; ++i)
        if (byColumn ? inkBit(g, line, i) : inkBit(g, i, line)) return true;
    return false;
}

// Whether two pictures differ by kDistinct of ink, summed over both cells laid on each other.
bool distinct(const Picture& a, const Picture& b) {
    float sum = 0.0f;
    for (int32_t y = 0; y < std::max(a.h, b.h); ++y) {
        for (int32_t x = 0; x < std::max(a.w, b.w); ++x) {
            sum += std::fabs(a.at(x, y) - b.at(x, y));
            if (sum >= kDistinct) return true;
        }
    }
    return false;
}

std::string glyphName(uint32_t cp) { return cp == ' ' ? std::string("space") : std::string(1, static_cast<char>(cp)); }

}  // namespace

TEST_F(SmallText, EveryGlyphKeepsItsInkAndAPictureOfItsOwn) {
    ASSERT_EQ(renderer.state().pixelDensity, 1.0f) << "the sizes are pixels";
    std::vector<float> sizes;
    for (const float s : kInterfaceSizes)
        for (const float k : kScales) sizes.push_back(s * k);
    std::sort(sizes.begin(), sizes.end());
    sizes.erase(std::unique(sizes.begin(), sizes.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }),
                sizes.end());
    std::vector<Sample> samples;
    for (const float size : sizes)
        for (const Phase phase : kPhases) samples.push_back(Sample{size, phase});
    const std::vector<std::vector<Picture>> drawn = drawGlyphs(samples);

    int failures = 0;
    auto report = [&failures](const std::string& what) {
        if (++failures <= 40) ADD_FAILURE() << what;
    };
    for (size_t k = 0; k < samples.size(); ++k) {
        const Sample& s = samples[k];
        const std::vector<Picture>& pics = drawn[k];
        char where[64];
        std::snprintf(where, sizeof where, " at %.2f pixels, phase (%.2f, %.2f)", s.size, s.phase.x, s.phase.y);
        ASSERT_EQ(pics.size(), static_cast<size_t>(kLast - kFirst + 1)) << where;
        const float p = s.size / 10.0f;
        for (const Picture& pic : pics) {
            const Glyph& g = fontGlyph(pic.cp);
            for (const bool byColumn : {false, true}) {
                const int32_t lines = byColumn ? g.width : BitmapFont::kCellHeight;
                for (int32_t line = 0; line < lines; ++line) {
                    if (lineHasInk(g, line, byColumn) && !lineShows(pic, g, p, s.phase, line, byColumn))
                        report(glyphName(pic.cp) + (byColumn ? " loses column " : " loses row ") + std::to_string(line) + where);
                }
            }
        }
        for (size_t i = 0; i < pics.size(); ++i)
            for (size_t j = i + 1; j < pics.size(); ++j)
                if (!distinct(pics[i], pics[j])) report(glyphName(pics[i].cp) + " and " + glyphName(pics[j].cp) + " look alike" + where);
    }
    EXPECT_EQ(failures, 0) << "(the first 40 shown)";
}

// At the font's own size and at whole multiples of it the glyphs stay as crisp as their bitmap:
// every pixel of a glyph's box is exactly ink or background, as its texel says.
TEST_F(SmallText, TextAtWholeMultiplesOfTheFontSizeStaysCrisp) {
    const std::vector<Sample> samples = {{10.0f, {0.0f, 0.0f}}, {20.0f, {0.0f, 0.0f}}};
    const std::vector<std::vector<Picture>> drawn = drawGlyphs(samples);
    int failures = 0;
    for (size_t k = 0; k < samples.size(); ++k) {
        ASSERT_EQ(drawn[k].size(), static_cast<size_t>(kLast - kFirst + 1));
        const auto scale = static_cast<int32_t>(samples[k].size / 10.0f);
        for (const Picture& pic : drawn[k]) {
            const Glyph& g = fontGlyph(pic.cp);
            for (int32_t y = 0; y < BitmapFont::kCellHeight * scale; ++y) {
                for (int32_t x = 0; x < g.width * scale; ++x) {
                    const float want = inkBit(g, x / scale, y / scale) ? 1.0f : 0.0f;
                    if (std::fabs(pic.at(1 + x, 1 + y) - want) > 1.0f / 255.0f && ++failures <= 20)
                        ADD_FAILURE() << glyphName(pic.cp) << " pixel " << x << "," << y << " at size " << samples[k].size;
                }
            }
        }
    }
    EXPECT_EQ(failures, 0);
}
