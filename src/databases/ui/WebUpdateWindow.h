#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace vx {

class Job;
class PlayerDatabases;
struct CheaterPage;
class Settings;
class UserMessages;

namespace platform {
class HttpClient;
}

struct WebUpdateContext {
    PlayerDatabases& store;
    Settings& settings;  // [Web] Community: the forum's host
    UserMessages* messages;
    std::function<void()> beep;
    std::function<bool()> storeBusy;
    // Why a game's player lists are off ("" when they are on): the update
    // refuses then, as it could add nobody.
    std::function<std::string(int game)> listsOff;
};

// "Update databases": downloads the community's cheater-list topic of Zero
// Hour or Generals and files its entries into the map-hacker and special lists.
class WebUpdateWindow final : public QWidget {
    Q_OBJECT

public:
    WebUpdateWindow(WebUpdateContext context, platform::HttpClient* client, QWidget* parent = nullptr);
    ~WebUpdateWindow() override;

    // The forum page of a game (0 Zero Hour, 1 Generals) on the configured host.
    QString pageAddress(int game) const;
    // Starts the update of the chosen game; the button is off while it runs.
    void startUpdate();
    // Runs the update on a page already received (the download's end).
    void pageReceived(int game, const QByteArray& page);
    // Whether a page is being decoded.
    bool decoding() const;
    bool running() const;
    QString statusText() const;

signals:
    void finished(int added);

private:
    void pageDecoded(int game, CheaterPage result);

    WebUpdateContext m_ctx;
    platform::HttpClient* m_client;
    Job* m_job;
    QComboBox* m_game = nullptr;
    QToolButton* m_update = nullptr;
    QProgressBar* m_progress = nullptr;
    QStatusBar* m_status = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QTableWidget* m_grid = nullptr;
};

}  // namespace vx
