#pragma once

#include <QIcon>
#include <QSlider>
#include <QString>

#include <vector>

namespace vx {

// The current-game slider: one tick per game, each drawn as the game's badge
// with its short name under it; the full name is the tick's tooltip.
class GameSlider final : public QSlider {
    Q_OBJECT

public:
    struct Tick {
        QIcon icon;
        QString label;  // short name under the badge
        QString title;  // full name, the tooltip
    };
    explicit GameSlider(std::vector<Tick> ticks, QWidget* parent = nullptr);

    // The tick nearest to a point of the widget (-1 off the ticks).
    int tickAt(QPoint at) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    int tickCentre(int tick) const;
    int widestLabel() const;
    int bandHeight() const;

    std::vector<Tick> m_ticks;
};

}  // namespace vx
