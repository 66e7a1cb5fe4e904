#include "databases/ui/QtDatabaseUi.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

#include "platform/Trash.h"
#include "uikit/MainWindowHook.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

template <typename F>
void QtDatabaseUi::onWindowThread(F&& f) {
    QWidget* window = m_window.hookWidget();
    if (QThread::currentThread() == window->thread()) {
        f();
    } else {
        // The window's thread waits in an event loop while workers run.
        QMetaObject::invokeMethod(window, std::forward<F>(f), Qt::BlockingQueuedConnection);
    }
}

void QtDatabaseUi::messagePanel(const std::string& text) {
    onWindowThread([this, t = QString::fromStdString(text)] {
        m_window.setMessagePanel(t);
    });
}

void QtDatabaseUi::waitLabel(const std::string& text) {
    onWindowThread([this, t = QString::fromStdString(text)] { m_window.waitPanel()->setCaption(t); });
}

void QtDatabaseUi::showWait(bool shown) {
    onWindowThread([this, shown] {
        if (shown) {
            m_window.showWaitPanel(m_window.waitPanel()->caption());
        } else {
            m_window.hideWaitPanel();
        }
    });
}

void QtDatabaseUi::loadingGameIcon(int icon) {
    onWindowThread([this, icon] { m_window.setLoadingGameIcon(icon); });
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
    if (QThread::currentThread() == m_window.hookWidget()->thread()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

bool QtDatabaseUi::moveToTrash(const std::string& path) {
    return m_trash != nullptr && m_trash->moveToTrash(path).empty();
}

}  // namespace vx
