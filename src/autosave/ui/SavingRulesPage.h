#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QToolButton;

namespace vx {

class AutoSaveEngine;
class ProgramOptions;
class UserMessages;

// The engine window's "Saving Rules": where a renamed replay is moved, and
// whether into a new folder of its own.
class SavingRulesPage final : public QWidget {
    Q_OBJECT

public:
    SavingRulesPage(ProgramOptions& prefs, AutoSaveEngine& engine, UserMessages& messages, QWidget* parent = nullptr);

    // The settings into the controls.
    void load();

private:
    void enableMoveControls(bool on);

    ProgramOptions& m_prefs;
    AutoSaveEngine& m_engine;
    UserMessages& m_messages;
    bool m_loading = false;
    QCheckBox* m_move;
    QLineEdit* m_moveTo;
    QToolButton* m_moveToBrowse;
    QCheckBox* m_newFolder;
    QLineEdit* m_newFolderName;
};

}  // namespace vx
