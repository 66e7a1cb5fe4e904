#include "autosave/ui/AutoSaveWindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequenceEdit>
#include <QLCDNumber>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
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
#include <QVariantAnimation>

#include <chrono>

#include "autosave/AutoSaveEngine.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/ClanListEditor.h"
#include "autosave/ui/GameSlider.h"
#include "autosave/ui/NamingRulesPage.h"
#include "autosave/ui/QtEngineSounds.h"
#include "autosave/ui/QtEngineTimers.h"
#include "platform/qt/GlobalHotKeys.h"
#include "platform/qt/HotKeyWord.h"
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

const QString kHotKeyHint = QStringLiteral(
    "That's a Global Hotkey. You can toggle K.O.V.T. in any moment without switching back to Vantrix Window.");
constexpr int kBalloonMs = 5000;

QLabel* wrapped(const QString& text) {
    auto* l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

}  // namespace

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
    m_engine->setViewHook(this);
    connect(m_hotKeys, &platform::GlobalHotKeys::activated, this, [this](int id) {
        if (id == kConfirmHotKey) m_engine->confirm();
        if (id == kToggleHotKey) toggleEngine();
    });

    m_inspector = named(new QTreeWidget(this), "InspectorBar1");
    m_inspector->setHeaderHidden(true);
    m_inspector->setFixedWidth(180);
    m_pages = named(new QStackedWidget(this), "OptionPageControl");
    m_pages->addWidget(buildInformationPage());
    m_pages->addWidget(buildGlobalPage());
    m_pages->addWidget(buildSavingRulesPage());
    m_naming = new NamingRulesPage(m_ctx.prefs);
    connect(m_naming, &NamingRulesPage::clicked, this, &AutoSaveWindow::updatePreview);
    m_pages->addWidget(m_naming);
    m_pages->addWidget(buildCurrentGamePage());
    m_pages->addWidget(buildSaveByRequestPage());
    m_pages->addWidget(buildClanTagPage());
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
        const QVariant page = it->data(0, Qt::UserRole);
        if (page.isValid()) m_pages->setCurrentIndex(page.toInt());
    });

    m_onOff = named(new QPushButton(QStringLiteral("Disabled"), this), "SpeedButton1");
    m_onOff->setCheckable(true);
    m_onOff->setMinimumHeight(32);
    connect(m_onOff, &QPushButton::clicked, this, [this] { toggleEngine(); });
    m_status = named(new QStatusBar(this), "StatusBar1");
    m_status->setSizeGripEnabled(false);

    auto* top = new QHBoxLayout;
    top->addWidget(m_inspector);
    top->addWidget(m_pages, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_onOff);
    layout->addWidget(m_status);
    resize(640, 430);
    loadFromSettings();
}

AutoSaveWindow::~AutoSaveWindow() {
    m_engine->setViewHook(nullptr);
}

QWidget* AutoSaveWindow::buildInformationPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    m_logView = named(new QPlainTextEdit, "RzMemo1");
    m_logView->setReadOnly(true);
    m_logView->setLineWrapMode(QPlainTextEdit::NoWrap);
    v->addWidget(m_logView, 1);
    auto* stats = named(new QGroupBox(QStringLiteral("Statistics")), "StatisticsBox");
    auto* h = new QHBoxLayout(stats);
    h->addWidget(new QLabel(QStringLiteral("Replays Saved")));
    m_odometer = named(new QLCDNumber(8), "ssOdometer1");
    m_odometer->setSegmentStyle(QLCDNumber::Flat);
    m_odometer->setMinimumSize(160, 34);
    h->addWidget(m_odometer);
    h->addStretch();
    v->addWidget(stats);
    return page;
}

