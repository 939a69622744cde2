// The spacecraft of the backdrop as drawn: freighters with their containers, shuttles (also the
// ones that dock at the station's docking arms), flights of fighters in a V, tumbling debris.
#include <cmath>

#include "art/station/station_art_class.h"

namespace art {

using namespace station;

namespace {

// Draws each backdrop craft at its position moved by (1 - parallax) of the camera, culls it,
// builds a frame facing its velocity, and hands the frame to the helper for its kind. The helpers
// give their shapes in frame coordinates, along the heading and across it, so one set of shape
// numbers serves every heading and scale. drawShuttle is also called without an object by the
// docking arms, which pass their own thrust and retro. Each glow section switches to additive
// blending and resets it right after.
constexpr Color kContainerColors[5] = {0xFF28549Au, 0xFF80582Cu, 0xFF7C736Eu, 0xFF368AA8u, 0xFF606E3Bu};
// Picked by the low two bits of the seed, one stripe per shuttle.
constexpr Color kStripeColors[4] = {0xFF2E76E0u, 0xFFFF8B3Du, 0xFF3A45D9u, 0xFF8AC246u};
constexpr Color kRed = 0xFF3D4AFFu;
constexpr Color kGreen = 0xFF9AFF5Bu;
constexpr Color kEngineGlow = 0xFFFFD89Fu;
constexpr Color kShuttleHull = 0xFFD6CEC9u;

// A blinking light's colour: its own while on, dimmed to 0.3 while off.
Color blink(Color c, bool on) { return on ? c : scaleColor(c, 0.3f); }

// Seven container slots, each 17 units long with 2.5-unit gaps, run from -70 to 64 along a spine
// from -84 to 72. Each slot's emptiness and colour come from shifted seed bits, so a seed always
// gives the same load.
void drawFreighter(const BodyFrame& s, uint32_t seed, float clock) {
    s.box(-84.0f, 72.0f, -4.0f, 4.0f, 0xFF5A504Au);
    for (uint32_t i = 0; i < 7; ++i) {
        if ((seed >> (i + 12)) % 5u == 0) continue;  // an empty slot
        const float f0 = 19.5f * static_cast<float>(i) - 70.0f;
        const float f1 = 19.5f * static_cast<float>(i) - 53.0f;
        const Color c = kContainerColors[(seed >> (2 * i)) % 5u];
        s.box(f0, f1, -14.0f, 14.0f, c);
        s.box(f0, f1, 9.0f, 14.0f, scaleColor(c, 0.65f));
        s.box(f0, f1, -14.0f, -12.0f, scaleColor(c, 1.25f));
    }
    s.box(-98.0f, -82.0f, -13.0f, 13.0f, 0xFF483F3Au);
    s.box(72.0f, 88.0f, -10.0f, 10.0f, 0xFFB8AEA8u);
    s.triangle(88.0f, -10.0f, 98.0f, 0.0f, 88.0f, 10.0f, 0xFF9D928Bu);
    s.box(84.0f, 87.0f, -6.0f, 6.0f, withAlpha(0xFFFFE15Cu, 0.8f));
    // On for 0.27 of a 1.8-second cycle, offset by up to 0.9 s from the seed, so different seeds
    // blink out of step.
    const bool lit = std::fmod(static_cast<float>(seed % 10u) * 0.1f + clock, 1.8f) < 0.27f;
    const float lamp = 1.8f * s.k + 0.6f;
    fillCircle(s.at(0.0f, -15.0f), lamp, blink(kRed, lit));
    fillCircle(s.at(0.0f, 15.0f), lamp, blink(kGreen, lit));
    setBlendMode(BlendMode::Additive);
    for (const float q : {-7.0f, 0.0f, 7.0f}) drawGlow(s.at(-102.0f, q), 12.0f * s.k, withAlpha(kEngineGlow, 0.8f));
    resetBlendMode();
}

void drawFighterFlight(Vec2 leader, const BodyFrame& s, uint32_t seed) {
    // Three to five fighters, from the seed.
    const int32_t count = static_cast<int32_t>(seed % 3u) + 3;
    for (int32_t j = 0; j < count; ++j) {
        // Pairs fall in behind the leader, one a side, each rank further back and out.
        const float rank = static_cast<float>((j + 1) / 2);
        const float side = j == 0 ? 0.0f : ((j & 1) != 0 ? -1.0f : 1.0f);
        const Vec2 centre{leader.x - 26.0f * rank * s.k * s.along.x + 22.0f * side * rank * s.k * s.side.x,
                          leader.y - 26.0f * rank * s.k * s.along.y + 22.0f * side * rank * s.k * s.side.y};
        const BodyFrame f{centre, s.along, s.side, s.k};
        // Blending is switched for each fighter, so its trail and glow go down before its own hull
        // triangles.
        setBlendMode(BlendMode::Additive);
        f.line(-6.0f, 0.0f, -46.0f, 0.0f, 2.0f * s.k, withAlpha(kEngineGlow, 0.35f));
        drawGlow(f.at(-7.0f, 0.0f), 6.0f * s.k, withAlpha(kEngineGlow, 0.9f));
        resetBlendMode();
        f.triangle(13.0f, 0.0f, -8.0f, -9.0f, -4.0f, 0.0f, 0xFFB5A49Au);
        f.triangle(13.0f, 0.0f, -8.0f, 9.0f, -4.0f, 0.0f, 0xFF87776Eu);
        f.line(8.0f, 0.0f, -2.0f, 0.0f, 1.5f * s.k, 0xFF3A45D9u);
    }
}

// The piece is 6 to 14 units before scaling by k and spins at 0.3 to 0.9 radians a second plus a
// seed phase. A half-size piece circles it at distance z and turns 1.3 times as fast.
void drawDebris(Vec2 p, float k, uint32_t seed, float clock) {
    const float z = static_cast<float>(seed % 9u + 6u) * k;
    const float a = (static_cast<float>(seed % 7u) * 0.1f + 0.3f) * clock + static_cast<float>(seed % 100u);
    fillRotatedRect(p, 2.0f * z, z, a, 0xFF584F4Au);
    fillRotatedRect(Vec2{p.x + std::cos(a) * z, p.y + std::sin(a) * z}, z, 0.5f * z, 1.3f * a, 0xFF463E3Au);
    // A glint once a turn, as the tumbling piece faces the sun.
    if (std::fmod(a, kTwoPi) < 0.4f) fillRect(p.x - 1.0f, p.y - 1.0f, 2.0f, 2.0f, withAlpha(kWhite, 0.7f));
}

}  // namespace

void StationArt::drawCraft(const ArtView& view, const Craft& craft) {
    const float follow = 1.0f - craft.parallax;
    // With parallax 1 the craft is fixed in the world; with 0.2 it moves 0.8 units for each unit
    // of camera motion.
    const Vec2 p{craft.x + follow * view.cameraPosition.x, craft.y + follow * view.cameraPosition.y};
    const float k = craft.scale;
    // The cull margin grows with the craft: 220 units at scale 1.
    if (!nearView(view, p, 220.0f * k)) return;
    const float speed = std::sqrt(craft.vx * craft.vx + craft.vy * craft.vy);
    // A stopped craft gets a zero heading instead of a division by a near-zero speed.
    const Vec2 heading = speed > 0.000001f ? Vec2{craft.vx / speed, craft.vy / speed} : Vec2{};
    const BodyFrame s = headingFrame(p, heading, k);
    switch (craft.kind) {
    case Freighter:
        drawFreighter(s, craft.seed, view.clock);
        break;
    case Shuttle:
        // Full thrust and no retro, so a shuttle in flight always shows its rear plumes.
        drawShuttle(p, heading, k, craft.seed, view.clock, 1.0f, 0.0f);
        break;
    case FighterFlight:
        drawFighterFlight(p, s, craft.seed);
        break;
    // Every kind not listed, debris included, is drawn as debris.
    default:
        drawDebris(p, k, craft.seed, view.clock);
        break;
    }
}

// thrust and retro are factors that scale the rear plumes and the nose jets; a part whose factor
// is not above 0 is skipped.
void StationArt::drawShuttle(Vec2 position, Vec2 heading, float scale, uint32_t seed, float clock, float thrust,
                             float retro) {
    const BodyFrame s = headingFrame(position, heading, scale);
    s.box(-21.0f, -17.0f, -9.0f, -2.0f, 0xFF382F2Au);
    s.box(-21.0f, -17.0f, 2.0f, 9.0f, 0xFF382F2Au);
    s.triangle(-4.0f, -11.0f, -19.0f, -25.0f, -19.0f, -11.0f, 0xFF93857Du);
    s.triangle(-4.0f, 11.0f, -19.0f, 25.0f, -19.0f, 11.0f, 0xFF93857Du);
    s.box(-18.0f, 16.0f, -11.0f, 11.0f, kShuttleHull);
    s.box(-18.0f, 16.0f, 6.0f, 11.0f, scaleColor(kShuttleHull, 0.78f));
    fillQuad(s.at(16.0f, -11.0f), s.at(28.0f, -4.0f), s.at(28.0f, 4.0f), s.at(16.0f, 11.0f), kShuttleHull);
    fillQuad(s.at(16.0f, -6.0f), s.at(24.0f, -3.0f), s.at(24.0f, 3.0f), s.at(16.0f, 6.0f), 0xFF3A2316u);
    s.line(17.0f, -4.0f, 22.0f, -2.0f, 1.2f * scale, withAlpha(kWhite, 0.5f));
    s.box(-14.0f, 12.0f, -2.0f, 2.0f, kStripeColors[seed & 3u]);
    // The wing-tip lights are on for 0.28 of a 1.4-second cycle.
    const bool lit = std::fmod(static_cast<float>(seed % 10u) * 0.1f + clock, 1.4f) < 0.28f;
    fillCircle(s.at(-19.0f, -25.0f), 1.6f * scale, blink(kRed, lit));
    fillCircle(s.at(-19.0f, 25.0f), 1.6f * scale, blink(kGreen, lit));
    // With neither jet lit, the blend mode is left untouched.
    if (!(thrust > 0.0f || retro > 0.0f)) return;
    setBlendMode(BlendMode::Additive);
    // The flicker runs from 0.85 to 1.0 at 40 radians a second and scales both the plumes and the
    // jets.
    const float flicker = 0.85f + 0.15f * std::sin(40.0f * clock);
    if (thrust > 0.0f) {
        for (const float q : {-5.5f, 5.5f}) {
            drawGlow(s.at(-25.0f, q), 13.0f * scale * thrust * flicker, withAlpha(kEngineGlow, 0.85f));
            s.line(-21.0f, q, -21.0f - 22.0f * thrust * flicker, q, 3.0f * scale, withAlpha(kEngineGlow, 0.5f * thrust));
        }
    }
    if (retro > 0.0f) {
        drawGlow(s.at(30.0f, -5.0f), 8.0f * scale * retro * flicker, withAlpha(0xFFB0E2FFu, 0.8f));
        drawGlow(s.at(30.0f, 5.0f), 8.0f * scale * retro * flicker, withAlpha(0xFFB0E2FFu, 0.8f));
    }
    resetBlendMode();
}

}  // namespace art
