#pragma once
// Where the picture tests write their PNGs: $VEXMOR_SHOT_DIR when it is set (kept, for looking at
// them), else a fresh folder of this run's own under the system's temporary folder, removed again
// at the end, so that runs side by side never write over each other's pictures.
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/temp_folder.h"

class ShotFolder {
public:
    ShotFolder() {
        const char* dir = std::getenv("VEXMOR_SHOT_DIR");
        if (dir && *dir) {
            path_ = dir;
            std::filesystem::create_directories(path_);
        } else {
            path_ = own_.emplace("vexmor_shots").path();
        }
    }

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::optional<testing_support::TempFolder> own_;
    std::filesystem::path path_;
};
