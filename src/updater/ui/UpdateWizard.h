#pragma once

#include <QWidget>

#include <string>

#include "uikit/Job.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/ProcessRun.h"
#include "settings/ProgramFolder.h"
#include "updater/ui/UpdateSession.h"

class QLabel;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTableView;
class QTextBrowser;
class QTimer;

namespace vx {

class UpdateInstallPage;
class UpdateRowsModel;

class ProgramCloser;
class UserMessages;

// What the wizard works with besides its session.
struct UpdateWizardContext {
    UserMessages& messages;
    // Closes the running Vantrix of the program folder; false when it stays.
    // Runs in a job off the window's thread (it may take a while).
    std::function<bool()> closeVantrix;
    // Runs a setup to its end; called in a job off the window's thread.
    std::function<platform::ProcessResult(const std::string&, const std::vector<std::string>&,
                                          const std::filesystem::path&)>
        runSetup;
    int checkDelayMs = 2000;
};

// The Updater window: a four-page wizard that checks the site, shows what
// the update is about, downloads the files the user keeps checked and
// installs them.
class UpdateWizard final : public QWidget {
    Q_OBJECT

public:
    enum Page { Welcome = 0, Information, List, Install };

    UpdateWizard(UpdateSessionContext session, UpdateWizardContext context, QWidget* parent = nullptr);

    void checkUpdates();
    void startDownload();
    void cancelDownload();
    void installUpdates();
    int currentPage() const;
    // Whether an install runs (in a job).
    bool installing() const;
    // The list of offered files.
    UpdateRowsModel& rows() { return *m_rows; }

signals:
    // An install run is over (its status line says how it went).
    void installDone();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildWelcome();
    QWidget* buildInformation();
    QWidget* buildList();
    void fillGrid();
    void downloadRows(const std::vector<int>& rows);
    void downloadFinished(int downloaded, bool cancelled);
    void showPage(int page);

    UpdateWizardContext m_ctx;
    UpdateSession* m_session;
    bool m_shownOnce = false;
    int m_downloaded = 0;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_fader = nullptr;
    QTimer* m_faderTimer = nullptr;
    int m_faderLine = 0;
    QTimer* m_checkTimer = nullptr;
    QTextBrowser* m_intro = nullptr;
    QPushButton* m_check = nullptr;
    QPushButton* m_next0 = nullptr;
    QTextBrowser* m_description = nullptr;
    UpdateRowsModel* m_rows = nullptr;
    QTableView* m_grid = nullptr;
    // Closing Vantrix before the download (it may take a while).
    Job<bool>* m_closing = nullptr;
    QPushButton* m_download = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_next2 = nullptr;
    UpdateInstallPage* m_install = nullptr;
    QStatusBar* m_statusBar = nullptr;
};

// The updater's window program: reads where the installation is, shows the
// wizard and runs until it closes.
int RunUpdateWizard(const std::vector<std::string>& args, const EnvironmentLookup& env);

}  // namespace vx
