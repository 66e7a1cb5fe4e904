/*
 * A Qt window that shows one replay's match facts. A label at the top holds the summary lines, and
 * a vertical splitter below it holds an actions-per-minute chart and a table of messages.
 * showMatch fills all three from a ShownMatch and then shows and raises the window. Each call
 * builds a new chart and replaces the old one in the view. It also refills the table, which hides
 * when there are no messages.
 */
#include "replays/ui/MatchWindow.h"

#include <QChart>
#include <QChartView>
#include <QHeaderView>
#include <QLabel>
#include <QLegendMarker>
#include <QLineSeries>
#include <QScatterSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

#include "uikit/IconFactory.h"
#include "uikit/QtText.h"

namespace vx {

namespace {

QColor colourOf(const ShownMatchSeries& s, int index) {
    // The 0xRRGGBB value is split into channels: 0x3366CC gives red 0x33, green 0x66 and blue
    // 0xCC.
    if (s.colour) return QColor((*s.colour >> 16) & 0xFF, (*s.colour >> 8) & 0xFF, *s.colour & 0xFF);
    // Players without a colour of their own take one of the chart's.
    static const QColor spare[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c),
                                   QColor(0x94, 0x67, 0xbd), QColor(0xff, 0x7f, 0x0e), QColor(0x8c, 0x56, 0x4b)};
    // The index cycles through six colours, so the seventh player without a colour reuses the
    // first.
    return spare[index % 6];
}

}  // namespace

// Qt::Window makes this a separate top-level window even when it has a parent.
MatchWindow::MatchWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("MatchWindow"));
    setWindowTitle(QStringLiteral("Match"));
    setWindowIcon(icons::application());
    resize(760, 560);
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("MatchSummary"));
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);

    // The chart sits above the messages and gets three parts of the height to their one.
    auto* split = new QSplitter(Qt::Vertical, this);
    m_chart = new QChartView(split);
    m_chart->setObjectName(QStringLiteral("ApmChart"));
    m_chart->setRenderHint(QPainter::Antialiasing);
    m_chart->setMinimumHeight(260);
    // The table starts with no rows and three columns, and its cells cannot be edited.
    m_messages = new QTableWidget(0, 3, split);
    m_messages->setObjectName(QStringLiteral("MatchMessages"));
    m_messages->setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Player"), QStringLiteral("Message")});
    m_messages->horizontalHeader()->setStretchLastSection(true);
    m_messages->verticalHeader()->hide();
    m_messages->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_messages->setSelectionBehavior(QAbstractItemView::SelectRows);
    split->addWidget(m_chart);
    split->addWidget(m_messages);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // Stretch 1 gives the splitter all the height the label leaves free.
    layout->addWidget(split, 1);
}

void MatchWindow::showMatch(const ShownMatch& match, const QString& replayName) {
    setWindowTitle(replayName.isEmpty() ? QStringLiteral("Match") : QStringLiteral("Match - ") + replayName);
    QStringList lines;
    // Empty lines are skipped, so a game whose body is not read shows only its quiet line.
    for (const std::string& line : {match.lengthLine, match.resultLine, match.quietLine}) {
        if (!line.empty()) lines << qs(line);
    }
    m_summary->setText(lines.join(QStringLiteral("\n")));
    fillChart(match);
    fillMessages(match);
    // raise brings the window to the front when it is already open behind others.
    QWidget::show();
    raise();
}

