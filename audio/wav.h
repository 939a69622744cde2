#pragma once
// The audio export: every sound effect and piece of music as a WAV file (RIFF WAVE, one PCM format
// chunk and one data chunk, 16-bit mono 44100 Hz, little-endian, 44-byte header).
#include <cstdint>
#include <string>
#include <vector>

// The whole file for these samples. Each sample is clamped to [-1, 1], scaled by 32767 and
// truncated toward zero (-1 becomes -32767); a NaN is written as 0.
std::vector<uint8_t> encodeWav(const std::vector<float>& samples);
// Writes bytes to folder + "/" + name + ".wav", creating or truncating it. True when the file
// opened and every byte reached it. The folder must exist.
bool writeWav(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes);
// Renders and writes all 81 files: "sfx_" + name for the 70 effects, "music_level01" to
// "music_level10" and "music_boss". Every file is attempted; true only when all were written.
bool dumpAudio(const std::string& folder);