QWidget* AutoSaveWindow::buildGlobalPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(wrapped(QString::fromLatin1(AutoSaveEngine::kFolderLabel).replace(QLatin1Char('\r'), QLatin1Char('\n'))));
    auto* row = new QHBoxLayout;
    m_folder = named(new QLineEdit, "Edit2");
    connect(m_folder, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!m_loading) {
            const auto game = static_cast<std::size_t>(m_engine->currentGame());
            m_ctx.prefs.change([game, &text](ProgramSettings& p) { p.repPath[game] = text.toStdString(); });
        }
    });
    auto* browse = named(new QToolButton, "BitBtn1");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, [this] { selectReplayFolder(false); });
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    v->addLayout(row);

    auto* timer = new QGroupBox(QStringLiteral("Timer Settings"));
    auto* tv = new QVBoxLayout(timer);
    m_recheck = named(new QSlider(Qt::Horizontal), "TrackBar1");
    m_recheck->setRange(1, 10);
    m_recheck->setTickPosition(QSlider::TicksBelow);
    m_recheck->setTickInterval(1);
    m_recheck->setPageStep(1);
    m_recheck->setToolTip(QStringLiteral("How often to check up, is game ended or not."));
    m_recheckLabel = named(new QLabel, "Label1");
    connect(m_recheck, &QSlider::valueChanged, this, [this](int seconds) {
        m_recheckLabel->setText(QStringLiteral("Recheck interval:") + QStringLiteral(" %1 sec").arg(seconds));
        if (!m_loading) m_engine->setRecheckInterval(seconds);
    });
    tv->addWidget(m_recheck);
    tv->addWidget(m_recheckLabel);
    v->addWidget(timer);

    auto* keys = new QGroupBox(QStringLiteral("Hotkeys"));
    auto* kh = new QHBoxLayout(keys);
    m_toggleKey = named(new QKeySequenceEdit, "RzHotKeyEdit1");
    m_toggleKey->setToolTip(kHotKeyHint);
    connect(m_toggleKey, &QKeySequenceEdit::editingFinished, this, [this] { hotKeyEdited(kToggleHotKey); });
    m_toggleKeyButton = named(new QPushButton(QStringLiteral("Register/Unregister HotKey")), "SpeedButton2");
    m_toggleKeyButton->setCheckable(true);
    connect(m_toggleKeyButton, &QPushButton::clicked, this,
            [this](bool down) { setHotKeyRegistered(kToggleHotKey, down, true); });
    kh->addWidget(m_toggleKey, 1);
    kh->addWidget(m_toggleKeyButton);
    v->addWidget(keys);

    m_dontSave = checkBox("Don't Save Replays, Just Update Corresponding UID Database", "CheckBox5");
    connect(m_dontSave, &QCheckBox::toggled, this, [this](bool on) { m_namer->setDontSave(on); });
    v->addWidget(m_dontSave);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Min. Replay File Size (kBytes)\n(0 = Disabled)")));
    m_minSize = named(new QSpinBox, "MinRepSize");
    m_minSize->setRange(0, 1024);
    connect(m_minSize, &QSpinBox::valueChanged, this, [this](int kb) {
        if (m_loading) return;
        m_ctx.prefs.change([kb](ProgramSettings& p) { p.minRepSize = kb; });
        updatePreview();
    });
    size->addWidget(m_minSize);
    size->addStretch();
    v->addLayout(size);
    v->addStretch();
    return page;
}

QWidget* AutoSaveWindow::buildSavingRulesPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    v->addWidget(new QLabel(QStringLiteral("When Renamed...")));
    m_move = checkBox("Move Replay File To...", "CheckBox1");
    v->addWidget(m_move);
    auto* row = new QHBoxLayout;
    m_moveTo = named(new QLineEdit, "RzButtonEdit1");
    m_moveTo->setPlaceholderText(QStringLiteral("(no folder: replays stay where the game writes them)"));
    connect(m_moveTo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading) m_ctx.prefs.change([&t](ProgramSettings& p) { p.pathToMoveReplaysTo = t.toStdString(); });
    });
    m_moveToBrowse = named(new QToolButton, "RzButtonEdit1Button");
    m_moveToBrowse->setText(QStringLiteral("..."));
    connect(m_moveToBrowse, &QToolButton::clicked, this, [this] {
        const QString folder = m_messages.chooseFolder(QStringLiteral("Move Replay File To..."), m_moveTo->text());
        if (!folder.isEmpty()) m_moveTo->setText(folder);
    });
    row->addWidget(m_moveTo, 1);
    row->addWidget(m_moveToBrowse);
    v->addLayout(row);
    m_newFolder = checkBox("And Put It Into New Folder", "CheckBox6");
    connect(m_newFolder, &QCheckBox::toggled, this, [this](bool on) { m_engine->setNewFolder(on); });
    v->addWidget(m_newFolder);
    m_newFolderName = named(new QLineEdit, "AdvEdit1");
    m_newFolderName->setMaxLength(250);
    connect(m_newFolderName, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_engine->setNewFolderName(t.toStdString()); });
    v->addWidget(m_newFolderName);
    connect(m_move, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_ctx.prefs.change([on](ProgramSettings& p) { p.moveReplays = on; });
        for (QWidget* w : std::initializer_list<QWidget*>{m_moveTo, m_moveToBrowse, m_newFolder, m_newFolderName}) {
            w->setEnabled(on);
        }
    });
    v->addStretch();
    return page;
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
    m_games = named(new GameSlider(std::move(ticks)), "CurGameBar");
    m_games->setRange(0, 9);
    connect(m_games, &QSlider::valueChanged, this, [this](int game) {
        if (!m_loading) changeCurrentGame(game);
    });
    v->addWidget(m_games);
    m_notice = named(wrapped(QString()), "CurGameBarNotice");
    v->addWidget(m_notice);
    v->addStretch();
    return page;
}

