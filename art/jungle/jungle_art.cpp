// The jungle art object: its factory, the per-frame update of the ambient creatures and their
// spawning. The creatures live only in the client's drawing; each pool is a fixed array, and a
// spawn that finds no free record skips that member and its random draws.
#include "art/jungle/jungle_art.h"

#include <algorithm>
#include <new>

#include "art/jungle/jungle_internal.h"

namespace art {

// Allocates with nothrow new, so a failed allocation gives an empty pointer instead of an
// exception, and callers must check it.
std::unique_ptr<ThemeArt> makeJungleArt() { return std::unique_ptr<ThemeArt>(new (std::nothrow) jungle::JungleArt()); }

}  // namespace art

namespace art::jungle {

// Reads the prop index stored for the cell. It returns false for a cell off the map, a cell past
// the end of propGrid, an index outside props, or a prop whose propAlive entry is zero. kind is
// written only when true is returned.
bool livePropAt(const TileMap& map, int32_t col, int32_t row, uint8_t* kind) {
    if (!map.inside(col, row)) return false;
    const size_t cell = static_cast<size_t>(map.cellIndex(col, row));
    if (cell >= map.propGrid.size()) return false;
    const uint16_t index = map.propGrid[cell];
    // Any index with the top bit set means no prop.
    if (index & 0x8000u || index >= map.props.size()) return false;
    // A prop whose index lies beyond propAlive has no liveness entry and counts as present.
    if (index < map.propAlive.size() && !map.propAlive[index]) return false;
    if (kind) *kind = map.props[index].kind;
    return true;
}

// roomAt gives a negative value for a cell in no room. A non-negative value is used directly as an
// index into rooms.
bool inDarkRoom(const ArtView& view, int32_t col, int32_t row) {
    const int32_t room = view.roomAt(col, row);
    return room >= 0 && view.map->rooms[static_cast<size_t>(room)].dark != 0;
}

namespace {

// Recentres a span wider than kMaxViewSpan on its midpoint and trims it to exactly kMaxViewSpan.
// For example, lo 0 and hi 6000 give middle 3000 and the span 600 to 5400. A span already narrow
// enough, or a reversed one with hi below lo, is left as it is.
void cutSpan(float& lo, float& hi) {
    if (!(hi - lo <= kMaxViewSpan)) {
        const float middle = lo * 0.5f + hi * 0.5f;
        lo = middle - kMaxViewSpan * 0.5f;
        hi = middle + kMaxViewSpan * 0.5f;
    }
}

}  // namespace

// Copies the view's world area and applies cutSpan to x and y separately, so only an over-wide
// side shrinks.
ViewBox viewBox(const ArtView& view) {
    ViewBox r{view.area.x0, view.area.y0, view.area.x1, view.area.y1};
    // A view that is not a set of numbers shows nothing (the world frame hands out the empty
    // rectangle at the origin in that case, too).
    if (!std::isfinite(r.x0) || !std::isfinite(r.y0) || !std::isfinite(r.x1) || !std::isfinite(r.y1)) return ViewBox{};
    cutSpan(r.x0, r.x1);
    cutSpan(r.y0, r.y1);
    return r;
}

// Advances the state with the xorshift shifts 13, 17 and 5, then keeps the low 24 bits, which a
// float holds exactly. Dividing by 2^24 gives a value from 0 up to, but never reaching, 1. Every
// creature draw goes through here, so adding or moving a call shifts every later creature.
float JungleArt::unit() {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return static_cast<float>(rng & 0xFFFFFFu) * (1.0f / 16777216.0f);
}

// Appends one entry per pool (name, records now active, capacity) without clearing out first.
void JungleArt::listPools(std::vector<ArtPool>& out) const {
    auto live = [](const auto& pool) {
        return static_cast<size_t>(std::count_if(pool.begin(), pool.end(), [](const auto& r) { return r.active; }));
    };
    out.push_back({"swingers", live(swingers), kSwingers});
    out.push_back({"birds", live(birds), kBirds});
    out.push_back({"butterflies", live(butterflies), kButterflies});
    out.push_back({"leaves", live(leaves), kLeaves});
}

void JungleArt::update(const ArtView& view) {
    // The level scan runs lazily on the first update, and the flag stops it from repeating.
    if (!scanned) scanLinks(*view.map);
    // A step that is not a number moves nothing, like a negative one.
    const float dt = view.dt > 0.0f ? std::min(view.dt, 0.1f) : 0.0f;
    // The 0.1 s cap means a 0.5 s hitch moves creatures by only 0.1 s. The clipped view box is
    // computed once and shared by every pool.
    updateCreatures(view, viewBox(view), dt);
}

// Ages each pool and then runs its spawn timer, always in the order swingers, birds, butterflies,
// leaves. Each timer's refill draw comes before that pool's spawn draws, and this fixed order is
// what lets the random sequence replay.
void JungleArt::updateCreatures(const ArtView& view, const ViewBox& rect, float dt) {
    const TileMap& map = *view.map;
    for (Swinger& s : swingers) {
        if (!s.active) continue;
        if (s.delay > 0.0f) {
            // A swinger waits out its delay first. The frame that ends the delay does not carry
            // the overshoot into progress.
            s.delay -= dt;
        } else {
            s.progress += dt * s.speed;
            // Once the travel passes its full distance, the record is freed for reuse.
            if (s.progress > s.distance) s.active = false;
        }
    }
    swingerTimer -= dt;
    if (swingerTimer <= 0.0f) {
        // The next swinger attempt comes 3 to 8 s later, whether or not this one finds a run.
        swingerTimer = unit() * 5.0f + 3.0f;
        spawnSwingers(map, rect);
    }

    for (Bird& b : birds) {
        if (!b.active) continue;
        b.age += dt;
        b.x += b.vx * dt;
        b.y += b.vy * dt;
        // Birds are freed only once they are 500 units outside the clipped view, well past the 80
        // units at which they enter.
        if (b.x < rect.x0 - 500.0f || b.x > rect.x1 + 500.0f || b.y < rect.y0 - 500.0f || b.y > rect.y1 + 500.0f)
            b.active = false;
    }
    birdTimer -= dt;
    // spawnBirds sets the next birdTimer itself, as its first draw.
    if (birdTimer <= 0.0f) spawnBirds(rect);

    for (Butterfly& b : butterflies) {
        if (!b.active) continue;
        b.age += dt;
        if (b.age > b.life) b.active = false;
    }
    butterflyTimer -= dt;
    if (butterflyTimer <= 0.0f) {
        // The next butterfly attempt comes in 1.2 to 3.5 s.
        butterflyTimer = unit() * 2.3f + 1.2f;
        spawnButterfly(map, rect);
    }

    for (FallingLeaf& l : leaves) {
        if (!l.active) continue;
        l.age += dt;
        if (l.height > 0.0f) {
            // height may drop below zero here; the leaf starts counting landed time on the next
            // frame.
            l.height -= dt * l.fallSpeed;
        } else {
            l.landedTime += dt;
            if (l.landedTime > 2.5f) l.active = false;
        }
    }
    leafTimer -= dt;
    if (leafTimer <= 0.0f) {
        // Leaves come every 0.4 to 1.0 s, so the 16 records are rarely all free.
        leafTimer = unit() * 0.6f + 0.4f;
        spawnLeaf(rect);
    }
}

// Tries up to 8 random points kept 40 units in from each side of the view. The first point on
// suitable ground ends the search. If every record is taken at that moment, no butterfly appears
// and its three draws are skipped.
void JungleArt::spawnButterfly(const TileMap& map, const ViewBox& rect) {
    // Butterflies keep to the foliage: a wall cell, or floor right beside one.
    for (int32_t attempt = 0; attempt < 8; ++attempt) {
        const float x = rect.x0 + 40.0f + unit() * (rect.x1 - rect.x0 - 80.0f);
        const float y = rect.y0 + 40.0f + unit() * (rect.y1 - rect.y0 - 80.0f);
        const int32_t col = floorCell(x);
        const int32_t row = floorCell(y);
        if (!map.inside(col, row)) continue;
        const TileKind k = map.tileAt(col, row);
        // Only the cells above, left and right count; a wall below the floor cell does not qualify
        // it.
        const bool byWall = k == TileFloor && (map.tileAt(col, row - 1) == TileWall || map.tileAt(col - 1, row) == TileWall ||
                                               map.tileAt(col + 1, row) == TileWall);
        if (k != TileWall && !byWall) continue;
        for (Butterfly& b : butterflies) {
            if (b.active) continue;
            b = Butterfly{};
            b.active = true;
            b.x = x;
            b.y = y;
            b.life = unit() * 7.0f + 7.0f;
            // unit stays below 1, so variant is 0 to 3.
            b.variant = static_cast<int32_t>(unit() * 4.0f);
            b.seed = static_cast<int32_t>(unit() * 1000000.0f);
            break;
        }
        return;
    }
}

// Takes the first free record; with none free, the spawn draws nothing. Height starts at 110 to
// 170 and falls at 22 to 34 units per second, so a leaf lands after roughly 3 to 8 s.
void JungleArt::spawnLeaf(const ViewBox& rect) {
    for (FallingLeaf& l : leaves) {
        if (l.active) continue;
        l = FallingLeaf{};
        l.active = true;
        l.x = rect.x0 + unit() * (rect.x1 - rect.x0);
        l.y = rect.y0 + unit() * (rect.y1 - rect.y0);
        l.height = unit() * 60.0f + 110.0f;
        l.fallSpeed = unit() * 12.0f + 22.0f;
        l.seed = static_cast<int32_t>(unit() * 1000000.0f);
        return;
    }
}

void JungleArt::spawnBirds(const ViewBox& rect) {
    // The timer is refilled to 6 to 13 s before anything else, even when no record turns out to be
    // free.
    birdTimer = unit() * 7.0f + 6.0f;
    int32_t kind = 2;
    int32_t count = 1;
    // With chance 0.35 the flock is a single kind-2 bird. Otherwise two more draws pick kind 1
    // (second draw at least 0.55) or kind 0, and a size of 1 to 3, since unit() * 2.6 truncates to
    // 0, 1 or 2.
    if (unit() < 0.65f) {
        kind = unit() >= 0.55f ? 1 : 0;
        count = 1 + static_cast<int32_t>(unit() * 2.6f);
    }
    // Side, lane, slant and speed are drawn once and shared by the whole flock.
    const bool fromLeft = unit() < 0.5f;
    const float lane = rect.y0 + 60.0f + unit() * (rect.y1 - rect.y0 - 120.0f);
    // slant lies in -0.3 to 0.3 before normalising, so the path leans by up to about 17 degrees.
    const float slant = unit() * 0.6f - 0.3f;
    const Vec2 dir = normalizeVec2(Vec2{fromLeft ? 1.0f : -1.0f, slant});
    const float speed = kind == 2 ? 165.0f : 240.0f;
    for (int32_t j = 0; j < count; ++j) {
        Bird* bird = nullptr;
        for (Bird& b : birds) {
            if (!b.active) {
                bird = &b;
                break;
            }
        }
        // A member with no free record is skipped along with its three draws. Later members still
        // take their j-based offsets.
        if (!bird) continue;
        const float fj = static_cast<float>(j);
        // Trailing distance grows with the member's place: none for j 0, and 60 to 100 units for j
        // 2.
        const float spacing = (unit() * 20.0f + 30.0f) * fj;
        *bird = Bird{};
        bird->active = true;
        bird->kind = kind;
        // They enter 80 units outside the view, so a bird is always seen flying in.
        bird->x = fromLeft ? rect.x0 - 80.0f - spacing : rect.x1 + 80.0f + spacing;
        // Odd members sit above the lane and even ones below it: j 1 at lane - 16, j 2 at lane +
        // 32.
        bird->y = (j & 1) ? lane - fj * 16.0f : lane + fj * 16.0f;
        bird->vx = dir.x * speed;
        bird->vy = dir.y * speed;
        // A starting age of 0 to 3 s keeps the wing beats of a flock out of step.
        bird->age = unit() * 3.0f;
        bird->seed = static_cast<int32_t>(unit() * 1000000.0f);
    }
}

// Scans each liana row whose nodes can lie in view; nodes sit at row * 200 + 100, within 20 units.
// Consecutive open segments are grouped into runs from the first segment's left node to the last
// one's right node. Columns are padded by 3 on the left and 4 on the right because nodes stray up
// to 35 units.
size_t JungleArt::collectRuns(const TileMap& map, const ViewBox& rect, std::array<LianaRun, kMaxLianaRuns>& runs) {
    size_t count = 0;
    const int32_t rowFirst = floorToInt((rect.y0 - 60.0f) / 200.0f);
    const int32_t rowLast = floorToInt((rect.y1 - 60.0f) / 200.0f);
    const int32_t colFirst = floorToInt(rect.x0 / 190.0f) - 3;
    const int32_t colLast = floorToInt(rect.x1 / 190.0f) + 4;
    for (int32_t row = rowFirst; row <= rowLast; ++row) {
        bool open = false;
        int32_t first = 0;
        for (int32_t m = colFirst; m <= colLast; ++m) {
            // Treating colLast as closed forces any run still open to end there. The final column
            // therefore acts only as a terminator, and its segment is never tested.
            if (m < colLast && vineSegmentOpen(map, m, row)) {
                if (!open) {
                    open = true;
                    first = m;
                }
                continue;
            }
            if (!open) continue;
            open = false;
            const float startX = vineNode(first, row, map.seed).x;
            // m is one past the last open segment, so node m is that segment's right end.
            const float endX = vineNode(m, row, map.seed).x;
            // A run is kept only if it has at least two segments, its ends reach 150 units into
            // the view, and there is room left. Runs past kMaxLianaRuns are dropped silently while
            // the scan goes on.
            if (m - first < 2 || !(endX > rect.x0 + 150.0f) || !(startX < rect.x1 - 150.0f) || count >= kMaxLianaRuns)
                continue;
            LianaRun& run = runs[count++];
            run = LianaRun{row, startX, endX, false};
            // A run is near a wall when the level's foliage shows under it in view.
            const int32_t wallRow = floorToInt((static_cast<float>(row) * 200.0f + 100.0f) / 40.0f);
            const int32_t c0 = floorCell(std::max(rect.x0, startX));
            const int32_t c1 = floorCell(std::min(rect.x1, endX));
            // Checks tile rows wallRow - 5 to wallRow + 6 across the viewed part of the run, every
            // second column, stopping at the first wall. For example, row 2 gives wallRow
            // floor(500 / 40) = 12 and checks rows 7 to 18.
            for (int32_t r = wallRow - 5; r <= wallRow + 6 && !run.nearWall; ++r) {
                for (int32_t c = c0; c <= c1; c += 2) {
                    if (map.tileAt(c, r) == TileWall) {
                        run.nearWall = true;
                        break;
                    }
                }
            }
        }
    }
    return count;
}

void JungleArt::spawnSwingers(const TileMap& map, const ViewBox& rect) {
    // With three or more swingers active, no group starts and nothing is drawn. A group adds at
    // most three, so the six records can hold them.
    const auto active = std::count_if(swingers.begin(), swingers.end(), [](const Swinger& s) { return s.active; });
    if (active >= 3) return;
    std::array<LianaRun, kMaxLianaRuns> runs;
    const size_t count = collectRuns(map, rect, runs);
    // With no runs in view the function returns before any draw, leaving the sequence unchanged.
    if (count == 0) return;
    const bool anyNearWall = std::any_of(runs.begin(), runs.begin() + static_cast<ptrdiff_t>(count),
                                         [](const LianaRun& r) { return r.nearWall; });
    // Swingers mostly show where the level's edge is in view; deep forest gets few.
    if (!anyNearWall && unit() < 0.6f) return;

    // One run uniformly among the candidates, one draw per candidate.
    const LianaRun* run = nullptr;
    // The k-th candidate replaces the pick with chance 1 / k. The first always wins because unit()
    // is below 1, and when any run is near a wall at least one such candidate exists, so run is
    // never null below.
    float candidates = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        if (anyNearWall && !runs[i].nearWall) continue;
        candidates += 1.0f;
        if (unit() * candidates < 1.0f) run = &runs[i];
    }

