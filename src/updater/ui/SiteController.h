#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QGroupBox;
class QMenu;
class QWidget;

namespace vx {

class Settings;
class UpdateSession;
class UserMessages;
class ProgramOptions;
namespace platform {
class HttpClient;
class Registry;
}

// What the program's site links need from the main program.
struct SiteControllerContext {
    Settings& settings;
    const ProgramOptions& prefs;
    platform::Registry& registry;
    UserMessages& messages;
    std::string programFolder;
    std::string version;
    QWidget* window = nullptr;  // parent of the page windows
    // The main window's message panel.
    std::function<void(const QString&)> setMessagePanel;
    // Opens an address in the desktop's browser (or mail program).
    std::function<void(const QString&)> openUrl;
    // Starts the updater program with its arguments; false when it did not start.
    std::function<bool(const QString& program, const QStringList& arguments)> startProgram;
    // The updater program of this installation (empty when it has none).
    QString updaterProgram;
    // The shipped HTML help's first page (empty when it is not there).
    QString helpFile;
};

// The program's ties to its site: the periodic update check with the usage
// report and the poll, the Update button, the Help menu and the Links group.
// Nothing is sent while no site is set, and only over https (plain http only
// to this machine).
class SiteController final : public QObject {
    Q_OBJECT

public:
    explicit SiteController(SiteControllerContext context, QObject* parent = nullptr);
    ~SiteController() override;

    // Runs once per start, after the databases loaded: at most every five hours.
    void periodicCheck();
    void sendUsageReport();
    // The "Update" button.
    void startUpdater();
    // The Help tool's menu, and the Links group's entries.
    void fillHelpMenu(QMenu* menu);
    void fillLinks(QGroupBox* links);
    void openNews();
    void openPoll();
    // The shipped HTML help, in a window of its own.
    void openHelp();
    QString site() const;
    // Where the shipped help is.
    void setHelpFile(QString file) { m_ctx.helpFile = std::move(file); }
    // Where the updater is and how it is started (the program's own by default).
    void setUpdaterLauncher(QString program, std::function<bool(const QString&, const QStringList&)> start) {
        m_ctx.updaterProgram = std::move(program);
        m_ctx.startProgram = std::move(start);
    }

signals:
    // The periodic check is over (whatever it found).
    void checkFinished();

private:
    void openPage(const QString& caption, const QString& address);
    // The site's address of a page; "" (and the reason said) without a site.
    QString pageAddress(std::string_view path);
    void showAbout();

    SiteControllerContext m_ctx;
    platform::HttpClient* m_report;
    UpdateSession* m_session = nullptr;
    class HelpWindow* m_help = nullptr;
    QPointer<QDialog> m_about;
};

}  // namespace vx
