/*
 * Writes, checks and removes a per-user desktop file association under the XDG data and config
 * folders. PlacesFrom resolves those folders and the tool search path from an environment lookup.
 * The content builders (mimePackage, desktopEntry, thumbnailer, serviceMenu, postScript,
 * editMimeApps) turn the association table into file text, so install can write it, installed can
 * compare it byte for byte with disk, and tests can check it. install and remove write through
 * writeAtomically, then refresh the desktop caches through runTool. packageInstalled decides
 * whether the per-user MIME package and thumbnailer are written or deleted.
 */
#include "association/DesktopIntegration.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/Text.h"

// Passed to posix_spawn so the cache tools inherit the program's whole environment.
extern char** environ;

namespace vx {

namespace fs = std::filesystem;

namespace {

// One desktop entry per verb. install, remove and installed walk all three, and editMimeApps
// clears a mimeapps.list value only when every entry in it is one of these verbs' file names.
constexpr const char* kVerbs[] = {"Open", "Locate", "AutoRename"};
// What the package installs system-wide.
constexpr const char* kPackageMimeFile = "vantrix.xml";
constexpr const char* kLauncher = "vantrix.desktop";
// The icons the package installs (the hicolor theme) and the generic one a
// desktop without them shows.
constexpr const char* kAppIcon = "vantrix";
constexpr const char* kGenericReplayIcon = "video-x-generic";

// A desktop-entry string value: its escapes, no quoting (TryExec is a path).
std::string desktopString(const std::string& value) {
    // Only backslash, newline, tab and carriage return are escaped; spaces stay, so the value is
    // read back as one whole field, and tryExecOf undoes exactly these escapes.
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// The path of the program an entry's TryExec names (its escapes undone).
std::string tryExecOf(const std::string& entry) {
    // The key is searched after a newline, so it must sit on a line after the first; desktopEntry
    // and thumbnailer put their header line first.
    const std::size_t at = entry.find("\nTryExec=");
    if (at == std::string::npos) return {};
    // 9 is the length of the newline plus "TryExec=".
    const std::size_t start = at + 9;
    // With no newline after the value, find gives npos, the count wraps, and substr takes the rest
    // of the entry.
    const std::string raw = entry.substr(start, entry.find('\n', start) - start);
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // An escaped n, t or r becomes its control character and any other escaped character
        // stands for itself, so two backslashes give one; a lone trailing backslash is kept.
        if (raw[i] == '\\' && i + 1 < raw.size()) {
            const char e = raw[++i];
            out.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
        } else {
            out.push_back(raw[i]);
        }
    }
    return out;
}

// A program counts as runnable only if stat succeeds, it is a regular file (stat follows links)
// and this process may execute it; an empty path never counts.
bool runnable(const std::string& program) {
    struct stat st {};
    return !program.empty() && ::stat(program.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(program.c_str(), X_OK) == 0;
}

std::string lower(const std::string& s) {
    return text::toLower(s);
}

// The lowercased verb inside a fixed prefix, which lets staleFiles find every entry by that prefix
// and editMimeApps recognise them in mimeapps.list.
std::string desktopFileName(const std::string& verb) {
    return "vantrix-" + lower(verb) + ".desktop";
}

// Each type is followed by ';' as the MimeType key expects; only classes that are written and have
// the verb take part.
std::string mimeTypesWith(const std::vector<AssociationClass>& table, const std::string& verb) {
    std::string out;
    for (const AssociationClass& c : table) {
        if (c.written && c.hasVerb(verb)) out += c.mimeType + ";";
    }
    return out;
}

// Every class's type, written or not, for the thumbnailer and the post action, which serve all
// types.
std::string allMimeTypes(const std::vector<AssociationClass>& table) {
    std::string out;
    for (const AssociationClass& c : table) out += c.mimeType + ";";
    return out;
}

// Writes a file completely under a temporary name, then renames it into place
// (through a link to the file the link points at, so the link stays).
bool writeAtomically(const fs::path& file, const std::string& content, std::string& reason, bool executable = false) {
    // A link is resolved to its final target so the rename replaces that file and the link
    // survives; if canonical fails, the link itself is replaced. The temporary name is hidden,
    // ends in .part and sits in the target's folder, so the rename stays on one file system; a
    // folder that cannot be made shows up as the write failure below.
    std::error_code ec;
    fs::path target = file;
    if (fs::is_symlink(file, ec)) {
        target = fs::canonical(file, ec);
        if (ec) target = file;
    }
    fs::create_directories(target.parent_path(), ec);
    const fs::path part = target.parent_path() / ("." + target.filename().string() + ".part");
    {
        // The stream closes at the end of this block, before the permission change and the rename
        // touch the file.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << content;
        out.flush();
        // The stream state catches a failed open as well as a short write; the partial file is
        // deleted so no .part is left behind.
        if (!out) {
            reason = "cannot write " + target.string();
            fs::remove(part, ec);
            return false;
        }
    }
    // Execute bits are added on top of the file's existing mode, for the post scripts.
    if (executable) fs::permissions(part, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                                    fs::perm_options::add, ec);
    // rename replaces an existing target in one step, so readers see either the old or the new
    // content.
    fs::rename(part, target, ec);
    if (ec) {
        reason = "cannot put " + target.string() + " in place: " + ec.message();
        fs::remove(part, ec);
        return false;
    }
    return true;
}

std::optional<std::string> readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Apostrophes pass unchanged; every attribute written here is in double quotes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// Three layers in order: '%' is doubled so it is not a field code; an argument that is empty or
// has a reserved character is wrapped in double quotes, with ", `, $ and backslash escaped inside;
// then the whole is escaped as a desktop-file string. For example, a b%c becomes "a b%%c", and
// C:\x becomes "C:\\x" after quoting and "C:\\\\x" in the file.
std::string DesktopExecArgument(const std::string& arg) {
    static const std::string reserved = " \t\n\"'\\><~|&;$*?#()`";
    const bool quote = arg.empty() || arg.find_first_of(reserved) != std::string::npos;
    std::string a;
    for (char c : arg) {
        if (c == '%') {
            a += "%%";  // a field code otherwise
        } else {
            a.push_back(c);
        }
    }
    if (quote) {
        std::string q = "\"";
        for (char c : a) {
            if (c == '"' || c == '`' || c == '$' || c == '\\') q.push_back('\\');
            q.push_back(c);
        }
        a = q + "\"";
    }
    // The value is a desktop-file string: its own escapes come on top.
    std::string out;
    for (char c : a) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

// A missing HOME falls back to '/', giving /.local/share and /.config. XDG_DATA_DIRS is split on
// ':' and only absolute parts are kept: "/opt/share::rel:/usr/share" gives /opt/share and
// /usr/share, while an unset, empty or all-relative value gives /usr/local/share and /usr/share.
DesktopIntegration::Places DesktopIntegration::PlacesFrom(const EnvLookup& env) {
    Places p;
    const fs::path home = env("HOME").value_or("/");
    auto absolute = [&](const char* name, const fs::path& fallback) {
        const auto v = env(name);
        // Only absolute values count, as the XDG rules say.
        return v && !v->empty() && fs::path(*v).is_absolute() ? fs::path(*v) : fallback;
    };
    p.dataHome = absolute("XDG_DATA_HOME", home / ".local" / "share");
    p.configHome = absolute("XDG_CONFIG_HOME", home / ".config");
    p.path = env("PATH").value_or("/usr/bin:/bin");
    const std::string dirs = env("XDG_DATA_DIRS").value_or("");
    std::size_t start = 0;
    // The <= bound lets the last part be read, even an empty one after a trailing colon; end + 1
    // then passes the size and ends the loop.
    while (start <= dirs.size()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path dir = dirs.substr(start, end - start);
        if (dir.is_absolute()) p.dataDirs.push_back(dir);
        start = end + 1;
    }
    if (p.dataDirs.empty()) p.dataDirs = {"/usr/local/share", "/usr/share"};
    return p;
}

DesktopIntegration::DesktopIntegration(Places places, std::string tipProgram, std::vector<std::string> homeArguments)
    : m_places(std::move(places)), m_tipProgram(std::move(tipProgram)), m_homeArguments(std::move(homeArguments)) {}

// True at the first system data folder holding both the MIME package and the launcher; one without
// the other in the same folder does not count, and errors read as absent.
bool DesktopIntegration::packageInstalled() const {
    std::error_code ec;
    for (const fs::path& dir : m_places.dataDirs) {
        if (fs::is_regular_file(dir / "mime" / "packages" / kPackageMimeFile, ec) &&
            fs::is_regular_file(dir / "applications" / kLauncher, ec)) {
            return true;
        }
    }
    return false;
}

// The program and each home argument are quoted here, but args are appended as given, so callers
// pass field codes such as %f raw and quote the rest themselves, as desktopEntry does with its
// switches.
std::string DesktopIntegration::execLine(const std::string& program, const std::vector<std::string>& args) const {
    std::string exec = DesktopExecArgument(program);
    for (const std::string& a : m_homeArguments) exec += " " + DesktopExecArgument(a);
    for (const std::string& a : args) exec += " " + a;
    return exec;
}

fs::path DesktopIntegration::mimePackageFile() const {
    return m_places.dataHome / "mime" / "packages" / "vantrix-replays.xml";
}

// A file is stale when a recognised line names an absolute program that does not exist. A relative
// name never marks a file, and a file that cannot be opened gives no lines and is not stale.
std::vector<fs::path> DesktopIntegration::staleFiles() const {
    std::vector<fs::path> files = postActionFiles();
    files.push_back(thumbnailerFile());
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(m_places.dataHome / "applications", ec)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("vantrix-", 0) == 0 && e.path().extension() == ".desktop") files.push_back(e.path());
    }
    std::vector<fs::path> stale;
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string line;
        bool gone = false;
        while (!gone && std::getline(in, line)) {
            // The program of an Exec or TryExec line, or of a script's own line.
            std::string program;
            std::string_view rest;
            // TryExec holds one whole value, so its escapes are undone and spaces kept; an escaped
            // s is also read as a space.
            if (line.rfind("TryExec=", 0) == 0) {
                // A whole value: the program alone, with the desktop's escapes.
                const std::string_view value = std::string_view(line).substr(8);
                for (std::size_t i = 0; i < value.size(); ++i) {
                    if (value[i] != '\\' || i + 1 == value.size()) {
                        program.push_back(value[i]);
                        continue;
                    }
                    const char e = value[++i];
                    program.push_back(e == 's' ? ' ' : e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e);
                }
            } else if (line.rfind("Exec=", 0) == 0) {
                rest = std::string_view(line).substr(5);
            } else if (line.rfind("exec ", 0) == 0) {
                rest = std::string_view(line).substr(5);
            }
            if (!program.empty()) {
                // Taken from the TryExec line.
            } else if (rest.empty()) {
                continue;
            } else if (rest.front() == '"' || rest.front() == '\'') {
                const std::size_t close = rest.find(rest.front(), 1);
                program = std::string(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            } else {
                // Unquoted, the program ends at the first space.
                program = std::string(rest.substr(0, rest.find(' ')));
            }
            // Only an absolute path can be checked without a PATH search; one missing program
            // marks the file and ends the loop.
            gone = !program.empty() && program.front() == '/' && !fs::exists(program, ec);
        }
        if (gone) stale.push_back(file);
    }
    return stale;
}

fs::path DesktopIntegration::desktopFile(const std::string& verb) const {
    return m_places.dataHome / "applications" / desktopFileName(verb);
}

fs::path DesktopIntegration::mimeAppsFile() const {
    return m_places.configHome / "mimeapps.list";
}

fs::path DesktopIntegration::thumbnailerFile() const {
    return m_places.dataHome / "thumbnailers" / "vantrix-replay.thumbnailer";
}

std::vector<fs::path> DesktopIntegration::postActionFiles() const {
    return {m_places.dataHome / "kio" / "servicemenus" / "vantrix-post-replay.desktop",
            m_places.dataHome / "nautilus" / "scripts" / "Post replay",
            m_places.dataHome / "nemo" / "scripts" / "Post replay"};
}

// One mime-type per class, written or not. The icon name is the type with '/' turned into '-', so
// video/x-foo gives video-x-foo; the glob is '*' plus the lowercased extension, matched without
// regard to case.
std::string DesktopIntegration::mimePackage(const std::vector<AssociationClass>& table) const {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
    for (const AssociationClass& c : table) {
        std::string icon = c.mimeType;
        std::replace(icon.begin(), icon.end(), '/', '-');
        out += "  <mime-type type=\"" + xmlEscape(c.mimeType) + "\">\n";
        out += "    <comment>" + xmlEscape(c.description) + "</comment>\n";
        out += "    <icon name=\"" + xmlEscape(icon) + "\"/>\n";
        out += "    <generic-icon name=\"" + std::string(kGenericReplayIcon) + "\"/>\n";
        out += "    <glob pattern=\"*" + xmlEscape(lower(c.extension)) + "\" case-sensitive=\"false\"/>\n";
        out += "  </mime-type>\n";
    }
    out += "</mime-info>\n";
    return out;
}

// When several classes have the verb, the last one's caption, program and switches win. No caption
// means no entry, and install then deletes the file. Switches are quoted, then --verb, the verb
// and %f follow raw, %f handing over one local file path; NoDisplay keeps the entry out of menus
// while it is still offered on its types.
std::string DesktopIntegration::desktopEntry(const std::vector<AssociationClass>& table, const std::string& verb) const {
    std::string caption;
    std::vector<std::string> args;
    std::string program;
    for (const AssociationClass& c : table) {
        for (const AssociationVerb& v : c.verbs) {
            if (v.name != verb) continue;
            caption = v.caption;
            program = v.program;
            args = v.switches;
        }
    }
    if (caption.empty()) return {};
    std::vector<std::string> exec;
    for (const std::string& s : args) exec.push_back(DesktopExecArgument(s));
    exec.insert(exec.end(), {"--verb", verb, "%f"});
    return "[Desktop Entry]\nType=Application\nName=" + caption + "\nTryExec=" + desktopString(program) +
           "\nExec=" + execLine(program, exec) + "\nIcon=" + kAppIcon +
           "\nNoDisplay=true\nTerminal=false\nMimeType=" + mimeTypesWith(table, verb) + "\n";
}

std::string DesktopIntegration::thumbnailer(const std::vector<AssociationClass>& table) const {
    // %s, %i and %o are the thumbnailer field codes for size, input and output, passed raw through
    // execLine.
    return "[Thumbnailer Entry]\nTryExec=" + desktopString(m_tipProgram) + "\nExec=" +
           execLine(m_tipProgram, {"--thumbnail", "%s", "%i", "%o"}) + "\nMimeType=" + allMimeTypes(table) + "\n";
}

std::string DesktopIntegration::serviceMenu(const std::vector<AssociationClass>& table) const {
    // An application entry with an action: what Dolphin and Konqueror offer
    // on the files of its types, in a form the desktop-entry rules accept.
    const std::string exec = execLine(m_tipProgram, {"--post", "%f"});
    // The same Exec serves the entry and its postReplay action, and MimeType lists every class so
    // the action is offered on all replay types.
    return "[Desktop Entry]\nType=Application\nName=Post replay\nComment=Posts the replay to the community site"
           "\nTryExec=" +
           desktopString(m_tipProgram) + "\nExec=" + exec + "\nIcon=" + kAppIcon +
           "\nNoDisplay=true\nX-KDE-ServiceTypes=KonqPopupMenu/Plugin\nMimeType=" + allMimeTypes(table) +
           "\nActions=postReplay;\n\n[Desktop Action postReplay]\nName=Post replay\nIcon=" + kAppIcon +
           "\nExec=" + exec + "\n";
}

std::string DesktopIntegration::postScript() const {
    // The selected file arrives as an argument and stays one: quoted, never evaluated.
    auto quoted = [](const std::string& text) {
        // Shell single quoting: each ' becomes '\'' (close, escaped quote, reopen), so it's
        // becomes 'it'\''s'.
        std::string out = "'";
        for (char c : text) {
            if (c == '\'') {
                out += "'\\''";
            } else {
                out.push_back(c);
            }
        }
        return out + "'";
    };
    // exec replaces the shell with the program, and staleFiles reads the program back from this
    // line; "$1" passes only the first selected file.
    std::string command = "exec " + quoted(m_tipProgram);
    for (const std::string& a : m_homeArguments) command += " " + quoted(a);
    return "#!/bin/sh\n# Vantrix: posts the selected replay to the community site.\n" + command + " --post \"$1\"\n";
}

std::string DesktopIntegration::editMimeApps(const std::string& current, const std::vector<AssociationClass>& table,
                                             bool set) {
    // The text is split into lines and rebuilt with a newline after each, so a last line without
    // one gains it.
    std::vector<std::string> lines;
    {
        std::istringstream in(current);
        std::string line;
        while (std::getline(in, line)) lines.push_back(line);
    }
    // A line of one of our types; when it names only our verb entries, it
    // is ours (set replaces every line of our types, clear only ours).
    auto ours = [&](const std::string& line) {
        // A line without '=' (a blank or a comment) is never ours; the key is compared trimmed.
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) return false;
        const std::string key = text::trim(std::string_view(line).substr(0, eq));
        if (!std::any_of(table.begin(), table.end(), [&](const AssociationClass& c) { return c.mimeType == key; })) {
            return false;
        }
        if (set) return true;
        std::string value = text::trim(std::string_view(line).substr(eq + 1));
        bool any = false;
        std::size_t start = 0;
        // Clearing needs every non-empty ';'-separated entry to be one of our verb files, and at
        // least one entry: a value naming only the Open entry goes, while one that also names
        // another application's entry stays whole.
        while (start < value.size()) {
            const std::size_t end = std::min(value.find(';', start), value.size());
            const std::string entry = text::trim(std::string_view(value).substr(start, end - start));
            if (!entry.empty()) {
                const bool mine = std::any_of(std::begin(kVerbs), std::end(kVerbs),
                                              [&](const char* verb) { return entry == desktopFileName(verb); });
                if (!mine) return false;
                any = true;
            }
            start = end + 1;
        }
        return any;
    };
    std::vector<std::string> out;
    std::string section;
    std::optional<std::size_t> defaultsAt;
    // Only lines inside [Default Applications] are filtered; other sections pass untouched.
    // defaultsAt marks the place just after the first such header.
    for (const std::string& line : lines) {
        const std::string t = text::trim(line);
        if (!t.empty() && t.front() == '[') {
            section = t;
            out.push_back(line);
            if (section == "[Default Applications]" && !defaultsAt) defaultsAt = out.size();
            continue;
        }
        if (section == "[Default Applications]" && ours(line)) continue;
        out.push_back(line);
    }
    if (set) {
        // Only written classes get a default, naming the entry of the class's default verb; the
        // block goes right after the first header, ahead of the lines that remain there.
        std::vector<std::string> add;
        for (const AssociationClass& c : table) {
            if (!c.written) continue;
            add.push_back(c.mimeType + "=" + desktopFileName(c.defaultVerb()) + ";");
        }
        // Without the section, one is appended, after a blank separator line unless the text is
        // empty or already ends in one.
        if (!defaultsAt) {
            if (!out.empty() && !text::trim(out.back()).empty()) out.push_back("");
            out.push_back("[Default Applications]");
            defaultsAt = out.size();
        }
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(*defaultsAt), add.begin(), add.end());
    }
    std::string text;
    for (const std::string& l : out) text += l + "\n";
    return text;
}

