// The saved sign-in against a real Secret Service. These tests run only through
// secret_service_session.sh, which gives them a private D-Bus session and a keyring of their own
// (or none): run directly, they would read and write the user's own keyring, so they skip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "website/credential_store.h"
#include "website/saved_sign_in.h"

namespace {

std::string sessionMode() {
    const char* mode = std::getenv("VEXMOR_SECRET_SERVICE");
    return mode == nullptr ? "" : mode;
}

#define REQUIRE_SESSION(...)                                                                 \
    do {                                                                                     \
        const std::string mode = sessionMode();                                              \
        if (mode == "missing-tools") GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon is missing"; \
        bool wanted = false;                                                                 \
        for (const char* m : {__VA_ARGS__}) wanted = wanted || mode == m;                    \
        if (!wanted) GTEST_SKIP() << "runs only inside tests/website/secret_service_session.sh"; \
    } while (false)

}  // namespace

TEST(SecretService, KeepsOneSignInPerWebsite) {
    REQUIRE_SESSION("unlocked");
    const std::string site = "https://vex-mor.net";
    const std::string local = "http://localhost:8080";
    EXPECT_EQ(loadSavedSignIn(site).token, "");

    ASSERT_TRUE(saveSavedSignIn({"Ann", "token-1"}, site));
    ASSERT_TRUE(saveSavedSignIn({"Bob", "token-2"}, local));
    SavedSignIn loaded = loadSavedSignIn(site);
    EXPECT_EQ(loaded.name, "Ann");
    EXPECT_EQ(loaded.token, "token-1");
    EXPECT_EQ(loadSavedSignIn(local).name, "Bob");
    EXPECT_EQ(loadSavedSignIn(site + "/").token, "token-1");  // one website, one entry

    ASSERT_TRUE(saveSavedSignIn({"Ann B", "token-3"}, site));  // replaces, never adds
    loaded = loadSavedSignIn(site);
    EXPECT_EQ(loaded.name, "Ann B");
    EXPECT_EQ(loaded.token, "token-3");

    forgetSavedSignIn(site);
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    EXPECT_EQ(loadSavedSignIn(local).token, "token-2");
    forgetSavedSignIn(site);  // already gone: no failure
    forgetSavedSignIn(local);
    EXPECT_EQ(loadSavedSignIn(local).token, "");
}

TEST(SecretService, KeepsEveryByteAndRefusesAMalformedEntry) {
    REQUIRE_SESSION("unlocked");
    const std::string site = "https://bytes.example";
    const std::string name = std::string("N\0\x7f\xff", 4);
    ASSERT_TRUE(saveSavedSignIn({name, "t"}, site));
    EXPECT_EQ(readCredential(credentialTarget(site)), SavedSignIn({name, "t"}).toBlob());
    EXPECT_EQ(loadSavedSignIn(site).name, name);

    ASSERT_TRUE(writeCredential(credentialTarget(site), "vex-mor 1\nAnn\nabc\n"));
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    forgetSavedSignIn(site);
    EXPECT_FALSE(readCredential(credentialTarget(site)).has_value());
}

// No bus, or a keyring nobody unlocked: the store is missing, and the game never falls back to a file.
TEST(SecretServiceMissing, NothingIsKeptAndNothingFails) {
    REQUIRE_SESSION("absent", "locked");
    const std::string site = "https://vex-mor.net";
    EXPECT_FALSE(saveSavedSignIn({"Ann", "token-1"}, site));
    EXPECT_EQ(loadSavedSignIn(site).token, "");
    forgetSavedSignIn(site);
}
