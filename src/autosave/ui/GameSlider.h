#pragma once

#include <QIcon>
#include <QSlider>

#include <functional>

namespace vx {

// The current-game slider: one tick per game, each drawn as the game's icon.
class GameSlider final : public QSlider {
    Q_OBJECT

public:
    GameSlider(std::function<QIcon(int)> icon, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    std::function<QIcon(int)> m_icon;
};

}  // namespace vx
