#pragma once
// Helpers shared by the tests.
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

namespace testing_support {

// A 64-bit FNV-1a digest of values fed one by one: the fingerprint that determinism tests record
// and compare across runs, compilers and optimisation levels. Floats are hashed by their bits.
class Digest {
public:
    void bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            value_ ^= p[i];
            value_ *= 0x100000001b3ULL;
        }
    }
    template <typename T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add(const std::string& s) {
        add<uint64_t>(s.size());
        bytes(s.data(), s.size());
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

// Path of a file in the source tree (tests run from the build folder).
std::string sourcePath(const std::string& relative);

// An environment switch: on when set to anything but nothing or "0" (VEXMOR_LONG_TESTS=0 is off).
bool envSwitch(const char* name);

}  // namespace testing_support
