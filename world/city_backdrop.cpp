// NEON CITY's backdrop: the level floats high above a night city drawn at 0.62 of the world scale
// (so it scrolls slower and looks far below), with traffic, lit buildings and parks, a police
// chase now and then, a burning building with its fire engines, and the level's shadow on it all.
// The city follows from the level seed and the clock; only the chase and the fire are state.
#include <algorithm>
#include <cmath>
#include <vector>

#include "world/ambient_looks.h"
#include "world/builtin_look.h"
#include "world/world_view.h"

namespace {

// The scale that pushTransform applies to everything here. City units times 0.62 give world units,
// so one 360-unit block spans 223.2 world units.
constexpr float kCityScale = 0.62f;
// Block index c covers c * kBlock to (c + 1) * kBlock. Its first 100 units are road and the rest
// is the block the buildings stand on.
constexpr float kBlock = 360.0f;  // city units: a 100-unit road and a 260-unit block
// Building accent colours, always indexed modulo 5.
constexpr Color kNeon[5] = {0xFFFFE835u, 0xFFCB3DFFu, 0xFF31C5FFu, 0xFFFF6B9Du, 0xFFA2FF3Du};
constexpr Color kCarColors[5] = {0xFF40302Bu, 0xFF30263Au, 0xFF3A3224u, 0xFF2A3840u, 0xFF3A3030u};
// The colour of the drop shadows under buildings and roof units.
const Color kShadow = withAlpha(0xFF090302u, 0.6f);
constexpr Color kCyan = 0xFFFFE835u;
constexpr Color kMagenta = 0xFFCB3DFFu;
constexpr Color kWarm = 0xFF8AD9FFu;
constexpr Color kAmber = 0xFF31C5FFu;
// A unit vector, since its squared components add up to 1. kAcrossWind is that vector turned a
// quarter turn. Smoke, flames and embers drift along kWind and wave along kAcrossWind.
const Vec2 kWind{0.9438583f, 0.3303504f};
const Vec2 kAcrossWind{-0.3303504f, 0.9438583f};

// The glows of one backdrop, drawn together at its end; the storage is kept between frames.
std::vector<QueuedGlow>& cityGlows() {
    // A single function-local vector. drawCityBackdrop clears it at its start, so its capacity
    // carries over from frame to frame.
    static std::vector<QueuedGlow> glows;
    return glows;
}

// Queues a glow instead of drawing it. drawCityBackdrop draws the whole queue additively at its
// end, over the night overlay and the level shadow.
void glow(Vec2 centre, float radius, Color c) { cityGlows().push_back(QueuedGlow{centre, radius, c}); }

// Hashes the three values and returns the low 16 bits as a fraction from 0 to 1.
float cityH16(int32_t a, int32_t b, uint32_t c) { return h16(hash3(a, b, static_cast<int32_t>(c))); }

// What one backdrop hands to every building.
struct CityPalette {
    // Used for nearRoom tests that skip hidden buildings.
    const AmbientEffects* ambient;
    float clock;
    // drawCityBackdrop starts this at Rect{}. drawBuilding sets it only for the burning building,
    // and only if that building is not hidden, so a zero width means no fire is drawn.
    Rect fire;  // the burning building, 0 x 0 unless drawn
};

// A range of cell indices with a sane length.
void indexSpan(float from, float to, float size, int32_t before, int32_t after, int32_t& first, int32_t& last) {
    // Floors both ends to cell indices and widens by before and after. For example, from -100 to
    // 700 with size 360, one before and one after gives -2 to 2.
    first = floorToInt(from / size) - before;
    last = floorToInt(to / size) + after;
    // The span is capped at 513 indices, however large the input range.
    if (last - first > 512) last = first + 512;
}

void drawBuilding(CityPalette& p, float x, float y, float w, float h, uint32_t s, bool fire) {
    // Hidden under the level's rooms: skipped before any drawing.
    if (p.ambient->nearRoom(Rect{kCityScale * x, kCityScale * y, kCityScale * w, kCityScale * h})) return;
    // k is 0, 1 or 2, which gives heights of 14, 24 or 34. The height only sets how far the drop
    // shadow is pushed.
    const float k = static_cast<float>(s % 3u);
    const float height = 14.0f + 10.0f * k;
    const Color roof = scaleColor(0xFF271916u, 0.8f + 0.2f * k + 0.02f * static_cast<float>((s >> 3) % 5u));
    const Color accent = kNeon[(s >> 5) % 5u];
    // The shadow moves right by 0.55 of the height and down by 0.75. For example, a height of 34
    // shifts it 18.7 right and 25.5 down.
    const float fx = 0.55f * height;
    const float fy = 0.75f * height;
    // The first quad extrudes the right edge and the second the bottom edge. Together with the
    // roof drawn over them, they make the building's cast shadow.
    fillQuad(Vec2{x + w, y}, Vec2{x + w + fx, y + fy}, Vec2{x + w + fx, y + h + fy}, Vec2{x + w, y + h}, kShadow);
    fillQuad(Vec2{x, y + h}, Vec2{x + w, y + h}, Vec2{x + w + fx, y + h + fy}, Vec2{x + fx, y + h + fy}, kShadow);
    fillRect(x, y, w, h, roof);
    fillRect(x, y, w, 2.0f, scaleColor(roof, 1.5f));
    fillRect(x, y, 2.0f, h, scaleColor(roof, 1.3f));
    // Window light spilling at the edges.
    const int32_t windows = std::min(truncToInt((w + h) / 26.0f), 64);
    for (int32_t i = 0; i < windows; ++i) {
        const uint32_t g = hash3(i, truncToInt(x + y), static_cast<int32_t>(s));
        // Each candidate is kept with a 42% chance.
        if (g % 100u >= 42u) continue;
        const float f = static_cast<float>((g >> 8) % 1000u) / 1000.0f;
        // Bit 20 picks a left or right edge over a top or bottom one, and bit 21 picks the far
        // edge. The glow sits 3 units outside that edge, at fraction f along it.
        const bool far = (g >> 21) & 1u;
        const Vec2 point = ((g >> 20) & 1u) ? Vec2{far ? x + w + 3.0f : x - 3.0f, y + f * h}
                                            : Vec2{x + f * w, far ? y + h + 3.0f : y - 3.0f};
        // g % 9 == 0 takes the first accent, otherwise g % 13 == 0 takes the second, and every
        // other window is warm.
        const Color c = g % 9u == 0 ? kCyan : g % 13u == 0 ? kMagenta : kWarm;
        glow(point, 13.0f, withAlpha(c, 0.22f));
    }
    // Bits 9 and 10 of s choose one of four roof details.
    switch ((s >> 9) & 3u) {
    case 0:  // two roof units with their shadows
        fillRect(x + 0.2f * w + 3.0f, y + 0.25f * h + 4.0f, 22.0f, 16.0f, kShadow);
        fillRect(x + 0.2f * w, y + 0.25f * h, 22.0f, 16.0f, 0xFF392924u);
        fillRect(x + 0.55f * w + 3.0f, y + 0.5f * h + 4.0f, 16.0f, 16.0f, kShadow);
        fillRect(x + 0.55f * w, y + 0.5f * h, 16.0f, 16.0f, 0xFF2F2420u);
        break;
    case 1:  // a helipad
        // Only roofs wider and taller than 90 units get the helipad markings.
        if (w > 90.0f && h > 90.0f) {
            const Vec2 c{x + w * 0.5f, y + h * 0.5f};
            const Color a = withAlpha(kAmber, 0.5f);
            strokeCircle(c, 30.0f, 3.0f, a);
            fillRect(c.x - 9.0f, c.y - 11.0f, 4.0f, 22.0f, a);
            fillRect(c.x + 5.0f, c.y - 11.0f, 4.0f, 22.0f, a);
            fillRect(c.x - 9.0f, c.y - 2.0f, 18.0f, 4.0f, a);
        }
        break;
    case 2: {  // a neon sign
        const float pulse = 0.8f + 0.2f * std::sin(static_cast<float>(s % 11u) + 3.0f * p.clock);
        // The sign is at most 64 units long, and 20 units shorter than the roof.
        const float length = std::min(w - 20.0f, 64.0f);
        fillRect(x + 10.0f, y + 10.0f, length, 14.0f, withAlpha(accent, 0.9f * pulse));
        // Five dark blocks spread over the sign's length.
        for (int32_t i = 0; i < 5; ++i)
            fillRect(x + 14.0f + (length - 8.0f) * static_cast<float>(i) / 5.0f, y + 13.0f, 5.0f, 8.0f, withAlpha(0xFF140A12u, 0.75f));
        glow(Vec2{x + 10.0f + 0.5f * length, y + 17.0f}, 90.0f, withAlpha(accent, 0.2f * pulse));
        break;
    }
    default:  // skylights
        if (w > 60.0f && h > 60.0f) {
            // n is 2, 3 or 4 skylights, placed 16 units apart.
            const uint32_t n = (s >> 18) % 3u + 2u;
            for (uint32_t i = 0; i < n; ++i) {
                const float sx = x + 14.0f + 16.0f * static_cast<float>(i);
                // Stops before a skylight would reach within 8 units of the roof's right edge.
                if (x + w - 8.0f < sx + 10.0f) break;
                const Color c = (s >> (20 + i)) % 3u == 0 ? 0xFF261916u : kWarm;
                fillRect(sx, y + h - 28.0f, 10.0f, 14.0f, withAlpha(c, 0.75f));
            }
            // The glow is placed from n even if the loop stopped early.
            glow(Vec2{x + 14.0f + 8.0f * static_cast<float>(n), y + h - 21.0f}, 34.0f, withAlpha(kWarm, 0.12f));
        }
        break;
    }
    // Bits 12 and 13 are both zero in about one building in four, which gets a neon outline and a
    // wide, faint glow.
    if (((s >> 12) & 3u) == 0) {
        strokeRect(Rect{x, y, w, h}, 2.0f, withAlpha(accent, 0.55f));
        glow(Vec2{x + w * 0.5f, y + h * 0.5f}, 0.7f * std::max(w, h), withAlpha(accent, 0.07f));
    }
    // About one building in three has a beacon. It is lit for 35% of each cycle of 1/0.7, about
    // 1.43 seconds, phased by s % 10.
    if ((s >> 15) % 3u == 0 && std::fmod(0.7f * p.clock + 0.1f * static_cast<float>(s % 10u), 1.0f) < 0.35f) {
        fillCircle(Vec2{x + w - 12.0f, y + 12.0f}, 2.5f, 0xFF3D4AFFu);
        glow(Vec2{x + w - 12.0f, y + 12.0f}, 26.0f, withAlpha(0xFF303BFFu, 0.5f));
    }
    // Reached only when the building was drawn, so drawFire follows this exact rectangle.
    if (fire) p.fire = Rect{x, y, w, h};
}

// One lane of cars: every 170 units a slot, half of them filled, all moving at the lane's speed.
void drawLane(float laneAt, bool alongX, float direction, float speed, float from, float to, int32_t k, int32_t line,
              uint32_t seed, float clock) {
    // Each lane's slot grid slides with the clock. The direction sign makes the two lanes of one
    // road move opposite ways.
    const float shift = clock * direction * speed;
    // Starts one slot before the first visible one, so a car entering from behind is already
    // drawn.
    int32_t j = floorToInt((from - shift) / 170.0f) - 1;
    // Runs until a slot starts more than 170 units past the end, with at most 256 slots per lane.
    for (int32_t guard = 0; static_cast<float>(j) * 170.0f + shift < to + 170.0f && guard < 256; ++j, ++guard) {
        // Each lane on a road gets its own hashes from k + 2 * line.
        const uint32_t h = hash3(j, k + 2 * line, static_cast<int32_t>(seed));
        // Half of the slots stay empty.
        if (h % 100u >= 50u) continue;
        // Cars are jittered by 0 to 59 units inside their slot. The slots are 170 apart and cars
        // 24 long, so same-lane cars never overlap.
        const float at = static_cast<float>(j) * 170.0f + shift + static_cast<float>((h >> 8) % 60u);
        const Vec2 pos = alongX ? Vec2{at, laneAt} : Vec2{laneAt, at};
        const Vec2 dir = alongX ? Vec2{direction, 0.0f} : Vec2{0.0f, direction};
        drawCar(pos, dir, 24.0f, 11.0f, kCarColors[(h >> 16) % 5u], 0xFF1C1412u);
    }
}

void drawChase(const AmbientEffects& a, float clock) {
    // The middle of the 100-unit road chosen for the chase.
    const float m = static_cast<float>(a.chaseRoad) * kBlock + 50.0f;
    // The fleeing car weaves up to 12 units across the road at 5 radians per second.
    const float sway = m + 12.0f * std::sin(5.0f * clock);
    const bool horizontal = a.chaseHorizontal != 0;
    const Vec2 dir = horizontal ? Vec2{a.chaseDir, 0.0f} : Vec2{0.0f, a.chaseDir};
    const Vec2 car = horizontal ? Vec2{a.chasePos, sway} : Vec2{sway, a.chasePos};
    // A trail of five fading circles, 13 to 65 units behind the car, with alpha falling from 0.25
    // to 0.05.
    for (int32_t i = 1; i <= 5; ++i) {
        const float back = 13.0f * static_cast<float>(i);
        fillCircle(Vec2{car.x - back * dir.x, car.y - back * dir.y}, 4.5f, withAlpha(0xFF31C5FFu, 0.3f - 0.05f * static_cast<float>(i)));
    }
    drawCar(car, dir, 28.0f, 12.0f, 0xFF31C5FFu, 0xFF10232Au);
    glow(Vec2{car.x + 30.0f * dir.x, car.y + 30.0f * dir.y}, 60.0f, withAlpha(0xFFD8F6FFu, 0.25f));
    // The normal to the travel direction, used to put the siren lights side by side.
    const Vec2 n{-dir.y, dir.x};
    // At most four police cars are drawn, whatever policeCount holds.
    for (int32_t l = 0; l < a.policeCount && l < 4; ++l) {
        const float fl = static_cast<float>(l);
        // Police car l follows 140 + 90l units behind, plus up to 20 more from a hash of the chase
        // seed. Car 0 follows 140 to 160 behind, and car 1 follows 230 to 250.
        const float along = a.chasePos - (90.0f * fl + 140.0f + 20.0f * cityH16(l, static_cast<int32_t>(a.chaseSeed & 0x7FFFu), a.chaseSeed)) * a.chaseDir;
        const float across = m + 16.0f * std::sin(1.7f * fl + 4.0f * clock);
        const Vec2 p = horizontal ? Vec2{along, across} : Vec2{across, along};
        drawCar(p, dir, 26.0f, 12.0f, 0xFFECE2DCu, 0xFF261A16u);
        // The sirens alternate six times a second. The 0.5 * l phase puts neighbouring police cars
        // in opposite states.
        const bool blink = std::fmod(0.5f * fl + 6.0f * clock, 1.0f) < 0.5f;
        const Vec2 red{p.x + 3.5f * n.x, p.y + 3.5f * n.y};
        const Vec2 blue{p.x - 3.5f * n.x, p.y - 3.5f * n.y};
        fillCircle(red, 2.4f, blink ? 0xFF303BFFu : 0xFF12154Au);
        fillCircle(blue, 2.4f, blink ? 0xFF5A2814u : 0xFFFF7B3Du);
        if (blink)
            glow(red, 80.0f, withAlpha(0xFF303BFFu, 0.6f));
        else
            glow(blue, 80.0f, withAlpha(0xFFFF7B3Du, 0.6f));
    }
}

void drawBlock(CityPalette& p, const AmbientEffects& a, int32_t c, int32_t r) {
    // The block's top-left corner, just past its 100-unit road.
    const float bx = static_cast<float>(c) * kBlock + 100.0f;
    const float by = static_cast<float>(r) * kBlock + 100.0f;
    // s decides the layout and each building's looks. It depends only on the block cell and the
    // bound seed, so every frame gives the same city.
    const uint32_t s = hash3(c, r, static_cast<int32_t>(a.boundSeed ^ 0xC17Eu));
    // A pavement square 6 units larger on every side than the 260-unit block.
    fillRect(bx - 6.0f, by - 6.0f, 272.0f, 272.0f, 0xFF1C1311u);
    // The burning block always shows one full building, whatever its usual layout.
    if (a.fireActive && c == a.fireCol && r == a.fireRow) {
        drawBuilding(p, bx + 8.0f, by + 8.0f, 244.0f, 244.0f, s, true);
        return;
    }
    // split runs from 100 to 159 and places the dividing line between buildings.
    const float split = static_cast<float>((s >> 6) % 60u) + 100.0f;
    switch (s % 5u) {
    case 0:
        drawBuilding(p, bx + 8.0f, by + 8.0f, 244.0f, 244.0f, s, false);
        break;
    // For example, with split = 130, the buildings span 8 to 126 and 134 to 252, leaving an 8-unit
    // gap. The different shifts of s give each building its own looks.
    case 1:
        drawBuilding(p, bx + 8.0f, by + 8.0f, split - 12.0f, 244.0f, s, false);
        drawBuilding(p, bx + split + 4.0f, by + 8.0f, 248.0f - split, 244.0f, s >> 7, false);
        break;
    case 2:
        drawBuilding(p, bx + 8.0f, by + 8.0f, 244.0f, split - 12.0f, s, false);
        drawBuilding(p, bx + 8.0f, by + split + 4.0f, 244.0f, 248.0f - split, s >> 7, false);
        break;
    // Four buildings in quadrants, all divided by the same split on both axes.
    case 3:
        drawBuilding(p, bx + 8.0f, by + 8.0f, split - 12.0f, split - 12.0f, s, false);
        drawBuilding(p, bx + split + 4.0f, by + 8.0f, 248.0f - split, split - 12.0f, s >> 5, false);
        drawBuilding(p, bx + 8.0f, by + split + 4.0f, split - 12.0f, 248.0f - split, s >> 9, false);
        drawBuilding(p, bx + split + 4.0f, by + split + 4.0f, 248.0f - split, 248.0f - split, s >> 13, false);
        break;
    // The park is reached when s % 5 == 4.
    default:  // a park with a pavilion
        fillRect(bx + 8.0f, by + 8.0f, 244.0f, 244.0f, 0xFF17190Eu);
        for (int32_t i = 0; i < 9; ++i) {
            // Nine tree circles in a 3-by-3 grid, 96 units apart, each with its own hashed shade.
            fillCircle(Vec2{bx + 34.0f + 96.0f * static_cast<float>(i % 3), by + 34.0f + 96.0f * static_cast<float>(i / 3)}, 17.0f,
                       scaleColor(0xFF333A16u, 0.85f + 0.3f * cityH16(i, static_cast<int32_t>(s & 0x7FFFu), s)));
        }
        // The pavilion covers the middle 68 units of the 260-unit block.
        drawBuilding(p, bx + 96.0f, by + 96.0f, 68.0f, 68.0f, s >> 4, false);
        break;
    }
}

void drawFire(const AmbientEffects& a, const Rect& b, float intensity, float clock) {
    // Seeded from the fire's cell, so the flame layout stays fixed while the fire lasts; only the
    // clock moves it.
    const uint32_t f = hash3(a.fireCol, a.fireRow, static_cast<int32_t>(a.boundSeed ^ 0xC18Fu));
    // q(k) gives a fixed fraction per index. The flames, scorch marks and embers each use their
    // own range of indices.
    auto q = [f](int32_t k) { return cityH16(k, static_cast<int32_t>(f & 0x7FFFu), f); };
    const float i0 = intensity;
    const Vec2 centre{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    for (int32_t l = 0; l < 8; ++l) {  // smoke blown off with the wind
        // Eight smoke puffs on a 5-second cycle, staggered by an eighth of a cycle. Each drifts up
        // to 200 units downwind, grows from 26 to 106 and fades out.
        const float t = std::fmod(0.2f * clock + 0.125f * static_cast<float>(l), 1.0f);
        const float wave = 16.0f * std::sin(9.0f * t + static_cast<float>(l));
        fillCircle(Vec2{centre.x + 200.0f * t * kWind.x + wave * kAcrossWind.x, centre.y + 200.0f * t * kWind.y + wave * kAcrossWind.y},
                   26.0f + 80.0f * t, withAlpha(0xFF362C2Cu, (1.0f - t) * 0.5f * i0));
    }
    // Nine dark scorch circles inside the middle 70% of the roof, scaled by intensity.
    for (int32_t i = 0; i < 9; ++i) {
        fillCircle(Vec2{b.x + (0.15f + 0.7f * q(i + 90)) * b.w, b.y + (0.15f + 0.7f * q(i + 100)) * b.h}, (22.0f + 16.0f * q(i + 110)) * i0,
                   withAlpha(0xFF1A30A8u, 0.45f * i0));
    }
    // Flames in two passes: the orange bodies, then the yellow cores over all of them.
    for (int32_t pass = 0; pass < 2; ++pass) {
        const bool core = pass == 1;
        // Eighteen flames with bases inside the middle 76% of the roof. The core pass reuses the
        // same bases.
        for (int32_t i = 0; i < 18; ++i) {
            const float fi = static_cast<float>(i);
            const Vec2 base{b.x + (0.12f + 0.76f * q(i)) * b.w, b.y + (0.12f + 0.76f * q(i + 20)) * b.h};
            const float v = 0.65f + 0.35f * std::sin(9.0f * clock + 1.7f * fi);
            // Each flame size comes from a fixed hash and a flicker at 9 radians per second,
            // scaled by the fire's intensity.
            const float s = (10.0f + 10.0f * q(i + 40)) * (0.8f + 0.2f * v) * i0;
            const float w = std::sin(3.0f * clock + fi) * s * 0.5f;
            // Cores reach 0.55 as far, are half as wide and sway less, so each sits inside its
            // flame body.
            const float reach = (1.5f + 1.1f * v) * s * (core ? 0.55f : 1.0f);
            const float sway = core ? 0.6f * w : w;
            const Vec2 tip{base.x + reach * kWind.x + sway * kAcrossWind.x, base.y + reach * kWind.y + sway * kAcrossWind.y};
            // The unit normal to the flame's axis, used to give the base its width.
            const Vec2 e = normalizeVec2(Vec2{-(tip.y - base.y), tip.x - base.x});
            const float half = core ? 0.5f * s : s;
            const Color c = core ? withAlpha(0xFF8AE3FFu, 0.9f * i0) : withAlpha(0xFF1F5AFFu, 0.75f * i0);
            // A circle at the base plus a triangle from the base's width out to the tip together
            // make each flame's teardrop shape.
            fillCircle(base, half, c);
            fillTriangle(Vec2{base.x + half * e.x, base.y + half * e.y}, Vec2{base.x - half * e.x, base.y - half * e.y}, tip, c);
        }
    }
    // Ten embers on cycles of 1/0.6 seconds. Each starts at a fixed roof point, rises 130 units
    // downwind with a wave, and fades.
    for (int32_t i = 0; i < 10; ++i) {
        const float t = std::fmod(0.6f * clock + q(i + 60), 1.0f);
        const float wave = 12.0f * std::sin(7.0f * t + static_cast<float>(i));
        fillCircle(Vec2{b.x + q(i + 70) * b.w + 130.0f * t * kWind.x + wave * kAcrossWind.x,
                        b.y + q(i + 80) * b.h + 130.0f * t * kWind.y + wave * kAcrossWind.y},
                   2.0f, withAlpha(0xFF6AC5FFu, (1.0f - t) * i0));
    }
    // A wide glow over the block that flickers at 11 radians per second.
    glow(centre, 300.0f, withAlpha(0xFF2B7AFFu, (0.26f + 0.06f * std::sin(11.0f * clock)) * i0));
}

void drawFireEngines(const AmbientEffects& a, float intensity, float clock) {
    for (int32_t l = 0; l < 2; ++l) {
        const float fl = static_cast<float>(l);
        // Engine 0 shows up 2 seconds into the fire and engine 1 at 3.6 seconds.
        const float arriving = a.fireAge - 2.0f - 1.6f * fl;
        if (arriving <= 0.0f) continue;
        // arrive ramps from 0 to 1 over 5 seconds. leave ramps the same way, starting 2 + l
        // seconds after fireDuration.
        const float arrive = std::clamp(arriving / 5.0f, 0.0f, 1.0f);
        const float leave = std::clamp((a.fireAge - a.fireDuration - 2.0f - fl) / 5.0f, 0.0f, 1.0f);
        // The engines drive on the road below the burning block, 30 units into it.
        const float lane = static_cast<float>(a.fireRow + 1) * kBlock + 30.0f;
        // They drive in from the left, ease to a stop below the block and leave to the right.
        const float x = static_cast<float>(a.fireCol) * kBlock + 170.0f + 110.0f * fl - 1000.0f * (1.0f - arrive) * (1.0f - arrive) +
                        1300.0f * leave * leave;
        // x eases in from 1000 units to the left by the square of 1 - arrive. For example, at
        // arrive = 0.5 it is 250 units short of the stop. It then speeds off up to 1300 units to
        // the right by the square of leave. Both engines are gone before updateCity ends the fire
        // at fireDuration + 9.
        fillRect(x - 23.0f, lane - 8.0f, 46.0f, 16.0f, 0xFF1B23B3u);
        fillRect(x + 12.0f, lane - 8.0f, 11.0f, 16.0f, 0xFF12177Au);
        fillRect(x - 23.0f, lane - 1.0f, 35.0f, 2.0f, 0xFFDAE4E8u);
        fillRect(x - 19.0f, lane - 4.0f, 27.0f, 3.0f, 0xFFADA09Au);
        const bool blink = std::fmod(0.5f * fl + 5.0f * clock, 1.0f) < 0.5f;
        fillCircle(Vec2{x + 15.0f, lane}, 2.6f, blink ? 0xFF303BFFu : 0xFFD8F6FFu);
        glow(Vec2{x + 15.0f, lane}, 84.0f, withAlpha(blink ? 0xFF303BFFu : 0xFFC8E9FFu, 0.5f));
        // Spraying happens only while the engine stands still and the fire is still above 0.05
        // intensity.
        if (arrive < 1.0f || leave > 0.0f || intensity <= 0.05f) continue;
        const Vec2 s{x - 6.0f, lane - 6.0f};
        // The hose aims at a point inside the burning building's area that sways 14 units
        // sideways.
        const Vec2 t{static_cast<float>(a.fireCol) * kBlock + 230.0f + 80.0f * fl - 40.0f + 14.0f * std::sin(1.3f * clock + fl),
                     static_cast<float>(a.fireRow) * kBlock + 243.0f};
        // The unit normal to the spray line, used for its width.
        const Vec2 n = normalizeVec2(Vec2{-(t.y - s.y), t.x - s.x});
        const Color water = withAlpha(0xFFFFE79Bu, 0.65f);
        // Eight quads taper the spray: 1.1 units wide at each end and 2.1 in the middle.
        for (int32_t j = 0; j < 8; ++j) {
            const float t0 = static_cast<float>(j) / 8.0f;
            const float t1 = static_cast<float>(j + 1) / 8.0f;
            const float w0 = std::sin(t0 * kPi) + 1.1f;
            const float w1 = std::sin(t1 * kPi) + 1.1f;
            const Vec2 p0{s.x + (t.x - s.x) * t0, s.y + (t.y - s.y) * t0};
            const Vec2 p1{s.x + (t.x - s.x) * t1, s.y + (t.y - s.y) * t1};
            fillQuad(Vec2{p0.x + n.x * w0, p0.y + n.y * w0}, Vec2{p1.x + n.x * w1, p1.y + n.y * w1},
                     Vec2{p1.x - n.x * w1, p1.y - n.y * w1}, Vec2{p0.x - n.x * w0, p0.y - n.y * w0}, water);
        }
        // A pulsing splash at the target.
        fillCircle(t, 9.0f + 2.0f * std::sin(14.0f * clock), withAlpha(0xFFFFF3CFu, 0.35f));
    }
}

// A cell that casts the level's shadow: any non-void cell but a wall that borders corridors only.
bool castsShadow(const TileMap& map, int32_t col, int32_t row) {
    // Off-map cells are answered by tileAt, and any kind it returns goes through the same tests.
    const TileKind kind = map.tileAt(col, row);
    if (kind == TileVoid) return false;
    // Every non-void cell that is not a wall casts a shadow.
    if (kind != TileWall) return true;
    // The wall test scans the 3-by-3 neighbourhood. Any open cell in a room means the wall casts a
    // shadow.
    bool walkable = false;
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = col - 1; c <= col + 1; ++c) {
            const TileKind k = map.tileAt(c, r);
            if (k == TileVoid || k == TileWall) continue;
            // checkedRoomAt returns a negative value for corridor cells.
            if (checkedRoomAt(map, c, r) >= 0) return true;
            walkable = true;
        }
    }
    // A wall whose open neighbours all lie outside rooms casts no shadow. A wall with no open
    // neighbour at all does cast one. For example, a wall between two corridor cells returns
    // false.
    return !walkable;
}

