/*
 * Tests WAV encoding and writing, then a full audio export. encodeWav is checked field by field
 * against the 44-byte RIFF header of 16-bit mono PCM at 44100 Hz and against its sample
 * conversion, and writeWav against replacing a file and a missing folder. dumpAudio is run twice
 * at once, and every file is compared by size, by bytes between the two exports and, when
 * /usr/bin/python3 exists, by what Python's wave module reads from it. Small helpers read
 * little-endian fields, and TempFolder gives each test a folder of its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "audio/music.h"
#include "audio/sounds.h"
#include "audio/wav.h"

namespace {

namespace fs = std::filesystem;

uint32_t u32At(const std::vector<uint8_t>& b, size_t at) {
    // The top byte is cast to uint32_t before shifting by 24: promoted to int, a byte of 0x80 or
    // more would shift into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint16_t u16At(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); }
std::string tagAt(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Binary mode keeps every byte as written; a missing file gives an empty vector.
std::vector<uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh folder under the system's temporary folder, removed afterwards.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const char* name)
        : path(fs::temp_directory_path() / ("vexmor-" + std::string(name) + "-" + std::to_string(getpid()))) {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempFolder() { fs::remove_all(path); }
};

TEST(Wav, HeaderAndSamples) {
    // Out-of-range, tiny and NaN samples check clamping and rounding alongside ordinary values.
    const std::vector<float> samples = {1.0f, -1.0f, 2.0f, -2.0f, 0.5f, -0.5f, 0.0f, -1e-6f,
                                        std::numeric_limits<float>::quiet_NaN()};
    const std::vector<uint8_t> b = encodeWav(samples);
    ASSERT_EQ(b.size(), 44u + 2u * samples.size());
    EXPECT_EQ(tagAt(b, 0), "RIFF");
    // The RIFF size is the file size minus its first 8 bytes.
    EXPECT_EQ(u32At(b, 4), 36u + 2u * samples.size());
    EXPECT_EQ(tagAt(b, 8), "WAVE");
    EXPECT_EQ(tagAt(b, 12), "fmt ");
    EXPECT_EQ(u32At(b, 16), 16u);
    EXPECT_EQ(u16At(b, 20), 1u);  // PCM
    EXPECT_EQ(u16At(b, 22), 1u);  // mono
    EXPECT_EQ(u32At(b, 24), 44100u);
    // Byte rate 44100 × 2 bytes = 88200, then block align 2 and 16 bits per sample.
    EXPECT_EQ(u32At(b, 28), 88200u);
    EXPECT_EQ(u16At(b, 32), 2u);
    EXPECT_EQ(u16At(b, 34), 16u);
    EXPECT_EQ(tagAt(b, 36), "data");
    EXPECT_EQ(u32At(b, 40), 2u * samples.size());
    // Samples are scaled by 32767 and truncated: ±1 and ±2 give ±32767, never -32768, 0.5 gives
    // 16383 from 16383.5, -1e-6 gives 0, and NaN gives 0.
    const int16_t expected[] = {32767, -32767, 32767, -32767, 16383, -16383, 0, 0, 0};
    for (size_t i = 0; i < samples.size(); ++i) {
        EXPECT_EQ(static_cast<int16_t>(u16At(b, 44 + 2 * i)), expected[i]) << "sample " << i;
    }

    const std::vector<uint8_t> empty = encodeWav({});
    ASSERT_EQ(empty.size(), 44u);
    EXPECT_EQ(u32At(empty, 4), 36u);
    EXPECT_EQ(u32At(empty, 40), 0u);
}

TEST(Wav, WritesRawBytesOrReportsFailure) {
    TempFolder dir("wav-write");
    // Newline, carriage return, NUL and 0x1a are the bytes a text-mode write could alter; writing
    // 100 bytes first checks that the 5-byte file truncates it.
    const std::vector<uint8_t> bytes = {'\n', '\r', 0, 0x1a, 0xff};
    ASSERT_TRUE(writeWav(dir.path.string(), "a", std::vector<uint8_t>(100, 7)));
    ASSERT_TRUE(writeWav(dir.path.string(), "a", bytes));
    EXPECT_EQ(readFile(dir.path / "a.wav"), bytes) << "replaces a longer file, byte for byte";
    ASSERT_TRUE(writeWav(dir.path.string() + "/", "b", bytes)) << "a doubled separator is harmless";
    EXPECT_EQ(readFile(dir.path / "b.wav"), bytes);
    // Writing into a folder that does not exist fails without creating the folder.
    EXPECT_FALSE(writeWav((dir.path / "missing").string(), "c", bytes));
    EXPECT_FALSE(fs::exists(dir.path / "missing"));
}

// Reads every file back with Python's own WAV reader, an implementation independent of ours.
std::map<std::string, std::string> readWithPython(const fs::path& folder) {
    std::map<std::string, std::string> result;
    const char* python = "/usr/bin/python3";
    // Without an executable python3 the map is empty, which the caller treats as a reason to skip.
    if (access(python, X_OK) != 0) return result;
    const fs::path script = folder / "read.py";
    // Each output line is a file name, then channels, sample width, rate, frame count and bytes
    // read; the glob only matches .wav files, so the script itself is not read.
    std::ofstream(script) << "import glob, os, sys, wave\n"
                             "for path in sorted(glob.glob(os.path.join(sys.argv[1], '*.wav'))):\n"
                             "    with wave.open(path, 'rb') as w:\n"
                             "        print(os.path.basename(path), w.getnchannels(), w.getsampwidth(),\n"
                             "              w.getframerate(), w.getnframes(), len(w.readframes(w.getnframes())))\n";
    const std::string command = std::string(python) + " " + script.string() + " " + folder.string();
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char line[256];
    // Lines longer than 255 characters would be split; the key is everything before the first
    // space and the value the rest without its newline.
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text(line);
        const size_t space = text.find(' ');
        if (space == std::string::npos) continue;
        if (!text.empty() && text.back() == '\n') text.pop_back();
        result[text.substr(0, space)] = text.substr(space + 1);
    }
    pclose(pipe);
    fs::remove(script);
    return result;
}

// Two exports at once, the second into a folder where one file cannot be created. The second
// reports the failure, still writes the other 80 files, and they are byte for byte the first
// export's; the two threads composing side by side share the pieces' kept wavetables.
TEST(DumpAudio, WritesEveryFileTheSameEachTimeAndOutsideReadersAgree) {
    TempFolder first("dump-1"), second("dump-2");
    // A folder named like the effect's file stops the second export from creating sfx_hit.wav.
    fs::create_directory(second.path / "sfx_hit.wav");
    bool secondOk = true;
    // The second export runs on its own thread while the first runs here, so both compose at the
    // same time.
    std::thread other([&] { secondOk = dumpAudio(second.path.string()); });
    const bool firstOk = dumpAudio(first.path.string());
    other.join();
    ASSERT_TRUE(firstOk);
    EXPECT_FALSE(secondOk);

    std::map<std::string, size_t> frames;
    for (SoundId id = 0; id < kSoundCount; ++id) frames["sfx_" + std::string(soundName(id)) + ".wav"] = synthSound(id).size();
    const size_t trackFrames[] = {846720, 1323000, 1459862, 1365677, 1270079, 1411200, 1221230, 1176000, 1134000, 1323000};
    for (int32_t t = 0; t < kMusicTrackCount; ++t) {
        char name[32];
        std::snprintf(name, sizeof name, "music_level%02d.wav", t + 1);
        frames[name] = trackFrames[t];
    }
    frames["music_boss.wav"] = 604800;
    // 81 distinct names means no two files share a name.
    ASSERT_EQ(frames.size(), 81u);

    // The files are counted before readWithPython writes its script into the folder.
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(first.path)) {
        ++files;
        EXPECT_TRUE(frames.count(entry.path().filename().string())) << entry.path();
    }
    EXPECT_EQ(files, 81u);

    for (const auto& [name, n] : frames) {
        const std::vector<uint8_t> a = readFile(first.path / name);
        ASSERT_EQ(a.size(), 44 + 2 * n) << name;
        // The second export could not write sfx_hit.wav, so it has nothing to compare.
        if (name == "sfx_hit.wav") continue;
        EXPECT_TRUE(a == readFile(second.path / name)) << name << " differs between two exports";
    }

    const std::map<std::string, std::string> python = readWithPython(first.path);
    if (python.empty()) GTEST_SKIP() << "no /usr/bin/python3 to read the files back";
    EXPECT_EQ(python.size(), 81u);
    for (const auto& [name, n] : frames) {
        const auto it = python.find(name);
        ASSERT_NE(it, python.end()) << name;
        // Mono, 2-byte samples, 44100 Hz, n frames and 2n bytes read back.
        EXPECT_EQ(it->second, "1 2 44100 " + std::to_string(n) + " " + std::to_string(2 * n)) << name;
    }
}

}  // namespace
