/*
 * Builds a replay's file name from a working copy of its summary. generate() fills that copy
 * (reading the replay file again in real mode) and sorts the players by team. It then writes
 * either a clan-tag body or a plain body of names and factions, strips forbidden characters, and
 * adds the date, game type and the two fixed tags. shortened() runs generate() again with fewer
 * details until the name fits the maximum length, and keeps the options of the shortest try.
 * Previews fill the copy with six invented players instead of reading a file.
 */
#include "autosave/ReplayNameGenerator.h"

#include <filesystem>

#include "autosave/NameRules.h"
#include "core/Text.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/TeamOrder.h"

namespace vx {

using namespace naming;

namespace {

constexpr std::u32string_view kComputer = U"Computer";
constexpr std::u32string_view kVs = U"vs ";

bool endsWith(std::u32string_view s, std::u32string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool inName(const PlayerSlot& p) {
    return IsShownPlayer(p);
}

std::u32string u32(std::string_view utf8) {
    return text::toUtf32(utf8);
}

}  // namespace

ReplayNameGenerator::ReplayNameGenerator(ReplayContext& replays, NamingOptions& options,
                                         std::vector<std::string>& allowedClans,
                                         const std::vector<std::string>& forbiddenClans)
    : m_replays(replays), m_options(options), m_detector(allowedClans, forbiddenClans) {}

std::u32string ReplayNameGenerator::playerName(const PlayerSlot& slot) const {
    // Any slot kind other than 'H' is written as Computer; human names lose a final {digit}.
    if (slot.Kind != 'H') return std::u32string(kComputer);
    return CurlyDigitCleanup(u32(slot.Name));
}

std::u32string ReplayNameGenerator::factionText(const PlayerSlot& slot) const {
    // The game index is taken modulo kGameCount, and the slot's faction is offset by the game's
    // FactionBase; an index outside the chosen name list gives empty text.
    const GameClass& game = m_replays.game(m_working.Game % kGameCount);
    const int index = slot.Faction + game.FactionBase;
    const auto& names = m_options.fullFactionNames ? game.FactionNames : game.FactionShortNames;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return u32(names[static_cast<std::size_t>(index)]);
}

std::u32string ReplayNameGenerator::normalBody(int startTeam, bool oneEach) const {
    std::u32string body;
    int current = startTeam;
    for (const PlayerSlot& slot : m_working.Players) {
        if (!inName(slot)) continue;
        // With oneEach set, current drops after each slot, so the next slot's team never equals it
        // and each player becomes a side: three players on team 0 give "A vs B vs C".
        if (slot.Team != current) {
            if (!endsWith(body, kVs)) body += kVs;
            current = slot.Team;
        }
        // Everybody on one team (a free-for-all): each player is a side.
        if (oneEach) --current;
        const std::u32string name = playerName(slot);
        // Names alone give "Name ", factions alone "Faction ", and both give "Name(Faction) "; the
        // last space is dropped after the loop, as in "Ann(Orc) vs Bob(Elf)".
        if (m_options.includeNames) {
            body += name;
            if (!m_options.includeFactions) body += U' ';
        }
        if (m_options.includeFactions) {
            if (m_options.includeNames) {
                body += U'(' + factionText(slot) + U") ";
            } else {
                body += factionText(slot) + U' ';
            }
        }
    }
    if (!body.empty()) body.pop_back();
    return body;
}

std::u32string ReplayNameGenerator::teamTagBody(int startTeam, bool oneEach) {
    std::u32string result;
    std::vector<std::u32string> group;
    // close() turns one team into text: the detector's tag if it finds one, joined to earlier
    // sides by " vs ", otherwise the team's names in reverse order, each followed by a space.
    auto close = [&] {
        const std::u32string tag = m_detector.teamTag(group);
        if (!tag.empty()) {
            result = result.empty() ? tag : result + U" vs " + tag;
        } else {
            if (!result.empty()) result += kVs;
            for (auto it = group.rbegin(); it != group.rend(); ++it) result += *it + U' ';
        }
        group.clear();
    };
    int current = startTeam;
    for (const PlayerSlot& slot : m_working.Players) {
        if (!inName(slot)) continue;
        if (slot.Team != current) {
            close();
            current = slot.Team;
        }
        if (oneEach) --current;
        if (slot.Kind != 'H') {
            group.emplace_back(kComputer);
            continue;
        }
        const std::u32string raw = u32(slot.Name);
        // The markers [DK] and [AH] are cut out; if something was cut and a bracket now stands
        // second, the first character goes too, so "x[DK][ABC]Joe" becomes "[ABC]Joe".
        std::u32string name = RemoveAll(RemoveAll(raw, U"[DK]"), U"[AH]");
        if (name.size() < raw.size() && name.size() >= 2 && name[1] == U'[') name.erase(0, 1);
        group.push_back(CurlyDigitCleanup(std::move(name)));
    }
    if (!group.empty()) close();
    return result;
}

std::u32string ReplayNameGenerator::generate(Mode mode, const std::string& path) {
    m_teamCounts.fill(0);
    if (mode == Mode::Real) {
        std::error_code ec;
        // The error_code overload keeps a missing or unreachable path from throwing; both cases
        // give an empty name.
        if (!std::filesystem::exists(path, ec)) return {};
        ReplayRead read = ReadReplay(m_replays, path, kBuildGameType);
        if (!read.valid()) return {};
        m_working = std::move(read.summary);
        for (const PlayerSlot& p : m_working.Players) {
            // Shown players are counted per team from -1 to 3, at index team + 1; teams outside
            // that range are not counted.
            if (inName(p) && p.Team >= -1 && p.Team <= 3) ++m_teamCounts[static_cast<std::size_t>(p.Team + 1)];
        }
    }
    // By this point the summary has already been read, so it stays current even when no name is
    // wanted.
    if (m_dontSave) return {};

    // Players ordered by team; sides and the first side are taken over the
    // players the name shows.
    SortSlotsByTeam(m_working.Players);
    const TeamRange teams = ShownTeamRange(m_working.Players);
    const std::optional<int> start = teams.first;

    std::u32string body;
    if (start) {
        const bool oneEach = teams.singleTeam();
        int bigTeams = 0;
        // Only teams 0 to 3 with two or more shown players count, so clan tags are tried only when
        // at least two such teams exist, and the plain body is used when the detector gives
        // nothing.
        for (int t = 0; t <= 3; ++t) bigTeams += m_teamCounts[static_cast<std::size_t>(t + 1)] > 1 ? 1 : 0;
        if (m_options.clanTagDetector && bigTeams >= 2) body = teamTagBody(*start, oneEach);
        if (body.empty()) body = normalBody(*start, oneEach);
    }

    body = RemoveChars(body, kInvalidFileNameChars);
    if (m_options.deleteSymbols) body = RemoveChars(body, u32(m_options.symbolsToDelete));
    if (m_options.includeDate) {
        std::u32string date = u32(m_working.Date);
        for (char32_t& c : date) {
            if (c == U'/') c = U'.';
        }
        // With a game type, a non-empty date goes in brackets straight after it, as in "1v1
        // (12.05)A vs B"; otherwise the date and a space lead the body.
        if (m_options.includeGameType && !m_working.Date.empty()) {
            body = U'(' + date + U')' + body;
        } else {
            body = date + U' ' + body;
        }
    }
    if (m_options.includeGameType) {
        // Real names use the replay's game type plus a space, cut to 17 characters; previews
        // always say 2v2v2, which matches the three teams of two they invent.
        const std::u32string type =
            mode == Mode::Real ? (u32(m_working.GameType) + U' ').substr(0, 17) : std::u32string(U"2v2v2 ");
        body = type + body;
    }
    return u32(m_options.tagBefore) + body + u32(m_options.tagAfter);
}

std::u32string ReplayNameGenerator::shortened(Mode mode, const std::string& path) {
    NamingOptions& o = m_options;
    const NamingOptions before = o;
    std::u32string name = generate(mode, path);
    std::size_t best = name.size();
    int bestStep = 0;
    int lastStep = 0;
    for (;;) {
        if (o.maxLength >= 0 && static_cast<std::size_t>(o.maxLength) >= name.size()) break;
        int step = 0;
        // The steps shorten in turn: 1 swaps names for full faction names, 2 shortens the faction
        // names, and 3 swaps factions back to names only. Checking lastStep != 3 keeps step 1 from
        // running again after step 3, which could otherwise repeat the same steps without end.
        if (o.includeNames && lastStep != 3) {
            o.includeNames = false;
            o.includeFactions = true;
            o.fullFactionNames = true;
            step = 1;
        } else if (o.fullFactionNames) {
            o.fullFactionNames = false;
            step = 2;
        } else if (o.includeFactions) {
            o.includeFactions = false;
            o.includeNames = true;
            step = 3;
        } else {
            break;
        }
        lastStep = step;
        name = generate(mode, path);
        if (name.size() < best) {
            best = name.size();
            bestStep = step;
        }
    }
    // The options of the shortest try are set again and the name rebuilt, so the options that are
    // kept and the name that is returned agree.
    if (bestStep != 0) {
        if (bestStep == 3) {
            o.includeFactions = false;
            o.includeNames = true;
        } else {
            o.includeNames = false;
            o.includeFactions = true;
            o.fullFactionNames = bestStep == 1;
        }
        name = generate(mode, path);
    }
    // Listeners are told only when the options now differ from those on entry.
    if (m_switched && !(o == before)) m_switched(o);
    return name;
}

std::string ReplayNameGenerator::shortenedName(const std::string& replayPath) {
    return text::fromUtf32(shortened(Mode::Real, replayPath));
}

void ReplayNameGenerator::fillPreviewPlayers(const NamePreviewInputs& inputs) {
    m_working.Game = static_cast<std::uint8_t>(inputs.game % kGameCount);
    const GameClass& game = m_replays.game(m_working.Game);
    std::vector<int> choices;
    for (std::size_t i = 0; i < game.FactionNames.size(); ++i) {
        const std::string& f = game.FactionNames[i];
        // Empty, Observer and Random entries are left out, so only real factions are drawn.
        if (!f.empty() && f != "Observer" && f != "Random") choices.push_back(static_cast<int>(i));
    }
    for (int i = 0; i < kSlotCount; ++i) {
        PlayerSlot& p = m_working.Players[static_cast<std::size_t>(i)];
        // Slots from 6 on are marked 'X'; the first six are humans Player1 to Player6 on teams i /
        // 2, which gives 0,0,1,1,2,2.
        if (i >= 6) {
            p.Kind = 'X';
            continue;
        }
        p.Kind = 'H';
        p.Name = "Player" + std::to_string(i + 1);
        // With no choice, Faction is stored as -1; without a random source the first choice is
        // always used.
        int drawn = game.FactionBase - 1;  // random, when the game names no factions
        if (!choices.empty()) {
            // Drawing until the entry is a real faction is drawing among those.
            std::uniform_int_distribution<std::size_t> pick(0, choices.size() - 1);
            drawn = inputs.random != nullptr ? choices[pick(*inputs.random)] : choices.front();
        }
        p.Faction = static_cast<std::int8_t>(drawn - game.FactionBase);
        p.Team = static_cast<std::int8_t>(i / 2);
    }
    assignLimited(m_working.Date, inputs.date, limits::kDate);
    assignLimited(m_working.Time, inputs.time, limits::kTime);
}

std::string ReplayNameGenerator::previewName(const NamePreviewInputs& inputs) {
    fillPreviewPlayers(inputs);
    // Preview mode skips the file read and builds the name from the invented players.
    return text::fromUtf32(shortened(Mode::Preview, std::string()));
}

}  // namespace vx
