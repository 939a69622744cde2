// Renderer set-up and resources: device, pipelines, samplers, the atlas, off-screen targets and
// shutdown.
#include <SDL3/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "draw_frag_msl.h"
#include "draw_frag_spv.h"
#include "draw_vert_msl.h"
#include "draw_vert_spv.h"
#include "render/renderer.h"

namespace {

// Picks the embedded SPIR-V or MSL code for the stage, and any format other than SPIR-V takes the
// MSL branch, so callers pass only those two. Both stages declare one uniform buffer, and only the
// fragment stage declares a sampler.
SDL_GPUShader* createShader(SDL_GPUDevice* device, SDL_GPUShaderFormat format, SDL_GPUShaderStage stage) {
    const bool vertex = stage == SDL_GPU_SHADERSTAGE_VERTEX;
    SDL_GPUShaderCreateInfo info{};
    info.format = format;
    info.stage = stage;
    if (format == SDL_GPU_SHADERFORMAT_SPIRV) {
        info.code = reinterpret_cast<const Uint8*>(vertex ? draw_vert_spv : draw_frag_spv);
        info.code_size = vertex ? sizeof draw_vert_spv : sizeof draw_frag_spv;
        info.entrypoint = "main";
    } else {
        // The embedded text carries a terminating zero that is not part of the source.
        info.code = reinterpret_cast<const Uint8*>(vertex ? draw_vert_msl : draw_frag_msl);
        info.code_size = (vertex ? sizeof draw_vert_msl : sizeof draw_frag_msl) - 1;
        // The entry point named here must match the function name in the embedded MSL text.
        info.entrypoint = "main0";
    }
    // The vertex shader's points-to-clip mapping; the fragment shader's atlas box table.
    info.num_uniform_buffers = 1;
    info.num_samplers = vertex ? 0 : 1;
    return SDL_CreateGPUShader(device, &info);
}

// Every mode enables blending, writes all four channels and adds the two weighted terms; only the
// factors differ, and alpha uses the same pair of factors as colour. An unknown mode value falls
// through to Normal.
SDL_GPUColorTargetBlendState blendState(BlendMode mode) {
    SDL_GPUColorTargetBlendState b{};
    b.enable_blend = true;
    b.color_blend_op = SDL_GPU_BLENDOP_ADD;
    b.alpha_blend_op = SDL_GPU_BLENDOP_ADD;
    b.color_write_mask = SDL_GPU_COLORCOMPONENT_R | SDL_GPU_COLORCOMPONENT_G | SDL_GPU_COLORCOMPONENT_B |
                         SDL_GPU_COLORCOMPONENT_A;
    b.enable_color_write_mask = true;
    switch (mode) {
    // result = src * srcAlpha + dst: light adds up and never darkens what is already there.
    case BlendMode::Additive:
        b.src_color_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        b.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        b.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        b.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE;
        break;
    case BlendMode::Multiply:
        // result = src * dst + dst * (1 - srcAlpha): an opaque source multiplies, a transparent
        // one leaves the target as it was.
        b.src_color_blendfactor = SDL_GPU_BLENDFACTOR_DST_COLOR;
        b.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        b.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_DST_ALPHA;
        b.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        break;
    // Ordinary over-compositing: result = src * srcAlpha + dst * (1 - srcAlpha).
    case BlendMode::Normal:
    default:
        b.src_color_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        b.dst_color_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        b.src_alpha_blendfactor = SDL_GPU_BLENDFACTOR_SRC_ALPHA;
        b.dst_alpha_blendfactor = SDL_GPU_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        break;
    }
    return b;
}

// Builds one pipeline for one colour format, sample count and blend mode. The same two shaders are
// passed to every pipeline.
SDL_GPUGraphicsPipeline* createPipeline(SDL_GPUDevice* device, SDL_GPUShader* vertexShader, SDL_GPUShader* fragmentShader,
                                        SDL_GPUTextureFormat format, SDL_GPUSampleCount samples, BlendMode mode) {
    SDL_GPUVertexBufferDescription buffer{};
    buffer.slot = 0;
    buffer.pitch = sizeof(Vertex2D);
    buffer.input_rate = SDL_GPU_VERTEXINPUTRATE_VERTEX;

    SDL_GPUVertexAttribute attributes[3]{};
    // Each entry is location, buffer slot, format and byte offset: two float pairs at 0 and 8 and
    // four normalised bytes at 16. They are read per vertex from slot 0 with a stride of
    // sizeof(Vertex2D), so these offsets must follow that struct's layout.
    attributes[0] = {0, 0, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT2, 0};
    attributes[1] = {1, 0, SDL_GPU_VERTEXELEMENTFORMAT_FLOAT2, 8};
    attributes[2] = {2, 0, SDL_GPU_VERTEXELEMENTFORMAT_UBYTE4_NORM, 16};

    SDL_GPUColorTargetDescription target{};
    target.format = format;
    target.blend_state = blendState(mode);

    SDL_GPUGraphicsPipelineCreateInfo info{};
    info.vertex_shader = vertexShader;
    info.fragment_shader = fragmentShader;
    info.vertex_input_state.vertex_buffer_descriptions = &buffer;
    info.vertex_input_state.num_vertex_buffers = 1;
    info.vertex_input_state.vertex_attributes = attributes;
    info.vertex_input_state.num_vertex_attributes = 3;
    info.primitive_type = SDL_GPU_PRIMITIVETYPE_TRIANGLELIST;
    info.rasterizer_state.fill_mode = SDL_GPU_FILLMODE_FILL;
    // No culling, so triangles are drawn whichever way their corners wind.
    info.rasterizer_state.cull_mode = SDL_GPU_CULLMODE_NONE;
    // The sample count must match the target's: layer pipelines pass 1 and screen pipelines pass
    // the count chosen in start.
    info.multisample_state.sample_count = samples;
    info.target_info.color_target_descriptions = &target;
    info.target_info.num_color_targets = 1;
    return SDL_CreateGPUGraphicsPipeline(device, &info);
}

}  // namespace

