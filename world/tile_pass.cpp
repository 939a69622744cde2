// The tile pass and the prop pass of the world frame: every visible cell, the visible rooms'
// decorations, the walls and the props, through the level's art object or the built-in look.
#include <algorithm>
#include <cmath>

#include "art/theme_art.h"
#include "game/content.h"
#include "world/art_view.h"
#include "world/builtin_look.h"
#include "world/tile_view.h"

namespace {

// The visible cells clipped to the map; empty (last < first) when they miss it.
struct CellRange {
    int32_t col0, row0, col1, row1;
};

CellRange clipToMap(const VisibleArea& area, const TileMap& map) {
    return CellRange{std::max(area.col0, 0), std::max(area.row0, 0), std::min(area.col1, map.width - 1),
                     std::min(area.row1, map.height - 1)};
}

float roomRadius(const Room& room) { return static_cast<float>(std::max(room.w, room.h)) * kTileSizeF; }

void drawArtTiles(WorldView& view, art::ThemeArt& art, const ArtView& artView, const TileMap& map,
                  const VisibleArea& area) {
    // Cells outside the map are the art's void too: it may draw the level's surroundings there.
    for (int32_t row = area.row0; row <= area.row1; ++row) {
        for (int32_t col = area.col0; col <= area.col1; ++col) {
            switch (map.tileAt(col, row)) {
            case TileVoid:
                art.drawVoid(artView, col, row);
                break;
            case TileFloor:
                art.drawFloor(artView, col, row);
                break;
            case TilePit:
                art.drawPit(artView, col, row);
                break;
            case TileSlow:
                art.drawSlowGround(artView, col, row);
                break;
            default:  // walls come in their own pass; unknown bytes draw nothing
                break;
            }
        }
    }
    for (size_t j = 0; j < map.rooms.size(); ++j) {
        const Room& room = map.rooms[j];
        if (view.isCircleVisible(roomCentre(room), roomRadius(room))) art.drawRoom(artView, room, static_cast<int32_t>(j));
    }
    // Walls last, so a wall may overhang the cells drawn before it.
    const CellRange cells = clipToMap(area, map);
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t col = cells.col0; col <= cells.col1; ++col) {
            if (map.tileAt(col, row) == TileWall) art.drawWall(artView, col, row);
        }
    }
}

void drawBuiltinTiles(WorldView& view, const TileView& tiles, const TileMap& map, const VisibleArea& area) {
    const uint8_t themeId = view.theme->themeId;
    const CellRange cells = clipToMap(area, map);
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t col = cells.col0; col <= cells.col1; ++col) drawBuiltinCell(tiles, themeId, col, row);
    }
    for (size_t j = 0; j < map.rooms.size(); ++j) {
        const Room& room = map.rooms[j];
        const Vec2 centre = roomCentre(room);
        if (view.isCircleVisible(centre, roomRadius(room))) drawBuiltinRoom(tiles, themeId, room, static_cast<int32_t>(j), centre);
    }
    for (int32_t row = cells.row0; row <= cells.row1; ++row) {
        for (int32_t col = cells.col0; col <= cells.col1; ++col) {
            if (map.tileAt(col, row) == TileWall) drawBuiltinWall(tiles, themeId, col, row);
        }
    }
}

}  // namespace

int32_t TileView::roomAt(int32_t col, int32_t row) const { return checkedRoomAt(*map, col, row); }

const Room* TileView::roomOf(int32_t col, int32_t row) const {
    const int32_t room = roomAt(col, row);
    return room < 0 ? nullptr : &map->rooms[static_cast<size_t>(room)];
}

bool TileView::hasProp(int32_t col, int32_t row) const {
    const int16_t prop = map->propAt(col, row);
    return prop >= 0 && static_cast<size_t>(prop) < map->props.size();
}

void TileView::drawWallShadow(int32_t col, int32_t row) const {
    const float strength = view->theme->wallShadow;
    const float x = static_cast<float>(col) * kTileSizeF;
    const float y = static_cast<float>(row) * kTileSizeF;
    // Outside the map reads as void, so the map's edge casts shadows like a wall.
    const TileKind above = map->tileAt(col, row - 1);
    if (above == TileVoid || above == TileWall)
        fillRectGradientV(x, y, 40.0f, 16.0f, withAlpha(kBlack, strength), withAlpha(kBlack, 0.0f));
    const TileKind left = map->tileAt(col - 1, row);
    if (left == TileVoid || left == TileWall)
        fillRectGradientH(x, y, 10.0f, 40.0f, withAlpha(kBlack, 0.62f * strength), withAlpha(kBlack, 0.0f));
}

void TileView::drawSteamPuffs() const {
    for (const Vec2& vent : view->steamVents) {
        const uint32_t h = hash3(truncToInt(vent.x), truncToInt(vent.y), 87);
        const float t = std::fmod(static_cast<float>(h % 100u) * 0.1f + clock, static_cast<float>(h % 6u) + 6.0f);
        if (t > 1.9f) continue;
        const float p = t / 1.9f;
        const Color c = withAlpha(0xFFF2E6DDu, 0.17f * (1.0f - p));
        for (int32_t i = 0; i < 3; ++i) {
            const float fi = static_cast<float>(i);
            fillCircle(Vec2{vent.x + 4.0f * std::sin(3.0f * t + 2.1f * fi), vent.y - 5.0f - 28.0f * p - 7.0f * fi},
                       5.0f + 10.0f * p + 2.0f * fi, c);
        }
    }
}

void WorldView::drawTiles(const TileMap& map, const VisibleArea& area, const ArtView* artView) {
    // Whatever reported a spot or vent last frame reports it again while drawing this one.
    steamVents.clear();
    sparkSpots.clear();
    const TileView tiles{this, &map, clock};
    if (artView && themeArt)
        drawArtTiles(*this, *themeArt, *artView, map, area);
    else
        drawBuiltinTiles(*this, tiles, map, area);
    tiles.drawSteamPuffs();
}

void WorldView::drawProps(const TileMap& map, const VisibleArea& area, const ArtView* artView) {
    const TileView tiles{this, &map, clock};
    art::ThemeArt* art = artView ? themeArt.get() : nullptr;
    const uint8_t themeId = theme->themeId;
    const size_t count = std::min(map.props.size(), map.propAlive.size());
    for (size_t i = 0; i < count; ++i) {
        const Prop& prop = map.props[i];
        if (!map.propAlive[i]) continue;
        if (prop.col < area.col0 || prop.col > area.col1 || prop.row < area.row0 || prop.row > area.row1) continue;
        const uint32_t h = hash3(prop.col, prop.row, static_cast<int32_t>(map.seed));
        fillRect(static_cast<float>(prop.col) * kTileSizeF + 6.0f, static_cast<float>(prop.row) * kTileSizeF + 9.0f,
                 34.0f, 33.0f, withAlpha(kBlack, 0.3f));
        // Barrels and canisters explode: they look the same in every theme so players know them.
        if (prop.kind == kBarrel)
            drawBarrel(tiles, prop, h);
        else if (prop.kind == kFireCanister || prop.kind == kGasCanister)
            drawCanister(tiles, prop, h);
        else if (art)
            art->drawProp(*artView, prop, h);
        else
            drawBuiltinProp(tiles, themeId, prop, h);
    }
}
