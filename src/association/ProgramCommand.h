#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vx {

// A command for the running program, as the file manager's verbs and
// "vantrix --dde" send them: "Open(path)", "Rename(path)",
// "CopyRepAndLaunchGame(path)" or the whole line "KOVT"; and "Close(folder)",
// which the updater sends so that the program of that program folder ends
// before its files are replaced.
struct ProgramCommand {
    enum class Kind { None, Locate, AutoRename, CopyAndLaunch, Kovt, Close };
    Kind kind = Kind::None;
    std::string argument;  // the replay path (the program folder for Close)
    std::string ignoredBecause;  // for Kind::None: which rule refused the text

    // The first line of text read by the command language: the name before the
    // first "(" (case counts), the argument after it up to the closing ")" —
    // a command that does not end with ")" is none. A whole command (one a
    // verb made for a file) is read as it stands, so a file name may hold
    // any byte, line breaks included.
    static ProgramCommand Parse(const std::string& text, bool whole = false);
    // The command a file-manager verb sends for a file ("Open", "Locate", "AutoRename").
    static std::optional<std::string> ForVerb(const std::string& verb, const std::string& file);
};

// "vantrix --verb VERB FILE" and "vantrix --dde TEXT": the command they ask
// for, taken out of the arguments, so that what is left are the start-up
// switches (a file named "/KOVT" stays a file). error is set for a bad verb or
// a missing value.
struct CommandArguments {
    std::optional<std::string> command;
    bool whole = false;  // a verb's command, read as it stands (see ProgramCommand::Parse)
    std::vector<std::string> rest;
    std::string error;
};
// A relative FILE of "--verb" is made absolute against workingFolder. An
// argument that is neither a switch nor an option ("vantrix FILE", as the
// launcher starts it) asks for the file to be shown, as "--verb Locate FILE".
CommandArguments TakeCommandArguments(const std::vector<std::string>& args, const std::string& workingFolder = {});

// Whether a command-line argument names a file rather than a start-up switch.
bool IsReplayArgument(const std::string& arg);

// Why a command's file is refused: empty when it is an absolute path of an
// existing regular file.
std::string CheckCommandFile(const std::string& path);

}  // namespace vx
