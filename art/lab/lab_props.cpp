// The lab's props: hazard crates and caged specimen boxes, benches of glassware, upright specimen
// tubes (some broken), instrument consoles (some failing) and mutant potted plants.
#include <cmath>

#include "art/lab/lab_art_class.h"

namespace art {

namespace {

// Glass tone shared by all glassware drawn here.
constexpr Color kGlass = 0xfff2efcfu;
// Liquid palette for bench vessels and spills, always indexed mod 5.
constexpr Color kChemicals[5] = {0xff3ae07bu, 0xff8a4ae0u, 0xffe0c83au, 0xff3ab0e8u, 0xffe05aa0u};

}  // namespace

// prop.kind picks the drawer, and kinds not listed, including 1, draw a plant. propHash drives
// each prop's variant.
void LabArt::drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
    const float x = static_cast<float>(prop.col) * kTileSizeF;
    const float y = static_cast<float>(prop.row) * kTileSizeF;
    switch (prop.kind) {
    case 0:
        drawCrate(view, x, y, propHash);
        break;
    case 2:
        drawBench(view, x, y, propHash);
        break;
    case 3:
        drawSpecimenTube(view, x, y, propHash);
        break;
    case 4:
        drawConsole(view, x, y, propHash);
        break;
    default:
        drawPlant(view, x, y, propHash);
        break;
    }
}

void LabArt::drawCrate(const ArtView& view, float x, float y, uint32_t h) {
    // Drop shadow offset right and down.
    fillRect(x + 6.0f, y + 8.0f, 33.0f, 31.0f, withAlpha(kBlack, 0.3f));
    // A quarter of crates, those with both low bits set, become caged boxes.
    if ((h & 3u) == 3u) {  // a caged specimen box, something inside watching
        fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, 0xff20221eu);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 22.0f, 0xff0b0d0au);
        // The eyes blink shut for 0.375 s of every 7.5 s.
        if (std::fmod(byteUnit(h, 3) * 3.0f + 0.4f * view.clock, 3.0f) > 0.15f) {
            // The eyes drift together up to 3 px sideways, and the glow follows them.
            const float look = 3.0f * std::sin(byteUnit(h, 9) * 6.0f + 0.7f * view.clock);
            fillCircle(Vec2{x + 16.5f + look, y + 15.0f}, 1.6f, 0xff5affc8u);
            fillCircle(Vec2{x + 23.5f + look, y + 15.0f}, 1.6f, 0xff5affc8u);
            view.addGlow(Vec2{x + 20.0f + look, y + 15.0f}, 18.0f, withAlpha(0xff3aff9cu, 0.25f));
        }
        // The bars are drawn after the eyes so they sit in front.
        for (int32_t i = 0; i < 5; ++i) fillRect(x + 6.0f + 6.5f * static_cast<float>(i), y + 5.0f, 2.0f, 22.0f, 0xff5d625au);
        fillRect(x + 5.0f, y + 5.0f, 30.0f, 2.0f, 0xff7d827au);
        fillRect(x + 5.0f, y + 27.0f, 30.0f, 8.0f, 0xff3c403au);
        drawHazardStripes(x + 12.0f, y + 29.0f, 16.0f, 4.0f, 0.8f);
        return;
    }
    // Plain crates tint the wood by 0.88 plus 0.2 times byteUnit; a darker lower band and slat
    // lines give it depth.
    const Color wood = scaleColor(0xff3e5d7au, byteUnit(h, 4) * 0.2f + 0.88f);
    fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, scaleColor(wood, 0.45f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 23.0f, wood);
    fillRect(x + 4.0f, y + 27.0f, 32.0f, 9.0f, scaleColor(wood, 0.68f));
    for (int32_t i = 1; i <= 2; ++i) fillRect(x + 4.0f, y + 4.0f + 7.7f * static_cast<float>(i), 32.0f, 1.0f, scaleColor(wood, 0.75f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 1.5f, scaleColor(wood, 1.25f));
    for (int32_t i = 0; i < 4; ++i)
        fillRect(x + 4.0f + 27.0f * static_cast<float>(i & 1), y + 4.0f + 27.0f * static_cast<float>(i >> 1), 5.0f, 5.0f, 0xff82867eu);
    const Color ink = withAlpha(0xff2a70d8u, 0.75f);
    // Caged boxes returned above, so plain crates have h & 3 of 0, 1 or 2. One in three (odd h)
    // shows the radiation mark and two in three the biohazard mark.
    if (h & 1u)
        drawRadiationSymbol(Vec2{x + 20.0f, y + 15.5f}, 7.0f, ink, wood);
    else
        drawBiohazardSymbol(Vec2{x + 20.0f, y + 15.5f}, 7.0f, ink, wood);
    // Three dots across the lower band.
    for (int32_t i = 0; i < 3; ++i) fillCircle(Vec2{x + 12.0f + 8.0f * static_cast<float>(i), y + 31.5f}, 1.3f, scaleColor(wood, 0.3f));
}

