#pragma once

#include <QWidget>

#include <vector>

#include "databases/PlayerPanelModel.h"

class QLabel;
class QVBoxLayout;

namespace vx {

// The player panel: what the databases know about the selected player, as
// captioned panels of names with the colours of their list, plus the notice
// and reload button shown when the game's databases are switched off.
class PlayerPanel final : public QWidget {
    Q_OBJECT

public:
    explicit PlayerPanel(QWidget* parent = nullptr);

    void setSections(const std::vector<PlayerPanelSection>& sections);
    const std::vector<PlayerPanelSection>& sections() const { return m_sections; }
    // Why the game's player lists are off ("" hides the notice, which keeps
    // its room).
    void setNotice(const QString& text);
    bool noticeShown() const;

signals:
    // A name was clicked (not a "..." item).
    void itemClicked(const QString& name, int type);
    void reloadClicked();

private:
    QVBoxLayout* m_list;
    QWidget* m_notice;
    QLabel* m_noticeText = nullptr;
    QLabel* m_reload = nullptr;
    std::vector<PlayerPanelSection> m_sections;
};

}  // namespace vx
