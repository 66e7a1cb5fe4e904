#include "updater/ui/UpdateWizard.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QPointer>
#include <QVBoxLayout>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/CommandChannel.h"
#include "platform/InstallLayout.h"
#include "platform/linux/LinuxPlatform.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/IconFactory.h"
#include "uikit/WindowPlacement.h"
#include "uikit/MessageBoxes.h"
#include "uikit/Job.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "updater/ArchiveInstaller.h"
#include "updater/InstallLocation.h"
#include "updater/ProgramCloser.h"
#include "updater/UpdateFolder.h"
#include "updater/UpdaterTexts.h"
#include "updater/ui/UpdateRowsModel.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

constexpr const char* kVersion = "2.0";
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

// A browser for the site's description: plain HTML, nothing fetched from
// anywhere, links opened in the desktop's browser.
class LocalBrowser final : public QTextBrowser {
public:
    explicit LocalBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {
        setOpenLinks(false);
        connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
            const QString scheme = url.scheme().toLower();
            if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) QDesktopServices::openUrl(url);
        });
    }
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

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
    m_pages->addWidget(buildWelcome());
    m_pages->addWidget(buildInformation());
    m_pages->addWidget(buildList());
    m_pages->addWidget(buildInstall());
    row->addWidget(m_pages, 1);
    outer->addLayout(row, 1);
    m_statusBar = named(new QStatusBar, "StatusBar");
    outer->addWidget(m_statusBar);
    setFixedSize(645, 321 + 22);

    m_faderTimer = new QTimer(this);
    connect(m_faderTimer, &QTimer::timeout, this, [this] {
        m_faderLine = (m_faderLine + 1) % static_cast<int>(std::size(kFaderLines));
        m_fader->setText(QString::fromLatin1(kFaderLines[m_faderLine]));
    });
    m_faderTimer->start(kFaderMs);
    m_checkTimer = new QTimer(this);
    m_checkTimer->setSingleShot(true);
    m_checkTimer->setInterval(m_ctx.checkDelayMs);
    connect(m_checkTimer, &QTimer::timeout, this, [this] {
        m_checkTimer->stop();
        checkUpdates();
    });
    m_job = new Job<bool, InstallNote>(QStringLiteral("Installing updates"), nullptr, this);
    m_job->onPartial([this](InstallNote note) {
        switch (note.kind) {
            case InstallNote::Kind::Status:
                m_installStatus->setText(qs(note.text));
                break;
            case InstallNote::Kind::Failed:
                m_statusBar->showMessage(qs(note.text));
                break;
            case InstallNote::Kind::StepDone:
                m_installProgress->setValue(m_installProgress->value() + 1);
                break;
        }
    });
    m_blinkTimer = new QTimer(this);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { m_blinking->setVisible(!m_blinking->isVisible()); });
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
    m_next0->setEnabled(false);
    buttons->addWidget(m_check);
    buttons->addWidget(m_next0);
    v->addLayout(buttons);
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

QWidget* UpdateWizard::buildInstall() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* frame = new QLabel(QStringLiteral(
        "Downloaded files will be installed now. Close this window if you do not want to apply any updates.\n"
        "Installation may take some time.\nHit the Install button to start."));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setWordWrap(true);
    v->addWidget(frame);
    m_installStatus = named(new QLabel, "InstallStatus");
    m_installStatus->setTextFormat(Qt::PlainText);
    m_installStatus->setWordWrap(true);
    v->addWidget(m_installStatus);
    m_installProgress = named(new QProgressBar, "InstallProgress");
    m_installProgress->setValue(0);
    v->addWidget(m_installProgress);
    m_blinking = named(new QLabel(QStringLiteral("Processing... Please, don't close application.")), "BlinkingLabel");
    m_blinking->hide();
    v->addWidget(m_blinking);
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    m_installButton = button("Install updates", "InstallButton");
    m_previous3 = button("< Previuos", "Previous3");
    m_finish = button("Finish", "FinishButton");
    m_finish->setEnabled(false);
    buttons->addWidget(m_installButton);
    buttons->addStretch();
    buttons->addWidget(m_previous3);
    buttons->addWidget(m_finish);
    v->addLayout(buttons);
    connect(m_installButton, &QPushButton::clicked, this, &UpdateWizard::installUpdates);
    connect(m_previous3, &QPushButton::clicked, this, [this] { showPage(List); });
    connect(m_finish, &QPushButton::clicked, this, &QWidget::close);
    return page;
}

