/*
 * Lists the library's folders from the job runner's snapshot and changes them through runner jobs.
 * Each snapshotChanged redraws the list and the one-step button for found folders, whose content
 * comes from missingFoundFolders: the folders the m_found callback reports, minus those already
 * inside a library folder and minus repeats. Adding and removing go through LibraryJobRunner::run,
 * so both report a busy status while another job of the window runs. Adding ends by emitting
 * refreshRequested; removing has no done callback and shows its result through the snapshot the
 * job ends with.
 */
#include "library/ui/LibraryFoldersPage.h"

#include <QDir>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

#include "library/ui/LibraryJobRunner.h"
#include "replays/GameCatalogue.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

LibraryFoldersPage::LibraryFoldersPage(const GameCatalogue& games, LibraryJobRunner& runner, UserMessages& messages,
                                       std::function<FoundFolders()> found, QWidget* parent)
    : QWidget(parent), m_games(games), m_runner(runner), m_messages(messages), m_found(std::move(found)) {
    auto* layout = new QVBoxLayout(this);
    m_addFound = new QPushButton(this);
    m_addFound->setObjectName(QStringLiteral("LibraryAddFound"));
    // Hidden until showSnapshot finds found folders that are missing from the library.
    m_addFound->hide();
    connect(m_addFound, &QPushButton::clicked, this, [this] {
        QStringList folders;
        // Reads missingFoundFolders again at click time, so folders added since the button text
        // was set are not sent twice.
        for (const auto& [game, folder] : missingFoundFolders()) folders << qs(folder);
        addFolders(folders);
    });
    layout->addWidget(m_addFound);
    auto* row = new QHBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LibraryFolders"));
    m_list->setTextElideMode(Qt::ElideMiddle);
    row->addWidget(m_list, 1);
    auto* buttons = new QVBoxLayout;
    auto* add = new QPushButton(QStringLiteral("Add..."), this);
    add->setObjectName(QStringLiteral("LibraryAddFolder"));
    auto* remove = new QPushButton(QStringLiteral("Remove"), this);
    remove->setObjectName(QStringLiteral("LibraryRemoveFolder"));
    auto* refresh = new QPushButton(QStringLiteral("Refresh now"), this);
    refresh->setObjectName(QStringLiteral("LibraryRefresh"));
    connect(add, &QPushButton::clicked, this, &LibraryFoldersPage::chooseAndAdd);
    connect(remove, &QPushButton::clicked, this, &LibraryFoldersPage::removeCurrent);
    connect(refresh, &QPushButton::clicked, this, &LibraryFoldersPage::refreshRequested);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(refresh);
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row, 1);
    connect(&m_runner, &LibraryJobRunner::snapshotChanged, this, &LibraryFoldersPage::showSnapshot);
    // Fills the list from whatever snapshot the runner holds now, before any job of this page has
    // run.
    showSnapshot();
}

void LibraryFoldersPage::showSnapshot() {
    m_list->clear();
    for (const LibraryFolder& f : m_runner.snapshot().folders) {
        // The shown text carries the replay count, so the bare path goes into UserRole for
        // removeCurrent.
        auto* item = new QListWidgetItem(QStringLiteral("%1  (%2 replays)").arg(qs(f.path)).arg(f.files), m_list);
        item->setData(Qt::UserRole, qs(f.path));
        item->setToolTip(qs(f.path));
        item->setIcon(style()->standardIcon(QStyle::SP_DirIcon));
    }
    const FoundFolders missing = missingFoundFolders();
    QStringList names;
    // A game with several missing folders would be named once per folder; removeDuplicates keeps
    // the first.
    for (const auto& [game, folder] : missing) names << qs(GameShortName(m_games[game]));
    names.removeDuplicates();
    m_addFound->setText(QStringLiteral("Add the replay folders of %1").arg(names.join(QStringLiteral(", "))));
    QStringList tip;
    for (const auto& [game, folder] : missing) tip << qs(folder);
    m_addFound->setToolTip(tip.join(QLatin1Char('\n')));
    // The text and tooltip are set even when hidden; only a non-empty list shows the button.
    m_addFound->setVisible(!missing.empty());
}

