/*
 * Runs the map preview import for every catalogue game as a background job behind the main
 * window's wait panel, then reports the totals. run refuses to start while a job is running or the
 * wait panel is visible. Otherwise it shows a wait panel that can be cancelled and hands the job a
 * worker over a copied game list and maps path. Progress and cancel requests pass between the job
 * and the wait panel through the connections made in the constructor. When the job completes, the
 * panel is hidden, an error or a summary is reported, and finished is emitted with that text.
 */
#include "app/MapImportController.h"

#include <memory>

#include "app/AppServices.h"
#include "replays/MapPreviewImport.h"
#include "settings/ProgramFiles.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"
#include "uikit/MainWindowHook.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

MapImportController::MapImportController(AppServices& services, MainWindowHook& window)
    : QObject(window.hookWidget()),
      m_services(services),
      m_window(window),
      m_job(new Job<std::vector<GameMapImport>>(QStringLiteral("Importing map previews"),
                                                services.jobs.get(), this)) {
    // Progress and cancel act only while this job runs, because the wait panel belongs to the
    // window and other work may use it.
    connect(m_job, &JobBase::progressed, this, [this](int done, int total, const QString&) {
        if (m_job->running())
            m_window.waitPanel()->setProgress(done, total);
    });
    connect(m_window.waitPanel(), &WaitPanel::cancelRequested, this, [this] {
        if (m_job->running())
            m_job->cancel();
    });
}

bool MapImportController::running() const {
    return m_job->running();
}

bool MapImportController::run() {
    // The function returns false without starting anything while an import or another wait is in
    // progress.
    if (m_job->running() || m_window.waitPanel()->isVisible())
        return false;
    // Every game in the catalogue is imported, from 0 to GameCatalogue::size() - 1.
    std::vector<int> games;
    for (int g = 0; g < GameCatalogue::size(); ++g)
        games.push_back(g);
    const std::filesystem::path maps =
        std::filesystem::path(m_services.programFolder) / files::kMaps;
    const GameCatalogue& catalogue = m_services.games;
    const platform::WindowsPaths& paths = m_services.system.paths();
    m_window.showWaitPanel(QStringLiteral("Importing map previews..."));
    m_window.waitPanel()->setCancellable(true);
    // The game list and the maps path are copied into the worker, while the catalogue and the
    // paths are captured by reference; the result is whatever start reports.
    return m_job->start(
        [games, maps, &catalogue, &paths](JobControl<std::nullptr_t>& work) {
            return ImportGamesMapPreviews(catalogue, games, paths, maps, work);
        },
        [this](JobOutcome<std::vector<GameMapImport>> outcome) {
            m_window.hideWaitPanel();
            // On failure, the error is shown only if a message sink exists, but finished always
            // carries the error text.
            if (!outcome.ok()) {
                if (m_services.messages != nullptr) {
                    m_services.messages->error(
                        QStringLiteral("The map previews could not be imported: ") + outcome.error);
                }
                emit finished(outcome.error);
                return;
            }
            showSummary(*outcome.value);
        });
}

void MapImportController::showSummary(const std::vector<GameMapImport>& results) {
    std::size_t imported = 0;
    std::size_t kept = 0;
    std::size_t failed = 0;
    QStringList found;
    QStringList notes;
    bool stopped = false;
    for (const GameMapImport& one : results) {
        imported += one.result.imported;
        kept += one.result.kept;
        failed += one.result.failed;
        // The summary counts as stopped if any single game's import stopped.
        stopped = stopped || one.result.stopped;
        // Only games where previews were found are named in the summary.
        if (one.found)
            found << qs(m_services.games[one.game].Code);
        for (const std::string& m : one.result.messages)
            notes << qs(m);
    }
    QString summary;
    // When no game was found, the counts are left out of the summary.
    if (found.isEmpty()) {
        summary = QStringLiteral("No installed game with map previews was found.");
    } else {
        summary = QStringLiteral(
                      "Map previews of %1: %2 imported, %3 already there, %4 could not be read.")
                      .arg(found.join(QStringLiteral(", ")))
                      .arg(imported)
                      .arg(kept)
                      .arg(failed);
    }
    if (stopped)
        summary += QStringLiteral(" Stopped before the end.");
    if (!notes.isEmpty()) {
        // At most 10 notes are listed; with 13 notes the summary shows 10 lines followed by "...
        // and 3 more".
        const qsizetype shown = std::min<qsizetype>(notes.size(), 10);
        summary += QStringLiteral("\n\n") + notes.mid(0, shown).join(QLatin1Char('\n'));
        if (notes.size() > shown)
            summary += QStringLiteral("\n... and %1 more").arg(notes.size() - shown);
    }
    // The status bar gets only the first line of the summary; the full text goes to the
    // information message and to finished.
    m_window.showStatusMessage(summary.section(QLatin1Char('\n'), 0, 0));
    if (m_services.messages != nullptr)
        m_services.messages->information(summary);
    emit finished(summary);
}

}  // namespace vx
