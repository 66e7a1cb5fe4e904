/*
 * Builds the Find window's criteria panel: a column of checkable headers, each showing or hiding
 * one group body. The game group is always open, and opening any other header closes the rest, so
 * at most one criterion group is open. criteria() turns that group's widgets into a
 * SearchCriteria. The game combo decides which faction list is shown and read.
 */
#include "search/ui/FindCriteriaPanel.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

#include "replays/GameCatalogue.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/Widgets.h"

namespace vx {

namespace {

const QString kNameBalloon = QStringLiteral(
    "Search algorithm (find by player name) has been modified!\r\nFor example, to locate a player with name "
    "Voz|Brovik, type \"*Brovik*\".\r\nNames are not case sensetive which means that word \"y0\" is the same as "
    "\"Y0\".");
// How long the name balloon stays, in milliseconds.
constexpr int kBalloonMs = 5000;

// A word-wrapping hint label at nine tenths of the default font size.
QLabel* note(const char* text) {
    auto* l = new QLabel(QString::fromUtf8(text));
    l->setWordWrap(true);
    QFont f = l->font();
    f.setPointSizeF(f.pointSizeF() * 0.9);
    l->setFont(f);
    return l;
}

}  // namespace

FindCriteriaPanel::FindCriteriaPanel(const GameCatalogue& games, QWidget* parent) : QWidget(parent), m_games(games) {
    setObjectName(QStringLiteral("CriteriaGroups"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("<b>Search By...</b>")));
    struct GroupSpec {
        Group group;
        const char* caption;
        const char* name;
    };
    // Array order is build order. The faction body must exist before the game combo, whose handler
    // switches m_factionLists.
    const GroupSpec groups[] = {
        {Faction, "By Faction", "FactionGroup"},     {Name, "By Player Name", "NameGroup"},
        {Uid, "By UID (PID)", "UidGroup"},           {Rating, "By Rate", "RatingGroup"},
        {Version, "By Version", "VersionGroup"},     {GameType, "Game Type (1v1...)", "GameTypeGroup"},
        {BasicGame, "Basic Game", "BasicGameGroup"},
    };
    for (const GroupSpec& g : groups) {
        auto* header = named(new QToolButton, g.name);
        header->setText(QString::fromUtf8(g.caption));
        header->setCheckable(true);
        header->setToolButtonStyle(Qt::ToolButtonTextOnly);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QWidget* body = buildBody(g.group);
        m_headers[static_cast<std::size_t>(g.group)] = header;
        m_bodies[static_cast<std::size_t>(g.group)] = body;
        // Clicking the game header, checked or not, leaves only the game group open. Unchecking
        // any other header hides just that group, which can leave no criterion group open.
        connect(header, &QToolButton::clicked, this, [this, group = g.group](bool on) {
            if (group == BasicGame || on) {
                openGroup(group);
            } else {
                m_headers[static_cast<std::size_t>(group)]->setChecked(false);
                m_bodies[static_cast<std::size_t>(group)]->setVisible(false);
            }
        });
        v->addWidget(header);
        v->addWidget(body);
    }
    v->addStretch();
    // Runs only after every header and body exists: the name group starts open and the first game
    // is selected.
    openGroup(Name);
    setGame(0);
}

QWidget* FindCriteriaPanel::buildBody(Group group) {
    // Faction and Rating have their own builders; their cases in the switch below do nothing.
    if (group == Faction) return buildFactions();
    if (group == Rating) return buildRating();
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(8, 2, 2, 6);
    switch (group) {
        case Name:
            b->addWidget(new QLabel(QStringLiteral("Fragment Or Full Name")));
            m_name = named(new QLineEdit, "PlayerName");
            connect(m_name, &QLineEdit::textChanged, this, &FindCriteriaPanel::nameChanged);
            b->addWidget(m_name);
            b->addWidget(note("You can use asterisks (*) or question marks (?). An asterisk matches any number of "
                              "characters. A question mark matches a single arbitrary character. Notice, names "
                              "are not case sensetive."));
            break;
        case Uid:
            b->addWidget(new QLabel(QStringLiteral("UID or PID")));
            m_uid = named(new QLineEdit(QStringLiteral("0")), "UidMask");
            b->addWidget(m_uid);
            b->addWidget(note("'?' - any symbol\r Use only UPPER case symbols"));
            break;
        case Version:
            b->addWidget(new QLabel(QStringLiteral("Fragment Or Full Version Title")));
            m_version = named(new QLineEdit, "VersionTitle");
            connect(m_version, &QLineEdit::textChanged, this, &FindCriteriaPanel::nameChanged);
            b->addWidget(m_version);
            break;
        case GameType:
            b->addWidget(new QLabel(QStringLiteral("Game Type")));
            m_gameType = named(new QLineEdit(QStringLiteral("1v1")), "GameType");
            m_gameType->setMaxLength(16);
            b->addWidget(m_gameType);
            b->addWidget(note("Examples: 1v1, 2v2, 2v3 ..."));
            break;
        case BasicGame:
            b->addWidget(new QLabel(QStringLiteral("Select one of the Games")));
            m_gameList = named(new QComboBox, "BasicGame");
            // Each combo item's index equals its catalogue index, which game() returns and
            // criteria() uses.
            for (int i = 0; i < GameCatalogue::size(); ++i) {
                m_gameList->addItem(icons::game(qs(m_games[i].Code)), qs(m_games[i].Code));
                m_gameList->setItemData(i, qs(m_games[i].Title), Qt::ToolTipRole);
            }
            // Connected after filling, so adding the items does not run it; max guards against the
            // -1 an empty combo reports.
            connect(m_gameList, &QComboBox::currentIndexChanged, this,
                    [this](int i) { m_factionLists->setCurrentIndex(std::max(0, i)); });
            b->addWidget(m_gameList);
            break;
        case Faction:
        case Rating:
            break;
    }
    return body;
}

QWidget* FindCriteriaPanel::buildFactions() {
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(8, 2, 2, 6);
    b->addWidget(new QLabel(QStringLiteral("Allowed Faction")));
    m_factionLists = new QStackedWidget;
    // One checkable list per game, at the game's catalogue index in the stacked widget.
    // m_factionChecks keeps the same lists in the same order for criteria().
    for (int i = 0; i < GameCatalogue::size(); ++i) {
        auto* list = new QListWidget;
        list->setObjectName(QStringLiteral("Factions") + qs(m_games[i].Code));
        for (const std::string& f : SearchableFactions(m_games[i])) {
            // The item text is the faction name that goes into Factions::checked and is compared
            // with the replay's faction names.
            auto* item = new QListWidgetItem(qs(f), list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        m_factionLists->addWidget(list);
        m_factionChecks.push_back(list);
    }
    b->addWidget(m_factionLists);
    auto* any = named(new QRadioButton(QStringLiteral("Any occurence of selected faction")), "AnyFaction");
    any->setToolTip(QStringLiteral(
        "With \"USA Air Force\" and \"China Nuke\" checked: 'USA Air Force vs China Nuke', 'Random vs USA "
        "Air Force', 'USA Air Force and Random vs China Nuke and China Tank', 'USA Laser vs China Nuke'"));
    m_restrictFactions = named(new QRadioButton(QStringLiteral("Restrict non selected factions")), "RestrictFactions");
    m_restrictFactions->setToolTip(QStringLiteral(
        "With \"USA Air Force\" and \"China Nuke\" checked: 'USA Air Force vs China Nuke', 'China Nuke vs "
        "China Nuke'"));
    any->setChecked(true);
    // The button group, owned by the body, makes the two choices exclusive. "Any" is the default,
    // and only m_restrictFactions is read later.
    auto* group = new QButtonGroup(body);
    group->addButton(any);
    group->addButton(m_restrictFactions);
    b->addWidget(any);
    b->addWidget(m_restrictFactions);
    return body;
}

QWidget* FindCriteriaPanel::buildRating() {
    auto* body = new QWidget;
    auto* b = new QVBoxLayout(body);
    b->setContentsMargins(8, 2, 2, 6);
    m_rating = named(new QSlider(Qt::Horizontal), "Rating");
    // 0 to 10 matches the upper bound the rating test uses.
    m_rating->setRange(0, 10);
    m_rating->setValue(5);
    m_rating->setTickPosition(QSlider::TicksBelow);
    connect(m_rating, &QSlider::valueChanged, this, &FindCriteriaPanel::updateRatingRange);
    auto* greater = named(new QRadioButton(QStringLiteral("Grater")), "RatingAbove");
    m_below = named(new QRadioButton(QStringLiteral("Below")), "RatingBelow");
    greater->setChecked(true);
    auto* group = new QButtonGroup(body);
    group->addButton(greater);
    group->addButton(m_below);
    connect(greater, &QRadioButton::toggled, this, &FindCriteriaPanel::updateRatingRange);
    b->addWidget(m_rating);
    b->addWidget(greater);
    b->addWidget(m_below);
    // Sets the tooltip for the starting value, since setValue ran before the connect.
    updateRatingRange();
    return body;
}

void FindCriteriaPanel::openGroup(Group group) {
    for (int g = 0; g < kGroups; ++g) {
        // BasicGame is always open; every other group is open only when it is the one asked for.
        const bool open = g == BasicGame || g == group;
        m_headers[static_cast<std::size_t>(g)]->setChecked(open);
        m_bodies[static_cast<std::size_t>(g)]->setVisible(open);
    }
}

bool FindCriteriaPanel::groupOpen(Group group) const {
    // The header's check state is the group's open state.
    return m_headers[static_cast<std::size_t>(group)]->isChecked();
}

void FindCriteriaPanel::setGame(int game) {
    // The index is clamped to the catalogue. The faction page is set directly, since choosing the
    // index that is already current emits no change signal.
    m_gameList->setCurrentIndex(std::clamp(game, 0, GameCatalogue::size() - 1));
    m_factionLists->setCurrentIndex(m_gameList->currentIndex());
}

int FindCriteriaPanel::game() const {
    // The -1 reported when no item is current becomes 0.
    return std::max(0, m_gameList->currentIndex());
}

void FindCriteriaPanel::updateRatingRange() {
    m_rating->setToolTip(QStringLiteral("Current rate:") + QStringLiteral(" %1").arg(m_rating->value()));
}

void FindCriteriaPanel::nameChanged() {
    // Once a run: what the name search does now.
    if (m_balloonShown || !isVisible()) return;
    m_balloonShown = true;
    // The text is HTML-escaped and its CR LF pairs become line breaks; the balloon appears just
    // below the name field.
    QToolTip::showText(m_name->mapToGlobal(QPoint(0, m_name->height())),
                       QStringLiteral("<b>Information</b><br>") +
                           kNameBalloon.toHtmlEscaped().replace(QStringLiteral("\r\n"), QStringLiteral("<br>")),
                       m_name, QRect(), kBalloonMs);
}

std::optional<SearchCriteria> FindCriteriaPanel::criteria() const {
    SearchCriteria c;
    c.game = game();
    // Groups are tested in this order, and since at most one is open besides the game group, only
    // one criterion is set. An empty field still yields a criterion.
    if (groupOpen(Faction)) {
        SearchCriteria::Factions f;
        // The list of the selected game, at the same index that game() gave.
        const QListWidget* list = m_factionChecks[static_cast<std::size_t>(c.game)];
        for (int i = 0; i < list->count(); ++i) {
            if (list->item(i)->checkState() == Qt::Checked) f.checked.insert(list->item(i)->text().toStdString());
        }
        f.restrict = m_restrictFactions->isChecked();
        c.factions = f;
    } else if (groupOpen(Uid)) {
        c.uidMask = m_uid->text().toStdString();
    } else if (groupOpen(Name)) {
        c.namePattern = m_name->text().toStdString();
    } else if (groupOpen(GameType)) {
        c.gameType = m_gameType->text().toStdString();
    } else if (groupOpen(Rating)) {
        c.rating = SearchCriteria::Rating{m_rating->value(), m_below->isChecked()};
    } else {
        // The Version group, or no open criterion group, gives no criteria.
        return std::nullopt;
    }
    return c;
}

}  // namespace vx
