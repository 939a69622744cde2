// The lab's walls seen from above: the top surface with lit and shaded edges, pipes along the outer
// walls, recessed panels (or the pulsing sigil beside the secret room) on the inner ones, and for
// a wall with open ground below it, its front face with a brick course and a fixture.
#include <cmath>

#include "art/lab/lab_art_class.h"
#include "render/font.h"

namespace art {

namespace {

// Open: ground a player can see into (floor, pit, slow ground); void: nothing, or outside the map.
bool isOpen(const TileMap& map, int32_t col, int32_t row) {
    // Anything that is neither void nor wall counts as open, so a new tile kind is open unless it
    // is excluded here.
    const TileKind k = map.tileAt(col, row);
    return k != TileVoid && k != TileWall;
}

bool isVoid(const TileMap& map, int32_t col, int32_t row) { return map.tileAt(col, row) == TileVoid; }

}  // namespace

// Outer walls are in-map wall tiles with a void tile among any of their eight neighbours,
// diagonals included; drawWall gives them pipes and gives the other walls panels.
bool LabArt::isEdgeWall(const TileMap& map, int32_t col, int32_t row) {
    // Cells off the map are never edge walls, so drawWallPipes never runs a pipe toward them.
    if (!map.inside(col, row) || map.tileAt(col, row) != TileWall) return false;
    for (int32_t dr = -1; dr <= 1; ++dr)
        for (int32_t dc = -1; dc <= 1; ++dc)
            if ((dc != 0 || dr != 0) && isVoid(map, col + dc, row + dr)) return true;
    return false;
}

// Order matters: the top, marks and edge shading come first, then pipes or a panel, then the front
// face last, over the cell's lower 15 units.
void LabArt::drawWall(const ArtView& view, int32_t col, int32_t row) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const int32_t seed = static_cast<int32_t>(map.seed);
    // One hash e feeds this wall's marks and, through different bits and moduli, its pipe fittings
    // and its face fixture; changing it re-rolls all of them.
    const uint32_t e = hashFinalize32(hash3(col, row, seed ^ 0x3a11));
    const bool edge = isEdgeWall(map, col, row);
    const uint32_t n = hash3(col, row, seed ^ 0x77);
    // Outer walls take a different base tone; each wall's brightness is 0.93 plus a hashed amount
    // scaled by 0.1.
    const Color top = scaleColor(edge ? 0xff545b57u : 0xff54564eu, low16Unit(n) * 0.1f + 0.93f);
    fillRect(x, y, 40.0f, 40.0f, top);

    // Residue 0 of 5 cracks the top and residue 1 stains it; the other three leave it bare.
    if (e % 5u == 0) {
        drawLine(Vec2{x + 4.0f, y + 30.0f}, Vec2{x + 15.0f, y + 24.0f}, 1.2f, withAlpha(kBlack, 0.3f));
        drawLine(Vec2{x + 15.0f, y + 24.0f}, Vec2{x + 21.0f, y + 33.0f}, 1.0f, withAlpha(kBlack, 0.25f));
    } else if (e % 5u == 1) {
        fillCircle(Vec2{x + 28.0f, y + 28.0f}, 7.0f, withAlpha(kBlack, 0.1f));
    }

    // Light falls from the upper left: the top rim gets the brightest highlight, the left 1.14,
    // and the right is shaded at 0.78; there is no bottom rim, since a face covers that side.
    if (isOpen(map, col, row - 1)) fillRect(x, y, 40.0f, 3.0f, scaleColor(top, 1.28f));
    if (isOpen(map, col - 1, row)) fillRect(x, y, 2.0f, 40.0f, scaleColor(top, 1.14f));
    if (isOpen(map, col + 1, row)) fillRect(x + 38.0f, y, 2.0f, 40.0f, scaleColor(top, 0.78f));

