/*
 * Shows the sound events as a list whose rows map, by fixed position, to fields of ProgramSettings
 * through sound(), and edits those fields through ProgramOptions::change. Header rows, marked by a
 * leading "//" in kSoundItems, have no field, so choosing one disables the file controls. load
 * copies each event's enabled flag into its tick under m_loading, and selectSound shows the chosen
 * row's file.
 */
#include "options/ui/SoundsPage.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/qt/SoundPlayer.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/QtText.h"
#include "uikit/Widgets.h"

namespace vx {

namespace {

// The position of each entry is its row, and the switch in sound() depends on these rows;
// inserting an item shifts every row after it.
const char* const kSoundItems[] = {
    "//Map Hackers",
    "Detected In Replay File",
    "Detected In Game (when using K.O.V.T.)",
    "//K.O.V.T.",
    "K.O.V.T. Enabled",
    "K.O.V.T. Disabled",
    "Replay Succesfully Saved",
    "//Special",
    "Player In \"Special List\"",
    "//Save By Request",
    "Replay Can Be Saved",
    "Timer Has Expired",
};

}  // namespace

SoundsPage::SoundsPage(ProgramOptions& prefs, platform::SoundPlayer* sounds, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_sounds(sounds),
      m_list(named(new QListWidget, "SoundEvents")),
      m_file(named(new QLineEdit, "SoundFile")),
      m_browse(named(new QToolButton, "ChooseSoundFile")),
      m_none(named(new QToolButton, "NoSound")),
      m_test(named(new QPushButton(QStringLiteral("Test")), "TestSound")) {
    auto* v = new QVBoxLayout(this);
    for (const char* item : kSoundItems) {
        auto* it = new QListWidgetItem(QString::fromUtf8(item), m_list);
        // Headers are bold and get no check box, so they can be selected but never ticked.
        if (QString::fromUtf8(item).startsWith(QStringLiteral("//"))) {
            QFont f = it->font();
            f.setBold(true);
            it->setFont(f);
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        } else {
            it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            // Ticked only until load sets each row from its enabled flag.
            it->setCheckState(Qt::Checked);
        }
    }
    // Connected only after the list is filled, so building the items saves nothing.
    connect(m_list, &QListWidget::currentRowChanged, this, &SoundsPage::selectSound);
    connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* it) {
        // setCheckState in load also fires itemChanged; the guard keeps that copy from being
        // written back.
        if (m_loading) return;
        const bool on = it->checkState() == Qt::Checked;
        changeSound(m_list->row(it), [on](SoundSetting& sound) { sound.enabled = on; });
    });
    v->addWidget(m_list, 1);
    auto* row = new QHBoxLayout;
    // textEdited fires only when the user types, so the setText in selectSound saves nothing.
    connect(m_file, &QLineEdit::textEdited, this, [this](const QString& t) {
        changeSound(m_list->currentRow(), [&t](SoundSetting& sound) { sound.file = t.toStdString(); });
    });
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Select sound..."));
    connect(m_browse, &QToolButton::clicked, this, [this] {
        const QString file =
            QFileDialog::getOpenFileName(this, QString(), m_file->text(), QStringLiteral("Wav files (*.wav)"));
        // An empty name means the dialog was cancelled; the setting is left as it was.
        if (file.isEmpty()) return;
        changeSound(m_list->currentRow(), [&file](SoundSetting& sound) { sound.file = file.toStdString(); });
        m_file->setText(file);
        m_test->setEnabled(true);
    });
    m_none->setText(QStringLiteral("x"));
    m_none->setToolTip(QStringLiteral("No sound"));
    connect(m_none, &QToolButton::clicked, this, [this] {
        changeSound(m_list->currentRow(), [](SoundSetting& sound) { sound.file.clear(); });
        m_file->clear();
    });
    connect(m_test, &QPushButton::clicked, this, [this] {
        // Plays the file stored in the settings, not the text in the field; a header row or a
        // missing player plays nothing.
        const SoundSetting* chosen = sound(m_prefs.get(), m_list->currentRow());
        if (chosen != nullptr && m_sounds != nullptr) m_sounds->play(qs(chosen->file));
    });
    row->addWidget(m_file, 1);
    row->addWidget(m_browse);
    row->addWidget(m_none);
    row->addWidget(m_test);
    v->addLayout(row);
}

SoundSetting* SoundsPage::sound(ProgramSettings& p, int row) {
    // The list's rows, headers (0, 3, 7, 9) included, and the event of each.
    switch (row) {
        case 1: return &p.mapHackerInReplay;
        case 2: return &p.mapHackerInGame;
        case 4: return &p.engineOn;
        case 5: return &p.engineOff;
        case 6: return &p.replaySaved;
        case 8: return &p.specialPlayer;
        case 10: return &p.replayCanBeSaved;
        case 11: return &p.timerExpired;
        default: return nullptr;
    }
}

const SoundSetting* SoundsPage::sound(const ProgramSettings& p, int row) {
    return sound(const_cast<ProgramSettings&>(p), row);
}

void SoundsPage::changeSound(int row, const std::function<void(SoundSetting&)>& edit) {
    // Headers and row -1 are rejected here, so they never cause a settings change.
    if (sound(m_prefs.get(), row) == nullptr) return;
    // The row is mapped again on the settings that change hands over, which it already proved
    // non-null.
    m_prefs.change([row, &edit](ProgramSettings& p) { edit(*sound(p, row)); });
}

void SoundsPage::selectSound(int row) {
    // setCurrentRow fires currentRowChanged and re-enters this method with the same row; on that
    // second call the rows match, which stops the loop.
    if (m_list->currentRow() != row) m_list->setCurrentRow(row);
    const SoundSetting* chosen = sound(m_prefs.get(), row);
    const std::string* file = chosen != nullptr ? &chosen->file : nullptr;
    // Headers and no selection: nothing to choose or test.
    for (QWidget* w : {static_cast<QWidget*>(m_file), static_cast<QWidget*>(m_browse), static_cast<QWidget*>(m_none),
                       static_cast<QWidget*>(m_test)}) {
        w->setEnabled(file != nullptr);
    }
    m_file->setText(file != nullptr ? qs(*file) : QString());
}

void SoundsPage::load() {
    m_loading = true;
    const ProgramSettings& p = m_prefs.get();
    for (int row = 0; row < m_list->count(); ++row) {
        // Header rows have no setting and keep no tick.
        if (const SoundSetting* s = sound(p, row)) m_list->item(row)->setCheckState(s->enabled ? Qt::Checked : Qt::Unchecked);
    }
    m_loading = false;
    // Refreshes the file field and the enabled state for whatever row is current after the ticks
    // change.
    selectSound(m_list->currentRow());
}

}  // namespace vx
