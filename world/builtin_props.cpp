// The props the prop pass draws itself: the explosive barrel and canisters in every theme, and
// the other kinds in the built-in looks.
#include <algorithm>
#include <cmath>

#include "game/content.h"
#include "world/builtin_look.h"

namespace {

// The prop cell in world units: x and y are its top-left corner, and cx and cy lie 20 units in on
// each axis. Every prop drawing below places its shapes relative to these four values.
struct Cell {
    float x, y, cx, cy;
};

// The corner comes from the prop's grid column and row times kTileSizeF. The centre offset is a
// fixed 20 units and is not derived from kTileSizeF.
Cell cellOf(const Prop& prop) {
    const float x = static_cast<float>(prop.col) * kTileSizeF;
    const float y = static_cast<float>(prop.row) * kTileSizeF;
    return Cell{x, y, x + 20.0f, y + 20.0f};
}

}  // namespace

// Shapes are layered from the outer rim inward, and each one paints over the last. The only
// animated part is the core colour.
void drawBarrel(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const Vec2 centre{c.cx, c.cy};
    // o pulses between 0 and 1 at 3 radians per second. The phase h % 6 gives each barrel one of
    // six starting points, so neighbouring barrels rarely pulse in step. For example, with h % 6
    // == 0 at clock 0, o is 0.5.
    const float o = 0.5f + 0.5f * std::sin(static_cast<float>(h % 6u) + 3.0f * view.clock);
    fillCircle(centre, 16.0f, 0xFF1A1A5Au);
    fillCircle(centre, 14.0f, 0xFF313AC4u);
    strokeCircle(centre, 9.0f, 3.0f, 0xFF3DD2FFu);
    // The core colour moves between its dark and light end by o, so at o = 0.5 it sits halfway.
    fillCircle(centre, 4.0f, lerpColor(0xFF1A1A5Au, 0xFF3D8AFFu, o));
    // A small translucent highlight up and to the left of centre, drawn last so it sits on top of
    // everything.
    fillCircle(Vec2{c.cx - 5.0f, c.cy - 5.0f}, 3.0f, withAlpha(kWhite, 0.25f));
}

// The canister is drawn upright and partly above its own cell: the body starts at y - 4 and the
// cap reaches y - 11.
void drawCanister(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const float x = c.x;
    const float y = c.y;
    // Only kFireCanister takes the first colour pair; every other kind passed here takes the
    // second pair.
    const bool fire = prop.kind == kFireCanister;
    // d is the body colour, e the bright band and symbol colour, and k is d scaled to 40% for the
    // outline and the dark details.
    const Color d = fire ? 0xFF2B43D9u : 0xFF3AB55Fu;
    const Color e = fire ? 0xFF3DD2FFu : 0xFF5CF2E8u;
    const Color k = scaleColor(d, 0.4f);
    // r pulses between 0 and 1 at 4 radians per second, phased by h % 7. It only changes the
    // glow's alpha, which stays between 0.18 and 0.32.
    const float r = 0.5f + 0.5f * std::sin(static_cast<float>(h % 7u) + 4.0f * view.clock);
    // A ground shadow ellipse just below the body's bottom edge, which is at y + 34.
    fillEllipse(c.cx, y + 34.0f, 13.0f, 5.0f, withAlpha(kBlack, 0.4f));
    // A dark outline rectangle 2 units larger on every side than the body drawn over it next.
    fillRoundedRect(Rect{x + 8.0f, y - 4.0f, 24.0f, 38.0f}, 0.5f, 6, k);
    fillRoundedRect(Rect{x + 10.0f, y - 2.0f, 20.0f, 34.0f}, 0.5f, 6, d);
    fillRect(x + 10.0f, y + 10.0f, 20.0f, 7.0f, e);
    // Four dark triangles 5 units apart across the bright band, from x + 10 to x + 30, cut it into
    // a zigzag.
    for (int32_t i = 0; i < 4; ++i) {
        const float fi = 5.0f * static_cast<float>(i);
        fillTriangle(Vec2{x + 10.0f + fi, y + 17.0f}, Vec2{x + 13.5f + fi, y + 10.0f}, Vec2{x + 15.0f + fi, y + 17.0f}, k);
    }
    // A translucent highlight stripe down the body's left side.
    fillRect(x + 13.0f, y, 4.0f, 26.0f, withAlpha(kWhite, 0.25f));
    // A valve block and a cap bar, both above the cell's top edge.
    fillRect(x + 16.0f, y - 9.0f, 8.0f, 7.0f, 0xFFA6938Au);
    fillRect(x + 13.0f, y - 11.0f, 14.0f, 3.0f, 0xFFDED3C9u);
    // The symbol under the band: fire canisters get a triangle over a circle, and the others get a
    // circle over a small block with two dark dots.
    if (fire) {
        fillTriangle(Vec2{x + 20.0f, y + 20.0f}, Vec2{x + 15.0f, y + 30.0f}, Vec2{x + 25.0f, y + 30.0f}, e);
        fillCircle(Vec2{x + 20.0f, y + 29.0f}, 5.0f, e);
    } else {
        fillCircle(Vec2{x + 20.0f, y + 25.0f}, 5.0f, e);
        fillRect(x + 17.0f, y + 28.0f, 6.0f, 4.0f, e);
        fillCircle(Vec2{x + 18.0f, y + 25.0f}, 1.4f, k);
        fillCircle(Vec2{x + 22.0f, y + 25.0f}, 1.4f, k);
    }
    // The glow is centred on the cell centre, not on the symbol.
    view.addGlow(Vec2{c.cx, c.cy}, 30.0f, withAlpha(d, 0.18f + 0.14f * r));
}