// Draws a cabinet with doors and handles, an optional spill on top, and three vessels in a row.
void LabArt::drawBench(const ArtView& view, float x, float y, uint32_t h) {
    fillRect(x + 5.0f, y + 11.0f, 34.0f, 28.0f, withAlpha(kBlack, 0.3f));
    fillRect(x + 2.0f, y + 9.0f, 36.0f, 29.0f, 0xff161714u);
    fillRect(x + 3.0f, y + 10.0f, 34.0f, 17.0f, 0xff33352eu);
    fillRect(x + 3.0f, y + 10.0f, 34.0f, 1.5f, 0xff52554au);
    fillRect(x + 3.0f, y + 27.0f, 34.0f, 10.0f, 0xff344a5eu);
    fillRect(x + 19.5f, y + 27.0f, 1.0f, 10.0f, 0xff1e2c3au);
    fillRect(x + 15.0f, y + 31.0f, 3.0f, 1.5f, 0xff9ca09au);
    fillRect(x + 22.0f, y + 31.0f, 3.0f, 1.5f, 0xff9ca09au);
    // One bench in five gets a spill tinted from the chemical palette.
    if (h % 5u == 2u) fillCircle(Vec2{x + 14.0f, y + 20.0f}, 5.0f, withAlpha(kChemicals[(h >> 7) % 5u], 0.25f));
    // Vessels sit 11 px apart. Two bits each choose a burner flask (2), beaker (3) or plain flask
    // (0 or 1), so plain flasks are twice as common. Liquid colour and bubble phase come from
    // other bits, so neighbours differ.
    for (uint32_t i = 0; i < 3; ++i) {
        const Vec2 base{x + 9.0f + 11.0f * static_cast<float>(i), y + 22.0f};
        const Color liquid = kChemicals[(h >> (3 * i + 9)) % 5u];
        const float phase = byteUnit(h, 5 * i) * 10.0f;
        switch ((h >> (3 * i)) & 3u) {
        case 2:
            drawBurnerFlask(view, base, liquid, phase);
            break;
        case 3:  // a beaker
            fillRect(base.x - 4.5f, base.y - 11.0f, 9.0f, 11.0f, withAlpha(kGlass, 0.35f));
            fillRect(base.x - 4.0f, base.y - 6.0f, 8.0f, 5.5f, withAlpha(liquid, 0.8f));
            // Three graduation marks on the glass.
            for (int32_t j = 0; j < 3; ++j)
                fillRect(base.x + 1.5f, base.y - 9.5f + 2.5f * static_cast<float>(j), 2.5f, 0.6f, withAlpha(kWhite, 0.5f));
            break;
        default:
            drawFlask(view, base, liquid, phase);
            break;
        }
    }
}