// Prints SDL's current error text, so callers set that error, or leave the failing call's error in
// place, before calling this.
void printGpuError(const char* what) { std::fprintf(stderr, "GPU: %s: %s\n", what, SDL_GetError()); }

GpuRenderer::~GpuRenderer() { shutdown(); }

// Shaders and the six pipelines; false (with SDL's error set) when any cannot be made.
bool GpuRenderer::createPipelines() {
    // SPIR-V is preferred when the driver takes both formats.
    const SDL_GPUShaderFormat offered = SDL_GetGPUShaderFormats(s_.device);
    SDL_GPUShaderFormat format = SDL_GPU_SHADERFORMAT_INVALID;
    if (offered & SDL_GPU_SHADERFORMAT_SPIRV)
        format = SDL_GPU_SHADERFORMAT_SPIRV;
    else if (offered & SDL_GPU_SHADERFORMAT_MSL)
        format = SDL_GPU_SHADERFORMAT_MSL;
    if (format == SDL_GPU_SHADERFORMAT_INVALID) {
        SDL_SetError("the %s driver takes neither SPIR-V nor MSL shaders", SDL_GetGPUDeviceDriver(s_.device));
        return false;
    }
    // The fragment shader is made only when the vertex one was. Each loop stops at the first
    // pipeline that fails, which leaves later entries null, and shutdown releases whatever was
    // made.
    SDL_GPUShader* vertexShader = createShader(s_.device, format, SDL_GPU_SHADERSTAGE_VERTEX);
    SDL_GPUShader* fragmentShader =
        vertexShader ? createShader(s_.device, format, SDL_GPU_SHADERSTAGE_FRAGMENT) : nullptr;
    bool ok = vertexShader && fragmentShader;
    for (int i = 0; i < 3 && ok; ++i) {
        // Layer pipelines draw into off-screen targets, so they use those targets' RGBA8 format
        // and a single sample. The loop index becomes the BlendMode, so both arrays are indexed by
        // the enum's values 0 to 2.
        s_.layerPipelines[i] = createPipeline(s_.device, vertexShader, fragmentShader, SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM,
                                              SDL_GPU_SAMPLECOUNT_1, static_cast<BlendMode>(i));
        ok = s_.layerPipelines[i] != nullptr;
    }
    for (int i = 0; i < 3 && ok; ++i) {
        // Screen pipelines take the swapchain format and s_.sampleCount, so start must set both
        // before calling createPipelines.
        s_.screenPipelines[i] = createPipeline(s_.device, vertexShader, fragmentShader, s_.swapchainFormat,
                                               s_.sampleCount, static_cast<BlendMode>(i));
        ok = s_.screenPipelines[i] != nullptr;
    }
    // The shaders are released once every pipeline has been made or the attempt has stopped; the
    // pipelines made from them stay usable.
    if (vertexShader) SDL_ReleaseGPUShader(s_.device, vertexShader);
    if (fragmentShader) SDL_ReleaseGPUShader(s_.device, fragmentShader);
    return ok;
}

