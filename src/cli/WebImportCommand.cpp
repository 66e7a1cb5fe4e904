/*
 * Reads each saved cheater-list page from disk and parses it against the game's already-checked
 * entries. When a page parses cleanly, its entries are filed into the game's player databases.
 * Results build up in an in-memory report, as a plain count or as one JSON object per line. The
 * databases are saved once, after every file, and the report reaches `out` only after that save
 * works or when dryRun skips it. A file that cannot be read or parsed sets the exit status to 1,
 * but the remaining files are still processed.
 */
#include "cli/WebImportCommand.h"

#include <ostream>
#include <sstream>

#include "cli/SummaryFormat.h"
#include "core/RegularFile.h"
#include "databases/CheaterListPage.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace {

// Size limit, 64 MiB, passed to ReadRegularFile for each page file.
constexpr std::size_t kMaxPage = 64u * 1024u * 1024u;

}  // namespace

int RunWebImport(PlayerDatabases& store, int game, const std::vector<std::string>& files, bool json, bool dryRun,
                 std::ostream& out, std::ostream& err) {
    store.loadAll();
    int status = 0;
    // The game's code is looked up once and only labels the JSON output.
    const std::string code = store.games()[game].Code;
    // What was added is told only once it has been saved.
    std::ostringstream report;
    for (const std::string& file : files) {
        RegularFileRead read = ReadRegularFile(file, kMaxPage);
        if (!read.ok) {
            status = 1;
            err << "vantrix-cli db webimport: " << file << ": " << read.why << '\n';
            continue;
        }
        CheaterPage result = ReadCheaterPage(std::move(read.bytes), game, store.checked(game));
        int added = 0;
        // Entries are filed only when the page parsed without error. With an error, added stays 0,
        // but the JSON still lists whatever entries came back.
        if (result.error.empty()) {
            added = FileCheaterEntries(store, game, result.entries);
        } else {
            status = 1;
            err << "vantrix-cli db webimport: " << file << ": " << result.error << '\n';
        }
        if (json) {
            nlohmann::json j = nlohmann::json::object();
            j["File"] = file;
            j["Game"] = code;
            j["Added"] = added;
            nlohmann::json entries = nlohmann::json::array();
            // Each entry's own Added flag is written as 1 or 0, and its list as MH for the
            // map-hacker list and SPEC for any other.
            for (const CheaterEntry& e : result.entries) {
                entries.push_back({{"Name", e.name},
                                   {"Uid", e.uid},
                                   {"Category", e.category},
                                   {"List", e.list == DbType::MapHacker ? "MH" : "SPEC"},
                                   {"Description", e.description},
                                   {"Added", e.added ? 1 : 0}});
            }
            j["Entries"] = entries;
            // Error is JSON null on success, so each object carries the same keys either way.
            j["Error"] = result.error.empty() ? nlohmann::json() : nlohmann::json(result.error);
            report << JsonLine(j) << '\n';
        } else if (result.error.empty()) {
            report << added << " new players (highlighted)\n";
        }
    }
    // With dryRun nothing is saved, yet the report still shows what was added in memory. A failed
    // save drops the whole report and returns 1, because nothing reached disk.
    if (!dryRun && !store.saveAll()) {
        err << "vantrix-cli db webimport: the databases could not be saved; nothing was added\n";
        return 1;
    }
    out << report.str();
    return status;
}

}  // namespace vx
