#pragma once

#include <QTableView>

class QMenu;

namespace vx {

class PlayerGridModel;
class Settings;

// The main window's player grid: a row per slot in the player's colour,
// columns as wide as the player left them, widened to their widest cell when
// a replay's text would be cut; a ninth row stays empty.
class PlayerGridView final : public QTableView {
    Q_OBJECT

public:
    PlayerGridView(Settings& settings, QWidget* parent = nullptr);

    PlayerGridModel* gridModel() const { return m_model; }
    QMenu* menu() const { return m_menu; }
    // The column widths back into the settings.
    void saveColumns();

private:
    void fitColumns();

    Settings& m_settings;
    PlayerGridModel* m_model;
    QMenu* m_menu;
};

}  // namespace vx