// Copies width x height RGBA8 pixels, rows tightly packed, into a new sampled texture through a
// one-off transfer buffer and copy pass. The upload is submitted but not waited for. A failure
// after the texture is made leaves it in s_.atlasTexture, where shutdown releases it.
bool GpuRenderer::uploadAtlas(const uint8_t* pixels, int32_t width, int32_t height) {
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    info.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER;
    info.width = static_cast<Uint32>(width);
    info.height = static_cast<Uint32>(height);
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    s_.atlasTexture = SDL_CreateGPUTexture(s_.device, &info);
    if (!s_.atlasTexture) return false;

    // Four bytes per pixel, so pixels must hold at least this many bytes; a 512 x 256 atlas needs
    // 524288.
    const Uint32 bytes = static_cast<Uint32>(width) * static_cast<Uint32>(height) * 4u;
    SDL_GPUTransferBufferCreateInfo transferInfo{};
    transferInfo.usage = SDL_GPU_TRANSFERBUFFERUSAGE_UPLOAD;
    transferInfo.size = bytes;
    SDL_GPUTransferBuffer* transfer = SDL_CreateGPUTransferBuffer(s_.device, &transferInfo);
    if (!transfer) return false;
    bool ok = false;
    if (void* mapped = SDL_MapGPUTransferBuffer(s_.device, transfer, false)) {
        std::memcpy(mapped, pixels, bytes);
        SDL_UnmapGPUTransferBuffer(s_.device, transfer);
        if (SDL_GPUCommandBuffer* commands = SDL_AcquireGPUCommandBuffer(s_.device)) {
            SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(commands);
            SDL_GPUTextureTransferInfo source{};
            source.transfer_buffer = transfer;
            source.pixels_per_row = static_cast<Uint32>(width);
            source.rows_per_layer = static_cast<Uint32>(height);
            SDL_GPUTextureRegion region{};
            region.texture = s_.atlasTexture;
            region.w = static_cast<Uint32>(width);
            region.h = static_cast<Uint32>(height);
            region.d = 1;
            SDL_UploadToGPUTexture(copy, &source, &region, false);
            SDL_EndGPUCopyPass(copy);
            ok = SDL_SubmitGPUCommandBuffer(commands);
        }
    }
    // Reached on every path once the transfer buffer exists; SDL defers freeing a resource that
    // submitted work still uses.
    SDL_ReleaseGPUTransferBuffer(s_.device, transfer);
    return ok;
}

// Clamp-to-edge on all axes keeps samples near a texture edge from wrapping to the opposite side.
// A max_lod of 0 limits sampling to the single level each texture here has.
SDL_GPUSampler* GpuRenderer::createSampler(SDL_GPUFilter filter) {
    SDL_GPUSamplerCreateInfo info{};
    info.min_filter = filter;
    info.mag_filter = filter;
    info.mipmap_mode = SDL_GPU_SAMPLERMIPMAPMODE_NEAREST;
    info.address_mode_u = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    info.address_mode_v = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    info.address_mode_w = SDL_GPU_SAMPLERADDRESSMODE_CLAMP_TO_EDGE;
    info.min_lod = 0.0f;
    info.max_lod = 0.0f;
    return SDL_CreateGPUSampler(s_.device, &info);
}

