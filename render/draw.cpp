/*
 * Records 2D shapes as coloured triangles into DrawLists for a RenderBackend to draw. A single
 * DrawState holds the list being written, the blend mode, the texture and a transform stack. Every
 * shape asks reserveVertices for space, which grows the list and opens a new DrawCommand whenever
 * blend or texture changed. Off-screen targets are lists owned by the backend, selected with
 * setDrawTarget. The order is setRenderBackend, initRenderer, then beginFrame, drawing and
 * endFrame each frame, with shutdownRenderer last.
 */
#include "render/draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "render/font.h"

namespace {

// Degrees to radians as the drawing code has always used it (single precision).
constexpr float kDegToRad = 0.017453292f;

// Caller-given segment counts above this draw nothing: the vertex count would overflow long
// before, and no picture needs that many.
constexpr int32_t kMaxSegments = 65536;

struct DrawState {
    DrawList screen;
    // Never null: setCurrentDrawList and setDrawTarget fall back to screen.
    DrawList* current = &screen;
    RenderBackend* backend = nullptr;
    BlendMode blend = BlendMode::Normal;
    int32_t texture = kAtlasTexture;
    ViewTransform transform;
    // Transforms saved by pushTransform; depth counts pushes, including those beyond this array.
    ViewTransform saved[kTransformStackSize];
    int32_t depth = 0;
    bool targetRefused = false;  // the last target asked for was refused and reported
};

DrawState& state() {
    // A function-local static is built on first use, so drawing calls made from other static
    // initialisers still find it constructed.
    static DrawState s;
    return s;
}

void resetRecordingState() {
    DrawState& s = state();
    s.current = &s.screen;
    s.blend = BlendMode::Normal;
    s.texture = kAtlasTexture;
    s.transform = ViewTransform{};
    s.depth = 0;
}

[[noreturn]] void outOfVertexMemory() {
    std::fputs("Out of memory while recording vertices\n", stderr);
    std::abort();
}

inline void put(Vertex2D* v, const ViewTransform& t, float x, float y, Color c) {
    // Local coordinates are scaled then offset: with scale 2 and offset (10, 0), the point (3, 4)
    // lands at (16, 8).
    v->x = x * t.scale + t.offsetX;
    v->y = y * t.scale + t.offsetY;
    // Every shape vertex gets the kWhiteTexel coordinates; drawRenderTexture overwrites them for
    // its quad.
    v->u = kWhiteTexelU;
    v->v = kWhiteTexelV;
    // The packed 0xAABBGGRR colour is split low byte first into r, g, b, a.
    v->r = static_cast<uint8_t>(c);
    v->g = static_cast<uint8_t>(c >> 8);
    v->b = static_cast<uint8_t>(c >> 16);
    v->a = static_cast<uint8_t>(c >> 24);
}

inline void put(Vertex2D* v, const ViewTransform& t, Vec2 p, Color c) { put(v, t, p.x, p.y, c); }

// Two triangles (p0, p1, p2) and (p0, p2, p3) into six reserved vertices.
inline void putQuad(Vertex2D* v, const ViewTransform& t, Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3,
                    Color c) {
    put(v + 0, t, p0, c);
    put(v + 1, t, p1, c);
    put(v + 2, t, p2, c);
    put(v + 3, t, p0, c);
    put(v + 4, t, p2, c);
    put(v + 5, t, p3, c);
}

// Walks the points of a circle or arc by rotating a unit vector: one cos and sin for the start
// and one for the step instead of a pair per point.
struct Rotor {
    float c;
    float s;
    float stepC;
    float stepS;
    Rotor(float start, float step)
        : c(std::cos(start)), s(std::sin(start)), stepC(std::cos(step)), stepS(std::sin(step)) {}
    void advance() {
        // Each call rotates (c, s) by the step angle using the angle-sum formulas, so point i sits
        // at start + i × step.
        const float nc = c * stepC - s * stepS;
        s = s * stepC + c * stepS;
        c = nc;
    }
};

// Fan of n triangles (centre, P(i), P(i+1)) with P(i) = centre + (rx, ry) * dir(start + i * step),
// centre and rim colours apart (for the glow).
void fan(Vec2 centre, float rx, float ry, float start, float step, int32_t n, Color inner,
         Color rim) {
    // n triangles take 3n vertices; the loop writes each one exactly once.
    Vertex2D* v = reserveVertices(3 * n);
    const ViewTransform& t = viewTransform();
    Rotor r(start, step);
    Vec2 prev{centre.x + rx * r.c, centre.y + ry * r.s};
    for (int32_t i = 0; i < n; ++i) {
        r.advance();
        const Vec2 next{centre.x + rx * r.c, centre.y + ry * r.s};
        put(v++, t, centre, inner);
        put(v++, t, prev, rim);
        put(v++, t, next, rim);
        prev = next;
    }
}

// Coarser circles for small radii: r = 5 gets 14 segments, r = 50 gets 36.
int32_t circleSegments(float r) {
    if (r <= 3.0f) return 10;
    if (r <= 8.0f) return 14;
    if (r <= 20.0f) return 20;
    if (r <= 45.0f) return 28;
    return 36;
}

}  // namespace

