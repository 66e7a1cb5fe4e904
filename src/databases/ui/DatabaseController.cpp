#include "databases/ui/DatabaseController.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include <algorithm>
#include <filesystem>

#include "databases/DatabaseImports.h"
#include "databases/DatabaseMaintenance.h"
#include "databases/Optimiser.h"
#include "databases/PlayerDatabases.h"
#include "databases/UidDatabaseShare.h"
#include "core/Text.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramSettings.h"
#include "uikit/MainWindowHook.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/WaitPanel.h"

namespace vx {

namespace {

const QString kBusyHint =
    QStringLiteral("Do not select any game replays because it may damage database while it's updating");

}  // namespace

DatabaseController::DatabaseController(DatabaseControllerContext context, MainWindowHook& window, QMenu* menu)
    : QObject(window.hookWidget()), m_ctx(context), m_window(window) {
    for (QAction* a : menu != nullptr ? menu->actions() : QList<QAction*>{}) {
        const QString name = a->objectName();
        if (name == QStringLiteral("DbUpdateFromFile")) {
            connect(a, &QAction::triggered, this, &DatabaseController::updateFromFile);
        } else if (name == QStringLiteral("DbUpdateFromFolder")) {
            connect(a, &QAction::triggered, this, &DatabaseController::updateFromFolder);
        } else if (name == QStringLiteral("DbOptimize")) {
            connect(a, &QAction::triggered, this, &DatabaseController::optimise);
        } else if (name == QStringLiteral("DbShare")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, &DatabaseController::share);
        }
    }
}

void DatabaseController::loadAll() {
    PlayerDatabases& store = m_ctx.store;
    m_worker.run([&store] { store.loadAll(); });
}

