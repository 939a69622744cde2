#pragma once
// The immediate-mode 2D drawing API of the client.
//
// Every primitive turns its shape into triangles at once: it reserves its vertices in the current
// draw list with one reserveVertices call, transforms each point through the current
// ViewTransform and writes finished Vertex2Ds. Nothing is retained between frames. Consecutive
// vertices with the same blend mode and texture form one DrawCommand, so shapes and text (which
// share the font atlas) batch into few draw calls.
//
// The draw lists are plain CPU memory. The GPU renderer only reads them at endFrame and routes a
// handful of calls (start, frame start and end, off-screen targets) through the RenderBackend
// interface below, so everything here runs, and is tested, without a window or a GPU.
//
// Main thread only: the current list, blend mode, texture and transform are global and unguarded.
#include <cstdint>
#include <vector>

#include "game/vecmath.h"
#include "render/color.h"

struct SDL_Window;

// Top-left corner and size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// What the world view looks at: screen centre in points, world position at that centre, zoom
// (points per world unit).
struct Camera {
    Vec2 centre;
    Vec2 position;
    float zoom = 1.0f;
};

// A point (x, y) is written as (x * scale + offsetX, y * scale + offsetY).
struct ViewTransform {
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

// Transforms saved by pushTransform; deeper pushes are counted but not saved.
inline constexpr int32_t kTransformStackSize = 8;

enum class BlendMode : uint8_t { Normal = 0, Additive = 1, Multiply = 2 };

// The renderer's vertex: 20 bytes. x and y are points, already transformed; u and v address the
// bound texture; r, g, b, a are a Color's bytes in memory order.
struct Vertex2D {
    float x;
    float y;
    float u;
    float v;
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;
};
static_assert(sizeof(Vertex2D) == 20, "the GPU vertex layout is 20 bytes");

// Untextured shapes sample this texel: it lies in the opaque white rows at the bottom of the font
// atlas, so the atlas stays bound for shapes and text alike.
inline constexpr float kWhiteTexelU = 0.5f;
inline constexpr float kWhiteTexelV = 130.0f / 132.0f;

// Texture id of the font atlas; ids 0 and up are off-screen targets (RenderTexture::id).
inline constexpr int32_t kAtlasTexture = -1;

// A run of vertices drawn with one pipeline and one texture. firstVertex is relative to its list.
struct DrawCommand {
    BlendMode blend = BlendMode::Normal;
    int32_t texture = kAtlasTexture;
    int32_t firstVertex = 0;
    int32_t vertexCount = 0;
};
static_assert(sizeof(DrawCommand) == 16);

// The triangles recorded into one target (the screen or an off-screen texture) during one frame.
// The renderer reads vertices[0, vertexCount) and commands at endFrame. Memory only grows: reset
// keeps both arrays' capacity, so a steady frame allocates nothing.
struct DrawList {
    Vertex2D* vertices = nullptr;
    int32_t vertexCount = 0;
    int32_t vertexCapacity = 0;
    std::vector<DrawCommand> commands;
    float clearColor[4] = {0.0f, 0.0f, 0.0f, 1.0f};  // r, g, b, a in 0..1
    bool drawn = false;       // the target was used this frame
    int32_t baseVertex = 0;   // first vertex in the renderer's shared buffer; the renderer's field

    DrawList() = default;
    ~DrawList();
    DrawList(DrawList&& other) noexcept;
    DrawList& operator=(DrawList&& other) noexcept;
    DrawList(const DrawList&) = delete;
    DrawList& operator=(const DrawList&) = delete;

    // Vertex count 0, no commands, not drawn. Capacity and clear colour stay.
    void reset();
    // Gives the vertex memory back as well (a released target, shutdown).
    void freeMemory();
};

// An off-screen target. A value type owned by whoever made it; id -1 (size 0 x 0) means none.
// The GPU texture behind it belongs to the renderer until releaseRenderTexture.
struct RenderTexture {
    int32_t id = -1;
    int32_t width = 0;
    int32_t height = 0;
};

// What the drawing API needs of the GPU renderer. The client installs its renderer with
// setRenderBackend before initRenderer. Without a backend (tests, benchmarks) the frame calls do
// their CPU half only, endFrame returns false and no off-screen target can be made.
class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    // Creates the device, claims the window and uploads the atlas (RGBA, 4 bytes a pixel, rows
    // from the top; the pixels may be freed after the call). Prints its own message on failure.
    virtual bool start(SDL_Window* window, const uint8_t* atlasPixels, int32_t width,
                       int32_t height) = 0;
    // Harmless when never started.
    virtual void shutdown() = 0;
    // Empties every off-screen target's list (their clear colours stay) and reads the window size
    // and pixel density. The screen list, target, blend mode, texture and transform are reset by
    // beginFrame itself.
    virtual void beginFrame() = 0;
    // Submits screenDrawList() and every off-screen list drawn this frame; writes a PNG of the
    // frame to screenshotPath when it is not null. False when nothing could be shown.
    virtual bool endFrame(const char* screenshotPath) = 0;
    // Slot id of a new target of width x height points, or -1 (with SDL's error set when the GPU
    // refused it; createRenderTexture reports that).
    virtual int32_t createTarget(int32_t width, int32_t height) = 0;
    // Frees the slot; when its list is currentDrawList() it must call setCurrentDrawList(nullptr)
    // so the following primitives go to the screen.
    virtual void releaseTarget(int32_t id) = 0;
    // The list of a target in use whose texture exists (remade when the pixel density changed),
    // marked drawn this frame; nullptr for a negative, unknown or unusable id.
    virtual DrawList* targetList(int32_t id) = 0;
};

