/*
 * Tests for reading a release description out of parsed JSON, built from an Answer whose defaults
 * describe an acceptable signed release for linux. readRelease keeps version and page, then the
 * download fields, then marks the release signed only if a listed key verifies a signature over a
 * text of version, platform, size and lower-case digest. A rejected version empties the whole
 * release, while a rejected download keeps version and page. Separate tests cover which download
 * addresses are allowed, component-wise version comparison and how release keys are read.
 */
#include "update/release.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/json.h"
#include "update_fixture.h"

using update::Release;
using update_test::SigningKey;

namespace {

// A well-formed 64-character lower-case hex digest used by default and as the expected normalized
// form.
const std::string kDigest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// Each test changes only the fields it probes; the windows entry is always present, so readRelease
// must choose its entry by platform name.
struct Answer {
    std::string version = "0.5.0";
    std::string page = "https://vex-mor.net/releases/0.5.0";
    std::string platform = "linux";
    std::string url = "https://dl.vex-mor.net/game-0.5.0.tar.gz";
    std::string sha256 = kDigest;
    // Raw JSON, so cases can give a string, a fraction or a negative number.
    std::string size = "1234";  // written into the JSON as it stands
    std::string signature;

    std::string json() const {
        return "{\"version\":" + vxm::quoteJson(version) + ",\"page\":" + vxm::quoteJson(page) +
               ",\"downloads\":{\"windows\":{\"url\":\"https://dl.vex-mor.net/game.zip\"}," +
               vxm::quoteJson(platform) + ":{\"url\":" + vxm::quoteJson(url) + ",\"sha256\":" + vxm::quoteJson(sha256) +
               ",\"size\":" + size + ",\"signature\":" + vxm::quoteJson(signature) + "}}}";
    }
};

// Reads for releasePlatform(), which the first test shows is linux and so matches the default
// platform; a JSON text that fails to parse fails the test.
Release read(const Answer& answer, const std::vector<update::ReleaseKey>& keys) {
    vxm::JsonValue json;
    EXPECT_TRUE(vxm::parseJson(answer.json(), json)) << answer.json();
    return update::readRelease(json, update::releasePlatform(), keys);
}

// Takes the size as text so cases can sign exactly the raw size they place in the answer.
std::string signedText(const std::string& version, const std::string& platform, const std::string& size,
                       const std::string& digest) {
    return "vex-mor release " + version + " " + platform + " " + size + " " + digest;
}

}  // namespace

// releaseSignedText takes the size as a number and must yield the same text signedText builds.
TEST(ReleaseText, IsWhatTheSignerSigns) {
    EXPECT_EQ(update::releaseSignedText("0.5.0", "linux", 1234, kDigest),
              "vex-mor release 0.5.0 linux 1234 " + kDigest);
    EXPECT_EQ(update::releasePlatform(), "linux");
    EXPECT_EQ(update::platformName(), "Linux");
}

// The upper-case digest is stored in lower case and the signature over the lower-case text
// verifies; the non-matching key comes first, so every listed key must be tried.
TEST(ReadRelease, ASignedReleaseIsReadWhole) {
    const SigningKey other;
    const SigningKey key;
    Answer answer;
    answer.sha256 = "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08";  // any case in the answer
    answer.signature = key.sign(signedText("0.5.0", "linux", "1234", kDigest));  // over the lower-case digest
    const Release release = read(answer, {other.publicKey, key.publicKey});
    EXPECT_EQ(release.version, "0.5.0");
    EXPECT_EQ(release.page, "https://vex-mor.net/releases/0.5.0");
    EXPECT_EQ(release.url, "https://dl.vex-mor.net/game-0.5.0.tar.gz");
    EXPECT_EQ(release.sha256, kDigest);
    EXPECT_EQ(release.size, 1234);
    EXPECT_TRUE(release.isSigned);

    // The address is not signed: the same signature vouches for the file wherever it is fetched.
    answer.url = "https://mirror.example/elsewhere.tar.gz";
    EXPECT_TRUE(read(answer, {key.publicKey}).isSigned);
}

