#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "autosave/ui/ClanListEditor.h"

class QCheckBox;

namespace vx {

class ProgramOptions;

// The engine window's "Clan Tag Detector": whether the detector runs, and
// its Allowed and Forbidden clan lists.
class ClanTagPage final : public QWidget {
    Q_OBJECT

public:
    ClanTagPage(ProgramOptions& prefs, std::vector<std::string>& allowed, std::vector<std::string>& forbidden,
                ClanListEditor::AskText ask, QWidget* parent = nullptr);

    // The switch and the lists as they are now (naming may have changed
    // them while saving).
    void refresh();

private:
    ProgramOptions& m_prefs;
    bool m_loading = false;
    QCheckBox* m_enabled;
    ClanListEditor* m_clans;
};

}  // namespace vx
