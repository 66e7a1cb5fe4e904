/*
 * Puts a text browser in a top-level window and handles its link clicks here instead of letting
 * the browser follow them. Relative and local-file links are resolved against the current page and
 * shown in place. Any other link goes to the openUrl callback, if one was given. The window title
 * follows the shown document's title and falls back to the program name when the page has none.
 */
#include "uikit/HelpWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "uikit/WindowPlacement.h"

namespace vx {

HelpWindow::HelpWindow(std::function<void(const QString&)> openUrl, QWidget* parent)
    : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this)), m_openUrl(std::move(openUrl)) {
    setWindowTitle(QStringLiteral("Vantrix Help"));
    m_browser->setObjectName(QStringLiteral("HelpText"));
    // Without this the browser would follow every link itself, and web links could not be handed
    // to openUrl.
    m_browser->setOpenLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 560);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
        // Pages of the help (and anchors in them) stay here; the rest goes
        // to the desktop's browser.
        if (link.isRelative() || link.isLocalFile()) {
            // Resolving against the current source keeps a relative link such as "other.html#part"
            // inside the help's folder.
            m_browser->setSource(m_browser->source().resolved(link));
        } else if (m_openUrl) {
            m_openUrl(link.toString());
        }
    });
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this] {
        const QString title = m_browser->documentTitle();
        setWindowTitle(title.isEmpty() ? QStringLiteral("Vantrix Help") : title);
    });
}

void HelpWindow::showFile(const QString& file) {
    m_browser->setSource(QUrl::fromLocalFile(file));
    ShowInFront(*this);
}

QString HelpWindow::shownTitle() const {
    return m_browser->documentTitle();
}

}  // namespace vx
