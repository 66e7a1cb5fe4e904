#pragma once

#include <QIcon>
#include <QString>

class QWidget;

namespace vx {

// A window with pages that others may add to (the Options window takes the
// plug-ins' pages): pages are handed over whole, the host shows them.
class PageHost {
public:
    virtual ~PageHost() = default;
    // The host owns the page from now on.
    virtual void addPage(QWidget* page, const QString& caption) = 0;
    virtual void removePage(QWidget* page) = 0;
    virtual void setPageCaption(QWidget* page, const QString& caption) = 0;
    virtual void setPageIcon(QWidget* page, const QIcon& icon) = 0;
};

}  // namespace vx
