#pragma once

#include <QObject>

#include <functional>

class QAction;

namespace vx {

class MainWindow;
struct AppServices;
struct ShownReplay;

// The player grid's menu on the shown replay's selected row: add the player
// to the special list, copy his name, identity or address, whois on him or
// on any identity. Each entry is open only when the row has what it needs.
class PlayerRowMenu final : public QObject {
    Q_OBJECT

public:
    PlayerRowMenu(AppServices& services, MainWindow& window, const ShownReplay& shown, std::function<int()> currentRow);

    // The entries for a row of the shown replay.
    void update(int row);
    // The identity column's caption of the shown game ("UID", "PID"...).
    void setIdCaption(const QString& caption);

signals:
    void addSpecialRequested();
    void whoisRequested(int game, const QString& value);
    void customWhoisRequested();

private:
    AppServices& m_services;
    MainWindow& m_window;
    const ShownReplay& m_shown;
    std::function<int()> m_row;
    QAction* m_addSpecial = nullptr;
    QAction* m_copyName = nullptr;
    QAction* m_copyUid = nullptr;
    QAction* m_copyIp = nullptr;
    QAction* m_whois = nullptr;
};

}  // namespace vx
