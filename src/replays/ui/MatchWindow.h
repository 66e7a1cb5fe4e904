#pragma once

#include <QWidget>

#include "replays/match/ShownMatch.h"

class QChartView;
class QLabel;
class QTableWidget;

namespace vx {

// The Match window: a line per player of his actions in each game minute (in
// his colour, with the minute he left marked), and the game's messages with
// their times. It shows what it is given; the main window hands it the
// shown replay's facts.
class MatchWindow final : public QWidget {
    Q_OBJECT

public:
    explicit MatchWindow(QWidget* parent = nullptr);

    // Shows the window with what to show and the replay's name in the caption.
    void showMatch(const ShownMatch& match, const QString& replayName);
    // The chart's lines, for tests: one per player.
    int lineCount() const { return m_lines; }

private:
    void fillChart(const ShownMatch& match);
    void fillMessages(const ShownMatch& match);

    QChartView* m_chart;
    QLabel* m_summary;
    QTableWidget* m_messages;
    int m_lines = 0;
};

}  // namespace vx
