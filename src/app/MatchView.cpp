/*
 * Reads the shown replay's match facts as a background job and puts them into the info panel, the
 * player grid's APM column and the Match window. readFor always calls clear first, and clear
 * raises m_serial. Each job keeps the serial it started with, so only the facts of the latest read
 * reach apply. apply builds the ShownMatch from those facts and the ShownReplay that readFor
 * stored, so readFor must run before its job ends. openDetails does nothing until some facts have
 * been applied.
 */
#include "app/MatchView.h"

#include <QPushButton>

#include <memory>

#include "app/AppServices.h"
#include "app/InfoPanel.h"
#include "app/MainWindow.h"
#include "app/PlayerGridModel.h"
#include "replays/ReplayDispatcher.h"
#include "replays/match/ReadMatch.h"
#include "replays/ui/MatchWindow.h"
#include "uikit/IconFactory.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"
#include "uikit/QtText.h"

namespace vx {

namespace {

// A 16-pixel picture for each result mark. MatchMark::None gives a null icon, which the grid model
// treats as no picture at all.
QIcon markIcon(MatchMark mark) {
    switch (mark) {
        case MatchMark::Winner:
            return QIcon(icons::mark(icons::Mark::Winner, 16));
        case MatchMark::Quit:
            return QIcon(icons::mark(icons::Mark::Quit, 16));
        case MatchMark::Disconnected:
            return QIcon(icons::mark(icons::Mark::Disconnected, 16));
        case MatchMark::None:
            break;
    }
    return {};
}

}  // namespace

MatchView::MatchView(AppServices& services, MainWindow& window)
    : QObject(&window), m_services(services), m_window(window) {
    connect(window.infoPanel()->matchDetails(), &QPushButton::clicked, this, &MatchView::openDetails);
}

void MatchView::clear() {
    // Raising the serial makes any read still running stale. For example, reading A sets serial 1
    // and reading B sets serial 2. When A's job ends it still carries 1, so its facts are dropped.
    ++m_serial;
    m_facts = MatchFacts{};
    m_match = ShownMatch{};
    m_window.infoPanel()->setMatchLines({}, {}, {});
    m_window.playerGridModel()->clearMatch();
}

void MatchView::readFor(const std::string& path, const ReplayRead& read, const ShownReplay& shown, bool live) {
    clear();
    m_shown = shown;
    m_path = path;
    if (live) {
        m_window.infoPanel()->setMatchLines({}, {}, QStringLiteral("Match facts come once the game has ended."));
        return;
    }
    // The serial, path and summary are copied into the lambdas by value. The reading function and
    // the completion can then run after this call has returned, and the completion compares the
    // serial of this read rather than the current one.
    const std::uint64_t serial = m_serial;
    const ReplaySummary summary = read.summary;
    auto* job = new Job<MatchFacts>(QStringLiteral("Reading a replay's match facts"), m_services.jobs.get(), this);
    job->start([path, summary](JobControl<std::nullptr_t>&) { return ReadMatchFile(path, summary); },
               [this, job, serial](JobOutcome<MatchFacts> outcome) {
                   // The job deletes itself on every outcome, including failed and stale ones.
                   job->deleteLater();
                   // Another replay was shown meanwhile: these facts are not its.
                   if (serial == m_serial && outcome.ok()) apply(*outcome.value);
               });
}

void MatchView::apply(const MatchFacts& facts) {
    m_facts = facts;
    m_match = ShownMatch::Build(facts, m_shown, m_services.games);
    m_window.infoPanel()->setMatchLines(qs(m_match.lengthLine), qs(m_match.resultLine), qs(m_match.quietLine));
    std::array<QIcon, kGridRows> marks;
    // Every grid row gets a mark picture. Rows with no mark get a null icon and show no picture.
    for (std::size_t r = 0; r < marks.size(); ++r) marks[r] = markIcon(m_match.rows[r].mark);
    m_window.playerGridModel()->setMatch(m_match.rows, marks);
    // A Match window that is open is refreshed in place. A hidden or never opened window is left
    // alone until openDetails.
    if (m_details && m_details->isVisible()) m_details->showMatch(m_match, qs(ReplayFileName(m_path)));
    emit factsShown();
}

void MatchView::openDetails() {
    // Until a read's facts are applied there is nothing to show, and the button does nothing.
    if (!m_match.read) return;
    // The window is made once, as a child of the main window. m_details is a QPointer, so if the
    // window is destroyed it becomes null and the next click makes a new one.
    if (!m_details) m_details = new MatchWindow(&m_window);
    m_details->showMatch(m_match, qs(ReplayFileName(m_path)));
}

}  // namespace vx
