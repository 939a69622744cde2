#pragma once
// The one rule for every address the client sends a request to (the website, a release download):
// https, or plain http only to this computer. Sign-in passwords and tokens therefore never travel
// in clear text to another host, and a download address in a release description cannot point the
// game at an unprotected server.
#include <string>

// "https://" followed by at least one character; or "http://" whose host is exactly "127.0.0.1",
// "localhost" or "[::1]" (any port, no user part). Schemes are compared in lower case only.
bool isSecureOrLocalAddress(const std::string& url);
