#pragma once

#include <string>

namespace vx {

// How saved replays are named: the "Renaming Rules" and "Clan Tag Detector"
// choices of the auto-save window, kept in [Form4] of the settings store.
// Length limiting changes some of them for good.
struct NamingOptions {
    bool includeNames = true;         // "Include Full Players Names"
    bool includeFactions = false;     // "Include Players Factions"
    bool fullFactionNames = false;    // "Full Name" (else "Shorten Name")
    bool includeDate = false;         // "Date"
    bool includeGameType = false;     // "Game Type"
    std::string tagBefore;            // at most 5 characters
    std::string tagAfter;             // at most 5 characters
    bool deleteSymbols = true;        // "Delete Symbols"
    std::string symbolsToDelete = "{}*^";  // at most 35 characters
    int maxLength = 120;              // 50 to 250
    bool clanTagDetector = false;     // "CTD"

    bool operator==(const NamingOptions&) const = default;
};

}  // namespace vx