void drawLevelShadow(const AmbientEffects& a) {
    const TileMap& map = *a.map;
    const ViewRect& v = a.view;
    int32_t row0, row1, col0, col1;
    // Shadows fall 152 units down and 118 right in world units, so rows and columns above and left
    // of the view are included.
    indexSpan(v.y0 - 152.0f, v.y1, kTileSizeF, 1, 1, row0, row1);
    indexSpan(v.x0 - 118.0f, v.x1, kTileSizeF, 1, 1, col0, col1);
    const Color near = withAlpha(0xFF090302u, 0.7f);
    const Color far = withAlpha(0xFF090302u, 0.5f);
    // The offset is in city units: 118 / 0.62 and 152 / 0.62. The transform scales it back to
    // world units.
    const Vec2 d{190.32259f, 245.16129f};  // 118 and 152 world units
    // Multiplying by 1 / kCityScale puts each cell's corners, which are drawn under the city
    // scale, back on the cell's world position.
    const float k = 1.0f / kCityScale;
    for (int32_t row = row0; row <= row1; ++row) {
        for (int32_t col = col0; col <= col1; ++col) {
            if (!castsShadow(map, col, row)) continue;
            // Cells are drawn from 118 to the left and 152 above the view, one cell at a time.
            const float left = static_cast<float>(col) * kTileSizeF * k;
            const float right = static_cast<float>(col + 1) * kTileSizeF * k;
            const float top = static_cast<float>(row) * kTileSizeF * k;
            const float bottom = static_cast<float>(row + 1) * kTileSizeF * k;
            const Vec2 tr{right, top};
            const Vec2 br{right, bottom};
            const Vec2 bl{left, bottom};
            const Vec2 brd{br.x + d.x, br.y + d.y};
            // Only edges facing a non-casting neighbour get a shadow band, so the shadow of a
            // solid area is drawn once and never doubles its alpha.
            if (!castsShadow(map, col + 1, row)) {
                fillTriangleGradient(tr, near, br, near, brd, far);
                fillTriangleGradient(tr, near, brd, far, Vec2{tr.x + d.x, tr.y + d.y}, far);
            }
            // The bottom edge works the same way. Two gradient triangles make a band from the edge
            // out to the edge moved by d, darker at the edge and lighter at the far end.
            if (!castsShadow(map, col, row + 1)) {
                fillTriangleGradient(bl, near, br, near, brd, far);
                fillTriangleGradient(bl, near, brd, far, Vec2{bl.x + d.x, bl.y + d.y}, far);
            }
        }
    }
}

}  // namespace

