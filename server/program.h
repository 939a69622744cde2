#pragma once
// The vexmor-server program: configuration, start-up, the main loop and the stop on a signal.
#include <cstdint>
#include <string>

#include "server/server.h"

namespace vxm {

// Watches the operator's notice file: read at most once a second, parsed only when its bytes
// changed, so an unchanged file (a bad one included) is handled, and logged, once.
class NoticeWatcher {
public:
    NoticeWatcher(std::string path, LogSink log);

    // steadyNs: the steady clock in nanoseconds; unixNow: the wall clock in unix seconds.
    void poll(Server& server, int64_t steadyNs, int64_t unixNow);

private:
    std::string path_;
    LogSink log_;
    std::string last_;
    bool due_ = true;
    int64_t nextRead_ = 0;
};

// The whole program; returns its exit code.
int serverMain(int argc, char** argv);

}  // namespace vxm
