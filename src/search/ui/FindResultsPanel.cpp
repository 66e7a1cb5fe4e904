/*
 * Shows the found replays as cards in a sideways-scrolling list and runs copy, move and trash work
 * on the selected ones. Double-clicks, the context menu and a row of flat link buttons all lead to
 * the same slots, and those slots end in runFileWork. runFileWork collects the selected rows,
 * hands their files to FileWork::Run behind a progress dialog, reports failures and then drops the
 * cards whose files are gone. The event filter adds keyboard shortcuts and column-wise wheel
 * scrolling. While m_busy is set, the slots return early.
 */
#include "search/ui/FindResultsPanel.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <filesystem>

#include "search/FileWork.h"
#include "search/ui/ResultCardDelegate.h"
#include "search/ui/ResultCardModel.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"

namespace vx {

namespace fs = std::filesystem;

FindResultsPanel::FindResultsPanel(ResultCardModel& model, FindResultsContext context, QWidget* parent)
    : QWidget(parent), m_model(model), m_ctx(std::move(context)) {
    m_cards = named(new QListView, "ResultCards");
    m_cards->setModel(&m_model);
    m_cards->setItemDelegate(new ResultCardDelegate(m_cards));
    // Icon mode with a top-to-bottom flow that wraps lays the cards out in columns, so the list
    // grows and scrolls sideways instead of down.
    m_cards->setViewMode(QListView::IconMode);
    m_cards->setFlow(QListView::TopToBottom);
    m_cards->setWrapping(true);
    m_cards->setResizeMode(QListView::Adjust);
    m_cards->setUniformItemSizes(false);
    m_cards->setMovement(QListView::Static);
    m_cards->setSpacing(4);
    m_cards->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_cards->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_cards->setDragEnabled(true);
    m_cards->setDragDropMode(QAbstractItemView::DragOnly);
    m_cards->setDefaultDropAction(Qt::CopyAction);
    m_cards->setToolTip(QStringLiteral("Hints...\nSelected files can be dragged into any folder."));
    m_cards->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter goes on both the view and its viewport because key presses reach the view, while
    // wheel and leave events reach the viewport.
    m_cards->installEventFilter(this);
    m_cards->viewport()->installEventFilter(this);
    connect(m_cards, &QListView::doubleClicked, this, [this](const QModelIndex& i) {
        QToolTip::hideText();
        // m_busy is checked here because setBusy does not switch off double-clicks as a widget
        // state.
        if (!m_busy) showCard(i.row());
    });
    connect(m_cards, &QListView::clicked, this, [] { QToolTip::hideText(); });
    connect(m_cards, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_busy) return;
        QMenu menu(this);
        menu.addAction(QStringLiteral("Copy To..."), this, &FindResultsPanel::copySelected);
        menu.addAction(QStringLiteral("Move To..."), this, &FindResultsPanel::moveSelected);
        // These shortcuts only work while the menu is open; the same keys are caught in
        // eventFilter the rest of the time.
        menu.addAction(QStringLiteral("Delete"), QKeySequence::Delete, this, &FindResultsPanel::deleteSelected);
        menu.addSeparator();
        menu.addAction(QStringLiteral("Select All"), QKeySequence::SelectAll, this, &FindResultsPanel::selectAll);
        menu.exec(m_cards->viewport()->mapToGlobal(at));
    });

    auto* links = new QHBoxLayout;
    struct Link {
        const char* text;
        const char* name;
        void (FindResultsPanel::*slot)();
    };
    // Each link button calls the same slot as its menu entry and is kept in m_fileWork so that
    // setBusy can turn it off.
    for (const Link& l : {Link{"Copy To...", "CopyCards", &FindResultsPanel::copySelected},
                          Link{"Move To...", "MoveCards", &FindResultsPanel::moveSelected},
                          Link{"Delete", "TrashCards", &FindResultsPanel::deleteSelected},
                          Link{"Select All", "SelectAllCards", &FindResultsPanel::selectAll}}) {
        auto* b = named(new QPushButton(QString::fromLatin1(l.text)), l.name);
        b->setFlat(true);
        connect(b, &QPushButton::clicked, this, l.slot);
        links->addWidget(b);
        m_fileWork.push_back(b);
    }
    links->addStretch();
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_cards, 1);
    v->addLayout(links);
}

void FindResultsPanel::setBusy(bool busy) {
    m_busy = busy;
    // Cards that are about to change take no file work, no drag and no double-click.
    for (QWidget* w : m_fileWork) w->setEnabled(!busy);
    m_cards->setDragEnabled(!busy);
}

std::vector<int> FindResultsPanel::selectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& i : m_cards->selectionModel()->selectedIndexes()) rows.push_back(i.row());
    // Sorting lets runFileWork start at rows.front(), the lowest selected row, and test each row
    // with binary_search.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void FindResultsPanel::selectAll() {
    // Select All does nothing while the list is disabled, as it is during a Results search.
    if (m_cards->isEnabled()) m_cards->selectAll();
}

void FindResultsPanel::copySelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Copy));
}

void FindResultsPanel::moveSelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Move));
}

void FindResultsPanel::deleteSelected() {
    runFileWork(static_cast<int>(FileWork::Kind::Trash));
}