QWidget* AutoSaveWindow::buildSaveByRequestPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* wait = new QHBoxLayout;
    wait->addWidget(
        wrapped(QStringLiteral("Play sound when replay is available to be saved and wait for save confirmation (sec)")),
        1);
    m_confirmSeconds = named(new QSpinBox, "RzSpinEdit1");
    m_confirmSeconds->setRange(0, 120);
    connect(m_confirmSeconds, &QSpinBox::valueChanged, this, [this](int s) {
        if (!m_loading) m_ctx.prefs.change([s](ProgramSettings& p) { p.sbRqInterval = s; });
    });
    wait->addWidget(m_confirmSeconds);
    v->addLayout(wait);
    auto* sound = named(new QPushButton(QStringLiteral("Configure Sound")), "RzBitBtn1");
    // The sound list lives in the Options window.
    connect(sound, &QPushButton::clicked, this, &AutoSaveWindow::configureSoundRequested);
    v->addWidget(sound, 0, Qt::AlignLeft);
    v->addWidget(new QLabel(QStringLiteral("Confirm saving with HotKey")));
    auto* keys = new QHBoxLayout;
    m_confirmKey = named(new QKeySequenceEdit, "RzHotKeyEdit2");
    m_confirmKey->setToolTip(kHotKeyHint);
    connect(m_confirmKey, &QKeySequenceEdit::editingFinished, this, [this] { hotKeyEdited(kConfirmHotKey); });
    m_confirmKeyButton = named(new QPushButton(QStringLiteral("Reg./Unreg. HotKey")), "SpeedButton3");
    m_confirmKeyButton->setCheckable(true);
    connect(m_confirmKeyButton, &QPushButton::clicked, this,
            [this](bool down) { setHotKeyRegistered(kConfirmHotKey, down, true); });
    keys->addWidget(m_confirmKey, 1);
    keys->addWidget(m_confirmKeyButton);
    v->addLayout(keys);
    m_saveByRequest = checkBox("Enable \"Save By Request\"", "CB_SaveByRequest");
    connect(m_saveByRequest, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_ctx.prefs.change([on](ProgramSettings& p) { p.saveByRequest = on; });
    });
    v->addWidget(m_saveByRequest);
    v->addWidget(new QLabel(QStringLiteral("Note: K.O.V.T. must be enabled.")));
    v->addStretch();
    return page;
}

QWidget* AutoSaveWindow::buildClanTagPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    m_ctd = checkBox("Enable \"Clan Tag Detector\"", "CB_CTD");
    connect(m_ctd, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_ctx.prefs.change([on](ProgramSettings& p) { p.naming.clanTagDetector = on; });
    });
    v->addWidget(m_ctd);
    m_clans = new ClanListEditor(m_ctx.allowedClans, m_ctx.forbiddenClans,
                                 [this](const QString& title, const QString& prompt) {
                                     return m_messages.askText(title, prompt);
                                 });
    v->addWidget(m_clans, 1);
    return page;
}

