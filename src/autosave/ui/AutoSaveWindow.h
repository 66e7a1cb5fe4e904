#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "autosave/EngineHooks.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QStatusBar;
class QTreeWidget;

namespace vx {

class AutoSaveEngine;
class ClanTagPage;
class EngineGlobalPage;
class EngineLogPage;
class GameSlider;
class HotKeyField;
class NamingRulesPage;
class QtEngineSounds;
class QtEngineTimers;
class ReplayNameGenerator;
class SaveByRequestPage;
class SavingRulesPage;
class ProgramOptions;
struct ProgramSettings;
struct ReplayContext;
class UserMessages;
namespace platform {
class GlobalHotKeys;
}

// What the engine window works on; all owned by the program: the engine with
// its namer, timers and sounds, and the settings and lists it edits.
struct EngineWindowContext {
    AutoSaveEngine& engine;
    ReplayNameGenerator& namer;
    QtEngineTimers& timers;
    QtEngineSounds& sounds;
    const ReplayContext& replays;
    ProgramOptions& prefs;
    std::vector<std::string>& allowedClans;
    std::vector<std::string>& forbiddenClans;
};

// What the window asks of the program besides its messages.
struct EngineWindowHooks {
    // The game's replay folder as discovery finds it, when that folder exists.
    std::function<std::string(int game)> discoverFolder;
    // The time of day as the program writes it (for the preview's name).
    std::function<std::string()> timeOfDay;
    // Today's date as the program writes it.
    std::function<std::string()> today;
};

// The auto-save engine window "K.O.V.T.": its pages of options, the current
// game, Save By Request and the clan lists, the on/off button, the hot keys
// and the preview of a generated name in its status bar. It shows the engine
// the program owns and is the engine's view.
class AutoSaveWindow final : public QWidget, public EngineViewHook {
    Q_OBJECT

public:
    enum Page { Information = 0, Global, SavingRules, RenamingRules, CurrentGame, SaveByRequest, ClanTags };
    static constexpr int kToggleHotKey = 1;   // "TolvHotKey"
    static constexpr int kConfirmHotKey = 2;  // "TolvHotKey2"

    AutoSaveWindow(EngineWindowContext context, UserMessages& messages, EngineWindowHooks hooks,
                   QWidget* parent = nullptr);
    ~AutoSaveWindow() override;

    AutoSaveEngine& engine() { return m_ctx.engine; }
    ReplayNameGenerator& namer() { return m_ctx.namer; }
    QtEngineTimers& timers() { return m_ctx.timers; }
    QtEngineSounds& sounds() { return m_ctx.sounds; }
    platform::GlobalHotKeys& hotKeys() { return *m_hotKeys; }

    // The settings into the controls (after the settings load).
    void loadFromSettings();
    void setLogLines(const std::vector<std::string>& lines);
    void setCounter(int saved);
    int counter() const;
    QString logText() const;
    void showPage(int page);
    int page() const;

    // The on/off button.
    void toggleEngine();
    // The main window's engine toggle entry: only for games the engine watches.
    void toggleFromMain();
    // Shows the window as the main window's button does (finding the folder first).
    void showFromMain();
    // "Select a Valid path for ... game": asking first when the main window calls.
    void selectReplayFolder(bool asking);
    // A new current game on the slider.
    void changeCurrentGame(int game);
    // Pressing or releasing a hot key's register button; messages only when
    // the user pressed it.
    void setHotKeyRegistered(int id, bool down, bool byUser);
    // Both register buttons down at start-up, both up at shutdown.
    void registerHotKeys();
    void releaseHotKeys();
    // Builds the preview name into the status bar.
    void updatePreview();
    QString previewText() const;
    QString noticeText() const;
    QString onOffCaption() const;

    // EngineViewHook
    void engineSwitched(bool on) override;
    void savedCountChanged(int count) override;
    void logLineAdded(const std::string& line) override;
    void warning(const std::string& text) override;

signals:
    // "Configure Sound": the Options window's sound page.
    void configureSoundRequested();
    void engineStateChanged(bool on);
    // The main window's engine entry was used for a game the engine does not
    // watch: it goes back to "K.O.V.T. Disabled".
    void engineEntryReset();
    void currentGameChanged(int game);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* buildCurrentGamePage();
    void syncNamingControls();
    void updateGameControls();

    EngineWindowContext m_ctx;
    UserMessages& m_messages;
    EngineWindowHooks m_hooks;
    AutoSaveEngine* m_engine;
    ReplayNameGenerator* m_namer;
    platform::GlobalHotKeys* m_hotKeys;
    std::mt19937 m_random;
    bool m_loading = false;

    QTreeWidget* m_inspector = nullptr;
    QStackedWidget* m_pages = nullptr;
    QPushButton* m_onOff = nullptr;
    QStatusBar* m_status = nullptr;  // the preview name
    HotKeyField* m_toggleKey = nullptr;
    HotKeyField* m_confirmKey = nullptr;
    EngineLogPage* m_log = nullptr;
    EngineGlobalPage* m_global = nullptr;
    SavingRulesPage* m_savingRules = nullptr;
    NamingRulesPage* m_naming = nullptr;
    // Current game
    GameSlider* m_games = nullptr;
    QLabel* m_notice = nullptr;
    SaveByRequestPage* m_saveByRequest = nullptr;
    ClanTagPage* m_clanTags = nullptr;
};

}  // namespace vx
