#pragma once

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "association/AssociationService.h"
#include "uikit/PageHost.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolButton;

namespace vx {

class GameCatalogue;
class ProgramOptions;
class Settings;
class SoundsPage;
class UserMessages;
struct ProgramSettings;
namespace platform {
class SoundPlayer;
}

// What writing or clearing the association came to.
// What the Options window works on and asks of the program.
struct OptionsWindowContext {
    ProgramOptions& prefs;
    Settings& settings;
    const GameCatalogue& games;
    UserMessages& messages;
    platform::SoundPlayer* sounds;
    // Writes the association with the window's current choices (the program
    // also stores AssociatedWithRepFiles when it succeeded).
    // Both end in a job (the desktop's tools run meanwhile); the result comes to the callback.
    std::function<void(std::function<void(const AssociationResult&)>)> writeAssociation;
    std::function<void(std::function<void(const AssociationResult&)>)> clearAssociation;
    // The main window's idle timer follows "Minimize to tray, when Idle".
    std::function<void(bool)> setIdleTimer;
};

// The Options window: the sound of each event, the file association and the
// double-click action, the start modes of the file manager's verbs and a few
// general switches, the games that keep player databases, and a page for
// each plug-in that asks for one.
class OptionsWindow final : public QWidget, public PageHost {
    Q_OBJECT

public:
    enum Page { Sounds = 0, FileAssociation, Global, Databases };

    OptionsWindow(OptionsWindowContext context, QWidget* parent = nullptr);

    // The settings into the controls (after the settings load, and before showing).
    void loadFromSettings();
    void showPage(int page);
    // "Load Databases after the game has loaded (fast program Startup)".
    bool fastStartup() const;
    // The page control: plug-in pages go after the four fixed ones.
    // PageHost: the plug-ins' pages, after the window's own.
    void addPage(QWidget* page, const QString& caption) override;
    void removePage(QWidget* page) override;
    void setPageCaption(QWidget* page, const QString& caption) override;
    void setPageIcon(QWidget* page, const QIcon& icon) override;
    int pageCount() const;
    QString pageCaption(int index) const;
    // One line for each plug-in library: its file, how loading it ended and why.
    void setPluginStates(const QStringList& lines);

    void writeAssociation();
    void clearAssociation();
    // Selects an item of the sound list (as a click does).
    void selectSound(int row);

signals:
    // The user ticked or unticked a game's databases.
    void databaseTickChanged(int game, bool on);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildAssociation();
    QWidget* buildGlobal();
    QWidget* buildDatabases();
    void reportAssociation(const AssociationResult& result);

    OptionsWindowContext m_ctx;
    bool m_loading = false;
    QTabWidget* m_pages = nullptr;
    SoundsPage* m_sounds = nullptr;
    std::vector<QRadioButton*> m_doubleClick;
    QLineEdit* m_parameters = nullptr;
    QCheckBox* m_fast = nullptr;
    QCheckBox* m_minimizedRename = nullptr;
    QCheckBox* m_minimizedKovt = nullptr;
    QSpinBox* m_maxUids = nullptr;
    QCheckBox* m_checkUpdates = nullptr;
    QCheckBox* m_idle = nullptr;
    QCheckBox* m_report = nullptr;
    QLabel* m_pluginStates = nullptr;
    QListWidget* m_databases = nullptr;
    std::vector<int> m_databaseGames;
};

}  // namespace vx
