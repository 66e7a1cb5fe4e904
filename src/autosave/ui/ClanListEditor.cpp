#include "autosave/ui/ClanListEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

std::vector<std::string> itemsOf(const QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

void addLine(QListWidget* list, const QString& text) {
    auto* it = new QListWidgetItem(text, list);
    it->setFlags(it->flags() | Qt::ItemIsEditable);
}

QToolButton* moveButton(const char* name, const char* text, const char* hint) {
    auto* b = new QToolButton;
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(text));
    b->setToolTip(QString::fromLatin1(hint));
    return b;
}

}  // namespace

ClanListEditor::ClanListEditor(std::vector<std::string>& allowed, std::vector<std::string>& forbidden, AskText ask,
                               QWidget* parent)
    : QWidget(parent),
      m_allowedClans(allowed),
      m_forbiddenClans(forbidden),
      m_ask(std::move(ask)),
      m_allowed(new QListWidget),
      m_forbidden(new QListWidget) {
    m_allowed->setObjectName(QStringLiteral("CTD_AL"));
    m_forbidden->setObjectName(QStringLiteral("CTD_FL"));
    m_allowed->setToolTip(QStringLiteral("Add clan names here if they are not detected correctly.\n(F2 - edit; INS - "
                                         "add line to the end; DEL - delete selected line)"));
    m_forbidden->setToolTip(
        QStringLiteral("Add here if there is no such clan\n(F2 - edit; INS - add line to the end; DEL - delete selected "
                       "line)"));
    for (QListWidget* list : {m_allowed, m_forbidden}) {
        list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
        list->installEventFilter(this);
        connect(list, &QListWidget::itemChanged, this, &ClanListEditor::store);
    }
    QToolButton* toForbidden = moveButton("KillGreen", ">", "Move selected to the Forbidden list");
    QToolButton* toAllowed = moveButton("KillRed", "<", "Move selected to the Allowed list");
    connect(toForbidden, &QToolButton::clicked, this, &ClanListEditor::moveToForbidden);
    connect(toAllowed, &QToolButton::clicked, this, &ClanListEditor::moveToAllowed);

    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(toForbidden);
    buttons->addWidget(toAllowed);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Allowed")));
    left->addWidget(m_allowed);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Forbidden")));
    right->addWidget(m_forbidden);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left);
    layout->addLayout(buttons);
    layout->addLayout(right);
    refresh();
}

void ClanListEditor::refresh() {
    m_refreshing = true;
    for (auto [list, items] : {std::pair{m_allowed, &m_allowedClans}, std::pair{m_forbidden, &m_forbiddenClans}}) {
        if (itemsOf(list) == *items) continue;
        list->clear();
        for (const std::string& s : *items) addLine(list, QString::fromStdString(s));
    }
    m_refreshing = false;
}

void ClanListEditor::store() {
    if (m_refreshing) return;
    m_allowedClans = itemsOf(m_allowed);
    m_forbiddenClans = itemsOf(m_forbidden);
}

void ClanListEditor::moveToForbidden() {
    move(m_allowed, m_forbidden);
}

void ClanListEditor::moveToAllowed() {
    move(m_forbidden, m_allowed);
}

void ClanListEditor::move(QListWidget* from, QListWidget* to) {
    QListWidgetItem* it = from->currentItem();
    if (it == nullptr) return;
    const QString text = it->text();
    // An entry the other list holds already is not added twice.
    if (to->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty()) addLine(to, text);
    delete from->takeItem(from->row(it));
    store();
}

bool ClanListEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListWidget*>(watched);
    if (list == nullptr || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
        if (m_ask) {
            const QString title = list == m_allowed ? QStringLiteral("Adding clan name to the Allowed List...")
                                                    : QStringLiteral("Adding clan name to the Forbidden List...");
            const auto name = m_ask(title, QStringLiteral("Clan Name:"));
            if (name && !name->isEmpty()) {
                addLine(list, *name);
                store();
            }
        }
        return true;
    }
    if (key == Qt::Key_Delete) {
        if (QListWidgetItem* it = list->currentItem()) {
            delete list->takeItem(list->row(it));
            store();
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
