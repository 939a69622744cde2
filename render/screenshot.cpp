// Screenshot of a finished frame: download the frame's own texture and write a 24-bit RGB PNG.
#include <SDL3/SDL.h>
#include <png.h>

#include <vector>

#include "render/renderer.h"

// Drops alpha and, with bgra set, swaps red and blue: a B,G,R,A pixel of 10,20,30,255 is written
// as R,G,B 30,20,10. pixels must hold width x height x 4 bytes. Returns false with SDL's error set
// on bad arguments or a libpng failure.
bool writeRgbPng(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height, bool bgra) {
    if (!path || !pixels || width == 0 || height == 0) return SDL_SetError("no pixels to write");
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3u);
    const size_t count = static_cast<size_t>(width) * height;
    const int red = bgra ? 2 : 0;
    const int blue = bgra ? 0 : 2;
    for (size_t i = 0; i < count; ++i) {
        rgb[i * 3 + 0] = pixels[i * 4 + red];
        rgb[i * 3 + 1] = pixels[i * 4 + 1];
        rgb[i * 3 + 2] = pixels[i * 4 + blue];
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGB;
    // The row stride is width x 3 bytes, because the rgb buffer is tightly packed.
    if (!png_image_write_to_file(&image, path, 0, rgb.data(), static_cast<png_int_32>(width * 3u), nullptr)) {
        SDL_SetError("%s", image.message);
        png_image_free(&image);
        return false;
    }
    return true;
}

// Adds a copy of screenshotTexture into a download buffer to commands, submits them and waits on
// the fence so the pixels are ready, then writes them as a PNG. The result says only whether the
// command buffer was submitted; a failed save is just printed.
bool GpuRenderer::finishScreenshot(SDL_GPUCommandBuffer* commands, const char* path) {
    const uint32_t width = s_.screenshotWidth;
    const uint32_t height = s_.screenshotHeight;
    SDL_GPUTransferBufferCreateInfo info{};
    info.usage = SDL_GPU_TRANSFERBUFFERUSAGE_DOWNLOAD;
    info.size = width * height * 4u;
    SDL_GPUTransferBuffer* download = SDL_CreateGPUTransferBuffer(s_.device, &info);
    if (download) {
        SDL_GPUCopyPass* copy = SDL_BeginGPUCopyPass(commands);
        SDL_GPUTextureRegion region{};
        region.texture = s_.screenshotTexture;
        region.w = width;
        region.h = height;
        region.d = 1;
        SDL_GPUTextureTransferInfo destination{};
        destination.transfer_buffer = download;
        destination.pixels_per_row = width;
        destination.rows_per_layer = height;
        SDL_DownloadFromGPUTexture(copy, &region, &destination);
        SDL_EndGPUCopyPass(copy);
    }

    // The frame is submitted even when no download buffer could be made.
    SDL_GPUFence* fence = SDL_SubmitGPUCommandBufferAndAcquireFence(commands);
    bool saved = false;
    if (fence) {
        SDL_WaitForGPUFences(s_.device, true, &fence, 1);
        SDL_ReleaseGPUFence(s_.device, fence);
    }
    if (fence && download) {
        bool bgra = false;
        bool known = true;
        // Only the two 8-bit RGBA channel orders can be converted; any other swapchain format
        // fails the save.
        if (s_.swapchainFormat == SDL_GPU_TEXTUREFORMAT_B8G8R8A8_UNORM)
            bgra = true;
        else if (s_.swapchainFormat != SDL_GPU_TEXTUREFORMAT_R8G8B8A8_UNORM)
            known = false;
        if (!known) {
            SDL_SetError("the window's pixel format is not one a screenshot can be made from");
        } else if (auto* pixels = static_cast<const uint8_t*>(SDL_MapGPUTransferBuffer(s_.device, download, false))) {
            saved = writeRgbPng(path, pixels, width, height, bgra);
            SDL_UnmapGPUTransferBuffer(s_.device, download);
        }
    }
    if (download) SDL_ReleaseGPUTransferBuffer(s_.device, download);
    if (!saved) printGpuError("could not save the screenshot");
    return fence != nullptr;
}
