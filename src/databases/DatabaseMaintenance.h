#pragma once

#include <filesystem>
#include <string>

#include "core/WorkControl.h"

namespace vx {

class PlayerDatabases;
struct ReplayContext;

// Reads every replay below folder (subfolders first, then the folder's own
// files; for each database game from index 1 on, the files with its
// extension) with "skip header details" only, so that the readers file their
// players. Returns the number of files read.
// A cancel stops before the next file.
int ScanReplayFolder(PlayerDatabases& store, ReplayContext& replay, const std::filesystem::path& folder,
                     WorkControl& work = NoWork());

// The folder that a release ships new databases in.
std::filesystem::path NewDatabasesFolder(const PlayerDatabases& store);

// First start with shipped databases and no "Databases" folder: moves the
// shipped files into place (the caller then loads everything). Returns false
// when the folder could not be made; errors go to the store's UI.
bool MoveShippedDatabases(PlayerDatabases& store);

// Merges the shipped databases into the loaded ones through the XML import
// and removes the shipped folder. Returns the rows added (-1 when the
// databases are not loaded).
int MergeShippedDatabases(PlayerDatabases& store, WorkControl& work = NoWork());

// Removes the shipped folder (to the trash where the system has one).
void RemoveShippedDatabases(PlayerDatabases& store);

}  // namespace vx
