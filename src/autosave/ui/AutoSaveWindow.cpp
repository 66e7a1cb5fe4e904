/*
 * Tool window for the autosave engine: a tree picks one of the stacked option pages, a checkable
 * button switches the engine, and the status bar shows a preview name. It registers itself as the
 * engine's view hook, so engine switches, saved counts, log lines and warnings come back through
 * engineSwitched and the methods beside it and are shown on the pages. Settings are read through
 * m_ctx.prefs when loading and written back by the pages and the folder chooser. m_loading is
 * raised while controls are filled from settings, so their change signals do not act as user
 * edits.
 */
#include "autosave/ui/AutoSaveWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>

#include "autosave/AutoSaveEngine.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/ClanTagPage.h"
#include "autosave/ui/EngineGlobalPage.h"
#include "autosave/ui/EngineLogPage.h"
#include "autosave/ui/GameSlider.h"
#include "autosave/ui/HotKeyField.h"
#include "autosave/ui/NamingRulesPage.h"
#include "autosave/ui/QtEngineSounds.h"
#include "autosave/ui/QtEngineTimers.h"
#include "autosave/ui/SaveByRequestPage.h"
#include "autosave/ui/SavingRulesPage.h"
#include "platform/qt/GlobalHotKeys.h"
#include "replays/ReplayContext.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/IconFactory.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"
#include "uikit/WindowPlacement.h"

namespace vx {

namespace {

// How long the folder warning balloon stays up, in milliseconds.
constexpr int kBalloonMs = 5000;

QLabel* wrapped(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

}  // namespace

// The random source is seeded from the system clock, so previews draw different factions from run
// to run.
AutoSaveWindow::AutoSaveWindow(EngineWindowContext context, UserMessages& messages, EngineWindowHooks hooks,
                               QWidget* parent)
    : QWidget(parent, Qt::Tool),
      m_ctx(context),
      m_messages(messages),
      m_hooks(std::move(hooks)),
      m_engine(&context.engine),
      m_namer(&context.namer),
      m_hotKeys(new platform::GlobalHotKeys(this)),
      m_random(static_cast<std::mt19937::result_type>(
          std::chrono::system_clock::now().time_since_epoch().count())) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("K.O.V.T."));
    // From here on the window receives engine callbacks; the destructor clears the hook again so
    // the engine is not left pointing at a destroyed window.
    m_engine->setViewHook(this);
    // A global hot key either confirms a replay waiting for Save By Request or switches the
    // engine, chosen by its id.
    connect(m_hotKeys, &platform::GlobalHotKeys::activated, this, [this](int id) {
        if (id == kConfirmHotKey) m_engine->confirm();
        if (id == kToggleHotKey) toggleEngine();
    });

