// The level's props as station furniture: cargo containers, desks with monitors, suit lockers,
// consoles projecting holograms and hydroponic planters. Each fills its own cell and follows from
// its position, its hash and the clock.
#include <cmath>

#include "art/station/station_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace station;

namespace {

// Crate colours are chosen by h % 6, and badge colours by hash bits 4 to 5.
constexpr Color kCrateColors[6] = {0xFF2A60B0u, 0xFF90612Fu, 0xFF6A7A3Bu, 0xFF938B86u, 0xFF313A96u, 0xFF389ABFu};
constexpr Color kBadgeColors[4] = {0xFF2E76E0u, 0xFFFF8B3Du, 0xFF3A45D9u, 0xFF2FB5E5u};
constexpr Color kGreen = 0xFF9AFF5Bu;
constexpr Color kRed = 0xFF3D4AFFu;
constexpr Color kLampLight = 0xFFFFE15Cu;
constexpr Color kSuit = 0xFFECE6E2u;
constexpr Color kGrowLight = 0xFFFF5CE6u;

// Values as stored in the prop's kind. Kind 1 and any kind above 4 fall to drawProp's default and
// draw as a planter.
enum PropKind : uint8_t { Crate = 0, Desk = 2, Locker = 3, Console = 4 };

// A container seen from above with its doors toward the viewer.
void drawCrate(float x, float y, uint32_t h) {
    // The crate colour comes from h % 6 and is scaled by bits 4 to 6 (0 to 7), giving factors from
    // 0.82 up to 0.995.
    const Color d = scaleColor(kCrateColors[h % 6u], 0.82f + 0.025f * static_cast<float>((h >> 4) & 7u));
    // A dark square under everything, then a 23-unit top face with six ribs and a label. The front
    // doors lie below y + 27.
    fillRect(x + 3.0f, y + 3.0f, 34.0f, 34.0f, scaleColor(d, 0.3f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 23.0f, d);
    for (int32_t i = 0; i < 6; ++i) fillRect(x + 6.5f + 5.0f * static_cast<float>(i), y + 6.0f, 1.5f, 19.0f, scaleColor(d, 0.78f));
    fillRect(x + 4.0f, y + 4.0f, 32.0f, 1.5f, scaleColor(d, 1.3f));
    fillRect(x + 10.0f, y + 12.0f, 20.0f, 6.0f, withAlpha(0xFFF2ECE8u, 0.22f));
    for (int32_t i = 0; i < 4; ++i)
        fillRect(x + 12.0f + 4.5f * static_cast<float>(i), y + 13.5f, 3.0f, 3.0f, withAlpha(0xFF1C1715u, 0.5f));
    const Color f = scaleColor(d, 0.62f);
    fillRect(x + 4.0f, y + 27.0f, 32.0f, 9.0f, f);
    for (int32_t i = 0; i < 7; ++i) fillRect(x + 6.0f + 4.4f * static_cast<float>(i), y + 28.0f, 1.2f, 7.0f, scaleColor(f, 0.75f));
    // The centre seam divides the two doors, and the light bars either side of it are their
    // handles.
    fillRect(x + 19.4f, y + 27.0f, 1.2f, 9.0f, scaleColor(f, 0.5f));
    fillRect(x + 16.0f, y + 29.0f, 1.2f, 6.0f, 0xFFDAD0C9u);
    fillRect(x + 22.8f, y + 29.0f, 1.2f, 6.0f, 0xFFDAD0C9u);
    // Corner castings go on all four corners of the crate's square.
    for (const float cy : {4.0f, 32.0f})
        for (const float cx : {4.0f, 32.0f}) fillRect(x + cx, y + cy, 4.0f, 4.0f, 0xFF312A26u);
    // The status lamp is green when either bit 9 or bit 10 is set, which is three hash values in
    // four, and red otherwise.
    fillRect(x + 30.0f, y + 7.5f, 2.5f, 2.5f, (h & 0x600u) != 0 ? kGreen : kRed);
}

void drawDesk(const ArtView& view, float x, float y, uint32_t h) {
    // The desk body comes first, then a lighter top with a highlight edge and a darker front with
    // two drawer pulls.
    fillRect(x + 1.0f, y + 9.0f, 38.0f, 25.0f, 0xFF312823u);
    fillRect(x + 2.0f, y + 10.0f, 36.0f, 17.0f, 0xFF66564Cu);
    fillRect(x + 2.0f, y + 10.0f, 36.0f, 1.5f, 0xFF8D7A6Eu);
    fillRect(x + 2.0f, y + 27.0f, 36.0f, 6.0f, 0xFF3B312Bu);
    fillRect(x + 6.0f, y + 28.5f, 10.0f, 1.5f, 0xFF66564Cu);
    fillRect(x + 24.0f, y + 28.5f, 10.0f, 1.5f, 0xFF66564Cu);
    // The fixed blue-ish screen colour is used when hash bits 3 and 4 are both clear (one desk in
    // four); other desks use lamp light.
    const Color screen = (h & 0x18u) == 0 ? 0xFF47B5FFu : kLampLight;
    // Flicker runs from 0.7 to 1.0 at 7 radians a second, with a phase from h % 10 so desks
    // flicker out of step.
    const float b = 0.85f + 0.15f * std::sin(static_cast<float>(h % 10u) + 7.0f * view.clock);
    // A dark bezel trapezoid, then the narrower screen inside it, both leaning back toward the
    // top.
    fillQuad(Vec2{x + 4.0f, y + 9.0f}, Vec2{x + 36.0f, y + 9.0f}, Vec2{x + 33.0f, y + 3.0f}, Vec2{x + 7.0f, y + 3.0f},
             0xFF1F1814u);
    fillQuad(Vec2{x + 6.0f, y + 8.0f}, Vec2{x + 34.0f, y + 8.0f}, Vec2{x + 32.0f, y + 4.0f}, Vec2{x + 8.0f, y + 4.0f},
             withAlpha(screen, 0.55f * b));
    // Three text lines, each 4 to 6 units wide from its own group of three hash bits.
    for (uint32_t i = 0; i < 3; ++i)
        fillRect(x + 10.0f + 7.0f * static_cast<float>(i), y + 5.5f, 4.0f + static_cast<float>((h >> (3 * i)) % 3u), 1.2f,
                 withAlpha(kWhite, 0.55f * b));
    fillRect(x + 11.0f, y + 15.0f, 18.0f, 7.0f, 0xFF28201Bu);
    for (int32_t i = 0; i < 2; ++i)
        fillRect(x + 12.5f, y + 16.5f + 2.5f * static_cast<float>(i), 15.0f, 1.2f, withAlpha(0xFFA8968Au, 0.6f));
    // h % 3 picks a mug, a folder or an empty desk.
    switch (h % 3u) {
    case 0:
        fillCircle(Vec2{x + 33.0f, y + 19.0f}, 2.8f, 0xFFE6DED9u);  // a mug
        break;
    case 1:
        fillRect(x + 3.5f, y + 14.0f, 6.0f, 8.0f, 0xFF3A2316u);  // a folder
        break;
    default:
        break;
    }
    view.addGlow(Vec2{x + 20.0f, y + 8.0f}, 30.0f, withAlpha(screen, 0.14f));
}

// An open suit locker; one in six stands empty with its lamp blinking red.
void drawLocker(const ArtView& view, float x, float y, uint32_t h) {
    fillRect(x + 3.0f, y + 1.0f, 34.0f, 38.0f, 0xFF221B17u);
    fillRect(x + 5.0f, y + 3.0f, 30.0f, 34.0f, 0xFF3D312Au);
    fillRect(x + 5.0f, y + 3.0f, 30.0f, 3.0f, 0xFF63534Au);
    // h % 6 == 0 marks the empty lockers; badge colour uses other bits, chosen independently.
    const bool empty = h % 6u == 0;
    Color lamp = kGreen;
    // The lamp blinks with a 2-second period, red for the first second, with a start offset of 0
    // to 1.9 seconds from h % 20.
    if (empty) lamp = std::fmod(static_cast<float>(h % 20u) * 0.1f + view.clock, 2.0f) < 1.0f ? kRed : scaleColor(kRed, 0.3f);
    fillRect(x + 31.0f, y + 7.0f, 3.0f, 3.0f, lamp);
    // An empty locker shows only a bare hanger and returns before any suit is drawn.
    if (empty) {
        fillRect(x + 12.0f, y + 6.0f, 16.0f, 2.0f, 0xFF87766Bu);
        fillRect(x + 15.0f, y + 8.0f, 2.0f, 6.0f, 0xFF87766Bu);
        fillRect(x + 23.0f, y + 8.0f, 2.0f, 6.0f, 0xFF87766Bu);
        return;
    }
    // The suit is drawn back to front: pack, legs and boots, arms, torso, chest panel with two
    // lights, badge, then the helmet and its visor on top.
    fillRect(x + 11.0f, y + 10.0f, 18.0f, 15.0f, 0xFF9F938Bu);
    fillRect(x + 13.0f, y + 26.0f, 6.0f, 10.0f, kSuit);
    fillRect(x + 21.0f, y + 26.0f, 6.0f, 10.0f, scaleColor(kSuit, 0.9f));
    fillRect(x + 13.0f, y + 33.0f, 6.0f, 3.0f, 0xFF70625Au);
    fillRect(x + 21.0f, y + 33.0f, 6.0f, 3.0f, 0xFF70625Au);
    fillRect(x + 8.0f, y + 14.0f, 5.0f, 12.0f, kSuit);
    fillRect(x + 27.0f, y + 14.0f, 5.0f, 12.0f, scaleColor(kSuit, 0.88f));
    fillRoundedRect(Rect{x + 12.0f, y + 13.0f, 16.0f, 15.0f}, 0.3f, 3, kSuit);
    fillRect(x + 24.0f, y + 13.0f, 4.0f, 15.0f, withAlpha(0xFFBBB0A9u, 0.6f));
    fillRect(x + 16.0f, y + 18.0f, 8.0f, 5.0f, 0xFF50423Au);
    fillRect(x + 17.0f, y + 19.5f, 2.0f, 2.0f, kRed);
    fillRect(x + 21.0f, y + 19.5f, 2.0f, 2.0f, kGreen);
    fillRect(x + 9.0f, y + 15.0f, 3.0f, 3.0f, kBadgeColors[(h >> 4) & 3u]);
    fillCircle(Vec2{x + 20.0f, y + 10.0f}, 6.5f, kSuit);
    fillEllipse(x + 20.0f, y + 10.5f, 4.8f, 3.6f, 0xFF3A9AC9u);
    fillEllipse(x + 19.0f, y + 9.5f, 2.6f, 1.6f, 0xFF8AD5F2u);
    fillCircle(Vec2{x + 18.0f, y + 8.8f}, 0.9f, kWhite);
}

// A low console with a hologram above it; one in three is faulty, dropping out and sparking.
void drawConsole(const ArtView& view, float x, float y, uint32_t h) {
    const float t = view.clock;
    const bool faulty = h % 3u == 0;
    float e = 1.0f;
    // Each faulty console makes a fresh dropout choice every tenth of a second, from hash3 of the
    // truncated 10 × clock. When that noise is above 0.7, the console's brightness falls to a
    // quarter.
    if (faulty && u16(hash3(truncToInt(10.0f * t), static_cast<int32_t>(h % 777u), 5)) > 0.7f) e = 0.25f;
    // A slow pulse at 11 radians a second, phase from h % 10, multiplied by the dropout factor;
    // every translucent part below scales with it.
    const float b = (0.8f + 0.2f * std::sin(static_cast<float>(h % 10u) + 11.0f * t)) * e;
    fillRoundedRect(Rect{x + 6.0f, y + 22.0f, 28.0f, 15.0f}, 0.3f, 3, 0xFF28201Bu);
    fillRect(x + 8.0f, y + 23.0f, 24.0f, 6.0f, 0xFF5F5046u);
    fillRect(x + 8.0f, y + 23.0f, 24.0f, 1.2f, 0xFF8D7A6Eu);
    fillRect(x + 10.0f, y + 31.0f, 4.0f, 2.5f, 0xFF47B5FFu);
    fillRect(x + 16.0f, y + 31.0f, 4.0f, 2.5f, kGreen);
    fillRect(x + 22.0f, y + 31.0f, 8.0f, 2.5f, 0xFF50423Au);
    // The projector lens sits on the console top, with a beam triangle fading from it up to the
    // hologram.
    fillEllipse(x + 20.0f, y + 26.0f, 6.0f, 2.2f, withAlpha(kLampLight, 0.9f * b));
    fillTriangleGradient(Vec2{x + 20.0f, y + 26.0f}, withAlpha(kLampLight, 0.18f * b), Vec2{x + 8.0f, y + 6.0f},
                         withAlpha(kLampLight, 0.0f), Vec2{x + 32.0f, y + 6.0f}, withAlpha(kLampLight, 0.0f));

    const Vec2 holo{x + 20.0f, y + 13.0f};
    const Color line = withAlpha(0xFFFFF48Fu, 0.75f * b);
    // The hologram phase is h % 17 plus 1.4 radians a second. The hologram kind uses hash bits 4
    // and up, separate from the fault choice in h % 3.
    const float p = static_cast<float>(h % 17u) + 1.4f * t;
    switch ((h >> 4) % 3u) {
    case 0:  // a turning globe
        fillCircle(holo, 9.0f, withAlpha(kLampLight, 0.12f * b));
        outlineEllipse(holo, 9.0f, 9.0f, line);
        // Meridian widths follow |cos p| and |sin p|, so as p runs the two ellipses narrow and
        // widen in turn and the globe seems to turn.
        outlineEllipse(holo, 9.0f * std::fabs(std::cos(p)), 9.0f, line);
        outlineEllipse(holo, 9.0f * std::fabs(std::sin(p)), 9.0f, withAlpha(line, 0.45f * b));
        outlineEllipse(holo, 9.0f, 3.0f, line);
        break;
    case 1:  // an orbit with three spokes
        outlineEllipse(holo, 11.0f, 5.0f, line);
        for (int32_t i = 0; i < 3; ++i) {
            // Spokes 120 degrees apart rotate with p and end on the 11 × 5 orbit ellipse.
            const float a = p + kTwoPi * static_cast<float>(i) / 3.0f;
            drawLine(holo, Vec2{holo.x + 11.0f * std::cos(a), holo.y + 5.0f * std::sin(a)}, 1.0f, line);
        }
        fillRect(x + 18.0f, y + 6.0f, 4.0f, 9.0f, withAlpha(kLampLight, 0.4f * b));
        break;
    default:  // a bar chart
        for (int32_t i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            // Each bar swings between 3 and 14 units tall, at its own rate (1.0, 1.3, 1.6, ...),
            // rising from the baseline at y + 20.
            const float g = 3.0f + 11.0f * (0.5f + 0.5f * std::sin((0.3f * fi + 1.0f) * t + 1.7f * fi + static_cast<float>(h % 9u)));
            fillRect(x + 9.0f + 4.6f * fi, y + 20.0f - g, 3.2f, g, withAlpha(kLampLight, 0.45f * b));
        }
        fillRect(x + 8.0f, y + 20.0f, 24.0f, 1.0f, line);
        break;
    }
    // The scan line moves down 20 units a second and wraps every 18 units, from y + 4 to y + 22.
    fillRect(x + 9.0f, y + 4.0f + std::fmod(static_cast<float>(h % 30u) + 20.0f * t, 18.0f), 22.0f, 1.0f,
             withAlpha(kWhite, 0.15f * b));
    view.addGlow(holo, 36.0f, withAlpha(kLampLight, 0.22f * b));
    // Faulty consoles also register a spark spot at the lens.
    if (faulty) view.addSparkSpot(Vec2{x + 20.0f, y + 25.0f});
}

void drawPlanter(const ArtView& view, float x, float y, uint32_t h) {
    fillRect(x + 2.0f, y + 6.0f, 36.0f, 31.0f, 0xFF2B231Eu);
    fillRect(x + 4.0f, y + 9.0f, 32.0f, 20.0f, 0xFF1E2A1Cu);
    fillRect(x + 2.0f, y + 29.0f, 36.0f, 8.0f, 0xFF41352Eu);
    fillRect(x + 2.0f, y + 29.0f, 36.0f, 1.2f, 0xFF6F6056u);
    // One to four indicator lights are lit, from h & 3.
    const uint32_t lights = (h & 3u) + 1u;
    for (uint32_t i = 0; i < 4; ++i)
        fillRect(x + 6.0f + 4.0f * static_cast<float>(i), y + 32.0f, 2.5f, 2.5f, i < lights ? kGreen : 0xFF28201Bu);
    fillRect(x + 24.0f, y + 32.0f, 10.0f, 2.5f, withAlpha(0xFFFFA85Cu, 0.7f));
    // The whole grid of plants sways sideways by up to 0.8 units, with a phase from h % 9.
    const float sway = 0.8f * std::sin(static_cast<float>(h % 9u) + 1.2f * view.clock);
    for (uint32_t j = 0; j < 2; ++j) {
        const float py = y + 15.0f + 9.0f * static_cast<float>(j);
        for (uint32_t k = 0; k < 3; ++k) {
            const float px = x + 10.0f + 10.0f * static_cast<float>(k) + sway;
            // Each plant's radius is 3.6, 4.4 or 5.2, from hash bits chosen by its row and column.
            const float r = 3.6f + 0.8f * static_cast<float>((h >> (3 * j + k)) % 3u);
            fillCircle(Vec2{px - 2.0f, py + 1.0f}, r, 0xFF448A2Eu);
            fillCircle(Vec2{px + 2.0f, py + 0.5f}, r, 0xFF57A83Fu);
            fillCircle(Vec2{px, py - 1.5f}, 0.85f * r, 0xFF6EC45Cu);
            fillCircle(Vec2{px - 0.5f, py - 2.5f}, 0.35f * r, withAlpha(kGrowLight, 0.35f));
        }
    }
    // The grow lamp is drawn after the plants so it covers their tops, then a faint tint and a
    // diagonal glint go over the soil bed.
    fillRect(x + 3.0f, y + 5.0f, 34.0f, 4.0f, 0xFF41352Eu);
    fillRect(x + 4.0f, y + 6.0f, 32.0f, 2.0f, kGrowLight);
    fillRect(x + 4.0f, y + 9.0f, 32.0f, 20.0f, withAlpha(0xFFFFE8BFu, 0.06f));
    drawLine(Vec2{x + 8.0f, y + 27.0f}, Vec2{x + 16.0f, y + 11.0f}, 1.2f, withAlpha(kWhite, 0.14f));
    view.addGlow(Vec2{x + 20.0f, y + 12.0f}, 32.0f, withAlpha(kGrowLight, 0.16f));
}

}  // namespace

void StationArt::drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
    // Props are drawn in their own tile from its top-left corner. The hash picks each prop's
    // variant and animation phase.
    const float x = tileX(prop.col);
    const float y = tileX(prop.row);
    switch (prop.kind) {
    case Crate:
        drawCrate(x, y, propHash);
        break;
    case Desk:
        drawDesk(view, x, y, propHash);
        break;
    case Locker:
        drawLocker(view, x, y, propHash);
        break;
    case Console:
        drawConsole(view, x, y, propHash);
        break;
    default:  // planters, and any kind this theme was not made for
        drawPlanter(view, x, y, propHash);
        break;
    }
}

}  // namespace art
