/*
 * Builds the search page: a criteria panel in a scroll area on the left of a splitter, and a table
 * of finds with a count label on the right. A search is a job on the shared LibraryJobRunner. Its
 * work lambda fills a shared vector in the runner, and its done lambda moves that vector into the
 * results model, refits the columns and reports the count. Saving and deleting a search are runner
 * jobs too. The panel's saved-search list is refilled whenever the runner's snapshot changes. A
 * saved search comes back as argument strings, is turned into a query, shown on the panel and run.
 */
#include "library/ui/LibrarySearchPage.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>

#include "library/QueryArguments.h"
#include "library/ui/LibraryCriteriaPanel.h"
#include "library/ui/LibraryJobRunner.h"
#include "library/ui/LibraryResultsModel.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// Widest a column gets from its contents; longer texts are elided, with the
// whole text as the cell's tip.
constexpr int kWidestColumn = 320;
// Rows looked at to size the columns.
constexpr int kRowsMeasured = 400;

}  // namespace

LibrarySearchPage::LibrarySearchPage(const GameCatalogue& games, LibraryJobRunner& runner, UserMessages& messages,
                                     QWidget* parent)
    : QWidget(parent), m_games(games), m_runner(runner), m_messages(messages) {
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("LibrarySearchSplit"));
    layout->addWidget(split);
    // The panel is made without a parent: setWidget on the scroll area takes it over.
    m_criteria = new LibraryCriteriaPanel(games);
    auto* scroll = new QScrollArea(split);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(m_criteria);
    connect(m_criteria, &LibraryCriteriaPanel::searchRequested, this, &LibrarySearchPage::searchFromPanel);
    connect(m_criteria, &LibraryCriteriaPanel::saveRequested, this, &LibrarySearchPage::saveSearch);
    connect(m_criteria, &LibraryCriteriaPanel::deleteRequested, this, &LibrarySearchPage::deleteSearch);
    connect(m_criteria, &LibraryCriteriaPanel::savedSearchChosen, this, &LibrarySearchPage::loadSearch);
    // Saving or deleting a search has no done callback of its own. The panel's list changes only
    // through this connection, once the runner publishes a new snapshot.
    connect(&m_runner, &LibraryJobRunner::snapshotChanged, this,
            [this] { m_criteria->setSavedSearches(m_runner.snapshot().searches); });

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    m_results = new LibraryResultsModel(games, this);
    m_table = new QTableView(right);
    m_table->setObjectName(QStringLiteral("LibraryResults"));
    m_table->setModel(m_results);
    m_table->setSortingEnabled(true);
    // Sorting is on, so this sorts the still empty model by File, ascending.
    m_table->sortByColumn(LibraryResultsModel::File, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(22);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // resizeColumnsToContents in fitColumns then measures at most 400 rows, not every row, which
    // keeps it quick on large result sets.
    m_table->horizontalHeader()->setResizeContentsPrecision(kRowsMeasured);
    m_table->setWordWrap(false);
    m_table->setTextElideMode(Qt::ElideRight);
    // The view has no proxy, so the clicked row is the model's row, in its current sort order.
    connect(m_table, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { emit showReplayRequested(m_results->path(index.row())); });
    m_found = new QLabel(right);
    m_found->setObjectName(QStringLiteral("LibraryFound"));
    rightLayout->addWidget(m_table, 1);
    rightLayout->addWidget(m_found);
    split->setStretchFactor(1, 1);
    // The criteria start 330 px wide and the finds 760 px; the stretch factor gives any extra
    // width to the finds.
    split->setSizes({330, 760});
    fitColumns();
}

// Each column is sized to its contents, then capped. Example: a column that measures 500 px is set
// to 320, one that measures 150 keeps 150.
void LibrarySearchPage::fitColumns() {
    m_table->resizeColumnsToContents();
    for (int c = 0; c < LibraryResultsModel::ColumnCount; ++c) {
        if (m_table->columnWidth(c) > kWidestColumn) m_table->setColumnWidth(c, kWidestColumn);
    }
}

void LibrarySearchPage::searchFromPanel() {
    const auto query = m_criteria->query();
    // An empty query is taken as no game ticked: the error names that case and no job starts.
    if (!query) {
        m_messages.error(QStringLiteral("Tick at least one game."));
        return;
    }
    search(*query);
}

void LibrarySearchPage::search(const LibraryQuery& query) {
    // Both lambdas run at different times and copy this pointer, so they see the same vector, and
    // it lives until the last of them is gone.
    auto found = std::make_shared<std::vector<LibraryEntry>>();
    const bool started = m_runner.run(
        QStringLiteral("Searching..."),
        [query, found](ReplayLibrary& library, WorkControl& work) { *found = library.find(query, work); },
        [this, found] {
            // The count is read before the move, which leaves the vector in an unspecified state.
            const std::size_t count = found->size();
            m_results->setEntries(std::move(*found));
            // A new search shows its finds in the walk's order.
            m_table->horizontalHeader()->setSortIndicator(LibraryResultsModel::File, Qt::AscendingOrder);
            // Runs after setEntries, so the widths come from the new rows.
            fitColumns();
            m_found->setText(QStringLiteral("Replays found: %1").arg(count));
            emit statusText(QStringLiteral("Replays found: %1").arg(count));
        });
    // A false from run means another job holds the library. The search is not queued and has to be
    // asked for again.
    if (!started) emit statusText(QStringLiteral("The library is busy: try again when it is done."));
}

void LibrarySearchPage::saveSearch() {
    const auto query = m_criteria->query();
    // With no game ticked, saving does nothing and shows no error, unlike searching.
    if (!query) return;
    const auto name = m_messages.askText(QStringLiteral("Save the search"), QStringLiteral("Name"));
    // A cancelled dialog or a blank name stops here; the name is stored trimmed.
    if (!name || name->trimmed().isEmpty()) return;
    // The query is stored as argument strings, the form loadSearch turns back into a query with
    // QueryFromArguments.
    const std::vector<std::string> arguments = QueryToArguments(*query, m_games);
    m_runner.run(QStringLiteral("Saving the search..."),
                 [name = name->trimmed().toStdString(), arguments](ReplayLibrary& library, WorkControl&) {
                     library.saveSearch(name, arguments);
                 });
}

void LibrarySearchPage::deleteSearch(const QString& name) {
    m_runner.run(QStringLiteral("Deleting the search..."),
                 [name = name.toStdString()](ReplayLibrary& library, WorkControl&) { library.deleteSearch(name); });
}

void LibrarySearchPage::loadSearch(const QStringList& list) {
    std::vector<std::string> arguments;
    for (const QString& a : list) arguments.push_back(a.toStdString());
    std::string why;
    // On failure, why holds the reason, which is shown to the user.
    const auto query = QueryFromArguments(arguments, m_games, &why);
    if (!query) {
        m_messages.error(QStringLiteral("This saved search cannot be used: ") + qs(why));
        return;
    }
    // The panel shows the loaded criteria before the search starts, so the criteria on screen
    // match the finds.
    m_criteria->setQuery(*query);
    search(*query);
}

}  // namespace vx
