// hoverly-tip: the file manager's side of Vantrix's replay tips. Prints a
// replay's tip, the community address to post it at (or opens it), or draws
// its thumbnail for a freedesktop thumbnailer.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

#include "infotip/InfoTip.h"
#include "infotip/hoverly.h"
#include "infotip/ui/ReplayThumbnail.h"
#include "replays/match/ReadMatch.h"
#include "platform/InstallLayout.h"
#include "platform/MemoryRegistry.h"
#include "platform/linux/LinuxPlatform.h"
#include "replays/GameCatalogue.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "settings/ProgramFiles.h"
#include "settings/ProgramFolder.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"

// The process environment, passed to posix_spawnp so that xdg-open inherits this program's
// environment.
extern char** environ;

namespace {

constexpr const char* kUsage =
    "usage: hoverly-tip [--raw] FILE\n"
    "       hoverly-tip --post-url [--site URL] FILE\n"
    "       hoverly-tip --post [--site URL] FILE\n"
    "       hoverly-tip --thumbnail SIZE FILE OUTPUT.png\n"
    "       (each may start with --home DIR: the program folder to use)\n";

// The program folder's community address, as Vantrix keeps it.
std::string configuredSite(const std::optional<std::filesystem::path>& home) {
    // Chooses the program folder from --home, the environment and the executable's folder, then
    // reads the community setting from that folder's options file.
    const auto env = vx::platform::LinuxPlatform::processEnvironment;
    const std::filesystem::path folder =
        vx::ChooseProgramFolder(
            vx::GatherProgramFolderInputs(home, env, vx::platform::InstallLayout::OfRunningProgram().executableFolder()))
            .folder;
    const vx::Settings settings(folder / vx::files::kOptions, vx::WithTrailingSeparator(folder));
    return settings.get(vx::keys::WebCommunity);
}

int readableOr2(const std::string& file) {
    std::error_code ec;
    // A failure of the check itself also counts as missing, because the non-throwing exists
    // returns false. A file that exists but cannot be read fails later in the reader.
    if (!std::filesystem::exists(file, ec)) {
        std::cerr << "hoverly-tip: " << file << ": no such file\n";
        return 2;
    }
    return 0;
}

int tip(const std::string& file, bool raw) {
    // hoverly_open may return null; hoverly_tip then reports an error, which prints the read
    // failure below.
    hoverly_context* ctx = hoverly_open();
    char* text = nullptr;
    const int result = hoverly_tip(ctx, file.c_str(), &text);
    // Without --raw, the tip passes through TipWithLineFeeds and gets a final newline. With --raw,
    // the text prints exactly as the library gave it.
    if (result == HOVERLY_TIP) std::cout << (raw ? std::string(text) : vx::TipWithLineFeeds(text) + "\n");
    hoverly_free(text);
    hoverly_close(ctx);
    if (result == HOVERLY_ERROR) {
        std::cerr << "hoverly-tip: " << file << ": cannot be read\n";
        return 2;
    }
    // Exit codes: 0 when a tip was printed, 1 when the file is not a replay, and 2 on error.
    return result == HOVERLY_TIP ? 0 : 1;
}

int post(const std::string& file, std::optional<std::string> site, bool open,
         const std::optional<std::filesystem::path>& home) {
    // An explicit --site wins over the configured one. Either one, if empty (as with "--site="),
    // exits with 3 before any read.
    if (!site) site = configuredSite(home);
    if (site->empty()) {
        std::cerr << "hoverly-tip: no community site configured\n";
        return 3;
    }
    hoverly_context* ctx = hoverly_open();
    char* url = nullptr;
    const int result = hoverly_post_page(ctx, file.c_str(), site->c_str(), &url);
    // The address is copied before hoverly_free releases its buffer.
    const std::string address = url != nullptr ? url : "";
    hoverly_free(url);
    hoverly_close(ctx);
    if (result == HOVERLY_ERROR) {
        std::cerr << "hoverly-tip: " << file << ": cannot be read\n";
        return 2;
    }
    // Not a replay: exits with 1 and prints nothing.
    if (result != HOVERLY_TIP) return 1;
    if (!open) {
        std::cout << address << '\n';
        return 0;
    }
    // The desktop's opener gets the address as one argument, never through a shell.
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        std::cerr << "hoverly-tip: cannot start xdg-open to open " << address << '\n';
        return 2;
    }
    int status = 0;
    // Waits for xdg-open itself. Its exit status 0 maps to 0, and anything else, including death
    // by a signal, maps to 2.
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 2;
}

