#pragma once

#include <QString>
#include <QWidget>

#include <functional>

#include "databases/ui/DatabaseController.h"

class QComboBox;
class QPlainTextEdit;
class QProgressBar;
class QStatusBar;
class QTableWidget;
class QToolButton;

namespace vx {

class JobTracker;
class PlayerDatabases;
struct CheaterEntry;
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
    // Files the entries as a database job (after the running one, if any).
    std::function<void(DatabaseJob job)> runDatabaseJob;
    // Why a game's player lists are off ("" when they are on): the update
    // refuses then, as it could add nobody.
    std::function<std::string(int game)> listsOff;
    JobTracker* jobs = nullptr;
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
    bool decoding() const { return m_state == State::Decoding; }
    // Whether an update runs (download, decoding, filing).
    bool running() const { return m_state != State::Idle; }
    QString statusText() const;

signals:
    void finished(int added);

private:
    enum class State { Idle, Downloading, Decoding, Filing };
    void pageDecoded(int game, CheaterPage result);
    void showFiled(const std::vector<CheaterEntry>& entries, int added);
    void setState(State state);

    WebUpdateContext m_ctx;
    platform::HttpClient* m_client;
    Job<CheaterPage, std::nullptr_t>* m_job;
    State m_state = State::Idle;
    QComboBox* m_game = nullptr;
    QToolButton* m_update = nullptr;
    QProgressBar* m_progress = nullptr;
    QStatusBar* m_status = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QTableWidget* m_grid = nullptr;
};

}  // namespace vx
