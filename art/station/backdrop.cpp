// Open space around the station, drawn under the tiles in world units: nebulae, three layers of
// stars, a planet with a moon, the distant battle, the space lanes, the passing craft and the
// fixtures on the outer walls. Layers further away follow the camera more closely (a small
// parallax), so they seem to lie deeper. Nothing here draws from the generator: the backdrop of a
// level looks the same every time.
#include <cmath>
#include <cstdint>

#include "art/station/station_art_class.h"
#include "world/art_noise.h"

namespace art {

using namespace station;

namespace {

// Draws the layers under the tiles in the order drawUnderlay calls them, each painting over the
// ones before it. Every random choice is a hash3 of a grid cell or of the level, salted from the
// map seed, so a star or a nebula belongs to its cell and stays with it as the view moves. The
// star and nebula grids are shifted by (1 - parallax) times the camera, while the planet, moon and
// battle are placed with anchored. Each additive section sets BlendMode::Additive and calls
// resetBlendMode before the function returns or moves on.
constexpr Color kNebulaColors[5] = {0xFFDF3D6Au, 0xFFB0781Eu, 0xFF7E32A8u, 0xFFC8522Du, 0xFF8C8C16u};
constexpr Color kStarColors[8] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFE8DCu, 0xFFFFD4BFu,
                                  0xFFC4E6FFu, 0xFFF6FFC8u, 0xFFFFFFFFu, 0xFFCCD2FFu};
// Base, lit side, clouds or bands, atmosphere, city lights (drawn only for the first).
constexpr Color kPlanetPalettes[3][5] = {
    {0xFF50280Eu, 0xFFC07C3Cu, 0xFFFFEBDDu, 0xFFFFC36Fu, 0xFF70C8FFu},
    {0xFF16263Eu, 0xFF4E83B8u, 0xFF90C6E8u, 0xFF70B0FFu, 0xFF3D8AFFu},
    {0xFF403816u, 0xFFACAF6Au, 0xFFECF4C8u, 0xFFE8F58Fu, 0xFFE8F58Fu},
};

// One layer of the star grid. parallax is the share of the camera's motion the grid loses,
// cellSize the grid spacing in world units, percent the chance out of 100 that a cell holds a
// star, size the side of its square, brightness a factor on its alpha. salt is XORed into the map
// seed so the layers hash apart.
struct StarLayer {
    float parallax;
    float cellSize;
    int32_t percent;
    float size;
    float brightness;
    uint32_t salt;
};
// Cell size, star size and brightness grow with parallax. Only the last layer's size reaches the
// 2.0 that drawStarLayer needs for flares.
constexpr StarLayer kStarLayers[3] = {
    {0.03f, 30.0f, 55, 1.1f, 0.6f, 0x51u},
    {0.08f, 64.0f, 50, 1.5f, 0.75f, 0x52u},
    {0.18f, 140.0f, 45, 2.1f, 0.95f, 0x53u},
};

// Other planet numbers follow this value: 672400 is its square, the glow's 951.2 is 1.16 times it,
// and the rim arcs from 815 to 821.5 straddle it. Changing it means changing those too.
constexpr float kPlanetRadius = 820.0f;

// The planet's detail numbers: a fraction from the hash of (i, n) under the planet's own hash.
float planetDetail(int32_t i, int32_t n, uint32_t planetHash) {
    // Keeps the low 16 bits and divides by 65535, so the result spans 0 to 1 inclusive; 0xFFFF
    // gives exactly 1.
    return static_cast<float>(hash3(i, n, static_cast<int32_t>(planetHash)) & 0xFFFFu) / 65535.0f;
}

}  // namespace

// Moves the camera point toward the level centre by the parallax fraction, then adds offset.
// Parallax 0 pins the point to the screen and 1 pins it to the world. With camera x 1000, centre x
// 0 and parallax 0.05, x is 950 plus the offset, so it moves 0.95 units per camera unit.
Vec2 StationArt::anchored(const ArtView& view, float parallax, Vec2 offset) const {
    const Vec2 cam = view.cameraPosition;
    return Vec2{cam.x + parallax * (levelCentre.x - cam.x) + offset.x, cam.y + parallax * (levelCentre.y - cam.y) + offset.y};
}