// ---- DrawList ----

DrawList::~DrawList() { std::free(vertices); }

// Takes over the buffer and leaves the source empty, so the two destructors never free the same
// vertices.
DrawList::DrawList(DrawList&& other) noexcept
    : vertices(std::exchange(other.vertices, nullptr)),
      vertexCount(std::exchange(other.vertexCount, 0)),
      vertexCapacity(std::exchange(other.vertexCapacity, 0)),
      commands(std::move(other.commands)),
      drawn(std::exchange(other.drawn, false)),
      baseVertex(other.baseVertex) {
    std::memcpy(clearColor, other.clearColor, sizeof clearColor);
    // A moved-from vector is left valid but unspecified, so it is cleared to match the zeroed
    // vertex count.
    other.commands.clear();
}

DrawList& DrawList::operator=(DrawList&& other) noexcept {
    if (this != &other) {
        std::free(vertices);
        vertices = std::exchange(other.vertices, nullptr);
        vertexCount = std::exchange(other.vertexCount, 0);
        vertexCapacity = std::exchange(other.vertexCapacity, 0);
        commands = std::move(other.commands);
        other.commands.clear();
        std::memcpy(clearColor, other.clearColor, sizeof clearColor);
        drawn = std::exchange(other.drawn, false);
        baseVertex = other.baseVertex;
    }
    return *this;
}

// Keeps the vertex buffer and command capacity for reuse in the next frame.
void DrawList::reset() {
    vertexCount = 0;
    commands.clear();
    drawn = false;
}

void DrawList::freeMemory() {
    reset();
    std::free(vertices);
    vertices = nullptr;
    vertexCapacity = 0;
    // Unlike reset, gives the memory back: the buffer is freed and the command storage shrunk.
    commands.shrink_to_fit();
}

// ---- Recording state ----

void setRenderBackend(RenderBackend* backend) { state().backend = backend; }
RenderBackend* renderBackend() { return state().backend; }

DrawList& screenDrawList() { return state().screen; }
DrawList& currentDrawList() { return *state().current; }
void setCurrentDrawList(DrawList* list) { state().current = list ? list : &state().screen; }
BlendMode currentBlendMode() { return state().blend; }
void setDrawTexture(int32_t id) { state().texture = id; }
int32_t currentDrawTexture() { return state().texture; }
const ViewTransform& viewTransform() { return state().transform; }
int32_t transformDepth() { return state().depth; }

