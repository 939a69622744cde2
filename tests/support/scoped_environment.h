#pragma once
// Sets or unsets environment variables of the test process for its lifetime, then puts them back.
// Not for tests that run threads reading the environment meanwhile.
#include <stdlib.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

class ScopedEnvironment {
public:
    // A variable's name and its value for the scope; no value: unset.
    using Setting = std::pair<const char*, std::optional<std::string>>;
    explicit ScopedEnvironment(std::initializer_list<Setting> settings) {
        for (const Setting& s : settings) {
            const char* old = ::getenv(s.first);
            saved_.emplace_back(s.first, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
            apply(s);
        }
    }
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) apply(*it);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    static void apply(const Setting& s) {
        if (s.second) {
            ::setenv(s.first, s.second->c_str(), 1);
        } else {
            ::unsetenv(s.first);
        }
    }
    std::vector<Setting> saved_;
};

}  // namespace testing_support
