/*
 * Edits two string lists, held by reference, in the Allowed and Forbidden views, each backed by
 * its own QStringListModel. Model signals for edits, insertions and removals call store, which
 * copies both models back into the vectors. refresh goes the other way, copying the vectors into
 * the models. The m_refreshing flag stops store during refresh and during the multi-step changes
 * in move and the Insert handler, which call store once at the end instead. Key presses reach
 * eventFilter because the constructor installs it on both views.
 */
#include "autosave/ui/ClanListEditor.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QStringListModel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx {

namespace {

QStringList toStrings(const std::vector<std::string>& items) {
    QStringList out;
    for (const std::string& s : items) out << QString::fromStdString(s);
    return out;
}

std::vector<std::string> fromStrings(const QStringList& items) {
    std::vector<std::string> out;
    for (const QString& s : items) out.push_back(s.toStdString());
    return out;
}

// The button has no parent here; the layout it joins in the constructor reparents it to the
// editor.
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
      m_allowed(new QListView),
      m_forbidden(new QListView) {
    m_allowed->setObjectName(QStringLiteral("AllowedClans"));
    m_forbidden->setObjectName(QStringLiteral("ForbiddenClans"));
    m_allowed->setToolTip(QStringLiteral("Add clan names here if they are not detected correctly.\n(F2 - edit; INS - "
                                         "add line to the end; DEL - delete selected line)"));
    m_forbidden->setToolTip(
        QStringLiteral("Add here if there is no such clan\n(F2 - edit; INS - add line to the end; DEL - delete selected "
                       "line)"));
    for (QListView* list : {m_allowed, m_forbidden}) {
        // The lists are models of their own; each change is stored at once.
        auto* model = new QStringListModel(list);
        list->setModel(model);
        // Editing opens only by the view's edit key or a double click, so typing alone starts no
        // editor.
        list->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::DoubleClicked);
        list->installEventFilter(this);
        // dataChanged fires when an in-place edit is committed, so each finished edit reaches the
        // vectors.
        connect(model, &QAbstractItemModel::dataChanged, this, &ClanListEditor::store);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &ClanListEditor::store);
        connect(model, &QAbstractItemModel::rowsInserted, this, &ClanListEditor::store);
    }
    QToolButton* toForbidden = moveButton("MoveToForbidden", ">", "Move selected to the Forbidden list");
    QToolButton* toAllowed = moveButton("MoveToAllowed", "<", "Move selected to the Allowed list");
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

// The cast holds because the constructor gives each view a QStringListModel and nothing else
// replaces it.
QStringListModel* ClanListEditor::modelOf(const QListView* view) {
    return static_cast<QStringListModel*>(view->model());
}

void ClanListEditor::refresh() {
    // Raised so that store leaves the vectors alone while the models are being set from them.
    m_refreshing = true;
    for (auto [list, items] : {std::pair{m_allowed, &m_allowedClans}, std::pair{m_forbidden, &m_forbiddenClans}}) {
        const QStringList wanted = toStrings(*items);
        // Only a list that differs is reset, since setStringList resets the model and would drop
        // the view's current row even when nothing changed.
        if (modelOf(list)->stringList() != wanted) modelOf(list)->setStringList(wanted);
    }
    m_refreshing = false;
}

void ClanListEditor::store() {
    // While the flag is up the models are mid-change, so the vectors keep their previous contents.
    if (m_refreshing) return;
    m_allowedClans = fromStrings(modelOf(m_allowed)->stringList());
    m_forbiddenClans = fromStrings(modelOf(m_forbidden)->stringList());
}

void ClanListEditor::moveToForbidden() {
    move(m_allowed, modelOf(m_forbidden));
}

void ClanListEditor::moveToAllowed() {
    move(m_forbidden, modelOf(m_allowed));
}

void ClanListEditor::move(QListView* from, QStringListModel* to) {
    const QModelIndex current = from->currentIndex();
    // With nothing selected the button does nothing.
    if (!current.isValid()) return;
    const QString entry = modelOf(from)->stringList().at(current.row());
    // Held up across the insert, setData and remove so that the rowsInserted signal does not store
    // a new empty row; the single store at the end records the final state.
    m_refreshing = true;
    // An entry the other list holds already is not added twice.
    if (!to->stringList().contains(entry)) {
        to->insertRows(to->rowCount(), 1);
        to->setData(to->index(to->rowCount() - 1), entry);
    }
    // The entry leaves the source list even when the target already had it: moving B from Allowed
    // [A, B] to Forbidden [B] leaves Allowed [A] and Forbidden [B].
    modelOf(from)->removeRows(current.row(), 1);
    m_refreshing = false;
    store();
}

bool ClanListEditor::eventFilter(QObject* watched, QEvent* event) {
    auto* list = qobject_cast<QListView*>(watched);
    // Only key presses on the two views are handled here; every other event goes to the base
    // filter.
    if (list == nullptr || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert) {
        if (m_ask) {
            const QString title = list == m_allowed ? QStringLiteral("Adding clan name to the Allowed List...")
                                                    : QStringLiteral("Adding clan name to the Forbidden List...");
            const auto name = m_ask(title, QStringLiteral("Clan Name:"));
            // A cancelled prompt (no value) or an empty name adds no line.
            if (name && !name->isEmpty()) {
                QStringListModel* model = modelOf(list);
                m_refreshing = true;
                model->insertRows(model->rowCount(), 1);
                model->setData(model->index(model->rowCount() - 1), *name);
                m_refreshing = false;
                store();
            }
        }
        // Insert is consumed even without a prompt function, so the view never acts on the key
        // itself.
        return true;
    }
    if (key == Qt::Key_Delete) {
        const QModelIndex current = list->currentIndex();
        // No explicit store is needed: removeRows emits rowsRemoved, which the constructor
        // connected to store.
        if (current.isValid()) modelOf(list)->removeRows(current.row(), 1);
        return true;
    }
    // Other keys, including the edit key, go on to the view.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
