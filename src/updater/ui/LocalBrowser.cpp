/*
 * Shows HTML offline: a clicked link reaches the desktop browser only for http and https, and any
 * resource the HTML references loads as nothing.
 */
#include "updater/ui/LocalBrowser.h"

#include <QDesktopServices>

namespace vx {

LocalBrowser::LocalBrowser(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) {
        const QString scheme = url.scheme().toLower();
        if (scheme == QLatin1String("https") || scheme == QLatin1String("http")) QDesktopServices::openUrl(url);
    });
}

QVariant LocalBrowser::loadResource(int, const QUrl&) {
    return {};
}

}  // namespace vx