Vertex2D* reserveVertices(int32_t n) {
    DrawState& s = state();
    DrawList& list = *s.current;
    // Nothing to hand out: no command, no drawn mark (a negative count would corrupt the list).
    if (n <= 0) return list.vertices + list.vertexCount;
    // Computed in 64 bits so a count near INT32_MAX cannot wrap before the check.
    const int64_t needed = static_cast<int64_t>(list.vertexCount) + n;
    if (needed > list.vertexCapacity) {
        // Grows to the largest of need, double, and 16384 vertices: an empty list asking for 6
        // gets 16384, and a full 16384 asking for 6 more gets 32768.
        const int64_t grown = std::max({needed, 2 * static_cast<int64_t>(list.vertexCapacity),
                                        static_cast<int64_t>(16384)});
        if (grown > INT32_MAX) outOfVertexMemory();
        // realloc may move the buffer, so pointers from earlier calls go stale: callers must
        // finish writing before reserving again.
        void* moved = std::realloc(list.vertices, static_cast<size_t>(grown) * sizeof(Vertex2D));
        if (!moved) outOfVertexMemory();
        list.vertices = static_cast<Vertex2D*>(moved);
        list.vertexCapacity = static_cast<int32_t>(grown);
    }
    // Consecutive shapes with the same blend and texture extend one command; a change starts a new
    // one at the current vertex offset.
    if (list.commands.empty() || list.commands.back().blend != s.blend ||
        list.commands.back().texture != s.texture) {
        list.commands.push_back(DrawCommand{s.blend, s.texture, list.vertexCount, 0});
    }
    list.commands.back().vertexCount += n;
    list.drawn = true;
    Vertex2D* out = list.vertices + list.vertexCount;
    list.vertexCount += n;
    return out;
}

// ---- Frame and targets ----

bool initRenderer(SDL_Window* window) {
    // Four bytes per atlas pixel, zeroed before the font is drawn into it.
    constexpr size_t kBytes = size_t{BitmapFont::kAtlasWidth} * BitmapFont::kAtlasHeight * 4;
    auto* pixels = static_cast<uint8_t*>(std::aligned_alloc(32, kBytes));
    if (!pixels) outOfVertexMemory();
    std::memset(pixels, 0, kBytes);
    buildFontAtlas(pixels);
    RenderBackend* backend = state().backend;
    if (!backend) std::fputs("GPU: no usable device: no renderer was installed\n", stderr);
    // The pixels are freed right after start, so the backend must take its own copy during start.
    const bool ok = backend && backend->start(window, pixels, BitmapFont::kAtlasWidth,
                                              BitmapFont::kAtlasHeight);
    std::free(pixels);
    // The screen list and recording state are reset even when start fails.
    state().screen.reset();
    resetRecordingState();
    return ok;
}

void shutdownRenderer() {
    if (RenderBackend* backend = state().backend) backend->shutdown();
    state().screen.freeMemory();
    resetRecordingState();
}

void beginFrame() {
    DrawState& s = state();
    if (s.backend) s.backend->beginFrame();
    s.screen.reset();
    // Each frame starts from opaque black unless clearTarget sets another colour.
    s.screen.clearColor[0] = 0.0f;
    s.screen.clearColor[1] = 0.0f;
    s.screen.clearColor[2] = 0.0f;
    s.screen.clearColor[3] = 1.0f;
    resetRecordingState();
}

bool endFrame(const char* screenshotPath) {
    RenderBackend* backend = state().backend;
    return backend && backend->endFrame(screenshotPath);
}

void clearTarget(Color c) {
    DrawList& list = *state().current;
    // Drops everything already recorded into the current list.
    list.vertexCount = 0;
    list.commands.clear();
    // Stored as 0..1 floats: 0xFF000080 gives red 128 / 255 ≈ 0.502 and alpha 1.
    list.clearColor[0] = static_cast<float>(colorRed(c)) / 255.0f;
    list.clearColor[1] = static_cast<float>(colorGreen(c)) / 255.0f;
    list.clearColor[2] = static_cast<float>(colorBlue(c)) / 255.0f;
    list.clearColor[3] = static_cast<float>(colorAlpha(c)) / 255.0f;
    // Marked drawn even with no vertices, so a cleared but empty target still counts as drawn.
    list.drawn = true;
}

