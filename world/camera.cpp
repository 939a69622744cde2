#include <algorithm>
#include <cmath>

#include "platform/platform.h"
#include "world/art_view.h"
#include "world/world_view.h"

namespace {

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Eases toward the goal only while it stays this close; a longer jump (a respawn, a new level)
// re-centres at once instead of sweeping across the level.
constexpr float kMaxEaseDistanceSquared = 810000.0f;  // 900 units

// A visible rectangle wider than this many cells is cut back around its centre: no window is that
// large, and the passes loop over every cell of it.
constexpr int32_t kMaxVisibleCells = 2048;

void limitSpan(int32_t& first, int32_t& last) {
    if (last - first < kMaxVisibleCells) return;
    const int32_t middle = first / 2 + last / 2;
    first = middle - kMaxVisibleCells / 2;
    last = middle + kMaxVisibleCells / 2 - 1;
}

}  // namespace

void WorldView::updateCamera(float dt, Vec2 target, Vec2 lead, bool snap) {
    if (!finite(lead)) lead = Vec2{};
    if (!finite(target)) return;
    const Vec2 goal{target.x + lead.x * 0.16f, target.y + lead.y * 0.16f};
    if (!snap && cameraPlaced && finite(cameraGoal) && squaredDistance(cameraGoal, goal) <= kMaxEaseDistanceSquared) {
        // A step that is not a positive number does not move the camera (nor push it away).
        const float k = dt > 0.0f ? std::min(dt * 11.0f, 1.0f) : 0.0f;
        cameraGoal.x += (goal.x - cameraGoal.x) * k;
        cameraGoal.y += (goal.y - cameraGoal.y) * k;
    } else {
        cameraGoal = goal;
        cameraPlaced = 1;
    }
    const float width = static_cast<float>(Platform::windowWidth());
    const float height = static_cast<float>(Platform::windowHeight());
    camera.zoom = height / 780.0f;
    camera.centre = Vec2{width * 0.5f, height * 0.5f};
    camera.position = cameraGoal;
}

VisibleArea WorldView::visibleArea() const {
    VisibleArea a;
    const float z = camera.zoom;
    const Vec2 c = camera.centre;
    const Vec2 p = camera.position;
    // Without a usable zoom (no window yet) nothing is in view: an empty cell range.
    if (!(z > 0.0f) || !std::isfinite(z) || !finite(p) || !finite(c)) {
        a.col0 = a.row0 = 0;
        a.col1 = a.row1 = -1;
        return a;
    }
    const float width = static_cast<float>(Platform::windowWidth());
    const float height = static_cast<float>(Platform::windowHeight());
    const float ux0 = p.x - c.x / z;
    const float uy0 = p.y - c.y / z;
    const float ux1 = p.x + (width - c.x) / z;
    const float uy1 = p.y + (height - c.y) / z;
    a.x0 = ux0 - 20.0f;
    a.y0 = uy0 - 20.0f;
    a.x1 = ux1 + 20.0f;
    a.y1 = uy1 + 20.0f;
    a.col0 = floorCell(ux0) - 1;
    a.row0 = floorCell(uy0) - 1;
    a.col1 = floorCell(ux1) + 1;
    a.row1 = floorCell(uy1) + 1;
    limitSpan(a.col0, a.col1);
    limitSpan(a.row0, a.row1);
    return a;
}

bool WorldView::isCircleVisible(Vec2 centre, float radius) const {
    const VisibleArea a = visibleArea();
    return a.x0 - radius < centre.x && centre.x < a.x1 + radius && a.y0 - radius < centre.y &&
           centre.y < a.y1 + radius;
}

ArtView WorldView::makeArtView(const TileMap& map, const vxm::PlayerView& playerView, const VisibleArea& area) {
    ArtView v;
    v.world = this;
    v.map = &map;
    v.playerView = &playerView;
    v.clock = clock;
    v.dt = frameDt;
    v.area = area;
    v.screenCentre = camera.centre;
    v.cameraPosition = camera.position;
    v.zoom = camera.zoom;
    return v;
}
