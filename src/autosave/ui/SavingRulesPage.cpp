/*
 * Edits where renamed replays go. The move checkbox and destination path are stored in
 * ProgramOptions, with m_loading guarding the writes during load(). The new-folder checkbox and
 * its name go straight to the engine through setNewFolder and setNewFolderName, and load() does
 * not fill them. Unchecking move disables the path, the browse button and both new-folder
 * controls.
 */
#include "autosave/ui/SavingRulesPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "autosave/AutoSaveEngine.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/QtText.h"
#include "uikit/UserMessages.h"
#include "uikit/Widgets.h"

namespace vx {

SavingRulesPage::SavingRulesPage(ProgramOptions& prefs, AutoSaveEngine& engine, UserMessages& messages, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_engine(engine),
      m_messages(messages),
      m_move(checkBox("Move Replay File To...", "MoveReplays")),
      m_moveTo(named(new QLineEdit, "MoveTo")),
      m_moveToBrowse(named(new QToolButton, "ChooseMoveTo")),
      m_newFolder(checkBox("And Put It Into New Folder", "NewFolder")),
      m_newFolderName(named(new QLineEdit, "NewFolderName")) {
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("When Renamed...")));
    v->addWidget(m_move);
    auto* row = new QHBoxLayout;
    m_moveTo->setPlaceholderText(QStringLiteral("(no folder: replays stay where the game writes them)"));
    connect(m_moveTo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_loading) m_prefs.change([&t](ProgramSettings& p) { p.pathToMoveReplaysTo = t.toStdString(); });
    });
    m_moveToBrowse->setText(QStringLiteral("..."));
    connect(m_moveToBrowse, &QToolButton::clicked, this, [this] {
        const QString folder = m_messages.chooseFolder(QStringLiteral("Move Replay File To..."), m_moveTo->text());
        // An empty result keeps the old path. Setting the text fires textChanged, which stores the
        // new path.
        if (!folder.isEmpty()) m_moveTo->setText(folder);
    });
    row->addWidget(m_moveTo, 1);
    row->addWidget(m_moveToBrowse);
    v->addLayout(row);
    // No m_loading guard here, so every toggle of this box reaches the engine, whether made by the
    // user or by code.
    connect(m_newFolder, &QCheckBox::toggled, this, [this](bool on) { m_engine.setNewFolder(on); });
    v->addWidget(m_newFolder);
    m_newFolderName->setMaxLength(250);
    connect(m_newFolderName, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_engine.setNewFolderName(t.toStdString()); });
    v->addWidget(m_newFolderName);
    connect(m_move, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_prefs.change([on](ProgramSettings& p) { p.moveReplays = on; });
        enableMoveControls(on);
    });
    v->addStretch();
}

void SavingRulesPage::enableMoveControls(bool on) {
    for (QWidget* w : std::initializer_list<QWidget*>{m_moveTo, m_moveToBrowse, m_newFolder, m_newFolderName}) {
        w->setEnabled(on);
    }
}

void SavingRulesPage::load() {
    m_loading = true;
    const ProgramSettings& p = m_prefs.get();
    m_move->setChecked(p.moveReplays);
    // Called directly because setChecked emits toggled only on a change. The controls start
    // enabled with move unchecked, so a stored false would otherwise leave them enabled.
    enableMoveControls(p.moveReplays);
    m_moveTo->setText(qs(p.pathToMoveReplaysTo));
    m_loading = false;
}

}  // namespace vx
