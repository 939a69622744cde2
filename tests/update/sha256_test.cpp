#include "update/sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "update_fixture.h"

using update_test::TempFolder;
using update_test::writeFile;

namespace {

// The digest as coreutils' sha256sum computes it, an implementation independent of ours.
std::string referenceDigest(const std::filesystem::path& path) {
    const std::string command = "sha256sum '" + path.string() + "'";
    FILE* pipe = ::popen(command.c_str(), "r");
    char text[65] = {};
    const size_t got = std::fread(text, 1, 64, pipe);
    ::pclose(pipe);
    return std::string(text, got);
}

}  // namespace

TEST(Sha256, StandardMessages) {
    const std::pair<std::string, const char*> cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    };
    for (const auto& [message, digest] : cases) {
        update::Sha256 whole;
        whole.add(message.data(), message.size());
        EXPECT_EQ(whole.finish(), digest);
        update::Sha256 byteByByte;
        for (char c : message) byteByByte.add(&c, 1);
        EXPECT_EQ(byteByByte.finish(), digest);
    }
}

TEST(Sha256, FilesOfEveryPaddingCase) {
    const TempFolder folder;
    // Padding within one block, padding that needs a second, whole blocks, one whole read buffer
    // and one byte past it.
    for (size_t size : {0u, 1u, 55u, 56u, 63u, 64u, 65u, 65536u, 65537u, 200000u}) {
        SCOPED_TRACE(size);
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i) content[i] = static_cast<char>(i * 31 + (i >> 8));
        const auto path = folder / ("file-" + std::to_string(size));
        writeFile(path, content);
        const std::string digest = update::sha256File(path);
        EXPECT_EQ(digest, referenceDigest(path));
        EXPECT_EQ(digest.find_first_not_of("0123456789abcdef"), std::string::npos);
    }
    EXPECT_EQ(update::sha256File(folder / "missing"), "");
}

// A stop asked for part way gives no digest, and no more of the file is read.
TEST(Sha256, AFileStopsBeingReadWhenAskedTo) {
    const TempFolder folder;
    const auto path = folder / "large";
    writeFile(path, std::string(10 * 65536, 'x'));
    int asked = 0;
    EXPECT_EQ(update::sha256File(path, [&] { return ++asked == 3; }), "");
    EXPECT_EQ(asked, 3);
    asked = 0;
    EXPECT_EQ(update::sha256File(path, [&] { return ++asked > 100; }), referenceDigest(path));
}
