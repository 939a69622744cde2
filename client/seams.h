#pragma once
// Seams for libraries that are being written beside the client: the audio engine, the website
// client with the self-updater and the bot autopilot. Each block includes the real header when it
// is in the tree and otherwise declares the least the client calls, doing nothing, so the client
// builds and runs meanwhile (silent, without updates, the demo player standing still). The stand-ins go as their libraries arrive; nothing else in
// the client changes then.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/input.h"
#include "game/tilemap.h"
#include "game/vecmath.h"
#include "session/player_view.h"

#if __has_include("audio/engine/audio_engine.h")
#include "audio/engine/audio_engine.h"
#include "audio/wav.h"
#define VEXMOR_HAS_AUDIO 1
#else
using SoundId = int32_t;
using MusicMode = int32_t;
inline constexpr MusicMode kMusicLevel = 1;
inline constexpr MusicMode kMusicBoss = 2;
class AudioEngine {
public:
    bool start() { return false; }
    void play(SoundId, float, float, float) {}
    void playAt(SoundId, Vec2, Vec2, float) {}
    void setMusicTrack(int32_t track) { wantedTrack = track >= 0 && track <= 9 ? track : 0; }
    void setMusicMode(MusicMode m) { mode = m; }
    void setMuted(bool m) { muted = m; }
    void setVolumes(float master, float music, float effects) {
        masterVolume = master;
        musicVolume = music;
        effectsVolume = effects;
    }
    void update(float) {}
    bool started = false;
    bool muted = false;
    float masterVolume = 0.8f;
    float musicVolume = 0.6f;
    float effectsVolume = 0.8f;
    MusicMode mode = 0;
    int32_t wantedTrack = 0;
};
inline bool dumpAudio(const std::string&) { return false; }
#endif

#if __has_include("update/install.h")
#include "update/install.h"
#include "update/process.h"
#include "website/api.h"
#include "website/background_jobs.h"
#include "website/http_call.h"
#define VEXMOR_HAS_UPDATE 1
#else
inline constexpr const char* kDefaultWebsiteUrl = "https://vex-mor.net";
namespace update {
inline void cleanUpAfterUpdate() {}
inline bool restartGame(const std::vector<std::string>&) { return false; }
}  // namespace update
inline void waitForBackgroundJobs(int) {}
inline void stopBackgroundJobs() {}
inline std::string websiteHost(const std::string& baseUrl) {
    const size_t scheme = baseUrl.find("://");
    const size_t start = scheme == std::string::npos ? 0 : scheme + 3;
    const size_t end = baseUrl.find('/', start);
    return baseUrl.substr(start, end == std::string::npos ? std::string::npos : end - start);
}
#endif

#if __has_include("session/autopilot.h")
#include "session/autopilot.h"
#define VEXMOR_HAS_AUTOPILOT 1
#else
namespace vxm {
struct BotState {};
inline PlayerInput botInput(BotState&, const TileMap&, const PlayerView& view) {
    PlayerInput input{};
    input.aim = static_cast<uint16_t>(static_cast<int32_t>(std::lround(view.own.aim / kAimUnit)) & 0xFFFF);
    input.choice = 255;
    return input;
}
}  // namespace vxm
#endif
