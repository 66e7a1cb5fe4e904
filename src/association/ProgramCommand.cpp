/*
 * Turns command text and command-line arguments into commands for the running program.
 * TakeCommandArguments picks one command out of the arguments: a --verb turned into command text
 * by ForVerb, raw --dde text, or a bare file argument as judged by IsReplayArgument. It also marks
 * whether that command is whole. Parse then reads such text into a kind and an argument, and
 * CheckCommandFile tests the argument's file with stat; no state is kept between calls.
 */
#include "association/ProgramCommand.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>

#include "core/Text.h"

namespace vx {

ProgramCommand ProgramCommand::Parse(const std::string& text, bool whole) {
    // Only a command that is not whole is cut at its first CR or LF, so a --dde text of several
    // lines counts by its first line alone.
    const std::string line = whole ? text : text.substr(0, text.find_first_of("\r\n"));
    ProgramCommand c;
    if (line == "KOVT") {
        c.kind = Kind::Kovt;
        return c;
    }
    const std::size_t open = line.find('(');
    // An empty line has no "(", so back() is never reached on it; only the last character is
    // checked, so "Open(a)b)" passes with the argument "a)b".
    if (open == std::string::npos || line.back() != ')') {
        c.ignoredBecause = line.empty() ? "the command is empty" : "a command is NAME(ARGUMENT) or KOVT";
        return c;
    }
    const std::string name = line.substr(0, open);
    // The argument is everything between the first "(" and the final ")": for "Open(/a/b.rep)"
    // open is 4 and the size 14, so 8 characters from index 5 give "/a/b.rep".
    c.argument = line.substr(open + 1, line.size() - open - 2);
    if (name == "Open") {
        c.kind = Kind::Locate;
    } else if (name == "Rename") {
        c.kind = Kind::AutoRename;
    } else if (name == "CopyRepAndLaunchGame") {
        c.kind = Kind::CopyAndLaunch;
    } else if (name == "Close") {
        c.kind = Kind::Close;
    } else {
        // An unknown name keeps no argument and is quoted as text::leftChars gives it for 40, with
        // "..." added when that is shorter than the name.
        c.argument.clear();
        const std::string shown = text::leftChars(name, 40);
        c.ignoredBecause = "unknown command \"" + shown + (shown.size() < name.size() ? "...\"" : "\"");
    }
    return c;
}

std::optional<std::string> ProgramCommand::ForVerb(const std::string& verb, const std::string& file) {
    // Verb and command names cross here: the verb Open sends CopyRepAndLaunchGame, while the verb
    // Locate sends the command named Open.
    if (verb == "Open") return "CopyRepAndLaunchGame(" + file + ")";
    if (verb == "Locate") return "Open(" + file + ")";
    if (verb == "AutoRename") return "Rename(" + file + ")";
    return std::nullopt;
}

CommandArguments TakeCommandArguments(const std::vector<std::string>& args, const std::string& workingFolder) {
    CommandArguments out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--verb") {
            // Both a verb and a file must follow "--verb"; with fewer, the scan stops at once with
            // error set.
            if (i + 2 >= args.size()) {
                out.error = "--verb needs a verb and a file";
                return out;
            }
            std::filesystem::path file = args[i + 2];
            // The running copy has a working folder of its own.
            if (!file.empty() && file.is_relative() && !workingFolder.empty()) {
                file = (std::filesystem::path(workingFolder) / file).lexically_normal();
            }
            // A later --verb or --dde replaces an earlier command, while a bare file argument is
            // taken only while no command is set.
            out.command = ProgramCommand::ForVerb(args[i + 1], file.string());
            if (!out.command) {
                out.error = "unknown verb '" + args[i + 1] + "'";
                return out;
            }
            out.whole = true;
            i += 2;
        } else if (args[i] == "--dde") {
            if (i + 1 >= args.size()) {
                out.error = "--dde needs a command";
                return out;
            }
            // DDE text goes to Parse as not whole, so only its first line counts.
            out.command = args[++i];
            out.whole = false;
        } else if (args[i] == "--home" && i + 1 < args.size()) {
            out.rest.push_back(args[i]);
            out.rest.push_back(args[++i]);
        } else if (!out.command && IsReplayArgument(args[i])) {
            // "vantrix FILE" (the launcher's "%f"): the file is shown.
            std::filesystem::path file = args[i];
            if (file.is_relative() && !workingFolder.empty()) {
                file = (std::filesystem::path(workingFolder) / file).lexically_normal();
            }
            out.command = ProgramCommand::ForVerb("Locate", file.string());
            out.whole = true;
        } else {
            out.rest.push_back(args[i]);
        }
    }
    return out;
}

bool IsReplayArgument(const std::string& arg) {
    // The start-up switches, and "/fast" that the association writes.
    static constexpr const char* kSwitches[] = {"/minimized", "/nosplash", "/debug",   "/nodb", "/noplugins",
                                                "/dominos",   "/wintheme", "/KOVT",    "/fast"};
    // Switches match exactly, with case counted, after text::trim; a file argument keeps its
    // untrimmed spelling.
    if (arg.empty() || arg.rfind("--", 0) == 0) return false;
    const std::string trimmed = text::trim(arg);
    for (const char* s : kSwitches) {
        if (trimmed == s) return false;
    }
    return true;
}

std::string CheckCommandFile(const std::string& path) {
    if (path.empty() || path.front() != '/') return "not an absolute path";
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file passes; any failure reports the
    // text for errno, for example for a missing file.
    if (::stat(path.c_str(), &st) != 0) return std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    return {};
}

}  // namespace vx