RenderTexture createRenderTexture(int32_t width, int32_t height) {
    DrawState& s = state();
    if (!s.backend || width <= 0 || height <= 0) return RenderTexture{};
    const int32_t id = s.backend->createTarget(width, height);
    if (id < 0) {
        // Reports only the first refusal in a row; a success re-arms the message.
        if (!s.targetRefused) printGpuError("could not make an off-screen target");
        s.targetRefused = true;
        return RenderTexture{};
    }
    s.targetRefused = false;
    return RenderTexture{id, width, height};
}

void releaseRenderTexture(RenderTexture& target) {
    if (target.id >= 0 && state().backend) state().backend->releaseTarget(target.id);
    target = RenderTexture{};
}

void setDrawTarget(int32_t id) {
    DrawState& s = state();
    // A negative id, a missing backend or an id the backend does not know leaves drawing on the
    // screen.
    s.current = &s.screen;
    if (id >= 0 && s.backend) {
        if (DrawList* list = s.backend->targetList(id)) s.current = list;
    }
}

void setDrawTarget(const RenderTexture& target) { setDrawTarget(target.id); }
void drawToScreen() { setDrawTarget(-1); }

void drawRenderTexture(const RenderTexture& target) {
    if (target.id < 0) return;
    // A different texture makes reserveVertices open a new command for this quad.
    setDrawTexture(target.id);
    Vertex2D* v = reserveVertices(6);
    const ViewTransform& t = viewTransform();
    const float w = static_cast<float>(target.width);
    const float h = static_cast<float>(target.height);
    // The target's full size at the local origin, with UV running 0..1 across it.
    const float corners[6][4] = {{0, 0, 0, 0}, {w, 0, 1, 0}, {w, h, 1, 1},
                                 {0, 0, 0, 0}, {w, h, 1, 1}, {0, h, 0, 1}};
    for (const auto& k : corners) {
        put(v, t, k[0], k[1], kWhite);
        v->u = k[2];
        v->v = k[3];
        ++v;
    }
    // Afterwards the atlas texture is selected, whatever texture was set before.
    setDrawTexture(kAtlasTexture);
}

// ---- State ----

void setBlendMode(BlendMode mode) {
    // Matched on the underlying value, so any value other than 1 or 2 becomes Normal.
    switch (static_cast<uint8_t>(mode)) {
        case 1: state().blend = BlendMode::Additive; break;
        case 2: state().blend = BlendMode::Multiply; break;
        default: state().blend = BlendMode::Normal; break;
    }
}

void resetBlendMode() { state().blend = BlendMode::Normal; }

void setViewTransform(const Camera& camera) {
    ViewTransform& t = state().transform;
    t.scale = camera.zoom;
    // Maps camera.position onto camera.centre: position (100, 50), zoom 2 and centre (400, 240)
    // give offset (200, 140), so (100, 50) lands at (400, 240).
    t.offsetX = camera.centre.x - camera.position.x * camera.zoom;
    t.offsetY = camera.centre.y - camera.position.y * camera.zoom;
}

void resetTransform() { state().transform = ViewTransform{}; }

void pushTransform(Vec2 origin, float k) {
    DrawState& s = state();
    // Beyond kTransformStackSize nested pushes nothing is saved; depth still counts so pops stay
    // paired.
    if (s.depth >= 0 && s.depth < kTransformStackSize) s.saved[s.depth] = s.transform;
    if (s.depth < INT32_MAX) ++s.depth;
    // The new origin is given in the current local space. With scale 2 and offset (10, 0), pushing
    // origin (5, 5) with k = 3 gives offset (20, 10) and scale 6.
    s.transform.offsetX += origin.x * s.transform.scale;
    s.transform.offsetY += origin.y * s.transform.scale;
    s.transform.scale *= k;
}

void popTransform() {
    DrawState& s = state();
    if (s.depth <= 0) return;
    const int32_t old = s.depth;
    --s.depth;
    // Only depths that were saved are restored; pops from deeper levels just count down.
    if (old <= kTransformStackSize) s.transform = s.saved[s.depth];
}

// ---- Primitives ----

