#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListView;
class QStringListModel;

namespace vx {

// The Allowed and Forbidden clan lists side by side, edited in place: Insert
// adds a line (asking for it), F2 edits, Del deletes, and two buttons move
// the selected entry across. Every change goes straight into the lists the
// clan tag detector reads.
class ClanListEditor final : public QWidget {
    Q_OBJECT

public:
    using AskText = std::function<std::optional<QString>(const QString& title, const QString& prompt)>;

    ClanListEditor(std::vector<std::string>& allowed, std::vector<std::string>& forbidden, AskText ask,
                   QWidget* parent = nullptr);

    // Shows the lists again (the detector may have learnt entries).
    void refresh();
    // "Move selected to the Forbidden list" / "... to the Allowed list".
    void moveToForbidden();
    void moveToAllowed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void move(QListView* from, QStringListModel* to);
    void store();
    static QStringListModel* modelOf(const QListView* view);

    std::vector<std::string>& m_allowedClans;
    std::vector<std::string>& m_forbiddenClans;
    AskText m_ask;
    QListView* m_allowed;
    QListView* m_forbidden;
    bool m_refreshing = false;
};

}  // namespace vx
