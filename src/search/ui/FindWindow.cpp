/*
 * A Find window that lays out the criteria panel, the folder scope, the results panel and a status
 * row, and runs one search at a time on a SearchJob. search() takes the criteria, marks the window
 * busy and bumps m_generation. It then either walks a folder, with cards arriving in batches
 * through onPartial, or refines the cards already shown, with the job returning rows to remove.
 * Each end handler ignores itself if a newer search has started; otherwise it calls finish, which
 * restores the controls, sets m_idle and emits searchFinished.
 */
#include "search/ui/FindWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "replays/GameCatalogue.h"
#include "search/ui/FindResultsPanel.h"
#include "search/ui/FindSearchWork.h"
#include "search/ui/ResultCardModel.h"
#include "uikit/Job.h"
#include "uikit/JobTracker.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "uikit/WindowPlacement.h"

namespace vx {

namespace fs = std::filesystem;

namespace {

const QString kSelectMethod = QStringLiteral("Select search method...");

}  // namespace

FindWindow::FindWindow(FindWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_ctx(std::move(context)),
      m_model(new ResultCardModel(m_ctx.mapsFolder, this)),
      m_job(new SearchJob(QStringLiteral("Searching replays"), m_ctx.jobs, this)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Find ..."));
    resize(900, 600);
    connect(m_job, &JobBase::progressed, this, [this](int done, int total, const QString&) {
        // A total of zero or less, as for an empty folder, leaves the bar in the 0-to-0 busy state
        // that setBusy set.
        if (total <= 0) return;
        m_progress->setRange(0, total);
        m_progress->setValue(done);
    });

    auto* tools = new QHBoxLayout;
    m_searchButton = named(new QPushButton(QStringLiteral("Search")), "SearchButton");
    m_stopButton = named(new QPushButton(QStringLiteral("Stop")), "StopButton");
    m_stopButton->setEnabled(false);
    connect(m_searchButton, &QPushButton::clicked, this, &FindWindow::search);
    connect(m_stopButton, &QPushButton::clicked, this, &FindWindow::stop);
    tools->addWidget(m_searchButton);
    tools->addWidget(m_stopButton);
    tools->addStretch();

    m_results = new FindResultsPanel(*m_model,
                                     FindResultsContext{m_ctx.messages, m_ctx.trash, [this] { return m_folder->text(); }});
    connect(m_results, &FindResultsPanel::showReplayRequested, this, &FindWindow::showReplayRequested);

    m_status = named(new QLabel(kSelectMethod), "FindStatus");
    m_progress = named(new QProgressBar, "SearchProgress");
    m_progress->setMaximumWidth(200);
    m_progress->setTextVisible(false);
    m_progress->hide();
    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);

    auto* right = new QVBoxLayout;
    right->addLayout(tools);
    right->addWidget(buildScope());
    right->addWidget(m_results, 1);
    auto* main = new QHBoxLayout;
    auto* scroll = new QScrollArea;
    m_criteria = new FindCriteriaPanel(m_ctx.games);
    scroll->setWidget(m_criteria);
    scroll->setWidgetResizable(true);
    scroll->setFixedWidth(260);
    main->addWidget(scroll);
    main->addLayout(right, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(main, 1);
    outer->addLayout(statusRow);
}

FindWindow::~FindWindow() {
    m_job->cancel();
}

QWidget* FindWindow::buildScope() {
    auto* panel = new QWidget;
    auto* v = new QVBoxLayout(panel);
    v->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Search In:")));
    m_folder = named(new QLineEdit, "SearchFolder");
    m_folderButton = named(new QToolButton, "ChooseFolder");
    m_folderButton->setText(QStringLiteral("..."));
    connect(m_folderButton, &QToolButton::clicked, this, [this] {
        // The dialog starts at the current text; cancelling it leaves the box unchanged.
        const QString folder = m_ctx.messages.chooseFolder(QStringLiteral("Search In:"), m_folder->text());
        if (!folder.isEmpty()) m_folder->setText(folder);
    });
    row->addWidget(m_folder, 1);
    row->addWidget(m_folderButton);
    v->addLayout(row);
    auto* scope = new QHBoxLayout;
    m_subfolders = checkBox("Look in subfolders", "Subfolders");
    m_subfolders->setChecked(true);
    m_inFolders = named(new QRadioButton(QStringLiteral("Folders")), "InFolders");
    m_inResults = named(new QRadioButton(QStringLiteral("Results")), "InResults");
    // Folders is the default scope, and the button group keeps the two choices exclusive.
    m_inFolders->setChecked(true);
    auto* group = new QButtonGroup(panel);
    group->addButton(m_inFolders);
    group->addButton(m_inResults);
    scope->addWidget(m_subfolders);
    scope->addStretch();
    scope->addWidget(m_inFolders);
    scope->addWidget(m_inResults);
    v->addLayout(scope);
    return panel;
}

void FindWindow::openGroup(Group group) {
    m_criteria->openGroup(group);
}

bool FindWindow::groupOpen(Group group) const {
    return m_criteria->groupOpen(group);
}

void FindWindow::setGame(int game) {
    m_criteria->setGame(game);
}

int FindWindow::game() const {
    return m_criteria->game();
}

std::optional<SearchCriteria> FindWindow::criteria() const {
    return m_criteria->criteria();
}

QListView* FindWindow::cardList() const {
    return m_results->cardList();
}

void FindWindow::openFrom(const QString& folder) {
    m_folder->setText(folder);
    setStatus(kSelectMethod);
    // Resets the status and lets a new search start.
    m_idle = true;
    ShowInFront(*this);
}

QString FindWindow::statusText() const {
    return m_status->text();
}

void FindWindow::setStatus(const QString& text) {
    m_status->setText(text);
    // repaint draws the text at once instead of waiting for the next pass of the event loop.
    m_status->repaint();
}

void FindWindow::setBusy(bool busy) {
    // Every control that could start or change a search is switched off while busy; the results
    // panel keeps its own busy state.
    for (QWidget* w : {static_cast<QWidget*>(m_searchButton), static_cast<QWidget*>(m_subfolders),
                       static_cast<QWidget*>(m_criteria), static_cast<QWidget*>(m_folder),
                       static_cast<QWidget*>(m_folderButton), static_cast<QWidget*>(m_inFolders),
                       static_cast<QWidget*>(m_inResults)}) {
        w->setEnabled(!busy);
    }
    m_results->setBusy(busy);
    // Stop only while there is something to stop.
    m_stopButton->setEnabled(busy);
    m_progress->setVisible(busy);
    // A 0-to-0 range makes Qt draw the bar as a busy indicator until a progress report with a
    // positive total arrives.
    if (busy) m_progress->setRange(0, 0);
}

void FindWindow::search() {
    // Search is ignored while another search is still running.
    if (!m_idle) return;
    const std::optional<SearchCriteria> c = criteria();
    if (!c) {
        m_ctx.messages.error(kSelectMethod);
        return;
    }
    QToolTip::hideText();
    QString folder = m_folder->text();
    // The trailing separator goes, but "/" stays "/".
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/'))) folder.chop(1);
    m_folder->setText(folder);
    m_idle = false;
    setBusy(true);
    setStatus(QStringLiteral("Searching..."));
    // Each search gets a new generation. Handlers that captured an older value return early, so
    // the batches or end of a stale job never touch this search's model or status.
    ++m_generation;
    if (m_inResults->isChecked()) {
        searchResults(*c);
    } else {
        searchFolders(*c, fs::path(folder.toStdString()));
    }
}

void FindWindow::searchFolders(const SearchCriteria& c, const fs::path& root) {
    // Clearing the list and m_found together keeps the count in step with the cards shown.
    m_model->clear();
    m_found = 0;
    std::error_code ec;
    // An empty path, or a path that is not a folder, ends the search at once with zero found,
    // after a warning.
    if (root.empty() || !fs::is_directory(root, ec)) {
        m_ctx.messages.warning(QStringLiteral("The folder \"%1\" does not exist.").arg(qs(root.string())));
        finish(0);
        return;
    }
    const bool subfolders = m_subfolders->isChecked();
    const std::uint64_t generation = m_generation;
    const GameCatalogue& games = m_ctx.games;
    // Cards stream in batches while the search runs, in the walk's order.
    m_job->onPartial([this, generation](std::vector<ResultCard> cards) {
        if (m_generation != generation) return;
        m_found += static_cast<int>(cards.size());
        m_model->append(std::move(cards));
        setStatus(QStringLiteral("Searching...") + QStringLiteral(" (") + QStringLiteral("found:") +
                  QStringLiteral(" %1)").arg(m_found));
    });
    m_job->start(
        [c, root, subfolders, &games](JobControl<std::vector<ResultCard>>& work) {
            return FindInFolder(c, root, subfolders, games, work);
        },
        [this, generation](JobOutcome<std::vector<int>> outcome) {
            // The job's end comes after every batch it streamed.
            if (m_generation != generation) return;
            if (!outcome.ok()) m_ctx.messages.error(QStringLiteral("The search stopped: ") + outcome.error);
            finish(m_found);
        });
}

void FindWindow::searchResults(const SearchCriteria& c) {
    // Disabling the list keeps the rows and the selection fixed while their files are rechecked;
    // finish enables it again.
    cardList()->setEnabled(false);
    std::vector<fs::path> files;
    for (const ResultCard& card : m_model->cards()) files.push_back(card.file());
    // Here the file count is known up front, so the bar can show real progress from the start.
    m_progress->setRange(0, static_cast<int>(files.size()));
    const std::uint64_t generation = m_generation;
    const GameCatalogue& games = m_ctx.games;
    // An empty partial handler replaces any handler left over from a folder search, because a
    // refine streams no cards.
    m_job->onPartial({});
    m_job->start(
        [c, files, &games](JobControl<std::vector<ResultCard>>& work) { return RefineFound(c, files, games, work); },
        [this, generation](JobOutcome<std::vector<int>> outcome) {
            if (m_generation != generation) return;
            if (outcome.ok()) {
                // The returned indexes refer to the file list copied at the start, which matches
                // the model rows only while the list stays unchanged; hence the disabled list.
                m_model->removeRows(*outcome.value);
            } else {
                m_ctx.messages.error(QStringLiteral("The search stopped: ") + outcome.error);
            }
            // After a refine, including one that failed, the count is the number of cards still in
            // the list.
            finish(m_model->rowCount());
        });
}

void FindWindow::finish(int found) {
    setStatus(QStringLiteral("Replays found:") + QStringLiteral(" %1").arg(found));
    setBusy(false);
    // Re-enables the list that a Results search switched off.
    cardList()->setEnabled(true);
    m_idle = true;
    emit searchFinished(found);
}

void FindWindow::stop() {
    // Only cancels the job; the window leaves the busy state only through finish.
    if (m_idle) return;
    m_job->cancel();
}

void FindWindow::closeEvent(QCloseEvent* event) {
    stop();
    // Saves under the same "Form2" key that showEvent restores from.
    SavePlacement(*this, m_ctx.settings, "Form2");
    QWidget::closeEvent(event);
}

void FindWindow::showEvent(QShowEvent* event) {
    static_cast<void>(event);
    // The "placed" property limits the restore to the first show, so later shows keep the window
    // where it is.
    if (!property("placed").toBool()) {
        setProperty("placed", true);
        RestorePlacement(*this, m_ctx.settings, "Form2");
    }
}

}  // namespace vx
