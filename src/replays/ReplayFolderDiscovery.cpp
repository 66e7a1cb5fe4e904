/*
 * Works out each game's replay folder and writes it into the catalogue. It draws on registry
 * values and environment expansion, and for Rise of Legends and Supreme Commander it also reads a
 * profile file from the game's settings folder. DiscoverReplayFolders handles the games in a fixed
 * order, and Generals takes its folder from the Zero Hour result set just before. TextBetween and
 * GeneralsFolderFrom are the string steps those rules use. findFile matches file names without
 * regard to case.
 */
#include "replays/ReplayFolderDiscovery.h"

#include <filesystem>
#include <fstream>

#include "core/Numbers.h"
#include "core/Text.h"
#include "platform/Registry.h"
#include "platform/WindowsPaths.h"
#include "replays/GameCatalogue.h"
#include "replays/RegistryPath.h"

namespace vx {

namespace fs = std::filesystem;
using platform::RegistryRoot;

namespace {

constexpr std::string_view kEaGames = "\\SOFTWARE\\Electronic Arts\\EA Games\\";
constexpr std::string_view kElectronicArts = "\\SOFTWARE\\Electronic Arts\\Electronic Arts\\";

// A file in a folder, found without regard to case as Windows would.
std::optional<fs::path> findFile(const fs::path& dir, std::string_view name) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return std::nullopt;
    // The exact name is tried first. Only when it is absent is the folder scanned for a name equal
    // without regard to case, and the first match in iteration order wins.
    if (fs::is_regular_file(dir / name, ec)) return dir / name;
    for (const auto& e : fs::directory_iterator(dir, ec)) {
        if (e.is_regular_file(ec) && text::iequals(e.path().filename().string(), name)) {
            return e.path();
        }
    }
    return std::nullopt;
}

std::string personal(const platform::Registry& reg) {
    return RegistryPath(reg, RegistryRoot::CurrentUser, platform::kShellFoldersKey, platform::kPersonalFolder, "");
}

// "%APPDATA%\<leaf>\Replays" for the Battle for Middle-earth games.
std::string middleEarthFolder(const platform::Registry& reg, std::string_view key) {
    const std::string r =
        RegistryPath(reg, RegistryRoot::LocalMachine, key, "UserDataLeafName", "Replays");
    // An empty registry result gives an empty folder rather than a bare %APPDATA% prefix.
    return r.empty() ? std::string() : "%APPDATA%\\" + r;
}

std::string riseOfLegendsFolder(const platform::Registry& reg, const platform::WindowsPaths& paths) {
    const std::string docs = personal(reg);
    if (docs.empty()) return {};
    std::string folder = paths.expandEnvironment(docs + "My Games\\Rise Of Legends\\");
    const auto ini = findFile(paths.nativePath(folder), "personal.ini");
    if (!ini) return folder;
    std::ifstream in(*ini, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        // getline splits at LF only, so the CR of a CRLF line ending is dropped before the prefix
        // test and the value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.compare(0, 18, "CurrentProfileFile") != 0) continue;
        const std::size_t eq = line.find('=');
        std::string profile = eq == std::string::npos ? std::string() : line.substr(eq + 1);
        // Drops the value's last eight characters, counted by charCount rather than by bytes: a
        // value of MyName12345678 leaves MyName. A value shorter than eight characters becomes
        // empty.
        profile = text::leftChars(profile, text::charCount(profile) >= 8 ? text::charCount(profile) - 8 : 0);
        folder += profile + "\\Recorded Games\\";
        break;
    }
    return folder;
}

std::string supremeCommanderFolder(const platform::WindowsPaths& paths) {
    std::string folder = paths.expandEnvironment("%APPDATA%\\Gas Powered Games\\SupremeCommander\\");
    const auto prefs = findFile(paths.nativePath(folder), "Game.prefs");
    if (!prefs) return folder;
    std::ifstream in(*prefs, std::ios::binary);
    std::string line;
    int n = 1;
    while (std::getline(in, line)) {
        const std::string t = text::trim(line);
        if (t.rfind("current", 0) == 0) {
            const std::string value = TextBetween(line, "= ", ",");
            // Takes the trimmed text between "= " and the next comma; a value that does not parse
            // falls back to 1.
            if (!value.empty()) n = numbers::parseInt(text::trim(value)).value_or(1);
        } else if (t.rfind("Name", 0) == 0) {
            // Each Name line before the chosen one uses up one count: with current = 3 the first
            // two are skipped and the third is taken. A current line that follows a Name line has
            // no effect, since that Name was taken while n was 1. An n of 0 or below never reaches
            // 1, so no name is used.
            if (n != 1) {
                --n;
                continue;
            }
            const std::string name = TextBetween(line, "= '", "',");
            // An empty name leaves the folder without a profile part but still ends the search.
            if (!name.empty()) folder += "replays\\" + name + "\\";
            break;
        }
    }
    return folder;
}

}  // namespace