void DatabaseController::offerShippedDatabases() {
    PlayerDatabases& store = m_ctx.store;
    const std::filesystem::path shipped = NewDatabasesFolder(store);
    std::error_code ec;
    if (!std::filesystem::is_directory(shipped, ec)) return;
    if (std::filesystem::is_directory(store.databaseFolder(), ec)) {
        if (m_ctx.messages == nullptr) return;
        switch (m_ctx.messages->askYesNoCancel(
            QStringLiteral("This program version comes with new databases. Update your databases?\r\n"
                           "(Yes - Now (might take several min.); No - Later; Cancel - Never)"),
            false)) {
            case UserMessages::Answer::Yes: {
                m_window.waitPanel()->setToolTip(kBusyHint);
                const int added = MergeShippedDatabases(store);
                if (added >= 0) {
                    m_window.showStatusMessage(QStringLiteral("Done (Added: %1)").arg(added));
                }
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
    if (MoveShippedDatabases(store)) loadAll();
}

void DatabaseController::reloadCurrentGame(int game) {
    PlayerDatabases& store = m_ctx.store;
    const DatabaseTable* uid = store.table(game, DbType::Uid);
    if (game < 0 || game >= kGameCount || !m_ctx.games[game].has(kKeepsPlayerDatabases) ||
        uid == nullptr || uid->modified) {
        return;
    }
    const std::string& code = m_ctx.games[game].Code;
    m_window.showWaitPanel(m_window.waitPanel()->caption());
    for (DbType t : kDbTypes) {
        const QString text = QStringLiteral("Loading %1 %2 database...").arg(qs(code), qs(std::string(DbTypeName(t))));
        m_window.waitPanel()->setCaption(text);
        m_window.setMessagePanel(text);
        m_ctx.prefs.databaseInUse[static_cast<std::size_t>(game)] = true;
        store.loadTable(game, t);
    }
    m_window.hideWaitPanel();
    if (m_ctx.messages != nullptr) {
        m_ctx.prefs.databaseInUse[static_cast<std::size_t>(game)] =
            m_ctx.messages->question(QStringLiteral("Whould you like to load this database next time?"));
    }
    m_window.setMessagePanel(QString());
}

void DatabaseController::updateFromFile() {
    const QString file = QFileDialog::getOpenFileName(
        m_window.hookWidget(), QString(), QString(),
        QStringLiteral("XML Databases (*.xml);;TXT Databases (*.txt)"));
    if (!file.isEmpty()) importFile(file);
}

void DatabaseController::importFile(const QString& file) {
    if (m_ctx.messages == nullptr) return;
    PlayerDatabases& store = m_ctx.store;
    int game = -1;
    for (int g = 0; g < kGameCount && game < 0; ++g) {
        if (!m_ctx.games[g].has(kKeepsPlayerDatabases)) continue;
        const auto answer = m_ctx.messages->askYesNoCancel(
            QStringLiteral("Is this is %1 database?").arg(qs(m_ctx.games[g].Code)), true);
        if (answer == UserMessages::Answer::Cancel) return;
        if (answer == UserMessages::Answer::Yes) game = g;
    }
    if (game < 0) return;
    const QString suffix = QFileInfo(file).suffix().toUpper();
    m_window.waitPanel()->setToolTip(kBusyHint);
    if (suffix == QStringLiteral("XML")) {
        m_window.waitPanel()->setCaption(QStringLiteral("Updating your databases..."));
        m_window.showWaitPanel(m_window.waitPanel()->caption());
        const int added = ImportDatabaseXml(store, file.toStdString(), game,
                                            "(" + QFileInfo(file).fileName().toStdString() + ")");
        m_window.showStatusMessage(QStringLiteral("Done (Added: %1)").arg(added < 0 ? 0 : added));
        m_window.hideWaitPanel();
    } else if (suffix == QStringLiteral("TXT")) {
        const bool go = m_ctx.messages->question(
            QStringLiteral("WARNING !!!\r\nThat format exists only for Update MapHacker\r\nlist purposes. "
                           "TXT file format should be:\r\n<Player name>#9<Player UID>. Would you like to continue?"));
        if (!go) return;
        m_window.waitPanel()->setCaption(QStringLiteral("Updating your databases..."));
        m_window.showWaitPanel(m_window.waitPanel()->caption());
        ImportMapHackerText(store, file.toStdString(), game);
        m_window.hideWaitPanel();
    }
}

void DatabaseController::updateFromFolder() {
    const QString folder = QFileDialog::getExistingDirectory(m_window.hookWidget());
    if (!folder.isEmpty()) scanFolder(folder);
}

void DatabaseController::scanFolder(const QString& folder) {
    PlayerDatabases& store = m_ctx.store;
    m_window.waitPanel()->setToolTip(kBusyHint);
    const int files = ScanReplayFolder(store, m_ctx.replays, folder.toStdString());
    m_window.showStatusMessage(QStringLiteral("Done (processed %1 files)").arg(files));
}

void DatabaseController::optimise() {
    PlayerDatabases& store = m_ctx.store;
    if (!store.loaded() || m_worker.busy()) return;
    m_window.waitPanel()->setToolTip(kBusyHint);
    m_window.setFileListEnabled(false);
    int removed = 0;
    // Replays read meanwhile do not touch the tables (see PlayerDatabases::busy()).
    store.setBusy(true);
    m_worker.run([&] { removed = OptimiseDatabases(store); });
    store.setBusy(false);
    m_window.setFileListEnabled(true);
    m_window.showStatusMessage(QStringLiteral("Removed %1 aliases").arg(removed));
    emit optimiseFinished(removed);
}

void DatabaseController::share() {
    if (m_ctx.messages == nullptr) return;
    const GameClass& game = m_ctx.games[std::clamp(m_ctx.prefs.curGame, 0, kGameCount - 1)];
    if (!m_ctx.messages->question(QStringLiteral("Do you want to Share ") + qs(game.Code) +
                                  QStringLiteral(" UID database?"))) {
        return;
    }
    const QString zip = m_ctx.messages->chooseSaveFile(QStringLiteral("Select a location for packed database file"),
                                                       QStringLiteral("Zip files (*.zip)"), QStringLiteral("zip"));
    if (zip.isEmpty()) return;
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
    if (text::trim(site).empty()) {
        m_ctx.messages->error(QStringLiteral("Cannot open URL ") + qs(site));
        return;
    }
    if (m_ctx.openUrl) m_ctx.openUrl(qs(site));
    m_ctx.messages->information(QStringLiteral(
        "When the upload is done, please post the file's link on the forum so that others can find it."));
}

}  // namespace vx
