#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QListView;

namespace vx {

class ResultCardModel;
class UserMessages;
namespace platform {
class Trash;
}

// What the found cards' file work needs of the program.
struct FindResultsContext {
    UserMessages& messages;
    platform::Trash* trash;
    // Where a folder dialog for Copy To / Move To starts.
    std::function<QString()> startFolder;
};

// The Find window's found replays: cards in columns that scroll sideways,
// copied, moved, sent to the trash, dragged out or double-clicked to be
// shown in the main window. While a search runs the cards take no file work,
// no drag and no double-click.
class FindResultsPanel final : public QWidget {
    Q_OBJECT

public:
    FindResultsPanel(ResultCardModel& model, FindResultsContext context, QWidget* parent = nullptr);

    QListView* cardList() const { return m_cards; }
    void setBusy(bool busy);

    void copySelected();
    void moveSelected();
    void deleteSelected();
    void selectAll();
    // Shows the card's replay in the main window (or drops a card whose file is gone).
    void showCard(int row);

signals:
    void showReplayRequested(const QString& file);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void runFileWork(int kind);
    std::vector<int> selectedRows() const;

    ResultCardModel& m_model;
    FindResultsContext m_ctx;
    bool m_busy = false;
    QListView* m_cards = nullptr;
    std::vector<QWidget*> m_fileWork;
};

}  // namespace vx
