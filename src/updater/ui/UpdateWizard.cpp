/*
 * Builds the updater window: a label on the left cycling hint lines, a stack of welcome,
 * information, list and install pages, and a status bar. The wizard owns an UpdateSession and
 * drives it. checkUpdates fills the grid from the session's answer. startDownload first closes the
 * main program in a Job and only then hands the checked rows to the session, whose per-row
 * callbacks write progress, saved paths and failures into UpdateRowsModel. When a run ends, the
 * install page follows shortly if at least one file arrived and nothing was cancelled;
 * installUpdates passes the model's saved paths to UpdateInstallPage.
 */
#include "updater/ui/UpdateWizard.h"

#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "uikit/IconFactory.h"
#include "uikit/Job.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "updater/ArchiveInstaller.h"
#include "updater/ProgramCloser.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdaterTexts.h"
#include "updater/ui/LocalBrowser.h"
#include "updater/ui/UpdateInstallPage.h"
#include "updater/ui/UpdateRowsModel.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "2.0";
// The fader moves to its next line every 10,000 ms, that is every 10 s.
constexpr int kFaderMs = 10'000;
// How long the list stays in view after a download before the install page.
constexpr int kPageDelayMs = 500;

// The lines the fader goes through beside the pages.
const char* const kFaderLines[] = {
    "Welcome to Vantrix Updater",
    "Updater asks the Vantrix site which updates exist for your version",
    "Read what an update brings, then choose the files to download",
    "Vantrix is closed before anything is installed",
    "Every archive is installed by its own setup",
};

// A push button with UTF-8 text and the given object name.
QPushButton* button(const char* text, const char* name) {
    return named(new QPushButton(QString::fromUtf8(text)), name);
}

}  // namespace

UpdateWizard::UpdateWizard(UpdateSessionContext session, UpdateWizardContext context, QWidget* parent)
    : QWidget(parent), m_ctx(std::move(context)), m_session(new UpdateSession(std::move(session), this)) {
    setObjectName(QStringLiteral("UpdaterForm"));
    setWindowTitle(QStringLiteral("Updater"));
    // A fixed size: title, minimise and close only (no maximise).
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(icons::application());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    m_fader = named(new QLabel(QString::fromLatin1(kFaderLines[0])), "TextFader");
    m_fader->setWordWrap(true);
    m_fader->setAlignment(Qt::AlignCenter);
    m_fader->setFixedWidth(130);
    m_fader->setFrameShape(QFrame::StyledPanel);
    m_fader->setStyleSheet(QStringLiteral(
        "QLabel#TextFader { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 palette(highlight), "
        "stop:1 palette(dark)); color: palette(highlighted-text); font-weight: bold; padding: 8px; }"));
    row->addWidget(m_fader);
    m_pages = named(new QStackedWidget, "PageControl");
    // The pages are added in the order of the Page enum (Welcome = 0, Information, List, Install),
    // because showPage passes enum values straight to the stack as indexes.
    m_pages->addWidget(buildWelcome());
    m_pages->addWidget(buildInformation());
    m_pages->addWidget(buildList());
    m_install = new UpdateInstallPage(m_ctx.messages);
    // The install page reports through signals; a failure goes to the status bar, and its finish
    // closes the window.
    connect(m_install, &UpdateInstallPage::installRequested, this, &UpdateWizard::installUpdates);
    connect(m_install, &UpdateInstallPage::previousRequested, this, [this] { showPage(List); });
    connect(m_install, &UpdateInstallPage::finishRequested, this, &QWidget::close);
    connect(m_install, &UpdateInstallPage::failed, this, [this](const QString& why) { m_statusBar->showMessage(why); });
    connect(m_install, &UpdateInstallPage::installDone, this, &UpdateWizard::installDone);
    m_pages->addWidget(m_install);
    row->addWidget(m_pages, 1);
    outer->addLayout(row, 1);
    m_statusBar = named(new QStatusBar, "StatusBar");
    outer->addWidget(m_statusBar);
    // Fixed at 645 by 343 pixels; the window flags above leave no maximise button.
    setFixedSize(645, 321 + 22);

    m_faderTimer = new QTimer(this);
    connect(m_faderTimer, &QTimer::timeout, this, [this] {
        m_faderLine = (m_faderLine + 1) % static_cast<int>(std::size(kFaderLines));
        m_fader->setText(QString::fromLatin1(kFaderLines[m_faderLine]));
    });
    m_faderTimer->start(kFaderMs);
    // Single-shot timer started from the first showEvent, so the automatic check runs checkDelayMs
    // (2000 by default) after the window first appears.
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(m_ctx.checkDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, [this] {
        m_checkTimer->stop();
        checkUpdates();
    });
    m_closing = new Job<bool>(QStringLiteral("Closing Vantrix"), nullptr, this);
    // The wizard always opens on the welcome page.
    showPage(Welcome);
}