void AmbientEffects::updateCity(float dt) {
    // The half extents and centre of the view, in city units.
    const float ex = (view.x1 - view.x0) * 0.5f / kCityScale;
    const float ey = (view.y1 - view.y0) * 0.5f / kCityScale;
    const float cx = (view.x1 + view.x0) * 0.5f / kCityScale;
    const float cy = (view.y1 + view.y0) * 0.5f / kCityScale;
    // The chase timer runs only between chases, so each pause starts when the previous chase ends.
    if (!chaseActive) {
        chaseTimer -= dt;
        if (chaseTimer <= 0.0f) {
            // The new timer value holds now and counts down only after this chase has ended.
            chaseTimer = randomRange(11.0f, 22.0f);  // the pause after this chase
            (void)randomUnit();                      // drawn and not used: the order of draws is fixed
            chaseHorizontal = randomUnit() < 0.6f ? 1 : 0;
            chaseDir = randomUnit() < 0.5f ? 1.0f : -1.0f;
            chaseSeed = stepRandom();
            // The low 24 bits of chaseSeed divided by 2^24 give a fraction from 0 to 1, so
            // policeCount is 2 or 3.
            policeCount = 2 + static_cast<int32_t>(std::floor(2.0f * static_cast<float>(chaseSeed & 0xFFFFFFu) * (1.0f / 16777216.0f)));
            chaseActive = 1;
            // A road across the direction of travel, near the middle of the view.
            const float half = 0.8f * (chaseHorizontal ? ey : ex);
            const float middle = chaseHorizontal ? cy : cx;
            // lo and hi bound the roads inside 80% of the half extent around the middle. For
            // example, middle 1000 and half 400 give roads 2 and 3.
            const int32_t lo = ceilToInt((middle - half) / kBlock);
            const int32_t hi = floorToInt((middle + half) / kBlock);
            const float u = randomUnit();
            // When hi is below lo, the max keeps the range at 1 and the chase takes road lo.
            chaseRoad = lo + truncToInt(static_cast<float>(std::max(hi - lo + 1, 1)) * u);
            const float reach = (chaseHorizontal ? ex : ey) + 200.0f;
            const float centre = chaseHorizontal ? cx : cy;
            // The chase starts 200 units beyond the view edge behind its direction and ends 700
            // units beyond the edge ahead.
            chasePos = centre - chaseDir * reach;  // just outside the view behind
            chaseEnd = centre + chaseDir * (reach + 500.0f);
        }
    } else {
        // The chase moves 560 city units per second.
        chasePos += chaseDir * 560.0f * dt;
        // The sign test ends the chase once the position has passed chaseEnd, for either
        // direction.
        if ((chaseEnd - chasePos) * chaseDir < 0.0f) chaseActive = 0;
    }
    // The fire timer runs only while no fire burns.
    if (!fireActive) {
        fireTimer -= dt;
        if (fireTimer <= 0.0f) {
            const float u1 = randomUnit();
            const float u2 = randomUnit();
            // The block is picked within 70% of the half extent around the view centre.
            const int32_t col = floorToInt(((u1 * 1.4f - 0.7f) * ex + cx) / kBlock);
            const int32_t row = floorToInt(((u2 * 1.4f - 0.7f) * ey + cy) / kBlock);
            // A block the level's rooms would hide: try another one next frame.
            const Rect block{(static_cast<float>(col) * kBlock + 100.0f) * kCityScale, (static_cast<float>(row) * kBlock + 100.0f) * kCityScale,
                             161.2f, 161.2f};
            // The test rectangle is the 260-unit block in world units, since 260 * 0.62 is 161.2.
            // If the block would be hidden, fireTimer stays at or below zero and a new block is
            // drawn next frame.
            if (!nearRoom(block)) {
                fireActive = 1;
                fireAge = 0.0f;
                fireCol = col;
                fireRow = row;
                // fireTimer is not reset here because it only counts while no fire burns.
                fireDuration = randomRange(26.0f, 38.0f);
            }
        }
    } else {
        fireAge += dt;
        // The fire stays active for 9 seconds past its duration: 5 seconds to die down and time
        // for the engines to leave.
        if (fireAge > fireDuration + 9.0f) {
            fireActive = 0;
            fireTimer = randomRange(22.0f, 40.0f);
        }
    }
}