// Fixtures are culled here with a 260-unit margin; craft are culled inside drawCraft.
void StationArt::drawUnderlay(const ArtView& view) {
    drawNebulae(view);
    const VisibleArea& a = view.area;
    const Rect visible{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    for (const StarLayer& layer : kStarLayers)
        drawStarLayer(view, visible, layer.parallax, layer.cellSize, layer.percent, layer.size, layer.brightness,
                      view.map->seed ^ layer.salt);
    drawPlanetAndMoon(view);
    drawDistantBattle(view);
    drawSpaceLanes(view);
    for (const Craft& c : craft) drawCraft(view, c);
    for (const Fixture& f : fixtures)
        if (nearView(view, Vec2{f.x, f.y}, 260.0f)) drawFixture(view, f);
}

void StationArt::drawStarLayer(const ArtView& view, const Rect& rect, float parallax, float cellSize, int32_t percent,
                               float size, float brightness, uint32_t seed) {
    const float ox = (1.0f - parallax) * view.cameraPosition.x;
    const float oy = (1.0f - parallax) * view.cameraPosition.y;
    // In 64 bits: the grid numbers are held within the int32 range, and the loop must not wrap.
    const int64_t col0 = floorToInt((rect.x - ox) / cellSize);
    const int64_t col1 = floorToInt((rect.x + rect.w - ox) / cellSize);
    const int64_t row0 = floorToInt((rect.y - oy) / cellSize);
    const int64_t row1 = floorToInt((rect.y + rect.h - oy) / cellSize);
    const float right = rect.x + rect.w;
    const float bottom = rect.y + rect.h;
    for (int64_t row = row0; row <= row1; ++row) {
        for (int64_t col = col0; col <= col1; ++col) {
            const uint32_t h = hash3(static_cast<int32_t>(col), static_cast<int32_t>(row), static_cast<int32_t>(seed));
            // A cell keeps a star when h mod 100 is below percent: with 55, the values 0 to 54
            // keep it.
            if (h % 100u >= static_cast<uint32_t>(percent)) continue;
            // Bits 8 to 15 and 16 to 23 place the star inside its cell in steps of 1/256 of a
            // cell; the grid offset then returns it to world units.
            const float sx = (static_cast<float>((h >> 8) & 255u) / 256.0f + static_cast<float>(col)) * cellSize + ox;
            const float sy = (static_cast<float>((h >> 16) & 255u) / 256.0f + static_cast<float>(row)) * cellSize + oy;
            // Half-open, so neighbouring rectangles (the pit tiles) share no star and miss none.
            if (!(rect.x <= sx && sx < right && rect.y <= sy && sy < bottom)) continue;
            // Bits 24 to 27 give 0 to 15, mapped to 0.3 to 1.0 of the layer's brightness.
            float alpha = (static_cast<float>((h >> 24) & 15u) * 0.7f / 15.0f + 0.3f) * brightness;
            // One star in four twinkles, the ones with bits 28 and 29 clear. Bits 5 and 6 pick a
            // rate from 1.3 to 4.3, h mod 97 sets a phase, and the factor swings between 0 and 1.
            if ((h & 0x30000000u) == 0)
                alpha *= 0.5f + 0.5f * std::sin((static_cast<float>((h >> 5) & 3u) + 1.3f) * view.clock +
                                                static_cast<float>(h % 97u));
            // One star in eight, with bits 4 to 6 clear, is bright and drawn 1.7 times larger.
            const bool bright = (h & 0x70u) == 0;
            const float d = bright ? size * 1.7f : size;
            const Color c = kStarColors[(h >> 12) & 7u];
            fillRect(sx - d / 2.0f, sy - d / 2.0f, d, d, withAlpha(c, alpha));
            // Two thin bars, five star-widths long, cross at the star at 0.45 of its alpha.
            if (size >= 2.0f && bright) {
                const Color flare = withAlpha(c, alpha * 0.45f);
                fillRect(sx - 2.5f * d, sy - 0.4f, 5.0f * d, 0.8f, flare);
                fillRect(sx - 0.4f, sy - 2.5f * d, 0.8f, 5.0f * d, flare);
            }
        }
    }
}

// Puts two additive glows in two of every three cells of a 1300-unit grid. The grid keeps 0.98 of
// the camera's motion, so the nebulae barely drift on screen.
void StationArt::drawNebulae(const ArtView& view) const {
    constexpr float kCell = 1300.0f;
    constexpr float kReach = 900.0f;  // past the view, for the glows' radius
    const float ox = 0.98f * view.cameraPosition.x;
    const float oy = 0.98f * view.cameraPosition.y;
    const float left = view.area.x0 - ox;
    const float top = view.area.y0 - oy;
    const float right = view.area.x1 - ox;
    const float bottom = view.area.y1 - oy;
    // The cell range is widened by kReach on every side, so glows centred outside the view can
    // still reach into it.
    const int64_t col0 = floorToInt((left - kReach) / kCell);
    const int64_t col1 = floorToInt((right + kReach) / kCell);
    const int64_t row0 = floorToInt((top - kReach) / kCell);
    const int64_t row1 = floorToInt((bottom + kReach) / kCell);
    const uint32_t seed = view.map->seed ^ 0x4EBu;
    setBlendMode(BlendMode::Additive);
    for (int64_t row = row0; row <= row1; ++row) {
        for (int64_t col = col0; col <= col1; ++col) {
            const uint32_t h = hash3(static_cast<int32_t>(col), static_cast<int32_t>(row), static_cast<int32_t>(seed));
            if (h % 3u == 0) continue;
            const Vec2 c{(static_cast<float>((h >> 4) & 255u) / 256.0f + static_cast<float>(col)) * kCell + ox,
                         (static_cast<float>((h >> 12) & 255u) / 256.0f + static_cast<float>(row)) * kCell + oy};
            // The main glow's radius runs from 650 to 1130 in steps of 120. A smaller companion
            // sits at a fixed offset, and additive blending lets overlapping glows brighten each
            // other.
            drawGlow(c, static_cast<float>((h >> 24) % 5u) * 120.0f + 650.0f, withAlpha(kNebulaColors[(h >> 20) % 5u], 0.1f));
            drawGlow(vadd(c, Vec2{220.0f, -140.0f}), 380.0f, withAlpha(kNebulaColors[(h >> 23) % 5u], 0.07f));
        }
    }
    resetBlendMode();
}

// Each disc's centre moves d along the light and its radius shrinks by d, so every disc touches
// the rim at the point facing the light. The highlights pile up there and thin toward the far
// side; the shadow discs do the same from the opposite rim. At radius 34, the last highlight disc
// has radius about 13.8.
void StationArt::drawShadedSphere(Vec2 centre, float radius, Color base, Color lit, float shadowAlpha, int32_t segments) {
    // Sunlight from the upper left.
    const Vec2 light = normalizeVec2(Vec2{-0.75f, -0.66f});
    fillPie(centre, radius, 0.0f, 360.0f, segments, base);
    const Color highlight = withAlpha(lit, 0.14f);
    for (int32_t i = 1; i <= 7; ++i) {
        const float d = static_cast<float>(i) * 0.085f * radius;
        fillPie(vadd(centre, vscale(light, d)), radius - d, 0.0f, 360.0f, segments, highlight);
    }
    const Color shadow = withAlpha(kBlack, shadowAlpha);
    for (int32_t j = 1; j <= 6; ++j) {
        const float d = static_cast<float>(j) * 0.11f * radius;
        fillPie(vsub(centre, vscale(light, d)), radius - d, 0.0f, 360.0f, segments, shadow);
    }
}

void StationArt::drawPlanetAndMoon(const ArtView& view) const {
    const TileMap& map = *view.map;
    // drawDistantBattle takes this same hash, with the same inputs, to pick its side, which puts
    // the battle on the moon's side. The two must stay equal to keep that.
    const uint32_t a2 = hash3(map.level, 7, static_cast<int32_t>(map.seed ^ 0x9Au));
    // The planet and the moon sit on opposite sides, picked per level.
    const float s = (a2 & 0x10u) != 0 ? -1.0f : 1.0f;
    const float clock = view.clock;

    const Vec2 moon = anchored(view, 0.05f, Vec2{-520.0f * s, -250.0f});
    if (nearView(view, moon, 60.0f)) {
        drawShadedSphere(moon, 34.0f, 0xFF68615Eu, 0xFFDCD8D6u, 0.2f, 36);
        for (int32_t i = 0; i < 5; ++i) {
            const float fi = static_cast<float>(i);
            const float angle = 2.3f * fi + 0.4f;
            const float reach = 4.0f * fi + 8.0f;
            fillCircle(Vec2{moon.x + std::cos(angle) * reach, moon.y + std::sin(angle) * reach},
                       static_cast<float>(i % 3) + 3.0f, withAlpha(0xFF36302Eu, 0.35f));
        }
    }

    const Vec2 p = anchored(view, 0.03f, Vec2{540.0f * s, 700.0f});
    if (!nearView(view, p, 880.0f)) return;
    const uint32_t palette = a2 % 3u;
    const Color* q = kPlanetPalettes[palette];
    constexpr float r = kPlanetRadius;

    setBlendMode(BlendMode::Additive);
    drawGlow(p, 951.2f, withAlpha(q[3], 0.9f));
    resetBlendMode();
    fillPie(p, r, 0.0f, 360.0f, 128, q[0]);

    // Thirteen rows at offsets v from -0.97 to about -0.10 of the radius, each jittered by up to
    // 0.03 of it.
    for (int32_t i = 0; i <= 12; ++i) {
        const float fi = static_cast<float>(i);
        const float v = (0.03f * planetDetail(i, 1, a2) + 0.07f * fi - 0.97f) * r;
        // Half the disc's chord at height v, times 0.97; fmax stops a negative root. At v = -410
        // the chord's half is about 710, so halfWidth is about 689.
        const float halfWidth = 0.97f * std::sqrt(std::fmax(672400.0f - v * v, 0.0f));
        float halfHeight = (0.022f * planetDetail(i, 2, a2) + 0.012f) * r;
        if (palette == 1) {
            // A banded giant: one band a row.
            const Color c = (i & 1) != 0 ? scaleColor(q[0], 0.6f) : q[2];
            fillEllipse(p.x, p.y + v, halfWidth, halfHeight, withAlpha(c, 0.12f * planetDetail(i, 3, a2) + 0.22f));
            continue;
        }
        halfHeight *= 0.6f;
        for (int32_t j = 0; j <= 2; ++j) {
            const float fj = static_cast<float>(j);
            // A streak's half-length is 0.2 to 0.5 of halfWidth. Its centre stays within halfWidth
            // - e of the middle, so, apart from the 4-unit sway, the streak fits inside the chord.
            const float e = (0.3f * planetDetail(i, j + 7, a2) + 0.2f) * halfWidth;
            const float thickness = (0.006f * planetDetail(i, j + 5, a2) + 0.004f) * r;
            // The streaks drift slowly with the clock.
            const float x = p.x + (2.0f * planetDetail(i, j + 11, a2) - 1.0f) * (halfWidth - e) +
                            4.0f * std::sin(fi + fj + 0.01f * clock);
            const float y = p.y + v + (fj - 1.0f) * halfHeight;
            fillEllipse(x, y, e, thickness, withAlpha(q[2], 0.14f * planetDetail(i, j + 3, a2) + 0.1f));
        }
    }

    // The base has zero alpha, so only the highlights and shadows go over the bands already drawn.
    drawShadedSphere(p, r, withAlpha(q[0], 0.0f), q[1], 0.15f, 128);

    if (palette == 0) {
        // City lights on the night side, toward the lower right.
        for (int32_t i = 0; i < 40; ++i) {
            const float angle = (planetDetail(i, 4, a2) - 0.5f) * 1.6f + kPi / 4.0f;
            const float reach = (0.42f * planetDetail(i, 5, a2) + 0.55f) * r;
            fillRect(p.x + std::cos(angle) * reach, p.y + std::sin(angle) * reach, 2.0f, 2.0f,
                     withAlpha(q[4], 0.3f * planetDetail(i, 6, a2) + 0.35f));
        }
    }

    setBlendMode(BlendMode::Additive);
    const Color rim = withAlpha(q[3], 0.45f);
    // Ten 16-degree arcs cover 150 to 310 degrees as a 6.5-unit band around the radius, added over
    // the disc.
    for (int32_t i = 0; i < 10; ++i) {
        const float start = 150.0f + 16.0f * static_cast<float>(i);
        fillArc(p, 815.0f, 821.5f, start, start + 16.0f, rim);
    }
    resetBlendMode();
}

}  // namespace art
