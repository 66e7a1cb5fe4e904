#pragma once

#include <QWidget>

class QCheckBox;
class QSpinBox;

namespace vx {

class HotKeyField;
class ProgramOptions;

// The engine window's "Save By Request": the sound that says a replay can be
// saved, how long it waits for the confirmation, the hot key that confirms.
class SaveByRequestPage final : public QWidget {
    Q_OBJECT

public:
    // The page shows the confirmation's hot-key field (made by the window).
    SaveByRequestPage(ProgramOptions& prefs, HotKeyField* confirmKey, QWidget* parent = nullptr);

    void load();

signals:
    // "Configure Sound": the Options window's sound page.
    void configureSoundRequested();

private:
    ProgramOptions& m_prefs;
    bool m_loading = false;
    QSpinBox* m_seconds;
    QCheckBox* m_enabled;
};

}  // namespace vx
