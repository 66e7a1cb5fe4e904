#pragma once

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "autosave/ClanTagDetector.h"
#include "replays/ReplaySummary.h"
#include "settings/NamingOptions.h"

namespace vx {

struct ReplayContext;

// What a preview name is made of besides the options: the engine's current
// game, today's date and time as the program writes them, and a random
// source for the invented players' factions.
struct NamePreviewInputs {
    int game = 0;
    std::string date;
    std::string time;
    std::mt19937* random = nullptr;
};

// Builds file names for replays from their players: grouped by team and
// joined by "vs", with factions, date, game type, clan tags and the two fixed
// tags as the naming options say, then cut down to the maximum length by
// switching options (which stay switched). Works on its own copy of the
// replay summary.
class ReplayNameGenerator {
public:
    ReplayNameGenerator(ReplayContext& replays, NamingOptions& options, std::vector<std::string>& allowedClans,
                        const std::vector<std::string>& forbiddenClans);

    // The name for a replay file (read again for each try); empty when the
    // file cannot be read or replays are not being saved.
    std::string shortenedName(const std::string& replayPath);
    // The name for six invented players, as the options would make it.
    std::string previewName(const NamePreviewInputs& inputs);

    // "Don't Save Replays, Just Update Corresponding UID Database".
    void setDontSave(bool on) { m_dontSave = on; }
    bool dontSave() const { return m_dontSave; }

    const ReplaySummary& working() const { return m_working; }
    // The engine copies each replay it looks at into the working summary.
    void setWorking(const ReplaySummary& summary) { m_working = summary; }
    ClanTagDetector& detector() { return m_detector; }
    NamingOptions& options() { return m_options; }
    // Told when the length limit switched options for good (they are kept).
    void onOptionsSwitched(std::function<void(const NamingOptions&)> told) { m_switched = std::move(told); }

private:
    enum class Mode { Real, Preview };
    std::u32string generate(Mode mode, const std::string& path);
    std::u32string shortened(Mode mode, const std::string& path);
    std::u32string normalBody(int startTeam, bool oneEach) const;
    std::u32string teamTagBody(int startTeam, bool oneEach);
    std::u32string playerName(const PlayerSlot& slot) const;
    std::u32string factionText(const PlayerSlot& slot) const;
    void fillPreviewPlayers(const NamePreviewInputs& inputs);

    ReplayContext& m_replays;
    NamingOptions& m_options;
    std::function<void(const NamingOptions&)> m_switched;
    ClanTagDetector m_detector;
    ReplaySummary m_working;
    std::array<int, 5> m_teamCounts{};  // teams -1 to 3
    bool m_dontSave = false;
    NamePreviewInputs m_preview;
};

}  // namespace vx