    m_inspector = named(new QTreeWidget(this), "PageTree");
    m_inspector->setHeaderHidden(true);
    m_inspector->setFixedWidth(180);
    m_pages = named(new QStackedWidget(this), "Pages");
    m_toggleKey = new HotKeyField(kToggleHotKey, true, QStringLiteral("Register/Unregister HotKey"), *m_hotKeys,
                                  m_ctx.prefs, m_messages);
    m_confirmKey = new HotKeyField(kConfirmHotKey, false, QStringLiteral("Reg./Unreg. HotKey"), *m_hotKeys, m_ctx.prefs,
                                   m_messages);
    m_log = new EngineLogPage;
    // Pages are added in a fixed order; the page numbers stored in the tree items and passed to
    // showPage must follow that same order.
    m_pages->addWidget(m_log);
    m_global = new EngineGlobalPage(m_ctx.prefs, *m_engine, *m_namer, m_toggleKey);
    connect(m_global, &EngineGlobalPage::chooseFolderRequested, this, [this] { selectReplayFolder(false); });
    connect(m_global, &EngineGlobalPage::minimumSizeChanged, this, &AutoSaveWindow::updatePreview);
    m_pages->addWidget(m_global);
    m_savingRules = new SavingRulesPage(m_ctx.prefs, *m_engine, m_messages);
    m_pages->addWidget(m_savingRules);
    m_naming = new NamingRulesPage(m_ctx.prefs);
    connect(m_naming, &NamingRulesPage::clicked, this, &AutoSaveWindow::updatePreview);
    m_pages->addWidget(m_naming);
    m_pages->addWidget(buildCurrentGamePage());
    m_saveByRequest = new SaveByRequestPage(m_ctx.prefs, m_confirmKey);
    connect(m_saveByRequest, &SaveByRequestPage::configureSoundRequested, this, &AutoSaveWindow::configureSoundRequested);
    m_pages->addWidget(m_saveByRequest);
    m_clanTags = new ClanTagPage(m_ctx.prefs, m_ctx.allowedClans, m_ctx.forbiddenClans,
                                 [this](const QString& title, const QString& prompt) {
                                     return m_messages.askText(title, prompt);
                                 });
    m_pages->addWidget(m_clanTags);
    struct Item {
        const char* text;
        int page;
    };
    auto* options = new QTreeWidgetItem(m_inspector, {QStringLiteral("Options")});
    for (const Item& i : {Item{"Information", Information}, Item{"Global", Global}, Item{"Saving Rules", SavingRules},
                          Item{"Renaming Rules", RenamingRules}, Item{"Save By Request", SaveByRequest},
                          Item{"Clan Tag Detector", ClanTags}}) {
        auto* it = new QTreeWidgetItem(options, {QString::fromLatin1(i.text)});
        it->setData(0, Qt::UserRole, i.page);
    }
    auto* current = new QTreeWidgetItem(m_inspector, {QStringLiteral("Current Game")});
    (new QTreeWidgetItem(current, {QStringLiteral("Select Current Game")}))->setData(0, Qt::UserRole, CurrentGame);
    m_inspector->expandAll();
    connect(m_inspector, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        // The Options and Current Game headers carry no page number, so clicking them leaves the
        // page unchanged.
        const QVariant page = it->data(0, Qt::UserRole);
        if (page.isValid()) m_pages->setCurrentIndex(page.toInt());
    });

    // Checkable so its pressed state follows the engine; its caption is set by updateGameControls
    // and engineSwitched.
    m_onOff = named(new QPushButton(QStringLiteral("Disabled"), this), "EngineOnOff");
    m_onOff->setCheckable(true);
    m_onOff->setMinimumHeight(32);
    connect(m_onOff, &QPushButton::clicked, this, [this] { toggleEngine(); });
    m_status = named(new QStatusBar(this), "NamePreview");
    m_status->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_inspector);
    top->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_onOff);
    layout->addWidget(m_status);
    resize(640, 430);
    // This is called last, once every page and control it fills exists.
    loadFromSettings();
}

AutoSaveWindow::~AutoSaveWindow() {
    m_engine->setViewHook(nullptr);
}

QWidget* AutoSaveWindow::buildCurrentGamePage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("<b>Games</b>")));
    std::vector<GameSlider::Tick> ticks;
    for (int g = 0; g < kGameCount; ++g) {
        const GameClass& game = m_ctx.replays.game(g);
        ticks.push_back({icons::game(qs(game.Code)), qs(game.Code), qs(game.Title)});
    }
    m_games = named(new GameSlider(std::move(ticks)), "CurrentGame");
    // The slider covers games 0 to 9, the same range loadFromSettings clamps the stored game to.
    m_games->setRange(0, 9);
    connect(m_games, &QSlider::valueChanged, this, [this](int game) {
        // The signal is ignored while loading, so setting the stored game does not count as a
        // change of game.
        if (!m_loading) changeCurrentGame(game);
    });
    v->addWidget(m_games);
    m_notice = named(wrapped(QString()), "CurrentGameNotice");
    v->addWidget(m_notice);
    v->addStretch();
    return page;
}

void AutoSaveWindow::loadFromSettings() {
    m_loading = true;
    const ProgramSettings& p = m_ctx.prefs.get();
    m_global->load();
    m_savingRules->load();
    m_saveByRequest->load();
    m_toggleKey->load();
    m_confirmKey->load();
    m_games->setValue(std::clamp(p.curGame, 0, 9));
    m_loading = false;
    syncNamingControls();
    updateGameControls();
}