// Draws a conical body, neck, liquid fill and rim. Two bubbles climb 6 px once a second (6 * time
// mod 6) and restart at the bottom. phase keeps vessels out of step.
void LabArt::drawFlask(const ArtView& view, Vec2 b, Color liquid, float phase) {
    const float time = view.clock;
    fillQuad(Vec2{b.x - 6.0f, b.y}, Vec2{b.x + 6.0f, b.y}, Vec2{b.x + 2.0f, b.y - 10.0f}, Vec2{b.x - 2.0f, b.y - 10.0f},
             withAlpha(kGlass, 0.35f));
    fillRect(b.x - 2.0f, b.y - 15.0f, 4.0f, 5.0f, withAlpha(kGlass, 0.35f));
    fillQuad(Vec2{b.x - 5.5f, b.y - 0.5f}, Vec2{b.x + 5.5f, b.y - 0.5f}, Vec2{b.x + 3.3f, b.y - 6.0f}, Vec2{b.x - 3.3f, b.y - 6.0f},
             withAlpha(liquid, 0.9f));
    fillRect(b.x - 2.5f, b.y - 15.5f, 5.0f, 1.2f, withAlpha(kGlass, 0.7f));
    for (int32_t i = 0; i < 2; ++i) {
        const float fi = static_cast<float>(i);
        fillCircle(Vec2{b.x - 2.0f + 3.5f * fi, b.y - 1.0f - std::fmod(2.3f * fi + 6.0f * time + phase, 6.0f)}, 0.9f,
                   withAlpha(kWhite, 0.7f));
    }
    view.addGlow(Vec2{b.x, b.y - 4.0f}, 14.0f, withAlpha(liquid, 0.3f));
}

void LabArt::drawBurnerFlask(const ArtView& view, Vec2 b, Color liquid, float phase) {
    const float time = view.clock;
    fillRect(b.x - 2.0f, b.y - 4.0f, 4.0f, 4.0f, 0xff3c403au);
    // At 23 rad/s the flame tip sways ±0.5 px, and its top moves between 8 and 10 px above b.
    const float s = std::sin(23.0f * time + phase);
    fillTriangle(Vec2{b.x - 1.8f, b.y - 4.0f}, Vec2{b.x + 1.8f, b.y - 4.0f}, Vec2{b.x + 0.5f * s, b.y - 9.0f - s},
                 withAlpha(0xffffb86au, 0.85f));
    drawLine(Vec2{b.x - 6.0f, b.y - 8.5f}, Vec2{b.x + 6.0f, b.y - 8.5f}, 1.0f, 0xff2c2e2au);
    fillCircle(Vec2{b.x, b.y - 13.0f}, 5.5f, withAlpha(kGlass, 0.35f));
    fillCircle(Vec2{b.x, b.y - 12.5f}, 4.5f, withAlpha(liquid, 0.85f));
    fillRect(b.x - 1.5f, b.y - 23.0f, 3.0f, 6.0f, withAlpha(kGlass, 0.4f));
    // Three bubbles rise 7 px in the round flask at 9 px/s, restarting every 7/9 s.
    for (int32_t i = 0; i < 3; ++i) {
        const float fi = static_cast<float>(i);
        fillCircle(Vec2{b.x - 2.0f + 2.0f * fi, b.y - 10.0f - std::fmod(1.9f * fi + 9.0f * time + phase, 7.0f)}, 0.8f,
                   withAlpha(kWhite, 0.75f));
    }
    fillCircle(Vec2{b.x - 1.8f, b.y - 15.0f}, 1.2f, withAlpha(kWhite, 0.5f));
    view.addGlow(Vec2{b.x, b.y - 12.0f}, 16.0f, withAlpha(liquid, 0.35f));
}

