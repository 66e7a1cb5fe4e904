/*
 * Builds a two-pane replay browser. One QFileSystemModel that holds folders only drives the tree.
 * A second model, filtered to the replay extensions, drives a list view and a report view that
 * share one selection model, and a stacked widget shows whichever view the Style picks. setFolder
 * is the one path that moves both panes: it updates the tree, the path box and the file model's
 * root, then emits folderChanged. A selection of exactly one item emits singleItemSelected. The
 * list's context menu switches the style or creates a folder, and the event filter turns the wheel
 * into sideways scrolling.
 */
#include "app/ReplayBrowser.h"

#include <QActionGroup>
#include <QDir>
#include <QApplication>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "replays/ShownReplay.h"
#include "uikit/UserMessages.h"

namespace vx {

namespace {

// The replay extensions, matched without regard to case as the games' own
// system does (".cnc3replay" and ".CNC3Replay" are one extension).
QStringList replayFilters() {
    QStringList out;
    // Each letter becomes a bracketed pair of both cases, e.g. "rec" gives "*.[rR][eE][cC]", so
    // the name filter matches any mix of case.
    for (const char* ext : {"rep", "bfme2replay", "rec", "SupremeCommanderReplay", "scfareplay", "CNC3Replay"}) {
        QString pattern = QStringLiteral("*.");
        for (const QChar c : QString::fromLatin1(ext)) {
            pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
        }
        out << pattern;
    }
    return out;
}

}  // namespace

ReplayBrowser::ReplayBrowser(UserMessages* messages, QWidget* parent)
    : QWidget(parent), m_messages(messages) {
    setObjectName(QStringLiteral("BrowserArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_path = new QLineEdit(this);
    m_path->setObjectName(QStringLiteral("PathBox"));
    // Enter lists whatever is typed; an empty box goes to the home folder through setFolder.
    connect(m_path, &QLineEdit::returnPressed, this, [this] { setFolder(m_path->text()); });
    layout->addWidget(m_path);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_split->setObjectName(QStringLiteral("BrowserSplit"));
    m_folders = new QFileSystemModel(this);
    // Drives are included so that the tree shows drive roots on platforms that have them.
    m_folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    m_folders->setRootPath(QDir::rootPath());
    m_folders->setIconProvider(&m_icons);
    m_tree = new QTreeView(m_split);
    m_tree->setObjectName(QStringLiteral("FolderTree"));
    m_tree->setModel(m_folders);
    // Only the name column (0) stays visible in the tree.
    for (int c = 1; c < m_folders->columnCount(); ++c) m_tree->hideColumn(c);
    m_tree->setHeaderHidden(true);
    // Deep folders (a game's folder inside a Wine prefix) keep their whole
    // names: the column is as wide as its names, the pane scrolls sideways.
    m_tree->setIndentation(14);
    m_tree->header()->setStretchLastSection(false);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // The tree only accepts drops; drags start from the file views.
    m_tree->setDragDropMode(QAbstractItemView::DropOnly);
    connect(m_tree, &QTreeView::clicked, this,
            [this](const QModelIndex& index) { setFolder(m_folders->filePath(index)); });

    auto* listArea = new QWidget(m_split);
    auto* listLayout = new QVBoxLayout(listArea);
    listLayout->setContentsMargins(0, 0, 0, 0);
    m_ingame = new QLabel(QStringLiteral("Ingame File Name: "), listArea);
    m_ingame->setObjectName(QStringLiteral("IngameFileName"));
    listLayout->addWidget(m_ingame);

    m_files = new QFileSystemModel(this);
    // Folders are listed with the files so they can be opened by double-click;
    // setNameFilterDisables(false) hides files that do not match instead of greying them out.
    m_files->setFilter(QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
    m_files->setNameFilters(replayFilters());
    m_files->setNameFilterDisables(false);
    m_files->setReadOnly(false);  // drag and drop moves files like a file manager
    m_files->setIconProvider(&m_icons);
    m_views = new QStackedWidget(listArea);
    m_list = new QListView(m_views);
    m_list->setObjectName(QStringLiteral("FileList"));
    m_report = new QTreeView(m_views);
    m_report->setObjectName(QStringLiteral("FileReport"));
    m_report->setRootIsDecorated(false);
    // Both views get the same setup, and wheel events on both viewports come to eventFilter.
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(m_list),
                                 static_cast<QAbstractItemView*>(m_report)}) {
        v->setModel(m_files);
        v->setSelectionMode(QAbstractItemView::ExtendedSelection);
        v->setDragDropMode(QAbstractItemView::DragDrop);
        v->setDefaultDropAction(Qt::MoveAction);
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        v->viewport()->installEventFilter(this);
        connect(v, &QWidget::customContextMenuRequested, this, &ReplayBrowser::showListMenu);
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
            if (m_files->isDir(index)) setFolder(m_files->filePath(index));
        });
    }
    // Sharing the list's selection model lets selectedPaths and onSelectionChanged, which read
    // only m_list's model, cover the report view too, and the selection survives a change of
    // style.
    m_report->setSelectionModel(m_list->selectionModel());
    // Sizes in the program's own "N KB", as the status bar shows them.
    m_report->setItemDelegateForColumn(1, new FileSizeDelegate(m_files, m_report));
    m_report->header()->setStretchLastSection(true);
    // The columns fit what they show once the folder is read; the tree
    // shows the open folder once its branch is read.
    connect(m_files, &QFileSystemModel::directoryLoaded, this, [this] {
        // Fits QFileSystemModel's name, size and type columns (0 to 2); the date column is the
        // stretched last section.
        for (int c = 0; c < 3; ++c) m_report->resizeColumnToContents(c);
    });
    connect(m_folders, &QFileSystemModel::directoryLoaded, this, [this] {
        // setFolder cannot select a branch the folder model has not read yet, so after each load
        // the tree catches up: it selects and centres the open folder when it is not yet current,
        // and otherwise just keeps it in view.
        const QModelIndex open = m_folders->index(folder());
        if (open.isValid() && m_tree->currentIndex() != open) {
            m_tree->setCurrentIndex(open);
            m_tree->scrollTo(open, QAbstractItemView::PositionAtCenter);
        } else if (open.isValid()) {
            m_tree->scrollTo(open);
        }
    });
    // Folders first, then files, each by name (the model keeps that order).
    m_report->setSortingEnabled(true);
    m_report->sortByColumn(0, Qt::AscendingOrder);
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &ReplayBrowser::onSelectionChanged);
    m_views->addWidget(m_list);
    m_views->addWidget(m_report);
    listLayout->addWidget(m_views);
    layout->addWidget(m_split);
    // The constructor ends in List style; setStyle also picks the stacked page.
    setStyle(Style::List);
}

