#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vx {

class GameCatalogue;
class WorkControl;
namespace platform {
class WindowsPaths;
}

// Where a game's map previews are found: the .big archives of its
// installation and the players' own maps folder.
struct MapPreviewSources {
    std::vector<std::filesystem::path> archives;
    std::vector<std::filesystem::path> mapFolders;
};

// The sources of a SAGE game: the .big archives in its installation folder
// and up to two folders below it, and the "Maps" folder beside its replay
// folder (the players' own maps). Either folder may be empty (not found).
MapPreviewSources FindMapPreviewSources(const std::filesystem::path& installFolder,
                                        const std::filesystem::path& replayFolder);

// The map a stored file is the preview of: for "...\maps\...\NAME\NAME.tga" or
// "...\maps\NAME\NAME_art.tga" (any case, "\" or "/"; TGA, PNG, JPEG or
// BMP) the NAME; nullopt for any other file.
std::optional<std::string> PreviewMapName(const std::string& storedPath);

struct MapImportResult {
    std::size_t imported = 0;  // previews written
    std::size_t kept = 0;      // maps that had a preview already (never replaced)
    std::size_t failed = 0;    // previews that could not be read or written
    std::vector<std::string> messages;  // damaged archives, unreadable pictures
    bool stopped = false;
};

// Fills destination (maps/<CODE>) with a NAME.png per map found in the
// sources; a map with a preview already there (any extension, any of the
// names a preview is looked up by) is left as it is. A damaged archive is
// skipped with a message; each picture is read alone, up to kMaxPreviewBytes.
MapImportResult ImportMapPreviews(const MapPreviewSources& sources, const std::filesystem::path& destination,
                                  WorkControl& work);

inline constexpr std::size_t kMaxPreviewBytes = 32u << 20;

// One game's import.
struct GameMapImport {
    int game = 0;
    bool pictures = true;  // whether the game stores its previews as pictures we read
    bool found = false;    // whether an installation or a maps folder was found
    MapImportResult result;
};

// Imports the previews of the games (catalogue indexes) into
// mapsRoot/<folder of the game>, from the installations and replay folders
// of the catalogue (Windows paths, made native through paths). Games whose
// previews are not pictures (the non-SAGE games) are listed with pictures
// false and nothing done.
std::vector<GameMapImport> ImportGamesMapPreviews(const GameCatalogue& games, const std::vector<int>& which,
                                                  const platform::WindowsPaths& paths,
                                                  const std::filesystem::path& mapsRoot, WorkControl& work);

}  // namespace vx
