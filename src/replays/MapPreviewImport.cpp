/*
 * Imports map preview pictures of Sage games into a per-game maps folder as PNG files. The sources
 * are the players' Maps folder beside the replay folder and the .big archives under the install
 * folder, gathered by FindMapPreviewSources. ImportMapPreviews walks them with progress and
 * cancellation through WorkControl, and writePreview converts each picture without replacing a
 * preview that already exists. Outcomes are tallied as imported, kept or failed, with a message
 * for each failure and each skipped archive or entry.
 */
#include "replays/MapPreviewImport.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "core/Text.h"
#include "core/WorkControl.h"
#include "platform/WindowsPaths.h"
#include "replays/BigArchive.h"
#include "replays/GameCatalogue.h"
#include "replays/MapPreview.h"
#include "replays/PreviewImage.h"
#include "replays/ShownReplay.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

// Lower case with the dot; isPicture compares against these exactly, so callers lower-case the
// extension first.
const char* const kPictureExtensions[] = {".tga", ".png", ".jpg", ".jpeg", ".bmp"};

bool isPicture(const std::string& lowerExtension) {
    return std::any_of(std::begin(kPictureExtensions), std::end(kPictureExtensions),
                       [&](const char* e) { return lowerExtension == e; });
}

std::vector<std::string> splitPath(const std::string& stored) {
    std::vector<std::string> parts;
    std::string part;
    for (char c : stored) {
        // Both separators split, and empty pieces are dropped, so a doubled backslash or a
        // trailing slash adds no empty part.
        if (c == '\\' || c == '/') {
            if (!part.empty()) parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty()) parts.push_back(part);
    return parts;
}

// A folder's entry named name without regard to case.
std::optional<fs::path> childNamed(const fs::path& folder, const std::string& name) {
    // An unreadable folder yields no entries and so nullopt; among several case variants, the
    // first in directory order wins.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        if (text::iequals(e.path().filename().string(), name)) return e.path();
    }
    return std::nullopt;
}

// Writes a preview unless the map has one: the picture goes to a temporary
// file and is linked in under its name, which fails if the name exists.
enum class Outcome { Imported, Kept, Failed };
Outcome writePreview(const fs::path& destination, const std::string& map, std::string_view bytes,
                     std::string& why) {
    // The check covers every name variant and extension, so a GIF or JPG preview already present
    // also counts as kept.
    if (FindMapPreview(destination, map)) return Outcome::Kept;
    const fs::path target = destination / (map + ".png");
    const fs::path temporary = destination / ("." + map + ".png.importing");
    why = PreviewImage::WritePng(bytes, temporary);
    if (!why.empty()) {
        std::error_code ec;
        fs::remove(temporary, ec);
        return Outcome::Failed;
    }
    // Linking succeeds only when the target name is free, so a preview written in the meantime is
    // never overwritten.
    const bool linked = ::link(temporary.c_str(), target.c_str()) == 0;
    std::error_code ec;
    // The temporary name is dropped whether or not the link worked; on success the target remains
    // as the file's only name.
    fs::remove(temporary, ec);
    if (!linked) {
        // A failed link with the target present means another writer got there first.
        if (fs::exists(target, ec)) return Outcome::Kept;
        why = "cannot be written";
        return Outcome::Failed;
    }
    return Outcome::Imported;
}

void count(MapImportResult& result, Outcome outcome, const std::string& where, const std::string& why) {
    switch (outcome) {
        case Outcome::Imported:
            ++result.imported;
            break;
        case Outcome::Kept:
            ++result.kept;
            break;
        case Outcome::Failed:
            ++result.failed;
            result.messages.push_back(where + ": " + why);
            break;
    }
}

std::optional<std::string> readFile(const fs::path& file, std::size_t limit) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // The size is checked before reading, so an oversized file is never loaded; a size that cannot
    // be read also gives nullopt.
    if (ec || size > limit) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!in && !in.eof()) return std::nullopt;
    return bytes.str();
}

}  // namespace

std::optional<std::string> PreviewMapName(const std::string& storedPath) {
    const std::vector<std::string> parts = splitPath(storedPath);
    if (parts.size() < 3) return std::nullopt;
    const std::string& file = parts.back();
    const std::string& folder = parts[parts.size() - 2];
    // Below a "maps" folder, at any depth ("data\\maps\\official\\NAME\\...").
    if (std::none_of(parts.begin(), parts.end() - 2, [](const std::string& p) { return text::iequals(p, "maps"); })) {
        return std::nullopt;
    }
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos || !isPicture(text::toLower(file.substr(dot)))) return std::nullopt;
    const std::string stem = file.substr(0, dot);
    // Example: data\maps\official\Rivers\rivers_art.tga splits into five parts and has "maps"
    // before the last two. Its extension is a picture extension, and its stem "rivers_art" equals
    // "Rivers_art" without regard to case, so the result is "Rivers" in the folder's own spelling.
    if (text::iequals(stem, folder) || text::iequals(stem, folder + "_art")) return folder;
    return std::nullopt;
}

MapPreviewSources FindMapPreviewSources(const fs::path& installFolder, const fs::path& replayFolder) {
    MapPreviewSources sources;
    std::error_code ec;
    if (!installFolder.empty() && fs::is_directory(installFolder, ec)) {
        fs::recursive_directory_iterator it(installFolder, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // Entries at depth 2 are listed but not entered, so archives are found in the install
            // folder, its subfolders and their subfolders.
            if (it.depth() >= 2) it.disable_recursion_pending();
            if (it->is_regular_file(ec) && text::iequals(it->path().extension().string(), ".big")) {
                sources.archives.push_back(it->path());
            }
        }
        std::sort(sources.archives.begin(), sources.archives.end());
    }
    if (!replayFolder.empty()) {
        fs::path folder = replayFolder;
        // A trailing separator leaves no file name: "Data/Replays/" becomes "Data/Replays", so the
        // Maps folder is sought in "Data".
        if (!folder.has_filename()) folder = folder.parent_path();
        if (auto maps = childNamed(folder.parent_path(), "Maps"); maps && fs::is_directory(*maps, ec)) {
            sources.mapFolders.push_back(*maps);
        }
    }
    return sources;
}

