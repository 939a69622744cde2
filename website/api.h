#pragma once
// The game website's JSON API: the request of each call, and the one form (ApiResult) in which the
// interface sees any answer, with a sentence ready to show whenever a call did not succeed.
//
// Answer keys the interface reads: sign-in and two-factor answers "token" and "name" (signed in)
// or "pending" (a second factor is needed); ticket answer "name", "ticket" and "server"; status
// answer "status" and "message"; error answers "error" and "message". The "error" values treated
// specially are "credentials" and "code" (sign-in) and "signed_out" (ticket).
#include <string>

#include "session/json.h"
#include "session/protocol.h"
#include "website/http.h"

// The game's website, used when no other base URL is given.
inline constexpr const char* kDefaultWebsiteUrl = "https://vex-mor.net";
static_assert(std::string_view(kDefaultWebsiteUrl).ends_with(vxm::kWebsiteDomain),
              "the client's website and the server's refusal text name one domain");

struct ApiResult {
    enum Kind { Ok = 0, Refused = 1, Failed = 2 };
    int kind = Failed;
    int status = 0;          // the HTTP status; 0 when no complete answer came
    std::string errorCode;   // the website's "error" (Refused only)
    std::string message;     // the sentence to show; empty for Ok
    vxm::JsonValue json;     // the parsed answer for Ok (null for an empty body); null otherwise
};

enum class ServerStatus { Online = 0, Offline = 1, Maintenance = 2, Unknown = 3 };

// POST with the body and the default time-out; the shared step of the POST builders.
HttpRequest postRequest(const std::string& baseUrl, const std::string& path, const std::string& body);
HttpRequest signInRequest(const std::string& baseUrl, const std::string& login, const std::string& password);
HttpRequest twoFactorRequest(const std::string& baseUrl, const std::string& pending, const std::string& code);
HttpRequest signOutRequest(const std::string& baseUrl, const std::string& token);
HttpRequest statusRequest(const std::string& baseUrl);
HttpRequest ticketRequest(const std::string& baseUrl, const std::string& token);
HttpRequest latestReleaseRequest(const std::string& baseUrl);

ApiResult readApiResult(const std::string& baseUrl, const HttpResult& result);
// The website's "message" goes into `message` (emptied first); anything but an Ok answer with an
// exact status word is Unknown.
ServerStatus readServerStatus(const ApiResult& result, std::string& message);
// The host (and port) part of the base URL, as sentences show it.
std::string websiteHost(const std::string& baseUrl);
