/*
 * Builds the Save By Request page: the wait in seconds, a button that emits
 * configureSoundRequested, the confirmation hot-key field supplied by the caller, and the enable
 * checkbox. The spin box and checkbox write sbRqInterval and saveByRequest whenever they change.
 * load() fills both from the settings with m_loading set, so filling them writes nothing back.
 */
#include "autosave/ui/SaveByRequestPage.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "autosave/ui/HotKeyField.h"
#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/Widgets.h"

namespace vx {

SaveByRequestPage::SaveByRequestPage(ProgramOptions& prefs, HotKeyField* confirmKey, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_seconds(named(new QSpinBox, "ConfirmSeconds")),
      m_enabled(checkBox("Enable \"Save By Request\"", "SaveByRequest")) {
    auto* v = new QVBoxLayout(this);
    auto* wait = new QHBoxLayout;
    auto* label =
        new QLabel(QStringLiteral("Play sound when replay is available to be saved and wait for save confirmation (sec)"));
    label->setWordWrap(true);
    wait->addWidget(label, 1);
    // Allows 0..120 seconds. A stored value outside this range is shown clamped and, being set
    // under m_loading, is not written back.
    m_seconds->setRange(0, 120);
    connect(m_seconds, &QSpinBox::valueChanged, this, [this](int s) {
        if (!m_loading) m_prefs.change([s](ProgramSettings& p) { p.sbRqInterval = s; });
    });
    wait->addWidget(m_seconds);
    v->addLayout(wait);
    auto* sound = named(new QPushButton(QStringLiteral("Configure Sound")), "ConfigureSound");
    connect(sound, &QPushButton::clicked, this, &SaveByRequestPage::configureSoundRequested);
    v->addWidget(sound, 0, Qt::AlignLeft);
    v->addWidget(new QLabel(QStringLiteral("Confirm saving with HotKey")));
    // The layout reparents the caller's field into this page.
    v->addWidget(confirmKey);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_prefs.change([on](ProgramSettings& p) { p.saveByRequest = on; });
    });
    v->addWidget(m_enabled);
    v->addWidget(new QLabel(QStringLiteral("Note: K.O.V.T. must be enabled.")));
    v->addStretch();
}

void SaveByRequestPage::load() {
    m_loading = true;
    m_seconds->setValue(m_prefs->sbRqInterval);
    m_enabled->setChecked(m_prefs->saveByRequest);
    m_loading = false;
}

}  // namespace vx