// The liquid comes from the low two bits, and one tube in five ((h >> 4) mod 5 == 0) is broken.
// Layers run: shadow, puddle, base, interior, liquid, specimen, bubbles, glass, cracks, cap, then
// glow or spark.
void LabArt::drawSpecimenTube(const ArtView& view, float x, float y, uint32_t h) {
    constexpr Color kLiquids[4] = {0xff6ad85bu, 0xff3aa2e0u, 0xffe0c83au, 0xff3ae09au};
    const float time = view.clock;
    const Color liquid = kLiquids[h & 3u];
    const bool broken = (h >> 4) % 5u == 0;
    const float cx = x + 20.0f;
    const float bob = std::sin(byteUnit(h, 8) * 6.0f + 1.1f * time);

    fillEllipse(cx + 3.0f, y + 36.0f, 16.0f, 5.0f, withAlpha(kBlack, 0.35f));
    if (broken) fillEllipse(cx + 4.0f, y + 37.0f, 18.0f, 4.5f, withAlpha(liquid, 0.22f));

    fillRect(x + 5.0f, y + 27.0f, 30.0f, 10.0f, 0xff262823u);
    fillRect(x + 6.0f, y + 28.0f, 28.0f, 8.0f, 0xff43463eu);
    fillRect(x + 14.0f, y + 31.0f, 9.0f, 3.0f, 0xff9ab2b8u);
    // Intact tubes show a steady lamp; broken ones alternate between two shades three times a
    // second.
    const Color lamp = !broken ? 0xff8aff5au : std::fmod(3.0f * time, 1.0f) < 0.5f ? 0xff2e3affu : 0xff10143au;
    fillCircle(Vec2{x + 28.0f, y + 32.5f}, 1.4f, lamp);

    // The tube rises 10 px above its cell (y - 10 to y + 29), and the cap reaches higher still.
    fillRect(x + 8.0f, y - 10.0f, 24.0f, 39.0f, 0xff12140cu);
    const float surface = broken ? y + 19.0f : y - 6.0f;  // a broken tube has leaked most of its liquid
    // Liquid fills from surface down to y + 29: 35 px for an intact tube, 10 px for a broken one.
    fillRect(x + 8.0f, surface, 24.0f, y + 29.0f - surface, withAlpha(liquid, 0.42f));
    fillRect(x + 8.0f, surface, 24.0f, 1.2f, withAlpha(liquid, 0.8f));

    // Bit 8 picks the specimen. Intact ones bob 1.5 px around y + 10, and broken ones rest low at
    // y + 23.
    drawTubeSpecimen((h >> 8) & 1u, broken ? Vec2{cx, y + 23.0f} : Vec2{cx, y + 10.0f + 1.5f * bob}, liquid, time, broken);

    if (!broken) {
        for (int32_t i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            // Bubbles climb 31 px at 14 px/s, wobbling 1 px sideways, staggered by index and hash.
            fillCircle(Vec2{x + 12.0f + 7.0f * fi + std::sin(3.0f * time + fi),
                            y + 27.0f - std::fmod(14.0f * time + 11.0f * fi + 20.0f * byteUnit(h, 2), 31.0f)},
                       1.1f, withAlpha(kWhite, 0.5f));
        }
    }

    fillRect(x + 8.0f, y - 10.0f, 1.5f, 39.0f, withAlpha(kGlass, 0.5f));
    fillRect(x + 30.5f, y - 10.0f, 1.5f, 39.0f, withAlpha(kGlass, 0.5f));
    fillRect(x + 11.0f, y - 8.0f, 2.5f, 35.0f, withAlpha(kWhite, 0.22f));
    if (broken) {
        drawLine(Vec2{x + 26.0f, y - 4.0f}, Vec2{x + 22.0f, y + 4.0f}, 1.0f, withAlpha(kWhite, 0.55f));
        drawLine(Vec2{x + 22.0f, y + 4.0f}, Vec2{x + 27.0f, y + 11.0f}, 1.0f, withAlpha(kWhite, 0.5f));
        drawLine(Vec2{x + 22.0f, y + 4.0f}, Vec2{x + 16.0f, y + 7.0f}, 0.8f, withAlpha(kWhite, 0.4f));
        fillTriangle(Vec2{x + 24.0f, y}, Vec2{x + 29.0f, y + 2.0f}, Vec2{x + 25.0f, y + 7.0f}, 0xff060705u);
    }

    fillRect(x + 6.0f, y - 15.0f, 28.0f, 6.0f, 0xff32342eu);
    fillRect(x + 6.0f, y - 15.0f, 28.0f, 1.5f, 0xff60645au);
    drawLine(Vec2{x + 13.0f, y - 15.0f}, Vec2{x + 11.0f, y - 21.0f}, 2.0f, 0xff1c1d1au);
    drawLine(Vec2{x + 27.0f, y - 15.0f}, Vec2{x + 30.0f, y - 20.0f}, 2.0f, 0xff1c1d1au);

    // Intact tubes pulse a glow with alpha 0.12 to 0.20; broken ones with bit 9 clear spark at the
    // cap instead.
    if (!broken)
        view.addGlow(Vec2{cx, y + 10.0f}, 42.0f,
                     withAlpha(liquid, 0.04f * std::sin(byteUnit(h, 6) * 6.0f + 2.0f * time) + 0.16f));
    else if (!(h & 0x200u))
        view.addSparkSpot(Vec2{cx, y - 14.0f});
}

