/*
 * Builds the Options window's four fixed tabs and ties each control to ProgramOptions. A user
 * change goes straight into the settings through prefs.change. loadFromSettings copies the
 * settings into the controls with m_loading set, so the signals that copying fires write nothing
 * back. Writing and clearing the association are handed to callbacks from the context, and their
 * results come back to reportAssociation as a message. Plug-in pages are appended after the fixed
 * tabs through the PageHost methods, and the Sounds tab is a SoundsPage with a loading guard of
 * its own.
 */
#include "options/ui/OptionsWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include "options/ui/SoundsPage.h"
#include "replays/GameCatalogue.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "settings/SettingKeys.h"
#include "settings/Settings.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "uikit/WindowPlacement.h"

namespace vx {

namespace {

// How long, in milliseconds, the warning balloon under the parameters field stays up; it is passed
// as QToolTip's display time.
constexpr int kBalloonMs = 5000;

}  // namespace

OptionsWindow::OptionsWindow(OptionsWindowContext context, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ctx(std::move(context)) {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Options"));
    // The tabs are added in the order of the Page enum (Sounds 0, FileAssociation 1, Global 2,
    // Databases 3), so showPage(Global) selects index 2; plug-in pages land after index 3.
    m_pages = named(new QTabWidget(this), "OptionPages");
    // Created without a parent; addTab below gives the tab widget ownership of it.
    m_sounds = new SoundsPage(m_ctx.prefs, m_ctx.sounds);
    m_pages->addTab(m_sounds, QStringLiteral("Sounds"));
    m_pages->addTab(buildAssociation(), QStringLiteral("File Association"));
    m_pages->addTab(buildGlobal(), QStringLiteral("Global"));
    m_pages->addTab(buildDatabases(), QStringLiteral("Databases"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(m_pages);
    resize(520, 420);
    // Runs only after all three build methods, because it writes into the controls they create.
    loadFromSettings();
    // Leaves no sound row chosen, so the file field and its browse, clear and test buttons start
    // disabled.
    m_sounds->selectSound(-1);
}

QWidget* OptionsWindow::buildAssociation() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* buttons = new QHBoxLayout;
    auto* write = named(new QPushButton(QStringLiteral("Write Association")), "WriteAssociation");
    auto* clear = named(new QPushButton(QStringLiteral("Clear Association")), "ClearAssociation");
    connect(write, &QPushButton::clicked, this, &OptionsWindow::writeAssociation);
    connect(clear, &QPushButton::clicked, this, &OptionsWindow::clearAssociation);
    buttons->addWidget(write);
    buttons->addWidget(clear);
    buttons->addStretch();
    v->addLayout(buttons);
    auto* group = named(new QGroupBox(QStringLiteral(" Replay File Double Click Action ")), "DoubleClickAction");
    auto* g = new QVBoxLayout(group);
    // Each radio button's id is its index in m_doubleClick (0, 1, 2), and that same id is what
    // gets stored as defOp.
    auto* choices = new QButtonGroup(group);
    for (const char* text : {"Do nothing, pretend calculating some seriuos function", "Just launch a game",
                             "Launch game with additional command line parameters"}) {
        auto* r = new QRadioButton(QString::fromUtf8(text));
        choices->addButton(r, static_cast<int>(m_doubleClick.size()));
        m_doubleClick.push_back(r);
        g->addWidget(r);
    }
    // idClicked comes only from a user click, not from setChecked, so the setChecked in
    // loadFromSettings does not arrive here.
    connect(choices, &QButtonGroup::idClicked, this, [this](int id) {
        // m_parameters is created further down, but this lambda only runs on a click, after
        // buildAssociation has set it.
        if (id == 2) {
            // Each time this choice is made.
            QToolTip::showText(m_parameters->mapToGlobal(QPoint(0, m_parameters->height())),
                               QStringLiteral("<b>Warning!!!</b><br>This parameters are only applied to your current game"),
                               m_parameters, QRect(), kBalloonMs);
        }
        // For example, clicking the third choice shows the balloon and stores defOp = 2.
        if (!m_loading) m_ctx.prefs.change([id](ProgramSettings& p) { p.defOp = id; });
    });
    g->addWidget(new QLabel(QStringLiteral("Parameters")));
    m_parameters = named(new QLineEdit, "LaunchParameters");
    // textChanged also fires on the setText in loadFromSettings; the m_loading check keeps that
    // copy from being written back.
    connect(m_parameters, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading) m_ctx.prefs.change([&t](ProgramSettings& p) { p.cmdLineParams = t.toStdString(); });
    });
    g->addWidget(m_parameters);
    v->addWidget(group);
    // Not read from or written to the settings; fastStartup reports its current tick.
    m_fast = checkBox("Load Databases after the game has loaded (fast program Startup)", "FastStartup");
    m_fast->setChecked(true);  // ticked at every start, not kept
    // A click rewrites the association with the current choices, so the change applies at once.
    connect(m_fast, &QCheckBox::clicked, this, [this] {
        if (!m_loading) writeAssociation();
    });
    v->addWidget(m_fast);
    v->addStretch();
    return page;
}

QWidget* OptionsWindow::buildGlobal() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* languages = named(new QGroupBox(QStringLiteral(" Languages (disabled) ")), "GroupLanguages");
    auto* l = new QHBoxLayout(languages);
    l->addWidget(named(new QLineEdit, "Language"), 1);
    l->addWidget(named(new QPushButton(QStringLiteral("Switch")), "SwitchLanguage"));
    l->addWidget(named(new QPushButton(QStringLiteral("Default")), "DefaultLanguage"));
    languages->setEnabled(false);  // nothing enables it
    v->addWidget(languages);

