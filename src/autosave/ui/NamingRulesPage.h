#pragma once

#include <QWidget>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace vx {

class ProgramOptions;
struct ProgramSettings;

// The "Renaming Rules" page: the naming options, edited in place. Every click
// on one of them is announced so that the preview name can follow.
class NamingRulesPage final : public QWidget {
    Q_OBJECT

public:
    explicit NamingRulesPage(ProgramOptions& prefs, QWidget* parent = nullptr);

    // Shows the options again (length limiting may have switched some).
    void refresh();

signals:
    void clicked();

private:
    void storeChecks();

    ProgramOptions& m_prefs;
    bool m_refreshing = false;
    QCheckBox* m_names;       // CheckBox2
    QCheckBox* m_factions;    // CheckBox3
    QRadioButton* m_full;     // RadioButton1
    QRadioButton* m_short;    // RadioButton2
    QCheckBox* m_date;        // CB_AddDateTime
    QCheckBox* m_gameType;    // CB_AddGameType
    QLineEdit* m_tagBefore;   // Tag1
    QLineEdit* m_tagAfter;    // Tag2
    QCheckBox* m_deleteSymbols;  // CheckBox4
    QLineEdit* m_symbols;     // Edit1
    QSpinBox* m_maxLength;    // SpinEdit1
};

}  // namespace vx
