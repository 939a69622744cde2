#pragma once
// Helpers of the updater's tests: private temporary folders, a listing of a folder that compares
// byte for byte, release archives made with the system's tar, and a release-signing key of the
// test's own.
#include <gtest/gtest.h>
#include <sodium.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/scoped_environment.h"
#include "support/temp_folder.h"
#include "update/process.h"
#include "update/release.h"

namespace update_test {

namespace fs = std::filesystem;

// A fresh folder, removed with everything in it at the end of the test.
struct TempFolder : testing_support::TempFolder {
    TempFolder() : testing_support::TempFolder("vexmor-update-test") {}
};

// Sets an environment variable of the test process for its lifetime, then puts the old value back.
struct ScopedVariable : testing_support::ScopedEnvironment {
    ScopedVariable(const char* name, const std::string& value) : testing_support::ScopedEnvironment({{name, value}}) {}
};

inline void writeFile(const fs::path& path, const std::string& content) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

inline std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every entry under the folder with its kind and, for files, its bytes; links are not followed.
inline std::map<std::string, std::string> listing(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = fs::relative(it->path(), folder).string();
        const fs::file_status status = it->symlink_status();
        if (fs::is_symlink(status)) {
            entries[name] = "link to " + fs::read_symlink(it->path()).string();
        } else if (fs::is_directory(status)) {
            entries[name] = "folder";
        } else {
            entries[name] = "file " + readFile(it->path());
        }
    }
    return entries;
}

// A .tar.gz of the named entries of `staging`, as a release is packed.
inline fs::path makeArchive(const fs::path& staging, const std::vector<std::string>& entries, const fs::path& out) {
    std::vector<std::string> args = {"-czf", out.string(), "-C", staging.string()};
    args.insert(args.end(), entries.begin(), entries.end());
    EXPECT_TRUE(update::runProcess("/usr/bin/tar", args, true, 60));
    return out;
}

inline std::string sha256Hex(const std::string& bytes) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    std::string hex(2 * sizeof digest + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), digest, sizeof digest);
    hex.pop_back();
    return hex;
}

// A release-signing key pair of the test's own.
struct SigningKey {
    update::ReleaseKey publicKey{};
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES]{};

    SigningKey() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publicKey.data(), secretKey);
    }

    // 64 bytes, base64url without padding, as the website sends it.
    std::string sign(const std::string& text) const {
        unsigned char signature[crypto_sign_BYTES];
        crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                             secretKey);
        return base64Url(signature, sizeof signature);
    }

    static std::string base64Url(const unsigned char* bytes, size_t size) {
        const int variant = sodium_base64_VARIANT_URLSAFE_NO_PADDING;
        std::string text(sodium_base64_ENCODED_LEN(size, variant), '\0');
        sodium_bin2base64(text.data(), text.size(), bytes, size, variant);
        text.resize(text.find('\0'));
        return text;
    }
};

}  // namespace update_test
