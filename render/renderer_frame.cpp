// Frame submission: one vertex upload for every target, one pass per off-screen target drawn this
// frame, then the screen pass (multisampled and resolved when 4x is available).
#include <SDL3/SDL.h>

#include <array>
#include <cstring>

#include "render/font.h"
#include "render/renderer.h"

namespace {

// The uniform block of the vertex shader: maps points to clip space.
struct FrameUniform {
    // Two scales and two offsets, 2/width, -2/height, -1 and 1, filled in by drawList.
    float toClip[4];
};

// The uniform block of the fragment shader: where the glyph boxes of the atlas lie, so that text
// drawn below the font's size is filtered within each glyph's own box, and whether the texture
// bound is the atlas at all.
struct AtlasUniform {
    // Rows of four, so each row fills one 16-byte vector of the std140 block.
    uint32_t boxStarts[BitmapFont::kBoxRows][4];
    uint32_t mode[4];
};
// 176 bytes is 11 rows of 16, so this holds only while kBoxRows is 10; the shader's block must
// change along with it.
static_assert(sizeof(AtlasUniform) == 176, "std140 layout of the shader's Atlas block");

// Built at compile time; the flat glyphBoxStarts array is folded into rows of four, so entry 6
// lands in row 1, column 2.
constexpr AtlasUniform makeAtlasUniform(bool atlas) {
    constexpr std::array<uint32_t, BitmapFont::kBoxRows * 4> starts = glyphBoxStarts();
    AtlasUniform u{};
    for (size_t i = 0; i < starts.size(); ++i) u.boxStarts[i / 4][i % 4] = starts[i];
    // mode[0] is 1 only for the atlas, and the other three mode words stay 0.
    u.mode[0] = atlas ? 1u : 0u;
    return u;
}
// Built once: for any other texture, and for the font atlas.
constexpr AtlasUniform kAtlasUniforms[2] = {makeAtlasUniform(false), makeAtlasUniform(true)};

// The stride for every byte offset into the shared vertex and upload buffers.
constexpr uint32_t kVertexBytes = sizeof(Vertex2D);
// GPU buffers start at this many vertices and then double, so a growing scene settles quickly.
constexpr uint32_t kMinGpuVertices = 65536;

}  // namespace

// Only the lists are emptied; GPU buffers and targets carry over from frame to frame.
void GpuRenderer::beginFrame() {
    for (RenderTextureSlot& slot : s_.slots) slot.list.reset();  // clear colours stay
    int w = 0, h = 0, pw = 0, ph = 0;
    if (s_.window) {
        SDL_GetWindowSize(s_.window, &w, &h);
        SDL_GetWindowSizeInPixels(s_.window, &pw, &ph);
    }
    s_.windowWidth = w;
    s_.windowHeight = h;
    // Pixels per point: a 1280-point window 2560 pixels wide gives 2.0. Without a window, or with
    // a zero size, it falls back to 1, and the zero window size then makes endFrame skip drawing.
    s_.pixelDensity = (pw >= 1 && w >= 1) ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
}

