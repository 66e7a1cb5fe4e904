#pragma once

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

}  // namespace vx
