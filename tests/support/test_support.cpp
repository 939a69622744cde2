/*
 * Reads test settings from the environment: where the source tree is, and whether a named switch
 * is on.
 */
#include "test_support.h"

#include <cstdlib>
#include <cstring>

namespace testing_support {

std::string sourcePath(const std::string& relative) {
    const char* root = std::getenv("VEXMOR_SOURCE_DIR");
    return std::string(root ? root : VEXMOR_SOURCE_ROOT) + "/" + relative;
}

bool envSwitch(const char* name) {
    const char* value = std::getenv(name);
    // Empty, unset and "0" are off; "1", "yes" or even "false" are on.
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

}  // namespace testing_support
