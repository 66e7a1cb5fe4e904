#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stop_token>
#include <string>
#include <vector>

namespace vx {

// The order of names in the main window's file list: case-blind, with runs of
// digits compared as numbers ("replay2" before "replay10"); names equal that
// way keep their byte order.
bool FileListLess(const std::string& a, const std::string& b);

// The outcome of a folder walk.
struct FolderWalkResult {
    std::vector<std::filesystem::path> files;  // in walk order
    std::vector<std::string> warnings;         // sub-folders that could not be read
    std::string error;                         // the folder itself could not be read
    bool stopped = false;
};

// The replay files of a folder for one game, in the Find window's order:
// with subfolders, every sub-folder (in file-list order, depth first) before
// the folder's own files. Only regular files whose extension is the game's
// (case-blind) are listed; links to folders are not followed, so a loop of
// links cannot hold the walk. Stops before the next entry once stop is asked.
FolderWalkResult WalkReplayFolder(const std::filesystem::path& folder, const std::string& extension,
                                  bool subfolders, std::stop_token stop = {});
// The same for the files of any of several extensions.
FolderWalkResult WalkReplayFolder(const std::filesystem::path& folder, const std::vector<std::string>& extensions,
                                  bool subfolders, std::stop_token stop = {});

// A replay file found by a walk with what one look at it said.
struct WalkedFile {
    std::string relative;  // below the walked folder, "/" between the parts
    std::int64_t device = 0;
    std::int64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
};

struct FolderStatesResult {
    std::vector<WalkedFile> files;  // in no particular order
    std::vector<std::string> warnings;
    std::string error;
    bool stopped = false;
};

// The files WalkReplayFolder lists with its sub-folders, each with its state
// (a link to a replay: the state of the replay), in the order the folders
// give them: for a caller that compares the files with what it knows and
// needs no order. Each file is looked at once, beside its folder.
FolderStatesResult WalkReplayFolderStates(const std::filesystem::path& folder,
                                          const std::vector<std::string>& extensions, std::stop_token stop = {});

}  // namespace vx