void MatchWindow::fillChart(const ShownMatch& match) {
    auto* chart = new QChart();
    chart->setTitle(QStringLiteral("Actions per minute"));
    chart->legend()->setAlignment(Qt::AlignBottom);
    auto* minutes = new QValueAxis(chart);
    minutes->setTitleText(QStringLiteral("Game minute"));
    minutes->setLabelFormat(QStringLiteral("%d"));
    auto* actions = new QValueAxis(chart);
    actions->setTitleText(QStringLiteral("Actions"));
    actions->setLabelFormat(QStringLiteral("%d"));
    chart->addAxis(minutes, Qt::AlignBottom);
    chart->addAxis(actions, Qt::AlignLeft);

    // Both bounds start at 1 so neither axis gets an empty range when there are no series.
    std::uint32_t lastMinute = 1;
    std::uint32_t most = 1;
    // Counts the series added, which sets the spare colour index and the value lineCount reports.
    m_lines = 0;
    for (const ShownMatchSeries& s : match.series) {
        const QColor colour = colourOf(s, m_lines);
        auto* line = new QLineSeries(chart);
        line->setName(qs(s.name));
        QPen pen(colour);
        pen.setWidth(2);
        line->setPen(pen);
        for (const auto& [minute, count] : s.perMinute) {
            line->append(minute, count);
            lastMinute = std::max(lastMinute, minute);
            most = std::max(most, count);
        }
        // Adding 1 keeps the leave marker off the right edge: a leftMinute of 5.4 extends the axis
        // to 6.
        if (s.leftMinute) lastMinute = std::max(lastMinute, static_cast<std::uint32_t>(*s.leftMinute) + 1);
        chart->addSeries(line);
        line->attachAxis(minutes);
        line->attachAxis(actions);
        if (s.leftMinute) {
            // The minute he left: a cross on his own line.
            auto* left = new QScatterSeries(chart);
            left->setName(qs(s.leftTip));
            left->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
            left->setMarkerSize(9);
            left->setColor(colour);
            left->setBorderColor(Qt::black);
            // The marker sits at the action count of the minute he left, clamped to the last
            // entry: 5.4 picks entry 5.
            const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(*s.leftMinute), s.perMinute.size() - 1);
            left->append(*s.leftMinute, s.perMinute.empty() ? 0 : s.perMinute[at].second);
            chart->addSeries(left);
            left->attachAxis(minutes);
            left->attachAxis(actions);
            // One legend entry per player: the leave marks explain themselves by their tooltip.
            for (QLegendMarker* marker : chart->legend()->markers(left)) marker->setVisible(false);
        }
        ++m_lines;
    }
    // Whole minutes on the axis, a tick every 1, 2, 5, 10... of them.
    std::uint32_t step = 1;
    // With lastMinute 35, the step goes 1 → 2 → 10; 35/10 is 3, which ends the loop.
    for (std::uint32_t i = 0; lastMinute / step > 10; ++i) step *= i % 3 == 1 ? 5 : 2;
    // Rounds up to a whole step: 35 with step 10 gives an axis end of 40.
    const std::uint32_t end = (lastMinute + step - 1) / step * step;
    minutes->setRange(0, end);
    minutes->setTickType(QValueAxis::TicksDynamic);
    minutes->setTickAnchor(0);
    minutes->setTickInterval(step);
    // Leaves about a tenth of headroom above the highest count, so 120 gives 133 before nice
    // numbers are applied.
    actions->setRange(0, most + most / 10 + 1);
    actions->applyNiceNumbers();
    QChart* old = m_chart->chart();
    // setChart releases ownership of the previous chart, so it is deleted here, after the swap.
    m_chart->setChart(chart);
    delete old;
}

void MatchWindow::fillMessages(const ShownMatch& match) {
    // Rows are sized first so setItem can fill each one; the table takes ownership of the items.
    m_messages->setRowCount(static_cast<int>(match.messages.size()));
    int row = 0;
    for (const ShownMatchMessage& m : match.messages) {
        m_messages->setItem(row, 0, new QTableWidgetItem(qs(m.at)));
        m_messages->setItem(row, 1, new QTableWidgetItem(qs(m.name)));
        auto* text = new QTableWidgetItem(qs(m.text));
        // The tooltip shows the full text when the stretched column cuts it off.
        text->setToolTip(qs(m.text));
        m_messages->setItem(row, 2, text);
        ++row;
    }
    m_messages->resizeColumnToContents(0);
    m_messages->resizeColumnToContents(1);
    // With no messages the table hides, and the chart takes the splitter's space.
    m_messages->setVisible(!match.messages.empty());
}

}  // namespace vx