    const float dir = unit() < 0.5f ? 1.0f : -1.0f;
    // The start is held at most 160 units outside the view, so a swinger on a long run begins near
    // the screen; both ends sit 6 units in from the nodes. For example, with dir +1, view x0 1000
    // and a run from 400 to 2000: start is max(840, 406) = 840, end is 1994, and distance is 1154.
    const float startX = dir > 0.0f ? std::max(rect.x0 - 160.0f, run->startX + 6.0f) : std::min(rect.x1 + 160.0f, run->endX - 6.0f);
    const float endX = dir > 0.0f ? run->endX - 6.0f : run->startX + 6.0f;
    const float distance = (endX - startX) * dir;
    // Travels shorter than 220 units are dropped; the negated test also drops a NaN distance.
    if (!(distance >= 220.0f)) return;

    int32_t groupKind = 2;
    int32_t members = 1;
    // With chance 0.28 the group is one large, slow kind-2 swinger. Otherwise three draws give 1
    // to 3 members (a second with chance 0.5, a third with 0.25) of kind 1 or 0.
    if (!(unit() < 0.28f)) {
        const float a = unit();
        const float b = unit();
        const float c = unit();
        members = 1 + (a < 0.5f ? 1 : 0) + (b < 0.25f ? 1 : 0);
        groupKind = c >= 0.45f ? 1 : 0;
    }
    float delay = 0.0f;
    for (int32_t j = 0; j < members; ++j) {
        Swinger* swinger = nullptr;
        for (Swinger& s : swingers) {
            if (!s.active) {
                swinger = &s;
                break;
            }
        }
        // A member with no free record is skipped with its speed, kind and delay draws, so the
        // next member gets no extra delay.
        if (!swinger) continue;
        // Kind 2 moves at a fixed 46 units per second with no draw; the small kinds take 80 to
        // 100.
        const float speed = groupKind == 2 ? 46.0f : unit() * 20.0f + 80.0f;
        int32_t kind = groupKind;
        // groupKind is 0 or 1 whenever members exceeds 1, so this swaps between the two small
        // kinds for about 30% of followers.
        if (j > 0 && unit() < 0.3f) kind = 1 - groupKind;
        *swinger = Swinger{};
        swinger->active = true;
        swinger->row = run->row;
        swinger->startX = startX;
        swinger->dir = dir;
        swinger->distance = distance;
        swinger->speed = speed;
        swinger->delay = delay;
        swinger->kind = kind;
        // Each following member starts 0.8 to 1.6 s after the one before it; the first starts at
        // once.
        delay += unit() * 0.8f + 0.8f;
    }
}

}  // namespace art::jungle
