#include "server/log.h"

#include <cstdio>
#include <ctime>

namespace vxm {

void printLogLine(const std::string& line) {
    char stamp[16] = "??:??:??";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) std::strftime(stamp, sizeof stamp, "%H:%M:%S", &local);
    std::printf("[%s] %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

}  // namespace vxm
