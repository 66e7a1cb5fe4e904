/*
 * Brings player names from outside into a game's tables. Parsed database XML records go through
 * the store's addPlayer rule with the colour of their type. Map-hacker text lines are written
 * straight into the map-hacker table, with each known UID's aliases kept under its head row. Both
 * paths cut names and UIDs to the database limits through a PlayerSlot before filing, report
 * through the store's UI hook, and clear its wait display when done.
 */
#include "databases/DatabaseImports.h"

#include <cstdio>

#include "core/Text.h"
#include "core/TextFile.h"
#include "databases/DatabaseXml.h"
#include "databases/PlayerDatabases.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplaySummary.h"

namespace vx {

namespace fs = std::filesystem;

int ImportDatabaseXml(PlayerDatabases& store, const fs::path& file, int game, const std::string& label,
                      WorkControl& work) {
    std::error_code ec;
    // A game not ticked in Options is refused before the file is read. An error while checking
    // existence leaves ec set and counts as a missing file.
    if (!fs::exists(file, ec) || !store.checked(game)) return -1;
    return ImportDatabaseRecords(store, ReadImportXml(file), game, label, file.string(), work);
}

int ImportDatabaseRecords(PlayerDatabases& store, const XmlImportRecords& parsed, int game, const std::string& label,
                          const std::string& source, WorkControl& work) {
    if (!store.checked(game)) return -1;
    DatabaseUiHook& ui = store.ui();
    ui.waitLabel("Updating your databases...");
    ui.showWait(true);

    // An unknown type has no table to fill, so it is refused before anything is added. Damaged or
    // Missing files still add the records that were read, and their error is shown afterwards.
    if (parsed.status == XmlImportRecords::Status::UnknownType) {
        ui.showWait(false);
        ui.error("Unable to determine database type. Skipping...");
        return -1;
    }
    int added = 0;
    int names = 0;
    // One slot is reused for every record. assignLimited cuts each name and UID to the limits
    // before addPlayer sees them.
    PlayerSlot slot;
    for (const auto& rec : parsed.records) {
        if (work.cancelled()) break;
        assignLimited(slot.Name, rec.name, limits::kName);
        assignLimited(slot.Uid, rec.uid, limits::kUid);
        ++names;
        // The values addPlayer returns are summed into the count this function returns.
        added += store.addPlayer(slot.Name, slot.Uid, game, parsed.type, DbTypeColour(parsed.type),
                                 rec.desc);
        // The panel and progress are refreshed only every sixth record, that is at records 6, 12,
        // 18 and so on.
        if (names % 6 == 0) {
            char buf[64];
            std::snprintf(buf, sizeof buf, "Processing record %d ", names);
            ui.messagePanel(buf + label);
            work.progress(static_cast<std::size_t>(names), parsed.records.size(), buf + label);
        }
    }
    if (parsed.status == XmlImportRecords::Status::Damaged ||
        parsed.status == XmlImportRecords::Status::Missing) {
        ui.messagePanel("");
        ui.error("Invaild Database XML file!(" + source + ")");
    }
    ui.showWait(false);
    ui.messagePanel("");
    return added;
}

int ImportMapHackerText(PlayerDatabases& store, const fs::path& file,
                        int game, std::string* errorOut) {
    DatabaseTable* list = store.table(game, DbType::MapHacker);
    DatabaseUiHook& ui = store.ui();
    // A game without a map-hacker table only beeps and reports 0 rows added.
    if (list == nullptr) {
        ui.beep();
        return 0;
    }
    const auto lines = ReadTextLines(file);
    if (!lines) {
        const std::string message = "Cannot read " + file.string();
        if (errorOut != nullptr) *errorOut = message;
        ui.error(message);
        ui.showWait(false);
        return 0;
    }
    PlayerSlot slot;
    int added = 0;
    std::string previousUid;
    for (const std::string& raw : *lines) {
        // Each line is converted from the ANSI code page before splitting on its first TAB.
        // Everything after that TAB, further tabs included, is the UID.
        const std::string line = text::fromAnsi(raw);
        const std::size_t tab = line.find('\t');
        std::string name = tab == std::string::npos ? line : line.substr(0, tab);
        std::string uid = tab == std::string::npos ? std::string() : line.substr(tab + 1);
        // A line with a blank UID inherits the last non-blank one, so a line such as "-Other"
        // files under the player above. Before any UID has been seen, it stays empty.
        if (text::trim(uid).empty()) uid = previousUid;
        // The leading "-" goes first, so that "-" alone counts as an empty name.
        if (!name.empty() && name.front() == '-') name.erase(0, 1);
        if (text::trim(name).empty()) continue;
        assignLimited(slot.Name, name, limits::kName);
        assignLimited(slot.Uid, uid, limits::kUid);

        std::optional<std::size_t> head;
        // Empty UIDs and "0" are never looked up. Such a line finds no head and is always appended
        // as a new row.
        if (!slot.Uid.empty() && slot.Uid != "0") head = list->findUpperUid(text::toUpper(slot.Uid));
        bool known = false;
        // A name is known when it equals, ignoring case, the head's name or the name of an alias
        // directly beneath it. The scan stops at the first row that is not an alias.
        if (head) {
            known = text::iequals(list->row(*head).name, slot.Name);
            for (std::size_t i = *head + 1; !known && i < list->rowCount(); ++i) {
                const DbRow& r = list->row(i);
                if (!DatabaseTable::isAliasUid(r.uid)) break;
                known = text::iequals(r.name, slot.Name);
            }
        }
        if (!known) {
            DbRow row;
            row.name = slot.Name;
            if (head) {
                // A new name for a known UID becomes an alias right under the head, with a single
                // space as its UID cell.
                row.uid = " ";
                list->insertRow(*head + 1, std::move(row));
            } else {
                row.uid = slot.Uid;
                list->appendRow(std::move(row));
            }
            ++added;
            list->modified = true;
        }
        // Only a non-blank UID replaces the inherited one, and the uncut text is kept, so the next
        // line inherits the value as read.
        if (!text::trim(uid).empty()) previousUid = uid;
    }
    ui.showWait(false);
    return added;
}

}  // namespace vx
