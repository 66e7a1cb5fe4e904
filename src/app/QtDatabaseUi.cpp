/*
 * Carries a database layer's progress, messages, beeps and trash requests to the main window from
 * any thread. Every UI touch goes through onWindowThread, which runs it directly on the window's
 * thread and otherwise blocks the calling worker until the window's thread has run it. error and
 * warning do nothing without a message sink. keepResponsive pumps events only on the window's
 * thread.
 */
#include "app/QtDatabaseUi.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QThread>

#include "app/MainWindow.h"
#include "app/UserMessages.h"
#include "app/WaitPanel.h"
#include "platform/Trash.h"

namespace vx {

template <typename F>
void QtDatabaseUi::onWindowThread(F&& f) {
    // Calling directly on the window's own thread is needed because a BlockingQueuedConnection to
    // the caller's own thread would deadlock.
    if (QThread::currentThread() == m_window.thread()) {
        f();
    } else {
        // The window's thread waits in an event loop while workers run.
        QMetaObject::invokeMethod(&m_window, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
}

void QtDatabaseUi::messagePanel(const std::string& text) {
    // The text is converted to a QString before the hop and captured by value, so the caller's
    // string is not touched on the other thread.
    onWindowThread([this, t = QString::fromStdString(text)] {
        m_window.statusPanel(kStatusMessagePanel)->setText(t);
    });
}

void QtDatabaseUi::waitLabel(const std::string& text) {
    onWindowThread([this, t = QString::fromStdString(text)] { m_window.waitPanel()->setCaption(t); });
}

void QtDatabaseUi::showWait(bool shown) {
    onWindowThread([this, shown] {
        if (shown) {
            // The panel is shown again with whatever caption waitLabel last set.
            m_window.showWaitPanel(m_window.waitPanel()->caption());
        } else {
            m_window.hideWaitPanel();
        }
    });
}

void QtDatabaseUi::loadingGameIcon(int icon) {
    onWindowThread([this, icon] {
        QLabel* panel = m_window.statusPanel(6);
        // A negative icon clears the panel; any other value is shown as its number.
        if (icon < 0) {
            panel->clear();
        } else {
            panel->setText(QString::number(icon));
        }
    });
}

void QtDatabaseUi::error(const std::string& text) {
    if (m_messages == nullptr) return;
    onWindowThread([this, t = QString::fromStdString(text)] { m_messages->error(t); });
}

void QtDatabaseUi::warning(const std::string& text) {
    if (m_messages == nullptr) return;
    onWindowThread([this, t = QString::fromStdString(text)] { m_messages->warning(t); });
}

void QtDatabaseUi::beep() {
    onWindowThread([] { QApplication::beep(); });
}

void QtDatabaseUi::keepResponsive() {
    if (QThread::currentThread() == m_window.thread()) {
        // User input is excluded, so clicks and keys wait until the operation ends; on a worker
        // thread the call does nothing.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool QtDatabaseUi::moveToTrash(const std::string& path) {
    // Success means moveToTrash returned an empty string; without a trash the answer is false.
    return m_trash != nullptr && m_trash->moveToTrash(path).empty();
}

}  // namespace vx
