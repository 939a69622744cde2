#pragma once
// Everything that touches the game folder: the write test before an update is offered, installing
// a verified download in place (unpack, swap with rollback), and the clean-up that the program
// runs first at every start, which deletes what an earlier installation set aside.
//
// Names used in the game folder: the write probe ".vex-mor-write-test", the unpack folder
// ".vex-mor-update", the manifest ".vex-mor-update-old" (one bare file name per line, each ended by
// a line feed: the files the last installation put in place), and name + ".old" for the previous
// version of each replaced file until the next start.
//
// Each operation comes in two forms: one for the running game's folder, and one that takes the
// folder (the first calls the second).
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace update {

inline constexpr const char* kWriteProbeName = ".vex-mor-write-test";
inline constexpr const char* kUnpackFolderName = ".vex-mor-update";
inline constexpr const char* kManifestName = ".vex-mor-update-old";
inline constexpr const char* kArchiveTool = "/usr/bin/tar";
// An archive tool still running after this long is stopped and the installation fails.
inline constexpr int kArchiveToolSeconds = 300;

// Renames `from` to `to`, replacing an existing `to`. The swap moves files only through this, so a
// test can make a chosen move fail.
using FileMover = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
std::error_code renameFile(const std::filesystem::path& from, const std::filesystem::path& to);

// False with a sentence (ending in a full stop) when the folder cannot be written.
bool checkGameFolderWritable(std::string& error);
bool checkGameFolderWritable(const std::filesystem::path& folder, std::string& error);

// Unpacks the verified download with the archive tool and swaps its files in. False with a
// sentence (no full stop) on failure, the folder then holding the old version as before.
bool installDownload(const std::filesystem::path& downloadPath, std::string& error);
bool installDownload(const std::filesystem::path& folder, const std::filesystem::path& downloadPath,
                     std::string& error);

// The one folder the archive unpacked to (a real folder, not a link); empty when the unpack folder
// holds anything else, or nothing.
std::filesystem::path findUnpackedFolder(const std::filesystem::path& unpackFolder);
// Refuses an unpacked release that holds a link anywhere, a file with more than one name, or a file
// whose name the updater keeps for itself (its three names, anything ending in ".old", names with
// control characters). Empty when acceptable, else the sentence.
std::string unpackedReleaseProblem(const std::filesystem::path& newFolder);
// Moves the regular files directly in `newFolder` into `folder`, setting the previous ones aside
// as name + ".old"; on a failure puts everything back.
bool swapInNewVersion(const std::filesystem::path& newFolder, const std::filesystem::path& folder, std::string& error,
                      const FileMover& move = renameFile);

std::filesystem::path oldFilePath(const std::filesystem::path& path);
std::filesystem::path manifestPath(const std::filesystem::path& folder);

// Run first at every start; reports nothing and never fails the program.
void cleanUpAfterUpdate();
void cleanUpAfterUpdate(const std::filesystem::path& folder);
void removeOldFiles(const std::filesystem::path& folder);

}  // namespace update
