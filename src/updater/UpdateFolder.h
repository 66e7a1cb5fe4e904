#pragma once

#include <filesystem>
#include <string>

#include "updater/UpdateAnswer.h"

namespace vx {

// The program folder's "Updates" folder, where answers and downloads go.
std::filesystem::path UpdatesFolder(const std::filesystem::path& programFolder);

// Keeps an answer as Updates/temp.ini (all of it) and Updates/temp.htm (its
// description; an older one goes when the answer has none). Empty on
// success, else what could not be written.
std::string StoreAnswer(const std::filesystem::path& programFolder, const UpdateAnswer& answer);
// Removes both once they have been read.
void RemoveAnswerFiles(const std::filesystem::path& programFolder);

// A new copy of a program delivered beside it as "<name>.new" takes its
// place in one step; when that fails the old one stays. True when replaced.
bool ReplaceWithNewCopy(const std::filesystem::path& program);

}  // namespace vx