void UpdateWizard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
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
    m_check->setEnabled(false);
    m_statusBar->showMessage(QStringLiteral("Checking for updates..."));
    m_session->check(false, [this](UpdateSession::CheckResult result, const QString& message) {
        m_statusBar->clearMessage();
        if (result == UpdateSession::CheckResult::Offered) {
            m_check->setEnabled(true);
            fillGrid();
            m_next0->setEnabled(true);
            showPage(Information);
            return;
        }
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
    m_rows->setFiles(answer.files);
    m_download->setEnabled(true);
    m_cancel->setEnabled(false);
    // The description was kept in Updates/temp.htm; both files go once read.
    QFile htm(qs((UpdatesFolder(m_session->context().programFolder) / "temp.htm").string()));
    if (!answer.files.empty() && htm.open(QIODevice::ReadOnly)) {
        m_description->setHtml(QString::fromUtf8(htm.readAll()));
    } else {
        m_description->clear();
    }
    htm.close();
    RemoveAnswerFiles(m_session->context().programFolder);
}

void UpdateWizard::startDownload() {
    m_cancel->setEnabled(true);
    m_download->setEnabled(false);
    m_check->setEnabled(false);
    m_downloaded = 0;
    m_rows->clearResults();
    const std::vector<int> rows = m_rows->checkedRows();
    // Vantrix goes first, so that none of its files is in use; waiting for it
    // to go is a job, the window keeps running.
    m_job->start([close = m_ctx.closeVantrix](JobControl<InstallNote>&) { return !close || close(); },
                 [this, rows](JobOutcome<bool> closed) {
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
    m_next2->setEnabled(!cancelled && downloaded > 0);
    m_cancel->setEnabled(false);
    m_finish->setEnabled(false);
    m_download->setEnabled(true);
    m_check->setEnabled(true);
    m_installStatus->clear();
    m_installProgress->setValue(0);
    // The list stays in view a moment before the install page comes.
    QTimer::singleShot(kPageDelayMs, this, [this] {
        if (m_next2->isEnabled()) showPage(Install);
    });
}

void UpdateWizard::cancelDownload() {
    if (!m_ctx.messages.question(QString::fromLatin1(updater_texts::kCancelQuestion))) return;
    m_next2->setEnabled(false);
    m_session->cancel();
}

void UpdateWizard::installUpdates() {
    if (m_job->running()) return;
    m_blinking->show();
    m_blinkTimer->start(500);
    m_previous3->setEnabled(false);
    m_installButton->setEnabled(false);
    m_finish->setEnabled(false);
    m_installProgress->setRange(0, std::max(1, m_rows->size()));
    m_installProgress->setValue(0);
    const std::vector<std::string> archives = m_rows->savedPaths();
    // The archives are unpacked and their setups run off the window's
    // thread; what the run says comes back here as it goes.
    const ArchiveInstaller installer(m_session->context().programFolder, m_ctx.runSetup);
    const int count = m_downloaded;
    m_job->start(
        [installer, archives, count](JobControl<InstallNote>& work) {
            ArchiveInstaller::RunReport report;
            report.status = [&work](const std::string& line) { work.partial({InstallNote::Kind::Status, line}); };
            report.failed = [&work](const std::string&, const std::string& why) {
                work.partial({InstallNote::Kind::Failed, why});
            };
            report.stepDone = [&work] { work.partial({InstallNote::Kind::StepDone, {}}); };
            return installer.installAll(archives, count, report).ok();
        },
        [this](JobOutcome<bool> result) { installFinished(result.ok() && *result.value); });
}

void UpdateWizard::installFinished(bool ok) {
    // A run that installed nothing never reads "Finished without errors".
    if (!ok) {
        m_installStatus->setText(QString::fromLatin1(updater_texts::kFinishedWith));
        m_ctx.messages.warning(QString::fromLatin1(updater_texts::kInstallWarning));
    } else {
        m_installStatus->setText(QString::fromLatin1(updater_texts::kFinishedWithout));
    }
    m_blinkTimer->stop();
    m_blinking->hide();
    m_previous3->setEnabled(true);
    m_installButton->setEnabled(true);
    m_finish->setEnabled(true);
    emit installDone();
}

bool UpdateWizard::installing() const {
    return m_job->running();
}

int RunUpdateWizard(const std::vector<std::string>& args, const EnvironmentLookup& env) {
    (void)args;
    platform::LinuxPlatform system(env);
    const fs::path fallback = ChooseProgramFolder(GatherProgramFolderInputs(std::nullopt, env, platform::InstallLayout::OfRunningProgram().executableFolder())).folder;
    const fs::path programFolder = MainProgramFolder(system.registry(), fallback);
    const Settings settings(programFolder / "Options.ini", programFolder.string() + "/");
    UpdateSessionContext session;
    session.programFolder = programFolder;
    session.site = settings.get(keys::WebSite);
    session.installedVersion = InstalledVersion(system.registry(), VX_VERSION);

    MessageBoxes messages;
    const auto socket = platform::CommandSocketPath(env);
    UpdateWizardContext context{messages,
                                // Both run in a job off the window's thread.
                                [socket, programFolder] {
                                    const ProgramCloser closer(socket.value_or(std::string()), [](int ms) {
                                        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                                    });
                                    return closer.close(programFolder.string()) !=
                                           ProgramCloser::Outcome::StillRunning;
                                },
                                &platform::RunAndWait,
                                2000};
    UpdateWizard wizard(session, context);
    CentreOver(wizard, nullptr);
    wizard.show();
    return QApplication::exec();
}

}  // namespace vx