void fillRect(float x, float y, float w, float h, Color c) {
    putQuad(reserveVertices(6), viewTransform(), {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, c);
}

void fillRect(const Rect& r, Color c) { fillRect(r.x, r.y, r.w, r.h, c); }

void fillQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c) {
    putQuad(reserveVertices(6), viewTransform(), p0, p1, p2, p3, c);
}

void fillTriangle(Vec2 a, Vec2 b, Vec2 c, Color col) {
    Vertex2D* v = reserveVertices(3);
    const ViewTransform& t = viewTransform();
    put(v + 0, t, a, col);
    put(v + 1, t, b, col);
    put(v + 2, t, c, col);
}

void fillTriangleGradient(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc) {
    Vertex2D* v = reserveVertices(3);
    const ViewTransform& t = viewTransform();
    put(v + 0, t, a, ca);
    put(v + 1, t, b, cb);
    put(v + 2, t, c, cc);
}

void fillRectGradientH(float x, float y, float w, float h, Color left, Color right) {
    Vertex2D* v = reserveVertices(6);
    const ViewTransform& t = viewTransform();
    put(v + 0, t, x, y, left);
    // Left edge vertices take left, right edge vertices take right, and the GPU interpolates
    // between them.
    put(v + 1, t, x + w, y, right);
    put(v + 2, t, x + w, y + h, right);
    put(v + 3, t, x, y, left);
    put(v + 4, t, x + w, y + h, right);
    put(v + 5, t, x, y + h, left);
}

void fillRectGradientV(float x, float y, float w, float h, Color top, Color bottom) {
    Vertex2D* v = reserveVertices(6);
    const ViewTransform& t = viewTransform();
    put(v + 0, t, x, y, top);
    put(v + 1, t, x + w, y, top);
    put(v + 2, t, x + w, y + h, bottom);
    put(v + 3, t, x, y, top);
    put(v + 4, t, x + w, y + h, bottom);
    put(v + 5, t, x, y + h, bottom);
}

void fillRotatedRect(Vec2 centre, float w, float h, float angle, Color c) {
    const float co = std::cos(angle);
    const float si = std::sin(angle);
    auto corner = [&](float x, float y) {
        // Corners are rotated about the centre by angle in radians.
        return Vec2{centre.x + (x * co - y * si), centre.y + (x * si + y * co)};
    };
    const float hw = w / 2.0f;
    const float hh = h / 2.0f;
    fillQuad(corner(-hw, -hh), corner(hw, -hh), corner(hw, hh), corner(-hw, hh), c);
}

void drawLine(Vec2 a, Vec2 b, float width, Color c) {
    const Vec2 d{b.x - a.x, b.y - a.y};
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as negated tests so NaN lengths and widths draw nothing too.
    if (!(len > 0.0f) || !(width > 0.0f)) return;
    // n is perpendicular to the segment with length width / 2. A line from (0, 0) to (10, 0) of
    // width 2 gives n = (0, 1), a quad spanning y -1 to 1.
    const float h = width * 0.5f / len;
    const Vec2 n{-d.y * h, d.x * h};
    fillQuad({a.x - n.x, a.y - n.y}, {a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y},
             {b.x - n.x, b.y - n.y}, c);
}

void strokeRect(const Rect& r, float thickness, Color c) {
    // The thickness is limited to half the shorter side, so opposite bars at most meet in the
    // middle.
    const float d = std::min({thickness, r.w / 2.0f, r.h / 2.0f});
    if (!(d > 0.0f)) return;
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.w, y1 = r.y + r.h;
    Vertex2D* v = reserveVertices(24);
    const ViewTransform& t = viewTransform();
    auto bar = [&](float ax, float ay, float bx, float by) {
        putQuad(v, t, {ax, ay}, {bx, ay}, {bx, by}, {ax, by}, c);
        v += 6;
    };
    // Top and bottom bars span the full width and the side bars fill only between them, so no area
    // is drawn twice.
    bar(x0, y0, x1, y0 + d);
    bar(x0, y1 - d, x1, y1);
    bar(x0, y0 + d, x0 + d, y1 - d);
    bar(x1 - d, y0 + d, x1, y1 - d);
}

