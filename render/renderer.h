#pragma once
// The client's GPU renderer on the SDL3 GPU API, behind the drawing API's RenderBackend. The
// drawing API records Vertex2D triangles into CPU draw lists and never touches the GPU; endFrame
// sends every target's list in one command buffer. Main thread only.
#include <SDL3/SDL_gpu.h>
#include <SDL3/SDL_video.h>

#include <cstdint>
#include <deque>

#include "render/draw.h"

// An off-screen target, indexed by its RenderTexture id. The texture is made at the logical size
// times the pixel density and remade when the density changes.
struct RenderTextureSlot {
    SDL_GPUTexture* texture = nullptr;
    int32_t width = 0;  // points, as asked for
    int32_t height = 0;
    int32_t pixelWidth = 0;  // of the texture now made
    int32_t pixelHeight = 0;
    bool inUse = false;
    DrawList list;
};

struct GpuRendererState {
    SDL_Window* window = nullptr;
    SDL_GPUDevice* device = nullptr;
    SDL_GPUTextureFormat swapchainFormat = SDL_GPU_TEXTUREFORMAT_INVALID;
    SDL_GPUSampleCount sampleCount = SDL_GPU_SAMPLECOUNT_1;
    SDL_GPUGraphicsPipeline* screenPipelines[3] = {};
    SDL_GPUGraphicsPipeline* layerPipelines[3] = {};
    SDL_GPUSampler* nearestSampler = nullptr;
    SDL_GPUSampler* linearSampler = nullptr;
    SDL_GPUTexture* atlasTexture = nullptr;
    SDL_GPUBuffer* vertexBuffer = nullptr;
    SDL_GPUTransferBuffer* uploadBuffer = nullptr;
    uint32_t vertexCapacity = 0;
    SDL_GPUTexture* msaaTexture = nullptr;
    uint32_t msaaWidth = 0;
    uint32_t msaaHeight = 0;
    SDL_GPUTexture* screenshotTexture = nullptr;
    uint32_t screenshotWidth = 0;
    uint32_t screenshotHeight = 0;
    // A deque, so a slot's list keeps its address while later slots are added: the drawing API
    // may hold it as the current list.
    std::deque<RenderTextureSlot> slots;
    int32_t windowWidth = 0;
    int32_t windowHeight = 0;
    float pixelDensity = 1.0f;
    // Draw calls issued by the last frame sent to the GPU, all passes together.
    int32_t lastDrawCalls = 0;
};

class GpuRenderer final : public RenderBackend {
public:
    GpuRenderer() = default;
    ~GpuRenderer() override;
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    // Starts the device on the window and uploads the atlas (RGBA8, rows top-down). Prints
    // "GPU: <what>: <SDL error>" and returns false on failure, leaving nothing allocated.
    bool start(SDL_Window* window, const uint8_t* atlasPixels, int32_t width, int32_t height) override;
    // Harmless when the renderer never started.
    void shutdown() override;
    void beginFrame() override;
    // Sends the frame; with a path, also writes the finished frame as a 24-bit RGB PNG. False when
    // the frame could not be shown (a failed screenshot alone still shows the frame).
    bool endFrame(const char* screenshotPath) override;
    int32_t createTarget(int32_t width, int32_t height) override;
    void releaseTarget(int32_t id) override;
    DrawList* targetList(int32_t id) override;

    const GpuRendererState& state() const { return s_; }

private:
    bool makeTargetTexture(RenderTextureSlot& slot);
    SDL_GPUSampler* createSampler(SDL_GPUFilter filter);
    bool createPipelines();
    bool uploadAtlas(const uint8_t* pixels, int32_t width, int32_t height);
    void drawList(SDL_GPUCommandBuffer* commands, SDL_GPURenderPass* pass, const DrawList& list,
                  SDL_GPUGraphicsPipeline* const pipelines[3], int32_t width, int32_t height);
    bool uploadVertices(SDL_GPUCommandBuffer* commands, uint32_t total);
    // Downloads the screenshot texture after the frame and writes the PNG. Returns whether the
    // frame reached the GPU (a fence came back), whether or not the file was written.
    bool finishScreenshot(SDL_GPUCommandBuffer* commands, const char* path);

    GpuRendererState s_;
};

// Pixels along one side of an off-screen target: points times the pixel density, rounded, at
// least 1.
int32_t targetPixelExtent(int32_t points, float pixelDensity);


// Writes packed pixels (4 bytes each; bgra says whether the bytes are B, G, R, A rather than
// R, G, B, A) as a 24-bit RGB PNG. False with SDL's error set when the file cannot be written.
bool writeRgbPng(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height, bool bgra);