QWidget* UpdateWizard::buildWelcome() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* heading = named(new QLabel(QStringLiteral("Vantrix Updater") + QStringLiteral(" (version ") +
                                     QString::fromLatin1(kVersion) + QStringLiteral(")")),
                          "HeadingLabel");
    QFont f = heading->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    heading->setFont(f);
    v->addWidget(heading);
    m_intro = named(new LocalBrowser, "IntroText");
    v->addWidget(m_intro, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_check = button("Check updates", "CheckButton");
    m_next0 = button("Next >", "Next0");
    // Next stays disabled until a check offers files.
    m_next0->setEnabled(false);
    buttons->addWidget(m_check);
    buttons->addWidget(m_next0);
    v->addLayout(buttons);
    // The button and the automatic timer share checkUpdates.
    connect(m_check, &QPushButton::clicked, this, &UpdateWizard::checkUpdates);
    connect(m_next0, &QPushButton::clicked, this, [this] { showPage(Information); });
    return page;
}

QWidget* UpdateWizard::buildInformation() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("Information about available updates. Read carefully before downloading.")));
    m_description = named(new LocalBrowser, "DescriptionView");
    v->addWidget(m_description, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* previous = button("< Previuos", "Previous1");
    auto* next = button("Next >", "Next1");
    buttons->addWidget(previous);
    buttons->addWidget(next);
    v->addLayout(buttons);
    connect(previous, &QPushButton::clicked, this, [this] { showPage(Welcome); });
    connect(next, &QPushButton::clicked, this, [this] { showPage(List); });
    return page;
}

QWidget* UpdateWizard::buildList() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* label = new QLabel(
        QStringLiteral("Following updates are available for download. Unchecked items will not be downloaded."));
    label->setWordWrap(true);
    v->addWidget(label);
    m_rows = new UpdateRowsModel(this);
    m_grid = named(new QTableView, "UpdateGrid");
    m_grid->setModel(m_rows);
    // A delegate draws the progress column. The URL and path columns stay in the model but are
    // hidden from view.
    m_grid->setItemDelegateForColumn(UpdateRowsModel::ProgressColumn, new UpdateProgressDelegate(m_grid));
    m_grid->horizontalHeader()->setSectionsMovable(false);
    m_grid->verticalHeader()->hide();
    m_grid->setColumnWidth(UpdateRowsModel::CheckColumn, 25);
    m_grid->setColumnWidth(UpdateRowsModel::DateColumn, 88);
    m_grid->setColumnWidth(UpdateRowsModel::DescriptionColumn, 257);
    m_grid->setColumnWidth(UpdateRowsModel::ProgressColumn, 90);
    m_grid->setColumnHidden(UpdateRowsModel::UrlColumn, true);
    m_grid->setColumnHidden(UpdateRowsModel::PathColumn, true);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(false);
    m_grid->horizontalHeader()->setSectionResizeMode(UpdateRowsModel::DescriptionColumn, QHeaderView::Stretch);
    v->addWidget(m_grid, 1);
    auto* buttons = new QHBoxLayout;
    m_download = button("Download", "DownloadButton");
    m_cancel = button("Cancel", "CancelButton");
    auto* previous = button("< Previuos", "Previous2");
    m_next2 = button("Next >", "Next2");
    // These three buttons are enabled later: Download by fillGrid, Cancel by startDownload, Next
    // by downloadFinished.
    m_download->setEnabled(false);
    m_cancel->setEnabled(false);
    m_next2->setEnabled(false);
    buttons->addWidget(m_download);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(previous);
    buttons->addWidget(m_next2);
    v->addLayout(buttons);
    connect(m_download, &QPushButton::clicked, this, &UpdateWizard::startDownload);
    connect(m_cancel, &QPushButton::clicked, this, &UpdateWizard::cancelDownload);
    connect(previous, &QPushButton::clicked, this, [this] { showPage(Information); });
    connect(m_next2, &QPushButton::clicked, this, [this] { showPage(Install); });
    return page;
}

void UpdateWizard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent fires on every show, so loading the intro and starting the automatic check happen
    // only the first time.
    if (m_shownOnce) return;
    m_shownOnce = true;
    // The welcome text, when the program folder has one.
    QFile intro(qs((m_session->context().programFolder / "intro.html").string()));
    if (intro.open(QIODevice::ReadOnly)) {
        m_intro->setHtml(QString::fromUtf8(intro.readAll()));
    } else {
        m_intro->setPlainText(QStringLiteral(
            "Updater looks for new versions of Vantrix on its site and installs the ones you choose."));
    }
    m_checkTimer->start();
}

int UpdateWizard::currentPage() const {
    return m_pages->currentIndex();
}

void UpdateWizard::showPage(int page) {
    m_pages->setCurrentIndex(page);
}