bool DesktopIntegration::runTool(const std::string& tool, const std::vector<std::string>& args, Outcome& out) const {
    // The tool is looked up on PATH and started with its arguments as they
    // are: no shell comes between.
    std::string found;
    // PATH is split on ':' as XDG_DATA_DIRS is; empty parts are skipped, and the first executable
    // match wins.
    std::size_t start = 0;
    while (start <= m_places.path.size()) {
        const std::size_t end = std::min(m_places.path.find(':', start), m_places.path.size());
        const std::string dir = m_places.path.substr(start, end - start);
        if (!dir.empty()) {
            const fs::path candidate = fs::path(dir) / tool;
            if (::access(candidate.c_str(), X_OK) == 0) {
                found = candidate.string();
                break;
            }
        }
        start = end + 1;
    }
    // false means only that the tool was not found; a tool that cannot start or fails still gives
    // true with the problem recorded in out.
    if (found.empty()) return false;
    std::vector<char*> argv;
    std::vector<std::string> all = {found};
    all.insert(all.end(), args.begin(), args.end());
    // argv points into all, which lives until after posix_spawn; data() gives writable,
    // null-terminated buffers.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output goes to /dev/null; standard error stays the program's own.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, hence strerror(rc).
    const int rc = posix_spawn(&pid, found.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        out.ok = false;
        out.problems.push_back(tool + " could not be started: " + std::strerror(rc));
        return true;
    }
    int status = 0;
    // The wait is retried while a signal interrupts it.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Death by a signal counts as failure as well as a non-zero exit.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        out.ok = false;
        out.problems.push_back(tool + " failed");
    }
    return true;
}

