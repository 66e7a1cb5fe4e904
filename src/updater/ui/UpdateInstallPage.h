#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "uikit/Job.h"

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace vx {

class ArchiveInstaller;
class UserMessages;

// The Updater's last page: installs the downloaded archives, each by its own
// setup, in a job; what the run says shows as it goes.
class UpdateInstallPage final : public QWidget {
    Q_OBJECT

public:
    explicit UpdateInstallPage(UserMessages& messages, QWidget* parent = nullptr);

    // Installs archives (count of them were downloaded, steps rows in all).
    void install(const ArchiveInstaller& installer, std::vector<std::string> archives, int count, int steps);
    bool installing() const;
    // A new download: nothing said yet, Finish closed.
    void reset();

signals:
    void installRequested();
    void previousRequested();
    void finishRequested();
    // A step failed: the reason, for the status bar.
    void failed(const QString& reason);
    void installDone();

private:
    void finished(bool ok);

    // What the install tells as it goes.
    struct Note {
        enum class Kind { Status, Failed, StepDone } kind;
        std::string text;
    };
    UserMessages& m_messages;
    Job<bool, Note>* m_job;
    QLabel* m_status;
    QProgressBar* m_progress;
    QLabel* m_blinking;
    QTimer* m_blinkTimer;
    QPushButton* m_install;
    QPushButton* m_previous;
    QPushButton* m_finish;
};

}  // namespace vx