std::string TextBetween(std::string_view line, std::string_view a, std::string_view b) {
    const std::size_t at = line.find(a);
    if (at == std::string_view::npos) return {};
    // b is searched from the start of a, not from its end, so a b that lies inside a gives an
    // empty result. With a "= '" and b "',", the line x = 'Bob', gives Bob.
    const std::size_t end = line.find(b, at);
    if (end == std::string_view::npos || end < at + a.size()) return {};
    return std::string(line.substr(at + a.size(), end - at - a.size()));
}

std::string GeneralsFolderFrom(std::string_view zh) {
    // 1-based positions as the rule counts them; 0 means "not found".
    const std::size_t lastSpace = zh.rfind(' ');
    const std::size_t tStart = lastSpace == std::string_view::npos ? 0 : lastSpace;
    const std::string_view t = zh.substr(tStart);
    std::size_t e = 0;
    if (tStart > 0) {
        const std::size_t d = zh.rfind(' ', tStart - 1);
        if (d != std::string_view::npos && d > 0) {
            const std::size_t before = zh.rfind(' ', d - 1);
            if (before != std::string_view::npos) e = before + 1;
        }
    }
    // Worked through "A B C D": the last space is at 5, so t is " D". The space before it is at 3
    // and the one before that is at 1, giving e 2 and keep 1, so the result is "A D". With fewer
    // than three spaces e stays 0 and only t is returned; with no space at all t is the whole
    // input.
    const std::size_t keep = e > 0 ? e - 1 : 0;
    return std::string(zh.substr(0, keep)) + std::string(t);
}

void DiscoverReplayFolders(GameCatalogue& games, int game, const platform::Registry& reg,
                           const platform::WindowsPaths& paths) {
    auto wants = [&](int index) { return game == kAllGames || game == index; };

    if (wants(kZH) || wants(kCCG)) {
        const std::string leaf =
            RegistryPath(reg, RegistryRoot::LocalMachine, std::string(kEaGames) + games[kZH].Title,
                         "UserDataLeafName", "");
        // An empty leaf empties the Zero Hour folder rather than leaving a path built on the
        // personal folder alone.
        games.at(kZH).ReplayFolder = leaf.empty() ? std::string() : personal(reg) + leaf + "Replays\\";
        // Generals is derived only from a non-empty Zero Hour folder; otherwise its folder keeps
        // whatever it held before.
        if (wants(kCCG) && !games[kZH].ReplayFolder.empty()) {
            games.at(kCCG).ReplayFolder = GeneralsFolderFrom(games[kZH].ReplayFolder);
        }
    }
    if (wants(kCNC3)) {
        const std::string leaf = RegistryPath(reg, RegistryRoot::LocalMachine,
                                              std::string(kElectronicArts) + "Command and Conquer 3",
                                              "UserDataLeafName", "");
        games.at(kCNC3).ReplayFolder =
            personal(reg) + (leaf.empty() ? std::string("Command & Conquer 3 Tiberium Wars\\") : leaf) +
            "Replays\\";
    }
    if (wants(kBFME2)) {
        games.at(kBFME2).ReplayFolder = middleEarthFolder(
            reg, std::string(kElectronicArts) + "The Battle for Middle-earth II");
    }
    if (wants(kROTWK)) {
        games.at(kROTWK).ReplayFolder = middleEarthFolder(
            reg, std::string(kElectronicArts) +
                     "The Lord of the Rings, The Rise of the Witch-king");
    }
    if (wants(kBFME)) {
        games.at(kBFME).ReplayFolder =
            middleEarthFolder(reg, std::string(kEaGames) + "The Battle for Middle-earth");
    }
    if (wants(kROL)) games.at(kROL).ReplayFolder = riseOfLegendsFolder(reg, paths);
    if (wants(kCoH)) {
        games.at(kCoH).ReplayFolder = RegistryPath(reg, RegistryRoot::CurrentUser, platform::kShellFoldersKey,
                                                   platform::kPersonalFolder, "My Games\\Company of Heroes\\playback\\");
    }
    if (wants(kDoW)) {
        games.at(kDoW).ReplayFolder =
            RegistryPath(reg, RegistryRoot::LocalMachine, "\\SOFTWARE\\THQ\\Dawn of War - Dark Crusade",
                         "InstallLocation", "playback\\");
    }
    if (wants(kSUPCOM)) games.at(kSUPCOM).ReplayFolder = supremeCommanderFolder(paths);
}

}  // namespace vx