// Each case changes one bound field or breaks the encoding; the download must still be accepted,
// only unsigned.
TEST(ReadRelease, TheSignatureBindsVersionPlatformSizeAndDigest) {
    const SigningKey key;
    const SigningKey stranger;
    const std::string otherDigest = std::string(63, '0') + "1";
    struct Case {
        const char* name;
        std::string signature;
    };
    // Padding is refused, so the signature must be unpadded base64url of exactly 64 bytes; 86
    // characters is the right length for 64 bytes, so the standard-alphabet case fails only on
    // '+'.
    const Case cases[] = {
        {"another version", key.sign(signedText("0.5.1", "linux", "1234", kDigest))},
        {"another platform", key.sign(signedText("0.5.0", "windows", "1234", kDigest))},
        {"another size", key.sign(signedText("0.5.0", "linux", "1235", kDigest))},
        {"another digest", key.sign(signedText("0.5.0", "linux", "1234", otherDigest))},
        {"upper-case digest signed", key.sign(signedText("0.5.0", "linux", "1234", "9F86D081884C7D659A2FEAA0C55AD015A3BF4F1B2B0B822CD15D6C15B0F00A08"))},
        {"a key not on the list", stranger.sign(signedText("0.5.0", "linux", "1234", kDigest))},
        {"padded", key.sign(signedText("0.5.0", "linux", "1234", kDigest)) + "=="},
        {"63 bytes", SigningKey::base64Url(std::vector<unsigned char>(63, 7).data(), 63)},
        {"65 bytes", SigningKey::base64Url(std::vector<unsigned char>(65, 7).data(), 65)},
        {"standard alphabet", std::string(85, '+') + "A"},
        {"none", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Answer answer;
        answer.signature = c.signature;
        const Release release = read(answer, {key.publicKey});
        EXPECT_FALSE(release.isSigned);
        EXPECT_EQ(release.url, answer.url);  // the download itself is acceptable, just not signed
        EXPECT_EQ(release.size, 1234);
    }
}

// Each version has a valid signature, yet every field comes back empty or zero; 24 nines is kept
// even with no keys, so 24 characters is the longest allowed version.
TEST(ReadRelease, AnUnusableVersionGivesTheEmptyRelease) {
    const SigningKey key;
    for (const std::string& version : std::vector<std::string>{"0.5.0-beta", "", std::string(25, '1'), "v1"}) {
        SCOPED_TRACE(version);
        Answer answer;
        answer.version = version;
        answer.signature = key.sign(signedText(version, "linux", "1234", kDigest));
        const Release release = read(answer, {key.publicKey});
        EXPECT_EQ(release.version, "");
        EXPECT_EQ(release.page, "");
        EXPECT_EQ(release.url, "");
        EXPECT_EQ(release.sha256, "");
        EXPECT_EQ(release.size, 0);
        EXPECT_FALSE(release.isSigned);
    }
    Answer longest;
    longest.version = std::string(24, '9');
    EXPECT_EQ(read(longest, {}).version, longest.version);
}

// Each case breaks one download condition and signs its own raw size and digest, so the unsigned
// result comes from the rejection, not from a mismatched signature.
TEST(ReadRelease, AnUnacceptableDownloadKeepsOnlyVersionAndPage) {
    const SigningKey key;
    struct Case {
        const char* name;
        Answer answer;
    };
    std::vector<Case> cases(11);
    cases[0] = {"size 0", {}};
    cases[0].answer.size = "0";
    cases[1] = {"negative size", {}};
    cases[1].answer.size = "-5";
    cases[2] = {"over 1 GiB", {}};
    cases[2].answer.size = "1073741825";
    cases[3] = {"fractional size", {}};
    cases[3].answer.size = "12.5";
    cases[4] = {"size as a string", {}};
    cases[4].answer.size = "\"1234\"";
    cases[5] = {"short digest", {}};
    cases[5].answer.sha256 = kDigest.substr(1);
    cases[6] = {"digest not hex", {}};
    cases[6].answer.sha256 = "g" + kDigest.substr(1);
    cases[7] = {"clear text to another host", {}};
    cases[7].answer.url = "http://dl.vex-mor.net/game.tar.gz";
    cases[8] = {"https with nothing after it", {}};
    cases[8].answer.url = "https://";
    cases[9] = {"no download for this platform", {}};
    cases[9].answer.platform = "macos";
    cases[10] = {"ftp", {}};
    cases[10].answer.url = "ftp://dl.vex-mor.net/game.tar.gz";
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.answer.signature = key.sign(signedText("0.5.0", "linux", c.answer.size, c.answer.sha256));
        const Release release = read(c.answer, {key.publicKey});
        EXPECT_EQ(release.version, "0.5.0");
        EXPECT_EQ(release.page, "https://vex-mor.net/releases/0.5.0");
        EXPECT_EQ(release.url, "");
        EXPECT_EQ(release.sha256, "");
        EXPECT_EQ(release.size, 0);
        EXPECT_FALSE(release.isSigned);
    }

    // Exactly 1073741824 bytes is still accepted and signed, so the upper bound is inclusive.
    Answer largest;
    largest.size = "1073741824";
    largest.signature = key.sign(signedText("0.5.0", "linux", largest.size, kDigest));
    EXPECT_EQ(read(largest, {key.publicKey}).size, 1073741824);
    EXPECT_TRUE(read(largest, {key.publicKey}).isSigned);
}

