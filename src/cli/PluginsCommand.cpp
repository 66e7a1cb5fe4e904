/*
 * Runs each plug-in slot of a program folder in a forked child process, delivers the command-line
 * events to it and gathers one report per slot. RunPluginsCommand turns the arguments into an
 * ordered list of Event values, then calls runSlotIsolated for each slot kind. That call forks,
 * runs runSlot in the child and reads one JSON line back through a pipe. The parent rebuilds the
 * report with slotOfJson, advances the page counter so the next slot's pages follow, and copies
 * the collected messages to standard error. A slot that crashes, hangs or sends no readable report
 * becomes a Crashed report with a reason, and every report ends as a tab-separated line or a JSON
 * line.
 */
#include "cli/PluginsCommand.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <ctime>
#include <thread>
#include <iostream>
#include <algorithm>
#include <fcntl.h>

#include "cli/CliProgram.h"
#include "cli/SummaryFormat.h"
#include "core/Numbers.h"
#include "plugins/HotKeyMessage.h"
#include "plugins/PluginHost.h"
#include "settings/ProgramFiles.h"

namespace vx {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kUsage =
    "usage: vantrix-cli plugins [--home DIR] [--json] [--noplugins] [--start | --save PATH | --off | --hotkey WORD]...\n";

// One event of the command line, in the order given.
struct Event {
    // When hotKey is set only word matters; otherwise start, stop and path form one status change.
    // --start sets start, --off sets stop, and --save sets stop with a path.
    bool hotKey = false;
    bool start = false;
    bool stop = false;
    std::string path;
    int word = 0;
};

// Draws nothing: the host keeps the pages; messages are collected for the
// report, waits really wait.
class RecordingPageHost final : public PluginPageHost {
public:
    // Each entry is an object with Kind and Text; runSlot sends the list back to the parent, which
    // prints it.
    std::vector<json> messages;