void AutoSaveWindow::loadFromSettings() {
    m_loading = true;
    const ProgramSettings& p = m_ctx.prefs.get();
    m_recheck->setValue(p.recheckInterval % 11);
    m_recheckLabel->setText(QStringLiteral("Recheck interval:") + QStringLiteral(" %1 sec").arg(p.recheckInterval % 11));
    m_minSize->setValue(p.minRepSize);
    m_move->setChecked(p.moveReplays);
    for (QWidget* w : std::initializer_list<QWidget*>{m_moveTo, m_moveToBrowse, m_newFolder, m_newFolderName}) {
        w->setEnabled(p.moveReplays);
    }
    m_moveTo->setText(qs(p.pathToMoveReplaysTo));
    m_confirmSeconds->setValue(p.sbRqInterval);
    m_saveByRequest->setChecked(p.saveByRequest);
    m_toggleKey->setKeySequence(platform::HotKeyWord::toSequence(p.hotKey));
    m_confirmKey->setKeySequence(platform::HotKeyWord::toSequence(p.confirmSavingHotKey));
    m_games->setValue(std::clamp(p.curGame, 0, 9));
    m_loading = false;
    syncNamingControls();
    m_clans->refresh();
    updateGameControls();
}

void AutoSaveWindow::syncNamingControls() {
    m_loading = true;
    m_naming->refresh();
    m_ctd->setChecked(m_ctx.prefs->naming.clanTagDetector);
    m_loading = false;
}

void AutoSaveWindow::setLogLines(const std::vector<std::string>& lines) {
    QStringList text;
    for (const std::string& l : lines) text << qs(l);
    m_logView->setPlainText(text.join(QLatin1Char('\n')));
}

QString AutoSaveWindow::logText() const {
    return m_logView->toPlainText();
}

void AutoSaveWindow::setCounter(int saved) {
    m_count = saved;
    m_odometer->display(saved);
}

int AutoSaveWindow::counter() const {
    return m_count;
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
    m_loading = true;
    m_folder->setText(qs(m_ctx.prefs->repPath[static_cast<std::size_t>(game)]));
    // No folder of its own: the one the engine uses (found for the game) shows in grey.
    const std::string found = m_folder->text().isEmpty() && m_hooks.discoverFolder ? m_hooks.discoverFolder(game)
                                                                                  : std::string();
    m_folder->setPlaceholderText(qs(found));
    m_folder->setToolTip(found.empty() ? QString()
                                       : QStringLiteral("The replay folder found for %1: %2").arg(qs(g.Code), qs(found)));
    m_loading = false;
    m_notice->clear();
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
    m_onOff->setChecked(false);
    updateGameControls();
    emit currentGameChanged(m_engine->currentGame());
}

void AutoSaveWindow::toggleEngine() {
    m_engine->toggle();
}

void AutoSaveWindow::toggleFromMain() {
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
    auto* roll = new QVariantAnimation(this);
    roll->setStartValue(m_count);
    roll->setEndValue(count);
    roll->setDuration(400);
    connect(roll, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { m_odometer->display(v.toInt()); });
    m_count = count;
    roll->start(QAbstractAnimation::DeleteWhenStopped);
}

void AutoSaveWindow::logLineAdded(const std::string& line) {
    m_logView->appendPlainText(qs(line));
    // Naming may have changed options and learnt clans while saving.
    syncNamingControls();
    m_clans->refresh();
}

void AutoSaveWindow::warning(const std::string& text) {
    m_messages.information(qs(text));
}

void AutoSaveWindow::updatePreview() {
    if (m_loading) return;
    NamePreviewInputs in;
    in.game = m_engine->currentGame();
    in.date = m_hooks.today ? m_hooks.today() : std::string();
    in.time = m_hooks.timeOfDay ? m_hooks.timeOfDay() : std::string();
    in.random = &m_random;
    const std::string name = m_namer->previewName(in);
    // The extension of the game the engine watches; reads keep no "last replay".
    m_status->showMessage(qs(name + m_ctx.replays.game(in.game).Extension));
    // The whole name when the status bar cuts it.
    m_status->setToolTip(qs(name + m_ctx.replays.game(in.game).Extension));
    syncNamingControls();
}