    const Color dark = scaleColor(top, 0.55f);
    // A side cannot be both open and void, so these dark strips never overlap a highlight on the
    // same side.
    if (isVoid(map, col, row - 1)) fillRect(x, y, 40.0f, 2.0f, dark);
    if (isVoid(map, col, row + 1)) fillRect(x, y + 38.0f, 40.0f, 2.0f, dark);
    if (isVoid(map, col - 1, row)) fillRect(x, y, 2.0f, 40.0f, dark);
    if (isVoid(map, col + 1, row)) fillRect(x + 38.0f, y, 2.0f, 40.0f, dark);

    const bool openBelow = isOpen(map, col, row + 1);
    if (edge) {
        drawWallPipes(view, col, row, e);
    } else {
        // The first room found below, above, right or left wins; a negative value means none.
        int32_t room = -1;
        constexpr int32_t kLook[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // below, above, right, left
        for (int32_t k = 0; k < 4 && room < 0; ++k) room = view.roomAt(col + kLook[k][0], row + kLook[k][1]);
        // Raised to y + 13 when a front face will cover the cell from y + 25.
        const float f = openBelow ? y + 13.0f : y + 20.0f;
        if (room >= 0 && map.rooms[static_cast<size_t>(room)].kind == RoomSecret) {
            const Vec2 k{x + 20.0f, f};
            // The phase is shifted by col, so neighbouring sigils along a row pulse out of step.
            const float pulse = 0.5f * std::sin(2.0f * view.clock + static_cast<float>(col)) + 0.5f;
            fillCircle(k, 11.0f, 0xff28181eu);
            strokeCircle(k, 9.0f, 2.0f, 0xff6a4854u);
            fillPolygon(k, 4, 6.0f, 0.6f * view.clock, lerpColor(0xffa03a6au, 0xffffc0e0u, pulse));
            view.addGlow(k, 34.0f, withAlpha(0xffff6cb5u, 0.15f * pulse + 0.25f));
        } else {
            // A recessed panel: a darker outline with a brighter lip along its top.
            strokeRect(Rect{x + 7.0f, f - 8.0f, 26.0f, 16.0f}, 1.5f, scaleColor(top, 0.75f));
            fillRect(x + 9.0f, f - 6.0f, 22.0f, 2.0f, scaleColor(top, 1.12f));
            // One inner wall in three gets a stripe band across its top; at 36 by 4, the band
            // holds stripes at offsets 1, 10, 19 and 28.
            if (e % 3u == 0) drawHazardStripes(x + 2.0f, y + 2.0f, 36.0f, 4.0f, 0.45f);
        }
    }
    if (openBelow) drawWallFace(view, col, row, e, top);
}

void LabArt::drawWallPipes(const ArtView& view, int32_t col, int32_t row, uint32_t e) {
    const TileMap& map = *view.map;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    const float cx = x + 20.0f;
    const float cy = y + 12.0f;
    const bool up = isEdgeWall(map, col, row - 1);
    const bool down = isEdgeWall(map, col, row + 1);
    const bool left = isEdgeWall(map, col - 1, row);
    const bool right = isEdgeWall(map, col + 1, row);
    // A run joins the pipes of the neighbouring outer walls: across the whole cell toward an outer
    // wall, 3 units past the centre on a side without one. A wall with no outer neighbour on
    // either side of an axis has no run along it, and so no pipe, shadow or clamp there.
    const bool across = left || right;
    const bool along = up || down;
    const float hx0 = left ? x : cx - 3.0f;
    const float hx1 = right ? x + 40.0f : cx + 3.0f;
    const float vy0 = up ? y : cy - 3.0f;
    const float vy1 = down ? y + 40.0f : cy + 3.0f;

    const Color shadow = withAlpha(kBlack, 0.3f);
    // Shadows are offset 2 units right or down and drawn before the pipes, so the pipes cover
    // their near edge.
    if (across) fillRect(hx0, cy + 2.0f, hx1 - hx0, 5.0f, shadow);
    if (along) fillRect(cx + 2.0f, vy0, 5.0f, vy1 - vy0, shadow);
    constexpr Color kPipeDark = 0xff2e322bu;
    constexpr Color kPipe = 0xff606a5bu;
    constexpr Color kPipeShine = 0xff8e9c8au;
    if (across) {
        // Each run is three layered strips: a 6-unit dark casing, a 4-unit body and a thin shine
        // along its upper or left edge.
        fillRect(hx0, cy - 3.0f, hx1 - hx0, 6.0f, kPipeDark);
        fillRect(hx0, cy - 2.0f, hx1 - hx0, 4.0f, kPipe);
        fillRect(hx0, cy - 2.0f, hx1 - hx0, 1.2f, kPipeShine);
    }
    if (along) {
        fillRect(cx - 3.0f, vy0, 6.0f, vy1 - vy0, kPipeDark);
        fillRect(cx - 2.0f, vy0, 4.0f, vy1 - vy0, kPipe);
        fillRect(cx - 2.0f, vy0, 1.2f, vy1 - vy0, kPipeShine);
    }
    // Clamps sit near the cell's left and bottom sides, so they are drawn only where a run passes.
    if (wrapMod(col + row, 3) == 0) {
        const Color clamp = scaleColor(kPipe, 0.8f);
        if (left) fillRect(x + 6.0f, cy - 4.5f, 3.0f, 9.0f, clamp);
        if (down) fillRect(cx - 4.5f, y + 28.0f, 9.0f, 3.0f, clamp);
    }

    // Residues 0, 1 and 2 of 13 add a fitting at the pipe crossing; the other ten add nothing.
    switch (e % 13u) {
    case 0: {  // a valve wheel
        constexpr Color kWheel = 0xff2a3a9au;
        fillCircle(Vec2{cx, cy}, 5.5f, kPipeDark);
        strokeCircle(Vec2{cx, cy}, 4.5f, 1.6f, kWheel);
        drawLine(Vec2{cx - 3.5f, cy - 3.5f}, Vec2{cx + 3.5f, cy + 3.5f}, 1.2f, kWheel);
        drawLine(Vec2{cx - 3.5f, cy + 3.5f}, Vec2{cx + 3.5f, cy - 3.5f}, 1.2f, kWheel);
        break;
    }
    case 1: {  // a junction box with a blinking lamp
        fillRect(cx - 6.0f, cy - 5.0f, 12.0f, 10.0f, 0xff2a2823u);
        fillRect(cx - 5.0f, cy - 4.0f, 10.0f, 8.0f, 0xff454840u);
        // Bit 7 picks the lamp colour; when bits 5 and 6 are both clear the lamp stays dim, and
        // otherwise it is lit for half of each 1/0.7-unit cycle from a hashed phase.
        const Color lamp = (e & 0x80u) ? 0xff3d4affu : 0xff2eb0ffu;
        const bool lit = (e & 0x60u) != 0 && std::fmod(byteUnit(e, 8) + 0.7f * view.clock, 1.0f) < 0.5f;
        fillCircle(Vec2{cx, cy}, 1.8f, lit ? lamp : scaleColor(lamp, 0.25f));
        if (lit) view.addGlow(Vec2{cx, cy}, 18.0f, withAlpha(lamp, 0.3f));
        break;
    }
    case 2:  // rust where water ran along a pipe
        // A wall with no run gets no rust; a horizontal run takes precedence over a vertical one.
        if (across || along)
            fillCircle(across ? Vec2{cx, cy + 1.0f} : Vec2{cx + 0.5f, cy}, 3.5f, withAlpha(0xff24427au, 0.6f));
        break;
    default:
        break;
    }
}

// The face is a 15-unit band at the bottom of the cell, starting at row * tile + 25.
void LabArt::drawWallFace(const ArtView& view, int32_t col, int32_t row, uint32_t e, Color top) {
    const float x = static_cast<float>(col) * kTileSizeF;
    const float fy = static_cast<float>(row) * kTileSizeF + 25.0f;
    const float time = view.clock;
    const Color face = scaleColor(0xff4e534au, byteUnit(e, 20) * 0.12f + 0.92f);
    constexpr Color kMortar = 0xff252722u;
    fillRect(x, fy, 40.0f, 15.0f, face);
    // Two 7.5-unit brick courses, with joints at 10 and 30 in the upper course and at 0 and 20 in
    // the lower, form a running bond.
    fillRect(x, fy + 7.5f, 40.0f, 1.0f, kMortar);
    for (int32_t i = 0; i < 2; ++i) {
        fillRect(x + 10.0f + 20.0f * static_cast<float>(i), fy, 1.0f, 7.5f, kMortar);
        fillRect(x + 20.0f * static_cast<float>(i), fy + 7.5f, 1.0f, 7.5f, kMortar);
    }
    // Residue 3 of 7 blacks out one lower-course brick, the left or the right one by bit 3.
    if (e % 7u == 3) fillRect(x + 1.0f + 20.0f * static_cast<float>((e >> 3) & 1u), fy + 8.5f, 9.0f, 6.5f, 0xff1a1c19u);
    fillRect(x, fy, 40.0f, 2.0f, scaleColor(top, 0.7f));
    fillRectGradientV(x, fy + 9.0f, 40.0f, 6.0f, withAlpha(0xff1d272bu, 0.0f), withAlpha(0xff1d272bu, 0.7f));

    // Fixtures by residue: 0..2 strip lamp, 3 plate, 4 broken panel, 5 vent, 6 gauge, 7 leak, 8
    // lettering; 9..14, six of fifteen, leave the face plain.
    const uint32_t fixture = (e / 64u) % 15u;
    // Bit 12 suppresses the panel's spark and the vent's steam, and switches the lettering.
    const bool alt = (e & 0x1000u) != 0;
    const Vec2 p{x + 20.0f, fy + 7.5f};
    switch (fixture) {
    case 0:
    case 1:
    case 2: {  // a strip lamp: some dead, some failing
        const uint32_t lampState = e >> 11;
        // lampState % 7 == 1 leaves the lamp dark, otherwise % 3 == 0 makes it flicker; the spark
        // depends on % 3 alone, so a dark lamp with state 15 still sparks.
        const float bright = lampState % 7u == 1 ? 0.0f : lampState % 3u == 0 ? lampFlicker(time, e) : 1.0f;
        fillRect(x + 5.0f, fy + 3.0f, 30.0f, 6.0f, 0xff1c1e1au);
        fillRect(x + 6.0f, fy + 4.5f, 28.0f, 3.0f, lerpColor(0xff60645cu, 0xffeeffd8u, bright));
        // The large glow sits at fy + 23.5, past the cell's bottom, lighting the floor below.
        if (bright > 0.5f) {
            view.addGlow(Vec2{x + 20.0f, fy + 23.5f}, 64.0f, withAlpha(0xffeeffd8u, 0.15f));
            view.addGlow(Vec2{x + 20.0f, fy + 6.5f}, 20.0f, withAlpha(0xffeeffd8u, 0.3f));
        }
        if (lampState % 3u == 0) view.addSparkSpot(p);
        break;
    }
    case 3: {  // a warning plate
        constexpr Color kPlate = 0xff2a96b8u;
        constexpr Color kInk = 0xff0f1415u;
        fillRect(x + 13.0f, fy + 1.5f, 14.0f, 12.0f, 0xff161a1au);
        fillRect(x + 14.0f, fy + 2.5f, 12.0f, 10.0f, kPlate);
        // (e >> 12) % 3 chooses radiation, biohazard, or a triangle with an exclamation mark cut
        // in plate colour.
        switch ((e >> 12) % 3u) {
        case 0:
            drawRadiationSymbol(p, 4.2f, kInk, kPlate);
            break;
        case 1:
            drawBiohazardSymbol(p, 4.2f, kInk, kPlate);
            break;
        default:
            fillTriangle(Vec2{x + 20.0f, fy + 3.5f}, Vec2{x + 15.5f, fy + 11.5f}, Vec2{x + 24.5f, fy + 11.5f}, kInk);
            fillRect(x + 19.4f, fy + 6.0f, 1.2f, 3.0f, kPlate);
            fillRect(x + 19.4f, fy + 9.8f, 1.2f, 1.0f, kPlate);
            break;
        }
        break;
    }
    case 4: {  // a broken panel with live wires
        fillRect(x + 10.0f, fy + 2.0f, 17.0f, 10.0f, 0xff0d0e0cu);
        fillTriangle(Vec2{x + 10.0f, fy + 2.0f}, Vec2{x + 15.0f, fy + 2.0f}, Vec2{x + 10.0f, fy + 6.0f}, face);
        fillTriangle(Vec2{x + 27.0f, fy + 12.0f}, Vec2{x + 22.0f, fy + 12.0f}, Vec2{x + 27.0f, fy + 8.0f}, face);
        constexpr Color kWires[3] = {0xff2a3a9au, 0xff2a9ab8u, 0xff9a5a2au};
        for (int32_t j = 0; j < 3; ++j) {
            const float fj = static_cast<float>(j);
            const Vec2 a{x + 13.0f + 4.5f * fj, fy + 4.0f};
            // The wire ends swing with the clock and hang progressively lower, at 15, 17 and 19
            // units below fy.
            const Vec2 z{x + 12.0f + 5.5f * fj + 1.2f * std::sin(1.7f * fj + 1.1f * time), fy + 15.0f + 2.0f * fj};
            const Vec2 bend{(a.x + z.x) * 0.5f + 1.5f, (a.y + z.y) * 0.5f};
            drawLine(a, bend, 1.2f, kWires[j]);
            drawLine(bend, z, 1.2f, kWires[j]);
        }
        if (!alt) view.addSparkSpot(Vec2{x + 18.0f, fy + 14.0f});
        break;
    }
    case 5:  // a vent
        fillRect(x + 12.0f, fy + 3.0f, 16.0f, 9.0f, 0xff1c1e1au);
        for (int32_t j = 0; j < 3; ++j) fillRect(x + 13.0f, fy + 4.5f + 2.6f * static_cast<float>(j), 14.0f, 1.2f, 0xff51564du);
        if (!alt) view.addSteamVent(Vec2{x + 20.0f, fy + 6.0f});
        break;
    case 6: {  // a gauge stuck where it failed
        fillCircle(p, 5.8f, 0xff1b1d1au);
        fillCircle(p, 4.6f, 0xff8ea4a8u);
        // The needle angles come from hash bytes rather than the clock, so the gauge never moves.
        const float a1 = byteUnit(e, 13) * kTwoPi;
        const float a2 = byteUnit(e, 21) * kTwoPi;
        drawLine(p, Vec2{p.x + 3.6f * std::cos(a1), p.y + 3.6f * std::sin(a1)}, 0.8f, 0xff0f1415u);
        drawLine(p, Vec2{p.x + 2.4f * std::cos(a2), p.y + 2.4f * std::sin(a2)}, 1.1f, 0xff0f1415u);
        break;
    }
    case 7:  // a leak of something green
        drawLine(Vec2{x + 22.0f, fy + 1.0f}, Vec2{x + 25.0f, fy + 5.0f}, 1.0f, withAlpha(kBlack, 0.6f));
        // A green streak fades in from the top and pools in an ellipse just below the face.
        fillRectGradientV(x + 23.0f, fy + 4.0f, 3.0f, 11.0f, withAlpha(0xff3aff8cu, 0.15f), withAlpha(0xff3aff8cu, 0.45f));
        fillEllipse(x + 24.5f, fy + 16.0f, 6.0f, 2.5f, withAlpha(0xff3aff8cu, 0.3f));
        view.addGlow(Vec2{x + 24.5f, fy + 14.0f}, 14.0f, withAlpha(0xff3aff8cu, 0.2f));
        break;
    case 8:
        drawTextCentered(alt ? "DANGER" : "KEEP OUT", x + 20.0f, fy + 4.5f, 6.0f, withAlpha(0xff2e3ab0u, 0.8f));
        break;
    default:
        break;
    }
}

}  // namespace art
