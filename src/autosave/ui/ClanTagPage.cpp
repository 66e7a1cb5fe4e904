/*
 * Pairs the detector switch with a ClanListEditor and writes the switch into the naming settings
 * through ProgramOptions::change.
 */
#include "autosave/ui/ClanTagPage.h"

#include <QCheckBox>
#include <QVBoxLayout>

#include "settings/ProgramOptions.h"
#include "settings/ProgramSettings.h"
#include "uikit/Widgets.h"

namespace vx {

ClanTagPage::ClanTagPage(ProgramOptions& prefs, std::vector<std::string>& allowed, std::vector<std::string>& forbidden,
                         ClanListEditor::AskText ask, QWidget* parent)
    : QWidget(parent),
      m_prefs(prefs),
      m_enabled(checkBox("Enable \"Clan Tag Detector\"", "ClanTagDetector")),
      m_clans(new ClanListEditor(allowed, forbidden, std::move(ask))) {
    auto* v = new QVBoxLayout(this);
    connect(m_enabled, &QCheckBox::toggled, this, [this](bool on) {
        // The guard keeps refresh's setChecked from writing the value it just read back as a
        // settings change.
        if (!m_loading) m_prefs.change([on](ProgramSettings& p) { p.naming.clanTagDetector = on; });
    });
    v->addWidget(m_enabled);
    v->addWidget(m_clans, 1);
}

void ClanTagPage::refresh() {
    m_loading = true;
    m_enabled->setChecked(m_prefs->naming.clanTagDetector);
    m_loading = false;
    m_clans->refresh();
}

}  // namespace vx