void AutoSaveWindow::syncNamingControls() {
    // The flag is up while the naming page refreshes, so any preview signal it raises returns
    // early in updatePreview, which itself calls back here.
    m_loading = true;
    m_naming->refresh();
    m_loading = false;
    m_clanTags->refresh();
}

void AutoSaveWindow::setLogLines(const std::vector<std::string>& lines) {
    m_log->setLines(lines);
}

QString AutoSaveWindow::logText() const {
    return m_log->text();
}

void AutoSaveWindow::setCounter(int saved) {
    m_log->setCounter(saved);
}

int AutoSaveWindow::counter() const {
    return m_log->counter();
}

void AutoSaveWindow::showPage(int page) {
    m_pages->setCurrentIndex(page);
}

int AutoSaveWindow::page() const {
    return m_pages->currentIndex();
}

QString AutoSaveWindow::noticeText() const {
    return m_notice->text();
}

QString AutoSaveWindow::onOffCaption() const {
    return m_onOff->text();
}

QString AutoSaveWindow::previewText() const {
    return m_status->currentMessage();
}

void AutoSaveWindow::updateGameControls() {
    const int game = m_engine->currentGame();
    const GameClass& g = m_ctx.replays.game(game);
    // No folder of its own: the one the engine uses (found for the game) shows in grey.
    const QString folder = qs(m_ctx.prefs->repPath[static_cast<std::size_t>(game)]);
    // Discovery runs only when no folder is set and the hook exists.
    const std::string found = folder.isEmpty() && m_hooks.discoverFolder ? m_hooks.discoverFolder(game) : std::string();
    m_global->showFolder(folder, qs(found),
                         found.empty() ? QString()
                                       : QStringLiteral("The replay folder found for %1: %2").arg(qs(g.Code), qs(found)));
    m_notice->clear();
    // A game the engine does not watch disables the button and shows why; a watched game with Save
    // By Request also gets the reminder about the manual hot key.
    if (m_engine->watchesCurrentGame()) {
        m_onOff->setEnabled(true);
        m_onOff->setText(m_engine->isOn() ? QStringLiteral("Enabled") : QStringLiteral("Disabled"));
        if (g.has(kSaveByRequest)) {
            m_notice->setText(
                QStringLiteral("For this game you should manualy save latest replay using hotkey\r\n(see Save By Request)"));
        }
    } else {
        m_notice->setText(QStringLiteral("K.O.V.T. is has been disabled for this game"));
        m_onOff->setEnabled(false);
        m_onOff->setText(QStringLiteral("Not supported"));
    }
}

void AutoSaveWindow::changeCurrentGame(int game) {
    m_engine->setCurrentGame(game);
    // The button is unchecked for the new game, and listeners get the game the engine reports
    // rather than the slider value.
    m_onOff->setChecked(false);
    updateGameControls();
    emit currentGameChanged(m_engine->currentGame());
}

void AutoSaveWindow::toggleEngine() {
    m_engine->toggle();
}

void AutoSaveWindow::toggleFromMain() {
    // From the main window an unsupported game is not toggled; the main window is told to reset
    // its entry instead.
    if (m_engine->watchesCurrentGame()) {
        toggleEngine();
    } else {
        emit engineEntryReset();
    }
}

void AutoSaveWindow::engineSwitched(bool on) {
    m_onOff->setChecked(on);
    // The caption follows the engine, also when a hot key switched it for a
    // game it does not watch.
    if (on) {
        m_onOff->setText(QStringLiteral("Enabled"));
    } else {
        m_onOff->setText(m_engine->watchesCurrentGame() ? QStringLiteral("Disabled")
                                                        : QStringLiteral("Not supported"));
    }
    emit engineStateChanged(on);
}

void AutoSaveWindow::savedCountChanged(int count) {
    // The counter rolls up to the new value like an odometer.
    m_log->rollCounterTo(count);
}

void AutoSaveWindow::logLineAdded(const std::string& line) {
    m_log->append(line);
    // Naming may have changed options and learnt clans while saving.
    syncNamingControls();
}

