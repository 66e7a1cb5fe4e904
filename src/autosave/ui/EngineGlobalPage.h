#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QSpinBox;

namespace vx {

class AutoSaveEngine;
class HotKeyField;
class ProgramOptions;
class ReplayNameGenerator;

// The engine window's "Global": the replay folder of the current game, how
// often the engine looks, the on/off hot key, whether replays are saved at
// all and the smallest replay worth saving.
class EngineGlobalPage final : public QWidget {
    Q_OBJECT

public:
    EngineGlobalPage(ProgramOptions& prefs, AutoSaveEngine& engine, ReplayNameGenerator& namer, HotKeyField* toggleKey,
                     QWidget* parent = nullptr);

    // The settings into the controls.
    void load();
    // The current game's folder as stored (empty: the found one shows in grey).
    void showFolder(const QString& folder, const QString& found, const QString& foundTip);
    // The folder field: typing into it stores the current game's folder.
    QLineEdit* folderField() const { return m_folder; }

signals:
    void chooseFolderRequested();
    void minimumSizeChanged();

private:
    void showRecheck(int seconds);

    ProgramOptions& m_prefs;
    AutoSaveEngine& m_engine;
    bool m_loading = false;
    QLineEdit* m_folder;
    QSlider* m_recheck;
    QLabel* m_recheckLabel;
    QCheckBox* m_dontSave;
    QSpinBox* m_minSize;
};

}  // namespace vx
