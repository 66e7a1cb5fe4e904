#pragma once

// Helpers for running the main program inside a Qt Test.
#include <QStringList>
#include <QTest>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <memory>

#include "app/AppController.h"
#include "app/AppServices.h"
#include "app/EngineParts.h"
#include "app/PluginController.h"
#include "app/ReplayCommands.h"
#include "app/ToolWindows.h"
#include "app/MainWindow.h"
#include "platform/InstallLayout.h"
#include "platform/Trash.h"
#include "settings/ProgramFolder.h"
#include "support/TempDir.h"
#include "uikit/RecordingMessages.h"

namespace vx {

// A trash inside the test's own folder: what is trashed is moved there and
// recorded, never to the desktop's trash.
class RecordingTrash final : public platform::Trash {
public:
    explicit RecordingTrash(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    std::vector<std::filesystem::path> trashed;
    std::string failure;  // when set, every move fails with it

    std::string moveToTrash(const std::filesystem::path& path) override {
        if (!failure.empty()) return failure;
        std::error_code ec;
        std::filesystem::create_directories(m_folder, ec);
        std::filesystem::path target;
        for (int n = 0; target.empty() || std::filesystem::exists(target, ec); ++n) {
            target = m_folder / (std::to_string(n) + "-" + path.filename().string());
        }
        std::filesystem::rename(path, target, ec);
        if (ec) return ec.message();
        trashed.push_back(path);
        return {};
    }

private:
    std::filesystem::path m_folder;
};

// One program run in a temporary program folder, with an empty fake home.
class ProgramRun {
public:
    explicit ProgramRun(const test::TempDir& home, std::vector<std::string> args = {},
                        std::string version = "9.8.7")
        : m_env{{"HOME", (home.path() / "user").string()},
                {"XDG_CONFIG_HOME", (home.path() / "user" / ".config").string()},
                // The system's own data folders: none here, whatever this machine has installed.
                {"XDG_DATA_DIRS", (home.path() / "system-share").string()},
                {"WINEPREFIX", (home.path() / "no-wine").string()}},
          trash(home.path() / "trash"),
          services(WithTrailingSeparator(home.path() / "program"), StartupSwitches::parse(args),
                   std::move(version), [this](const std::string& n) -> std::optional<std::string> {
                       const auto it = m_env.find(n);
                       return it == m_env.end() ? std::nullopt
                                                : std::optional<std::string>(it->second);
                   }) {
        std::filesystem::create_directories(home.path() / "program");
        services.messages = &messages;
        services.trash = &trash;
        // An installation of its own: the programs the association names
        // (stand-ins that do nothing), no updater and no shipped data unless a
        // test puts them there.
        for (const char* program : {"vantrix", "hoverly-tip"}) {
            test::TempDir::writeTo(home.path() / "install/bin" / program, "#!/bin/sh\nexit 0\n");
            std::filesystem::permissions(home.path() / "install/bin" / program, std::filesystem::perms::owner_all);
        }
        services.layout = platform::InstallLayout(home.path() / "install/bin/vantrix", home.path() / "no-prefix");
        window = std::make_unique<MainWindow>(services);
        controller = new AppController(services, *window);
    }

    // Closes the window as the user does and lets the close run its course
    // (it waits for jobs and saves the databases in one); true once it is closed.
    bool closeFully() {
        window->close();
        for (int waited = 0; window->isVisible() && waited < 15000; waited += 10) QTest::qWait(10);
        return !window->isVisible();
    }

    std::map<std::string, std::string> m_env;
    RecordingMessages messages;
    RecordingTrash trash;
    AppServices services;
    std::unique_ptr<MainWindow> window;
    AppController* controller = nullptr;
};

// A program started in a temporary home whose Zero Hour replay folder is the
// home's "replays": not a first start, shown, its databases loaded. form4
// adds lines to the engine window's settings section; prepare runs on the
// program folder (its Options.ini written) before the program starts.
struct StartedProgram {
    explicit StartedProgram(std::vector<std::string> args = {}, const std::string& form4 = {},
                            const std::function<void(const std::filesystem::path&)>& prepare = {})
        : replays(home.path() / "replays"), m_run(start(home, replays, std::move(args), form4, prepare)), run(*m_run) {
        run.window->resize(1100, 700);
        run.window->show();
        QTRY_VERIFY(run.services.databases->loaded());
    }

    // Writes a file into the replay folder.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path file = replays / name;
        test::TempDir::writeTo(file, bytes);
        return file;
    }

    test::TempDir home;
    std::filesystem::path replays;

private:
    static std::unique_ptr<ProgramRun> start(const test::TempDir& home, const std::filesystem::path& replays,
                                             std::vector<std::string> args, const std::string& form4,
                                             const std::function<void(const std::filesystem::path&)>& prepare) {
        std::filesystem::create_directories(replays);
        test::TempDir::writeTo(home.path() / "program" / "Options.ini",
                               "[Statistics]\nINIVersion=9.8.7\n[Global]\nZHRepPath=" + replays.string() +
                                   "/\nZH_DatabaseInUse=1\n[Form4]\nRecheckInterval=1\n" + form4);
        if (prepare) prepare(home.path() / "program");
        return std::make_unique<ProgramRun>(home, std::move(args));
    }

    std::unique_ptr<ProgramRun> m_run;

public:
    ProgramRun& run;
};

}  // namespace vx
