#pragma once
// Everything that touches the game folder: the write test before an update is offered, installing
// a verified download in place (unpack, swap with rollback), and the clean-up that the program
// runs first at every start, which deletes what an earlier installation set aside.
//
// Names used in the game folder: the write probe ".vex-mor-write-test", the unpack folder
// ".vex-mor-update", the manifest ".vex-mor-update-old" (one bare file name per line, each ended by
// a line feed: the files the last installation put in place), name + ".old" for the previous
// version of each replaced file until the next start, and the swap record ".vex-mor-update-swap",
// which exists only while files are being swapped.
//
// The swap never leaves a name without a file: the previous version gets its ".old" name as a
// second link (a copy where the file system has no links) before the new file is renamed over it.
// A folder that a new file replaces has no second name: it is renamed aside whole, and the next
// start removes it with everything in it.
// Should the program die half way, the swap record tells the next start to put the previous
// version back whole, removing the files that only the new version has.
//
// One advisory lock on the game folder (flock on the folder itself) is held for a whole
// installation, from clearing the unpack folder to the last move, and for the start-up clean-up;
// a clean-up that finds it taken leaves the folder alone, so a second copy of the game started
// during an installation never undoes it.
//
// Each operation comes in two forms: one for the running game's folder, and one that takes the
// folder (the first calls the second).
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <vector>

namespace update {

inline constexpr const char* kWriteProbeName = ".vex-mor-write-test";
inline constexpr const char* kUnpackFolderName = ".vex-mor-update";
inline constexpr const char* kManifestName = ".vex-mor-update-old";
// "replace NAME" or "add NAME" per line: whether the folder held NAME before the swap.
inline constexpr const char* kSwapRecordName = ".vex-mor-update-swap";
// The record is written here and renamed into place, so it is either absent or complete.
inline constexpr const char* kSwapRecordDraftName = ".vex-mor-update-swap.new";
// Where a previous version is copied before it takes its ".old" name, on file systems without links.
inline constexpr const char* kCopyDraftName = ".vex-mor-update-copy";
inline constexpr const char* kArchiveTool = "/usr/bin/tar";
// The archive tool's whole environment: it finds the system's decompressor, and nothing of the
// game's environment (TAR_OPTIONS, a PATH with other programs first) changes what it does.
inline const std::vector<std::string> kArchiveToolEnvironment = {"PATH=/usr/bin:/bin"};

// One change that the installation, its swap or the swap's rollback is about to make in the game
// folder. Unpack: the archive tool is about to fill the unpack folder (`to`).
struct FolderChange {
    enum class Kind { WriteManifest, WriteRecord, Link, Copy, Rename, Remove, Unpack };
    Kind kind;
    std::filesystem::path from;  // what a link, copy or rename starts from; empty otherwise
    std::filesystem::path to;    // the path written, made, replaced or removed
};
// A test seam: sees every change before it is made, in order. An error it returns fails that
// change as if the system had refused it. The game itself never passes one.
using FolderChangeHook = std::function<std::error_code(const FolderChange&)>;

// False with a sentence (ending in a full stop) when the folder cannot be written.
bool checkGameFolderWritable(std::string& error);
bool checkGameFolderWritable(const std::filesystem::path& folder, std::string& error);

// Unpacks the verified download with the archive tool and swaps its files in, holding the game
// folder's lock throughout. False with a sentence (no full stop) on failure, the folder then
// holding the old version as before. The archive tool has no time limit: a large release on a
// slow disk takes as long as it takes.
bool installDownload(const std::filesystem::path& downloadPath, std::string& error);
bool installDownload(const std::filesystem::path& folder, const std::filesystem::path& downloadPath,
                     std::string& error, const FolderChangeHook& hook = nullptr);

// The one folder the archive unpacked to (a real folder, not a link); empty when the unpack folder
// holds anything else, or nothing.
std::filesystem::path findUnpackedFolder(const std::filesystem::path& unpackFolder);
// Looks at what would be installed, the new folder's own entries: refuses a link there, a file
// with more than one name, or a file whose name the updater keeps for itself (its own names,
// anything ending in ".old", names with control characters). Sub-folders are not installed, so
// whatever they hold is not looked at. Empty when acceptable, else the sentence.
std::string unpackedReleaseProblem(const std::filesystem::path& newFolder);
// Moves the regular files directly in `newFolder` into `folder`, setting aside whatever had each
// name as name + ".old" (a folder is set aside whole); on a failure puts everything back.
// Installed files carry no set-id bit. Every failure names the file and the system's reason.
bool swapInNewVersion(const std::filesystem::path& newFolder, const std::filesystem::path& folder, std::string& error,
                      const FolderChangeHook& hook = nullptr);

std::filesystem::path oldFilePath(const std::filesystem::path& path);
std::filesystem::path manifestPath(const std::filesystem::path& folder);

// Run first at every start; reports nothing and never fails the program. After a finished swap it
// deletes the ".old" files; after one that was cut off it puts the previous version back. Does
// nothing while another copy of the game holds the folder's lock.
void cleanUpAfterUpdate();
void cleanUpAfterUpdate(const std::filesystem::path& folder);
void removeOldFiles(const std::filesystem::path& folder);

// Removes a folder with everything in it, making each folder in it writable first (a release may
// unpack read-only folders). A path that is not there is no error.
std::error_code removeWhole(const std::filesystem::path& path);

}  // namespace update