// Tints the body 35 % toward the liquid colour; variant 1 draws the tentacled form and any other
// value the brain.
void LabArt::drawTubeSpecimen(uint32_t variant, Vec2 p, Color liquid, float time, bool broken) {
    const Color flesh = lerpColor(0xffa0b0d8u, liquid, 0.35f);
    const Color body = withAlpha(flesh, 0.85f);
    if (variant == 1) {  // something with tentacles; slumped on the floor of a broken tube
        for (int32_t i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            // Tentacles reach 12 px below centre in an intact tube, only 5 px when slumped, and
            // sway 1.5 px.
            drawLine(Vec2{p.x - 3.0f + 2.0f * fi, p.y + 2.0f},
                     Vec2{p.x - 4.5f + 3.0f * fi + 1.5f * std::sin(fi + 2.0f * time), broken ? p.y + 5.0f : p.y + 12.0f}, 1.3f,
                     body);
        }
        fillCircle(p, 4.8f, body);
        fillCircle(Vec2{p.x - 1.6f, p.y - 1.0f}, 1.0f, scaleColor(liquid, 1.3f));
        fillCircle(Vec2{p.x + 1.6f, p.y - 1.0f}, 1.0f, scaleColor(liquid, 1.3f));
        return;
    }
    // A brain on its cord.
    const Color dark = withAlpha(scaleColor(flesh, 0.55f), 0.85f);
    drawLine(Vec2{p.x, p.y + 3.0f}, Vec2{p.x + 1.5f * std::sin(1.3f * time), p.y + 11.0f}, 1.3f, body);
    drawLine(Vec2{p.x - 2.0f, p.y + 3.0f}, Vec2{p.x - 5.0f + 1.2f * std::sin(time), p.y + 9.0f}, 0.8f, body);
    fillCircle(Vec2{p.x - 3.0f, p.y}, 4.5f, body);
    fillCircle(Vec2{p.x + 3.0f, p.y}, 4.5f, body);
    fillCircle(Vec2{p.x, p.y - 2.0f}, 4.0f, body);
    // A dark fissure down the middle splits the lobes.
    drawLine(Vec2{p.x, p.y - 6.0f}, Vec2{p.x, p.y + 3.0f}, 0.8f, dark);
}

