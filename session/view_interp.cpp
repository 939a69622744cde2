#include "session/view_interp.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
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

// Finds entries of `from` by id for entries walked in order. Lists that keep their order between
// ticks match in one pass: the search starts where the last match left off and wraps once, and
// the first entry with the id from there on is the match.
//
// A walk through the whole list for every entry would make reordered lists (or ids that match
// nothing) cost the square of their length, and a view off the network may hold thousands of
// entries. So only the entry at the cursor is tried directly; on a miss the same answer comes
// from an index of (id, position) pairs sorted once per list: the first position at or after the
// cursor with that id, else the first position with it.
template <typename Entry>
class IdMatcher {
public:
    IdMatcher(const std::vector<Entry>& from, std::vector<std::pair<uint16_t, uint32_t>>& index)
        : from_(from), index_(index) {}

    const Entry* find(uint16_t id) {
        const size_t n = from_.size();
        if (n == 0) return nullptr;
        if (from_[cursor_].id == id) return take(cursor_);
        if (!indexed_) buildIndex();
        const auto first = std::lower_bound(index_.begin(), index_.end(), std::pair<uint16_t, uint32_t>{id, 0});
        if (first == index_.end() || first->first != id) return nullptr;
        const auto atCursor = std::lower_bound(first, index_.end(),
                                               std::pair<uint16_t, uint32_t>{id, static_cast<uint32_t>(cursor_)});
        const auto match = atCursor != index_.end() && atCursor->first == id ? atCursor : first;
        return take(match->second);
    }

private:
    const Entry* take(size_t i) {
        cursor_ = i + 1 == from_.size() ? 0 : i + 1;
        return &from_[i];
    }

    void buildIndex() {
        index_.clear();
        index_.reserve(from_.size());
        for (size_t i = 0; i < from_.size(); ++i) index_.emplace_back(from_[i].id, static_cast<uint32_t>(i));
        std::sort(index_.begin(), index_.end());
        indexed_ = true;
    }

    const std::vector<Entry>& from_;
    std::vector<std::pair<uint16_t, uint32_t>>& index_;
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

    // The matchers' index is only built when lists fall out of step; its storage is kept for the
    // next frame so that the every-frame call does not allocate.
    thread_local std::vector<std::pair<uint16_t, uint32_t>> index;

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
