/*
 * Shows the updater's install step and runs ArchiveInstaller::installAll in a background Job, so
 * the window stays live. install locks the buttons, sizes the bar from the step count and starts
 * the job. The job's notes come back through onPartial: status lines fill the label, failures are
 * re-emitted as failed, and each finished step moves the bar by one. finished unlocks the buttons,
 * writes the closing text and emits installDone. reset clears the page for a new download.
 */
#include "updater/ui/UpdateInstallPage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "updater/ArchiveInstaller.h"
#include "updater/UpdaterTexts.h"

namespace vx {

UpdateInstallPage::UpdateInstallPage(UserMessages& messages, QWidget* parent)
    : QWidget(parent),
      m_messages(messages),
      m_job(new Job<bool, Note>(QStringLiteral("Installing updates"), nullptr, this)),
      m_status(named(new QLabel, "InstallStatus")),
      m_progress(named(new QProgressBar, "InstallProgress")),
      m_blinking(named(new QLabel(QStringLiteral("Processing... Please, don't close application.")), "BlinkingLabel")),
      m_blinkTimer(new QTimer(this)),
      m_install(named(new QPushButton(QStringLiteral("Install updates")), "InstallButton")),
      m_previous(named(new QPushButton(QStringLiteral("< Previuos")), "Previous3")),
      m_finish(named(new QPushButton(QStringLiteral("Finish")), "FinishButton")) {
    auto* v = new QVBoxLayout(this);
    auto* frame = new QLabel(QStringLiteral(
        "Downloaded files will be installed now. Close this window if you do not want to apply any updates.\n"
        "Installation may take some time.\nHit the Install button to start."));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setWordWrap(true);
    v->addWidget(frame);
    // Plain text, so installer lines are never read as rich text.
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    v->addWidget(m_status);
    m_progress->setValue(0);
    v->addWidget(m_progress);
    m_blinking->hide();
    v->addWidget(m_blinking);
    v->addStretch();
    auto* buttons = new QHBoxLayout;
    // Finish stays closed until a run has ended.
    m_finish->setEnabled(false);
    buttons->addWidget(m_install);
    buttons->addStretch();
    buttons->addWidget(m_previous);
    buttons->addWidget(m_finish);
    v->addLayout(buttons);
    connect(m_install, &QPushButton::clicked, this, &UpdateInstallPage::installRequested);
    connect(m_previous, &QPushButton::clicked, this, &UpdateInstallPage::previousRequested);
    connect(m_finish, &QPushButton::clicked, this, &UpdateInstallPage::finishRequested);
    // Toggled on every tick, so the label blinks at the interval install sets.
    connect(m_blinkTimer, &QTimer::timeout, this, [this] { m_blinking->setVisible(!m_blinking->isVisible()); });
    m_job->onPartial([this](Note note) {
        switch (note.kind) {
            case Note::Kind::Status:
                m_status->setText(qs(note.text));
                break;
            case Note::Kind::Failed:
                emit failed(qs(note.text));
                break;
            case Note::Kind::StepDone:
                // Adds one per step; the range comes from install's steps.
                m_progress->setValue(m_progress->value() + 1);
                break;
        }
    });
}

bool UpdateInstallPage::installing() const {
    return m_job->running();
}

void UpdateInstallPage::reset() {
    m_finish->setEnabled(false);
    m_status->clear();
    m_progress->setValue(0);
}

void UpdateInstallPage::install(const ArchiveInstaller& installer, std::vector<std::string> archives, int count,
                                int steps) {
    // A second request while the job runs is ignored.
    if (m_job->running()) return;
    m_blinking->show();
    m_blinkTimer->start(500);
    m_previous->setEnabled(false);
    m_install->setEnabled(false);
    m_finish->setEnabled(false);
    // Zero steps would make the range 0..0, which QProgressBar draws as a busy indicator; the
    // floor of 1 keeps an empty bar instead.
    m_progress->setRange(0, std::max(1, steps));
    m_progress->setValue(0);
    // The archives are unpacked and their setups run off the window's
    // thread; what the run says comes back here as it goes.
    m_job->start(
        [installer, archives = std::move(archives), count](JobControl<Note>& work) {
            ArchiveInstaller::RunReport report;
            report.status = [&work](const std::string& line) { work.partial({Note::Kind::Status, line}); };
            report.failed = [&work](const std::string&, const std::string& why) {
                work.partial({Note::Kind::Failed, why});
            };
            report.stepDone = [&work] { work.partial({Note::Kind::StepDone, {}}); };
            return installer.installAll(archives, count, report).ok();
        },
        [this](JobOutcome<bool> result) { finished(result.ok() && *result.value); });
}

void UpdateInstallPage::finished(bool ok) {
    // A run that installed nothing never reads "Finished without errors".
    if (!ok) {
        // Failure also raises the warning through UserMessages, beyond the status line.
        m_status->setText(QString::fromLatin1(updater_texts::kFinishedWith));
        m_messages.warning(QString::fromLatin1(updater_texts::kInstallWarning));
    } else {
        m_status->setText(QString::fromLatin1(updater_texts::kFinishedWithout));
    }
    m_blinkTimer->stop();
    m_blinking->hide();
    m_previous->setEnabled(true);
    m_install->setEnabled(true);
    m_finish->setEnabled(true);
    // Emitted whether or not the run succeeded.
    emit installDone();
}

}  // namespace vx