void outlineRect(float x, float y, float w, float h, Color c) {
    // Thickness 1 / scale is one unit after the transform: at scale 2 it is 0.5 local units.
    strokeRect(Rect{x, y, w, h}, 1.0f / viewTransform().scale, c);
}

void fillRoundedRect(const Rect& r, float roundness, int32_t segments, Color c) {
    const float k = std::clamp(roundness, 0.0f, 1.0f);
    // roundness is the share of half the shorter side: a 100 × 40 rectangle at 0.5 has radius 10.
    const float radius = std::min(r.w, r.h) * k * 0.5f;
    if (!(radius > 0.0f) || segments < 1) {
        fillRect(r, c);
        return;
    }
    // At most 16 segments per corner, which the 68-point array below relies on.
    const int32_t n = std::min(segments, 16);
    const int32_t pointCount = 4 * (n + 1);
    const Vec2 centres[4] = {{r.x + radius, r.y + radius},
                             {r.x + r.w - radius, r.y + radius},
                             {r.x + r.w - radius, r.y + r.h - radius},
                             {r.x + radius, r.y + r.h - radius}};
    // At most 4 x 17 points: kept on the stack, each written once.
    Vec2 points[4 * 17];
    const float step = 90.0f * kDegToRad / static_cast<float>(n);
    for (int32_t q = 0; q < 4; ++q) {
        // Corners are walked from 180° at top-left through 270°, 360° and 450°, so the points run
        // around the outline in one direction with y pointing down.
        Rotor rot(static_cast<float>(q * 90 + 180) * kDegToRad, step);
        for (int32_t j = 0; j <= n; ++j) {
            points[q * (n + 1) + j] = {centres[q].x + radius * rot.c, centres[q].y + radius * rot.s};
            rot.advance();
        }
    }
    const Vec2 mid{r.x + r.w / 2.0f, r.y + r.h / 2.0f};
    Vertex2D* v = reserveVertices(3 * pointCount);
    const ViewTransform& t = viewTransform();
    // A fan from the rectangle's middle; the modulo joins the last point back to the first. Four
    // segments per corner give 20 points and 60 vertices.
    for (int32_t i = 0; i < pointCount; ++i) {
        put(v++, t, mid, c);
        put(v++, t, points[i], c);
        put(v++, t, points[(i + 1) % pointCount], c);
    }
}

void fillCircle(Vec2 centre, float r, Color c) {
    // Angles in degrees; the segment count follows circleSegments.
    fillPie(centre, r, 0.0f, 360.0f, circleSegments(r), c);
}

void fillEllipse(float cx, float cy, float rx, float ry, Color c) {
    // 36 steps of 10° close the full ellipse.
    fan({cx, cy}, rx, ry, 0.0f, 10.0f * kDegToRad, 36, c, c);
}

void outlineEllipse(float cx, float cy, float rx, float ry, Color c) {
    // One unit after the transform, as in outlineRect.
    const float width = 1.0f / viewTransform().scale;
    // A zero scale would make the width infinite and every vertex NaN.
    if (!(width > 0.0f) || !std::isfinite(width)) return;
    Rotor rot(0.0f, 10.0f * kDegToRad);
    Vec2 prev{cx + rx, cy};
    for (int32_t i = 0; i < 36; ++i) {
        rot.advance();
        const Vec2 next{cx + rx * rot.c, cy + ry * rot.s};
        // Each of the 36 edges is a separate quad of that width.
        drawLine(prev, next, width, c);
        prev = next;
    }
}

void outlineEllipse(Vec2 centre, float rx, float ry, Color c) {
    outlineEllipse(centre.x, centre.y, rx, ry, c);
}

void outlineCircle(Vec2 centre, float r, Color c) { outlineEllipse(centre.x, centre.y, r, r, c); }