// Only lower-case http and https pages are kept; a refused page leaves the download untouched.
TEST(ReadRelease, PageLinksAreWebAddressesOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://vex-mor.net/r", "https://vex-mor.net/r"},
        {"http://vex-mor.net/r", "http://vex-mor.net/r"},
        {"ftp://vex-mor.net/r", ""},
        {"HTTPS://vex-mor.net/r", ""},
        {"javascript:alert(1)", ""},
    };
    for (const auto& [page, kept] : cases) {
        Answer answer;
        answer.page = page;
        const Release release = read(answer, {});
        EXPECT_EQ(release.page, kept) << page;
        EXPECT_EQ(release.url, answer.url);
    }
}

TEST(DownloadAddress, HttpsOrThisComputer) {
    const std::pair<const char*, bool> cases[] = {
        {"https://dl.vex-mor.net/game.tar.gz", true},
        {"https://x", true},
        {"https://", false},
        {"http://localhost:8080/game.tar.gz", true},
        {"http://127.0.0.1/game.tar.gz", true},
        {"http://[::1]:9000/g", true},
        {"http://[::1]", true},
        {"http://127.0.0.2/game.tar.gz", false},
        {"http://localhost.evil.net/g", false},
        {"http://user@localhost/g", false},
        {"http://evil.net@127.0.0.1/g", false},
        {"http://127.0.0.1@evil.net/g", false},
        // A port before the '@' makes the part before it read like this computer's host and port.
        {"http://localhost:80@evil.example/x", false},
        {"http://127.0.0.1:1@evil.example/g", false},
        {"http:///g", false},
        {"http://[::1/g", false},
        {"HTTPS://dl.vex-mor.net/g", false},
        {"Http://localhost/g", false},
        {"ftp://dl.vex-mor.net/g", false},
        {"", false},
    };
    for (const auto& [url, allowed] : cases) EXPECT_EQ(update::isAllowedDownloadUrl(url), allowed) << url;
}

// Missing or empty components count as zero, so "1..2" equals "1.0.2"; "0.1000000000" keeps only
// its first nine digits, 100000000, which is less than 999999999.
TEST(CompareVersions, NumbersComponentByComponent) {
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"0.4", "0.4.0", 0},       {"0.4.0", "0.4.0", 0},      {"0.10.0", "0.9.9", 1},   {"0.9.9", "0.10.0", -1},
        {"1.2", "1.2.0.0", 0},     {"0.4.1", "0.4.0", 1},      {"1", "0.99.99", 1},      {"", "0", 0},
        {"", "0.0.1", -1},         {"1..2", "1.0.2", 0},       {"1.2.", "1.2", 0},
        // Only the first nine digits of a component count.
        {"1234567891", "123456789", 0}, {"0.1234567899", "0.123456789", 0}, {"0.999999999", "0.1000000000", 1},
    };
    // Each pair is checked both ways, so the result must be antisymmetric.
    for (const Case& c : cases) {
        EXPECT_EQ(update::compareVersions(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(update::compareVersions(c.b, c.a), -c.order) << c.b << " vs " << c.a;
    }
}

// releaseKeys returns a reference to the same list on every call.
TEST(ReleaseKeys, BuiltInKeysReadAndOthersAreSkipped) {
    EXPECT_FALSE(update::releaseKeys().empty());
    EXPECT_EQ(&update::releaseKeys(), &update::releaseKeys());

    // A real Ed25519 key, an X25519 key of the same length and plain junk.
    const std::vector<update::ReleaseKey> keys = update::buildReleaseKeys({
        "MCowBQYDK2VuAyEAzlYKU1xyLcyf1xjsrf8H6imD2oj5mWueIkEuIK16sAo=",
        "MCowBQYDK2VwAyEAWwQjEQ86LB7rdoQ+kHi5JLwWqYFeRqTujk480QynM7A=",
        "not a key",
    });
    // Of the three texts exactly one gives a key, and the byte checks show that the decoded raw
    // key is stored, not its encoded text.
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0][0], 0x5b);
    EXPECT_EQ(keys[0][31], 0xb0);
}
