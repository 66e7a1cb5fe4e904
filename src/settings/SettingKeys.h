#pragma once

#include <string>
#include <string_view>

namespace vx {

struct GameClass;

// One key of the settings store with its type and the value it has when missing.
template <typename T>
struct SettingKey {
    std::string section;
    std::string name;
    T fallback;
};

using BoolKey = SettingKey<bool>;
using IntKey = SettingKey<int>;
using TextKey = SettingKey<std::string>;

// A sound file key: its default is a file of that name in the program folder.
struct SoundKey {
    std::string section;
    std::string name;
    std::string fileName;
};

// Date and time of the last update check; 0 (never) when missing.
struct DateTimeKey {
    std::string section;
    std::string name;
};

// The keys of "Options.ini". Per-game keys are built from the game codes.
namespace keys {

// [PATH]
inline const TextKey LastDir{"PATH", "LAST_DIR", ""};
// [Web]: the addresses the program opens or asks; empty means none is set,
// and nothing is sent then.
inline const TextKey WebCommunity{"Web", "Community", ""};
inline const TextKey WebCommunityName{"Web", "CommunityName", ""};
inline const TextKey WebWhois{"Web", "Whois", ""};
inline const TextKey WebFileSharing{"Web", "FileSharing", ""};
inline const TextKey WebForum{"Web", "Forum", ""};
// The program's own site: updates, usage report, news, poll and help pages.
inline const TextKey WebSite{"Web", "Site", ""};
// The second partner site of the Links group, and where bug reports go.
inline const TextKey WebPartner{"Web", "Partner", ""};
inline const TextKey WebPartnerName{"Web", "PartnerName", ""};
inline const TextKey WebBugReport{"Web", "BugReport", ""};
// [Form1FormState]
inline const IntKey LeftPanelWidth{"Form1FormState", "LeftPanelWidth", 185};
inline const IntKey BottomPanelPercent{"Form1FormState", "BottomPanelPercent", 48};
inline const BoolKey LeftPanelClosed{"Form1FormState", "LeftPanelClosed", false};
inline const BoolKey BottomPanelClosed{"Form1FormState", "BottomPanelClosed", false};
inline const BoolKey TopPanelClosed{"Form1FormState", "TopPanelClosed", false};
// [Form1]
inline const BoolKey IdleTimerEnabled{"Form1", "IdleTimerEnabled", true};
inline const BoolKey CheckUpdates{"Form1", "CheckUpdates", true};
inline const BoolKey RightPanelClosed{"Form1", "RightPanelClosed", false};
inline const IntKey RightPanelWidth{"Form1", "RightPanelWidth", 109};
// [Grid] Col0..Col6
inline constexpr int kGridColumns = 7;
inline constexpr int kGridColumnWidths[kGridColumns] = {64, 191, 139, 61, 50, 83, 30};
IntKey gridColumn(int column);
// [Client]
inline const IntKey LastViewedGame{"Client", "LastViewedGame", -1};
// [Statistics]
inline const TextKey IniVersion{"Statistics", "INIVersion", ""};
inline const IntKey Saved{"Statistics", "Saved", 0};
// [Global]
TextKey repPath(std::string_view gameCode);
BoolKey databaseInUse(std::string_view gameCode);
// Whether the user has set that tick (in Options): the program's own rules
// leave a tick the user set alone.
BoolKey databaseInUseChosen(std::string_view gameCode);
// [Web] Profile<code>: the host of the game's online player-profile pages
TextKey webProfile(std::string_view gameCode);
// database name "UID", "MH" or "SPEC"
IntKey databaseSize(std::string_view gameCode, std::string_view database);
inline const DateTimeKey LastCheckForUpdates{"Global", "LastCheckForUpdates"};
inline const IntKey LatestPoll{"Global", "LatestPoll", 0};
inline const TextKey UserGuid{"Global", "UserGUID", ""};
// [Form4] the auto-save engine
inline const SoundKey EnSnd{"Form4", "EnSnd", "KOVT_on.wav"};
inline const SoundKey DisSnd{"Form4", "DisSnd", "KOVT_off.wav"};
inline const SoundKey SavedSnd{"Form4", "SavedSnd", "rep_saved.wav"};
inline const BoolKey EnSndEnabled{"Form4", "EnSndEnabled", true};
inline const BoolKey DisSndEnabled{"Form4", "DisSndEnabled", true};
inline const BoolKey SavedSndEnabled{"Form4", "SavedSndEnabled", true};
inline const BoolKey PlayerInSpecListSnd{"Form4", "PlayerInSpecListSnd", true};
inline const BoolKey ReplayCanBeSavedSndEnabled{"Form4", "ReplayCanBeSavedSnd", true};
inline const BoolKey TimerHasExpiredSnd{"Form4", "TimerHasExpiredSnd", true};
inline const IntKey RecheckInterval{"Form4", "RecheckInterval", 5};
inline const IntKey CurGame{"Form4", "CurGame", 0};
inline const BoolKey IncludePlayerName{"Form4", "IncludePlayerName", true};
inline const BoolKey IncludePlayerFraction{"Form4", "IncludePlayerFraction", false};
inline const BoolKey IncludeFullPlayerFraction{"Form4", "IncludeFullPlayerFraction", false};
inline const BoolKey IncludeDateTime{"Form4", "IncludeDateTime", false};
inline const BoolKey IncludeGameType{"Form4", "IncludeGameType", false};
inline const TextKey TagBefore{"Form4", "TagBefore", ""};
inline const TextKey TagAfter{"Form4", "TagAfter", ""};
inline const TextKey SymbolsToDelete{"Form4", "SymbolsToDelete", "{}*^"};
inline const BoolKey NeedDelete{"Form4", "NeedDelete", true};
inline const IntKey MaxLen{"Form4", "MaxLen", 120};
inline const BoolKey Ctd{"Form4", "CTD", false};
inline const BoolKey SaveByRequest{"Form4", "SaveByRequest", false};
inline const IntKey SbRqInterval{"Form4", "SBRqInterval", 30};
inline const IntKey MinRepSize{"Form4", "MinRepSize", 5};
inline const BoolKey MoveReplays{"Form4", "MoveReplays", false};
inline const TextKey PathToMoveReplaysTo{"Form4", "PathToMoveReplaysTo", ""};
inline const IntKey HotKey{"Form4", "HotKey", 24689};
inline const IntKey ConfirmSavingHotKey{"Form4", "ConfirmSavingHotKey", 24690};
// [Form5] the Options window
inline const SoundKey MhInRepSnd{"Form5", "MHInRepSnd", "MH_detected.wav"};
inline const SoundKey MhInGameSnd{"Form5", "MHInGameSnd", "MH_detected_KOVT.wav"};
inline const SoundKey ReplayCanBeSavedSndFile{"Form5", "ReplayCanBeSavedSnd", "rep_ready_to_save.wav"};
inline const SoundKey TimeHasExpired{"Form5", "TimeHasExpired", "rep_save_skipped.wav"};
inline const SoundKey SpecSnd{"Form5", "SpecSnd", "Spec_detected.wav"};
inline const BoolKey MhInRepSndEnabled{"Form5", "MHInRepSndEnabled", true};
inline const BoolKey MhInGameSndEnabled{"Form5", "MHInGameSndEnabled", true};
inline const IntKey MaxStaticUid{"Form5", "MaxStaticUID", 25};
inline const BoolKey StartMinimizedInAutorename{"Form5", "StartMinimizedInAutorename", false};
inline const BoolKey StartMinimizedInKovtAndZh{"Form5", "StartMinimizedInKOVTAndZh", false};
inline const BoolKey ReportUsageStatistics{"Form5", "ReportUsageStatistics", true};
inline const BoolKey AssociatedWithRepFiles{"Form5", "AssociatedWithRepFiles", false};
inline const TextKey CmdLineParams{"Form5", "CmdLineParams", ""};
inline const IntKey DefOp{"Form5", "DefOp", 1};

// Window placement: section window name + "FormState".
std::string placementSection(std::string_view windowName);

}  // namespace keys

}  // namespace vx
