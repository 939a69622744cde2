// The program vexmor run whole under a virtual display: start-up, frames, screenshot and exit.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <string>
#include <sys/wait.h>

#ifdef VEXMOR_PROGRAM
namespace {

namespace fs = std::filesystem;

class ClientRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run)";
        folder = fs::path(::testing::TempDir()) / ("vexmor_program_" + std::to_string(::getpid()));
        fs::create_directories(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Exit code of the program with these arguments; the settings folder is the test's own.
    int run(const std::string& args) const {
        const std::string command = "APPDATA=" + folder.string() + " " + VEXMOR_PROGRAM + " " + args +
                                    " >" + (folder / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path folder;
};

struct Picture {
    uint32_t width = 0;
    uint32_t height = 0;
    std::vector<uint8_t> rgb;
};

Picture readPicture(const std::string& path) {
    Picture p;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return p;
    image.format = PNG_FORMAT_RGB;
    p.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, p.rgb.data(), 0, nullptr)) return Picture{};
    p.width = image.width;
    p.height = image.height;
    return p;
}

TEST_F(ClientRun, ACountedSinglePlayerRunSavesItsLastFrame) {
    const std::string shot = (folder / "out.png").string();
    ASSERT_EQ(run("--play --frames 600 --screenshot " + shot + " --seed 7"), 0);
    const Picture p = readPicture(shot);
    ASSERT_EQ(p.width, 1280u);
    ASSERT_EQ(p.height, 720u);
    std::set<uint32_t> colours;
    for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) colours.insert(p.rgb[i] << 16 | p.rgb[i + 1] << 8 | p.rgb[i + 2]);
    EXPECT_GT(colours.size(), 8u);  // more than a cleared screen: the game is drawn
    // A counted run never writes the settings.
    EXPECT_FALSE(fs::exists(folder / "vex-mor"));
}

TEST_F(ClientRun, TheTitleDemoRunsAndTheProgramEnds) {
    EXPECT_EQ(run("--frames 120 --mute"), 0);  // a counted run starts no release check
}

TEST_F(ClientRun, ANormalRunSavesTheNameAndRoleAtExit) {
    // The window is closed from outside after a few frames: SIGTERM asks SDL to quit.
    const std::string command = "APPDATA=" + folder.string() + " timeout --preserve-status -s TERM 8 " + VEXMOR_PROGRAM +
                                " --api http://127.0.0.1:9 --name '  Sam ' --class healer --windowed >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(folder / "vex-mor" / "settings.ini");
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("name=Sam\n"), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("role=healer\n"), std::string::npos);
    EXPECT_NE(text.str().find("fullscreen=0\n"), std::string::npos);
}

}  // namespace
#endif
