/*
 * Builds the request for each website API call and turns any HTTP result into one ApiResult. The
 * POST builders share postRequest, which sets the method, the full address and the body. Sign-out,
 * status and latest-release set shorter time-outs of their own, and sign-out and ticket carry the
 * session token. readApiResult sorts each answer into Ok, Refused or Failed, naming the site
 * through websiteHost, and readServerStatus reads the status word from an Ok result.
 */
#include "website/api.h"

HttpRequest postRequest(const std::string& baseUrl, const std::string& path, const std::string& body) {
    HttpRequest request;
    request.method = "POST";
    request.url = baseUrl + path;
    request.body = body;
    return request;
}

HttpRequest signInRequest(const std::string& baseUrl, const std::string& login, const std::string& password) {
    return postRequest(baseUrl, "/api/game/login",
                       "{\"login\":" + vxm::quoteJson(login) + ",\"password\":" + vxm::quoteJson(password) + "}");
}

HttpRequest twoFactorRequest(const std::string& baseUrl, const std::string& pending, const std::string& code) {
    return postRequest(baseUrl, "/api/game/login/2fa",
                       "{\"pending\":" + vxm::quoteJson(pending) + ",\"code\":" + vxm::quoteJson(code) + "}");
}

HttpRequest signOutRequest(const std::string& baseUrl, const std::string& token) {
    HttpRequest request = postRequest(baseUrl, "/api/game/logout", std::string());
    request.token = token;
    request.timeoutSeconds = 5;
    return request;
}

// Keeps the default GET method, with no body and no token; only the time-out changes, from 10 to 6
// seconds.
HttpRequest statusRequest(const std::string& baseUrl) {
    HttpRequest request;
    request.url = baseUrl + "/api/status";
    request.timeoutSeconds = 6;
    return request;
}

HttpRequest ticketRequest(const std::string& baseUrl, const std::string& token) {
    HttpRequest request = postRequest(baseUrl, "/api/game/ticket", std::string());
    request.token = token;
    return request;
}

HttpRequest latestReleaseRequest(const std::string& baseUrl) {
    HttpRequest request;
    request.url = baseUrl + "/api/game/latest";
    request.timeoutSeconds = 6;
    return request;
}

std::string websiteHost(const std::string& baseUrl) {
    std::string host = baseUrl;
    const size_t scheme = host.find("://");
    if (host.size() >= 3 && scheme != std::string::npos) host = host.substr(scheme + 3);
    const size_t slash = host.find('/');
    if (slash != std::string::npos) host.resize(slash);
    return host;
}

ApiResult readApiResult(const std::string& baseUrl, const HttpResult& result) {
    ApiResult api;
    api.status = result.status;
    if (result.status == 0) {
        api.message = "Can't reach " + websiteHost(baseUrl) + ". Check your internet connection.";
        if (!result.error.empty()) api.message += " (" + result.error + ")";
        return api;
    }
    vxm::JsonValue parsed;
    // The body is parsed once for both branches; an empty or non-JSON body, or a JSON array,
    // leaves isObject false.
    const bool isObject = vxm::parseJson(result.body, parsed) && parsed.kind == vxm::JsonKind::Object;
    if (result.status >= 200 && result.status <= 299) {
        // A 2xx answer with an empty body is Ok with a null json. A 2xx answer whose body is not
        // an object falls through to the generic sentence below.
        if (isObject || result.body.empty()) {
            api.kind = ApiResult::Ok;
            if (isObject) api.json = std::move(parsed);
            return api;
        }
    } else if (isObject && parsed.find("error") != nullptr) {
        api.kind = ApiResult::Refused;
        api.errorCode = parsed.stringMember("error");
        api.message = parsed.stringMember("message");
        // For example, a 401 answer of {"error":"credentials"} with no message gives "The website
        // said no (credentials)."
        if (api.message.empty()) api.message = "The website said no (" + api.errorCode + ").";
        return api;
    }
    // Every remaining case keeps the default kind, Failed. This covers a redirect left unfollowed
    // and an error answer without "error".
    api.message = websiteHost(baseUrl) + " isn't answering the game right now (" + std::to_string(result.status) +
                  "). Try again later.";
    return api;
}

ServerStatus readServerStatus(const ApiResult& result, std::string& message) {
    message.clear();
    if (result.kind != ApiResult::Ok) return ServerStatus::Unknown;
    // The message is kept even when the status word is not recognised and Unknown is returned.
    message = result.json.stringMember("message");
    const std::string status = result.json.stringMember("status");
    if (status == "online") return ServerStatus::Online;
    if (status == "offline") return ServerStatus::Offline;
    if (status == "maintenance") return ServerStatus::Maintenance;
    return ServerStatus::Unknown;
}
