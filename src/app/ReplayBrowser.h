#pragma once

#include <QFileIconProvider>
#include <QStyledItemDelegate>
#include <QWidget>

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QListView;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTreeView;
class QAbstractItemView;
class QActionGroup;

namespace vx {

class UserMessages;

// The folder tree under its path box and the replay file list under the
// "Ingame File Name: " bar, with the list's view styles and "New Folder...".
class ReplayBrowser final : public QWidget {
    Q_OBJECT

public:
    enum class Style { Report, List, Icon, SmallIcon };

    explicit ReplayBrowser(UserMessages* messages, QWidget* parent = nullptr);
    ~ReplayBrowser() override;

    // Selects a folder in the tree and lists it (the home folder when empty).
    void setFolder(const QString& folder);
    QString folder() const;
    void setIngameFileName(const QString& text);
    QString ingameFileName() const;
    void setStyle(Style style);
    Style style() const { return m_style; }
    void setListEnabled(bool enabled);
    // The selected items' paths.
    QStringList selectedPaths() const;
    // Selects one item of the list by path (as a click would).
    void selectPath(const QString& path);
    // Creates a folder in the current folder, with the program's messages.
    bool createFolder(const QString& name);
    // "New Folder...": asks for the name, then creates it.
    void askNewFolder();

    QSplitter* splitter() const { return m_split; }
    QTreeView* tree() const { return m_tree; }
    QAbstractItemView* currentList() const;

signals:
    // Exactly one item is selected: a file or a folder.
    void singleItemSelected(const QString& path, bool isFolder);
    void folderChanged(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Folder and file pictures from the style (the desktop's icon theme may
    // have none).
    class FolderIcons final : public QFileIconProvider {
    public:
        QIcon icon(const QFileInfo& info) const override;
        QIcon icon(IconType type) const override;
    };
    // The size column in the program's own format.
    class FileSizeDelegate final : public QStyledItemDelegate {
    public:
        FileSizeDelegate(QFileSystemModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    protected:
        void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

    private:
        QFileSystemModel* m_model;
    };

    void onSelectionChanged();
    void showListMenu(const QPoint& at);

    FolderIcons m_icons;

    UserMessages* m_messages;
    QLineEdit* m_path;
    QSplitter* m_split;
    QTreeView* m_tree;
    QLabel* m_ingame;
    QStackedWidget* m_views;
    QListView* m_list;
    QTreeView* m_report;
    QFileSystemModel* m_folders;
    QFileSystemModel* m_files;
    Style m_style = Style::List;
};

}  // namespace vx
