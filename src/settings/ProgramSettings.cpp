#include "settings/ProgramSettings.h"

#include <algorithm>

#include "replays/GameCatalogue.h"
#include "settings/Settings.h"

namespace vx {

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
    for (int i = 0; i < kGameCount; ++i) {
        s.repPath[static_cast<std::size_t>(i)] = st.get(keys::repPath(games[i].Code));
        s.databaseInUse[static_cast<std::size_t>(i)] = st.get(keys::databaseInUse(games[i].Code));
    }
    s.enSnd = st.get(keys::EnSnd);
    s.disSnd = st.get(keys::DisSnd);
    s.savedSnd = st.get(keys::SavedSnd);
    s.enSndEnabled = st.get(keys::EnSndEnabled);
    s.disSndEnabled = st.get(keys::DisSndEnabled);
    s.savedSndEnabled = st.get(keys::SavedSndEnabled);
    s.playerInSpecListSnd = st.get(keys::PlayerInSpecListSnd);
    s.replayCanBeSavedSnd = st.get(keys::ReplayCanBeSavedSndEnabled);
    s.timerHasExpiredSnd = st.get(keys::TimerHasExpiredSnd);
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
    s.mhInRepSnd = st.get(keys::MhInRepSnd);
    s.mhInGameSnd = st.get(keys::MhInGameSnd);
    s.replayCanBeSavedSndFile = st.get(keys::ReplayCanBeSavedSndFile);
    s.timeHasExpiredSnd = st.get(keys::TimeHasExpired);
    s.specSnd = st.get(keys::SpecSnd);
    s.mhInRepSndEnabled = st.get(keys::MhInRepSndEnabled);
    s.mhInGameSndEnabled = st.get(keys::MhInGameSndEnabled);
    s.maxStaticUid = st.get(keys::MaxStaticUid);
    s.startMinimizedInAutorename = st.get(keys::StartMinimizedInAutorename);
    s.startMinimizedInKovtAndZh = st.get(keys::StartMinimizedInKovtAndZh);
    s.reportUsageStatistics = st.get(keys::ReportUsageStatistics);
    s.cmdLineParams = st.get(keys::CmdLineParams);
    s.defOp = st.get(keys::DefOp);
    return s;
}

bool SaveNamingOptions(Settings& st, const NamingOptions& n) {
    bool ok = true;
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
    bool ok = true;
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
    put(keys::IniVersion, version);
    for (int i = 0; i < kGameCount; ++i) {
        const GameClass& g = games[i];
        put(keys::repPath(g.Code), s.repPath[static_cast<std::size_t>(i)]);
        if (g.has(kKeepsPlayerDatabases)) {
            put(keys::databaseInUse(g.Code), s.databaseInUse[static_cast<std::size_t>(i)]);
        }
    }
    put(keys::EnSnd, s.enSnd);
    put(keys::DisSnd, s.disSnd);
    put(keys::SavedSnd, s.savedSnd);
    put(keys::EnSndEnabled, s.enSndEnabled);
    put(keys::DisSndEnabled, s.disSndEnabled);
    put(keys::SavedSndEnabled, s.savedSndEnabled);
    put(keys::PlayerInSpecListSnd, s.playerInSpecListSnd);
    put(keys::ReplayCanBeSavedSndEnabled, s.replayCanBeSavedSnd);
    put(keys::TimerHasExpiredSnd, s.timerHasExpiredSnd);
    put(keys::RecheckInterval, s.recheckInterval);
    put(keys::CurGame, s.curGame);
    ok = SaveNamingOptions(st, s.naming) && ok;
    put(keys::SaveByRequest, s.saveByRequest);
    put(keys::SbRqInterval, s.sbRqInterval);
    put(keys::MinRepSize, s.minRepSize);
    put(keys::MoveReplays, s.moveReplays);
    put(keys::PathToMoveReplaysTo, s.pathToMoveReplaysTo);
    put(keys::HotKey, s.hotKey);
    put(keys::ConfirmSavingHotKey, s.confirmSavingHotKey);
    put(keys::MhInRepSnd, s.mhInRepSnd);
    put(keys::MhInGameSnd, s.mhInGameSnd);
    put(keys::ReplayCanBeSavedSndFile, s.replayCanBeSavedSndFile);
    put(keys::TimeHasExpired, s.timeHasExpiredSnd);
    put(keys::SpecSnd, s.specSnd);
    put(keys::MhInRepSndEnabled, s.mhInRepSndEnabled);
    put(keys::MhInGameSndEnabled, s.mhInGameSndEnabled);
    put(keys::MaxStaticUid, s.maxStaticUid);
    put(keys::StartMinimizedInAutorename, s.startMinimizedInAutorename);
    put(keys::StartMinimizedInKovtAndZh, s.startMinimizedInKovtAndZh);
    put(keys::ReportUsageStatistics, s.reportUsageStatistics);
    put(keys::CmdLineParams, s.cmdLineParams);
    put(keys::DefOp, s.defOp);
    return ok;
}

}  // namespace vx
