#pragma once
// A render backend that only keeps off-screen targets as CPU draw lists (no window, no GPU), so
// the light map can be drawn and inspected headless. Targets can be made to fail.
#include <map>

#include "render/draw.h"

class TargetBackend final : public RenderBackend {
public:
    bool start(SDL_Window*, const uint8_t*, int32_t, int32_t) override { return true; }
    void shutdown() override {}
    void beginFrame() override {
        for (auto& [id, list] : targets) list.reset();
    }
    bool endFrame(const char*) override { return true; }
    int32_t createTarget(int32_t width, int32_t height) override {
        ++creates;
        if (failing || width <= 0 || height <= 0) return -1;
        targets[nextId];
        sizes[nextId] = {width, height};
        return nextId++;
    }
    void releaseTarget(int32_t id) override {
        auto it = targets.find(id);
        if (it == targets.end()) return;
        if (&currentDrawList() == &it->second) setCurrentDrawList(nullptr);
        targets.erase(it);
        ++releases;
    }
    DrawList* targetList(int32_t id) override {
        auto it = targets.find(id);
        if (it == targets.end()) return nullptr;
        it->second.drawn = true;
        return &it->second;
    }

    bool failing = false;
    int32_t creates = 0;
    int32_t releases = 0;
    int32_t nextId = 0;
    std::map<int32_t, DrawList> targets;
    std::map<int32_t, std::pair<int32_t, int32_t>> sizes;
};
