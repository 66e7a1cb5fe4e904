/*
 * Builds a top-level window that deletes itself when closed and is filled by a single text
 * browser. load fetches an address through the HTTP client and passes the reply to showPage, or
 * shows the error and its detail. A clicked link is resolved against the browser's source and
 * handed to the openUrl callback.
 */
#include "uikit/WebPageWindow.h"

#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "platform/qt/HttpClient.h"

namespace vx {

WebPageWindow::WebPageWindow(const QString& caption, std::function<void(const QString&)> openUrl, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_browser(new QTextBrowser(this)),
      m_client(new platform::HttpClient(this)),
      m_openUrl(std::move(openUrl)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(caption);
    resize(551, 448);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    // The page is only shown: links go to the system's browser, nothing is
    // followed or loaded inside the window.
    m_browser->setOpenLinks(false);
    m_browser->setOpenExternalLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        const QUrl target = m_browser->source().resolved(url);
        const QString scheme = target.scheme().toLower();
        // Only http and https targets go out. Other schemes, or a missing callback, drop the
        // click.
        if (m_openUrl && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))) {
            m_openUrl(target.toString());
        }
    });
}

void WebPageWindow::load(const QString& address) {
    // Shown until the reply arrives.
    m_browser->setPlainText(QStringLiteral("Loading %1 ...").arg(address));
    m_client->get(address, [this, address](const platform::HttpClient::Reply& reply) {
        if (!reply.ok) {
            m_browser->setPlainText(reply.error + QStringLiteral("\n") + reply.detail);
            return;
        }
        // The address is passed on as the base that relative links resolve against.
        showPage(reply.body, address);
    });
}

void WebPageWindow::showPage(const QByteArray& html, const QString& address) {
    // The base address resolves relative links; no resource is fetched.
    m_browser->document()->setBaseUrl(QUrl(address));
    // The body is always decoded as UTF-8.
    m_browser->setHtml(QString::fromUtf8(html));
}

QString WebPageWindow::shownText() const { return m_browser->toPlainText(); }

}  // namespace vx