MapImportResult ImportMapPreviews(const MapPreviewSources& sources, const fs::path& destination, WorkControl& work) {
    MapImportResult result;
    std::error_code ec;
    // Without the destination nothing is imported, and the only result is this message.
    fs::create_directories(destination, ec);
    if (ec) {
        result.messages.push_back(destination.string() + ": cannot be created");
        return result;
    }
    const std::size_t total = sources.archives.size() + sources.mapFolders.size();
    std::size_t done = 0;
    // The players' own maps first: a map they made or changed wins over the
    // game's copy of the same name.
    for (const fs::path& folder : sources.mapFolders) {
        if (work.cancelled()) {
            result.stopped = true;
            return result;
        }
        work.progress(done++, total, folder.string());
        std::vector<fs::path> maps;
        for (const auto& e : fs::directory_iterator(folder, fs::directory_options::skip_permission_denied, ec)) {
            if (e.is_directory(ec)) maps.push_back(e.path());
        }
        std::sort(maps.begin(), maps.end());
        for (const fs::path& map : maps) {
            const std::string name = map.filename().string();
            std::vector<fs::path> pictures;
            for (const auto& e : fs::directory_iterator(map, ec)) {
                if (!e.is_regular_file(ec)) continue;
                // A made-up stored path lets loose files pass the same rule as archive entries: a
                // picture extension and a stem equal to the folder name, alone or with "_art".
                if (PreviewMapName("maps/" + name + "/" + e.path().filename().string())) pictures.push_back(e.path());
            }
            if (pictures.empty()) continue;
            // The first picture by path wins: "Rivers.png" sorts before "Rivers_art.tga" because
            // '.' precedes '_'.
            std::sort(pictures.begin(), pictures.end());
            std::string why;
            const auto bytes = readFile(pictures.front(), kMaxPreviewBytes);
            if (!bytes) {
                count(result, Outcome::Failed, pictures.front().string(), "cannot be read");
                continue;
            }
            count(result, writePreview(destination, name, *bytes, why), pictures.front().string(), why);
        }
    }
    for (const fs::path& file : sources.archives) {
        if (work.cancelled()) {
            result.stopped = true;
            return result;
        }
        work.progress(done++, total, file.string());
        BigArchive::Opened opened = BigArchive::Open(file);
        if (!opened.archive) {
            // An archive that cannot be opened is reported, and the next one is tried.
            result.messages.push_back(file.string() + ": " + opened.error + ", skipped");
            continue;
        }
        for (const std::string& name : opened.archive->damaged()) {
            result.messages.push_back(file.string() + ": " + name + " lies beyond the archive's end, skipped");
        }
        // Each map is handled once per archive, by its first entry in the archive's order, with
        // names compared in lower case.
        std::set<std::string> seen;
        for (const BigEntry& entry : opened.archive->entries()) {
            const auto map = PreviewMapName(entry.name);
            if (!map || !seen.insert(text::toLower(*map)).second) continue;
            if (work.cancelled()) {
                result.stopped = true;
                return result;
            }
            // This is checked before reading, so an existing preview costs no archive read; maps
            // already written from an earlier source land here too.
            if (FindMapPreview(destination, *map)) {
                ++result.kept;
                continue;
            }
            const auto bytes = opened.archive->read(entry, kMaxPreviewBytes);
            const std::string where = file.string() + ": " + entry.name;
            if (!bytes) {
                // The entry's stated size tells an over-limit entry apart from an unreadable one.
                count(result, Outcome::Failed, where, entry.size > kMaxPreviewBytes ? "too large" : "cannot be read");
                continue;
            }
            std::string why;
            count(result, writePreview(destination, *map, *bytes, why), where, why);
        }
    }
    work.progress(total, total, {});
    return result;
}

std::vector<GameMapImport> ImportGamesMapPreviews(const GameCatalogue& games, const std::vector<int>& which,
                                                  const platform::WindowsPaths& paths, const fs::path& mapsRoot,
                                                  WorkControl& work) {
    std::vector<GameMapImport> out;
    // An empty Windows path stays empty rather than being expanded and converted.
    auto native = [&](const std::string& windowsPath) {
        return windowsPath.empty() ? fs::path() : paths.nativePath(paths.expandEnvironment(windowsPath));
    };
    for (int g : which) {
        if (work.cancelled()) break;
        const GameClass& game = games[g];
        GameMapImport one;
        one.game = g;
        // Only Sage-reader games are searched; the others are still listed, with pictures false.
        one.pictures = game.Reader == ReaderKind::Sage;
        if (one.pictures) {
            fs::path install = native(game.InstallPath);
            std::error_code ec;
            // The install row names the game's program; its folder holds the archives.
            if (!install.empty() && !fs::is_directory(install, ec)) install = install.parent_path();
            const MapPreviewSources sources = FindMapPreviewSources(install, native(game.ReplayFolder));
            // A game with no archives and no Maps folder is reported as not found and imports
            // nothing.
            one.found = !sources.archives.empty() || !sources.mapFolders.empty();
            if (one.found) {
                one.result = ImportMapPreviews(sources, mapsRoot / MapPreviewFolder(games, g), work);
            }
        }
        out.push_back(std::move(one));
        // A cancelled game's partial result stays in the list before the loop stops.
        if (out.back().result.stopped) break;
    }
    return out;
}

}  // namespace vx
