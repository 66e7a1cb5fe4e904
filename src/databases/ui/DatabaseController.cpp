/*
 * Runs every change to the player databases as a job on a working copy of the tables, and connects
 * the menu actions that start such jobs. run queues a DatabaseJob while another is running. start
 * takes a copy from the store, shows the wait panel and runs the work through m_job. When the work
 * ends, start hands the copy back with endJob, reports changed games and errors, calls the job's
 * done callback and starts the next queued job. jobRunning brackets a whole chain of queued jobs,
 * not each job.
 */
#include "databases/ui/DatabaseController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

#include "databases/DatabaseImports.h"
#include "databases/DatabaseMaintenance.h"
#include "databases/Optimiser.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidDatabaseShare.h"
#include "core/Text.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "replays/GameCatalogue.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramOptions.h"
#include "uikit/MainWindowHook.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

namespace {

// Shown as the wait panel's tooltip while a job runs.
const QString kBusyHint =
    QStringLiteral("Do not select any game replays because it may damage database while it's updating");

}  // namespace

// The controller is a child of the window's hook widget. Any menu action may be null and is then
// left unconnected.
DatabaseController::DatabaseController(DatabaseControllerContext context, MainWindowHook& window,
                                       DatabaseMenuActions menu)
    : QObject(window.hookWidget()),
      m_ctx(context),
      m_window(window),
      m_job(new Job<void>(QStringLiteral("Working on the player databases"), context.jobs, this)) {
    if (menu.updateFromFile != nullptr) {
        connect(menu.updateFromFile, &QAction::triggered, this, &DatabaseController::updateFromFile);
    }
    if (menu.updateFromFolder != nullptr) {
        connect(menu.updateFromFolder, &QAction::triggered, this, &DatabaseController::updateFromFolder);
    }
    if (menu.optimise != nullptr) connect(menu.optimise, &QAction::triggered, this, &DatabaseController::optimise);
    if (menu.share != nullptr) {
        // Share is the only action the controller enables itself.
        menu.share->setEnabled(true);
        connect(menu.share, &QAction::triggered, this, &DatabaseController::share);
    }
    // Progress from the running job moves the wait panel's bar, and a non-empty text also replaces
    // the message panel.
    connect(m_job, &JobBase::progressed, this, [this](int done, int total, const QString& text) {
        m_window.waitPanel()->setProgress(done, total);
        if (!text.isEmpty()) m_window.setMessagePanel(text);
    });
    // The wait panel's cancel button cancels the running job; start sets, for each job, whether
    // the job heeds it.
    connect(m_window.waitPanel(), &WaitPanel::cancelRequested, m_job, &JobBase::cancel);
}

void DatabaseController::run(DatabaseJob job) {
    // One database job at a time: a later one waits for the running one.
    if (m_job->running()) {
        m_waiting.push_back(std::move(job));
        return;
    }
    start(std::move(job));
}

void DatabaseController::cancel() {
    // Queued jobs are dropped first, so none of them starts when the running one ends.
    m_waiting.clear();
    m_job->cancel();
}

void DatabaseController::start(DatabaseJob job) {
    PlayerDatabases& store = m_ctx.store;
    // The work function gets this copy, never the store itself; endJob later hands it back.
    std::shared_ptr<PlayerDatabases> working = store.beginJob();
    if (!working) return;  // cannot be: this controller is the tables' only job runner
    // jobRunning(true) is emitted once for a chain of jobs; queued jobs started from the finish
    // handler find m_announced already set.
    if (!m_announced) {
        m_announced = true;
        emit jobRunning(true);
    }
    // The file list stays disabled until the finish handler turns it back on.
    m_window.setFileListEnabled(false);
    m_window.waitPanel()->setToolTip(kBusyHint);
    m_window.showWaitPanel(job.caption);
    m_window.waitPanel()->setCancellable(job.cancellable);
    m_job->setHonoursCancel(job.cancellable);
    // The work lambda and the finish handler each hold a reference to the copy, so it lives until
    // endJob takes it.
    m_job->start([working, work = std::move(job.work)](JobControl<std::nullptr_t>& control) { work(*working, control); },
                 [this, working, caption = job.caption, done = std::move(job.done)](JobOutcome<void> outcome) mutable {
                     // The job's tables become the program's, then the writes that waited.
                     const std::vector<int> changed = m_ctx.store.endJob(std::move(working), outcome.ok());
                     m_window.hideWaitPanel();
                     m_window.setFileListEnabled(true);
                     // tablesChanged goes out once for each game that endJob reports as changed,
                     // before the job's own done callback runs.
                     for (int game : changed) emit tablesChanged(game);
                     if (!outcome.error.isEmpty() && m_ctx.messages != nullptr) {
                         m_ctx.messages->error(caption + QStringLiteral(" failed: ") + outcome.error);
                     }
                     if (done) done(outcome.ok());
                     // A queued job starts straight away and the handler returns, so
                     // jobRunning(false) is not emitted between chained jobs.
                     if (!m_waiting.empty()) {
                         DatabaseJob next = std::move(m_waiting.front());
                         m_waiting.pop_front();
                         start(std::move(next));
                         return;
                     }
                     if (!m_job->running()) {
                         m_announced = false;
                         emit jobRunning(false);
                     }
                 });
}

