/*
 * Maps ProgramSettings to the keys of the settings store in both directions. Loading reads every
 * field from its key, and writing puts each field back. The naming options go through their own
 * writer, so a full save and a naming-only save use the same keys, and the full save also stamps
 * the store's version. Per-game values are keyed by the code of each catalogue game, for
 * kGameCount games.
 */
#include "settings/ProgramSettings.h"

#include <algorithm>

#include "replays/GameCatalogue.h"
#include "settings/Settings.h"

namespace vx {

// Every field starts from its ProgramSettings default and is then overwritten from the store;
// IniVersion is not read here.
ProgramSettings LoadProgramSettings(const Settings& st, const GameCatalogue& games) {
    ProgramSettings s;
    s.lastDir = st.get(keys::LastDir);
    s.leftPanelWidth = st.get(keys::LeftPanelWidth);
    s.bottomPanelPercent = st.get(keys::BottomPanelPercent);
    s.leftPanelClosed = st.get(keys::LeftPanelClosed);
    s.bottomPanelClosed = st.get(keys::BottomPanelClosed);
    s.topPanelClosed = st.get(keys::TopPanelClosed);
    s.idleTimerEnabled = st.get(keys::IdleTimerEnabled);
    s.checkUpdates = st.get(keys::CheckUpdates);
    s.rightPanelClosed = st.get(keys::RightPanelClosed);
    s.rightPanelWidth = st.get(keys::RightPanelWidth);
    s.lastViewedGame = st.get(keys::LastViewedGame);
    // All three per-game values are read for every game, though only games that keep player
    // databases write the database values back.
    for (int i = 0; i < kGameCount; ++i) {
        s.repPath[static_cast<std::size_t>(i)] = st.get(keys::repPath(games[i].Code));
        s.databaseInUse[static_cast<std::size_t>(i)] = st.get(keys::databaseInUse(games[i].Code));
        s.databaseInUseChosen[static_cast<std::size_t>(i)] = st.get(keys::databaseInUseChosen(games[i].Code));
    }
    // Each sound keeps its file and its on/off switch under separate keys, and each half is filled
    // from its own key.
    s.engineOn.file = st.get(keys::EnSnd);
    s.engineOff.file = st.get(keys::DisSnd);
    s.replaySaved.file = st.get(keys::SavedSnd);
    s.engineOn.enabled = st.get(keys::EnSndEnabled);
    s.engineOff.enabled = st.get(keys::DisSndEnabled);
    s.replaySaved.enabled = st.get(keys::SavedSndEnabled);
    s.specialPlayer.enabled = st.get(keys::PlayerInSpecListSnd);
    s.replayCanBeSaved.enabled = st.get(keys::ReplayCanBeSavedSndEnabled);
    s.timerExpired.enabled = st.get(keys::TimerHasExpiredSnd);
    s.recheckInterval = st.get(keys::RecheckInterval);
    s.curGame = st.get(keys::CurGame);
    s.naming.includeNames = st.get(keys::IncludePlayerName);
    s.naming.includeFactions = st.get(keys::IncludePlayerFraction);
    s.naming.fullFactionNames = st.get(keys::IncludeFullPlayerFraction);
    s.naming.includeDate = st.get(keys::IncludeDateTime);
    s.naming.includeGameType = st.get(keys::IncludeGameType);
    s.naming.tagBefore = st.get(keys::TagBefore);
    s.naming.tagAfter = st.get(keys::TagAfter);
    s.naming.symbolsToDelete = st.get(keys::SymbolsToDelete);
    s.naming.deleteSymbols = st.get(keys::NeedDelete);
    // The length box holds 50 to 250.
    s.naming.maxLength = std::clamp(st.get(keys::MaxLen), 50, 250);
    s.naming.clanTagDetector = st.get(keys::Ctd);
    s.saveByRequest = st.get(keys::SaveByRequest);
    s.sbRqInterval = st.get(keys::SbRqInterval);
    s.minRepSize = st.get(keys::MinRepSize);
    s.moveReplays = st.get(keys::MoveReplays);
    s.pathToMoveReplaysTo = st.get(keys::PathToMoveReplaysTo);
    s.hotKey = st.get(keys::HotKey);
    s.confirmSavingHotKey = st.get(keys::ConfirmSavingHotKey);
    s.mapHackerInReplay.file = st.get(keys::MhInRepSnd);
    s.mapHackerInGame.file = st.get(keys::MhInGameSnd);
    s.replayCanBeSaved.file = st.get(keys::ReplayCanBeSavedSndFile);
    s.timerExpired.file = st.get(keys::TimeHasExpired);
    s.specialPlayer.file = st.get(keys::SpecSnd);
    s.mapHackerInReplay.enabled = st.get(keys::MhInRepSndEnabled);
    s.mapHackerInGame.enabled = st.get(keys::MhInGameSndEnabled);
    s.maxStaticUid = st.get(keys::MaxStaticUid);
    s.startMinimizedInAutorename = st.get(keys::StartMinimizedInAutorename);
    s.startMinimizedInKovtAndZh = st.get(keys::StartMinimizedInKovtAndZh);
    s.reportUsageStatistics = st.get(keys::ReportUsageStatistics);
    s.cmdLineParams = st.get(keys::CmdLineParams);
    s.defOp = st.get(keys::DefOp);
    return s;
}

// Writes the eleven naming keys. maxLength is written as it is; only loading clamps it.
bool SaveNamingOptions(Settings& st, const NamingOptions& n) {
    bool ok = true;
    // set is called before ok is tested, so every key is still written after a failure, and one
    // failed write makes the whole result false.
    auto put = [&](const auto& key, const auto& value) { ok = st.set(key, value) && ok; };
    put(keys::IncludePlayerName, n.includeNames);
    put(keys::IncludePlayerFraction, n.includeFactions);
    put(keys::IncludeFullPlayerFraction, n.fullFactionNames);
    put(keys::IncludeDateTime, n.includeDate);
    put(keys::IncludeGameType, n.includeGameType);
    put(keys::TagBefore, n.tagBefore);
    put(keys::TagAfter, n.tagAfter);
    put(keys::SymbolsToDelete, n.symbolsToDelete);
    put(keys::NeedDelete, n.deleteSymbols);
    put(keys::MaxLen, n.maxLength);
    put(keys::Ctd, n.clanTagDetector);
    return ok;
}

bool SaveProgramSettings(Settings& st, const GameCatalogue& games, const ProgramSettings& s,
                         const std::string& version) {
    // The version is written after the values, even when they failed. The result is true only if
    // both succeeded.
    const bool ok = WriteProgramSettings(st, games, s);
    return st.set(keys::IniVersion, version) && ok;
}

// Writes every field that LoadProgramSettings reads, except the per-game database keys skipped for
// games without player databases. The version key is left to SaveProgramSettings.
bool WriteProgramSettings(Settings& st, const GameCatalogue& games, const ProgramSettings& s) {
    bool ok = true;
    // This is the same put as in SaveNamingOptions: every key is attempted, and any failure turns
    // the result false.
    auto put = [&](const auto& key, const auto& value) { ok = st.set(key, value) && ok; };
    put(keys::LastDir, s.lastDir);
    put(keys::LeftPanelWidth, s.leftPanelWidth);
    put(keys::BottomPanelPercent, s.bottomPanelPercent);
    put(keys::LeftPanelClosed, s.leftPanelClosed);
    put(keys::BottomPanelClosed, s.bottomPanelClosed);
    put(keys::TopPanelClosed, s.topPanelClosed);
    put(keys::IdleTimerEnabled, s.idleTimerEnabled);
    put(keys::CheckUpdates, s.checkUpdates);
    put(keys::RightPanelClosed, s.rightPanelClosed);
    put(keys::RightPanelWidth, s.rightPanelWidth);
    put(keys::LastViewedGame, s.lastViewedGame);
    for (int i = 0; i < kGameCount; ++i) {
        const GameClass& g = games[i];
        put(keys::repPath(g.Code), s.repPath[static_cast<std::size_t>(i)]);
        // The database choice is stored only for games that keep player databases; for other games
        // the in-memory value is never written.
        if (g.has(kKeepsPlayerDatabases)) {
            put(keys::databaseInUse(g.Code), s.databaseInUse[static_cast<std::size_t>(i)]);
            // Only true is written, so clearing the flag in memory leaves whatever the store
            // already holds.
            if (s.databaseInUseChosen[static_cast<std::size_t>(i)]) put(keys::databaseInUseChosen(g.Code), true);
        }
    }
    put(keys::EnSnd, s.engineOn.file);
    put(keys::DisSnd, s.engineOff.file);
    put(keys::SavedSnd, s.replaySaved.file);
    put(keys::EnSndEnabled, s.engineOn.enabled);
    put(keys::DisSndEnabled, s.engineOff.enabled);
    put(keys::SavedSndEnabled, s.replaySaved.enabled);
    put(keys::PlayerInSpecListSnd, s.specialPlayer.enabled);
    put(keys::ReplayCanBeSavedSndEnabled, s.replayCanBeSaved.enabled);
    put(keys::TimerHasExpiredSnd, s.timerExpired.enabled);
    put(keys::RecheckInterval, s.recheckInterval);
    put(keys::CurGame, s.curGame);
    // The naming keys go through the shared writer, and its result is folded into ok, so a naming
    // failure also makes the whole write false.
    ok = SaveNamingOptions(st, s.naming) && ok;
    put(keys::SaveByRequest, s.saveByRequest);
    put(keys::SbRqInterval, s.sbRqInterval);
    put(keys::MinRepSize, s.minRepSize);
    put(keys::MoveReplays, s.moveReplays);
    put(keys::PathToMoveReplaysTo, s.pathToMoveReplaysTo);
    put(keys::HotKey, s.hotKey);
    put(keys::ConfirmSavingHotKey, s.confirmSavingHotKey);
    put(keys::MhInRepSnd, s.mapHackerInReplay.file);
    put(keys::MhInGameSnd, s.mapHackerInGame.file);
    put(keys::ReplayCanBeSavedSndFile, s.replayCanBeSaved.file);
    put(keys::TimeHasExpired, s.timerExpired.file);
    put(keys::SpecSnd, s.specialPlayer.file);
    put(keys::MhInRepSndEnabled, s.mapHackerInReplay.enabled);
    put(keys::MhInGameSndEnabled, s.mapHackerInGame.enabled);
    put(keys::MaxStaticUid, s.maxStaticUid);
    put(keys::StartMinimizedInAutorename, s.startMinimizedInAutorename);
    put(keys::StartMinimizedInKovtAndZh, s.startMinimizedInKovtAndZh);
    put(keys::ReportUsageStatistics, s.reportUsageStatistics);
    put(keys::CmdLineParams, s.cmdLineParams);
    put(keys::DefOp, s.defOp);
    return ok;
}

}  // namespace vx