QStringList LibraryFoldersPage::folderList() const {
    QStringList out;
    for (const LibraryFolder& f : m_runner.snapshot().folders) out << qs(f.path);
    return out;
}

FoundFolders LibraryFoldersPage::missingFoundFolders() const {
    FoundFolders out;
    // Without a callback nothing is found, so nothing is missing and the button stays hidden.
    if (!m_found) return out;
    const auto& folders = m_runner.snapshot().folders;
    for (const auto& [game, folder] : m_found()) {
        // The found folder is compared through FolderKey, while the library's paths are compared
        // as stored.
        const std::string key = ReplayLibrary::FolderKey(folder);
        const bool covered = std::any_of(folders.begin(), folders.end(), [&](const LibraryFolder& f) {
            // A folder is covered when it equals a library folder or lies under one; the added
            // slash keeps "/games/rep" from covering "/games/replays" while still covering
            // "/games/rep/old", and "/" already ends in a slash so it is used as it is.
            return f.path == key || key.rfind(f.path == "/" ? f.path : f.path + "/", 0) == 0;
        });
        // Repeats are judged on the raw folder text, not on the key.
        const bool twice = std::any_of(out.begin(), out.end(), [&](const auto& o) { return o.second == folder; });
        if (!covered && !twice) out.emplace_back(game, folder);
    }
    return out;
}

void LibraryFoldersPage::addFolders(const QStringList& folders) {
    if (folders.isEmpty()) return;
    // Refusals are written on the job's thread and read in the done callback on the GUI thread;
    // the shared_ptr outlives both.
    auto refused = std::make_shared<QStringList>();
    std::vector<std::string> list;
    for (const QString& f : folders) list.push_back(f.toStdString());
    const bool started = m_runner.run(
        QStringLiteral("Adding folders..."),
        [list, refused](ReplayLibrary& library, WorkControl&) {
            for (const std::string& folder : list) {
                std::string why;
                // Each folder is tried on its own, so one refusal does not stop the others.
                if (!library.addFolder(folder, &why)) *refused << qs(folder) + QStringLiteral(": ") + qs(why);
            }
        },
        [this, refused] {
            if (!refused->isEmpty()) {
                m_messages.warning(QStringLiteral("Not added:\n") + refused->join(QLatin1Char('\n')));
            }
            // Emitted even when every folder was refused.
            emit refreshRequested();
        });
    if (!started) emit statusText(QStringLiteral("The library is busy: try again when it is done."));
}

void LibraryFoldersPage::chooseAndAdd() {
    QStringList places;
    if (m_found) {
        for (const auto& [game, folder] : m_found()) places << qs(folder);
    }
    // The dialog opens at the first found folder, or the home folder when none is found, and lists
    // all found folders as places.
    const QString start = places.isEmpty() ? QDir::homePath() : places.front();
    const QString folder = m_messages.chooseFolder(QStringLiteral("Add a replay folder"), start, places);
    // An empty choice adds nothing.
    if (!folder.isEmpty()) addFolders({folder});
}

void LibraryFoldersPage::removeCurrent() {
    QListWidgetItem* item = m_list->currentItem();
    if (item == nullptr) return;
    // The path comes from UserRole because the shown text also holds the replay count.
    const QString folder = item->data(Qt::UserRole).toString();
    if (!m_messages.question(
            QStringLiteral("Remove \"%1\" from the library? Its files stay where they are.").arg(folder))) {
        return;
    }
    const bool started = m_runner.run(
        QStringLiteral("Removing a folder..."),
        [folder = folder.toStdString()](ReplayLibrary& library, WorkControl&) { library.removeFolder(folder); });
    if (!started) emit statusText(QStringLiteral("The library is busy: try again when it is done."));
}

}  // namespace vx
