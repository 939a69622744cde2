#pragma once
// What the website says of the latest release, and whether its download for this platform is
// acceptable and signed by a release key. Pure: no network, no disk.
//
// The signature is Ed25519 over releaseSignedText (version, platform key, size, SHA-256). The
// download address is not signed: the signed size and digest vouch for the file wherever it is
// fetched from.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "session/json.h"

namespace update {

using ReleaseKey = std::array<uint8_t, 32>;

struct Release {
    std::string version;  // 1 to 24 digits and dots; empty when the answer was unusable
    std::string page;     // the release's web page; empty unless it begins with https:// or http://
    std::string url;      // set only when every download check passed
    std::string sha256;   // 64 lower-case hex digits; set together with url
    int64_t size = 0;     // 1 to 2^30 bytes; 0 when there is no acceptable download
    bool isSigned = false;
};

constexpr int64_t kMaxReleaseBytes = 1073741824;

// The answer to "/api/game/latest": "version", "page", and "downloads" holding per platform key an
// object with "url", "sha256", "size" and "signature" (64 bytes, base64url without padding).
Release readRelease(const vxm::JsonValue& answer, const std::string& platformKey,
                    const std::vector<ReleaseKey>& keys);

// The release-signing public keys built into the game, made on first use.
const std::vector<ReleaseKey>& releaseKeys();
// Keys from the base64 bodies of PEM public keys; a body that is not an Ed25519 key is skipped.
std::vector<ReleaseKey> buildReleaseKeys(const std::vector<std::string>& pemBodies);

// "vex-mor release " + version + " " + platform + " " + size + " " + sha256, no line end.
std::string releaseSignedText(const std::string& version, const std::string& platformKey, int64_t size,
                              const std::string& sha256);
// The download address rule: https, or http only to this computer.
bool isAllowedDownloadUrl(const std::string& url);
// -1 when a is older, 0 when equal, 1 when newer; "0.4" equals "0.4.0".
int compareVersions(const std::string& a, const std::string& b);

// This platform's key in the answer's "downloads", and its name for people.
std::string releasePlatform();
std::string platformName();

}  // namespace update