void GpuRenderer::drawList(SDL_GPUCommandBuffer* commands, SDL_GPURenderPass* pass, const DrawList& list,
                           SDL_GPUGraphicsPipeline* const pipelines[3], int32_t width, int32_t height) {
    // An empty list or a zero-sized target issues nothing, not even the uniform push.
    if (list.commands.empty() || width < 1 || height < 1) return;
    // Taken as x * scale + offset, an 800-point target sends x 0 and 800 to -1 and 1, and the
    // negative y scale puts point y 0 at the top.
    const FrameUniform frame = {{2.0f / static_cast<float>(width), -2.0f / static_cast<float>(height), -1.0f, 1.0f}};
    SDL_PushGPUVertexUniformData(commands, 0, &frame, sizeof frame);
    // Bound at offset 0 for the whole list; each draw reaches its own vertices through baseVertex
    // plus firstVertex instead.
    const SDL_GPUBufferBinding vertices = {s_.vertexBuffer, 0};
    SDL_BindGPUVertexBuffers(pass, 0, &vertices, 1);

    // -1 matches no blend index, so the first command always binds a pipeline.
    int boundBlend = -1;
    // Needed because 0 is both a valid target id and the starting value of boundTexture.
    bool textureBound = false;
    int32_t boundTexture = 0;
    for (const DrawCommand& command : list.commands) {
        if (command.vertexCount <= 0) continue;
        SDL_GPUTextureSamplerBinding binding{};
        // Negative ids mean the font atlas, sampled nearest; off-screen targets are sampled
        // linear.
        if (command.texture < 0) {
            binding = {s_.atlasTexture, s_.nearestSampler};
        } else {
            // Ids past the last slot are skipped rather than read.
            if (command.texture >= static_cast<int32_t>(s_.slots.size())) continue;
            const RenderTextureSlot& slot = s_.slots[command.texture];
            // A released target, or the list's own target: a pass cannot read what it is writing.
            if (!slot.inUse || !slot.texture || &slot.list == &list) continue;
            binding = {slot.texture, s_.linearSampler};
        }
        // Blend values above 2 fall back to pipeline 0, since only three pipelines exist.
        const int blend = static_cast<int>(command.blend) <= 2 ? static_cast<int>(command.blend) : 0;
        if (blend != boundBlend) {
            SDL_BindGPUGraphicsPipeline(pass, pipelines[blend]);
            boundBlend = blend;
        }
        // Every negative id folds to -1, so consecutive atlas commands never rebind.
        const int32_t textureId = command.texture < 0 ? -1 : command.texture;
        if (!textureBound || textureId != boundTexture) {
            SDL_BindGPUFragmentSamplers(pass, 0, &binding, 1);
            // Index 1, atlas mode, for the atlas; index 0 for any target texture.
            const AtlasUniform& atlas = kAtlasUniforms[textureId < 0 ? 1 : 0];
            SDL_PushGPUFragmentUniformData(commands, 0, &atlas, sizeof atlas);
            boundTexture = textureId;
            textureBound = true;
        }
        // Draws are non-indexed; the first vertex is the list's base vertex plus the command's own
        // offset.
        SDL_DrawGPUPrimitives(pass, static_cast<Uint32>(command.vertexCount), 1,
                              static_cast<Uint32>(list.baseVertex + command.firstVertex), 0);
        ++s_.lastDrawCalls;
    }
}

// Grows the GPU buffers when needed, copies every drawn list to its base vertex and records the
// upload. False (nothing recorded) when a buffer cannot be made or mapped.
bool GpuRenderer::uploadVertices(SDL_GPUCommandBuffer* commands, uint32_t total) {
    // Example: with capacity 0 and a total of 70000, the result is max(70000, 0, 65536) = 70000; a
    // later total of 80000 then doubles it to 140000.
    if (total > s_.vertexCapacity) {
        uint64_t capacity = SDL_max(static_cast<uint64_t>(total), 2ull * s_.vertexCapacity);
        capacity = SDL_max(capacity, static_cast<uint64_t>(kMinGpuVertices));
        // Capped so the byte size still fits the Uint32 size fields below.
        capacity = SDL_min(capacity, static_cast<uint64_t>(UINT32_MAX / kVertexBytes));
        if (s_.vertexBuffer) SDL_ReleaseGPUBuffer(s_.device, s_.vertexBuffer);
        if (s_.uploadBuffer) SDL_ReleaseGPUTransferBuffer(s_.device, s_.uploadBuffer);
        s_.vertexBuffer = nullptr;
        s_.uploadBuffer = nullptr;
        // Capacity is zeroed before the new buffers exist, so if creation fails the next frame
        // again sees total above capacity and tries once more.
        s_.vertexCapacity = 0;
        const Uint32 bytes = static_cast<Uint32>(capacity) * kVertexBytes;
        SDL_GPUBufferCreateInfo bufferInfo{};
        bufferInfo.usage = SDL_GPU_BUFFERUSAGE_VERTEX;
        bufferInfo.size = bytes;
        s_.vertexBuffer = SDL_CreateGPUBuffer(s_.device, &bufferInfo);
        SDL_GPUTransferBufferCreateInfo transferInfo{};
        transferInfo.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
        transferInfo.size = bytes;
        s_.uploadBuffer = SDL_CreateGPUTransferBuffer(s_.device, &transferInfo);
        if (!s_.vertexBuffer || !s_.uploadBuffer) return false;
        s_.vertexCapacity = static_cast<uint32_t>(capacity);
    }
    // Mapped with cycling, so writing here does not wait for the GPU to finish with last frame's
    // contents.
    auto* mapped = static_cast<uint8_t*>(SDL_MapGPUTransferBuffer(s_.device, s_.uploadBuffer, true));
    if (!mapped) return false;
    // Only lists marked drawn are copied, each at the base vertex endFrame gave it; the screen
    // list comes after all targets.
    for (const RenderTextureSlot& slot : s_.slots) {
        if (slot.list.drawn && slot.list.vertexCount > 0)
            std::memcpy(mapped + static_cast<size_t>(slot.list.baseVertex) * kVertexBytes, slot.list.vertices,
                        static_cast<size_t>(slot.list.vertexCount) * kVertexBytes);
    }
    const DrawList& screen = screenDrawList();
    if (screen.drawn && screen.vertexCount > 0)
        std::memcpy(mapped + static_cast<size_t>(screen.baseVertex) * kVertexBytes, screen.vertices,
                    static_cast<size_t>(screen.vertexCount) * kVertexBytes);
    SDL_UnmapGPUTransferBuffer(s_.device, s_.uploadBuffer);

    SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(commands);
    const SDL_GPUTransferBufferLocation source = {s_.uploadBuffer, 0};
    // One upload covers every list, total vertices from offset 0; cycling the vertex buffer lets
    // last frame's draws keep their data.
    const SDL_GPUBufferRegion destination = {s_.vertexBuffer, 0, total * kVertexBytes};
    SDL_UploadToGPUBuffer(copy, &source, &destination, true);
    SDL_EndGPUCopyPass(copy);
    return true;
}

