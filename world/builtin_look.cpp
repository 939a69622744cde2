#include "world/builtin_look.h"

void drawBuiltinCell(const TileView& view, uint8_t themeId, int32_t col, int32_t row) {
    (void)view, (void)themeId, (void)col, (void)row;
}
void drawBuiltinRoom(const TileView& view, uint8_t themeId, const Room& room, int32_t roomIndex, Vec2 centre) {
    (void)view, (void)themeId, (void)room, (void)roomIndex, (void)centre;
}
void drawBuiltinWall(const TileView& view, uint8_t themeId, int32_t col, int32_t row) {
    (void)view, (void)themeId, (void)col, (void)row;
}
void drawBuiltinProp(const TileView& view, uint8_t themeId, const Prop& prop, uint32_t h) {
    (void)view, (void)themeId, (void)prop, (void)h;
}
