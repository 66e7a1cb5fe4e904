/*
 * Fills the player databases from outside sources. It walks a replay folder tree and reads each
 * replay so that the replay readers file its players. It also handles databases shipped in a
 * new-databases folder under the program folder. On first start these are moved into the Databases
 * folder; otherwise they are merged into the loaded tables through the XML import. Both paths end
 * by removing the shipped folder. Progress and errors go through the store's UI hook and the
 * WorkControl, whose cancel is checked between files.
 */
#include "databases/DatabaseMaintenance.h"

#include <algorithm>
#include <vector>

#include "core/Text.h"
#include "databases/DatabaseImports.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "settings/ProgramFiles.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Entries are sorted by file name, comparing the strings byte by byte, so files are read in a
// stable order. A folder that cannot be opened yields no entries.
std::vector<fs::directory_entry> sortedEntries(const fs::path& folder) {
    std::vector<fs::directory_entry> entries;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec)) {
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return a.path().filename().string() < b.path().filename().string();
    });
    return entries;
}

void scan(PlayerDatabases& store, ReplayContext& replay, const fs::path& folder, int& count, int depth,
          WorkControl& work) {
    // Depth starts at 0 for the root, so at most 65 levels are read.
    if (depth > 64 || work.cancelled()) return;  // a loop of links would never end
    const auto entries = sortedEntries(folder);
    for (const auto& e : entries) {
        std::error_code ec;
        // Subfolders are walked before this folder's own files, and links to folders are not
        // followed.
        if (e.is_directory(ec) && !e.is_symlink(ec)) scan(store, replay, e.path(), count, depth + 1, work);
    }
    const GameCatalogue& games = store.games();
    // Game 0 is left out of the scan. Each other game that keeps databases goes over the same
    // listing, picking its own files by extension.
    for (int g = 1; g < kGameCount; ++g) {
        if (!games[g].has(kKeepsPlayerDatabases)) continue;
        for (const auto& e : entries) {
            std::error_code ec;
            if (!e.is_regular_file(ec)) continue;
            const std::string name = e.path().filename().string();
            // The name must be longer than the extension and end with it, ignoring case. A file
            // whose whole name is the extension is skipped.
            if (name.size() <= games[g].Extension.size() ||
                !text::iequals(std::string_view(name).substr(name.size() - games[g].Extension.size()),
                               games[g].Extension)) {
                continue;
            }
            if (work.cancelled()) return;
            // The read is made for its side effect of filing players; its result is not used.
            ReadReplay(replay, e.path().string(), kSkipHeaderDetails);
            ++count;
            store.ui().messagePanel("Processing file: " + name);
            // A total of 0 is passed because the number of matching files is not known ahead.
            work.progress(static_cast<std::size_t>(count), 0, "Processing file: " + name);
        }
    }
}

}  // namespace

int ScanReplayFolder(PlayerDatabases& store, ReplayContext& replay, const fs::path& folder, WorkControl& work) {
    DatabaseUiHook& ui = store.ui();
    ui.waitLabel("Updating databases...");
    ui.showWait(true);
    ui.messagePanel("Searching for replay files...");
    int count = 0;
    scan(store, replay, folder, count, 0, work);
    ui.showWait(false);
    ui.messagePanel("Done (processed " + std::to_string(count) + " files)");
    return count;
}

fs::path NewDatabasesFolder(const PlayerDatabases& store) {
    return fs::path(store.programFolder()) / files::kNewDatabases;
}

bool MoveShippedDatabases(PlayerDatabases& store) {
    const fs::path target = fs::path(store.programFolder()) / files::kDatabases;
    std::error_code ec;
    // create_directories does nothing when the folder already exists. is_directory then decides,
    // so a plain file in the way also ends the move.
    fs::create_directories(target, ec);
    if (!fs::is_directory(target, ec)) {
        store.ui().error("Could not create database directory, skipping...(" + store.programFolder() +
                         "Databases)");
        return false;
    }
    const GameCatalogue& games = store.games();
    for (int g = 0; g < kGameCount; ++g) {
        if (!games[g].has(kKeepsPlayerDatabases)) continue;
        const fs::path folder = target / games[g].Code;
        fs::create_directories(folder, ec);
        if (!fs::is_directory(folder, ec)) {
            store.ui().error("Could not create \"Databases\\" + games[g].Code + "\\\" directory, skipping...");
            continue;
        }
        for (DbType t : kDbTypes) {
            const std::string file = std::string(DbTypeName(t)) + ".xml";
            const fs::path from = NewDatabasesFolder(store) / games[g].Code / file;
            if (!fs::exists(from, ec)) continue;
            // Rename is tried first. When it fails, for instance across file systems, the file is
            // copied over any existing one instead. The source copy goes when the shipped folder
            // is removed below.
            fs::rename(from, folder / file, ec);
            if (ec) {
                fs::copy_file(from, folder / file, fs::copy_options::overwrite_existing, ec);
            }
        }
    }
    // The shipped folder is removed even when some files could not be moved or copied.
    RemoveShippedDatabases(store);
    return true;
}

int MergeShippedDatabases(PlayerDatabases& store, WorkControl& work) {
    DatabaseUiHook& ui = store.ui();
    // Merging needs the tables in memory. Without them nothing is imported and the shipped folder
    // stays.
    if (!store.loaded()) {
        ui.messagePanel("Databases not loaded");
        return -1;
    }
    ui.waitLabel("Updating your databases...");
    ui.showWait(true);
    int sum = 0;
    const GameCatalogue& games = store.games();
    for (int g = 0; g < kGameCount; ++g) {
        if (!games[g].has(kKeepsPlayerDatabases)) continue;
        const fs::path folder = NewDatabasesFolder(store) / games[g].Code;
        std::error_code ec;
        if (!fs::is_directory(folder, ec)) continue;
        for (DbType t : kDbTypes) {
            const std::string file = std::string(DbTypeName(t)) + ".xml";
            // After a cancel the remaining files are skipped, but the shipped folder is still
            // removed below.
            if (!fs::exists(folder / file, ec) || work.cancelled()) continue;
            const int added = ImportDatabaseXml(store, folder / file, g,
                                                "(new_Databases\\" + games[g].Code + "\\" + file + ")", work);
            // ImportDatabaseXml returns -1 for a refused file, which must not lower the sum.
            if (added > 0) sum += added;
        }
    }
    RemoveShippedDatabases(store);
    ui.showWait(false);
    ui.messagePanel("Done (Added: " + std::to_string(sum) + ")");
    return sum;
}

void RemoveShippedDatabases(PlayerDatabases& store) {
    const fs::path folder = NewDatabasesFolder(store);
    std::error_code ec;
    if (!fs::exists(folder, ec)) return;
    // When moving to the trash fails, the folder is deleted outright.
    if (!store.ui().moveToTrash(folder.string())) fs::remove_all(folder, ec);
}

}  // namespace vx
