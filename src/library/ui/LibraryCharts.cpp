/*
 * Turns count and APM maps from the statistics into Qt chart views. Top and ContinuousMonths first
 * shape a map into an ordered list of label and count pairs. The chart builders then draw those
 * lists as bars, a pie or a line. All bar charts share bars(), value scales come from wholeAxis(),
 * and viewOf() applies the common view settings. Each returned view owns its chart but has no
 * parent, so the caller places or deletes it.
 */
#include "library/ui/LibraryCharts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QHorizontalBarSeries>
#include <QLineSeries>
#include <QPieSeries>
#include <QColor>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "uikit/QtText.h"

namespace vx::librarycharts {

namespace {

QChartView* viewOf(QChart* chart, const QString& name, int minimumHeight = 200) {
    // Every chart here has a single series, so a legend would only repeat the title.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* view = new QChartView(chart);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(300, minimumHeight);
    return view;
}

// A value axis of whole steps from 0 to at least most (room above for the labels).
QValueAxis* wholeAxis(double most, const char* format) {
    auto* values = new QValueAxis;
    // Example: most 37 gives step ceil(7.4) = 8 and top ceil(42.55 / 8) * 8 = 48, with a tick
    // every 8. Most 0 gives an axis from 0 to 1.
    const double step = std::max(1.0, std::ceil(most / 5.0));
    const double top = std::max(step, std::ceil(most * 1.15 / step) * step);
    values->setRange(0, top);
    values->setTickType(QValueAxis::TicksDynamic);
    values->setTickAnchor(0);
    values->setTickInterval(step);
    values->setLabelFormat(QString::fromLatin1(format));
    return values;
}

// One bar per category, labelled; horizontal bars list the first category on top.
QChartView* bars(const QString& title, QStringList categories, QList<qreal> values, bool horizontal,
                 const QString& labelFormat, const char* axisFormat, const QString& name, double axisTop = 0) {
    auto* chart = new QChart;
    chart->setTitle(title);
    if (horizontal) {
        // Qt lays out a horizontal chart's categories from the bottom up, so both lists are
        // reversed to put the first entry on top. The parameters are copies, so the caller's lists
        // are unchanged.
        std::reverse(categories.begin(), categories.end());
        std::reverse(values.begin(), values.end());
    }
    auto* set = new QBarSet(title);
    set->setLabelColor(QColor(0x20, 0x20, 0x20));
    double most = axisTop;
    for (const qreal v : values) {
        *set << v;
        most = std::max<double>(most, v);
    }
    QAbstractBarSeries* series = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                            : static_cast<QAbstractBarSeries*>(new QBarSeries);
    series->append(set);
    series->setLabelsVisible(true);
    series->setLabelsFormat(labelFormat);
    series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    chart->addSeries(series);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    names->setTruncateLabels(false);
    // Many upright labels (months) stand on end so that each one shows.
    if (!horizontal && categories.size() > 8) names->setLabelsAngle(-90);
    QValueAxis* scale = wholeAxis(most, axisFormat);
    // A fixed top replaces the rounded one from wholeAxis but keeps its step. For win rates, most
    // 100 gives step 20 and top 120, which is cut back to 100.
    if (axisTop > 0) scale->setRange(0, axisTop);
    chart->addAxis(names, horizontal ? Qt::AlignLeft : Qt::AlignBottom);
    chart->addAxis(scale, horizontal ? Qt::AlignBottom : Qt::AlignLeft);
    series->attachAxis(names);
    series->attachAxis(scale);
    // Room for every horizontal bar's label.
    const int height = horizontal ? std::max(200, 60 + 24 * static_cast<int>(categories.size())) : 220;
    return viewOf(chart, name, height);
}

QString winLoss(const WinLoss& wl) {
    // Wins and losses joined by an en dash, such as 7–3.
    return QStringLiteral("%1\u2013%2").arg(wl.wins).arg(wl.losses);
}

std::pair<int, int> monthOf(const std::string& text) {
    int year = 0;
    int month = 0;
    // Only the leading year and month are read. Unreadable text gives year 0, which
    // ContinuousMonths takes as failure.
    if (std::sscanf(text.c_str(), "%d-%d", &year, &month) != 2) return {0, 0};
    return {year, month};
}

}  // namespace

Counts Top(const std::map<std::string, std::size_t>& counts, int n) {
    Counts v(counts.begin(), counts.end());
    // The copy comes from the map in key order, and a stable sort keeps that order among equal
    // counts, which is how ties fall by name.
    std::stable_sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (v.size() > static_cast<std::size_t>(n)) v.resize(static_cast<std::size_t>(n));
    return v;
}

Counts ContinuousMonths(const std::map<std::string, std::size_t>& months, int last) {
    Counts out;
    if (months.empty()) return out;
    auto [year, month] = monthOf(months.begin()->first);
    const auto [lastYear, lastMonth] = monthOf(months.rbegin()->first);
    // If either end is not a readable month, the counts come back unchanged, with no gaps filled.
    if (year == 0 || lastYear == 0) return Counts(months.begin(), months.end());
    // Only the last months are kept: start there.
    const int span = (lastYear - year) * 12 + (lastMonth - month) + 1;
    for (int skip = std::max(0, span - last); skip > 0; --skip) {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    while (year < lastYear || (year == lastYear && month <= lastMonth)) {
        char key[16];
        std::snprintf(key, sizeof key, "%04d-%02d", year, month);
        const auto it = months.find(key);
        out.emplace_back(key, it == months.end() ? 0 : it->second);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    return out;
}

QChartView* CountBars(const QString& title, const Counts& entries, bool horizontal, const QString& name) {
    QStringList categories;
    QList<qreal> values;
    for (const auto& [label, count] : entries) {
        categories << qs(label);
        values << static_cast<qreal>(count);
    }
    // @value is Qt's placeholder for each bar's value, and %d keeps the axis labels whole.
    return bars(title, categories, values, horizontal, QStringLiteral("@value"), "%d", name);
}

QChartView* CountPie(const QString& title, const Counts& entries, const QString& name) {
    auto* chart = new QChart;
    chart->setTitle(title);
    auto* series = new QPieSeries;
    for (const auto& [label, count] : entries) {
        QPieSlice* slice = series->append(QStringLiteral("%1 (%2)").arg(qs(label)).arg(count), static_cast<qreal>(count));
        slice->setLabelVisible(true);
        slice->setLabelPosition(QPieSlice::LabelOutside);
    }
    // A smaller pie leaves room around it for the outside labels.
    series->setPieSize(0.55);
    chart->addSeries(series);
    return viewOf(chart, name, 240);
}

QChartView* WinRateBars(const QString& title, const std::map<std::string, WinLoss>& results,
                        const std::map<std::string, std::size_t>& games, int n, const QString& name) {
    QStringList categories;
    QList<qreal> values;
    // All entries are ranked by games played, then those without a decided game are skipped. The n
    // bars are therefore filled from further down the ranking when top entries lack results.
    for (const auto& [key, count] : Top(games, static_cast<int>(games.size()))) {
        const auto it = results.find(key);
        if (it == results.end() || it->second.wins + it->second.losses == 0) continue;
        const WinLoss& wl = it->second;
        categories << QStringLiteral("%1  %2").arg(qs(key), winLoss(wl));
        // The rate is kept to one decimal: 2 wins and 1 loss give round(666.67) / 10 = 66.7.
        values << std::round(1000.0 * static_cast<double>(wl.wins) / static_cast<double>(wl.wins + wl.losses)) / 10.0;
        if (categories.size() >= n) break;
    }
    return bars(title, categories, values, true, QStringLiteral("@value %"), "%d %%", name, 100);
}

QChartView* GamesWithResults(const QString& title, const Counts& entries,
                             const std::map<std::string, WinLoss>& results, const QString& name) {
    QStringList categories;
    QList<qreal> values;
    for (const auto& [key, count] : entries) {
        const auto it = results.find(key);
        // Entries keep their given order, and only those with a record get wins and losses in
        // their label.
        categories << (it == results.end() ? qs(key) : QStringLiteral("%1  %2").arg(qs(key), winLoss(it->second)));
        values << static_cast<qreal>(count);
    }
    return bars(title, categories, values, true, QStringLiteral("@value"), "%d", name);
}

QChartView* ApmLine(const QString& title, const std::map<std::string, std::uint64_t>& months, const QString& name) {
    auto* chart = new QChart;
    chart->setTitle(title);
    std::map<std::string, std::size_t> present;
    // Each month is marked 1 only to get the continuous span of the last 24 months; the plotted
    // values come from months itself.
    for (const auto& [month, tenths] : months) present[month] = 1;
    const Counts span = ContinuousMonths(present, 24);
    auto* line = new QLineSeries;
    line->setPointsVisible(true);
    // Each point's value where they have room.
    line->setPointLabelsVisible(months.size() <= 12);
    line->setPointLabelsClipping(false);
    line->setPointLabelsFormat(QStringLiteral("@yPoint"));
    QStringList categories;
    double most = 0;
    for (std::size_t i = 0; i < span.size(); ++i) {
        categories << qs(span[i].first);
        const auto it = months.find(span[i].first);
        if (it == months.end()) continue;
        // Tenths become APM, so 1234 becomes 123.4.
        const double apm = static_cast<double>(it->second) / 10.0;
        // x is the month's index in the span, which matches its category. A month without a value
        // adds no point, and the line joins its neighbours across it.
        line->append(static_cast<qreal>(i), apm);
        most = std::max(most, apm);
    }
    chart->addSeries(line);
    auto* names = new QBarCategoryAxis;
    names->append(categories);
    if (categories.size() > 8) names->setLabelsAngle(-90);
    QValueAxis* scale = wholeAxis(most, "%d");
    chart->addAxis(names, Qt::AlignBottom);
    chart->addAxis(scale, Qt::AlignLeft);
    line->attachAxis(names);
    line->attachAxis(scale);
    return viewOf(chart, name, 220);
}

QChartView* ApmBars(const QString& title, const std::map<std::string, std::uint64_t>& entries, const QString& name) {
    QStringList categories;
    QList<qreal> values;
    // Bars follow the map's key order, not the largest first.
    for (const auto& [key, tenths] : entries) {
        categories << qs(key);
        values << static_cast<qreal>(tenths) / 10.0;
    }
    return bars(title, categories, values, true, QStringLiteral("@value"), "%d", name);
}

}  // namespace vx::librarycharts
