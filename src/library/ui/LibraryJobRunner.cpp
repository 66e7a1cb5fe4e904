/*
 * Runs work on the replay index through two Job slots: m_job for the window's jobs and m_bodies
 * for the results pass, so a results pass never holds up a search. Each job opens its own index in
 * runOnIndex, runs the work and reads a snapshot; the end handler calls apply on the GUI thread,
 * which installs the snapshot and emits snapshotChanged and resultsProgressed. run refuses while
 * m_job runs, and readBodies does nothing while m_bodies runs. A caller's done runs only after an
 * ok outcome; a failed one emits failed instead.
 */
#include "library/ui/LibraryJobRunner.h"

#include <stdexcept>

#include "uikit/QtText.h"

namespace vx {

LibraryJobRunner::LibraryJobRunner(const GameCatalogue& games, std::filesystem::path programFolder, JobTracker* jobs,
                                   QObject* parent)
    : QObject(parent),
      m_games(games),
      m_programFolder(std::move(programFolder)),
      m_job(new Job<Ended>(QStringLiteral("Working on the replay library"), jobs, this)),
      m_bodies(new Job<Ended>(QStringLiteral("Reading the games' results"), jobs, this)) {
    connect(m_job, &JobBase::progressed, this, &LibraryJobRunner::progressed);
    // The pass's progress is sent as results progress with reading true; the text is dropped.
    connect(m_bodies, &JobBase::progressed, this, [this](int done, int total, const QString&) {
        emit resultsProgressed(static_cast<std::size_t>(done), static_cast<std::size_t>(total), true);
    });
}

LibraryJobRunner::Ended LibraryJobRunner::runOnIndex(const std::filesystem::path& programFolder,
                                                     const GameCatalogue& games, const Work& work,
                                                     WorkControl& control) {
    // The job's own connection: the index is never shared between threads.
    ReplayLibrary::Opened opened = ReplayLibrary::Open(programFolder, games);
    // Throwing is how an open failure leaves the work; run's end handler emits failed when the
    // outcome is not ok.
    if (!opened.library) throw std::runtime_error(opened.error);
    // An empty work still opens the index and returns a fresh snapshot.
    if (work) work(*opened.library, control);
    Ended ended;
    ended.notice = opened.notice;
    // Read after the work so the snapshot includes its changes, such as a folder just added.
    ended.snapshot.folders = opened.library->folders();
    ended.snapshot.searches = opened.library->savedSearches();
    ended.snapshot.results = opened.library->resultsKnown();
    return ended;
}

void LibraryJobRunner::apply(const Ended& ended) {
    if (!ended.notice.empty()) emit notice(qs(ended.notice));
    m_snapshot = ended.snapshot;
    emit snapshotChanged();
    // The reading flag comes from readingBodies, so a window job ending during a results pass does
    // not show the pass as stopped.
    emit resultsProgressed(m_snapshot.results.known, m_snapshot.results.games, readingBodies());
}

bool LibraryJobRunner::run(const QString& caption, Work work, std::function<void()> done) {
    // Checked before busyChanged, so a refused call emits nothing.
    if (m_job->running()) return false;
    emit busyChanged(true, caption);
    return m_job->start(
        // The work touches nothing of the runner (which may go before the job does).
        [folder = m_programFolder, &games = m_games, work = std::move(work)](JobControl<std::nullptr_t>& control) {
            return runOnIndex(folder, games, work, control);
        },
        [this, done = std::move(done)](JobOutcome<Ended> outcome) {
            emit busyChanged(false, {});
            if (!outcome.ok()) {
                emit failed(outcome.error);
            } else {
                // apply runs before done, so done sees the new snapshot.
                apply(*outcome.value);
                if (done) done();
            }
            // Emitted after both success and failure, after busyChanged(false).
            emit finished();
        });
}

void LibraryJobRunner::readBodies() {
    if (m_bodies->running()) return;
    // Sent before the start so pages show the pass as reading at once.
    emit resultsProgressed(m_snapshot.results.known, m_snapshot.results.games, true);
    m_bodies->start(
        [folder = m_programFolder, &games = m_games](JobControl<std::nullptr_t>& control) {
            return runOnIndex(
                folder, games, [](ReplayLibrary& library, WorkControl& w) { library.readBodies(w); }, control);
        },
        [this](JobOutcome<Ended> outcome) {
            if (outcome.ok()) {
                apply(*outcome.value);
            } else {
                // A failed pass re-sends the old counts with reading false; it emits no failed
                // signal.
                emit resultsProgressed(m_snapshot.results.known, m_snapshot.results.games, false);
            }
            emit bodiesFinished();
        });
}

bool LibraryJobRunner::busy() const {
    return m_job->running();
}

bool LibraryJobRunner::readingBodies() const {
    return m_bodies->running();
}

void LibraryJobRunner::cancel() {
    // Cancels only the window's job; the results pass goes on.
    m_job->cancel();
}

void LibraryJobRunner::cancelBodies() {
    m_bodies->cancel();
}

}  // namespace vx