QAbstractItemView* ReplayBrowser::currentList() const {
    return m_style == Style::Report ? static_cast<QAbstractItemView*>(m_report) : m_list;
}

ReplayBrowser::~ReplayBrowser() {
    // The models (children) would outlive the icon provider (a member): they
    // go first, and the views see them go.
    delete m_files;
    delete m_folders;
}

QIcon ReplayBrowser::FolderIcons::icon(const QFileInfo& info) const {
    QStyle* style = QApplication::style();
    // Folders get the style's folder picture; anything else gets its file picture.
    return style->standardIcon(info.isDir() ? QStyle::SP_DirIcon : QStyle::SP_FileIcon);
}

QIcon ReplayBrowser::FolderIcons::icon(IconType type) const {
    QStyle* style = QApplication::style();
    switch (type) {
        case IconType::Folder:
            return style->standardIcon(QStyle::SP_DirIcon);
        case IconType::Drive:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
        case IconType::Computer:
            return style->standardIcon(QStyle::SP_ComputerIcon);
        // Any other type, such as Network or Trashcan, gets the file picture.
        default:
            return style->standardIcon(QStyle::SP_FileIcon);
    }
}

void ReplayBrowser::FileSizeDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // The row is read through its name column; folders show an empty size instead of the model's
    // own text.
    const QModelIndex name = index.siblingAtColumn(0);
    if (m_model->isDir(name)) {
        option->text.clear();
    } else {
        // The model's byte count is formatted by FileSizeText.
        option->text = QString::fromStdString(FileSizeText(static_cast<std::uint64_t>(m_model->size(name))));
    }
}

void ReplayBrowser::setFolder(const QString& folder) {
    // An empty folder becomes the home folder; cleanPath drops redundant separators and "." or
    // ".." parts, e.g. "/a/b/../c/" becomes "/a/c".
    const QString target = folder.isEmpty() ? QDir::homePath() : QDir::cleanPath(folder);
    const QModelIndex index = m_folders->index(target);
    // The index is invalid while the tree has not read that branch; the folder model's
    // directoryLoaded handler selects it later.
    if (index.isValid()) {
        m_tree->setCurrentIndex(index);
        m_tree->scrollTo(index);
    }
    m_path->setText(QDir::toNativeSeparators(target));
    // setRootPath starts reading the folder and returns its index, which becomes the root of both
    // views.
    const QModelIndex root = m_files->setRootPath(target);
    m_list->setRootIndex(root);
    m_report->setRootIndex(root);
    // Emitted on every call, even when the folder has not changed.
    emit folderChanged(target);
}

QString ReplayBrowser::folder() const {
    // The current folder is the file model's root, in the cleaned form with '/' separators, not
    // the native text shown in the path box.
    return m_files->rootPath();
}

void ReplayBrowser::setIngameFileName(const QString& text) {
    m_ingame->setText(text);
}

