#pragma once
// The synthesiser's instruments: note renderers that add one note at a time into a buffer of mono
// float samples at 44100 Hz. Music and the seeded sound effects are built from these calls. Every
// renderer computes in double precision, converts each value to float, multiplies it by the float
// gain and adds it to the sample, so notes overlap freely and the result depends only on the calls
// made and their order.
#include <cstdint>
#include <span>
#include <vector>

// The render target. With wrap set the buffer is one loop of a piece: a note that runs past the last
// sample continues at sample 0, so the loop joins without a click. Without wrap a note is cut at the
// end, and a note starting before the first sample or after the last renders nothing.
struct SynthBuffer {
    std::vector<float> samples;
    bool wrap = false;
};

// The settings of a patch voice. A 0 turns a feature off where the comment says so.
struct SynthPatch {
    int32_t waveform = 0;                         // 0 sine, 1 square, 2 saw, other triangle
    const std::vector<float>* wavetable = nullptr;  // 4097 values (one cycle and its first value
                                                    // again); used instead of the waveform
    float gain = 0.0f;
    float attack = 0.0f;        // seconds, linear rise
    float decay = 0.0f;         // seconds, time constant of the fall to sustain (0: no fall)
    float sustain = 0.0f;       // 0 to 1
    float release = 0.0f;       // seconds, linear fall at the end of the note
    float cutoff = 0.0f;        // Hz, low-pass cutoff (0: no filter)
    float filterEnv = 0.0f;     // Hz added to the cutoff at the start, decaying
    float filterDecay = 0.0f;   // seconds, time constant of that decay (0: it never decays)
    float resonance = 0.0f;     // the filter's damping is 1.4 - 1.25 x resonance
    float detune = 0.0f;        // relative pitch of a second oscillator (0: none)
    float vibratoDepth = 0.0f;  // relative pitch swing (0: none)
    float vibratoRate = 0.0f;   // Hz
    float vibratoDelay = 0.0f;  // seconds before the vibrato fades in
    float glideFrom = 0.0f;     // Hz the note slides from (0: none)
    float glideTime = 0.0f;     // seconds of that slide
    float subLevel = 0.0f;      // level of a triangle an octave below (0: none)
    float lfoDepth = 0.0f;      // relative pitch swing of a slow wobble locked to the piece's time
    double lfoPeriod = 1.0;     // seconds
};

// One sine partial of a modal voice: frequency ratio, starting amplitude, decay time constant (s).
struct Partial {
    float ratio = 1.0f;
    float amplitude = 0.0f;
    float decay = 0.0f;
};

// A point of a pitch curve: seconds from the note's start and the pitch there.
struct PitchPoint {
    float time = 0.0f;
    float frequency = 0.0f;
};

inline constexpr int32_t kWaveSine = 0;
inline constexpr int32_t kWaveSquare = 1;
inline constexpr int32_t kWaveSaw = 2;
inline constexpr int32_t kWaveTriangle = 3;

inline constexpr int32_t kNoiseLowPass = 0;
inline constexpr int32_t kNoiseBandPass = 1;
inline constexpr int32_t kNoiseHighPass = 2;

// Wavetables hold one cycle in this many steps plus a guard value equal to the first.
inline constexpr int32_t kWavetableSteps = 4096;

// sin(2 pi x) for x in turns, by a ninth-order polynomial after folding x into a quarter turn.
float fastSin(double x);
// The polyBLEP correction of a discontinuity at phase 0 for phase t and increment dt.
double polyBlep(double t, double dt);
// One value of a band-limited saw or square, a triangle or a fastSin at phase p in [0, 1).
double oscillatorSample(int32_t waveform, double p, double dt);

// Patch voice: trunc(max(duration, 0) x 44100) samples, dispatched on the wavetable or waveform.
void renderNote(SynthBuffer& buffer, double start, double duration, float frequency,
                const SynthPatch& patch, float gain);
void renderWavetableNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                         const SynthPatch& patch, float gain, const std::vector<float>& wavetable);
void renderSineNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                    const SynthPatch& patch, float gain);
void renderSquareNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                      const SynthPatch& patch, float gain);
void renderSawNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                   const SynthPatch& patch, float gain);
void renderTriangleNote(SynthBuffer& buffer, double start, uint64_t samples, float frequency,
                        const SynthPatch& patch, float gain);

// Two-operator FM: sin(2 pi c + index x sin(2 pi m)) with a decaying index and level.
// indexDecay must be positive; ampDecay 0 means no decay.
void renderFmNote(SynthBuffer& buffer, double start, double duration, float frequency, float ratio,
                  float index, float indexDecay, float ampDecay, float gain, float attack);

// A voice that slides exponentially from point to point; the note lasts until the last point's
// time. Fewer than two points render nothing. cutoff 0 means no filter.
void renderGlideNote(SynthBuffer& buffer, double start, std::span<const PitchPoint> points,
                     int32_t waveform, float gain, float attack, float release, float vibratoDepth,
                     float vibratoRate, float cutoff);

// Filtered noise whose cutoff sweeps exponentially from cutoffFrom to cutoffTo. The noise state is
// advanced by one step per sample of the note (also for samples the buffer cuts off), so successive
// notes of one caller differ and the same state always gives the same note. ampDecay 0: no decay.
void renderNoiseNote(SynthBuffer& buffer, uint32_t& noiseState, double start, double duration,
                     float gain, int32_t type, float cutoffFrom, float cutoffTo, float attack,
                     float ampDecay, float release, float damping);

// Decaying sine partials (bells, marimbas, ticks). At most the first six partials are used; one at
// or above 19845 Hz or with a non-positive decay is skipped.
void renderModalNote(SynthBuffer& buffer, double start, float frequency, float gain,
                     float decayScale, std::span<const Partial> partials);

// A sine whose pitch falls (or rises) exponentially from freqFrom to freqTo: kicks, toms, blips.
// pitchDecay and ampDecay must be positive.
void renderDrumNote(SynthBuffer& buffer, double start, float freqFrom, float freqTo,
                    float pitchDecay, float ampDecay, float gain);
