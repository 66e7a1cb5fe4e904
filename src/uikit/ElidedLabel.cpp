/*
 * Paints a plain-text label cut to its width with a trailing ellipsis, and shows the whole text as
 * a tooltip while it is cut. Pictures and rich text are left to QLabel.
 */
#include "uikit/ElidedLabel.h"

#include <QEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace vx {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize ElidedLabel::minimumSizeHint() const {
    // This lets a layout shrink the label far below the width of its text.
    if (!pixmap().isNull()) return QLabel::minimumSizeHint();
    // Room for a few letters and the ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("Xx…")), QLabel::minimumSizeHint().height()};
}

QSize ElidedLabel::sizeHint() const {
    const QSize hint = QLabel::sizeHint();
    // At least the preferred width: a hint of 40 with a preferred width of 120 gives 120.
    return {std::max(hint.width(), m_preferredWidth), hint.height()};
}

bool ElidedLabel::elided() const {
    // The margin is taken off each side, the same area that paintEvent draws in.
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return pixmap().isNull() && fontMetrics().horizontalAdvance(text()) > area.width();
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    if (!pixmap().isNull() || textFormat() == Qt::RichText) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    drawFrame(&p);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    // visualAlignment mirrors the alignment for right-to-left layouts.
    style()->drawItemText(&p, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(), isEnabled(),
                          shown, foregroundRole());
}

bool ElidedLabel::event(QEvent* e) {
    // The whole text as the tooltip while it is cut (unless one was set).
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && elided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        // Handled here so that QLabel does not process this tooltip event as well.
        return true;
    }
    return QLabel::event(e);
}

}  // namespace vx
