/*
 * Builds each WAV as bytes in memory and then writes it in one call. encodeWav packs the header
 * fields little-endian and converts the samples; writeWav saves the bytes; dumpAudio drives both
 * over every effect and music piece.
 */
#include "audio/wav.h"

#include <cmath>
#include <cstdio>

#include "audio/music.h"
#include "audio/sounds.h"

namespace {

// Low byte first, as RIFF is little-endian.
void putU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xffu));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void putU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>((v >> shift) & 0xffu));
}

void putTag(std::vector<uint8_t>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}

// NaN is tested first because every comparison with NaN is false, so the clamp would pass it
// through to the integer cast.
int16_t toPcm(float s) {
    if (std::isnan(s)) return 0;
    const float clamped = s < -1.0f ? -1.0f : (s > 1.0f ? 1.0f : s);
    return static_cast<int16_t>(clamped * 32767.0f);
}

}  // namespace

std::vector<uint8_t> encodeWav(const std::vector<float>& samples) {
    const uint32_t n = static_cast<uint32_t>(samples.size());
    std::vector<uint8_t> out;
    out.reserve(44 + 2 * static_cast<size_t>(n));
    putTag(out, "RIFF");
    // The 36 header bytes after this field plus the data, e.g. 1000 samples give 2036.
    putU32(out, 36u + 2u * n);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, 1);       // PCM
    putU16(out, 1);       // mono
    putU32(out, 44100);   // frames a second
    putU32(out, 88200);   // bytes a second
    putU16(out, 2);       // bytes a frame
    putU16(out, 16);      // bits a sample
    putTag(out, "data");
    putU32(out, 2u * n);
    // The cast to uint16_t keeps the two's-complement bits, so -1 is written as 0xffff.
    for (uint32_t i = 0; i < n; ++i) putU16(out, static_cast<uint16_t>(toPcm(samples[i])));
    return out;
}

bool writeWav(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = folder + "/" + name + ".wav";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    const size_t written = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), file);
    const bool closed = std::fclose(file) == 0;
    return written == bytes.size() && closed;
}

bool dumpAudio(const std::string& folder) {
    bool ok = true;
    for (SoundId id = 0; id < kSoundCount; ++id) {
        // writeWav is called before `&& ok`, so one failure does not skip the later files.
        ok = writeWav(folder, "sfx_" + std::string(soundName(id)), encodeWav(synthSound(id))) && ok;
    }
    for (MusicTrack track = 0; track < kMusicTrackCount; ++track) {
        char name[32];
        // Track 0 becomes "music_level01".
        std::snprintf(name, sizeof name, "music_level%02d", track + 1);
        ok = writeWav(folder, name, encodeWav(softClipNormalize(composeMusic(track), 0.8f))) && ok;
    }
    ok = writeWav(folder, "music_boss", encodeWav(softClipNormalize(composeBossMusic(), 0.85f))) && ok;
    return ok;
}