int thumbnail(char* argv0, const std::string& sizeText, const std::string& file, const std::string& output) {
    int size = 0;
    try {
        // A size that is not a number prints the usage. stoi accepts leading digits, so "128px"
        // gives 128.
        size = std::stoi(sizeText);
    } catch (...) {
        std::cerr << kUsage;
        return 2;
    }
    const vx::GameCatalogue games = vx::BuildGameCatalogue(vx::platform::MemoryRegistry());
    vx::ReplayContext ctx(games);
    const vx::ReplayRead read = vx::ReadReplay(ctx, file, vx::kBuildGameType);
    // Not a replay exits with 1 and any other read failure with 2, both before a Qt object exists.
    if (!read.valid()) return read.result.status == vx::ReadStatus::NotAReplay ? 1 : 2;
    // Pictures need no screen.
    static char platform[] = "-platform";
    static char offscreen[] = "offscreen";
    // Builds an argv as if run with "-platform offscreen". The strings are static, and count
    // outlives app, because QGuiApplication keeps its argc and argv for its whole lifetime.
    std::vector<char*> args = {argv0, platform, offscreen, nullptr};
    int count = 3;
    QGuiApplication app(count, args.data());
    // The winning side wears a crown when the body proves one.
    const vx::MatchFacts facts = vx::ReadMatchFile(file, read.summary);
    const QImage image = vx::DrawReplayThumbnail(read, games, size, facts.Winners);
    if (!image.save(QString::fromStdString(output), "PNG")) {
        std::cerr << "hoverly-tip: cannot write " << output << '\n';
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The file manager's entries name the program folder first when it is
    // not the default one.
    std::vector<std::string> args(argv + 1, argv + argc);
    std::optional<std::filesystem::path> home;
    // --home is recognised only as the very first argument, together with its value.
    if (args.size() >= 2 && args[0] == "--home") {
        home = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    bool raw = false;
    bool postUrl = false;
    bool postOpen = false;
    std::optional<std::string> site;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--thumbnail") {
            // --thumbnail must come first, with exactly SIZE, FILE and OUTPUT after it, as in
            // "--thumbnail 128 a.rep out.png", so no other option can be mixed with it.
            if (args.size() != 4 || i != 0) {
                std::cerr << kUsage;
                return 2;
            }
            // Only FILE is checked; OUTPUT is created when the image is saved.
            if (const int missing = readableOr2(args[2])) return missing;
            return thumbnail(argv[0], args[1], args[2], args[3]);
        }
        if (a == "--raw") {
            raw = true;
        } else if (a == "--post-url") {
            postUrl = true;
        } else if (a == "--post") {
            postOpen = true;
        } else if (a == "--site" && i + 1 < args.size()) {
            site = args[++i];
        } else if (a.rfind("--site=", 0) == 0) {
            site = a.substr(7);
        } else if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            std::cerr << "hoverly-tip: unknown option '" << a << "'\n" << kUsage;
            return 2;
        } else {
            files.push_back(a);
        }
    }
    // Requires exactly one file, at most one of --post-url and --post, no --raw with either of
    // them, and --site only alongside one of them. For example, "--raw --post a.rep" prints the
    // usage and exits with 2.
    if (files.size() != 1 || (postUrl && postOpen) || (raw && (postUrl || postOpen)) ||
        (site && !postUrl && !postOpen)) {
        std::cerr << kUsage;
        return 2;
    }
    if (const int missing = readableOr2(files[0])) return missing;
    if (postUrl || postOpen) return post(files[0], site, postOpen, home);
    return tip(files[0], raw);
}