// Each case draws one kind. The default branch covers kPlant and every kind not listed, so an
// unknown kind comes out as a plant.
void drawComplexProp(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const float x = c.x;
    const float y = c.y;
    switch (prop.kind) {
    case kCrate: {
        // h & 7 runs from 0 to 7, which gives a shade factor from 0.9 to 1.075. For example, h & 7
        // == 4 leaves the base colour at 1.0.
        const Color m = scaleColor(0xFF3C6B9Au, 0.9f + 0.025f * static_cast<float>(h & 7u));
        // A darker 34-unit square under a 30-unit face inset by 2 units forms the crate's border.
        fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, scaleColor(m, 0.55f));
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 30.0f, m);
        // Two diagonal planks from corner to corner of the face make an X brace, and the outline
        // is stroked over their ends.
        drawLine(Vec2{x + 6.0f, y + 6.0f}, Vec2{x + 34.0f, y + 34.0f}, 3.0f, scaleColor(m, 0.7f));
        drawLine(Vec2{x + 34.0f, y + 6.0f}, Vec2{x + 6.0f, y + 34.0f}, 3.0f, scaleColor(m, 0.7f));
        strokeRect(Rect{x + 5.0f, y + 5.0f, 30.0f, 30.0f}, 3.0f, scaleColor(m, 0.72f));
        // A thin strip at 1.3 times the face brightness lights the top edge.
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 2.0f, scaleColor(m, 1.3f));
        break;
    }
    case kDesk:
        fillRect(x + 1.0f, y + 7.0f, 38.0f, 26.0f, 0xFF48382Eu);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 22.0f, 0xFF7F6556u);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 2.0f, 0xFFA38573u);
        // The three desk items are chosen by separate tests on h, so any combination can appear.
        // For example, h = 6 shows only the first item, and h = 10 passes no test and leaves the
        // desk bare.
        if (h % 3u == 0) fillRect(x + 8.0f, y + 13.0f, 10.0f, 8.0f, 0xFFE9DED8u);
        if ((h & 3u) == 1) fillCircle(Vec2{x + 28.0f, y + 19.0f}, 4.0f, 0xFF4DB0E8u);
        if (h % 5u == 2) fillRect(x + 20.0f, y + 12.0f, 12.0f, 9.0f, 0xFF2E221Bu);
        break;
    case kLocker:
        fillRect(x + 2.0f, y + 2.0f, 36.0f, 36.0f, 0xFF3F3027u);
        fillRect(x + 4.0f, y + 4.0f, 32.0f, 32.0f, 0xFF626B4Fu);
        fillRect(x + 19.0f, y + 4.0f, 2.0f, 32.0f, 0xFF3F3027u);
        // k takes the values 0, 3 and 6, which gives three vent slits, 3 units apart, on each
        // locker door.
        for (int32_t k = 0; k <= 6; k += 3) {
            fillRect(x + 8.0f, y + 9.0f + static_cast<float>(k), 8.0f, 1.0f, 0xFF3F3027u);
            fillRect(x + 24.0f, y + 9.0f + static_cast<float>(k), 8.0f, 1.0f, 0xFF3F3027u);
        }
        fillRect(x + 16.0f, y + 20.0f, 2.0f, 5.0f, 0xFFDED3C9u);
        fillRect(x + 22.0f, y + 20.0f, 2.0f, 5.0f, 0xFFDED3C9u);
        break;
    case kConsole: {
        // A third of the consoles are failing: they flicker and throw sparks.
        const bool failing = h % 3u == 0;
        // Failing consoles scale their brightness by lampFlicker's value; working ones keep a
        // factor of 1.
        const float o = failing ? lampFlicker(view.clock, h) : 1.0f;
        // t swings between 0.5 and 1 at 9 radians per second, and is then multiplied by the
        // flicker factor o.
        const float t = (0.75f + 0.25f * std::sin(static_cast<float>(h % 10u) + 9.0f * view.clock)) * o;
        fillRect(x + 2.0f, y + 5.0f, 36.0f, 30.0f, 0xFF2E221Bu);
        fillRect(x + 5.0f, y + 8.0f, 30.0f, 17.0f, scaleColor(0xFFB0E02Fu, 0.55f * t));
        for (uint32_t k = 0; k <= 9; k += 3)
            fillRect(x + 8.0f, y + 11.0f + static_cast<float>(k), static_cast<float>((h >> k) & 15u) + 8.0f, 1.0f,
                     withAlpha(0xFFEAFFBFu, 0.8f * t));
        fillRect(x + 6.0f, y + 28.0f, 4.0f, 3.0f, 0xFF4D5AFFu);
        fillRect(x + 12.0f, y + 28.0f, 4.0f, 3.0f, 0xFF3DD2FFu);
        fillRect(x + 18.0f, y + 28.0f, 14.0f, 3.0f, 0xFF7F6556u);
        // Only failing consoles hand the screen's centre to view.addSparkSpot.
        if (failing) view.addSparkSpot(Vec2{c.cx, y + 16.0f});
        break;
    }
    // The pot stays still, while the sway v moves all four leaf circles together.
    default: {  // a plant
        fillCircle(Vec2{c.cx, c.cy + 4.0f}, 11.0f, 0xFF324A6Bu);
        fillCircle(Vec2{c.cx, c.cy + 4.0f}, 8.0f, 0xFF1E2A3Bu);
        // v sways by up to 1.5 units at 1.5 radians per second, phased by h % 9.
        const float v = 1.5f * std::sin(static_cast<float>(h % 9u) + 1.5f * view.clock);
        fillCircle(Vec2{c.cx + v - 7.0f, c.cy - 3.0f}, 8.0f, 0xFF4E8F2Fu);
        fillCircle(Vec2{c.cx + v + 7.0f, c.cy - 2.0f}, 8.0f, 0xFF5AA837u);
        fillCircle(Vec2{c.cx + v, c.cy - 9.0f}, 9.0f, 0xFF6BC246u);
        fillCircle(Vec2{c.cx + v - 2.0f, c.cy - 11.0f}, 3.0f, 0xFFA5E88Cu);
        break;
    }
    }
}