void FindResultsPanel::runFileWork(int kindValue) {
    const auto kind = static_cast<FileWork::Kind>(kindValue);
    if (m_busy) return;
    std::vector<int> rows = selectedRows();
    if (rows.empty()) return;
    fs::path target;
    // Trash needs no target. A cancelled folder dialog returns an empty string, which ends the
    // work before any file is touched.
    if (kind != FileWork::Kind::Trash) {
        const QString title = kind == FileWork::Kind::Copy ? QStringLiteral("Copy To...") : QStringLiteral("Move To...");
        const QString folder = m_ctx.messages.chooseFolder(title, m_ctx.startFolder ? m_ctx.startFolder() : QString());
        if (folder.isEmpty()) return;
        target = folder.toStdString();
    }
    // The selected cards from the first selected one on; "=" in a name becomes "-" first.
    std::vector<fs::path> files;
    std::vector<int> fileRows;
    // Selected rows whose file no longer exists are left out, so fileRows holds, in ascending
    // order, exactly the rows whose files are passed on. For example, selecting rows 5 and 2 gives
    // rows {2, 5}; rows 2 to rowCount-1 are visited and only 2 and 5 are kept.
    for (int row = rows.front(); row < m_model.rowCount(); ++row) {
        if (!std::binary_search(rows.begin(), rows.end(), row)) continue;
        std::error_code ec;
        fs::path file = m_model.card(row).file();
        if (!fs::exists(file, ec)) continue;
        const fs::path renamed = FileWork::RenameEqualsSigns(file);
        // The caption follows the new name so the card shows the file that will actually be worked
        // on.
        if (renamed != file) m_model.setCaption(row, renamed.filename().string());
        files.push_back(renamed);
        fileRows.push_back(row);
    }
    QProgressDialog progress(QStringLiteral("Processing..."), QStringLiteral("Cancel"), 0,
                             static_cast<int>(files.size()), this);
    progress.setObjectName(QStringLiteral("FileWorkProgress"));
    progress.setWindowModality(Qt::WindowModal);
    // The window-modal dialog appears only if the work lasts longer than half a second.
    progress.setMinimumDuration(500);
    const FileWork::Outcome out = FileWork::Run(
        kind, files, target, m_ctx.trash,
        [this](const fs::path& existing) {
            switch (m_ctx.messages.askYesNoCancel(
                QStringLiteral("The file \"%1\" already exists. Replace it?").arg(qs(existing.string())), true)) {
                case UserMessages::Answer::Yes:
                    return FileWork::Clash::Replace;
                case UserMessages::Answer::No:
                    return FileWork::Clash::Skip;
                case UserMessages::Answer::Cancel:
                    break;
            }
            return FileWork::Clash::Cancel;
        },
        [&progress](std::size_t done, std::size_t) {
            progress.setValue(static_cast<int>(done));
            // Reports false once Cancel has been pressed in the dialog.
            return !progress.wasCanceled();
        });
    // Reaching the maximum closes the dialog through its default auto-close, even when the work
    // ended early.
    progress.setValue(static_cast<int>(files.size()));
    if (!out.failures.empty()) {
        QString text;
        for (const auto& f : out.failures) {
            // Builds one "name: reason" line per failure joined with CRLF; trimmed() then drops
            // the final line break.
            text += qs(f.file.filename().string()) + QStringLiteral(": ") + qs(f.reason) + QStringLiteral("\r\n");
        }
        m_ctx.messages.error(text.trimmed());
    }
    // A copy leaves every card and the current selection as they were.
    if (kind == FileWork::Kind::Copy) return;
    // Cards of files that went away go; the others are deselected.
    std::vector<int> gone;
    for (int row : fileRows) {
        std::error_code ec;
        // Whether a card goes is decided by whether its file still exists after the work, not by
        // the outcome FileWork reported.
        if (!fs::exists(m_model.card(row).file(), ec)) gone.push_back(row);
    }
    m_cards->clearSelection();
    m_model.removeRows(gone);
}

void FindResultsPanel::showCard(int row) {
    // Out-of-range rows, such as -1 from an invalid index, are ignored.
    if (row < 0 || row >= m_model.rowCount()) return;
    const fs::path file = m_model.card(row).file();
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        m_model.removeRows({row});
        return;
    }
    emit showReplayRequested(qs(file.string()));
}

bool FindResultsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Select All and Delete are sent to the panel's own slots, which respect the busy state, and
    // consumed so the view does not act on them itself.
    if (watched == m_cards && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::SelectAll)) {
            selectAll();
            return true;
        }
        if (key->matches(QKeySequence::Delete)) {
            deleteSelected();
            return true;
        }
    }
    // Leaving the card area hides any tooltip that is still showing.
    if (watched == m_cards->viewport() && event->type() == QEvent::Leave) QToolTip::hideText();
    if (watched == m_cards->viewport() && event->type() == QEvent::Wheel) {
        // The wheel turns the cards one column at a time.
        const int step = static_cast<QWheelEvent*>(event)->angleDelta().y() < 0 ? 1 : -1;
        QScrollBar* bar = m_cards->horizontalScrollBar();
        bar->setValue(bar->value() + step * (ResultCardDelegate::kWidth + 2 * m_cards->spacing()));
        // The event is consumed so the view does not also scroll by its own rules.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
