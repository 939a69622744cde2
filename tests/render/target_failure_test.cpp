#include <gtest/gtest.h>

#include <string>

#include "render/draw.h"

namespace {

// A backend whose GPU refuses off-screen targets until told otherwise.
class RefusingBackend : public RenderBackend {
public:
    bool start(SDL_Window*, const uint8_t*, int32_t, int32_t) override { return true; }
    void shutdown() override {}
    void beginFrame() override {}
    bool endFrame(const char*) override { return true; }
    int32_t createTarget(int32_t, int32_t) override {
        ++asked;
        return refusing ? -1 : nextId++;
    }
    void releaseTarget(int32_t) override {}
    DrawList* targetList(int32_t) override { return nullptr; }

    bool refusing = true;
    int32_t asked = 0;
    int32_t nextId = 0;
};

int32_t countLines(const std::string& text, const std::string& start) {
    int32_t n = 0;
    for (size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1)) ++n;
    return n;
}

}  // namespace

// An owner asks again every frame while the GPU refuses its target: one "GPU:" line per run of
// refusals, not one per try.
TEST(OffscreenTarget, ARunOfRefusalsIsReportedOnce) {
    RefusingBackend backend;
    setRenderBackend(&backend);
    ::testing::internal::CaptureStderr();
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(createRenderTexture(640, 360).id, -1);
    backend.refusing = false;
    EXPECT_GE(createRenderTexture(640, 360).id, 0);
    backend.refusing = true;
    for (int32_t i = 0; i < 3; ++i) createRenderTexture(640, 360);
    EXPECT_EQ(createRenderTexture(0, 360).id, -1) << "no size: nothing to ask the GPU for";
    const std::string err = ::testing::internal::GetCapturedStderr();
    setRenderBackend(nullptr);
    EXPECT_EQ(backend.asked, 9);
    EXPECT_EQ(countLines(err, "GPU: could not make an off-screen target"), 2) << err;
}
