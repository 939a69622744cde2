#pragma once
// Seeded randomness of the simulation and the level generator. Client and server run the same
// draws in the same order from the same seeds; nothing here reads a clock.
#include <cstdint>

// PCG32 with XSH-RR output. A plain value: copied with the record that holds it, never shared
// between threads.
struct Pcg32 {
    static constexpr uint64_t kMultiplier = 0x5851f42d4c957f2dULL;

    uint64_t state = 0;
    uint64_t inc = 1;  // always odd

    Pcg32() = default;
    Pcg32(uint64_t initialState, uint64_t sequence) { seed(initialState, sequence); }

    // Reference seeding. Game seeds are 32-bit values widened without sign.
    void seed(uint64_t initialState, uint64_t sequence) {
        inc = (sequence << 1) | 1u;
        state = (initialState + inc) * kMultiplier + inc;
    }

    uint32_t next() {
        const uint64_t old = state;
        state = old * kMultiplier + inc;
        const uint32_t x = static_cast<uint32_t>(((old >> 45) ^ (old >> 27)) & 0xffffffffULL);
        const uint32_t r = static_cast<uint32_t>(old >> 59);
        return (x >> r) | (x << ((32u - r) & 31u));
    }

    // A draw in [a, b]. When a >= b nothing is drawn and a is returned; callers rely on that, so
    // a range that collapses never shifts the draws after it. b - a + 1 must stay below 2^32.
    int32_t nextInt(int32_t a, int32_t b) {
        if (a >= b) return a;
        const uint32_t range = static_cast<uint32_t>(b) - static_cast<uint32_t>(a) + 1u;
        return static_cast<int32_t>(static_cast<uint32_t>(a) + next() % range);
    }

    // A draw in [a, b), single precision, in exactly this order of operations.
    float nextFloat(float a, float b) {
        const float top = static_cast<float>(next() >> 8);
        const float unit = top * 5.9604645e-8f;
        const float scaled = unit * (b - a);
        return a + scaled;
    }
};

inline uint64_t splitmix64(uint64_t x) {
    uint64_t z = x + 0x9e3779b97f4a7c15ULL;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

inline uint32_t fold32(uint64_t z) { return static_cast<uint32_t>((z ^ (z >> 32)) & 0xffffffffULL); }

// The derivation of every seed of the game from two 32-bit values.
inline uint32_t mixSeed(uint32_t hi, uint32_t lo) {
    return fold32(splitmix64((static_cast<uint64_t>(hi) << 32) | static_cast<uint64_t>(lo)));
}