void DatabaseController::loadAll(std::function<void()> done) {
    // Loading cannot be cancelled, and done runs whether or not the load succeeded.
    run({QStringLiteral("Loading Databases..."), false,
         [](PlayerDatabases& working, WorkControl& work) { working.loadTables(work); },
         [this, done = std::move(done)](bool ok) {
             // Tables that failed to load do not count as loaded: nothing is
             // saved over the files at the end.
             if (ok) m_ctx.store.setLoaded(true);
             if (done) done();
         }});
}

void DatabaseController::offerShippedDatabases() {
    PlayerDatabases& store = m_ctx.store;
    // Shipped databases sit in their own folder; without that folder nothing is offered.
    const std::filesystem::path shipped = NewDatabasesFolder(store);
    std::error_code ec;
    if (!std::filesystem::is_directory(shipped, ec)) return;
    // With an existing database folder the user chooses. Yes merges the shipped lists now, No
    // leaves the shipped folder in place for a later offer, and Cancel deletes it.
    if (std::filesystem::is_directory(store.databaseFolder(), ec)) {
        if (m_ctx.messages == nullptr) return;
        switch (m_ctx.messages->askYesNoCancel(
            QStringLiteral("This program version comes with new databases. Update your databases?\r\n"
                           "(Yes - Now (might take several min.); No - Later; Cancel - Never)"),
            false)) {
            case UserMessages::Answer::Yes: {
                // The count passes from work to done through a shared_ptr, since the work runs as
                // a separate job.
                auto added = std::make_shared<int>(0);
                run({QStringLiteral("Updating your databases..."), true,
                     [added](PlayerDatabases& working, WorkControl& work) {
                         *added = MergeShippedDatabases(working, work);
                     },
                     [this, added](bool ok) {
                         // A negative count from MergeShippedDatabases shows no status message.
                         if (ok && *added >= 0) m_window.showStatusMessage(QStringLiteral("Done (Added: %1)").arg(*added));
                     }});
                break;
            }
            case UserMessages::Answer::No:
                break;
            case UserMessages::Answer::Cancel:
                RemoveShippedDatabases(store);
                break;
        }
        return;
    }
    // Without any database folder, the shipped one is moved into place and loaded at once.
    if (MoveShippedDatabases(store)) loadAll();
}

void DatabaseController::reloadCurrentGame(int game) {
    PlayerDatabases& store = m_ctx.store;
    const DatabaseTable* uid = std::as_const(store).table(game, DbType::Uid);
    // Only a game that keeps player databases and has a UID table with no unsaved changes is
    // reloaded, and only while no job is busy.
    if (game < 0 || game >= kGameCount || !m_ctx.games[game].has(kKeepsPlayerDatabases) ||
        uid == nullptr || uid->modified || busy()) {
        return;
    }
    const std::string code = m_ctx.games[game].Code;
    // The tick goes on before the job takes its copy of the ticked games.
    m_ctx.prefs.change([game](ProgramSettings& p) { p.databaseInUse[static_cast<std::size_t>(game)] = true; });
    run({m_window.waitPanel()->caption(), false,
         [game, code](PlayerDatabases& working, WorkControl& work) {
             std::size_t done = 0;
             for (DbType t : kDbTypes) {
                 // Progress counts each type before loading it, so the bar reaches the total with
                 // the last table.
                 work.progress(++done, kDbTypeCount,
                               "Loading " + code + " " + std::string(DbTypeName(t)) + " database...");
                 working.loadTable(game, t);
             }
         },
         [this, game](bool) {
             if (m_ctx.messages != nullptr) {
                 // The user's answer replaces the tick set before the load and decides whether the
                 // game loads next time.
                 const bool again =
                     m_ctx.messages->question(QStringLiteral("Whould you like to load this database next time?"));
                 m_ctx.prefs.change(
                     [game, again](ProgramSettings& p) { p.databaseInUse[static_cast<std::size_t>(game)] = again; });
             }
             m_window.setMessagePanel(QString());
         }});
}

