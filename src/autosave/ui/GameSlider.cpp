#include "autosave/ui/GameSlider.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <cstdlib>

namespace vx {

namespace {
constexpr int kIconSize = 20;
constexpr int kTickWidth = 52;
}

GameSlider::GameSlider(std::vector<Tick> ticks, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_ticks(std::move(ticks)) {
    setRange(0, std::max(0, static_cast<int>(m_ticks.size()) - 1));
    setPageStep(1);
    setTickPosition(QSlider::NoTicks);
}

QSize GameSlider::sizeHint() const {
    const QSize base = QSlider::sizeHint();
    const int labels = fontMetrics().height();
    return {std::max(base.width(), static_cast<int>(m_ticks.size()) * kTickWidth),
            base.height() + kIconSize + labels + 6};
}

QSize GameSlider::minimumSizeHint() const {
    return {static_cast<int>(m_ticks.size()) * (kIconSize + 6), sizeHint().height()};
}

int GameSlider::tickCentre(int tick) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    return groove.left() + handle / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), tick, groove.width() - handle);
}

int GameSlider::tickAt(QPoint at) const {
    int best = -1;
    int bestDistance = 0;
    for (int t = 0; t < static_cast<int>(m_ticks.size()); ++t) {
        const int distance = std::abs(tickCentre(t) - at.x());
        if (best < 0 || distance < bestDistance) {
            best = t;
            bestDistance = distance;
        }
    }
    return best;
}

bool GameSlider::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        const int t = tickAt(help->pos());
        if (t >= 0) {
            QToolTip::showText(help->globalPos(), m_ticks[static_cast<std::size_t>(t)].title, this);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QSlider::event(e);
}

void GameSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QPainter p(this);
    const int labels = fontMetrics().height();
    const int iconTop = height() - kIconSize - labels - 2;
    const int spacing = m_ticks.size() > 1 ? tickCentre(1) - tickCentre(0) : width();
    for (int t = 0; t < static_cast<int>(m_ticks.size()); ++t) {
        const Tick& tick = m_ticks[static_cast<std::size_t>(t)];
        const int x = tickCentre(t);
        // The badge under the groove, the short name under the badge.
        const QRect at(x - kIconSize / 2, iconTop, kIconSize, kIconSize);
        tick.icon.paint(&p, at, Qt::AlignCenter, t == value() ? QIcon::Normal : QIcon::Disabled);
        QFont f = font();
        f.setBold(t == value());
        p.setFont(f);
        p.setPen(palette().color(t == value() ? QPalette::WindowText : QPalette::PlaceholderText));
        const QRect text(x - spacing / 2, iconTop + kIconSize + 1, spacing, labels);
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                   fontMetrics().elidedText(tick.label, Qt::ElideRight, spacing));
    }
}

}  // namespace vx
