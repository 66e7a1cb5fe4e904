/*
 * Carries the player databases' notices to the main window. Each call converts its text to a
 * QString and hands a small closure to onWindowThread. That closure runs at once when the caller
 * is already on the window's thread, and is queued there from any other thread. Errors and
 * warnings are dropped when no UserMessages was given. moveToTrash does its work directly on the
 * calling thread.
 */
#include "databases/ui/QtDatabaseUi.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "platform/Trash.h"
#include "uikit/MainWindowHook.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

// The caller's thread is compared with the hook widget's thread. A queued closure holds the window
// or messages pointer, so these must outlive any notice still waiting in the queue.
template <typename F>
void QtDatabaseUi::onWindowThread(F&& f) {
    QWidget* window = m_window.hookWidget();
    if (QThread::currentThread() == window->thread()) {
        f();
    } else {
        // A job's notice is posted to the window's thread and the job goes
        // on: it never waits for the window (nor the window for it).
        QMetaObject::invokeMethod(window, std::forward<F>(f), Qt::QueuedConnection);
    }
}

void QtDatabaseUi::messagePanel(const std::string& text) {
    // The text is converted before queueing, so the caller's std::string may go away as soon as
    // this returns.
    onWindowThread([w = &m_window, t = QString::fromStdString(text)] { w->setMessagePanel(t); });
}

void QtDatabaseUi::waitLabel(const std::string& text) {
    onWindowThread([w = &m_window, t = QString::fromStdString(text)] { w->waitPanel()->setCaption(t); });
}

void QtDatabaseUi::showWait(bool shown) {
    onWindowThread([w = &m_window, shown] {
        if (shown) {
            // Reuses the caption last set through waitLabel. Both calls travel through the same
            // queue, so a waitLabel posted earlier from the same thread is applied first.
            w->showWaitPanel(w->waitPanel()->caption());
        } else {
            w->hideWaitPanel();
        }
    });
}

void QtDatabaseUi::loadingGameIcon(int icon) {
    onWindowThread([w = &m_window, icon] { w->setLoadingGameIcon(icon); });
}

void QtDatabaseUi::error(const std::string& text) {
    if (m_messages == nullptr) return;
    onWindowThread([m = m_messages, t = QString::fromStdString(text)] { m->error(t); });
}

void QtDatabaseUi::warning(const std::string& text) {
    if (m_messages == nullptr) return;
    onWindowThread([m = m_messages, t = QString::fromStdString(text)] { m->warning(t); });
}

void QtDatabaseUi::beep() {
    onWindowThread([] { QApplication::beep(); });
}

bool QtDatabaseUi::moveToTrash(const std::string& path) {
    // Success means the trash object returned no error text; having no trash object counts as
    // failure.
    return m_trash != nullptr && m_trash->moveToTrash(path).empty();
}

}  // namespace vx
