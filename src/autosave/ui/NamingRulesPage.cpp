/*
 * Shows the naming options from ProgramOptions and writes them back as they change. The checkboxes
 * and radio buttons are stored together by storeChecks on each click. The two tag fields and the
 * symbol list are stored together on each user edit, and the spin box stores its value. Each of
 * these writes then emits clicked(). refresh() copies the stored options back into the controls.
 * clicked and textEdited fire only on user action, so only the spin box needs the m_refreshing
 * guard.
 */
#include "autosave/ui/NamingRulesPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "settings/NamingOptions.h"
#include "settings/ProgramOptions.h"
#include "uikit/Widgets.h"

namespace vx {

NamingRulesPage::NamingRulesPage(ProgramOptions& prefs, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_names(checkBox("Include Full Players Names", "FullNames")),
      m_factions(checkBox("Include Players Factions", "Factions")),
      m_full(named(new QRadioButton(QStringLiteral("Full Name")), "FullFactionNames")),
      m_short(named(new QRadioButton(QStringLiteral("Shorten Name")), "ShortFactionNames")),
      m_date(checkBox("Date", "AddDate")),
      m_gameType(checkBox("Game Type", "AddGameType")),
      m_tagBefore(named(new QLineEdit, "TagBefore")),
      m_tagAfter(named(new QLineEdit, "TagAfter")),
      m_deleteSymbols(checkBox("Delete Symbols", "DeleteSymbols")),
      m_symbols(named(new QLineEdit, "SymbolsToDelete")),
      m_maxLength(named(new QSpinBox, "MaxNameLength")) {
    // Tags are capped at five characters, and each field is sized to five wide letters plus 16
    // pixels of padding.
    for (QLineEdit* tag : {m_tagBefore, m_tagAfter}) {
        tag->setMaxLength(5);
        tag->setFixedWidth(tag->fontMetrics().horizontalAdvance(QStringLiteral("WWWWW")) + 16);
    }
    m_symbols->setMaxLength(35);
    // A stored length outside 50..250 is shown clamped. Because refresh sets it under
    // m_refreshing, the clamped value is not written back.
    m_maxLength->setRange(50, 250);

    auto* v = new QVBoxLayout(this);
    v->addWidget(m_names);
    v->addWidget(m_factions);
    auto* radios = new QHBoxLayout;
    radios->addSpacing(20);
    radios->addWidget(m_full);
    radios->addWidget(m_short);
    radios->addStretch();
    v->addLayout(radios);
    auto* add = new QHBoxLayout;
    add->addWidget(m_date);
    add->addWidget(m_gameType);
    add->addStretch();
    v->addLayout(add);
    auto* tags = new QHBoxLayout;
    tags->addWidget(new QLabel(QStringLiteral("Before")));
    tags->addWidget(m_tagBefore);
    tags->addWidget(new QLabel(QStringLiteral("After")));
    tags->addWidget(m_tagAfter);
    tags->addStretch();
    v->addLayout(tags);
    auto* symbols = new QHBoxLayout;
    symbols->addWidget(m_deleteSymbols);
    symbols->addWidget(m_symbols, 1);
    v->addLayout(symbols);
    auto* length = new QHBoxLayout;
    length->addWidget(new QLabel(QStringLiteral("Max. filename Length (symbols)")));
    length->addWidget(m_maxLength);
    length->addStretch();
    v->addLayout(length);
    v->addStretch();

    // Unchecking names while factions is off turns factions on. setChecked emits toggled, not
    // clicked, so the radios are enabled again and storeChecks saves both boxes.
    connect(m_names, &QCheckBox::clicked, this, [this] {
        // The name never loses both the players and their factions.
        if (!m_names->isChecked() && !m_factions->isChecked()) m_factions->setChecked(true);
        storeChecks();
    });
    for (QCheckBox* box : {m_factions, m_deleteSymbols, m_date, m_gameType}) {
        connect(box, &QCheckBox::clicked, this, &NamingRulesPage::storeChecks);
    }
    // Only the full radio's state is stored; picking Shorten Name is kept as fullFactionNames
    // false, since the two sibling radios are mutually exclusive.
    for (QRadioButton* r : {m_full, m_short}) connect(r, &QRadioButton::clicked, this, &NamingRulesPage::storeChecks);
    // toggled also fires from refresh and from the names guard above, so the radios' enabled state
    // follows the factions box in every case.
    connect(m_factions, &QCheckBox::toggled, this, [this](bool on) {
        m_full->setEnabled(on);
        m_short->setEnabled(on);
    });
    // An edit in any of the three fields writes all three, so the settings always hold the texts
    // as they now stand.
    for (QLineEdit* e : {m_tagBefore, m_tagAfter, m_symbols}) {
        connect(e, &QLineEdit::textEdited, this, [this] {
            m_prefs.change([this](ProgramSettings& p) {
                p.naming.tagBefore = m_tagBefore->text().toStdString();
                p.naming.tagAfter = m_tagAfter->text().toStdString();
                p.naming.symbolsToDelete = m_symbols->text().toStdString();
            });
            emit clicked();
        });
    }
    connect(m_maxLength, &QSpinBox::valueChanged, this, [this](int value) {
        if (m_refreshing) return;
        m_prefs.change([value](ProgramSettings& p) { p.naming.maxLength = value; });
        emit clicked();
    });
    refresh();
}

// Writes all six check states in one change, whichever control was clicked.
void NamingRulesPage::storeChecks() {
    m_prefs.change([this](ProgramSettings& p) {
        p.naming.includeNames = m_names->isChecked();
        p.naming.includeFactions = m_factions->isChecked();
        p.naming.fullFactionNames = m_full->isChecked();
        p.naming.includeDate = m_date->isChecked();
        p.naming.includeGameType = m_gameType->isChecked();
        p.naming.deleteSymbols = m_deleteSymbols->isChecked();
    });
    emit clicked();
}

// Both radios are set explicitly so that exactly one is checked even before any user click.
void NamingRulesPage::refresh() {
    m_refreshing = true;
    const NamingOptions& n = m_prefs->naming;
    m_names->setChecked(n.includeNames);
    m_factions->setChecked(n.includeFactions);
    m_full->setChecked(n.fullFactionNames);
    m_short->setChecked(!n.fullFactionNames);
    m_full->setEnabled(n.includeFactions);
    m_short->setEnabled(n.includeFactions);
    m_date->setChecked(n.includeDate);
    m_gameType->setChecked(n.includeGameType);
    m_tagBefore->setText(QString::fromStdString(n.tagBefore));
    m_tagAfter->setText(QString::fromStdString(n.tagAfter));
    m_deleteSymbols->setChecked(n.deleteSymbols);
    m_symbols->setText(QString::fromStdString(n.symbolsToDelete));
    m_maxLength->setValue(n.maxLength);
    m_refreshing = false;
}

}  // namespace vx