// Draws a scope screen, two dials, four LEDs and switches. One console in three (h mod 3 == 0) is
// failing: lampFlicker's value scales its screen and glow, and its trace and needles jitter.
void LabArt::drawConsole(const ArtView& view, float x, float y, uint32_t h) {
    constexpr Color kLeds[4] = {0xff3a4affu, 0xff2eb0ffu, 0xff8aff5au, 0xff2eb0ffu};
    const float time = view.clock;
    const bool flickers = h % 3u == 0;  // a failing console: dimming, jittering and sparking
    const float e = flickers ? lampFlicker(time, h) : 1.0f;
    // k changes 15 times a second, so the jitter hashes built from it jump in discrete steps.
    const int32_t k = truncToInt(15.0f * time);
    const int32_t hs = static_cast<int32_t>(h);

    fillRect(x + 5.0f, y + 7.0f, 34.0f, 32.0f, withAlpha(kBlack, 0.3f));
    fillRect(x + 2.0f, y + 2.0f, 36.0f, 36.0f, 0xff1b1d1au);
    fillRect(x + 3.0f, y + 3.0f, 34.0f, 8.0f, 0xff6c7c78u);
    fillRect(x + 3.0f, y + 3.0f, 34.0f, 1.5f, 0xff889a96u);
    for (int32_t i = 0; i < 4; ++i) fillRect(x + 7.0f + 4.0f * static_cast<float>(i), y + 5.0f, 2.0f, 4.0f, 0xff424d4au);
    fillRect(x + 3.0f, y + 11.0f, 34.0f, 26.0f, 0xff52605cu);

    fillRoundedRect(Rect{x + 5.5f, y + 13.5f, 18.0f, 15.0f}, 0.35f, 3, 0xff222a26u);
    fillRoundedRect(Rect{x + 7.0f, y + 15.0f, 15.0f, 12.0f}, 0.35f, 3, 0xff081207u);
    // On a failing console, frames whose hash exceeds 0.7 shift the trace sideways by (second hash
    // - 0.5) * 8 px.
    const float shift = flickers && low16Unit(hash3(k, 1, hs)) > 0.7f ? (low16Unit(hash3(k, 2, hs)) - 0.5f) * 8.0f : 0.0f;
    drawScopeTrace(view, x + 8.0f, 13.0f, y + 21.0f, shift, h >> 4, h, e);
    view.addGlow(Vec2{x + 14.5f, y + 21.0f}, 18.0f, withAlpha(0xff9aff6au, 0.22f * e));

    for (int32_t j = 0; j < 2; ++j) {
        const Vec2 q{x + 30.0f, y + 16.5f + 9.0f * static_cast<float>(j)};
        fillCircle(q, 4.2f, 0xff1b201eu);
        fillCircle(q, 3.4f, 0xffb4d0d6u);
        const float jolt = flickers ? (low16Unit(hash3(k, j + 5, hs)) - 0.5f) * 1.2f : 0.0f;
        // Each needle rests at an angle set by byteUnit of h, wobbles 0.25 rad at 3 or 4 rad/s,
        // and adds jolt when failing.
        const float angle = 0.25f * std::sin(static_cast<float>(j + 3) * time) + byteUnit(h, 4 * static_cast<uint32_t>(j)) * 1.6f -
                            2.4f + jolt;
        drawLine(q, Vec2{q.x + 3.0f * std::cos(angle), q.y + 3.0f * std::sin(angle)}, 0.8f, 0xff2a30b0u);
    }
    for (int32_t i = 0; i < 4; ++i) {
        // LED i samples a new hash (i + 2) times a second and is lit when the hash exceeds 0.45;
        // unlit LEDs show their colour at 30 %.
        const bool lit = low16Unit(hash3(i, truncToInt(static_cast<float>(i + 2) * time), hs)) > 0.45f;
        fillCircle(Vec2{x + 8.0f + 4.5f * static_cast<float>(i), y + 32.5f}, 1.3f, lit ? kLeds[i] : scaleColor(kLeds[i], 0.3f));
    }
    for (int32_t i = 0; i < 3; ++i) fillRect(x + 27.0f + 3.2f * static_cast<float>(i), y + 30.0f, 1.6f, 4.0f, 0xffb8c8c8u);
    // Failing consoles also spark from the top vents.
    if (flickers) view.addSparkSpot(Vec2{x + 20.0f, y + 5.0f});
}

