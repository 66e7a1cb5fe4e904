#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <string>

#include "replays/ReplayRead.h"
#include "replays/ShownReplay.h"
#include "replays/match/MatchFacts.h"
#include "replays/match/ShownMatch.h"

namespace vx {

struct AppServices;
class MainWindow;
class MatchWindow;

// The shown replay's match facts: its body is read as a job once the header
// is on screen, then the APM column, the Match box and (when open) the Match
// window fill in. A replay shown meanwhile makes the earlier read's facts
// stale: they are dropped.
class MatchView final : public QObject {
    Q_OBJECT

public:
    MatchView(AppServices& services, MainWindow& window);

    // The replay just shown: read as it was read (its header facts), and
    // as the view shows it (names, colours). A replay the game still writes
    // is not read: its facts come once the game has ended.
    void readFor(const std::string& path, const ReplayRead& read, const ShownReplay& shown, bool live);
    // Nothing shown: no facts, no reading.
    void clear();
    // The Match window for the facts on screen.
    void openDetails();
    // The facts on screen (Body "not a replay" when there are none).
    const MatchFacts& facts() const { return m_facts; }

signals:
    // The facts of the shown replay are on screen.
    void factsShown();

private:
    void apply(const MatchFacts& facts);

    AppServices& m_services;
    MainWindow& m_window;
    std::uint64_t m_serial = 0;  // the read whose facts are wanted
    ShownReplay m_shown;
    std::string m_path;
    MatchFacts m_facts;
    ShownMatch m_match;
    QPointer<MatchWindow> m_details;
};

}  // namespace vx
