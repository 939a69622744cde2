#include "update/release.h"

#include <sodium.h>

#include <cctype>

#include "session/base64.h"
#include "website/web_address.h"

namespace update {

namespace {

bool isReleaseVersion(const std::string& version) {
    if (version.empty() || version.size() > 24) return false;
    for (char c : version) {
        if (c != '.' && (c < '0' || c > '9')) return false;
    }
    return true;
}

bool isHexDigest(const std::string& digest) {
    if (digest.size() != 64) return false;
    for (char c : digest) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

bool startsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

bool signedByAny(const std::vector<uint8_t>& signature, const std::string& message, const std::vector<ReleaseKey>& keys) {
    if (sodium_init() < 0) return false;
    for (const ReleaseKey& key : keys) {
        if (crypto_sign_verify_detached(signature.data(), reinterpret_cast<const unsigned char*>(message.data()),
                                        message.size(), key.data()) == 0) {
            return true;
        }
    }
    return false;
}

// One numeric component of a version: its first nine digits (further digits are read and ignored,
// so the value fits an int); a component without digits, or the end of the text, is 0.
int readComponent(const std::string& text, size_t& cursor) {
    int value = 0;
    int digits = 0;
    while (cursor < text.size() && text[cursor] >= '0' && text[cursor] <= '9') {
        if (digits < 9) value = value * 10 + (text[cursor] - '0');
        ++digits;
        ++cursor;
    }
    if (cursor < text.size()) ++cursor;  // the separator, whatever it is
    return value;
}

}  // namespace

std::string releasePlatform() { return "linux"; }

std::string platformName() { return "Linux"; }

std::string releaseSignedText(const std::string& version, const std::string& platformKey, int64_t size,
                              const std::string& sha256) {
    return "vex-mor release " + version + " " + platformKey + " " + std::to_string(size) + " " + sha256;
}

bool isAllowedDownloadUrl(const std::string& url) { return isSecureOrLocalAddress(url); }

int compareVersions(const std::string& a, const std::string& b) {
    size_t i = 0;
    size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const int left = readComponent(a, i);
        const int right = readComponent(b, j);
        if (left != right) return left < right ? -1 : 1;
    }
    return 0;
}

Release readRelease(const vxm::JsonValue& answer, const std::string& platformKey,
                    const std::vector<ReleaseKey>& keys) {
    Release release;
    const std::string version = answer.stringMember("version");
    if (!isReleaseVersion(version)) return Release();
    release.version = version;

    const std::string page = answer.stringMember("page");
    if ((startsWith(page, "https://") && page.size() >= 8) || (startsWith(page, "http://") && page.size() >= 7)) {
        release.page = page;
    }

    const vxm::JsonValue* downloads = answer.find("downloads");
    if (downloads == nullptr || downloads->kind != vxm::JsonKind::Object) return release;
    const vxm::JsonValue* download = downloads->find(platformKey);
    if (download == nullptr || download->kind != vxm::JsonKind::Object) return release;

    const std::string url = download->stringMember("url");
    std::string digest = download->stringMember("sha256");
    for (char& c : digest) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int64_t size = download->intMember("size", 0);
    if (!isAllowedDownloadUrl(url) || !isHexDigest(digest) || size < 1 || size > kMaxReleaseBytes) return release;
    release.url = url;
    release.sha256 = digest;
    release.size = size;

    std::vector<uint8_t> signature;
    if (!vxm::decodeBase64Url(download->stringMember("signature"), signature) || signature.size() != 64) {
        return release;
    }
    release.isSigned = signedByAny(signature, releaseSignedText(version, platformKey, size, digest), keys);
    return release;
}

}  // namespace update