// This handles the same prop kinds as drawComplexProp, with a different drawing for each, and the
// default again catches every kind not listed.
void drawTrenchProp(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const float x = c.x;
    const float y = c.y;
    switch (prop.kind) {
    case kCrate: {  // an ammunition crate
        // The shade factor has the same range as the complex crate: 0.9 to 1.075 from h & 7.
        const Color m = scaleColor(0xFF386E5Eu, 0.9f + 0.025f * static_cast<float>(h & 7u));
        fillRect(x + 3.0f, y + 5.0f, 34.0f, 30.0f, scaleColor(m, 0.5f));
        fillRect(x + 5.0f, y + 7.0f, 30.0f, 26.0f, m);
        fillRect(x + 5.0f, y + 7.0f, 30.0f, 2.0f, scaleColor(m, 1.3f));
        // A band across the face with four dark squares 6 units apart, drawn by the next line.
        fillRect(x + 5.0f, y + 17.0f, 30.0f, 6.0f, 0xFF3CB2D9u);
        for (int32_t i = 0; i < 4; ++i) fillRect(x + 9.0f + 6.0f * static_cast<float>(i), y + 18.5f, 3.0f, 3.0f, 0xFF18363Au);
        // The two handles start 2 units above the face's top edge, so they stick out over the
        // crate's outline.
        fillRect(x + 10.0f, y + 5.0f, 4.0f, 5.0f, 0xFF1A2F2Au);
        fillRect(x + 26.0f, y + 5.0f, 4.0f, 5.0f, 0xFF1A2F2Au);
        fillRect(x + 5.0f, y + 30.0f, 30.0f, 3.0f, scaleColor(m, 0.72f));
        break;
    }
    case kDesk:  // a map table
        fillRect(x + 1.0f, y + 7.0f, 38.0f, 26.0f, 0xFF2A3646u);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 22.0f, 0xFF456B8Au);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 2.0f, 0xFF5886A9u);
        fillRect(x + 2.0f, y + 18.5f, 36.0f, 1.0f, 0xFF37546Eu);
        // A sheet tilted by 0.12 radians, with two crossing lines drawn over it.
        fillRotatedRect(Vec2{c.cx - 3.0f, c.cy - 1.0f}, 22.0f, 15.0f, 0.12f, 0xFFB4D9E4u);
        drawLine(Vec2{c.cx - 11.0f, c.cy + 2.0f}, Vec2{c.cx + 6.0f, c.cy - 5.0f}, 1.5f, 0xFF2B39C0u);
        drawLine(Vec2{c.cx - 9.0f, c.cy - 5.0f}, Vec2{c.cx + 4.0f, c.cy + 4.0f}, 1.5f, 0xFFA46D2Eu);
        // One desk in three, where h % 3 == 0, gets a lamp with its own glow.
        if (h % 3u == 0) {
            fillCircle(Vec2{x + 31.0f, y + 14.0f}, 3.5f, 0xFF204A5Au);
            fillCircle(Vec2{x + 31.0f, y + 14.0f}, 2.3f, 0xFF6AD7FFu);
            view.addGlow(Vec2{x + 31.0f, y + 14.0f}, 24.0f, withAlpha(0xFF6AD7FFu, 0.3f));
        }
        break;
    // The stack has three courses, each with three bags of 18 units that include a 1-unit gap.
    case kLocker:  // a sandbag stack; the odd course is laid 9 units to the left, clipped
        // A backing rectangle shows through the gaps between bags.
        fillRect(x + 1.0f, y + 2.0f, 38.0f, 36.0f, 0xFF42606Eu);
        for (int32_t i = 0; i < 3; ++i) {
            // Course 1 is shifted 9 units left, so its joints fall halfway between the joints of
            // courses 0 and 2.
            const float shift = (i & 1) ? -9.0f : 0.0f;
            // Courses are 11.5 units apart and each bag is 10.5 units tall, which leaves a 1-unit
            // seam between courses.
            const float top = y + 3.0f + 11.5f * static_cast<float>(i);
            for (int32_t l = 0; l < 3; ++l) {
                // Each bag is clipped to the span from x + 2 to x + 38. In course 0, bags run 2–19
                // and 20–37, and the third bag clips to zero width. In course 1, the first bag
                // clips to 2–10, followed by 11–28 and 29–38.
                const float left = std::max(x + 2.0f, x + 2.0f + shift + 18.0f * static_cast<float>(l));
                const float right = std::min(x + 38.0f, x + 2.0f + shift + 18.0f * static_cast<float>(l + 1) - 1.0f);
                // Slivers no wider than 3 units are skipped. Shifting h by l + 3i gives each of
                // the nine bags its own seed.
                if (right - left > 3.0f) drawSandbag(left, top, right - left, 10.5f, h >> (l + 3 * i));
            }
        }
        break;
    case kConsole: {  // a field radio
        fillRect(x + 4.0f, y + 8.0f, 32.0f, 27.0f, 0xFF1D342Bu);
        fillRect(x + 6.0f, y + 10.0f, 28.0f, 23.0f, 0xFF3A6656u);
        fillRect(x + 6.0f, y + 10.0f, 28.0f, 2.0f, 0xFF4D8471u);
        const Vec2 dial{x + 14.0f, y + 19.0f};
        fillCircle(dial, 5.0f, 0xFF12201Bu);
        fillCircle(dial, 3.8f, 0xFFB0D2D9u);
        // The needle angle swings 0.9 radians either side of -1.6. With y pointing down, that is
        // about straight up from the dial centre.
        const float a = 0.9f * std::sin(1.3f * view.clock + static_cast<float>(h % 7u)) - 1.6f;
        drawLine(dial, Vec2{dial.x + 3.5f * std::cos(a), dial.y + 3.5f * std::sin(a)}, 1.2f, 0xFF1F28B0u);
        fillCircle(Vec2{x + 27.0f, y + 16.0f}, 2.5f, 0xFF12201Bu);
        for (int32_t i = 0; i < 3; ++i) fillRect(x + 22.0f, y + 22.0f + 3.0f * static_cast<float>(i), 10.0f, 1.2f, 0xFF1D342Bu);
        // The antenna runs from the top right of the case to 14 units above the cell's top edge.
        drawLine(Vec2{x + 33.0f, y + 10.0f}, Vec2{x + 36.0f, y - 14.0f}, 1.5f, 0xFF1C2623u);
        // The tip is lit for the first quarter of each cycle. A cycle lasts 1/0.9, about 1.1
        // seconds, and h % 10 offsets its phase in tenths of a cycle.
        if (std::fmod(0.9f * view.clock + 0.1f * static_cast<float>(h % 10u), 1.0f) < 0.25f) {
            fillCircle(Vec2{x + 36.0f, y - 14.0f}, 2.0f, 0xFF3D4AFFu);
            view.addGlow(Vec2{x + 36.0f, y - 14.0f}, 14.0f, withAlpha(0xFF303BFFu, 0.4f));
        }
        break;
    }
    // A ground shadow offset to the right, then two stems and four leaf circles. All of them sway
    // by v except the shadow and the stems' shared base.
    default: {  // a bush
        fillEllipse(c.cx + 2.0f, c.cy + 9.0f, 13.0f, 5.0f, withAlpha(kBlack, 0.28f));
        // v sways by up to 1.2 units at 1.2 radians per second, phased by h % 9.
        const float v = 1.2f * std::sin(1.2f * view.clock + static_cast<float>(h % 9u));
        drawLine(Vec2{c.cx, c.cy + 9.0f}, Vec2{c.cx + v - 8.0f, c.cy - 9.0f}, 2.0f, 0xFF30465Au);
        drawLine(Vec2{c.cx, c.cy + 9.0f}, Vec2{c.cx + v + 7.0f, c.cy - 7.0f}, 2.0f, 0xFF30465Au);
        fillCircle(Vec2{c.cx + v - 6.0f, c.cy}, 8.0f, 0xFF336B5Cu);
        fillCircle(Vec2{c.cx + v + 6.0f, c.cy + 1.0f}, 7.0f, 0xFF3A7869u);
        fillCircle(Vec2{c.cx + v, c.cy - 6.0f}, 8.0f, 0xFF458878u);
        fillCircle(Vec2{c.cx + v - 2.0f, c.cy - 8.0f}, 3.0f, 0xFF64A89Au);
        break;
    }
    }
}