bool GpuRenderer::endFrame(const char* screenshotPath) {
    // A renderer that never started reports the frame as not shown.
    if (!s_.device) return false;
    // Counted afresh each frame; drawList adds one per draw call it issues.
    s_.lastDrawCalls = 0;
    SDL_GPUCommandBuffer* commands = SDL_AcquireGPUCommandBuffer(s_.device);
    if (!commands) {
        printGpuError("no command buffer");
        return false;
    }
    SDL_GPUTexture* swapchain = nullptr;
    Uint32 swapWidth = 0, swapHeight = 0;
    if (!SDL_WaitAndAcquireGPUSwapchainTexture(commands, s_.window, &swapchain, &swapWidth, &swapHeight)) {
        printGpuError("could not get the window to draw to");
        SDL_CancelGPUCommandBuffer(commands);
        return false;
    }
    if (!swapchain || s_.windowWidth < 1 || s_.windowHeight < 1) {
        // Minimised or hidden: nothing to draw to, and nothing worth reporting.
        SDL_SubmitGPUCommandBuffer(commands);
        return false;
    }

    // Every target's vertices share one buffer; each list starts at its base vertex.
    uint64_t sum = 0;
    // Offsets accumulate in slot order: drawn slots of 100 and 30 vertices around an undrawn one
    // of 50 start at 0, 100 and 100, and the screen at 130. An undrawn slot still gets a base but
    // adds no vertices.
    for (RenderTextureSlot& slot : s_.slots) {
        slot.list.baseVertex = static_cast<int32_t>(sum);
        if (slot.list.drawn) sum += static_cast<uint64_t>(slot.list.vertexCount);
    }
    DrawList& screen = screenDrawList();
    screen.baseVertex = static_cast<int32_t>(sum);
    const uint64_t total = sum + (screen.drawn ? static_cast<uint64_t>(screen.vertexCount) : 0u);
    if (total > 0) {
        // total * kVertexBytes becomes a Uint32 region size, so the byte count must fit in 32
        // bits.
        const bool fits = total <= UINT32_MAX / kVertexBytes;
        if (!fits) SDL_SetError("%llu vertices do not fit one buffer", static_cast<unsigned long long>(total));
        // A failed upload leaves no geometry on the GPU, so no pass is recorded.
        if (!fits || !uploadVertices(commands, static_cast<uint32_t>(total))) {
            printGpuError("could not send the frame's geometry");
            SDL_SubmitGPUCommandBuffer(commands);
            return false;
        }
    }

    for (RenderTextureSlot& slot : s_.slots) {
        // Released targets, targets not drawn this frame and targets without a texture keep
        // whatever they last held.
        if (!slot.inUse || !slot.list.drawn || !slot.texture) continue;
        SDL_GPUColorTargetInfo target{};
        target.texture = slot.texture;
        target.clear_color = {slot.list.clearColor[0], slot.list.clearColor[1], slot.list.clearColor[2],
                              slot.list.clearColor[3]};
        // Cleared to the list's own colour each time it is drawn; cycling lets this pass write
        // without waiting on earlier reads of the same texture.
        target.load_op = SDL_GPU_LOADOP_CLEAR;
        target.store_op = SDL_GPU_STOREOP_STORE;
        target.cycle = true;
        SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(commands, &target, 1, nullptr);
        // Sized by the slot's points, so the clip mapping matches the point coordinates in its
        // list even though the texture is in pixels.
        drawList(commands, pass, slot.list, s_.layerPipelines, slot.width, slot.height);
        SDL_EndGPURenderPass(pass);
    }

    // A screenshot is rendered into a texture of our own and copied to the window afterwards:
    // swapchain images cannot be read back.
    bool screenshot = screenshotPath != nullptr;
    // Made on first use and remade whenever the window's pixel size changes.
    if (screenshot && (!s_.screenshotTexture || s_.screenshotWidth != swapWidth || s_.screenshotHeight != swapHeight)) {
        if (s_.screenshotTexture) SDL_ReleaseGPUTexture(s_.device, s_.screenshotTexture);
        SDL_GPUTextureCreateInfo info{};
        info.type = SDL_GPU_TEXTURETYPE_2D;
        info.format = s_.swapchainFormat;
        info.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
        info.width = swapWidth;
        info.height = swapHeight;
        info.layer_count_or_depth = 1;
        info.num_levels = 1;
        s_.screenshotTexture = SDL_CreateGPUTexture(s_.device, &info);
        s_.screenshotWidth = s_.screenshotTexture ? swapWidth : 0;
        s_.screenshotHeight = s_.screenshotTexture ? swapHeight : 0;
        if (!s_.screenshotTexture) {
            printGpuError("could not make room for a screenshot");
            // Without the texture the frame still goes to the window, just unsaved, and endFrame
            // returns the result of the plain submit.
            screenshot = false;
        }
    }
    SDL_GPUTexture* output = screenshot ? s_.screenshotTexture : swapchain;

    SDL_GPUColorTargetInfo target{};
    target.clear_color = {screen.clearColor[0], screen.clearColor[1], screen.clearColor[2], screen.clearColor[3]};
    target.load_op = SDL_GPU_LOADOP_CLEAR;
    // At 4x, the pass draws into a multisampled texture of the window's pixel size and resolves it
    // into the output when the pass ends.
    if (s_.sampleCount == SDL_GPU_SAMPLECOUNT_4) {
        if (!s_.msaaTexture || s_.msaaWidth != swapWidth || s_.msaaHeight != swapHeight) {
            if (s_.msaaTexture) SDL_ReleaseGPUTexture(s_.device, s_.msaaTexture);
            SDL_GPUTextureCreateInfo info{};
            info.type = SDL_GPU_TEXTURETYPE_2D;
            info.format = s_.swapchainFormat;
            info.usage = SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
            info.width = swapWidth;
            info.height = swapHeight;
            info.layer_count_or_depth = 1;
            info.num_levels = 1;
            info.sample_count = SDL_GPU_SAMPLECOUNT_4;
            s_.msaaTexture = SDL_CreateGPUTexture(s_.device, &info);
            s_.msaaWidth = s_.msaaTexture ? swapWidth : 0;
            s_.msaaHeight = s_.msaaTexture ? swapHeight : 0;
            if (!s_.msaaTexture) {
                printGpuError("could not make the multisampled screen");
                SDL_SubmitGPUCommandBuffer(commands);
                // Nothing is drawn this frame; because the stored size was reset to 0, the texture
                // is tried again next frame.
                return false;
            }
        }
        target.texture = s_.msaaTexture;
        target.store_op = SDL_GPU_STOREOP_RESOLVE;
        target.resolve_texture = output;
        target.cycle = true;
        // Only the screenshot texture is ever cycled, never the swapchain image; the same holds
        // for the branch below.
        target.cycle_resolve_texture = screenshot;
    } else {
        target.texture = output;
        target.store_op = SDL_GPU_STOREOP_STORE;
        target.cycle = screenshot;
    }
    SDL_GPURenderPass* pass = SDL_BeginGPURenderPass(commands, &target, 1, nullptr);
    // The screen is drawn in points, the window's logical size, whatever its pixel size.
    drawList(commands, pass, screen, s_.screenPipelines, s_.windowWidth, s_.windowHeight);
    SDL_EndGPURenderPass(pass);

    if (screenshot) {
        SDL_GPUBlitInfo blit{};
        blit.source.texture = s_.screenshotTexture;
        blit.source.w = swapWidth;
        blit.source.h = swapHeight;
        blit.destination.texture = swapchain;
        blit.destination.w = swapWidth;
        blit.destination.h = swapHeight;
        // The blit covers the whole swapchain image at the same size, so the old contents need not
        // be loaded and nearest filtering copies pixels one to one.
        blit.load_op = SDL_GPU_LOADOP_DONT_CARE;
        blit.filter = SDL_GPU_FILTER_NEAREST;
        SDL_BlitGPUTexture(commands, &blit);
        // finishScreenshot submits the command buffer itself, so this path returns before the
        // submit below.
        return finishScreenshot(commands, screenshotPath);
    }
    if (!SDL_SubmitGPUCommandBuffer(commands)) {
        printGpuError("could not show the frame");
        return false;
    }
    return true;
}
