#include "uikit/WaitPanel.h"

#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vx {

WaitPanel::WaitPanel(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("WaitPanel"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setFixedSize(300, 96);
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
    m_progress->setRange(0, 0);  // endless
    m_progress->setTextVisible(false);
    layout->addWidget(m_title);
    layout->addWidget(m_caption);
    layout->addWidget(m_progress);
    hide();
}

void WaitPanel::setCaption(const QString& caption) {
    m_caption->setText(caption);
}

QString WaitPanel::caption() const {
    return m_caption->text();
}

void WaitPanel::showCentred() {
    if (parentWidget() != nullptr) {
        const QSize area = parentWidget()->size();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    show();
    raise();
}

void WaitPanel::mousePressEvent(QMouseEvent* event) {
    m_dragOffset = event->position().toPoint();
}

void WaitPanel::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) move(mapToParent(event->position().toPoint() - m_dragOffset));
}

}  // namespace vx