// Brings up the device, the window claim, the pipelines, both samplers and the atlas in that
// order. Any failure prints the reason, undoes what was made (through shutdown, or by destroying
// the device) and returns false.
bool GpuRenderer::start(SDL_Window* window, const uint8_t* atlasPixels, int32_t width, int32_t height) {
    if (s_.device) shutdown();  // a second start begins afresh rather than leaking the first
    // Setting VEXMOR_GPU_DEBUG to any value turns on the device's debug mode.
    const bool debug = std::getenv("VEXMOR_GPU_DEBUG") != nullptr;
    s_.device = SDL_CreateGPUDevice(SDL_GPU_SHADERFORMAT_SPIRV | SDL_GPU_SHADERFORMAT_MSL, debug, nullptr);
    if (!s_.device) {
        printGpuError("no usable device");
        return false;
    }
    // The window is recorded only after the claim succeeds, so shutdown releases only a window the
    // device actually claimed.
    if (!window || !SDL_ClaimWindowForGPUDevice(s_.device, window)) {
        if (!window) SDL_SetError("no window");
        printGpuError("could not draw to the window");
        SDL_DestroyGPUDevice(s_.device);
        s_.device = nullptr;
        return false;
    }
    s_.window = window;
    s_.swapchainFormat = SDL_GetGPUSwapchainTextureFormat(s_.device, window);
    // Four-sample anti-aliasing when the swapchain format supports it, otherwise a single sample.
    s_.sampleCount = SDL_GPUTextureSupportsSampleCount(s_.device, s_.swapchainFormat, SDL_GPU_SAMPLECOUNT_4)
                         ? SDL_GPU_SAMPLECOUNT_4
                         : SDL_GPU_SAMPLECOUNT_1;

    bool ok = createPipelines();
    if (ok) {
        s_.nearestSampler = createSampler(SDL_GPU_FILTER_NEAREST);
        s_.linearSampler = createSampler(SDL_GPU_FILTER_LINEAR);
        ok = s_.nearestSampler && s_.linearSampler;
    }
    // Checked only while ok still holds, so the error from an earlier failure is not overwritten.
    if (ok && (!atlasPixels || width < 1 || height < 1)) {
        SDL_SetError("no atlas pixels");
        ok = false;
    }
    // Short-circuits: the upload runs only when every step before it succeeded.
    ok = ok && uploadAtlas(atlasPixels, width, height);
    if (!ok) {
        printGpuError("could not set up drawing");
        shutdown();
        return false;
    }
    beginFrame();
    return true;
}

// Waits for the GPU to go idle, then releases every resource held in s_, the window claim, and
// finally the device. Resetting s_ to its defaults makes a second call, such as the destructor's
// after a failed start, touch no GPU object, and it lets start run again.
void GpuRenderer::shutdown() {
    if (SDL_GPUDevice* device = s_.device) {
        // Nothing is released while submitted work might still use it.
        SDL_WaitForGPUIdle(device);
        for (RenderTextureSlot& slot : s_.slots)
            if (slot.texture) SDL_ReleaseGPUTexture(device, slot.texture);
        for (int i = 0; i < 3; ++i) {
            if (s_.screenPipelines[i]) SDL_ReleaseGPUGraphicsPipeline(device, s_.screenPipelines[i]);
            if (s_.layerPipelines[i]) SDL_ReleaseGPUGraphicsPipeline(device, s_.layerPipelines[i]);
        }
        if (s_.nearestSampler) SDL_ReleaseGPUSampler(device, s_.nearestSampler);
        if (s_.linearSampler) SDL_ReleaseGPUSampler(device, s_.linearSampler);
        if (s_.atlasTexture) SDL_ReleaseGPUTexture(device, s_.atlasTexture);
        if (s_.msaaTexture) SDL_ReleaseGPUTexture(device, s_.msaaTexture);
        if (s_.screenshotTexture) SDL_ReleaseGPUTexture(device, s_.screenshotTexture);
        if (s_.vertexBuffer) SDL_ReleaseGPUBuffer(device, s_.vertexBuffer);
        if (s_.uploadBuffer) SDL_ReleaseGPUTransferBuffer(device, s_.uploadBuffer);
        if (s_.window) SDL_ReleaseWindowFromGPUDevice(device, s_.window);
        // The device goes last because every release above needs it.
        SDL_DestroyGPUDevice(device);
    }
    // A slot's list may still be the drawing API's current list: hand it the screen back before
    // the slots (and their lists) go.
    for (RenderTextureSlot& slot : s_.slots)
        if (&currentDrawList() == &slot.list) setCurrentDrawList(nullptr);
    // This also empties the slots, so no earlier target id stays valid.
    s_ = GpuRendererState{};
}

