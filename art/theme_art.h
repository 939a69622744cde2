#pragma once
// The level art interface: one object per level of themes 3 to 9 draws its tiles, rooms, props
// and ambient life from the level grid and the level seed. The world drawing owns the object in
// its WorldView and replaces it whenever the level's theme entry, seed or number changes, so one
// object serves exactly one level.
//
// The slot order of the operations is part of the interface: every art class overrides a subset
// and an operation it leaves alone draws nothing.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/tilemap.h"

// The per-frame record handed to every operation (the map, the view being drawn, the clock, the
// visible area and the camera, with the helpers that queue glows and report spark spots); defined
// in world/art_view.h, which every art class includes.
struct ArtView;

namespace art {

// One bounded list of an art object (its creatures, particles, vehicles...) with the most it may
// ever hold.
struct ArtPool {
    const char* name;
    size_t size;
    size_t cap;
};

class ThemeArt {
public:
    virtual ~ThemeArt() = default;
    // One call per visible cell by its tile kind; cells outside the map count as void.
    virtual void drawFloor(const ArtView& view, int32_t col, int32_t row) { (void)view, (void)col, (void)row; }
    virtual void drawSlowGround(const ArtView& view, int32_t col, int32_t row) { (void)view, (void)col, (void)row; }
    virtual void drawPit(const ArtView& view, int32_t col, int32_t row) { (void)view, (void)col, (void)row; }
    virtual void drawWall(const ArtView& view, int32_t col, int32_t row) { (void)view, (void)col, (void)row; }
    virtual void drawVoid(const ArtView& view, int32_t col, int32_t row) { (void)view, (void)col, (void)row; }
    virtual void drawRoom(const ArtView& view, const Room& room, int32_t roomIndex) {
        (void)view, (void)room, (void)roomIndex;
    }
    // propHash: hash3(prop column, prop row, level seed), the prop's stable randomness.
    virtual void drawProp(const ArtView& view, const Prop& prop, uint32_t propHash) {
        (void)view, (void)prop, (void)propHash;
    }
    // Before the camera transform is set.
    virtual void update(const ArtView& view) { (void)view; }
    virtual void drawUnderlay(const ArtView& view) { (void)view; }
    virtual void drawOverTiles(const ArtView& view) { (void)view; }
    virtual void drawOverlay(const ArtView& view) { (void)view; }

    // Appends every bounded list the object keeps, for the tests that soak it; nothing for an
    // object that keeps none. Comes after the twelve drawing slots so their order stays.
    virtual void listPools(std::vector<ArtPool>& out) const { (void)out; }
};

// The art object of a level theme: a new object for the ids that have an art class, none for the
// others (their levels use the built-in look). The client installs it as its WorldView's factory.
std::unique_ptr<ThemeArt> makeThemeArt(uint8_t themeId);

}  // namespace art