// A failing write is recorded and the rest still runs, so one Outcome lists every problem; errors
// removing redundant copies are ignored.
DesktopIntegration::Outcome DesktopIntegration::install(const std::vector<AssociationClass>& table) const {
    Outcome out;
    auto write = [&](const fs::path& file, const std::string& content, bool executable = false) {
        std::string reason;
        if (!writeAtomically(file, content, reason, executable)) {
            out.ok = false;
            out.problems.push_back(reason);
        }
    };
    const bool package = packageInstalled();
    std::error_code gone;
    if (package) {
        // The system has the types: a copy here would only shadow them.
        fs::remove(mimePackageFile(), gone);
    } else {
        write(mimePackageFile(), mimePackage(table));
    }
    // A verb no class has loses its old entry, so entries for verbs gone from the table are
    // cleaned up.
    for (const char* verb : kVerbs) {
        const std::string entry = desktopEntry(table, verb);
        std::error_code ec;
        if (entry.empty()) {
            fs::remove(desktopFile(verb), ec);
        } else {
            write(desktopFile(verb), entry);
        }
    }
    // A missing mimeapps.list is edited as empty, which creates it holding just the defaults
    // section.
    write(mimeAppsFile(), editMimeApps(readFile(mimeAppsFile()).value_or(""), table, true));
    if (!m_tipProgram.empty()) {
        if (package) {
            fs::remove(thumbnailerFile(), gone);
        } else {
            write(thumbnailerFile(), thumbnailer(table));
        }
        const auto actions = postActionFiles();
        // Indexes follow postActionFiles: the service menu, then the same script for two file
        // managers, made executable.
        write(actions[0], serviceMenu(table));
        write(actions[1], postScript(), true);
        write(actions[2], postScript(), true);
    }
    // The user's own MIME database needs rebuilding when a package was
    // written, or a stale copy taken away; with the system's types and none
    // here, there is nothing to rebuild.
    std::error_code ec;
    // Not finding update-mime-database is a problem, while a missing update-desktop-database below
    // is accepted silently.
    if ((!package || fs::is_directory(m_places.dataHome / "mime" / "packages", ec)) &&
        !runTool("update-mime-database", {(m_places.dataHome / "mime").string()}, out)) {
        out.ok = false;
        out.problems.push_back("update-mime-database was not found on PATH");
    }
    runTool("update-desktop-database", {(m_places.dataHome / "applications").string()}, out);
    return out;
}