// Draws a pot with roots, five fanned leaves, two glowing pods and, for even h, a snapping head on
// a stem. sway moves leaves, pods and head together.
void LabArt::drawPlant(const ArtView& view, float x, float y, uint32_t h) {
    const float time = view.clock;
    const float bx = x + 20.0f;
    const float by = y + 27.0f;
    const float sway = 1.5f * std::sin(byteUnit(h, 2) * 6.0f + 1.3f * time);
    const bool snapper = (h & 1u) == 0;  // half the plants grew a snapping head on a stem

    fillEllipse(x + 23.0f, y + 37.0f, 14.0f, 4.0f, withAlpha(kBlack, 0.35f));
    // Three roots spill below the pot, reaching y + 39 to y + 41.
    for (uint32_t i = 0; i < 3; ++i)
        drawLine(Vec2{x + 14.0f + 6.0f * static_cast<float>(i), y + 34.0f},
                 Vec2{x + 7.0f + 11.0f * static_cast<float>(i), y + 39.0f + static_cast<float>((h >> i) % 3u)}, 1.4f, 0xff32465au);
    fillQuad(Vec2{x + 10.0f, y + 27.0f}, Vec2{x + 30.0f, y + 27.0f}, Vec2{x + 28.0f, y + 37.0f}, Vec2{x + 12.0f, y + 37.0f},
             0xff3a4e6au);
    drawLine(Vec2{x + 23.0f, y + 28.0f}, Vec2{x + 25.0f, y + 36.0f}, 1.0f, 0xff161e2au);
    fillEllipse(x + 20.0f, y + 27.0f, 10.0f, 3.5f, 0xff161e2au);

    const Vec2 head{bx + 1.5f * sway + 4.0f, y + 5.0f};
    // The stem is drawn before the leaves so they cover its base. The head sits at y + 5, 4 px
    // right of centre plus 1.5 sway.
    if (snapper) drawLine(Vec2{bx, by}, head, 2.5f, 0xff2a5a2fu);

    const Vec2 root{x + 20.0f, y + 25.0f};
    for (uint32_t j = 0; j < 5; ++j) {
        // Leaves fan 0.62 rad apart around straight up (-π/2), from -1.24 to +1.24 rad, and lean
        // slightly with sway; lengths run 13 to 18 px.
        const float c = (static_cast<float>(j) - 2.0f) * 0.62f - kPi * 0.5f + 0.03f * sway;
        const float length = static_cast<float>((h >> (3 * j)) % 6u) + 13.0f;
        const Vec2 dir{std::cos(c), std::sin(c)};
        const Vec2 across{-dir.y, dir.x};
        const Vec2 tip{root.x + length * dir.x + sway, root.y + length * dir.y};
        const Vec2 middle = add(root, mul(dir, length * 0.5f));
        const Color leaf = scaleColor(0xff3a6b2fu, 0.9f + 0.1f * static_cast<float>(j & 1u));
        // Each leaf is two triangles, one side darker, with a vein line drawn over them.
        fillTriangle(root, add(middle, mul(across, 5.0f)), tip, leaf);
        fillTriangle(root, sub(middle, mul(across, 5.0f)), tip, scaleColor(leaf, 0.78f));
        drawLine(root, tip, 0.9f, withAlpha(0xffd05ab0u, 0.7f));
    }

    for (int32_t k = 0; k < 2; ++k) {
        const float fk = static_cast<float>(k);
        const Vec2 pod{bx + sway + (k == 0 ? -8.0f : 8.0f), y + 14.0f + 3.0f * fk};
        // Pod brightness pulses between 0.5 and 1.0, and its glow follows.
        const float glow = 0.25f * std::sin(2.0f * fk + 2.5f * time + 6.0f * byteUnit(h, 6)) + 0.75f;
        fillCircle(pod, 3.0f, scaleColor(0xff5af2c8u, glow));
        fillCircle(Vec2{pod.x - 1.0f, pod.y - 1.0f}, 1.2f, withAlpha(kWhite, 0.6f));
        view.addGlow(pod, 14.0f, withAlpha(0xff5af2c8u, 0.3f * glow));
    }

    if (snapper) {
        // open runs 0 to 1 and widens the jaws; the teeth hang from the upper jaw and move with
        // it.
        const float open = 0.5f * std::sin(byteUnit(h, 10) * 6.0f + 2.0f * time) + 0.5f;
        fillCircle(head, 5.5f, 0xff6a30a8u);
        fillTriangle(Vec2{head.x - 4.5f, head.y}, Vec2{head.x + 5.5f, head.y - 0.5f - 2.0f * open},
                     Vec2{head.x + 5.5f, head.y + 0.5f + 2.5f * open}, 0xff140a2au);
        for (int32_t l = 0; l < 3; ++l) {
            const float q = head.x - 1.0f + 2.2f * static_cast<float>(l);
            fillTriangle(Vec2{q, head.y - 0.6f - 1.4f * open}, Vec2{q + 1.6f, head.y - 0.6f - 1.4f * open},
                         Vec2{q + 0.8f, head.y + 0.6f}, 0xffd0e0e8u);
        }
    }
}

}  // namespace art
