#pragma once

#include <QWidget>

#include <vector>

#include "library/Duplicates.h"

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vx {

class LibraryJobRunner;
class UserMessages;
namespace platform {
class Trash;
}

// The Library's Duplicates page: groups of files that hold one game, each
// file with a tick for the trash. The file to keep (the oldest, or the
// first in the library's folders) starts unticked and the others ticked; a
// whole group can never be ticked.
class LibraryDuplicatesPage final : public QWidget {
    Q_OBJECT

public:
    LibraryDuplicatesPage(LibraryJobRunner& runner, UserMessages& messages, platform::Trash* trash,
                          QWidget* parent = nullptr);

    void findDuplicates();
    QTreeWidget* tree() const { return m_tree; }
    // The files ticked for the trash.
    QStringList tickedFiles() const;

signals:
    void showReplayRequested(const QString& path);
    void statusText(const QString& text);

private:
    void show(const std::vector<DuplicateGroup>& groups);
    void ticked(QTreeWidgetItem* item);
    void trashTicked();

    LibraryJobRunner& m_runner;
    UserMessages& m_messages;
    platform::Trash* m_trash;
    QTreeWidget* m_tree;
    QLabel* m_note;
    bool m_filling = false;
};

}  // namespace vx