// Every file install can write is deleted; a missing one is no error, since fs::remove reports
// none for an absent path. mimeapps.list is rewritten only when it exists and the edit changed it.
DesktopIntegration::Outcome DesktopIntegration::remove(const std::vector<AssociationClass>& table) const {
    Outcome out;
    std::error_code ec;
    std::vector<fs::path> files = {mimePackageFile(), thumbnailerFile()};
    for (const char* verb : kVerbs) files.push_back(desktopFile(verb));
    for (const fs::path& f : postActionFiles()) files.push_back(f);
    for (const fs::path& f : files) {
        fs::remove(f, ec);
        if (ec) {
            out.ok = false;
            out.problems.push_back("cannot remove " + f.string() + ": " + ec.message());
        }
    }
    if (const auto current = readFile(mimeAppsFile())) {
        std::string reason;
        const std::string edited = editMimeApps(*current, table, false);
        if (edited != *current && !writeAtomically(mimeAppsFile(), edited, reason)) {
            out.ok = false;
            out.problems.push_back(reason);
        }
    }
    // Here the tool runs whenever the user's mime folder exists, whether or not a package was
    // there.
    if (fs::is_directory(m_places.dataHome / "mime", ec) &&
        !runTool("update-mime-database", {(m_places.dataHome / "mime").string()}, out)) {
        out.ok = false;
        out.problems.push_back("update-mime-database was not found on PATH");
    }
    runTool("update-desktop-database", {(m_places.dataHome / "applications").string()}, out);
    return out;
}

bool DesktopIntegration::installed(const std::vector<AssociationClass>& table, const AssociationClass& c) const {
    // With the system package, any per-user MIME package means not installed, since install
    // deletes it; without it, the per-user file must equal mimePackage, and a missing file never
    // does. Classes that aren't written need only this; others also need each verb entry to match
    // exactly (or be absent when no class has the verb), a runnable TryExec, and the default line
    // as a whole line of mimeapps.list.
    if (packageInstalled() ? fs::exists(mimePackageFile()) : readFile(mimePackageFile()) != mimePackage(table)) {
        return false;
    }
    if (!c.written) return true;
    for (const char* verb : kVerbs) {
        const std::string entry = desktopEntry(table, verb);
        const auto onDisk = readFile(desktopFile(verb));
        if (entry.empty() ? onDisk.has_value() : onDisk != entry) return false;
        // An entry whose program has gone opens nothing.
        if (onDisk && !runnable(tryExecOf(*onDisk))) return false;
    }
    const auto apps = readFile(mimeAppsFile());
    const std::string line = c.mimeType + "=" + desktopFileName(c.defaultVerb()) + ";";
    return apps && apps->find("\n" + line + "\n") != std::string::npos;
}

}  // namespace vx