    auto* menu = named(new QGroupBox(QStringLiteral(" Explorer Context Menu ")), "GroupContextMenu");
    auto* m = new QVBoxLayout(menu);
    m_minimizedRename = checkBox("Start Application Minimized When Using \"AutoRename\"", "MinimizedRename");
    m_minimizedKovt = checkBox("Start Application Minimized When Using \"Enable K.O.V.T.\"", "MinimizedKovt");
    // Both boxes share one handler that stores both ticks together, so a click on either box saves
    // the pair.
    for (QCheckBox* box : {m_minimizedRename, m_minimizedKovt}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            if (m_loading) return;
            m_ctx.prefs.change([this](ProgramSettings& p) {
                p.startMinimizedInAutorename = m_minimizedRename->isChecked();
                p.startMinimizedInKovtAndZh = m_minimizedKovt->isChecked();
            });
            // The verbs follow the new choices at once.
            writeAssociation();
        });
        m->addWidget(box);
    }
    v->addWidget(menu);

    auto* other = named(new QGroupBox(QStringLiteral(" Other ")), "GroupOther");
    auto* o = new QVBoxLayout(other);
    auto* uids = new QHBoxLayout;
    uids->addWidget(new QLabel(QStringLiteral("Max dynamic UIDs in the list")));
    m_maxUids = named(new QSpinBox, "MaxDynamicUids");
    // Qt clamps setValue to this range, so a stored 12000 shows as 9999; that copy happens under
    // m_loading and is not saved back.
    m_maxUids->setRange(0, 9999);
    connect(m_maxUids, &QSpinBox::valueChanged, this, [this](int n) {
        // The spin box's value is kept in maxStaticUid.
        if (!m_loading) m_ctx.prefs.change([n](ProgramSettings& p) { p.maxStaticUid = n; });
    });
    uids->addWidget(m_maxUids);
    uids->addStretch();
    o->addLayout(uids);
    m_checkUpdates = checkBox("Check for updates", "CheckUpdates");
    m_idle = checkBox("Minimize to tray, when Idle", "MinimizeWhenIdle");
    m_report = checkBox("Report anonymous usage statistics", "ReportStatistics");
    for (QCheckBox* box : {m_checkUpdates, m_idle, m_report}) {
        // All three ticks are written on any one click, read from the boxes as they now stand.
        connect(box, &QCheckBox::clicked, this, [this] {
            if (m_loading) return;
            m_ctx.prefs.change([this](ProgramSettings& p) {
                p.checkUpdates = m_checkUpdates->isChecked();
                p.idleTimerEnabled = m_idle->isChecked();
                p.reportUsageStatistics = m_report->isChecked();
            });
            // The callback may be empty; then only the setting changes.
            if (m_ctx.setIdleTimer) m_ctx.setIdleTimer(m_idle->isChecked());
        });
        o->addWidget(box);
    }
    v->addWidget(other);

    // What became of each plug-in library at start-up.
    auto* plugins = named(new QGroupBox(QStringLiteral(" Plug-ins ")), "GroupPlugins");
    auto* p = new QVBoxLayout(plugins);
    // This text stays until setPluginStates replaces it.
    m_pluginStates = named(new QLabel(QStringLiteral("Plug-ins are not loaded yet.")), "PluginStates");
    // Plain text, so characters in file names or reasons are not read as markup.
    m_pluginStates->setTextFormat(Qt::PlainText);
    m_pluginStates->setWordWrap(true);
    p->addWidget(m_pluginStates);
    v->addWidget(plugins);
    v->addStretch();
    return page;
}

