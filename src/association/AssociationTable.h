#pragma once

#include <string>
#include <vector>

namespace vx {

class GameCatalogue;
namespace platform {
class Registry;
}

// What decides the verbs: the program, the double-click action and the
// start-up switches the verbs pass.
struct AssociationInputs {
    std::string programPath;    // the program's full path
    std::string programFolder;  // with a trailing separator (the icon lives there)
    int defOp = 1;              // double-click action: 0 nothing, 1 launch, 2 launch with parameters
    bool fast = true;           // "Load Databases after the game has loaded (fast program Startup)"
    bool startMinimizedInAutorename = false;
};

// One verb of a replay file type.
struct AssociationVerb {
    std::string name;     // "Open", "Locate", "AutoRename"
    std::string caption;  // "Open Replay in a corresponding game", ...
    std::string program;  // the program's full path
    std::string command;  // program path and its switches
    std::string ddeexec;  // the command sent to the running program, "%1" the file
    std::vector<std::string> switches;  // the program's switches of the command
};

// One replay file type: an extension, its class and MIME type, the games
// that use it and the verbs it has now.
struct AssociationClass {
    std::string extension;  // ".rep"
    std::string className;  // "VantrixAssociation(rep)"
    std::string mimeType;   // "application/x-vantrix-rep"
    std::string description;  // what such a file is, from its games' titles
    std::vector<int> games;
    std::vector<AssociationVerb> verbs;
    bool written = true;  // false for C&C3, whose replays only get a type

    bool hasVerb(const std::string& name) const;
    // "Open" when the class has it, else "Locate".
    std::string defaultVerb() const;
};

// The file types of the games in catalogue order of their first game. Open
// is there exactly when some game of the class qualifies now (action not 0,
// an install path, not Supreme Commander); a class never keeps an Open of an
// earlier write.
std::vector<AssociationClass> BuildAssociationTable(const GameCatalogue& games, const AssociationInputs& in);

// The registry layout of the written classes under HKEY_CLASSES_ROOT, in one
// batch; each class replaces what an earlier write left. False when the store
// failed; keys that fail are listed in failed.
bool WriteAssociationRegistry(platform::Registry& registry, const std::vector<AssociationClass>& table,
                              const std::string& iconPath, std::vector<std::string>* failed = nullptr);
// Removes the extension and class keys of every game, C&C3 included.
bool ClearAssociationRegistry(platform::Registry& registry, const GameCatalogue& games);
// Whether the registry holds exactly the written layout of a class.
bool AssociationRegistered(const platform::Registry& registry, const AssociationClass& c, const std::string& iconPath);

}  // namespace vx
