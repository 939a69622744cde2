#include "session/view_interp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace vxm {

namespace {

float lerp(float a, float b, float t) { return a + t * (b - a); }

Vec2 lerp(Vec2 a, Vec2 b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

float distanceSquared(Vec2 a, Vec2 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// One entry of a matcher's index: an id and the entry's position in the list.
struct IdAt {
    uint16_t id;
    uint32_t at;
};

// The index storage, kept between calls so that the every-frame interpolation does not allocate
// once it has grown.
struct MatchIndex {
    std::vector<IdAt> sorted;
    std::vector<IdAt> scratch;
};

// Finds entries of `from` by id for entries walked in order. Lists that keep their order between
// ticks match in one pass: the search starts where the last match left off and wraps once, and
// the first entry with the id from there on is the match.
//
// A walk through the whole list for every entry would make reordered lists (or ids that match
// nothing) cost the square of their length, and a view off the network may hold thousands of
// entries. So only the entry at the cursor is tried directly; on a miss the same answer comes
// from an index of the list sorted by id (positions ascending within an id), built once per list:
// the first position at or after the cursor with that id, else the first position with it.
template <typename Entry>
class IdMatcher {
public:
    IdMatcher(const std::vector<Entry>& from, MatchIndex& index) : from_(from), index_(index) {}

    const Entry* find(uint16_t id) {
        const size_t n = from_.size();
        if (n == 0) return nullptr;
        if (from_[cursor_].id == id) return take(cursor_);
        if (!indexed_) buildIndex();
        const std::vector<IdAt>& sorted = index_.sorted;
        // The run of entries with this id, then the first of them at or after the cursor.
        const size_t first = lowerBound(0, sorted.size(), id, 0);
        if (first == sorted.size() || sorted[first].id != id) return nullptr;
        const size_t atCursor = lowerBound(first, sorted.size(), id, static_cast<uint32_t>(cursor_));
        const size_t match = atCursor < sorted.size() && sorted[atCursor].id == id ? atCursor : first;
        return take(sorted[match].at);
    }

private:
    const Entry* take(size_t i) {
        cursor_ = i + 1 == from_.size() ? 0 : i + 1;
        return &from_[i];
    }

    // The first place in [lo, hi) whose (id, position) is not below (id, at).
    size_t lowerBound(size_t lo, size_t hi, uint16_t id, uint32_t at) const {
        const std::vector<IdAt>& sorted = index_.sorted;
        while (lo < hi) {
            const size_t mid = lo + (hi - lo) / 2;
            const IdAt& e = sorted[mid];
            if (e.id < id || (e.id == id && e.at < at)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }

    // Two stable counting passes over the bytes of the id: linear in the list, and positions
    // stay ascending within each id.
    void buildIndex() {
        const size_t n = from_.size();
        std::vector<IdAt>& sorted = index_.sorted;
        std::vector<IdAt>& scratch = index_.scratch;
        scratch.resize(n);
        for (size_t i = 0; i < n; ++i) scratch[i] = IdAt{from_[i].id, static_cast<uint32_t>(i)};
        sorted.resize(n);
        for (int shift = 0; shift <= 8; shift += 8) {
            size_t start[257] = {};
            for (const IdAt& e : scratch) ++start[((e.id >> shift) & 0xFF) + 1];
            for (int b = 0; b < 256; ++b) start[b + 1] += start[b];
            for (const IdAt& e : scratch) sorted[start[(e.id >> shift) & 0xFF]++] = e;
            if (shift == 0) sorted.swap(scratch);
        }
        indexed_ = true;
    }

    const std::vector<Entry>& from_;
    MatchIndex& index_;
    size_t cursor_ = 0;
    bool indexed_ = false;
};

}  // namespace

float angleLerp(float a, float b, float t) {
    float d = std::fmod(b - a + 3.1415927f, 6.2831855f);
    if (d < 0.0f) d += 6.2831855f;
    return a + t * (d - 3.1415927f);
}

void interpolateViews(const PlayerView& from, const PlayerView& to, float t, PlayerView& out) {
    out = to;
    if (from.levelsStarted != to.levelsStarted) return;
    // Written so that a NaN fraction acts as 0 instead of spreading into every position.
    t = t > 0.0f ? std::min(t, 1.0f) : 0.0f;

    // The matchers' index is only built when lists fall out of step.
    thread_local MatchIndex index;

    IdMatcher<ViewPlayer> players(from.players, index);
    for (ViewPlayer& p : out.players) {
        const ViewPlayer* f = players.find(p.id);
        if (f == nullptr) continue;
        // A jump such as a respawn is shown as a jump, not smeared across the map.
        if (distanceSquared(f->position, p.position) < 62500.0f) p.position = lerp(f->position, p.position, t);
        p.aim = angleLerp(f->aim, p.aim, t);
    }

    IdMatcher<ViewEnemy> enemies(from.enemies, index);
    for (ViewEnemy& e : out.enemies) {
        const ViewEnemy* f = enemies.find(e.id);
        if (f == nullptr) continue;
        if (distanceSquared(f->position, e.position) < 40000.0f) e.position = lerp(f->position, e.position, t);
        e.facing = angleLerp(f->facing, e.facing, t);
    }

    IdMatcher<ViewProjectile> projectiles(from.projectiles, index);
    for (ViewProjectile& p : out.projectiles) {
        if (const ViewProjectile* f = projectiles.find(p.id)) p.position = lerp(f->position, p.position, t);
    }

    IdMatcher<ViewAreaStrike> strikes(from.strikes, index);
    for (ViewAreaStrike& s : out.strikes) {
        if (const ViewAreaStrike* f = strikes.find(s.id)) s.fuse = lerp(f->fuse, s.fuse, t);
    }

    IdMatcher<Hazard> hazards(from.hazards, index);
    for (Hazard& h : out.hazards) {
        const Hazard* f = hazards.find(h.id);
        if (f != nullptr && f->phase == h.phase) h.timeLeft = lerp(f->timeLeft, h.timeLeft, t);
    }

    const Vec2 fromOwn = from.own.movement.position;
    const Vec2 toOwn = to.own.movement.position;
    if (from.own.alive && to.own.alive && distanceSquared(fromOwn, toOwn) < 62500.0f) {
        out.own.movement.position = lerp(fromOwn, toOwn, t);
        out.own.aim = angleLerp(from.own.aim, to.own.aim, t);
    }
}

}  // namespace vxm