void AutoSaveWindow::hotKeyEdited(int id) {
    QKeySequenceEdit* edit = id == kToggleHotKey ? m_toggleKey : m_confirmKey;
    // One key combination only.
    if (edit->keySequence().count() > 1) edit->setKeySequence(QKeySequence(edit->keySequence()[0]));
    const auto word = platform::HotKeyWord::fromSequence(edit->keySequence());
    if (!word) return;
    m_ctx.prefs.change([id, w = *word](ProgramSettings& p) { (id == kToggleHotKey ? p.hotKey : p.confirmSavingHotKey) = w; });
}

void AutoSaveWindow::setHotKeyRegistered(int id, bool down, bool byUser) {
    QPushButton* button = id == kToggleHotKey ? m_toggleKeyButton : m_confirmKeyButton;
    QKeySequenceEdit* edit = id == kToggleHotKey ? m_toggleKey : m_confirmKey;
    const int word = id == kToggleHotKey ? m_ctx.prefs->hotKey : m_ctx.prefs->confirmSavingHotKey;
    if (down) {
        const auto result = m_hotKeys->registerKey(id, word);
        if (result == platform::GlobalHotKeys::Result::Registered) {
            button->setChecked(true);
            edit->setEnabled(false);
            if (byUser) {
                m_messages.information(
                    QStringLiteral("Not all hotkeys are valid. Don't forget to test your hotkey before accepting it."));
            }
            return;
        }
        if (byUser) {
            m_messages.error(result == platform::GlobalHotKeys::Result::Unsupported
                              ? QStringLiteral("System-wide hotkeys need an X11 desktop session; this one does not "
                                               "allow them.")
                              : QStringLiteral("That hotkey is already in use"));
        }
        button->setChecked(false);
        edit->setEnabled(true);
        m_hotKeys->unregisterKey(id);
        return;
    }
    if (m_hotKeys->isRegistered(id) && !m_hotKeys->unregisterKey(id) && byUser) {
        m_messages.error(QStringLiteral("Can't unregister hotkey"));
    }
    button->setChecked(false);
    edit->setEnabled(true);
}

void AutoSaveWindow::registerHotKeys() {
    setHotKeyRegistered(kToggleHotKey, true, false);
    setHotKeyRegistered(kConfirmHotKey, true, false);
}

void AutoSaveWindow::releaseHotKeys() {
    for (int id : {kToggleHotKey, kConfirmHotKey}) {
        if ((id == kToggleHotKey ? m_toggleKeyButton : m_confirmKeyButton)->isChecked()) {
            setHotKeyRegistered(id, false, false);
        }
    }
}

void AutoSaveWindow::selectReplayFolder(bool asking) {
    const int game = m_engine->currentGame();
    const QString code = qs(m_ctx.replays.game(game).Code);
    if (asking &&
        !m_messages.question(QStringLiteral("To make some functions work you need to select a Valid path for ") + code +
                          QStringLiteral(" game. Continue?"))) {
        return;
    }
    const QString folder =
        m_messages.chooseFolder(QStringLiteral("Select a Valid path for ") + code + QStringLiteral(" game"), m_folder->text());
    if (folder.isEmpty()) return;
    m_folder->setText(folder);
    m_ctx.prefs.change([game, &folder](ProgramSettings& p) { p.repPath[static_cast<std::size_t>(game)] = folder.toStdString(); });
}

void AutoSaveWindow::showFromMain() {
    const int game = m_engine->currentGame();
    bool balloon = false;
    if (m_ctx.prefs->repPath[static_cast<std::size_t>(game)].empty()) {
        const std::string found = m_hooks.discoverFolder ? m_hooks.discoverFolder(game) : std::string();
        if (!found.empty()) {
            m_folder->setText(qs(found));
            showPage(Global);
            balloon = true;
        } else {
            selectReplayFolder(true);
        }
    }
    ShowInFront(*this);
    if (balloon) {
        QTimer::singleShot(0, this, [this] {
            QToolTip::showText(m_folder->mapToGlobal(QPoint(0, m_folder->height())),
                               QStringLiteral("<b>Warning!!!</b><br>Vantrix will autodetect this folder. Please correct "
                                              "if it's wrong."),
                               m_folder, QRect(), kBalloonMs);
        });
    }
}

void AutoSaveWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncNamingControls();
    m_clans->refresh();
}

}  // namespace vx
