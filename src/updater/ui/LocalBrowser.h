#pragma once

#include <QTextBrowser>

namespace vx {

// A browser for the site's description and the welcome text: plain HTML,
// nothing fetched from anywhere, web links opened in the desktop's browser.
class LocalBrowser final : public QTextBrowser {
    Q_OBJECT

public:
    explicit LocalBrowser(QWidget* parent = nullptr);
    QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace vx
