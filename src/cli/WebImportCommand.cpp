#include "cli/WebImportCommand.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "cli/SummaryFormat.h"
#include "databases/CheaterListPage.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"

namespace vx {

namespace {

constexpr std::size_t kMaxPage = 64u * 1024u * 1024u;

}  // namespace

int RunWebImport(PlayerDatabases& store, int game, const std::vector<std::string>& files, bool json, bool dryRun,
                 std::ostream& out, std::ostream& err) {
    store.loadAll();
    int status = 0;
    const std::string code = store.games()[game].Code;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        std::string page = bytes.str();
        if (page.size() > kMaxPage) page.resize(kMaxPage);
        CheaterPage result = ReadCheaterPage(std::move(page), game, store.checked(game));
        int added = 0;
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
            for (const CheaterEntry& e : result.entries) {
                entries.push_back({{"Name", e.name},
                                   {"Uid", e.uid},
                                   {"Category", e.category},
                                   {"List", e.list == DbType::MapHacker ? "MH" : "SPEC"},
                                   {"Description", e.description},
                                   {"Added", e.added ? 1 : 0}});
            }
            j["Entries"] = entries;
            j["Error"] = result.error.empty() ? nlohmann::json() : nlohmann::json(result.error);
            out << JsonLine(j) << '\n';
        } else if (result.error.empty()) {
            out << added << " new players (highlighted)\n";
        }
    }
    if (!dryRun) store.saveAll();
    return status;
}

}  // namespace vx
