#pragma once
// The saved sign-in: the account name and website session token kept in the system's credential
// store across runs, one entry per website base URL, never in a file of the game.
//
// Stored form: target "vex-mor:" + base URL, user "vex-mor", and the blob "vex-mor 1\n" + name +
// "\n" + token (UTF-8, no terminator, no final line feed).
#include <string>

struct SavedSignIn {
    std::string name;   // the account name as the website gave it
    std::string token;  // empty: nothing is saved

    std::string toBlob() const;
};

// The entry's target name. Trailing slashes of the base URL are dropped first, so "https://x/"
// and "https://x" share one entry, as they name one website.
std::string credentialTarget(const std::string& baseUrl);
// The empty SavedSignIn unless the blob has the header, a name line and a usable token.
SavedSignIn parseSavedSignIn(const std::string& blob);

// Empty when nothing usable is stored or the store cannot be read.
SavedSignIn loadSavedSignIn(const std::string& baseUrl);
// True when the store accepted the entry.
bool saveSavedSignIn(const SavedSignIn& signIn, const std::string& baseUrl);
// A missing entry is no failure; nothing is reported.
void forgetSavedSignIn(const std::string& baseUrl);
