#pragma once
// Where the picture tests write their PNGs: $VEXMOR_SHOT_DIR when it is set (kept, for looking at
// them), else a fresh folder of this run's own under the system's temporary folder, removed again
// at the end, so that runs side by side never write over each other's pictures.
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

class ShotFolder {
public:
    ShotFolder() {
        const char* dir = std::getenv("VEXMOR_SHOT_DIR");
        if (dir && *dir) {
            path_ = dir;
            std::filesystem::create_directories(path_);
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "vexmor_shots.XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
            owned_ = true;
        }
    }
    ~ShotFolder() {
        std::error_code ignored;
        if (owned_) std::filesystem::remove_all(path_, ignored);
    }
    ShotFolder(const ShotFolder&) = delete;
    ShotFolder& operator=(const ShotFolder&) = delete;

    // Empty when no folder could be made.
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
    bool owned_ = false;
};
