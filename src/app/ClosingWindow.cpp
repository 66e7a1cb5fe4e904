/*
 * A modeless dialog without a close button that lists what the close still waits for above a busy
 * bar.
 */
#include "app/ClosingWindow.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "uikit/IconFactory.h"
#include "uikit/WindowPlacement.h"

namespace vx {

ClosingWindow::ClosingWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClosingWindow"));
    setWindowTitle(QStringLiteral("Closing Vantrix"));
    setWindowIcon(icons::application());
    setWindowFlag(Qt::WindowCloseButtonHint, false);
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("ClosingText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(360);
    auto* bar = new QProgressBar(this);
    // A 0..0 range turns the bar into an endless busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    layout->addWidget(m_text);
    layout->addWidget(bar);
}

void ClosingWindow::waitFor(const QStringList& what) {
    m_text->setText(QStringLiteral("Vantrix closes once this has stopped:\n") + what.join(QLatin1Char('\n')));
    // Only the first call sizes, centres and shows the window. Later calls change just the text,
    // so an open window keeps its place and size.
    if (!isVisible()) {
        adjustSize();
        CentreOver(*this, parentWidget());
        show();
    }
}

QString ClosingWindow::text() const {
    return m_text->text();
}

}  // namespace vx
