/*
 * Shows groups of duplicate replay files as a two-level tree and moves the ticked ones to the
 * trash. findDuplicates gives the job runner a refresh and a FindDuplicates pass that fill a
 * shared vector off the GUI thread; its done callback hands that vector to show, which rebuilds
 * the tree with every file but KeptFile's ticked. The m_filling flag tells ticked to ignore the
 * itemChanged signals raised while show builds rows; otherwise ticked keeps at least one file of
 * each group unticked. trashTicked collects tickedFiles, asks once, moves each file and then
 * searches again.
 */
#include "library/ui/LibraryDuplicatesPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "library/ui/LibraryJobRunner.h"
#include "platform/Trash.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"

namespace vx {

LibraryDuplicatesPage::LibraryDuplicatesPage(LibraryJobRunner& runner, UserMessages& messages,
                                             platform::Trash* trash, QWidget* parent)
    : QWidget(parent), m_runner(runner), m_messages(messages), m_trash(trash) {
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* find = new QPushButton(QStringLiteral("Find duplicates"), this);
    find->setObjectName(QStringLiteral("DupesFind"));
    auto* toTrash = new QPushButton(QStringLiteral("Move ticked files to the trash..."), this);
    toTrash->setObjectName(QStringLiteral("DupesTrash"));
    // Without a Trash the button stays disabled, and trashTicked also returns early on a null
    // trash.
    toTrash->setEnabled(m_trash != nullptr);
    connect(find, &QPushButton::clicked, this, &LibraryDuplicatesPage::findDuplicates);
    connect(toTrash, &QPushButton::clicked, this, &LibraryDuplicatesPage::trashTicked);
    m_note = new QLabel(QStringLiteral("In each group the oldest file stays; the others are ticked for the trash."),
                        this);
    m_note->setObjectName(QStringLiteral("DupesNote"));
    row->addWidget(find);
    row->addWidget(m_note, 1);
    row->addWidget(toTrash);
    layout->addLayout(row);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("DupesTree"));
    m_tree->setHeaderLabels({QStringLiteral("Group / file")});
    m_tree->setTextElideMode(Qt::ElideMiddle);
    m_tree->header()->setStretchLastSection(true);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // Only file rows have a parent and a path in UserRole; double-clicking a group row does
        // nothing.
        if (item->parent() != nullptr) emit showReplayRequested(item->data(0, Qt::UserRole).toString());
    });
    // itemChanged fires for every check change, including those made by show and by ticked itself;
    // ticked filters them.
    connect(m_tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { ticked(item); });
    layout->addWidget(m_tree, 1);
}

void LibraryDuplicatesPage::findDuplicates() {
    // The work lambda fills the vector off the GUI thread and the done lambda reads it on the GUI
    // thread; the shared_ptr keeps it alive for both.
    auto groups = std::make_shared<std::vector<DuplicateGroup>>();
    const bool started = m_runner.run(
        QStringLiteral("Looking for duplicates..."),
        [groups](ReplayLibrary& library, WorkControl& work) {
            library.refresh(work);
            // A cancelled refresh leaves the vector empty.
            if (!work.cancelled()) *groups = FindDuplicates(library);
        },
        [this, groups] { show(*groups); });
    // run refuses while another job of the window runs; nothing is queued, so the user has to
    // press again.
    if (!started) emit statusText(QStringLiteral("The library is busy: try again when it is done."));
}

void LibraryDuplicatesPage::show(const std::vector<DuplicateGroup>& groups) {
    // Set before clear and the setCheckState calls so ticked ignores the itemChanged signals they
    // raise.
    m_filling = true;
    m_tree->clear();
    for (const DuplicateGroup& g : groups) {
        auto* top = new QTreeWidgetItem(m_tree);
        top->setText(0, QStringLiteral("%1 (%2 files)").arg(QString::fromLatin1(DuplicateKindText(g.kind))).arg(g.files.size()));
        // KeptFile gives the index of the file to keep: with three files and kept 0, rows 1 and 2
        // start ticked.
        const std::size_t kept = KeptFile(g);
        for (std::size_t i = 0; i < g.files.size(); ++i) {
            auto* item = new QTreeWidgetItem(top);
            item->setText(0, qs(g.files[i]));
            item->setToolTip(0, qs(g.files[i]));
            // The full path in UserRole is what tickedFiles and the double-click read, since the
            // shown text may be elided.
            item->setData(0, Qt::UserRole, qs(g.files[i]));
            item->setCheckState(0, i == kept ? Qt::Unchecked : Qt::Checked);
        }
        top->setExpanded(true);
    }
    m_filling = false;
    emit statusText(QStringLiteral("Duplicate groups: %1").arg(groups.size()));
}

void LibraryDuplicatesPage::ticked(QTreeWidgetItem* item) {
    QTreeWidgetItem* group = item->parent();
    // Only ticking a file can complete a group, so unticks and group rows need no check.
    if (m_filling || group == nullptr || item->checkState(0) != Qt::Checked) return;
    // With three files of which two are ticked, ticking the third finds no unticked child, so the
    // loop falls through and the new tick is undone; that untick raises itemChanged again but
    // returns at once as Unchecked.
    for (int k = 0; k < group->childCount(); ++k) {
        if (group->child(k)->checkState(0) != Qt::Checked) return;
    }
    // Every file of the group would go: this one stays.
    item->setCheckState(0, Qt::Unchecked);
    emit statusText(QStringLiteral("One file of each group stays: untick another one first."));
}

QStringList LibraryDuplicatesPage::tickedFiles() const {
    QStringList files;
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* group = m_tree->topLevelItem(i);
        for (int k = 0; k < group->childCount(); ++k) {
            if (group->child(k)->checkState(0) == Qt::Checked) files << group->child(k)->data(0, Qt::UserRole).toString();
        }
    }
    return files;
}

void LibraryDuplicatesPage::trashTicked() {
    const QStringList files = tickedFiles();
    if (files.isEmpty() || m_trash == nullptr) return;
    if (!m_messages.question(QStringLiteral("Move %1 files to the trash?").arg(files.size()))) return;
    QStringList failed;
    for (const QString& f : files) {
        const std::string why = m_trash->moveToTrash(f.toStdString());
        // An empty reason means the move worked; failures are collected so the remaining files
        // still go and one error lists them all.
        if (!why.empty()) failed << f + QStringLiteral(": ") + qs(why);
    }
    if (!failed.isEmpty()) m_messages.error(failed.join(QLatin1Char('\n')));
    // Searching again drops the moved files; if the runner is busy only the busy status appears
    // and the tree keeps rows for moved files.
    findDuplicates();
}

}  // namespace vx