void setRenderBackend(RenderBackend* backend);

// Prints the renderer's one failure line: "GPU: <what>: <SDL's error>".
void printGpuError(const char* what);
RenderBackend* renderBackend();

// ---- Frame and targets ----

// Builds the font atlas and starts the renderer on the window with it.
bool initRenderer(SDL_Window* window);
void shutdownRenderer();
// Every list emptied, screen clear colour opaque black, target the screen, blend Normal,
// texture the atlas, transform identity with an empty save stack.
void beginFrame();
bool endFrame(const char* screenshotPath);
// Drops what was drawn into the current target this frame and sets its clear colour.
void clearTarget(Color c);
// {-1, 0, 0} when no target can be made. A refusal of a real size is reported with one "GPU:"
// line per run of refusals: owners ask again every frame while the GPU refuses.
RenderTexture createRenderTexture(int32_t width, int32_t height);
// Safe to call twice: the handle is reset to {-1, 0, 0}.
void releaseRenderTexture(RenderTexture& target);
// Following primitives go into that target's list; an unusable id leaves the screen current.
void setDrawTarget(const RenderTexture& target);
void setDrawTarget(int32_t id);
void drawToScreen();
// One white quad (0, 0)-(width, height) through the transform, textured with the target.
void drawRenderTexture(const RenderTexture& target);

// ---- Recording state (the renderer's side) ----

DrawList& screenDrawList();
DrawList& currentDrawList();
// nullptr selects the screen.
void setCurrentDrawList(DrawList* list);
BlendMode currentBlendMode();
// kAtlasTexture or a RenderTexture id. A command naming a released target is skipped when drawn.
void setDrawTexture(int32_t id);
int32_t currentDrawTexture();

// Makes room for n vertices at the end of the current list and returns them.
// Contract: the caller writes all n vertices before the next reserveVertices call (or any state
// change): the pointer is invalid after that, since the array may move when it grows. A new
// command starts only when the blend mode or texture differs from the last command's. The array
// grows to max(needed, 2 x capacity, 16384); running out of memory aborts the program.
Vertex2D* reserveVertices(int32_t n);

// ---- State ----

// 1 Additive, 2 Multiply, any other value Normal.
void setBlendMode(BlendMode mode);
void resetBlendMode();
// World units to points: scale = zoom, offset = centre - position * zoom.
void setViewTransform(const Camera& camera);
// Identity; the save stack is left as it is.
void resetTransform();
// Saves the transform (the first kTransformStackSize pushes only), then makes coordinates
// relative to origin and scaled by k.
void pushTransform(Vec2 origin, float k);
// Restores the transform of the matching push; a pop of an unsaved push only counts down.
void popTransform();
const ViewTransform& viewTransform();
int32_t transformDepth();

// ---- Primitives ----
// Colours are Colors; angles are radians unless the name of the parameter says degrees.
// Degenerate input draws nothing or a flat shape; nothing fails.

void fillRect(float x, float y, float w, float h, Color c);
void fillRect(const Rect& r, Color c);
// Triangles (p0, p1, p2) and (p0, p2, p3).
void fillQuad(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, Color c);
void fillTriangle(Vec2 a, Vec2 b, Vec2 c, Color col);
void fillTriangleGradient(Vec2 a, Color ca, Vec2 b, Color cb, Vec2 c, Color cc);
void fillRectGradientH(float x, float y, float w, float h, Color left, Color right);
void fillRectGradientV(float x, float y, float w, float h, Color top, Color bottom);
void fillRotatedRect(Vec2 centre, float w, float h, float angle, Color c);
// A quad of the given width along a-b; nothing when the length or the width is 0 or less.
void drawLine(Vec2 a, Vec2 b, float width, Color c);
// Four bars inside r, at most half the smaller side thick; the side bars stop at the top and
// bottom bars so no pixel is covered twice.
void strokeRect(const Rect& r, float thickness, Color c);
// strokeRect one point wide whatever the zoom.
void outlineRect(float x, float y, float w, float h, Color c);
// Corner radius min(w, h) * clamp(roundness, 0, 1) / 2, at most 16 segments a corner.
void fillRoundedRect(const Rect& r, float roundness, int32_t segments, Color c);
// 10 segments up to radius 3, 14 up to 8, 20 up to 20, 28 up to 45, else 36.
void fillCircle(Vec2 centre, float r, Color c);
void fillEllipse(float cx, float cy, float rx, float ry, Color c);
// 36 segments one point wide.
void outlineEllipse(float cx, float cy, float rx, float ry, Color c);
void outlineEllipse(Vec2 centre, float rx, float ry, Color c);
void outlineCircle(Vec2 centre, float r, Color c);
// A ring from r - width/2 to r + width/2 (a disc when the inside closes); 64 segments past
// radius 80, else 32.
void strokeCircle(Vec2 centre, float r, float width, Color c);
void fillPie(Vec2 centre, float r, float startDeg, float endDeg, int32_t segments, Color c);
// A band of a ring between two radii (either order), one segment per 8 degrees, at least 8.
void fillArc(Vec2 centre, float r1, float r2, float startDeg, float endDeg, Color c);
void fillRingSector(Vec2 centre, float inner, float outer, float start, float end,
                    int32_t segments, Color c);
void fillPolygon(Vec2 centre, int32_t sides, float radius, float rotation, Color c);
// A band from radius - thickness (not below 0) to radius.
void strokePolygon(Vec2 centre, int32_t sides, float radius, float rotation, float thickness,
                   Color c);
// A soft radial glow: the colour's alpha at the centre falling linearly to 0 at the radius.
void drawGlow(Vec2 centre, float radius, Color c);
