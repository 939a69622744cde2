/*
 * Checks the text form of a saved sign-in and how each website gets its own key. A blob is a
 * header line, the name and the token, joined by line feeds. Parsing accepts only that exact shape
 * and gives back an empty name and token for anything else.
 */
#include "website/saved_sign_in.h"

#include <gtest/gtest.h>

#include <string>

TEST(SavedSignInBlob, IsTheHeaderNameAndToken) {
    const std::string blob = SavedSignIn{"Ann", "abc"}.toBlob();
    EXPECT_EQ(blob, std::string("vex-mor 1\nAnn\nabc"));
    // 17 bytes: the 9-byte header, the 3-byte name, the 3-byte token and two line feeds.
    EXPECT_EQ(blob.size(), 17u);
}

TEST(SavedSignInBlob, OnlyWellFormedBlobsAreAccepted) {
    struct Case {
        std::string blob;
        const char* name;
        const char* token;  // empty: rejected
    };
    // A rejected blob comes back with both fields empty. The name may be empty or hold UTF-8 and
    // blanks. The token may hold no blank or carriage return and may not be followed by a line
    // feed.
    const Case cases[] = {
        {"vex-mor 1\nAnn\nabc", "Ann", "abc"},
        {"vex-mor 1\n\nabc", "", "abc"},                   // no name
        {"vex-mor 1\nÄnn Böck\nt.o-k_en", "Änn Böck", "t.o-k_en"},  // UTF-8 and blanks in the name
        {"vex-mor 1\nAnn\nabc\n", "", ""},                 // a line feed after the token
        {"vex-mor 1\nAnn\nab c", "", ""},                  // a blank in the token
        {"vex-mor 1\nAnn\nab\rc", "", ""},
        {"vex-mor 1\nAnn\n", "", ""},                      // no token
        {"vex-mor 1\nAnn", "", ""},                        // no line after the name
        {"vex-mor 1\n", "", ""},
        {"vex-mor 2\nAnn\nabc", "", ""},                   // another format version
        {"vex-mor 1 Ann\nabc", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blob);
        const SavedSignIn parsed = parseSavedSignIn(c.blob);
        EXPECT_EQ(parsed.name, c.name);
        EXPECT_EQ(parsed.token, c.token);
    }
}

TEST(SavedSignInBlob, EachWebsiteHasItsOwnTarget) {
    EXPECT_EQ(credentialTarget("https://vex-mor.net"), "vex-mor:https://vex-mor.net");
    // Trailing slashes do not change the target, so both spellings of one website share one entry.
    EXPECT_EQ(credentialTarget("https://vex-mor.net//"), credentialTarget("https://vex-mor.net"));
    EXPECT_NE(credentialTarget("https://vex-mor.net"), credentialTarget("http://localhost:8080"));
}
