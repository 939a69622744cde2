#include "test_support.h"

#include <cstdlib>

namespace testing_support {

std::string sourcePath(const std::string& relative) {
    const char* root = std::getenv("VEXMOR_SOURCE_DIR");
    return std::string(root ? root : VEXMOR_SOURCE_ROOT) + "/" + relative;
}

}  // namespace testing_support