QString ReplayBrowser::ingameFileName() const {
    return m_ingame->text();
}

// Report only switches the page and leaves the list's settings as they were; the other three
// styles set up m_list, then share the Adjust resize mode and the page switch.
void ReplayBrowser::setStyle(Style style) {
    m_style = style;
    switch (style) {
        case Style::Report:
            m_views->setCurrentWidget(m_report);
            return;
        case Style::List:
            m_list->setViewMode(QListView::ListMode);
            m_list->setFlow(QListView::TopToBottom);
            // Wrapped top-to-bottom flow lays items out in columns that grow sideways, which is
            // why the wheel scrolls the horizontal bar.
            m_list->setWrapping(true);
            m_list->setIconSize(QSize(16, 16));
            break;
        case Style::Icon:
            m_list->setViewMode(QListView::IconMode);
            m_list->setIconSize(QSize(32, 32));
            break;
        case Style::SmallIcon:
            m_list->setViewMode(QListView::IconMode);
            m_list->setIconSize(QSize(16, 16));
            break;
    }
    m_list->setResizeMode(QListView::Adjust);
    m_views->setCurrentWidget(m_list);
}

void ReplayBrowser::setListEnabled(bool enabled) {
    m_views->setEnabled(enabled);
}

QStringList ReplayBrowser::selectedPaths() const {
    QStringList out;
    for (const QModelIndex& i : m_list->selectionModel()->selectedIndexes()) {
        // The selection holds one index per column of each selected row, so keeping column 0
        // yields one path per item.
        if (i.column() == 0) out << m_files->filePath(i);
    }
    return out;
}

void ReplayBrowser::selectPath(const QString& path) {
    const QModelIndex index = m_files->index(path);
    // With no valid index for the path in the file model, nothing is selected.
    if (!index.isValid()) return;
    // One selection change, as a click makes.
    m_list->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void ReplayBrowser::onSelectionChanged() {
    const QStringList paths = selectedPaths();
    // A selection of none or of several items emits nothing.
    if (paths.size() != 1) return;
    emit singleItemSelected(paths.front(), QFileInfo(paths.front()).isDir());
}

bool ReplayBrowser::createFolder(const QString& name) {
    QDir dir(folder());
    // name is taken relative to the current folder; with no message sink, both failures return
    // false silently.
    if (dir.exists(name)) {
        if (m_messages != nullptr) m_messages->error(QStringLiteral("Such folder already exists"));
        return false;
    }
    if (!dir.mkdir(name)) {
        if (m_messages != nullptr) m_messages->error(QStringLiteral("Can't create such folder!"));
        return false;
    }
    return true;
}

void ReplayBrowser::askNewFolder() {
    if (m_messages == nullptr) return;
    const auto name = m_messages->askText(QStringLiteral("Create New Folder"), QStringLiteral("Folder Name:"));
    // A cancelled dialog (no value) or an empty name creates nothing.
    if (name && !name->isEmpty()) createFolder(*name);
}

void ReplayBrowser::showListMenu(const QPoint& at) {
    QMenu menu(this);
    QMenu* styles = menu.addMenu(QStringLiteral("View Style"));
    // The group is parented to the menu and is deleted with it; being exclusive, it keeps one
    // style checked.
    auto* group = new QActionGroup(&menu);
    struct Choice {
        const char* text;
        Style style;
    };
    for (const Choice& c : {Choice{"Report", Style::Report}, Choice{"List", Style::List},
                            Choice{"Icon", Style::Icon}, Choice{"Small Icon", Style::SmallIcon}}) {
        QAction* a = styles->addAction(QString::fromLatin1(c.text));
        a->setCheckable(true);
        a->setChecked(m_style == c.style);
        group->addAction(a);
        // Each action captures its own style by value; the action fires during exec.
        connect(a, &QAction::triggered, this, [this, s = c.style] { setStyle(s); });
    }
    menu.addAction(QStringLiteral("New Folder..."), this, &ReplayBrowser::askNewFolder);
    // The requested position is in viewport coordinates of the visible view, so it is mapped from
    // that viewport.
    menu.exec(currentList()->viewport()->mapToGlobal(at));
}

bool ReplayBrowser::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel &&
        (watched == m_list->viewport() || watched == m_report->viewport())) {
        // The wheel scrolls the list sideways; the report style ignores it.
        if (m_style != Style::Report) {
            auto* wheel = static_cast<QWheelEvent*>(event);
            QScrollBar* bar = m_list->horizontalScrollBar();
            // A positive delta scrolls left; e.g. at value 300, one notch up (y = 120) gives 180.
            bar->setValue(bar->value() - wheel->angleDelta().y());
        }
        // Wheel events on both viewports are consumed, so the views never scroll vertically by
        // wheel.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