// Rounds points times density to the nearest whole pixel, at least 1. For example, 100 points at
// density 1.5 give 150.5, which becomes 150, and 0 or negative points give 1.
int32_t targetPixelExtent(int32_t points, float pixelDensity) {
    // Capped far beyond any GPU's texture limit so the conversion stays defined; such a texture
    // then simply fails to be made.
    const float pixels = static_cast<float>(points) * pixelDensity + 0.5f;
    return static_cast<int32_t>(SDL_clamp(pixels, 1.0f, 1048576.0f));
}

// Keeps the slot's texture while its pixel size still matches the current density and replaces it
// otherwise. On failure the slot has no texture and zero pixel sizes, so the next call tries
// again.
bool GpuRenderer::makeTargetTexture(RenderTextureSlot& slot) {
    const int32_t pw = targetPixelExtent(slot.width, s_.pixelDensity);
    const int32_t ph = targetPixelExtent(slot.height, s_.pixelDensity);
    if (slot.texture && slot.pixelWidth == pw && slot.pixelHeight == ph) return true;
    if (slot.texture) SDL_ReleaseGPUTexture(s_.device, slot.texture);
    slot.texture = nullptr;
    slot.pixelWidth = 0;
    slot.pixelHeight = 0;
    SDL_GPUTextureCreateInfo info{};
    info.type = SDL_GPU_TEXTURETYPE_2D;
    info.format = SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM;
    // The texture serves first as a colour target for the layer pipelines and then as a sampled
    // texture. It uses their RGBA8 single-sample format.
    info.usage = SDL_GPU_TEXTUREUSAGE_SAMPLER | SDL_GPU_TEXTUREUSAGE_COLOR_TARGET;
    info.width = static_cast<Uint32>(pw);
    info.height = static_cast<Uint32>(ph);
    info.layer_count_or_depth = 1;
    info.num_levels = 1;
    info.sample_count = SDL_GPU_SAMPLECOUNT_1;
    slot.texture = SDL_CreateGPUTexture(s_.device, &info);
    if (!slot.texture) return false;
    slot.pixelWidth = pw;
    slot.pixelHeight = ph;
    return true;
}

// Ids are slot indices: the first free slot is reused, otherwise one is appended. With slots 0 to
// 2 in use and 1 released, the next create returns 1. Returns -1 with no device, a non-positive
// size or a texture that cannot be made, and the slot then stays free.
int32_t GpuRenderer::createTarget(int32_t width, int32_t height) {
    if (!s_.device || width <= 0 || height <= 0) return -1;
    size_t id = 0;
    while (id < s_.slots.size() && s_.slots[id].inUse) ++id;
    if (id == s_.slots.size()) s_.slots.emplace_back();
    RenderTextureSlot& slot = s_.slots[id];
    slot.width = width;
    slot.height = height;
    // The drawing API reports the refusal (with SDL's error), once per run of refusals.
    if (!makeTargetTexture(slot)) return -1;
    slot.inUse = true;
    // A reused slot's list starts empty.
    slot.list.reset();
    return static_cast<int32_t>(id);
}

// Ids that are out of range or free are ignored, and so is any call with no device. The slot stays
// in the vector so other ids keep their indices.
void GpuRenderer::releaseTarget(int32_t id) {
    if (!s_.device || id < 0 || id >= static_cast<int32_t>(s_.slots.size())) return;
    RenderTextureSlot& slot = s_.slots[id];
    if (!slot.inUse) return;
    // Hands the screen back before the list stops belonging to a live target.
    if (&currentDrawList() == &slot.list) setCurrentDrawList(nullptr);
    if (slot.texture) SDL_ReleaseGPUTexture(s_.device, slot.texture);
    slot.texture = nullptr;
    slot.pixelWidth = 0;
    slot.pixelHeight = 0;
    slot.inUse = false;
    // The vertex memory stays for the next user of the slot.
    slot.list.reset();
}

// Remakes the texture first if the pixel density changed since it was made, and marks the list as
// drawn before returning it. Returns null for an unknown or free id.
DrawList* GpuRenderer::targetList(int32_t id) {
    if (!s_.device || id < 0 || id >= static_cast<int32_t>(s_.slots.size())) return nullptr;
    RenderTextureSlot& slot = s_.slots[id];
    // A target that cannot be (re)made leaves drawing on the screen without a message.
    if (!slot.inUse || !makeTargetTexture(slot)) return nullptr;
    slot.list.drawn = true;
    return &slot.list;
}
