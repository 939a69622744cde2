// vexmor-dump-audio DIR: writes every sound effect and piece of music as WAV files into DIR, the
// same files the client writes with --dump-audio.
#include <cstdio>
#include <cstring>

#include "audio/wav.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fprintf(argc == 2 ? stdout : stderr, "Usage: %s DIR\n", argv[0]);
        return argc == 2 ? 0 : 2;
    }
    if (!dumpAudio(argv[1])) {
        std::printf("Could not write audio files (does the directory exist?)\n");
        return 1;
    }
    std::printf("Audio written.\n");
    return 0;
}
