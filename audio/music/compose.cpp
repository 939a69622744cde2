/*
 * Maps a track number to the composer that renders it; 1 to 9 each pick one piece, and every other
 * value falls through to THE COMPLEX.
 */
#include "audio/music.h"

std::vector<float> composeMusic(MusicTrack track) {
    switch (track) {
        case 1: return composeTrenches();
        case 2: return composeNeonCity();
        case 3: return composeWarship();
        case 4: return composeJungle();
        case 5: return composeStation();
        case 6: return composeOldLab();
        case 7: return composeReef();
        case 8: return composeCarnival();
        case 9: return composeAsteroid();
        default: return composeComplex();
    }
}
