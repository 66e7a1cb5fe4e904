#include "autosave/ui/GameSlider.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vx {

namespace {
constexpr int kIconSize = 16;
}

GameSlider::GameSlider(std::function<QIcon(int)> icon, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), m_icon(std::move(icon)) {
    setRange(0, 9);
    setPageStep(1);
    setTickPosition(QSlider::NoTicks);
}

QSize GameSlider::sizeHint() const {
    const QSize base = QSlider::sizeHint();
    return {std::max(base.width(), 10 * (kIconSize + 8)), base.height() + kIconSize + 4};
}

void GameSlider::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const int handle = style()->pixelMetric(QStyle::PM_SliderLength, &opt, this);
    QPainter p(this);
    for (int game = minimum(); game <= maximum(); ++game) {
        const int x = groove.left() + handle / 2 +
                      QStyle::sliderPositionFromValue(minimum(), maximum(), game, groove.width() - handle);
        // The tick's icon under the groove, the tick at its centre.
        const QRect at(x - kIconSize / 2, height() - kIconSize - 1, kIconSize, kIconSize);
        if (m_icon) m_icon(game).paint(&p, at, Qt::AlignCenter, game == value() ? QIcon::Normal : QIcon::Disabled);
    }
}

}  // namespace vx
