#pragma once

// Helpers for running the main program inside a Qt Test.
#include <QStringList>

#include <filesystem>
#include <map>
#include <optional>
#include <memory>

#include "app/AppController.h"
#include "app/AppServices.h"
#include "app/MainWindow.h"
#include "platform/Trash.h"
#include "settings/ProgramFolder.h"
#include "support/TempDir.h"
#include "uikit/UserMessages.h"

namespace vx {

class RecordingMessages final : public UserMessages {
public:
    QStringList shown;
    void information(const QString& text) override { shown << text; }
    void warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    void error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool question(const QString& text) override {
        shown << QStringLiteral("question: ") + text;
        return true;
    }
    Answer askYesNoCancel(const QString& text, bool) override {
        shown << QStringLiteral("ask: ") + text;
        return answers.isEmpty() ? Answer::Cancel : answers.takeFirst();
    }
    std::optional<QString> askText(const QString& title, const QString& prompt) override {
        shown << QStringLiteral("input: ") + title + QStringLiteral(" / ") + prompt;
        return texts.isEmpty() ? std::nullopt : std::optional<QString>(texts.takeFirst());
    }
    QString chooseFolder(const QString& title, const QString&) override {
        shown << QStringLiteral("folder: ") + title;
        return folders.isEmpty() ? QString() : folders.takeFirst();
    }
    QList<Answer> answers;
    QList<QString> texts;
    QList<QString> folders;
};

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
        window = std::make_unique<MainWindow>(services);
        controller = new AppController(services, *window);
    }

    std::map<std::string, std::string> m_env;
    RecordingMessages messages;
    RecordingTrash trash;
    AppServices services;
    std::unique_ptr<MainWindow> window;
    AppController* controller = nullptr;
};

}  // namespace vx