namespace {

// Indexed by two bits of h, so the index is always 0 to 3.
constexpr Color kVendingNeon[4] = {0xFFFFE835u, 0xFFCB3DFFu, 0xFF31C5FFu, 0xFFA2FF3Du};

// Drawn in place of a locker on outdoor cells in NEON CITY.
void drawFanUnit(const TileView& view, const Cell& c, uint32_t h) {
    const float x = c.x;
    const float y = c.y;
    fillRect(x + 2.0f, y + 3.0f, 36.0f, 34.0f, 0xFF1C1412u);
    fillRect(x + 4.0f, y + 5.0f, 32.0f, 30.0f, 0xFF4D3A34u);
    fillRect(x + 4.0f, y + 5.0f, 32.0f, 2.0f, 0xFF6D544Cu);
    // The hub sits 4 units left of the cell centre, which leaves room on the right for the vent
    // slats.
    const Vec2 hub{x + 16.0f, c.cy};
    fillCircle(hub, 10.0f, 0xFF17100Eu);
    for (int32_t i = 0; i < 3; ++i) {
        // Three blades 120 degrees apart spin at 6 radians per second, and h % 7 sets their
        // starting angle.
        const float a = kTwoPi * static_cast<float>(i) / 3.0f + 6.0f * view.clock + static_cast<float>(h % 7u);
        drawLine(hub, Vec2{hub.x + 8.5f * std::cos(a), hub.y + 8.5f * std::sin(a)}, 2.5f, 0xFF69514Au);
    }
    fillCircle(hub, 2.2f, 0xFF8F746Bu);
    // Four vent slats 6 units apart on the right side of the case.
    for (int32_t i = 0; i < 4; ++i) fillRect(x + 29.0f, y + 9.0f + 6.0f * static_cast<float>(i), 5.0f, 2.0f, 0xFF291E1Bu);
}

// Drawn in place of a plant on outdoor cells in NEON CITY.
void drawCameraMast(const TileView& view, const Cell& c, uint32_t h) {
    const float cx = c.cx;
    const float cy = c.cy;
    fillEllipse(cx + 2.0f, cy + 11.0f, 12.0f, 4.5f, withAlpha(kBlack, 0.3f));
    drawLine(Vec2{cx, cy + 11.0f}, Vec2{cx, cy - 14.0f}, 2.5f, 0xFF69514Au);
    drawLine(Vec2{cx - 7.0f, cy + 11.0f}, Vec2{cx, cy + 2.0f}, 1.5f, 0xFF4E3B35u);
    drawLine(Vec2{cx + 7.0f, cy + 11.0f}, Vec2{cx, cy + 2.0f}, 1.5f, 0xFF4E3B35u);
    fillEllipse(cx - 4.0f, cy - 4.0f, 9.0f, 6.5f, 0xFF726059u);
    fillEllipse(cx - 3.0f, cy - 4.5f, 6.5f, 4.5f, 0xFFA6938Au);
    drawLine(Vec2{cx - 3.0f, cy - 4.5f}, Vec2{cx + 5.0f, cy - 9.0f}, 1.2f, 0xFF402F2Au);
    // The lamp at the mast top is lit for 30% of each 1.25-second cycle, and h % 10 offsets the
    // phase in tenths.
    if (std::fmod(0.1f * static_cast<float>(h % 10u) + 0.8f * view.clock, 1.0f) < 0.3f) {
        fillCircle(Vec2{cx, cy - 15.0f}, 2.0f, 0xFF3D4AFFu);
        view.addGlow(Vec2{cx, cy - 15.0f}, 16.0f, withAlpha(0xFF303BFFu, 0.4f));
    }
}

// A cabinet, a 3-by-4 grid of goods behind glass, a panel to the right, a slot at the bottom and a
// glow over the glass.
void drawVendingMachine(const TileView& view, const Cell& c, uint32_t h) {
    const float x = c.x;
    const float y = c.y;
    fillRect(x + 3.0f, y + 1.0f, 34.0f, 38.0f, 0xFF18100Eu);
    fillRect(x + 5.0f, y + 3.0f, 30.0f, 34.0f, 0xFF382823u);
    fillRect(x + 7.0f, y + 5.0f, 19.0f, 24.0f, 0xFF332A0Bu);
    // One slot of the 3 x 4 grid lights up at a time, stepping twice a second.
    const int32_t lit = static_cast<int32_t>(static_cast<uint32_t>(truncToInt(static_cast<float>(h % 12u) + 2.0f * view.clock)) % 12u);
    for (int32_t t = 0; t < 4; ++t) {
        for (int32_t i = 0; i < 3; ++i) {
            // Each slot's colour comes from two bits of h at shift 3t + i, so adjacent slots share
            // a bit.
            const Color goods = kVendingNeon[(h >> (3 * t + i)) & 3u];
            // The grid pitch is 5.5 units with 4-unit squares. The lit slot is drawn opaque and
            // the others at 0.65 alpha.
            fillRect(x + 9.0f + 5.5f * static_cast<float>(i), y + 7.0f + 5.5f * static_cast<float>(t), 4.0f, 4.0f,
                     withAlpha(goods, 3 * t + i == lit ? 1.0f : 0.65f));
        }
    }
    // A translucent panel to the right of the goods window.
    fillRect(x + 28.0f, y + 6.0f, 5.0f, 10.0f, withAlpha(0xFFFFE835u, 0.75f));
    fillRect(x + 8.0f, y + 31.0f, 17.0f, 4.0f, 0xFF0A0605u);
    view.addGlow(Vec2{x + 16.0f, y + 17.0f}, 36.0f, withAlpha(0xFFFFE835u, 0.14f));
}

}  // namespace