    void pageAdded(int, const std::string&) override {}
    void descriptionSet(int, const std::string&) override {}
    void statusSet(int, const std::string&, std::uint32_t) override {}
    void tabCaptionSet(int, const std::string&) override {}
    void tabIconSet(int, int) override {}
    void pagesRemoved() override {}
    void message(int kind, const std::string& text) override { messages.push_back({{"Kind", kind}, {"Text", text}}); }
    // Every registration succeeds, so hotKeyIdOf can later find a word that a plug-in registered.
    bool grabHotKey(int, int) override { return true; }  // the command line presses them itself
};

// These keys must match the ones slotOfJson reads, because a slot's report crosses from the child
// to the parent in this form.
json pageJson(const PluginPage& p) {
    return {{"Caption", p.caption},       {"TabCaption", p.tabCaption}, {"Icon", p.icon},
            {"Description", p.description}, {"Status", p.status},       {"StatusColour", p.statusColour}};
}

json slotJson(const PluginSlotReport& r) {
    json pages = json::array();
    for (const PluginPage& p : r.pages) pages.push_back(pageJson(p));
    return {{"File", r.file},
            {"State", std::string(PluginStateWord(r.state))},
            {"Error", r.error},
            {"Index", r.index},
            {"Pages", pages}};
}

// The inverse of slotJson. Missing keys fall back to defaults (empty text, index -1, icon -1,
// colour 0), so even an empty object, as when a result has no Slot key, yields a report.
PluginSlotReport slotOfJson(const json& j) {
    PluginSlotReport r;
    r.file = j.value("File", "");
    r.state = PluginStateOfWord(j.value("State", ""));
    r.error = j.value("Error", "");
    r.index = j.value("Index", -1);
    for (const json& p : j.value("Pages", json::array())) {
        PluginPage page;
        page.caption = p.value("Caption", "");
        page.tabCaption = p.value("TabCaption", "");
        page.icon = p.value("Icon", -1);
        page.description = p.value("Description", "");
        page.status = p.value("Status", "");
        page.statusColour = p.value("StatusColour", 0u);
        r.pages.push_back(std::move(page));
    }
    return r;
}

// Loads one slot and delivers the events; runs in the child process.
json runSlot(const fs::path& pluginFolder, PluginKind kind, int firstPage, const std::vector<Event>& events,
             const std::vector<int>& engineWords) {
    RecordingPageHost pages;
    PlainPluginCalls calls;
    PluginHost host(pluginFolder, pages, calls);
    // Page numbers for this slot start at firstPage, so they follow the pages an earlier slot
    // added.
    host.startPagesAt(firstPage);
    host.loadSlot(kind);
    // Time stamp of hot-key messages. It counts only keys actually delivered: the first delivered
    // key carries 1, the next 2.
    std::uint32_t time = 0;
    for (const Event& e : events) {
        if (!e.hotKey) {
            host.statusChanged(e.start, e.stop, e.path);
            continue;
        }
        // The engine's own keys never reach a plug-in; a key no plug-in holds
        // brings no message.
        if (std::find(engineWords.begin(), engineWords.end(), e.word) != engineWords.end()) continue;
        // hotKeyIdOf gives an id only for a word some plug-in registered, so other words are
        // dropped without a message.
        if (const auto id = host.hotKeyIdOf(e.word)) host.hotKey(HotKeyMessageOf(*id, e.word, ++time));
    }
    host.unload();
    // The report is taken after unload. PageCount tells the parent where the next slot's page
    // numbers begin.
    return {{"Slot", slotJson(host.report(kind))}, {"PageCount", host.pageCount()}, {"Messages", pages.messages}};
}

std::string signalText(int signal) {
    const char* name = ::strsignal(signal);
    // strsignal's description is added in parentheses when the system has one, and left out when
    // it returns null.
    return "killed by signal " + std::to_string(signal) + (name != nullptr ? std::string(" (") + name + ")" : "");
}

// Runs one slot in a child process, so that a plug-in that crashes or hangs
// takes only its own slot down.
json runSlotIsolated(const fs::path& pluginFolder, PluginKind kind, int firstPage, const std::vector<Event>& events,
                     const std::vector<int>& engineWords, int timeoutSeconds) {
    PluginSlotReport crashed;
    crashed.file = PluginHost::fileName(kind);
    crashed.state = PluginState::Crashed;
    // Builds a Crashed report for this slot's file with the given reason. PageCount stays at
    // firstPage, so a failed slot adds no pages, and the message list is empty.
    const auto failed = [&](std::string why) {
        crashed.error = std::move(why);
        return json{{"Slot", slotJson(crashed)}, {"PageCount", firstPage}, {"Messages", json::array()}};
    };
    int fds[2];
    // Close-on-exec, so any program started through exec does not inherit the pipe ends.
    if (::pipe2(fds, O_CLOEXEC) != 0) return failed("cannot start a process for it");
    // Flushed before forking, so output still in the buffers is not inherited by the child and
    // written by both processes.
    std::cout.flush();
    std::cerr.flush();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return failed("cannot start a process for it");
    }
    // The child closes the read end, runs the slot and writes the whole result line. It leaves
    // with _exit, so none of the parent's destructors or exit handlers run in the child. Status 3
    // means runSlot threw and 4 means the pipe write failed; the parent reports both as a process
    // status.
    if (child == 0) {
        ::close(fds[0]);
        std::string result;
        try {
            result = JsonLine(runSlot(pluginFolder, kind, firstPage, events, engineWords));
        } catch (...) {
            ::_exit(3);
        }
        std::size_t done = 0;
        // write may accept fewer bytes than asked, so it loops until every byte is sent; EINTR
        // retries.
        while (done < result.size()) {
            const ssize_t n = ::write(fds[1], result.data() + done, result.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) ::_exit(4);
            done += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        // Waits at most one second per round and recomputes the time left each time, so the
        // deadline is checked at least once a second.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        char buffer[65536];
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // A read of 0 bytes is end of file: the child has closed its end. A read error also ends
        // the loop.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    // On timeout the child is killed first. waitpid then reaps it in every case, so no zombie is
    // left.
    if (timedOut) ::kill(child, SIGKILL);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // The timeout is checked first, because a child killed here would otherwise be reported as
    // killed by SIGKILL.
    if (timedOut) return failed("did not finish within " + std::to_string(timeoutSeconds) + " s");
    if (WIFSIGNALED(status)) return failed(signalText(WTERMSIG(status)));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return failed("its process ended with status " + std::to_string(WEXITSTATUS(status)));
    }
    // Parsing does not throw (allow_exceptions is false). Empty, truncated or non-object text from
    // a child that exited with 0 becomes "gave no report".
    json result = json::parse(text, nullptr, false);
    if (result.is_discarded() || !result.is_object()) return failed("its process gave no report");
    return result;
}

// A text field on one line: control characters written as escapes.
std::string oneLine(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out;
}

// Always six tab-separated fields: file, state word, index ("-" when negative), then caption,
// status and status colour of the first page only. A slot with no pages leaves the last three
// fields empty.
std::string slotLine(const PluginSlotReport& r) {
    std::string line = r.file + '\t' + std::string(PluginStateWord(r.state)) + '\t' +
                       (r.index >= 0 ? std::to_string(r.index) : "-") + '\t';
    if (r.pages.empty()) return line + "\t\t";
    const PluginPage& p = r.pages.front();
    return line + oneLine(p.caption) + '\t' + oneLine(p.status) + '\t' + std::to_string(p.statusColour);
}

// Loaded, Missing and Disabled count as fine. Every other state makes the exit status 1.
bool failedState(PluginState s) {
    return s != PluginState::Loaded && s != PluginState::Missing && s != PluginState::Disabled;
}

}  // namespace

int RunPluginsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const CliEnv& env) {
    std::optional<std::string> home;
    bool jsonOut = false;
    bool disabled = false;
    std::vector<Event> events;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that needs a value and has none after it falls through to the usage error.
        const bool hasValue = i + 1 < args.size();
        if (a == "--json") {
            jsonOut = true;
        } else if (a == "--noplugins") {
            disabled = true;
        } else if (a == "--start") {
            events.push_back({false, true, false, "", 0});
        } else if (a == "--off") {
            events.push_back({false, false, true, "", 0});
        } else if (a == "--save" && hasValue) {
            events.push_back({false, false, true, args[++i], 0});
        } else if (a == "--home" && hasValue) {
            home = args[++i];
        } else if (a == "--hotkey" && hasValue) {
            const auto word = numbers::parseInt(args[++i]);
            // Only words from 1 to 65535 are accepted.
            if (!word || *word <= 0 || *word > 65535) {
                err << "vantrix-cli plugins: '" << args[i] << "' is not a hot key word\n" << kUsage;
                return 2;
            }
            events.push_back({true, false, false, "", *word});
        } else {
            err << kUsage;
            return 2;
        }
    }

    const CliProgram program(CliProgramFolder(home, env));
    const fs::path pluginFolder = program.folder / files::kPlugins;
    // The program's own hot keys; runSlot never delivers them to a plug-in.
    const std::vector<int> engineWords = {program.prefs->hotKey, program.prefs->confirmSavingHotKey};
    // The per-slot timeout grows with the events: with 3 events each slot gets 60 + 45 = 105
    // seconds.
    const int timeout = 60 + 15 * static_cast<int>(events.size());

    std::vector<PluginSlotReport> slots;
    int pages = 0;
    // Slots run in this fixed order, Pellor then Dorrit, and each starts its pages where the
    // previous one ended.
    for (const PluginKind kind : {PluginKind::Pellor, PluginKind::Dorrit}) {
        // --noplugins reports Disabled without starting a process, and failedState does not count
        // that as a failure.
        if (disabled) {
            PluginSlotReport r;
            r.file = PluginHost::fileName(kind);
            r.state = PluginState::Disabled;
            slots.push_back(r);
            continue;
        }
        const json result = runSlotIsolated(pluginFolder, kind, pages, events, engineWords, timeout);
        slots.push_back(slotOfJson(result.value("Slot", json::object())));
        // The clamp stops the page count from going backwards or past kMaxPages, whatever the
        // child reports.
        pages = std::clamp(result.value("PageCount", pages), pages, PluginHost::kMaxPages);
        for (const json& m : result.value("Messages", json::array())) {
            // Kind is clamped, so a value below 0 prints as information and one above 2 as error.
            static const char* kinds[] = {"information", "warning", "error"};
            err << slots.back().file << ": " << kinds[std::clamp(m.value("Kind", 0), 0, 2)] << ": "
                << m.value("Text", "") << '\n';
        }
    }

    // Every slot is printed before the status is decided. In text mode a slot's error also goes to
    // standard error; in JSON mode it stays in the Error field.
    bool anyFailed = false;
    for (const PluginSlotReport& r : slots) {
        anyFailed = anyFailed || failedState(r.state);
        if (jsonOut) {
            out << JsonLine(slotJson(r)) << '\n';
        } else {
            out << slotLine(r) << '\n';
            if (!r.error.empty()) err << "vantrix-cli plugins: " << r.file << ": " << r.error << '\n';
        }
    }
    return anyFailed ? 1 : 0;
}

}  // namespace vx