void DatabaseController::setGameTicked(int game, bool on) {
    PlayerDatabases& store = m_ctx.store;
    if (game < 0 || game >= kGameCount || !m_ctx.games[game].has(kKeepsPlayerDatabases)) return;
    if (busy()) {
        // Once the jobs are over; by then the tick may have changed again.
        connect(m_job, &JobBase::finished, this, [this, game] {
            setGameTicked(game, m_ctx.prefs->databaseInUse[static_cast<std::size_t>(game)]);
        }, Qt::SingleShotConnection);
        return;
    }
    if (!store.loaded()) return;  // the start-up load reads the ticks itself
    const std::string code = m_ctx.games[game].Code;
    if (on) {
        // Ticking a game already in use, or unticking one not in use, does nothing.
        if (store.inUse(game)) return;
        run({QStringLiteral("Loading %1 databases...").arg(qs(code)), false,
             [game, code](PlayerDatabases& working, WorkControl& work) {
                 std::size_t done = 0;
                 for (DbType t : kDbTypes) {
                     // Here progress is reported before each table with the count done so far, 0
                     // to 2 of 3.
                     work.progress(done++, kDbTypeCount, "Loading " + code + " " + std::string(DbTypeName(t)) + " database...");
                     working.loadTable(game, t);
                 }
             },
             [this](bool) {
                 m_window.setMessagePanel(QString());
                 m_window.setLoadingGameIcon(-1);
             }});
        return;
    }
    if (!store.inUse(game)) return;
    run({QStringLiteral("Saving %1 databases...").arg(qs(code)), false,
         [game](PlayerDatabases& working, WorkControl& work) {
             std::size_t done = 0;
             for (DbType t : kDbTypes) {
                 work.progress(done++, kDbTypeCount, {});
                 // A table that cannot be saved makes the work throw, so releaseTables is never
                 // reached for that game.
                 if (!working.saveTable(game, t)) throw std::runtime_error("the lists could not be saved");
             }
             working.releaseTables(game);
         },
         [this](bool) { m_window.setMessagePanel(QString()); }});
}

void DatabaseController::updateFromFile() {
    const QString file = QFileDialog::getOpenFileName(
        m_window.hookWidget(), QString(), QString(),
        QStringLiteral("XML Databases (*.xml);;TXT Databases (*.txt)"));
    if (!file.isEmpty()) importFile(file);
}

void DatabaseController::importFile(const QString& file) {
    if (m_ctx.messages == nullptr) return;
    int game = -1;
    // Games are offered one by one until the user answers Yes. Cancel ends the import, and No
    // moves on to the next game.
    for (int g = 0; g < kGameCount && game < 0; ++g) {
        if (!m_ctx.games[g].has(kKeepsPlayerDatabases)) continue;
        const auto answer = m_ctx.messages->askYesNoCancel(
            QStringLiteral("Is this is %1 database?").arg(qs(m_ctx.games[g].Code)), true);
        if (answer == UserMessages::Answer::Cancel) return;
        if (answer == UserMessages::Answer::Yes) game = g;
    }
    if (game < 0) return;
    // The file's suffix, in any case, picks the importer; other suffixes do nothing.
    const QString suffix = QFileInfo(file).suffix().toUpper();
    const std::string path = file.toStdString();
    if (suffix == QStringLiteral("XML")) {
        auto added = std::make_shared<int>(0);
        const std::string label = "(" + QFileInfo(file).fileName().toStdString() + ")";
        run({QStringLiteral("Updating your databases..."), true,
             [added, path, game, label](PlayerDatabases& working, WorkControl& work) {
                 *added = ImportDatabaseXml(working, path, game, label, work);
             },
             [this, added](bool ok) {
                 // A negative count from ImportDatabaseXml is shown as 0.
                 if (ok) m_window.showStatusMessage(QStringLiteral("Done (Added: %1)").arg(std::max(0, *added)));
             }});
    } else if (suffix == QStringLiteral("TXT")) {
        // TXT files are imported only after the warning is accepted, as a job that cannot be
        // cancelled and has no done callback.
        const bool go = m_ctx.messages->question(
            QStringLiteral("WARNING !!!\r\nThat format exists only for Update MapHacker\r\nlist purposes. "
                           "TXT file format should be:\r\n<Player name>#9<Player UID>. Would you like to continue?"));
        if (!go) return;
        run({QStringLiteral("Updating your databases..."), false,
             [path, game](PlayerDatabases& working, WorkControl&) { ImportMapHackerText(working, path, game); }, {}});
    }
}

