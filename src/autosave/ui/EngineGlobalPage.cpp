/*
 * Builds the Global page's controls and writes user changes straight through. The folder text goes
 * into the current game's repPath entry, the slider into the engine's recheck interval, the check
 * box into the namer and the spin box into minRepSize. load and showFolder push stored values into
 * the controls with m_loading raised, so the handlers that write settings or the engine skip them.
 * Choosing a folder and reacting to a new minimum size are left to whatever connects the page's
 * two signals.
 */
#include "autosave/ui/EngineGlobalPage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "autosave/AutoSaveEngine.h"
#include "autosave/ReplayNameGenerator.h"
#include "autosave/ui/HotKeyField.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/Widgets.h"

namespace vx {

EngineGlobalPage::EngineGlobalPage(ProgramOptions& prefs, AutoSaveEngine& engine, ReplayNameGenerator& namer,
                                   HotKeyField* toggleKey, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_engine(engine),
      m_folder(named(new QLineEdit, "ReplayFolder")),
      m_recheck(named(new QSlider(Qt::Horizontal), "RecheckInterval")),
      m_recheckLabel(named(new QLabel, "RecheckLabel")),
      m_dontSave(checkBox("Don't Save Replays, Just Update Corresponding UID Database", "DontSave")),
      m_minSize(named(new QSpinBox, "MinRepSize")) {
    auto* v = new QVBoxLayout(this);
    // The label text uses carriage returns as line breaks; they become newlines for QLabel.
    auto* label = new QLabel(QString::fromLatin1(AutoSaveEngine::kFolderLabel).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    label->setWordWrap(true);
    v->addWidget(label);
    auto* row = new QHBoxLayout;
    connect(m_folder, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_loading) return;
        // Each keystroke stores the whole text under the game the engine has current at that
        // moment, for example game 3 writes repPath[3].
        const auto game = static_cast<std::size_t>(m_engine.currentGame());
        m_prefs.change([game, &text](ProgramSettings& p) { p.repPath[game] = text.toStdString(); });
    });
    auto* browse = named(new QToolButton, "ChooseReplayFolder");
    browse->setText(QStringLiteral("..."));
    connect(browse, &QToolButton::clicked, this, &EngineGlobalPage::chooseFolderRequested);
    row->addWidget(m_folder, 1);
    row->addWidget(browse);
    v->addLayout(row);

    auto* timer = new QGroupBox(QStringLiteral("Timer Settings"));
    auto* tv = new QVBoxLayout(timer);
    m_recheck->setRange(1, 10);
    m_recheck->setTickPosition(QSlider::TicksBelow);
    m_recheck->setTickInterval(1);
    m_recheck->setPageStep(1);
    m_recheck->setToolTip(QStringLiteral("How often to check up, is game ended or not."));
    // The label follows the slider even while loading; only the engine call is guarded.
    connect(m_recheck, &QSlider::valueChanged, this, [this](int seconds) {
        showRecheck(seconds);
        if (!m_loading) m_engine.setRecheckInterval(seconds);
    });
    tv->addWidget(m_recheck);
    tv->addWidget(m_recheckLabel);
    v->addWidget(timer);

    auto* keys = new QGroupBox(QStringLiteral("Hotkeys"));
    auto* kh = new QHBoxLayout(keys);
    kh->addWidget(toggleKey);
    v->addWidget(keys);

    // This handler has no m_loading guard and writes to the namer rather than to the settings.
    connect(m_dontSave, &QCheckBox::toggled, this, [&namer](bool on) { namer.setDontSave(on); });
    v->addWidget(m_dontSave);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(QStringLiteral("Min. Replay File Size (kBytes)\n(0 = Disabled)")));
    // The range is 0 to 1024 kB, where 0 means no minimum, as the label says.
    m_minSize->setRange(0, 1024);
    connect(m_minSize, &QSpinBox::valueChanged, this, [this](int kb) {
        if (m_loading) return;
        m_prefs.change([kb](ProgramSettings& p) { p.minRepSize = kb; });
        // Emitted only for user changes, after the new size is stored.
        emit minimumSizeChanged();
    });
    size->addWidget(m_minSize);
    size->addStretch();
    v->addLayout(size);
    v->addStretch();
}

void EngineGlobalPage::showRecheck(int seconds) {
    m_recheckLabel->setText(QStringLiteral("Recheck interval:") + QStringLiteral(" %1 sec").arg(seconds));
}

void EngineGlobalPage::load() {
    m_loading = true;
    const ProgramSettings& p = m_prefs.get();
    m_recheck->setValue(p.recheckInterval % 11);
    showRecheck(p.recheckInterval % 11);
    m_minSize->setValue(p.minRepSize);
    m_loading = false;
}

void EngineGlobalPage::showFolder(const QString& folder, const QString& found, const QString& foundTip) {
    m_loading = true;
    m_folder->setText(folder);
    // When the stored folder is empty, the field shows the found folder as grey placeholder text
    // instead.
    m_folder->setPlaceholderText(found);
    m_folder->setToolTip(foundTip);
    m_loading = false;
}

}  // namespace vx
