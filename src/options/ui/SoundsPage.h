#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace vx {

class ProgramOptions;
struct ProgramSettings;
struct SoundSetting;
namespace platform {
class SoundPlayer;
}

// The Options window's "Sounds": the program's events under their headers,
// each ticked on or off with a wave file of its own, chosen, cleared or
// tested below the list.
class SoundsPage final : public QWidget {
    Q_OBJECT

public:
    SoundsPage(ProgramOptions& prefs, platform::SoundPlayer* sounds, QWidget* parent = nullptr);

    void load();
    // Selects a row of the list (as a click does; -1: none).
    void selectSound(int row);

private:
    // The sound of a row of the list; null for the headers.
    static SoundSetting* sound(ProgramSettings& p, int row);
    static const SoundSetting* sound(const ProgramSettings& p, int row);
    // Changes the sound of a row (nothing for a header).
    void changeSound(int row, const std::function<void(SoundSetting&)>& edit);

    ProgramOptions& m_prefs;
    platform::SoundPlayer* m_sounds;
    bool m_loading = false;
    QListWidget* m_list;
    QLineEdit* m_file;
    QToolButton* m_browse;
    QToolButton* m_none;
    QPushButton* m_test;
};

}  // namespace vx