void UpdateWizard::checkUpdates() {
    // Disabled while a check runs, so a second click cannot start another check; each result path
    // enables it again.
    m_check->setEnabled(false);
    m_statusBar->showMessage(QStringLiteral("Checking for updates..."));
    m_session->check(false, [this](UpdateSession::CheckResult result, const QString& message) {
        m_statusBar->clearMessage();
        // An offered update fills the grid and jumps straight to the information page.
        if (result == UpdateSession::CheckResult::Offered) {
            m_check->setEnabled(true);
            fillGrid();
            m_next0->setEnabled(true);
            showPage(Information);
            return;
        }
        // A missing version is shown as a warning and other failures as errors; NotOffered adds
        // nothing. Every path without an offer ends with the no-updates information and a disabled
        // Next.
        if (result == UpdateSession::CheckResult::NoVersion) {
            m_ctx.messages.warning(message);
        } else if (result != UpdateSession::CheckResult::NotOffered) {
            m_ctx.messages.error(message);
        }
        m_ctx.messages.information(QString::fromLatin1(updater_texts::kNoUpdates));
        m_next0->setEnabled(false);
        m_check->setEnabled(true);
    });
}

void UpdateWizard::fillGrid() {
    const UpdateAnswer& answer = m_session->answer();
    // Enables Download and leaves Cancel off until a run starts.
    m_rows->setFiles(answer.files);
    m_download->setEnabled(true);
    m_cancel->setEnabled(false);
    // The description was kept in Updates/temp.htm; both files go once read.
    QFile htm(qs((UpdatesFolder(m_session->context().programFolder) / "temp.htm").string()));
    // temp.htm is read only when files are offered; otherwise the description view is cleared.
    if (!answer.files.empty() && htm.open(QIODevice::ReadOnly)) {
        m_description->setHtml(QString::fromUtf8(htm.readAll()));
    } else {
        m_description->clear();
    }
    // Closed before RemoveAnswerFiles, so the file is not held open while it is removed.
    htm.close();
    RemoveAnswerFiles(m_session->context().programFolder);
}

void UpdateWizard::startDownload() {
    m_cancel->setEnabled(true);
    m_download->setEnabled(false);
    m_check->setEnabled(false);
    m_downloaded = 0;
    // Clears the results of the previous run before the checked rows are collected.
    m_rows->clearResults();
    const std::vector<int> rows = m_rows->checkedRows();
    // Vantrix goes first, so that none of its files is in use; waiting for it
    // to go is a job, the window keeps running.
    m_closing->start([close = m_ctx.closeVantrix](JobControl<std::nullptr_t>&) { return !close || close(); },
                 [this, rows](JobOutcome<bool> closed) {
                     // Both a failed job and a false result leave the program running.
                     // downloadFinished(0, true) then restores the buttons and keeps Next
                     // disabled, as after a cancel.
                     if (!closed.ok() || !*closed.value) {
                         m_ctx.messages.error(qs(ProgramCloser::describe(ProgramCloser::Outcome::StillRunning)));
                         downloadFinished(0, true);
                         return;
                     }
                     downloadRows(rows);
                 });
}

void UpdateWizard::downloadRows(const std::vector<int>& rows) {
    m_session->download(
        rows, [this](int row, int percent) { m_rows->setProgress(row, percent); },
        [this](int row, const QString& path, const QString& error) {
            // An empty path marks a failure: the row gets the error and the status bar shows it.
            // Otherwise the saved path is recorded for the install.
            if (path.isEmpty()) {
                // A failed row says so and stays out of the install.
                m_rows->setFailed(row, toStd(error));
                m_statusBar->showMessage(error);
                return;
            }
            m_rows->setSaved(row, toStd(path));
        },
        [this](int downloaded, bool cancelled) { downloadFinished(downloaded, cancelled); });
}

void UpdateWizard::downloadFinished(int downloaded, bool cancelled) {
    m_downloaded = downloaded;
    // Next is enabled only for a run that was not cancelled and saved at least one file. For
    // example, three rows with one failure give downloaded = 2 and an enabled Next.
    m_next2->setEnabled(!cancelled && downloaded > 0);
    m_cancel->setEnabled(false);
    m_download->setEnabled(true);
    m_check->setEnabled(true);
    // Reset so the install page starts fresh for this run.
    m_install->reset();
    // The list stays in view a moment before the install page comes.
    QTimer::singleShot(kPageDelayMs, this, [this] {
        // m_next2 is read when the timer fires, not when the run ends, so the page changes only if
        // Next is still enabled at that moment.
        if (m_next2->isEnabled()) showPage(Install);
    });
}

void UpdateWizard::cancelDownload() {
    // Nothing happens unless the user confirms the question.
    if (!m_ctx.messages.question(QString::fromLatin1(updater_texts::kCancelQuestion))) return;
    // Disabled before cancelling, so the delayed page change does not move to the install page.
    m_next2->setEnabled(false);
    m_session->cancel();
}

void UpdateWizard::installUpdates() {
    // Ignored while the close job or an install is running.
    if (installing()) return;
    m_install->install(ArchiveInstaller(m_session->context().programFolder, m_ctx.runSetup), m_rows->savedPaths(),
                       m_downloaded, m_rows->size());
}

bool UpdateWizard::installing() const {
    // True while the main program is being closed before a download, or while the install page
    // runs its setups.
    return m_closing->running() || m_install->installing();
}

}  // namespace vx
