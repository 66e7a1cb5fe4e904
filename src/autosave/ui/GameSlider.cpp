/*
 * Draws a horizontal slider with one position per tick, an icon above each position and its short
 * label below. The labels alternate between two lines. tickCentre maps a tick to its x pixel from
 * the style's groove and handle metrics, and tickAt, the tooltip handler and paintEvent all build
 * on it. The size hints reserve a band above and below the groove for the icons and labels.
 */
#include "autosave/ui/GameSlider.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolTip>

#include <algorithm>
#include <cstdlib>

namespace vx {

namespace {
constexpr int kIconSize = 20;
constexpr int kTickWidth = 52;
}

GameSlider::GameSlider(std::vector<Tick> ticks, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_ticks(std::move(ticks)) {
    // With no ticks the range collapses to 0..0 instead of 0..-1.
    setRange(0, std::max(0, static_cast<int>(m_ticks.size()) - 1));
    setPageStep(1);
    setTickPosition(QSlider::NoTicks);
}

// The short names alternate between two lines, so that each has the room of
// two ticks: "SUPCOM" beside "ROTWK" stays whole in a window of common width.
int GameSlider::widestLabel() const {
    QFont bold = font();
    // Measured bold because the selected label is drawn bold, which is the widest form any label
    // takes.
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (const Tick& tick : m_ticks) widest = std::max(widest, metrics.horizontalAdvance(tick.label));
    return widest;
}

// The badges stand above the groove, the names below it; the groove keeps
// the middle, where the style draws it.
int GameSlider::bandHeight() const {
    // Two text lines are needed because labels alternate rows; with 20-pixel icons the band is at
    // least 22 pixels.
    return std::max(kIconSize + 2, 2 * fontMetrics().height() + 2);
}

QSize GameSlider::sizeHint() const {
    const QSize base = QSlider::sizeHint();
    // The width is at least 52 pixels per tick, and the height grows by one band above the groove
    // and one below it.
    return {std::max(base.width(), static_cast<int>(m_ticks.size()) * kTickWidth), base.height() + 2 * bandHeight()};
}

QSize GameSlider::minimumSizeHint() const {
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, nullptr, this);
    // Because labels alternate, each tick needs only half the widest label: a widest label of 80
    // gives max(26, 44) = 44 pixels, so six ticks need 264 plus the handle length.
    const int perTick = std::max(kIconSize + 6, widestLabel() / 2 + 4);
    return {static_cast<int>(m_ticks.size()) * perTick + handle, sizeHint().height()};
}

int GameSlider::tickCentre(int tick) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    // The handle's centre travels groove.width() - handle pixels, offset by half a handle from the
    // groove's left edge.
    return groove.left() + handle / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), tick, groove.width() - handle);
}

int GameSlider::tickAt(QPoint at) const {
    int best = -1;
    int bestDistance = 0;
    // The nearest centre wins and a tie keeps the lower index; -1 comes back only when there are
    // no ticks.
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
        // Tooltip events are consumed here, so the base slider never shows a tooltip of its own.
        return true;
    }
    return QSlider::event(e);
}

void GameSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QPainter p(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    const int labels = fontMetrics().height();
    const int iconTop = handle.top() - kIconSize - 1;
    // With one tick or none there is no spacing to measure, so the widget's width is used instead.
    const int spacing = m_ticks.size() > 1 ? tickCentre(1) - tickCentre(0) : width();
    const int room = m_ticks.size() > 1 ? 2 * spacing - 4 : width();
    for (int t = 0; t < static_cast<int>(m_ticks.size()); ++t) {
        const Tick& tick = m_ticks[static_cast<std::size_t>(t)];
        const int x = tickCentre(t);
        const QRect at(x - kIconSize / 2, iconTop, kIconSize, kIconSize);
        // Only the selected tick's icon is drawn in normal mode; the rest are drawn in disabled
        // mode.
        tick.icon.paint(&p, at, Qt::AlignCenter, t == value() ? QIcon::Normal : QIcon::Disabled);
        // The short name under the groove, every other one a line lower, so
        // that each has the room of two ticks; the outermost stay inside.
        QFont f = font();
        f.setBold(t == value());
        p.setFont(f);
        p.setPen(palette().color(t == value() ? QPalette::WindowText : QPalette::PlaceholderText));
        const QFontMetrics metrics(f);
        // A label wider than two tick spacings is cut at its end with an ellipsis.
        const QString label = metrics.elidedText(tick.label, Qt::ElideRight, room);
        const int w = metrics.horizontalAdvance(label) + 2;
        const int left = std::clamp(x - w / 2, 0, std::max(0, width() - w));
        // Odd ticks sit one text line below even ones.
        p.drawText(QRect(left, handle.bottom() + 1 + (t % 2) * labels, w, labels), Qt::AlignHCenter | Qt::AlignTop, label);
    }
}

}  // namespace vx
