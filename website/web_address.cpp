/*
 * Decides by plain prefix and string comparison. https passes on its prefix alone. Plain http is
 * cut to its authority at the first '/', '?' or '#', loses any port, and its host is compared to
 * three fixed names.
 */
#include "website/web_address.h"

bool isSecureOrLocalAddress(const std::string& url) {
    const std::string https = "https://";
    const std::string http = "http://";
    if (url.compare(0, https.size(), https) == 0) return url.size() > https.size();
    if (url.compare(0, http.size(), http) != 0) return false;

    const size_t start = http.size();
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority = url.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (authority.empty() || authority.find('@') != std::string::npos) return false;

    std::string host;
    if (authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close != std::string::npos) host = authority.substr(0, close + 1);
    } else {
        host = authority.substr(0, authority.find(':'));
    }
    return host == "127.0.0.1" || host == "localhost" || host == "[::1]";
}
