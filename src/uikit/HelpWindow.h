#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QTextBrowser;

namespace vx {

// The shipped HTML help in a window of its own: its pages link to each other
// and are followed here; links that leave the help open in the system's
// browser.
class HelpWindow final : public QWidget {
    Q_OBJECT

public:
    HelpWindow(std::function<void(const QString&)> openUrl, QWidget* parent = nullptr);

    // Shows a help page (an HTML file) and brings the window forward.
    void showFile(const QString& file);
    QString shownTitle() const;

private:
    QTextBrowser* m_browser;
    std::function<void(const QString&)> m_openUrl;
};

}  // namespace vx
