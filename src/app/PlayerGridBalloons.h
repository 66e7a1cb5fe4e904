#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <utility>

class QTableView;

namespace vx {

struct AppServices;
struct ShownReplay;

// The player grid's balloons: moving over a row of the shown replay shows
// what is known of its player (for one on the special list, why he is on
// it) instead of the grid's own hints.
class PlayerGridBalloons final : public QObject {
    Q_OBJECT

public:
    PlayerGridBalloons(QTableView* grid, AppServices& services, const ShownReplay& shown);

    // The balloon of a grid cell: title and text (empty when none).
    std::pair<QString, QString> balloonFor(int row, int column) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableView* m_grid;
    AppServices& m_services;
    const ShownReplay& m_shown;
    int m_row = -1;
    QPoint m_mouse;
};

}  // namespace vx
