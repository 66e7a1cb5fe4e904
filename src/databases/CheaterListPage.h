#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "replays/DbType.h"

namespace vx {

class PlayerDatabases;

// One entry of a community cheater list, as the page gives it.
struct CheaterEntry {
    std::string name;  // before the 28-character cut of the databases
    std::string uid;   // before the 10-character cut
    int category = 0;
    DbType list = DbType::MapHacker;  // category 0 is the map-hacker list, the rest special
    std::string description;          // of the special list; empty for map hackers
    bool added = false;               // whether the add rule filed it as new
};

// What a downloaded cheater-list page holds for Zero Hour (game 0) or
// Generals (game 1), or why it cannot be taken.
struct CheaterPage {
    std::vector<CheaterEntry> entries;
    std::string text;   // the plain text decoded from the posts
    std::string error;  // the program's message when the page cannot be taken
};

// The page's HTML between two markers (or all of it) as plain text lines
// (CR LF): tags dropped, list items as "[*]", line breaks where the list and
// "br /" tags were, numeric references decoded, the five named entities
// replaced. nullopt when a marker is missing. Runs in one pass over the text.
std::optional<std::string> CheaterHtmlToText(std::string_view page, std::optional<std::string_view> startMarker,
                                             std::optional<std::string_view> endMarker);

// The entry line rules of the lists ("[*]Name - UID" items and "-" lines),
// with the flag that ignores the first "-" line of a Zero Hour page.
class CheaterLineParser final {
public:
    explicit CheaterLineParser(bool skip = true) : m_skip(skip) {}
    // The name and UID of an entry line (either may be empty); nullopt when
    // the line is no entry.
    std::optional<std::pair<std::string, std::string>> parse(std::string_view line);

private:
    bool m_skip;
};

// The update from "page received" on: the warning page, the posts, their
// lines and entries. game: 0 Zero Hour, 1 Generals; gameChecked: whether the
// game is ticked in Options, Databases (an unticked game takes nothing).
CheaterPage ReadCheaterPage(std::string page, int game, bool gameChecked = true);

// A name from a page as it is filed: control characters (below 32, the tab
// included) dropped, whether the page held them raw or as references.
std::string FilingName(std::string_view name);

// Files every entry through the add rule of the game's lists (names cut to 28
// characters, identities to 10) and marks those that were new; the number of
// new players.
int FileCheaterEntries(PlayerDatabases& store, int game, std::vector<CheaterEntry>& entries);

}  // namespace vx
