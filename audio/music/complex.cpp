// THE COMPLEX: a calm A minor loop, synthesised directly. 100 beats a minute, four chords of two
// bars each, 19.2 s.
#include "audio/music.h"
#include "audio/music/direct_voice.h"
#include "audio/music/piece.h"

using namespace direct_voice;
using music_detail::note;

std::vector<float> composeComplex() {
    // 19.2 s at 44100 samples a second: 846720 samples, holding four chords of 4.8 s (two bars of
    // 2.4 s) each.
    constexpr size_t kSamples = 846720;
    constexpr double kBeat = 60.0 / 100.0;
    constexpr double kBar = 4.0 * kBeat;
    constexpr double kChordLength = 2.0 * kBar;
    std::vector<float> mix(kSamples, 0.0f);
    // Seed handed to every addNoiseHit call in the drum loop at the end.
    uint32_t noise = 22222;

    const int32_t chords[4][3] = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}};
    const int32_t arpPattern[8] = {0, 1, 2, 1, 2, 0, 1, 2};
    for (int32_t c = 0; c < 4; ++c) {
        const double C = kChordLength * c;
        const int32_t* chord = chords[c];

        // The pads outlast their chord and overlap the next one; the last wraps into the first.
        for (int32_t k = 0; k < 3; ++k) {
            const int32_t n = chord[k];
            const float f = note(n + 12);
            // Each Phase and OnePole is built per note, so phases and filter state start from
            // zero; the lambdas capture them by reference and run only inside addNote.
            Phase detuned(1.004f * f), plain(f);
            OnePole lp(1800.0f);
            // 238139 samples is 5.4 s, the length given to ramps (0.9 s rise, 1.4 s fall), so each
            // pad runs 0.6 s past its chord; the last chord's tail (14.4 s to 19.8 s) wraps onto
            // the start through addNote.
            addNote(mix, C, 238139, 0.045f, [&](uint32_t, double t) {
                const double x = (triangle(detuned.next()) + triangle(plain.next())) / 2.0;
                return lp(x) * ramps(t, 5.4, 1.4, 0.9);
            });
            Phase sine(note(n));
            // A sine on the chord note itself, 12 below the pad voice, under the same envelope.
            addNote(mix, C, 238139, 0.05f, [&](uint32_t, double t) {
                return dsp::sin(dsp::kTwoPi * sine.next()) * ramps(t, 5.4, 1.4, 0.9);
            });
        }

        const int32_t r = chord[0];
        // k covers the chord's eight beats, both bars.
        for (int32_t k = 0; k < 8; ++k) {
            const double at = C + kBeat * k;
            {
                Phase osc(note(r - 24));
                OnePole lp(420.0f);
                // 11907 samples is 0.27 s, the length ramps fades to zero at; likewise 7938 (0.18
                // s) and 5292 (0.12 s) below.
                addNote(mix, at, 11907, 0.17f, [&](uint32_t, double t) {
                    return lp(saw(osc.next())) * ramps(t, 0.27, 0.08, 0.005);
                });
            }
            {
                Phase osc(note(r - 12));
                OnePole lp(520.0f);
                addNote(mix, at + 0.5 * kBeat, 7938, 0.1f, [&](uint32_t, double t) {
                    return lp(saw(osc.next())) * ramps(t, 0.18, 0.06, 0.005);
                });
            }
            // True for k 3 and 7, the last beat of each bar.
            if (k % 4 == 3) {
                // A fourth below the octave-down root leads into the next bar.
                Phase osc(note(r - 17));
                OnePole lp(520.0f);
                addNote(mix, at + 0.75 * kBeat, 5292, 0.1f, [&](uint32_t, double t) {
                    return lp(saw(osc.next())) * ramps(t, 0.12, 0.05, 0.005);
                });
            }
        }

        // Thirty-two sixteenths fill the chord's eight beats; when v / 8 is odd (v 8 to 15 and 24
        // to 31) the pattern is lifted by 12.
        for (int32_t v = 0; v < 32; ++v) {
            // Leaves different gaps per chord: for c 0 it drops v 0, 5, 10, 15, 20, 25 and 30.
            if ((3 * c + 7 * v) % 5 == 0) continue;
            const int32_t m = chord[arpPattern[v % 8]] + ((v / 8) % 2 == 1 ? 12 : 0);
            const float f = note(m + 24);
            const double at = C + 0.25 * kBeat * v;
            const auto pluck = [](uint32_t i) {
                // A quadratic fall reaching 0 at 12348 samples (0.28 s), the note's length, after
                // a 120-sample linear rise.
                const double fall = 1.0 - static_cast<double>(i) / 12348.0;
                return std::min(1.0, static_cast<double>(i) / 120.0) * fall * fall;
            };
            {
                Phase osc(f);
                OnePole lp(2600.0f);
                addNote(mix, at, 12348, 0.028f, [&](uint32_t i, double) { return lp(square(osc.next())) * pluck(i); });
            }
            {
                Phase osc(f);
                OnePole lp(1800.0f);
                // A quieter, darker repeat of the same note three sixteenths later.
                addNote(mix, at + 0.75 * kBeat, 12348, 0.012f,
                        [&](uint32_t i, double) { return lp(square(osc.next())) * pluck(i); });
            }
        }
    }

    const int32_t lead[8] = {76, 79, 81, 79, 76, 72, 74, 76};
    for (int32_t g = 0; g < 8; ++g) {
        const float f = note(lead[g]);
        Phase detuned(1.003f * f), plain(f);
        OnePole lp(2400.0f);
        // From bar 4 (9.6 s), one note every two beats; the last starts at 18.0 s and its 42336
        // samples (0.96 s) end before 19.2 s, so nothing wraps.
        addNote(mix, 4.0 * kBar + 2.0 * kBeat * g, 42336, 0.06f, [&](uint32_t, double t) {
            const double x = (triangle(detuned.next()) + triangle(plain.next())) / 2.0;
            // The first factor falls to 0 over the last 0.5 s of the 0.96 s note; the second rises
            // over 0.03 s.
            return lp(x) * std::min(1.0, (0.96 - t) * 2.0) * std::min(1.0, t / 0.03);
        });
    }

    for (int32_t m = 0; m < 32; ++m) {
        const double o = kBeat * m;
        // Kicks on each bar's first beat and on m 6, 14, 22 and 30, the third beat of every second
        // bar; m % 4 == 2 also hits each bar's third beat, so those four beats get both.
        if (m % 4 == 0 || m % 8 == 6) kick(mix, o, 0.5f);
        if (m % 4 == 2) addNoiseHit(mix, noise, o, 0.16, 0.14f, 3000.0f, 0.5f);
        // Closed hats on every beat and every off-beat.
        addNoiseHit(mix, noise, o, 0.04, 0.035f, 9000.0f, 0.9f);
        addNoiseHit(mix, noise, o + 0.5 * kBeat, 0.03, 0.022f, 9000.0f, 0.9f);
    }
    return mix;
}