// dir is expected to lie along an axis. The body and roof are axis-aligned rectangles, and only
// the lights and the headlight beam follow dir exactly.
void drawCar(Vec2 pos, Vec2 dir, float length, float width, Color body, Color roof) {
    const Vec2 n{-dir.y, dir.x};
    // alongX decides whether the length lies on x or on y.
    const bool alongX = std::fabs(dir.y) < std::fabs(dir.x);
    const float w = alongX ? length : width;
    const float h = alongX ? width : length;
    fillRect(pos.x - w * 0.5f, pos.y - h * 0.5f, w, h, body);
    // The roof covers 55% of each side of the body, set back 8% of the length from the centre.
    const Vec2 r{pos.x - 0.08f * length * dir.x, pos.y - 0.08f * length * dir.y};
    fillRect(r.x - 0.55f * w * 0.5f, r.y - 0.55f * h * 0.5f, 0.55f * w, 0.55f * h, roof);
    const Vec2 front{pos.x + 0.5f * length * dir.x, pos.y + 0.5f * length * dir.y};
    const Vec2 back{pos.x - 0.5f * length * dir.x, pos.y - 0.5f * length * dir.y};
    // Head and tail lights sit 0.32 of the width to either side of the centre line.
    const float side = 0.32f * width;
    fillCircle(Vec2{front.x + side * n.x, front.y + side * n.y}, 1.8f, 0xFFD8F6FFu);
    fillCircle(Vec2{front.x - side * n.x, front.y - side * n.y}, 1.8f, 0xFFD8F6FFu);
    fillCircle(Vec2{back.x + side * n.x, back.y + side * n.y}, 1.6f, 0xFF303BFFu);
    fillCircle(Vec2{back.x - side * n.x, back.y - side * n.y}, 1.6f, 0xFF303BFFu);
    // A faint headlight beam 38 units ahead and 22 units wide at its far end.
    fillTriangle(front, Vec2{front.x + 38.0f * dir.x + 11.0f * n.x, front.y + 38.0f * dir.y + 11.0f * n.y},
                 Vec2{front.x + 38.0f * dir.x - 11.0f * n.x, front.y + 38.0f * dir.y - 11.0f * n.y}, withAlpha(0xFFD8F6FFu, 0.1f));
}

