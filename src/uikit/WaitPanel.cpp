/*
 * Builds the wait panel as a fixed 300 by 128 frame that starts hidden, with title, caption,
 * progress bar and a hidden Cancel button stacked top to bottom. Callers set the caption, the
 * progress and whether Cancel is offered, then call showCentred. A click on Cancel is passed on as
 * cancelRequested. Dragging keeps the press point in m_dragOffset and moves the panel by it.
 */
#include "uikit/WaitPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx {

WaitPanel::WaitPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("WaitPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedSize(300, 128);
    auto* layout = new QVBoxLayout(this);
    m_title = new QLabel(QStringLiteral("Please Wait..."), this);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setAlignment(Qt::AlignCenter);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("WaitPanelCaption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_progress = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show a busy indicator instead of a value.
    m_progress->setRange(0, 0);  // endless
    m_progress->setTextVisible(false);
    layout->addWidget(m_title);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("WaitPanelCancel"));
    m_cancel->hide();
    connect(m_cancel, &QPushButton::clicked, this, &WaitPanel::cancelRequested);
    layout->addWidget(m_cancel, 0, Qt::AlignCenter);
    hide();
}

void WaitPanel::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString WaitPanel::caption() const {
    return m_caption->text();
}

void WaitPanel::setProgress(int done, int total) {
    // Any total of zero or less makes the bar endless again, and done is ignored.
    if (total <= 0) {
        m_progress->setRange(0, 0);
        return;
    }
    m_progress->setRange(0, total);
    // done is capped at total, so setProgress(12, 10) shows a full bar.
    m_progress->setValue(std::min(done, total));
}

void WaitPanel::setCancellable(bool cancellable) {
    m_cancel->setVisible(cancellable);
    // A hidden button is also disabled, so it cannot be clicked by any other route.
    m_cancel->setEnabled(cancellable);
}

void WaitPanel::showCentred() {
    if (parentWidget() != nullptr) {
        const QSize area = parentWidget()->size();
        // The position is in the parent's coordinates: over an 800 by 600 parent the panel goes to
        // (250, 236).
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    show();
    raise();
}

void WaitPanel::mousePressEvent(QMouseEvent* event) {
    // The press point inside the panel, kept so the panel does not jump when the drag starts.
    m_dragOffset = event->position().toPoint();
}

void WaitPanel::mouseMoveEvent(QMouseEvent* event) {
    // Subtracting the press offset keeps the grabbed point under the cursor. mapToParent is needed
    // because move takes parent coordinates. The panel only moves while the left button is held.
    if (event->buttons() & Qt::LeftButton) move(mapToParent(event->position().toPoint() - m_dragOffset));
}

}  // namespace vx