QWidget* OptionsWindow::buildDatabases() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* group = named(new QGroupBox(QStringLiteral(" I would like to use this games... ")), "GroupDatabaseGames");
    auto* g = new QVBoxLayout(group);
    auto* note = new QLabel(QStringLiteral(
        "Select games you would like to use. Vantrix will not load and update databases for unchecked games."));
    note->setWordWrap(true);
    g->addWidget(note);
    m_databases = named(new QListWidget, "DatabaseGames");
    // Only games with kKeepsPlayerDatabases get a row, so a row is not a game index.
    // m_databaseGames maps one to the other: if games 0 and 2 qualify, row 1 means game 2.
    for (int i = 0; i < GameCatalogue::size(); ++i) {
        if (!m_ctx.games[i].has(kKeepsPlayerDatabases)) continue;
        auto* it = new QListWidgetItem(qs(m_ctx.games[i].Code), m_databases);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Ticked only until loadFromSettings sets each row from databaseInUse.
        it->setCheckState(Qt::Checked);
        m_databaseGames.push_back(i);
    }
    // Also fires for the setCheckState calls in loadFromSettings, which the m_loading check skips.
    connect(m_databases, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        if (m_loading) return;
        // Row to game through the same table that built the list.
        const int game = m_databaseGames[static_cast<std::size_t>(m_databases->row(it))];
        const bool on = it->checkState() == Qt::Checked;
        // The user's choice: saved at once, never undone by the program.
        m_ctx.prefs.change([game, on](ProgramSettings& p) {
            p.databaseInUse[static_cast<std::size_t>(game)] = on;
            p.databaseInUseChosen[static_cast<std::size_t>(game)] = true;
        });
        // Sent after the settings hold the new value, so listeners read it already saved.
        emit databaseTickChanged(game, on);
    });
    g->addWidget(m_databases);
    v->addWidget(group);
    return page;
}

void OptionsWindow::selectSound(int row) {
    m_sounds->selectSound(row);
}

void OptionsWindow::loadFromSettings() {
    m_loading = true;
    const ProgramSettings& p = m_ctx.prefs.get();
    // An out-of-range defOp falls back to 1: a stored 7 selects "Just launch a game".
    const int defOp = p.defOp >= 0 && p.defOp <= 2 ? p.defOp : 1;
    m_doubleClick[static_cast<std::size_t>(defOp)]->setChecked(true);
    m_parameters->setText(qs(p.cmdLineParams));
    m_minimizedRename->setChecked(p.startMinimizedInAutorename);
    m_minimizedKovt->setChecked(p.startMinimizedInKovtAndZh);
    m_maxUids->setValue(p.maxStaticUid);
    m_checkUpdates->setChecked(p.checkUpdates);
    m_idle->setChecked(p.idleTimerEnabled);
    m_report->setChecked(p.reportUsageStatistics);
    // Row i shows the game m_databaseGames[i], the same pairing used when the list was built.
    for (std::size_t i = 0; i < m_databaseGames.size(); ++i) {
        m_databases->item(static_cast<int>(i))
            ->setCheckState(p.databaseInUse[static_cast<std::size_t>(m_databaseGames[i])] ? Qt::Checked : Qt::Unchecked);
    }
    // Cleared before the sounds page loads, since that page guards its own signals with its own
    // flag.
    m_loading = false;
    m_sounds->load();
}

// Takes a Page value, or a higher index for a plug-in page.
void OptionsWindow::showPage(int page) {
    m_pages->setCurrentIndex(page);
}

bool OptionsWindow::fastStartup() const {
    return m_fast->isChecked();
}

void OptionsWindow::addPage(QWidget* page, const QString& caption) {
    m_pages->addTab(page, caption);
}

void OptionsWindow::removePage(QWidget* page) {
    const int index = m_pages->indexOf(page);
    // A page that is not on the tabs is ignored.
    if (index >= 0) m_pages->removeTab(index);
}

void OptionsWindow::setPageCaption(QWidget* page, const QString& caption) {
    m_pages->setTabText(m_pages->indexOf(page), caption);
}

void OptionsWindow::setPageIcon(QWidget* page, const QIcon& icon) {
    m_pages->setTabIcon(m_pages->indexOf(page), icon);
}

int OptionsWindow::pageCount() const {
    return m_pages->count();
}

QString OptionsWindow::pageCaption(int index) const {
    return m_pages->tabText(index);
}

void OptionsWindow::setPluginStates(const QStringList& lines) {
    // One plug-in per line of the label.
    m_pluginStates->setText(lines.join(QLatin1Char('\n')));
}

void OptionsWindow::reportAssociation(const AssociationResult& result) {
    // On success only "Done" is shown; problems are not listed.
    if (result.ok) {
        m_ctx.messages.information(QStringLiteral("Done"));
        return;
    }
    // What failed is said; nothing is claimed done.
    QString text = QStringLiteral("The association was not written completely:");
    // Each problem goes on its own line after the heading.
    for (const std::string& p : result.problems) text += QStringLiteral("\r\n") + qs(p);
    m_ctx.messages.error(text);
}

void OptionsWindow::writeAssociation() {
    // Without a callback in the context nothing happens and no message appears.
    if (m_ctx.writeAssociation) {
        m_ctx.writeAssociation([this](const AssociationResult& result) { reportAssociation(result); });
    }
}

void OptionsWindow::clearAssociation() {
    if (m_ctx.clearAssociation) {
        m_ctx.clearAssociation([this](const AssociationResult& result) { reportAssociation(result); });
    }
}

void OptionsWindow::closeEvent(QCloseEvent* event) {
    // Saved under "Form5", the same name as the window's object name.
    SavePlacement(*this, m_ctx.settings, "Form5");
    QWidget::closeEvent(event);
}

}  // namespace vx