// The whole backdrop is drawn in city units under a 0.62 scale on top of the camera transform. It
// is drawn in layers: road markings, traffic, the chase, the blocks, the fire and engines, the
// night overlay, the level shadow, and finally the queued glows.
void drawCityBackdrop(const AmbientEffects& a, const Camera& camera, float clock) {
    const uint32_t seed = a.boundSeed;
    // The world camera transform comes first, and the city scale from the next line is applied
    // inside it.
    setViewTransform(camera);
    pushTransform(Vec2{}, kCityScale);
    // The view is converted to city units with a 40-unit margin on each side.
    const float x0 = a.view.x0 / kCityScale - 40.0f;
    const float y0 = a.view.y0 / kCityScale - 40.0f;
    const float x1 = a.view.x1 / kCityScale + 40.0f;
    const float y1 = a.view.y1 / kCityScale + 40.0f;
    int32_t roadRow0, roadRow1, roadCol0, roadCol1, blockRow0, blockRow1, blockCol0, blockCol1;
    // Road spans go one index further after the view than block spans do.
    indexSpan(y0, y1, kBlock, 1, 1, roadRow0, roadRow1);
    indexSpan(x0, x1, kBlock, 1, 1, roadCol0, roadCol1);
    indexSpan(y0, y1, kBlock, 1, 0, blockRow0, blockRow1);
    indexSpan(x0, x1, kBlock, 1, 0, blockCol0, blockCol1);
    // Glows from the previous frame are dropped before anything is queued.
    cityGlows().clear();

    // The ground colour under everything, across the whole margin-widened view.
    fillRect(x0, y0, x1 - x0, y1 - y0, 0xFF150D0Bu);
    const Color marking = withAlpha(0xFF47C5E8u, 0.22f);
    // Dash positions are tied to multiples of 64 city units, so the markings stay fixed to the
    // ground as the view moves.
    const float dashX0 = 64.0f * std::floor(x0 / 64.0f);
    const float dashY0 = 64.0f * std::floor(y0 / 64.0f);
    // Dashes run along the middle of each 100-unit road, at 49 to 51 units, with at most 512
    // dashes per road.
    for (int32_t r = roadRow0; r <= roadRow1; ++r)
        for (int32_t i = 0; dashX0 + 64.0f * static_cast<float>(i) < x1 && i < 512; ++i)
            fillRect(dashX0 + 64.0f * static_cast<float>(i), static_cast<float>(r) * kBlock + 49.0f, 28.0f, 2.0f, marking);
    for (int32_t c = roadCol0; c <= roadCol1; ++c)
        for (int32_t i = 0; dashY0 + 64.0f * static_cast<float>(i) < y1 && i < 512; ++i)
            fillRect(static_cast<float>(c) * kBlock + 49.0f, dashY0 + 64.0f * static_cast<float>(i), 2.0f, 28.0f, marking);

    // On horizontal roads, lane 0 is 70 units in and moves toward +x, while lane 1 is 30 in and
    // moves toward -x.
    for (int32_t r = roadRow0; r <= roadRow1; ++r) {
        for (int32_t k = 0; k < 2; ++k) {
            const float direction = k == 0 ? 1.0f : -1.0f;
            const float speed = 90.0f + 70.0f * cityH16(r, k, seed ^ 0xC17Eu);
            // Lane speeds run from 90 to 160 units per second and are fixed per road and lane by
            // the hash.
            drawLane(static_cast<float>(r) * kBlock + (k == 0 ? 70.0f : 30.0f), true, direction, speed, x0, x1, k, r, seed ^ 0xC104u, clock);
        }
    }
    for (int32_t c = roadCol0; c <= roadCol1; ++c) {
        for (int32_t k = 0; k < 2; ++k) {
            const float direction = k == 0 ? 1.0f : -1.0f;
            // Vertical roads use k + 2 in the speed hash and a different seed mix in their lanes,
            // so they differ from horizontal roads with the same index.
            const float speed = 90.0f + 70.0f * cityH16(c, k + 2, seed ^ 0xC17Eu);
            drawLane(static_cast<float>(c) * kBlock + (k == 0 ? 30.0f : 70.0f), false, direction, speed, y0, y1, k, c, seed ^ 0xC105u, clock);
        }
    }
    // The chase is drawn over the ordinary traffic and under the buildings.
    if (a.chaseActive) drawChase(a, clock);

    // intensity stays 0 while no fire burns.
    float intensity = 0.0f;
    if (a.fireActive) {
        // burning is 1 until fireDuration, then falls to 0 over 5 seconds. For example, it is 0.6
        // two seconds after fireDuration.
        const float burning = a.fireAge <= a.fireDuration ? 1.0f : std::clamp(1.0f - (a.fireAge - a.fireDuration) / 5.0f, 0.0f, 1.0f);
        // The fire also grows over its first 3 seconds. For example, at fireAge 1.5 the intensity
        // is 0.5.
        intensity = burning * std::clamp(a.fireAge / 3.0f, 0.0f, 1.0f);  // grows over 3 s, dies down over 5 s
    }
    // The fire rectangle starts empty, so a burning block outside the drawn range or hidden by
    // rooms leaves its width at 0.
    CityPalette palette{&a, clock, Rect{}};
    for (int32_t r = blockRow0; r <= blockRow1; ++r)
        for (int32_t c = blockCol0; c <= blockCol1; ++c) drawBlock(palette, a, c, r);
    // The fire is drawn after every block, so buildings drawn later never cover the flames.
    if (intensity > 0.0f && palette.fire.w > 0.0f) drawFire(a, palette.fire, intensity, clock);
    // The engines are drawn whenever a fire is active, even when the burning building itself was
    // not drawn.
    if (a.fireActive) drawFireEngines(a, intensity, clock);

    // A translucent overlay over everything drawn so far. Only the lamp glows, the level shadow
    // and the queued glows come after it.
    fillRect(x0, y0, x1 - x0, y1 - y0, withAlpha(0xFF160807u, 0.34f));  // night over all of it
    // Two street lamps per road cell, 140 and 310 units along, 8 units below the road's top edge.
    for (int32_t r = roadRow0; r <= roadRow1; ++r)
        for (int32_t c = roadCol0; c <= roadCol1; ++c)
            for (int32_t i = 0; i < 2; ++i)
                glow(Vec2{static_cast<float>(c) * kBlock + 140.0f + 170.0f * static_cast<float>(i), static_cast<float>(r) * kBlock + 8.0f}, 40.0f,
                     withAlpha(kWarm, 0.13f));
    // The level shadow falls over the overlay and under the additive glows.
    drawLevelShadow(a);

    // Every queued glow is added in one additive pass, then the blend mode, the scale and the
    // transform are all reset.
    setBlendMode(BlendMode::Additive);
    for (const QueuedGlow& g : cityGlows()) drawGlow(g.centre, g.radius, g.color);
    resetBlendMode();
    popTransform();
    resetTransform();
}