// Whether a cell is indoors depends on isIndoorRoom for the room that view.roomAt reports for it.
void drawNeonProp(const TileView& view, const Prop& prop, uint32_t h) {
    const Cell c = cellOf(prop);
    const float x = c.x;
    const float y = c.y;
    const bool indoor = isIndoorRoom(*view.map, view.roomAt(prop.col, prop.row));
    // Outdoors, a locker becomes a fan unit and a plant becomes a camera mast, and both return
    // before the switch. The other kinds look the same indoors and out.
    if (!indoor && prop.kind == kLocker) {
        drawFanUnit(view, c, h);
        return;
    }
    if (!indoor && prop.kind == kPlant) {
        drawCameraMast(view, c, h);
        return;
    }
    switch (prop.kind) {
    case kCrate: {
        // This crate shade scales by 0.03125 per step of h & 7, so it runs from 0.9 to about 1.12.
        const Color m = scaleColor(0xFF42322Cu, 0.9f + 0.03125f * static_cast<float>(h & 7u));
        fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, 0xFF1C1412u);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 30.0f, m);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 2.0f, scaleColor(m, 1.4f));
        const Color bracket = withAlpha(0xFFFFE835u, 0.85f);
        // Odd values of i put the bracket on the right and i > 1 puts it at the bottom. Each
        // corner gets an L shape made from an 8-by-2 and a 2-by-8 bar meeting at that corner. For
        // example, i = 3 meets at (x + 34, y + 34).
        for (int32_t i = 0; i < 4; ++i) {
            const bool odd = (i & 1) != 0;
            const bool low = i > 1;
            fillRect(x + (odd ? 26.0f : 6.0f), y + (low ? 32.0f : 6.0f), 8.0f, 2.0f, bracket);
            fillRect(x + (odd ? 32.0f : 6.0f), y + (low ? 26.0f : 6.0f), 2.0f, 8.0f, bracket);
        }
        fillRect(x + 13.0f, y + 16.0f, 14.0f, 8.0f, 0xFF31C5FFu);
        fillRect(x + 15.0f, y + 18.0f, 4.0f, 4.0f, 0xFF10232Au);
        fillRect(x + 21.0f, y + 18.0f, 4.0f, 4.0f, 0xFF10232Au);
        break;
    }
    case kDesk: {
        // t swings between 0.5 and 1 at 4 radians per second. It sets both the top strip's alpha
        // and the glow strength.
        const float t = 0.75f + 0.25f * std::sin(static_cast<float>(h % 9u) + 4.0f * view.clock);
        fillRect(x + 1.0f, y + 7.0f, 38.0f, 26.0f, 0xFF1D1317u);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 22.0f, 0xFF46303Bu);
        fillRect(x + 2.0f, y + 8.0f, 36.0f, 4.0f, withAlpha(0xFFCB3DFFu, t));
        fillCircle(Vec2{x + 11.0f, y + 22.0f}, 5.0f, 0xFFDAE4E8u);
        fillCircle(Vec2{x + 11.0f, y + 22.0f}, 3.4f, 0xFF2E77C9u);
        // A second plate appears only when h is even.
        if ((h & 1u) == 0) {
            fillCircle(Vec2{x + 25.0f, y + 21.0f}, 4.5f, 0xFFDAE4E8u);
            fillCircle(Vec2{x + 25.0f, y + 21.0f}, 3.0f, 0xFF2A3B8Au);
        }
        drawLine(Vec2{x + 30.0f, y + 17.0f}, Vec2{x + 36.0f, y + 25.0f}, 1.2f, 0xFFA0C9D9u);
        view.addGlow(Vec2{c.cx, y + 8.0f}, 34.0f, withAlpha(0xFFCB3DFFu, 0.14f * t));
        break;
    }
    case kLocker:
        drawVendingMachine(view, c, h);
        break;
    case kConsole: {  // a terminal; a third of them failing
        const bool failing = h % 3u == 0;
        const float o = failing ? lampFlicker(view.clock, h) : 1.0f;
        // k swings between 0.6 and 1 at 7 radians per second, then takes the flicker factor o for
        // failing terminals.
        const float k = (0.8f + 0.2f * std::sin(static_cast<float>(h % 10u) + 7.0f * view.clock)) * o;
        fillRect(x + 7.0f, y + 24.0f, 26.0f, 12.0f, 0xFF1C1412u);
        fillRect(x + 9.0f, y + 26.0f, 22.0f, 8.0f, 0xFF42302Au);
        fillRect(x + 7.0f, y + 2.0f, 26.0f, 20.0f, withAlpha(0xFFCB3DFFu, 0.2f * k));
        strokeRect(Rect{x + 7.0f, y + 2.0f, 26.0f, 20.0f}, 1.5f, withAlpha(0xFFCB3DFFu, 0.85f * k));
        for (uint32_t i = 0; i < 3; ++i) {
            // Each of the three text lines scrolls down through the 17 units between y + 4 and y +
            // 21, then wraps back to the top. The lines start 6.5 units apart and move 9 units per
            // second.
            const float scroll =
                std::fmod(6.5f * static_cast<float>(i) + 9.0f * view.clock + static_cast<float>(h % 5u), 17.0f);
            // Each line's width is 8 plus (h >> 3i) % 12, so widths run from 8 to 19 units.
            fillRect(x + 10.0f, y + 4.0f + scroll, static_cast<float>((h >> (3 * i)) % 12u) + 8.0f, 1.5f,
                     withAlpha(0xFFFFE835u, 0.8f * k));
        }
        // The glow fades with k, so a failing terminal's glow flickers along with its screen.
        view.addGlow(Vec2{c.cx, y + 12.0f}, 38.0f, withAlpha(0xFFCB3DFFu, 0.18f * k));
        // Only failing terminals hand a point to view.addSparkSpot, at the bottom edge of the
        // screen.
        if (failing) view.addSparkSpot(Vec2{c.cx, y + 24.0f});
        break;
    }
    // A planter with a lit rim, a stem, and translucent leaf circles that sway by v, plus two dots
    // and a glow.
    default: {  // a glowing plant
        fillRect(x + 10.0f, y + 25.0f, 20.0f, 11.0f, 0xFF382823u);
        fillRect(x + 10.0f, y + 25.0f, 20.0f, 2.0f, withAlpha(0xFFFFE835u, 0.7f));
        drawLine(Vec2{c.cx, c.cy + 6.0f}, Vec2{c.cx, c.cy - 6.0f}, 2.0f, 0xFF59443Au);
        // v sways by up to 1.5 units at 1.5 radians per second, phased by h % 9. The planter and
        // the stem stay still.
        const float v = 1.5f * std::sin(static_cast<float>(h % 9u) + 1.5f * view.clock);
        fillCircle(Vec2{c.cx + v - 7.0f, c.cy - 4.0f}, 8.0f, withAlpha(0xFFC5E82Bu, 0.55f));
        fillCircle(Vec2{c.cx + v + 7.0f, c.cy - 3.0f}, 8.0f, withAlpha(0xFFFFE835u, 0.5f));
        fillCircle(Vec2{c.cx + v, c.cy - 10.0f}, 9.0f, withAlpha(0xFFA2FF3Du, 0.55f));
        fillCircle(Vec2{c.cx + v - 3.0f, c.cy - 11.0f}, 2.0f, 0xFFCB3DFFu);
        fillCircle(Vec2{c.cx + v + 5.0f, c.cy - 6.0f}, 1.6f, 0xFFCB3DFFu);
        view.addGlow(Vec2{c.cx, c.cy - 6.0f}, 30.0f, withAlpha(0xFFC5E82Bu, 0.16f));
        break;
    }
    }
}
