/*
 * Builds the Database window's two search rows and turns typing and button presses into row
 * selections in whatever list the hooks report as current. Each search first asks the table hook
 * and stops when it gives null. Otherwise it reads the selected row through selectedRow, asks a
 * browse function for a match, and hands the index to selectRow only when one is found. Whois and
 * Dynamic UIDs are not handled here: their clicks are passed on as signals.
 */
#include "databases/ui/DatabaseSearchBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include "databases/DatabaseBrowse.h"
#include "databases/DatabaseTable.h"
#include "uikit/QtText.h"
#include "uikit/Widgets.h"

namespace vx {

namespace {

QToolButton* toolButton(const QString& text, const char* name) {
    auto* b = named(new QToolButton, name);
    b->setText(text);
    return b;
}

}  // namespace

DatabaseSearchBar::DatabaseSearchBar(DatabaseSearchHooks hooks, QWidget* parent)
    : QWidget(parent),
      m_hooks(std::move(hooks)),
      m_uid(named(new QLineEdit(QStringLiteral("00000000")), "UidSearch")),
      m_name(named(new QLineEdit, "NameSearch")) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar1 = new QHBoxLayout;
    bar1->addWidget(new QLabel(QStringLiteral("Search By UID")));
    m_uid->setMaxLength(8);
    // The validator accepts zero to eight hex digits in either case, so the UID search never sees
    // other characters. An emptied field also passes.
    m_uid->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,8}")), m_uid));
    m_uid->setToolTip(QStringLiteral("Enter UID to locate it in the list"));
    bar1->addWidget(m_uid, 1);
    QToolButton* whois = toolButton(QStringLiteral("Whois"), "WhoisButton");
    QToolButton* dynamic = toolButton(QStringLiteral("Dynamic UIDs"), "DynamicButton");
    bar1->addWidget(whois);
    bar1->addWidget(dynamic);
    layout->addLayout(bar1);

    auto* bar2 = new QHBoxLayout;
    bar2->addWidget(new QLabel(QStringLiteral("Search By Name")));
    bar2->addWidget(m_name, 1);
    QToolButton* previous = toolButton(QStringLiteral("<"), "FindPrevious");
    previous->setToolTip(QStringLiteral("Find previous"));
    QToolButton* next = toolButton(QStringLiteral(">"), "FindNext");
    next->setToolTip(QStringLiteral("Find next"));
    bar2->addWidget(previous);
    bar2->addWidget(next);
    layout->addLayout(bar2);

    // textEdited fires only on user edits, not on setText, so the UID search runs as the user
    // types. The name field uses textChanged, which also fires when the text is set in code.
    connect(m_uid, &QLineEdit::textEdited, this, &DatabaseSearchBar::searchUid);
    connect(m_name, &QLineEdit::textChanged, this, &DatabaseSearchBar::searchName);
    connect(next, &QToolButton::clicked, this, &DatabaseSearchBar::findNext);
    connect(previous, &QToolButton::clicked, this, &DatabaseSearchBar::findPrevious);
    connect(whois, &QToolButton::clicked, this, &DatabaseSearchBar::whoisClicked);
    connect(dynamic, &QToolButton::clicked, this, &DatabaseSearchBar::dynamicUidsClicked);
}

void DatabaseSearchBar::searchUid(const QString& text) {
    const DatabaseTable* t = m_hooks.table();
    if (t == nullptr) return;
    const int selected = m_hooks.selectedRow();
    // A negative selected row means no selection and becomes an empty optional, so findUid gets no
    // starting row; a selection of 5 becomes optional(5).
    const auto row = browse::findUid(*t, selected < 0 ? std::nullopt : std::optional<std::size_t>(selected), toStd(text));
    if (row) m_hooks.selectRow(static_cast<int>(*row));
}

void DatabaseSearchBar::searchName(const QString& text) {
    const DatabaseTable* t = m_hooks.table();
    if (t == nullptr) return;
    if (const auto row = browse::findName(*t, toStd(text))) m_hooks.selectRow(static_cast<int>(*row));
}

void DatabaseSearchBar::findNext() {
    const DatabaseTable* t = m_hooks.table();
    if (t == nullptr) return;
    const int selected = m_hooks.selectedRow();
    // With no row selected, Next falls back to the same findName search that typing runs.
    // Otherwise it searches on from the selected row.
    const std::optional<std::size_t> row =
        selected < 0 ? browse::findName(*t, toStd(m_name->text()))
                     : browse::findNextName(*t, static_cast<std::size_t>(selected), toStd(m_name->text()));
    if (row) m_hooks.selectRow(static_cast<int>(*row));
}

void DatabaseSearchBar::findPrevious() {
    const DatabaseTable* t = m_hooks.table();
    if (t == nullptr) return;
    const int selected = m_hooks.selectedRow();
    // Previous needs a row to start from: with none selected it does nothing, unlike findNext.
    if (selected < 0) return;
    const auto row = browse::findPreviousName(*t, static_cast<std::size_t>(selected), toStd(m_name->text()));
    if (row) m_hooks.selectRow(static_cast<int>(*row));
}

}  // namespace vx