void AutoSaveWindow::warning(const std::string& text) {
    m_messages.information(qs(text));
}

void AutoSaveWindow::updatePreview() {
    // No preview is built while controls are being filled from settings.
    if (m_loading) return;
    NamePreviewInputs in;
    in.game = m_engine->currentGame();
    // If the date or time hook is missing, that part is an empty string and the preview simply
    // lacks it.
    in.date = m_hooks.today ? m_hooks.today() : std::string();
    in.time = m_hooks.timeOfDay ? m_hooks.timeOfDay() : std::string();
    in.random = &m_random;
    const std::string name = m_namer->previewName(in);
    // The extension of the game the engine watches; reads keep no "last replay".
    m_status->showMessage(qs(name + m_ctx.replays.game(in.game).Extension));
    // The whole name when the status bar cuts it.
    m_status->setToolTip(qs(name + m_ctx.replays.game(in.game).Extension));
    // Building the preview may have switched naming options to fit the length limit, so the naming
    // controls are synced afterwards.
    syncNamingControls();
}

// Any id other than the toggle key's goes to the confirm key field.
void AutoSaveWindow::setHotKeyRegistered(int id, bool down, bool byUser) {
    (id == kToggleHotKey ? m_toggleKey : m_confirmKey)->setRegistered(down, byUser);
}

void AutoSaveWindow::registerHotKeys() {
    m_toggleKey->setRegistered(true, false);
    m_confirmKey->setRegistered(true, false);
}

void AutoSaveWindow::releaseHotKeys() {
    // Only keys that are still registered are released; an unregistered key is not touched.
    for (HotKeyField* key : {m_toggleKey, m_confirmKey}) {
        if (key->registered()) key->setRegistered(false, false);
    }
}

void AutoSaveWindow::selectReplayFolder(bool asking) {
    const int game = m_engine->currentGame();
    const QString code = qs(m_ctx.replays.game(game).Code);
    // When asking, the user can decline before the folder dialog opens.
    if (asking &&
        !m_messages.question(QStringLiteral("To make some functions work you need to select a Valid path for ") + code +
                          QStringLiteral(" game. Continue?"))) {
        return;
    }
    const QString folder =
        m_messages.chooseFolder(QStringLiteral("Select a Valid path for ") + code + QStringLiteral(" game"),
                                m_global->folderField()->text());
    // An empty result leaves the field and the settings unchanged.
    if (folder.isEmpty()) return;
    m_global->folderField()->setText(folder);
    // Only the current game's entry of repPath is written, through prefs.change.
    m_ctx.prefs.change([game, &folder](ProgramSettings& p) { p.repPath[static_cast<std::size_t>(game)] = folder.toStdString(); });
}

void AutoSaveWindow::showFromMain() {
    const int game = m_engine->currentGame();
    bool balloon = false;
    // With no stored folder, a discovered one is put into the field and the Global page is shown
    // so it can be checked; it is not saved here. When nothing is found, the user is asked to pick
    // one.
    if (m_ctx.prefs->repPath[static_cast<std::size_t>(game)].empty()) {
        const std::string found = m_hooks.discoverFolder ? m_hooks.discoverFolder(game) : std::string();
        if (!found.empty()) {
            m_global->folderField()->setText(qs(found));
            showPage(Global);
            balloon = true;
        } else {
            selectReplayFolder(true);
        }
    }
    ShowInFront(*this);
    if (balloon) {
        // The balloon is posted to the event loop so it is placed after ShowInFront has shown the
        // window; it appears under the folder field's lower-left corner for kBalloonMs.
        QTimer::singleShot(0, this, [this] {
            QLineEdit* field = m_global->folderField();
            QToolTip::showText(field->mapToGlobal(QPoint(0, field->height())),
                               QStringLiteral("<b>Warning!!!</b><br>Vantrix will autodetect this folder. Please correct "
                                              "if it's wrong."),
                               field, QRect(), kBalloonMs);
        });
    }
}

void AutoSaveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Showing the window picks up any options and clans the generator changed while the window was
    // hidden.
    syncNamingControls();
}

}  // namespace vx
