#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;

namespace vx {

class DatabaseTable;

// How the search bar reaches the list on show.
struct DatabaseSearchHooks {
    // The current list (null when none; the window beeps then).
    std::function<const DatabaseTable*()> table;
    std::function<int()> selectedRow;
    std::function<void(int)> selectRow;
};

// The Database window's two search rows: by UID as it is typed (with Whois
// and "Dynamic UIDs" beside it), by name with previous and next.
class DatabaseSearchBar final : public QWidget {
    Q_OBJECT

public:
    explicit DatabaseSearchBar(DatabaseSearchHooks hooks, QWidget* parent = nullptr);

    void findNext();
    void findPrevious();

signals:
    void whoisClicked();
    void dynamicUidsClicked();

private:
    void searchUid(const QString& text);
    void searchName(const QString& text);

    DatabaseSearchHooks m_hooks;
    QLineEdit* m_uid;
    QLineEdit* m_name;
};

}  // namespace vx
