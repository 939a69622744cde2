#include "website/saved_sign_in.h"

#include "website/credential_store.h"
#include "website/http.h"

namespace {

const std::string kBlobHeader = "vex-mor 1\n";

}  // namespace

std::string SavedSignIn::toBlob() const { return kBlobHeader + name + "\n" + token; }

std::string credentialTarget(const std::string& baseUrl) {
    std::string url = baseUrl;
    while (!url.empty() && url.back() == '/') url.pop_back();
    return "vex-mor:" + url;
}

SavedSignIn parseSavedSignIn(const std::string& blob) {
    if (blob.size() <= kBlobHeader.size() || blob.compare(0, kBlobHeader.size(), kBlobHeader) != 0) return {};
    const size_t end = blob.find('\n', kBlobHeader.size());
    if (end == std::string::npos) return {};
    SavedSignIn signIn;
    signIn.name = blob.substr(kBlobHeader.size(), end - kBlobHeader.size());
    signIn.token = blob.substr(end + 1);
    // The token goes into a header line as it stands: one edited by hand to hold a line break or
    // a blank is refused whole rather than repaired.
    if (!isUsableToken(signIn.token)) return {};
    return signIn;
}

SavedSignIn loadSavedSignIn(const std::string& baseUrl) {
    const auto blob = readCredential(credentialTarget(baseUrl));
    if (!blob) return {};
    return parseSavedSignIn(*blob);
}

bool saveSavedSignIn(const SavedSignIn& signIn, const std::string& baseUrl) {
    return writeCredential(credentialTarget(baseUrl), signIn.toBlob());
}

void forgetSavedSignIn(const std::string& baseUrl) { deleteCredential(credentialTarget(baseUrl)); }
