// Feeds arbitrary answers to the readers of website answers and of the saved sign-in. Beyond not
// crashing: every result that is not Ok carries a sentence and no parsed answer, an Ok result
// carries none, the status survives, and an accepted sign-in blob is exactly what saving it writes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "website/api.h"
#include "website/saved_sign_in.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "api_fuzz: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    HttpResult answer;
    answer.status = (data[0] | (data[1] << 8)) % 700;
    if (data[2] & 1) answer.error = "The connection was reset";
    const std::string body(reinterpret_cast<const char*>(data) + 3, size - 3);
    answer.body = answer.status == 0 ? std::string() : body;

    const std::string base = "https://vex-mor.net";
    const ApiResult result = readApiResult(base, answer);
    check(result.status == answer.status, "status changed");
    if (result.kind == ApiResult::Ok) {
        check(result.status >= 200 && result.status <= 299, "Ok outside 2xx");
        check(result.message.empty() && result.errorCode.empty(), "Ok with a sentence");
        check(result.json.kind == vxm::JsonKind::Object || (body.empty() && result.json.kind == vxm::JsonKind::Null),
              "Ok without an object");
    } else {
        check(result.kind == ApiResult::Refused || result.kind == ApiResult::Failed, "unknown kind");
        check(!result.message.empty(), "failure without a sentence");
        check(result.json.kind == vxm::JsonKind::Null, "failure with an answer");
        check(result.kind == ApiResult::Refused || result.errorCode.empty(), "error code without a refusal");
    }
    std::string message;
    const ServerStatus status = readServerStatus(result, message);
    check(status == ServerStatus::Unknown || result.kind == ApiResult::Ok, "status from a failed call");

    (void)websiteHost(body);
    const SavedSignIn saved = parseSavedSignIn(body);
    if (!saved.token.empty()) {
        check(isUsableToken(saved.token), "unusable token accepted");
        check(saved.toBlob() == body, "accepted blob does not read back");
    }
    return 0;
}
