// The boss loop: a fast, driving eight-bar piece in D minor at 140 beats a minute, synthesised
// directly, 604800 samples (32 beats of exactly 18900 samples).
#include "audio/music.h"
#include "audio/music/direct_voice.h"
#include "audio/music/piece.h"

using namespace direct_voice;
using music_detail::note;

std::vector<float> composeBossMusic() {
    // At 140 beats a minute a beat is 18900 samples, so 8 bars of 4 beats make 604800.
    constexpr size_t kSamples = 604800;
    constexpr double kBeat = 60.0 / 140.0;
    constexpr double kBar = 4.0 * kBeat;
    std::vector<float> mix(kSamples, 0.0f);
    uint32_t noise = 4242;

    const int32_t roots[8] = {38, 38, 34, 36, 38, 38, 31, 33};
    const int32_t thirds[8] = {3, 3, 4, 4, 3, 3, 3, 4};
    const int32_t phrase[16] = {74, 77, 81, 77, 74, 77, 82, 81, 74, 77, 81, 86, 84, 82, 81, 77};

    for (int32_t b = 0; b < 8; ++b) {
        const double B = kBar * b;
        const int32_t root = roots[b];

        for (int32_t k = 0; k < 16; ++k) {
            // The third sixteenth of each beat jumps an octave: the pumping line of the piece.
            Phase osc(note(root + (k % 4 == 2 ? 12 : 0)));
            OnePole lp(750.0f);
            // 3780 samples is a fifth of a beat, shorter than the 4725-sample sixteenth, so the
            // notes stay detached. The first sixteenth of each beat is accented, 0.2 against 0.14.
            addNote(mix, B + 0.25 * kBeat * k, 3780, k % 4 == 0 ? 0.2f : 0.14f, [&](uint32_t, double t) {
                return lp(saw(osc.next())) * ramps(t, 0.085714, 0.04, 0.003);
            });
        }

        for (int32_t l = 0; l < 4; ++l) {
            // Off-beat stabs of root, third and fifth two octaves up; each bar's entry in thirds
            // picks a minor (3) or major (4) third.
            for (int32_t interval : {0, thirds[b], 7}) {
                Phase osc(note(root + 24 + interval));
                OnePole lp(2200.0f);
                addNote(mix, B + kBeat * l + 0.5 * kBeat, 5669, 0.035f, [&](uint32_t, double t) {
                    return lp(square(osc.next())) * ramps(t, 0.128571, 0.1, 0.003);
                });
            }
        }

        for (int32_t l = 0; l < 4; ++l) {
            const double m = B + kBeat * l;
            kick(mix, m, 0.62f);
            // Beats 2 and 4 add a snare: a noise hit plus a short 190 Hz triangle body.
            if (l % 2 == 1) {
                addNoiseHit(mix, noise, m, 0.14, 0.2f, 3500.0f, 0.5f);
                Phase osc(190.0f);
                addNote(mix, m, 3528, 0.1f, [&](uint32_t, double t) {
                    return triangle(osc.next()) * ramps(t, 0.08, 0.06, 0.002);
                });
            }
            for (int32_t j = 0; j < 4; ++j) {
                // Hats on every sixteenth, with the third of each beat louder.
                addNoiseHit(mix, noise, m + 0.25 * kBeat * j, 0.03, j == 2 ? 0.05f : 0.028f, 10000.0f, 0.92f);
            }
        }
    }

    for (int32_t p = 0; p < 2; ++p) {
        // The lead plays twice, from bar 2 and from bar 6. Each pass is 16 eighths, two bars.
        const double S = 2.0 * kBar + 4.0 * kBar * p;
        for (int32_t k = 0; k < 16; ++k) {
            const double at = S + 0.5 * kBeat * k;
            const float f = note(phrase[k]);
            {
                // Two saws 0.6 % apart are averaged for a thicker lead.
                Phase a(f), b(1.006f * f);
                OnePole lp(3200.0f);
                addNote(mix, at, 7938, 0.05f, [&](uint32_t, double t) {
                    return lp((saw(a.next()) + saw(b.next())) / 2.0) * ramps(t, 0.18, 0.08, 0.004);
                });
            }
            {
                Phase osc(f);
                OnePole lp(2000.0f);
                // A quieter copy 0.75 beat later acts as an echo: 120 samples of linear fade-in,
                // then a quadratic fall to zero over 8820 samples.
                addNote(mix, at + 0.75 * kBeat, 8820, 0.018f, [&](uint32_t i, double) {
                    const double fall = 1.0 - static_cast<double>(i) / 8820.0;
                    return lp(saw(osc.next())) * std::min(1.0, static_cast<double>(i) / 120.0) * fall * fall;
                });
            }
        }
    }
    return mix;
}
