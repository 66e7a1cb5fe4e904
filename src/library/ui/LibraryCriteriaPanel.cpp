/*
 * Builds the replay library's search form and converts between its controls and a LibraryQuery.
 * The constructor lays out the game checklist, the text fields, the date, length, APM and
 * player-count boxes, and the saved-search row. query() reads the controls, setQuery() writes a
 * query back, and setSavedSearches() refills the saved list, whose items carry argument lists. A
 * spin box at 0 or an unchecked date means no bound, shown as "any". Searching, saving, choosing
 * and deleting saved searches only emit signals for the owner to handle.
 */
#include "library/ui/LibraryCriteriaPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "replays/GameCatalogue.h"
#include "replays/ReplaySummary.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"

namespace vx {

namespace {

// A pair of boxes "from ... to ..." in one row.
QHBoxLayout* range(QWidget* from, QWidget* to, QWidget* parent) {
    auto* row = new QHBoxLayout;
    // Both boxes have the same stretch, so they share the row's width equally around the "to"
    // label.
    row->addWidget(from, 1);
    row->addWidget(new QLabel(QStringLiteral("to"), parent));
    row->addWidget(to, 1);
    return row;
}

QDate dateOf(int day) {
    // Days are stored as year * 10000 + month * 100 + day. Division and remainder take the three
    // parts back out, undoing dayOf.
    return QDate(day / 10000, (day / 100) % 100, day % 100);
}

int dayOf(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

}  // namespace

LibraryCriteriaPanel::LibraryCriteriaPanel(const GameCatalogue& games, QWidget* parent)
    : QWidget(parent), m_games(games) {
    auto* form = new QFormLayout(this);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_gameList = new QListWidget(this);
    m_gameList->setObjectName(QStringLiteral("LibraryGames"));
    for (int g = 0; g < kGameCount; ++g) {
        // The badge and the name players use; the full title as the tip.
        auto* item = new QListWidgetItem(icons::game(qs(games[g].Code)), qs(GameShortName(games[g])), m_gameList);
        // The game index is kept in UserRole, and query() and setQuery() read it from there
        // instead of relying on the row.
        item->setData(Qt::UserRole, g);
        item->setToolTip(qs(games[g].Title));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the kZH game starts checked.
        item->setCheckState(g == kZH ? Qt::Checked : Qt::Unchecked);
    }
    m_gameList->setMaximumHeight(150);
    m_gameList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    form->addRow(QStringLiteral("Games"), m_gameList);
    auto edit = [this](const char* name, const QString& hint) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setPlaceholderText(hint);
        e->setClearButtonEnabled(true);
        // Pressing Enter in any text field starts a search, just as the button does.
        connect(e, &QLineEdit::returnPressed, this, &LibraryCriteriaPanel::searchRequested);
        return e;
    };
    m_player = edit("LibraryPlayer", QStringLiteral("name, * and ? allowed"));
    m_uid = edit("LibraryUid", QStringLiteral("identity"));
    m_map = edit("LibraryMap", QStringLiteral("map, * and ? allowed"));
    m_type = edit("LibraryType", QStringLiteral("1v1, 2v2..."));
    form->addRow(QStringLiteral("Player"), m_player);
    form->addRow(QStringLiteral("UID"), m_uid);
    form->addRow(QStringLiteral("Map"), m_map);
    form->addRow(QStringLiteral("Game type"), m_type);
    auto dateRow = [&](const QString& caption, const char* name, QCheckBox*& on, QDateEdit*& date, const QDate& start) {
        auto* row = new QHBoxLayout;
        on = new QCheckBox(this);
        on->setObjectName(QString::fromLatin1(name) + QStringLiteral("On"));
        date = new QDateEdit(start, this);
        date->setObjectName(QString::fromLatin1(name));
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The date edit is enabled only while its box is checked. query() reads the check box, not
        // the enabled state.
        date->setEnabled(false);
        connect(on, &QCheckBox::toggled, date, &QWidget::setEnabled);
        row->addWidget(on);
        row->addWidget(date, 1);
        form->addRow(caption, row);
    };
    // By default the range runs from a year back to today, but it applies only once each box is
    // checked.
    dateRow(QStringLiteral("Played from"), "LibraryAfter", m_afterOn, m_after, QDate::currentDate().addYears(-1));
    dateRow(QStringLiteral("Played until"), "LibraryBefore", m_beforeOn, m_before, QDate::currentDate());
    auto minutes = [this](const char* name) {
        auto* s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(0, 24 * 60);
        s->setSuffix(QStringLiteral(" min"));
        // The special text shows at the minimum, 0, which query() skips. The upper limit is one
        // day, 1440 minutes.
        s->setSpecialValueText(QStringLiteral("any"));
        return s;
    };
    m_minMinutes = minutes("LibraryMinLength");
    m_maxMinutes = minutes("LibraryMaxLength");
    form->addRow(QStringLiteral("Length"), range(m_minMinutes, m_maxMinutes, this));
    m_minReal = minutes("LibraryMinRealLength");
    m_maxReal = minutes("LibraryMaxRealLength");
    m_minReal->setToolTip(QStringLiteral("How long the game was really played, as its commands show"));
    m_maxReal->setToolTip(m_minReal->toolTip());
    form->addRow(QStringLiteral("Real length"), range(m_minReal, m_maxReal, this));
    m_result = new QComboBox(this);
    m_result->setObjectName(QStringLiteral("LibraryResult"));
    // Index 0, "any", carries no data. The others carry a PlayerResult as an int, which query()
    // and setQuery() map through.
    m_result->addItem(QStringLiteral("any"));
    m_result->addItem(QStringLiteral("won"), static_cast<int>(PlayerResult::Won));
    m_result->addItem(QStringLiteral("lost"), static_cast<int>(PlayerResult::Lost));
    m_result->addItem(QStringLiteral("unknown"), static_cast<int>(PlayerResult::Unknown));
    m_result->setToolTip(QStringLiteral("The result of the player or UID above, where the game's commands prove it"));
    form->addRow(QStringLiteral("Result"), m_result);
    auto apm = [this](const char* name) {
        auto* s = new QDoubleSpinBox(this);
        s->setObjectName(QString::fromLatin1(name));
        // One decimal place matches the tenths the query stores.
        s->setRange(0, 9999.9);
        s->setDecimals(1);
        s->setSpecialValueText(QStringLiteral("any"));
        return s;
    };
    m_minApm = apm("LibraryMinApm");
    m_maxApm = apm("LibraryMaxApm");
    form->addRow(QStringLiteral("APM"), range(m_minApm, m_maxApm, this));
    m_players = new QSpinBox(this);
    m_players->setObjectName(QStringLiteral("LibraryPlayerCount"));
    m_players->setRange(0, kSlotCount);
    m_players->setSpecialValueText(QStringLiteral("any"));
    m_players->setToolTip(QStringLiteral("Players in the game, observers not counted"));
    form->addRow(QStringLiteral("Players"), m_players);
    m_hideSingle = new QCheckBox(QStringLiteral("Hide games with a single human"), this);
    m_hideSingle->setObjectName(QStringLiteral("LibraryHideSingleHuman"));
    form->addRow(m_hideSingle);
    auto* search = new QPushButton(QStringLiteral("Search"), this);
    search->setObjectName(QStringLiteral("LibrarySearch"));
    search->setDefault(true);
    connect(search, &QPushButton::clicked, this, &LibraryCriteriaPanel::searchRequested);
    form->addRow(search);
    m_saved = new QComboBox(this);
    m_saved->setObjectName(QStringLiteral("LibrarySaved"));
    m_saved->setToolTip(QStringLiteral("Saved searches"));
    // activated fires only on a user's choice, so refilling the list in setSavedSearches() emits
    // nothing.
    connect(m_saved, &QComboBox::activated, this,
            [this](int index) { emit savedSearchChosen(m_saved->itemData(index).toStringList()); });
    auto* savedButtons = new QHBoxLayout;
    auto* save = new QPushButton(QStringLiteral("Save..."), this);
    save->setObjectName(QStringLiteral("LibrarySaveSearch"));
    auto* forget = new QPushButton(QStringLiteral("Delete"), this);
    forget->setObjectName(QStringLiteral("LibraryDeleteSearch"));
    connect(save, &QPushButton::clicked, this, &LibraryCriteriaPanel::saveRequested);
    connect(forget, &QPushButton::clicked, this, [this] {
        // Nothing is sent for deletion when no saved search is shown.
        if (!m_saved->currentText().isEmpty()) emit deleteRequested(m_saved->currentText());
    });
    savedButtons->addWidget(save);
    savedButtons->addWidget(forget);
    form->addRow(QStringLiteral("Saved"), m_saved);
    form->addRow(savedButtons);
    connect(m_player, &QLineEdit::textChanged, this, &LibraryCriteriaPanel::resultAllowed);
    connect(m_uid, &QLineEdit::textChanged, this, &LibraryCriteriaPanel::resultAllowed);
    // Both fields start empty, so this first call disables the result box.
    resultAllowed();
}

void LibraryCriteriaPanel::resultAllowed() {
    // A result is a player's: it needs one.
    const bool someone = !m_player->text().trimmed().isEmpty() || !m_uid->text().trimmed().isEmpty();
    // The box goes back to "any" so that an earlier choice is not sent once the player and UID are
    // cleared.
    if (!someone) m_result->setCurrentIndex(0);
    m_result->setEnabled(someone);
}

std::optional<LibraryQuery> LibraryCriteriaPanel::query() const {
    LibraryQuery q;
    for (int i = 0; i < m_gameList->count(); ++i) {
        // Checked games are collected by their stored index, in list order.
        if (m_gameList->item(i)->checkState() == Qt::Checked) q.games.push_back(m_gameList->item(i)->data(Qt::UserRole).toInt());
    }
    auto text = [](const QLineEdit* e) { return e->text().trimmed().toStdString(); };
    // Only one player, UID and map go in, each trimmed; empty fields add nothing.
    if (!text(m_player).empty()) q.players.push_back(text(m_player));
    if (!text(m_uid).empty()) q.uids.push_back(text(m_uid));
    if (!text(m_map).empty()) q.maps.push_back(text(m_map));
    if (!text(m_type).empty()) q.find.gameType = text(m_type);
    if (m_afterOn->isChecked()) q.after = dayOf(m_after->date());
    if (m_beforeOn->isChecked()) q.before = dayOf(m_before->date());
    // Minutes become seconds, so 5 gives 300.
    if (m_minMinutes->value() > 0) q.minLength = m_minMinutes->value() * 60;
    if (m_maxMinutes->value() > 0) q.maxLength = m_maxMinutes->value() * 60;
    if (m_minReal->value() > 0) q.minRealLength = m_minReal->value() * 60;
    if (m_maxReal->value() > 0) q.maxRealLength = m_maxReal->value() * 60;
    if (m_result->currentIndex() > 0) q.result = static_cast<PlayerResult>(m_result->currentData().toInt());
    // Rounding to whole tenths covers the inexact double: 85.3 * 10 may fall just below 853, and
    // llround still gives 853.
    auto tenths = [](const QDoubleSpinBox* s) { return static_cast<std::uint64_t>(std::llround(s->value() * 10)); };
    if (m_minApm->value() > 0) q.minApmTenths = tenths(m_minApm);
    if (m_maxApm->value() > 0) q.maxApmTenths = tenths(m_maxApm);
    if (m_players->value() > 0) q.playerCount = m_players->value();
    q.hideSingleHuman = m_hideSingle->isChecked();
    // With no game checked there is nothing to search, so no query is returned, whatever else is
    // filled in.
    if (q.games.empty()) return std::nullopt;
    return q;
}

void LibraryCriteriaPanel::setQuery(const LibraryQuery& q) {
    for (int i = 0; i < m_gameList->count(); ++i) {
        const int g = m_gameList->item(i)->data(Qt::UserRole).toInt();
        const bool on = std::find(q.games.begin(), q.games.end(), g) != q.games.end();
        m_gameList->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Only the first entry of each list is shown. Setting these texts runs resultAllowed(), which
    // is why the result is set after them.
    m_player->setText(q.players.empty() ? QString() : qs(q.players.front()));
    m_uid->setText(q.uids.empty() ? QString() : qs(q.uids.front()));
    m_map->setText(q.maps.empty() ? QString() : qs(q.maps.front()));
    m_type->setText(q.find.gameType ? qs(*q.find.gameType) : QString());
    m_afterOn->setChecked(q.after.has_value());
    // Without a date, the box is unchecked and the edit keeps its previous date.
    if (q.after) m_after->setDate(dateOf(*q.after));
    m_beforeOn->setChecked(q.before.has_value());
    if (q.before) m_before->setDate(dateOf(*q.before));
    // Seconds go back to minutes, rounded down, so 90 becomes 1.
    m_minMinutes->setValue(q.minLength ? *q.minLength / 60 : 0);
    m_maxMinutes->setValue(q.maxLength ? *q.maxLength / 60 : 0);
    m_minReal->setValue(q.minRealLength ? *q.minRealLength / 60 : 0);
    m_maxReal->setValue(q.maxRealLength ? *q.maxRealLength / 60 : 0);
    // A result missing from the box makes findData return -1, which is clamped to 0, "any".
    m_result->setCurrentIndex(q.result ? std::max(0, m_result->findData(static_cast<int>(*q.result))) : 0);
    m_minApm->setValue(q.minApmTenths ? static_cast<double>(*q.minApmTenths) / 10.0 : 0.0);
    m_maxApm->setValue(q.maxApmTenths ? static_cast<double>(*q.maxApmTenths) / 10.0 : 0.0);
    m_players->setValue(q.playerCount.value_or(0));
    m_hideSingle->setChecked(q.hideSingleHuman);
}

void LibraryCriteriaPanel::setSavedSearches(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& searches) {
    const QString current = m_saved->currentText();
    m_saved->clear();
    for (const auto& [name, arguments] : searches) {
        QStringList list;
        for (const std::string& a : arguments) list << qs(a);
        m_saved->addItem(qs(name), list);
    }
    // The shown name survives the refill when it still exists; otherwise the first entry is shown.
    m_saved->setCurrentIndex(std::max(0, m_saved->findText(current)));
}

QString LibraryCriteriaPanel::currentSavedSearch() const {
    // The shown name, which is empty when the list is empty.
    return m_saved->currentText();
}

}  // namespace vx