void strokeCircle(Vec2 centre, float r, float width, Color c) {
    // The ring is centred on r. With r = 10 and width 4 it spans radii 8 to 12; a width of 2r or
    // more gives a filled disc instead.
    const float inner = std::max(r - width / 2.0f, 0.0f);
    const float outer = r + width / 2.0f;
    const int32_t n = r > 80.0f ? 64 : 32;
    if (inner <= 0.0f) {
        fillPie(centre, outer, 0.0f, 360.0f, n, c);
    } else {
        fillRingSector(centre, inner, outer, 0.0f, kTwoPi, n, c);
    }
}

void fillPie(Vec2 centre, float r, float startDeg, float endDeg, int32_t segments, Color c) {
    // The negated radius test also rejects NaN; counts over kMaxSegments draw nothing.
    if (!(r > 0.0f) || segments < 1 || segments > kMaxSegments) return;
    const float s = startDeg * kDegToRad;
    const float e = endDeg * kDegToRad;
    fan(centre, r, r, s, (e - s) / static_cast<float>(segments), segments, c, c);
}

void fillArc(Vec2 centre, float r1, float r2, float startDeg, float endDeg, Color c) {
    if (startDeg == endDeg) return;
    if (r1 > r2) std::swap(r1, r2);
    // One segment per 8°, with at least 8: a 90° arc gets 11 and a full turn 45.
    const float span = std::fabs(endDeg - startDeg) * 0.125f;
    // NaN or absurd spans would overflow the segment count.
    if (!(span <= static_cast<float>(kMaxSegments))) return;
    const int32_t n = std::max(8, static_cast<int32_t>(span));
    // A non-positive inner radius gives a filled pie rather than a ring.
    if (r1 <= 0.0f) {
        fillPie(centre, r2, startDeg, endDeg, n, c);
    } else {
        // fillRingSector takes radians, so the degrees are converted here.
        fillRingSector(centre, r1, r2, startDeg * kDegToRad, endDeg * kDegToRad, n, c);
    }
}

void fillRingSector(Vec2 centre, float inner, float outer, float start, float end,
                    int32_t segments, Color c) {
    if (segments < 1 || segments > kMaxSegments) return;
    Vertex2D* v = reserveVertices(6 * segments);
    const ViewTransform& t = viewTransform();
    // Each segment is a quad between the inner and outer arcs, two triangles and six vertices.
    Rotor rot(start, (end - start) / static_cast<float>(segments));
    Vec2 in0{centre.x + inner * rot.c, centre.y + inner * rot.s};
    Vec2 out0{centre.x + outer * rot.c, centre.y + outer * rot.s};
    for (int32_t i = 0; i < segments; ++i) {
        rot.advance();
        const Vec2 in1{centre.x + inner * rot.c, centre.y + inner * rot.s};
        const Vec2 out1{centre.x + outer * rot.c, centre.y + outer * rot.s};
        put(v + 0, t, in0, c);
        put(v + 1, t, out0, c);
        put(v + 2, t, out1, c);
        put(v + 3, t, in0, c);
        put(v + 4, t, out1, c);
        put(v + 5, t, in1, c);
        v += 6;
        in0 = in1;
        out0 = out1;
    }
}

void fillPolygon(Vec2 centre, int32_t sides, float radius, float rotation, Color c) {
    // Fewer than 3 sides draw a triangle; rotation is the angle of the first corner.
    const int32_t n = std::max(sides, 3);
    if (n > kMaxSegments) return;
    fan(centre, radius, radius, rotation, kTwoPi / static_cast<float>(n), n, c, c);
}

void strokePolygon(Vec2 centre, int32_t sides, float radius, float rotation, float thickness,
                   Color c) {
    // The outline is a ring sector with one segment per side, its thickness lying inside radius; a
    // thickness at least radius fills the polygon.
    fillRingSector(centre, std::max(radius - thickness, 0.0f), radius, rotation,
                   rotation + kTwoPi, std::max(sides, 3), c);
}

void drawGlow(Vec2 centre, float radius, Color c) {
    // The centre has full colour and the rim the same colour with alpha 0, so the glow fades out
    // towards its edge.
    fan(centre, radius, radius, 0.0f, 10.0f * kDegToRad, 36, c, c & 0x00FFFFFFu);
}
