#version 450
// Shapes sample the atlas's white rows, so one shader serves shapes, text and off-screen targets.
//
// A texture drawn smaller than its texels (text below the font's own 10-pixel size: small windows
// draw the interface's text at 6 to 9 pixels) is box-filtered: each pixel takes the area-weighted
// mean of the texels under its footprint. One nearest sample would skip whole texel rows and
// columns of a glyph there, and one bilinear sample still misses texels once a pixel spans more
// than one. Drawn at its own size or larger a texture is sampled once, as the bound sampler says,
// so text at 10 pixels and at whole multiples of it stays crisp and unchanged, and shapes (one
// constant texel) never take the filtered path.
//
// For glyphs the footprint is cut to the glyph's own box in the atlas. Where a pixel straddles
// the edge of a glyph's quad, multisampling already scales the pixel by the share of it the quad
// covers; the mean must then be over that share only, or the glyph's outer columns would be dimmed
// twice. The cut also keeps the neighbouring glyph of the atlas, one empty column away, out of a
// footprint that reaches past the edge.

layout(set = 2, binding = 0) uniform sampler2D image;

// kGlyphRows rows of glyph boxes, 11 texels apart from texel row 1, each 10 texels high. In a
// row's bit set (bit x of word x / 32) a box starts at every set bit and ends one texel before
// the next; the last set bit only closes the row's last box.
const int kGlyphRows = 10;
layout(set = 3, binding = 0) uniform Atlas {
    uvec4 boxStarts[kGlyphRows];
    uvec4 mode;  // x: 1 while the bound texture is the font atlas
};

layout(location = 0) in vec2 fragUv;
layout(location = 1) in vec4 fragColor;
layout(location = 2) centroid in vec2 fragUvInside;

layout(location = 0) out vec4 outColor;

// The footprint's side in texels up to which one sample is taken. A touch above 1: text at exactly
// the font's size has a footprint of 1 up to rounding, and must stay a single sample.
const float kOneTexel = 1.001;
// Texels read along each axis at most: a footprint of up to 3 texels (text down to about 3.3
// pixels) is covered whole; a larger one is cut to the 3 texels around its centre.
const int kMaxTaps = 4;

uint rowWord(int row, int word) { return boxStarts[row][word]; }

// The last set bit at or before x, -1 when none.
int startAtOrBefore(int row, int x) {
    for (int word = x >> 5; word >= 0; --word) {
        uint bits = rowWord(row, word);
        if (word == (x >> 5)) bits &= 0xffffffffu >> uint(31 - (x & 31));
        if (bits != 0u) return word * 32 + findMSB(bits);
    }
    return -1;
}

// The first set bit after x, -1 when none.
int startAfter(int row, int x) {
    int from = x + 1;
    for (int word = from >> 5; word < 4; ++word) {
        uint bits = rowWord(row, word);
        if (word == (from >> 5)) bits &= 0xffffffffu << uint(from & 31);
        if (bits != 0u) return word * 32 + findLSB(bits);
    }
    return -1;
}

void main() {
    vec2 size = vec2(textureSize(image, 0));
    vec2 texel = fragUv * size;
    // Derivatives before any branch: they need every pixel of the 2 x 2 quad.
    vec2 footprint = fwidth(texel);
    if (max(footprint.x, footprint.y) <= kOneTexel) {
        outColor = texture(image, fragUv) * fragColor;
        return;
    }
    vec2 half_ = min(footprint, vec2(float(kMaxTaps - 1))) * 0.5;
    vec2 lo = texel - half_;
    vec2 hi = texel + half_;
    if (mode.x != 0u) {
        // A quarter texel inward, against rounding at the very edge of the box.
        vec2 inside = fragUvInside * size + 0.25;
        int row = int(floor((inside.y - 1.0) / 11.0));
        if (row >= 0 && row < kGlyphRows) {
            int left = startAtOrBefore(row, int(floor(inside.x)));
            int next = left < 0 ? -1 : startAfter(row, left);
            if (next > left) {
                float top = float(1 + 11 * row);
                lo = max(lo, vec2(float(left), top));
                hi = min(hi, vec2(float(next - 1), top + 10.0));
            }
        }
    }
    ivec2 first = ivec2(floor(lo));
    ivec2 last = ivec2(ceil(hi)) - 1;
    ivec2 maxTexel = ivec2(size) - 1;
    vec4 sum = vec4(0.0);
    float weights = 0.0;
    for (int j = 0; j < kMaxTaps; ++j) {
        int ty = first.y + j;
        if (ty > last.y) break;
        float wy = min(hi.y, float(ty + 1)) - max(lo.y, float(ty));
        for (int i = 0; i < kMaxTaps; ++i) {
            int tx = first.x + i;
            if (tx > last.x) break;
            float w = wy * (min(hi.x, float(tx + 1)) - max(lo.x, float(tx)));
            if (w <= 0.0) continue;
            sum += texelFetch(image, clamp(ivec2(tx, ty), ivec2(0), maxTexel), 0) * w;
            weights += w;
        }
    }
    outColor = (weights > 0.0 ? sum / weights : vec4(1.0, 1.0, 1.0, 0.0)) * fragColor;
}
