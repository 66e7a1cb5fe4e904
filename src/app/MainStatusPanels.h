#pragma once

#include <QObject>

#include <array>

class QLabel;
class QMenu;
class QStatusBar;
class QTimer;
class QToolButton;

namespace vx {

// The status bar's nine panels, left to right.
enum class StatusPanel {
    FileSize = 0,
    GamePlayed = 1,
    GameLength = 2,
    Rating = 3,
    Message = 4,
    EngineGame = 5,
    GameIcon = 6,
    EngineState = 7,
    GameType = 8,
};
inline constexpr int kStatusPanels = 9;

// The main window's status bar: nine panels that give up room rather than
// push each other, "Rate it" beside the rating, a message that clears itself
// after five seconds. A click on a panel is told.
class MainStatusPanels final : public QObject {
    Q_OBJECT

public:
    explicit MainStatusPanels(QStatusBar* bar);

    QLabel* panel(StatusPanel panel) const { return m_panels.at(static_cast<std::size_t>(panel)); }
    QToolButton* rateButton() const { return m_rate; }
    QMenu* rateMenu() const { return m_rateMenu; }

    // A message that goes after the timeout; the message panel's text.
    void showMessage(const QString& text);
    void setMessageTimeout(int ms);
    QString message() const;

signals:
    void clicked(StatusPanel panel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLabel*, kStatusPanels> m_panels{};
    QToolButton* m_rate = nullptr;
    QMenu* m_rateMenu = nullptr;
    QTimer* m_clear = nullptr;
};

}  // namespace vx
