#pragma once

#include <filesystem>
#include <vector>

#include "search/ResultCard.h"
#include "search/SearchCriteria.h"
#include "uikit/Job.h"

namespace vx {

class GameCatalogue;

// The two searches of the Find window, as they run on a worker.

// Walks a folder (with its sub-folders or not) and streams a card for every
// replay that matches, in batches of a few dozen or every tenth of a second.
std::vector<int> FindInFolder(const SearchCriteria& criteria, const std::filesystem::path& root, bool subfolders,
                              const GameCatalogue& games, JobControl<std::vector<ResultCard>>& work);

// Looks again at the files of the cards already found: the rows of those that
// were looked at and no longer match (after a stop the rest stay).
std::vector<int> RefineFound(const SearchCriteria& criteria, const std::vector<std::filesystem::path>& files,
                             const GameCatalogue& games, JobControl<std::vector<ResultCard>>& work);

}  // namespace vx