void DatabaseController::updateFromFolder() {
    const QString folder = QFileDialog::getExistingDirectory(m_window.hookWidget());
    if (!folder.isEmpty()) scanFolder(folder);
}

void DatabaseController::scanFolder(const QString& folder) {
    auto files = std::make_shared<int>(0);
    const std::string path = folder.toStdString();
    const GameCatalogue& games = m_ctx.games;
    const int preference = m_ctx.replays.RecPreference;
    run({QStringLiteral("Updating databases..."), true,
         [&games, preference, files, path](PlayerDatabases& working, WorkControl& work) {
             // The job reads replays with a context of its own, filing
             // players into its working copy.
             ReplayContext replays(games);
             replays.databases = &working.jobHook();
             replays.RecPreference = preference;
             *files = ScanReplayFolder(working, replays, path, work);
         },
         [this, files](bool ok) {
             if (ok) m_window.showStatusMessage(QStringLiteral("Done (processed %1 files)").arg(*files));
         }});
}

void DatabaseController::optimise() {
    // Optimising needs loaded tables.
    if (!m_ctx.store.loaded()) return;
    auto removed = std::make_shared<int>(0);
    run({QStringLiteral("Optimizing ..."), true,
         [removed](PlayerDatabases& working, WorkControl& work) { *removed = OptimiseDatabases(working, work); },
         [this, removed](bool ok) {
             if (!ok) return;
             m_window.showStatusMessage(QStringLiteral("Removed %1 aliases").arg(*removed));
             // optimiseFinished is emitted only after a successful run, with the number of aliases
             // removed.
             emit optimiseFinished(*removed);
         }});
}

void DatabaseController::share() {
    if (m_ctx.messages == nullptr) return;
    // curGame is clamped, so an out-of-range setting still names a game.
    const GameClass& game = m_ctx.games[std::clamp(m_ctx.prefs->curGame, 0, kGameCount - 1)];
    if (!m_ctx.messages->question(QStringLiteral("Do you want to Share ") + qs(game.Code) +
                                  QStringLiteral(" UID database?"))) {
        return;
    }
    const QString zip = m_ctx.messages->chooseSaveFile(QStringLiteral("Select a location for packed database file"),
                                                       QStringLiteral("Zip files (*.zip)"), QStringLiteral("zip"));
    if (zip.isEmpty()) return;
    // The export reads from the parent of the database folder, the folder under which
    // Databases/<code>/UID.xml is looked for.
    const ShareResult result = ExportUidDatabase(m_ctx.store.databaseFolder().parent_path(), game.Code,
                                                 std::filesystem::path(zip.toStdString()));
    if (!result.ok) {
        m_ctx.messages->error(qs(result.message));
        return;
    }
    m_window.showStatusMessage(qs(result.message));
    // Only a file that was written is offered for upload.
    if (!m_ctx.messages->question(QStringLiteral(
            "The database was packed. Do you want to upload it to a file-sharing site so that other players can "
            "use it?"))) {
        return;
    }
    const std::string site = m_ctx.settings != nullptr ? m_ctx.settings->get(keys::WebFileSharing) : std::string();
    // A blank file-sharing setting, or no settings at all, ends here with an error.
    if (text::trim(site).empty()) {
        m_ctx.messages->error(QStringLiteral("Cannot open URL ") + qs(site));
        return;
    }
    // openUrl may be unset; then nothing is opened, but the forum note still appears.
    if (m_ctx.openUrl) m_ctx.openUrl(qs(site));
    m_ctx.messages->information(QStringLiteral(
        "When the upload is done, please post the file's link on the forum so that others can find it."));
}

}  // namespace vx
