#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QTextBrowser;

namespace vx {

namespace platform {
class HttpClient;
}

// A web page fetched for an address (a whois answer, the news, a poll), shown
// as text with its links opening in the system's browser. Each page has its
// own window, gone when closed.
class WebPageWindow final : public QWidget {
    Q_OBJECT

public:
    WebPageWindow(const QString& caption, std::function<void(const QString&)> openUrl, QWidget* parent = nullptr);

    // Fetches the address and shows the page (or why it could not be fetched).
    void load(const QString& address);
    // Shows a page already received.
    void showPage(const QByteArray& html, const QString& address);
    QString shownText() const;

private:
    QTextBrowser* m_browser;
    platform::HttpClient* m_client;
    std::function<void(const QString&)> m_openUrl;
};

}  // namespace vx
