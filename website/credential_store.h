#pragma once
// The system's credential store, by target name: one entry per target with the user name "vex-mor"
// and a blob of bytes. A store that is missing, locked or unreachable reads as nothing stored and
// refuses writes; nothing ever falls back to a file.
#include <optional>
#include <string>

std::optional<std::string> readCredential(const std::string& target);
// Creates or replaces the entry; true only when the store accepted it.
bool writeCredential(const std::string& target, const std::string& blob);
// Removes the entry; a missing entry or store is no failure.
void deleteCredential(const std::string& target);
