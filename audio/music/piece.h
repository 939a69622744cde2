#pragma once
// Shorthand shared by the composers.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "audio/dsp_math.h"
#include "audio/music.h"
#include "audio/synth.h"
#include "audio/synth_detail.h"

namespace music_detail {

// A wrapping buffer of n zeros: one loop of a piece.
inline SynthBuffer loopBuffer(size_t n) {
    SynthBuffer b;
    b.samples.assign(n, 0.0f);
    b.wrap = true;
    return b;
}

// to += from x k, sample by sample (the buffers of a piece have one length).
inline void mixInto(SynthBuffer& to, const std::vector<float>& from, float k = 1.0f) {
    const size_t n = std::min(to.samples.size(), from.size());
    for (size_t i = 0; i < n; ++i) to.samples[i] += from[i] * k;
}
inline void mixInto(SynthBuffer& to, const SynthBuffer& from, float k = 1.0f) {
    mixInto(to, from.samples, k);
}
inline void clear(SynthBuffer& b) { std::fill(b.samples.begin(), b.samples.end(), 0.0f); }
inline void scale(SynthBuffer& b, float k) {
    for (float& x : b.samples) x *= k;
}

// Whole samples in a duration: trunc(max(seconds, 0) x 44100).
using synth_detail::samplesOf;

inline float note(int32_t n) { return dsp::noteFrequency(n); }
inline float octaveUp(int32_t n) { return dsp::noteFrequency(n + 12); }
inline float octaveDown(int32_t n) { return dsp::noteFrequency(n - 12); }

// A patch as the pieces write it: the fields of SynthPatch in the same order, where every field
// not named is 0 except filterDecay 0.2 s, vibratoRate 5 Hz and lfoPeriod 1 s.
struct Patch {
    int32_t waveform = kWaveSine;
    const std::vector<float>* wavetable = nullptr;
    float gain = 0.0f, attack = 0.0f, decay = 0.0f, sustain = 0.0f, release = 0.0f;
    float cutoff = 0.0f, filterEnv = 0.0f, filterDecay = 0.2f, resonance = 0.0f;
    float detune = 0.0f;
    float vibratoDepth = 0.0f, vibratoRate = 5.0f, vibratoDelay = 0.0f;
    float glideFrom = 0.0f, glideTime = 0.0f;
    float subLevel = 0.0f;
    float lfoDepth = 0.0f;
    double lfoPeriod = 1.0;

    operator SynthPatch() const {
        SynthPatch p;
        p.waveform = waveform;
        p.wavetable = wavetable;
        p.gain = gain;
        p.attack = attack;
        p.decay = decay;
        p.sustain = sustain;
        p.release = release;
        p.cutoff = cutoff;
        p.filterEnv = filterEnv;
        p.filterDecay = filterDecay;
        p.resonance = resonance;
        p.detune = detune;
        p.vibratoDepth = vibratoDepth;
        p.vibratoRate = vibratoRate;
        p.vibratoDelay = vibratoDelay;
        p.glideFrom = glideFrom;
        p.glideTime = glideTime;
        p.subLevel = subLevel;
        p.lfoDepth = lfoDepth;
        p.lfoPeriod = lfoPeriod;
        return p;
    }
};

// The short high-passed noise that follows most kicks.
inline void click(SynthBuffer& b, uint32_t& noise, double start, float gain) {
    renderNoiseNote(b, noise, start, 0.012, gain, kNoiseHighPass, 2500.0f, 2500.0f, 0.0005f, 0.003f,
                    0.003f, 1.4f);
}

// A bed of noise under the whole loop: two seconds longer than the loop, so its fade-in is hidden
// under its own fade-out.
inline void noiseBed(SynthBuffer& b, uint32_t& noise, float gain, int32_t type, float cutoff,
                     float damping) {
    const double seconds = static_cast<double>(b.samples.size()) / dsp::kSampleRate + 2.0;
    renderNoiseNote(b, noise, 0.0, seconds, gain, type, cutoff, cutoff, 2.0f, 0.0f, 2.0f, damping);
}

}  // namespace music_detail
