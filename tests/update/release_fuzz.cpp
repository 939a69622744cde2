// Feeds arbitrary text to the release description reader (as the JSON answer of the website) and
// to the version comparison and the download file name. Beyond not crashing: a release is either
// empty, or has a well-formed version; a download is there only with every check passed; only a
// download can be signed; versions compare consistently; file names stay inside their folder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "session/json.h"
#include "update/release.h"
#include "update/update_job.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "release_fuzz: %s\n", what);
        std::abort();
    }
}

bool lowerHex(const std::string& text) {
    if (text.size() != 64) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    vxm::JsonValue answer;
    if (vxm::parseJson(text, answer)) {
        for (const std::string platform : {"linux", "windows"}) {
            const update::Release release = update::readRelease(answer, platform, update::releaseKeys());
            if (release.version.empty()) {
                check(release.page.empty() && release.url.empty() && release.size == 0 && !release.isSigned,
                      "fields without a version");
            } else {
                check(release.version.size() <= 24 &&
                          release.version.find_first_not_of("0123456789.") == std::string::npos,
                      "malformed version");
            }
            if (release.url.empty()) {
                check(release.sha256.empty() && release.size == 0 && !release.isSigned, "signed without a download");
            } else {
                check(update::isAllowedDownloadUrl(release.url), "download from a refused address");
                check(lowerHex(release.sha256), "malformed digest");
                check(release.size >= 1 && release.size <= update::kMaxReleaseBytes, "size out of range");
            }
        }
    }

    const size_t half = size / 2;
    const std::string a = text.substr(0, half);
    const std::string b = text.substr(half);
    const int order = update::compareVersions(a, b);
    check(order >= -1 && order <= 1, "order out of range");
    check(order == -update::compareVersions(b, a), "comparison not antisymmetric");
    check(update::compareVersions(a, a) == 0, "version differs from itself");

    const std::string name = update::downloadFileName(text);
    check(!name.empty() && name[0] != '.', "file name empty or hidden");
    check(name.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._") ==
              std::string::npos,
          "unsafe character in a file name");
    return 0;
}
