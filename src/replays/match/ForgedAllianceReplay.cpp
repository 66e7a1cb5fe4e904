/*
 * Builds the player list from the header's listed armies, then walks the operation stream. Each
 * operation is a type byte and a 16-bit little-endian length that counts its 3-byte head. Advance
 * operations add to Frames, and set-source operations choose the army whose later operations are
 * counted. Actions and quits go to the tally only for a human listed player. Chat lines are taken
 * from sim callbacks that call the resource-giving function with a Lua table. listedIndex maps an
 * army to its place in Players, so unlisted armies count nothing.
 */
#include "replays/match/ForgedAllianceReplay.h"

#include <cmath>
#include <limits>

#include "replays/ByteView.h"
#include "replays/LuaValue.h"
#include "replays/match/MatchTally.h"

namespace vx {

namespace {

// The name with its terminating NUL, 22 bytes, so a longer name with the same start does not
// match.
constexpr std::string_view kGiveResources{"GiveResourcesToPlayer\0", 22};

// Operation types of the stream.
constexpr std::uint8_t kAdvance = 0;
constexpr std::uint8_t kSetSource = 1;
constexpr std::uint8_t kSourceLeft = 2;
constexpr std::uint8_t kFirstAction = 12;
constexpr std::uint8_t kLastAction = 19;
constexpr std::uint8_t kSimCallback = 22;
constexpr std::uint8_t kLastType = 23;

// Header teams start at 2: 3.7 gives floor(3.7) - 2 = 1. A missing team, one below 2 or NaN (which
// fails the >= test) gives -1; values too large for int clamp to its maximum.
int teamOf(const ForgedAllianceArmy& army) {
    if (!army.Team || !(*army.Team >= 2.0f))
        return -1;
    const double team = std::floor(static_cast<double>(*army.Team)) - 2.0;
    return team >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                   : static_cast<int>(team);
}

// The text and sender of a chat line sent through the resource-giving call;
// nullopt when the payload is anything else or does not parse.
struct ChatLine {
    std::string_view sender;
    std::string_view text;
};

// Compares at most the bytes left in the payload, so a payload shorter than the name cannot match.
// Sender and text are views into file.
std::optional<ChatLine> chatLineIn(std::string_view file, std::size_t payload, std::size_t end) {
    if (file.substr(payload, std::min(end - payload, kGiveResources.size())) != kGiveResources)
        return std::nullopt;
    const LuaValue lua(file, end);
    std::optional<std::string_view> sender;
    std::optional<std::size_t> message;
    const LuaValue::Step table =
        lua.eachPair(payload + kGiveResources.size(), [&](std::size_t key, std::size_t value) {
            const auto name = lua.text(key);
            if (!name)
                return;
            if (*name == "Sender") {
                sender = lua.text(value);
            } else if (*name == "Msg") {
                // A Msg that is not a table clears any earlier one, and a later key of either name
                // replaces an earlier value.
                message = lua.isTable(value) ? std::optional(value) : std::nullopt;
            }
        });
    if (!table.ok() || !sender || !message)
        return std::nullopt;
    std::optional<std::string_view> text;
    std::optional<std::string_view> to;
    const LuaValue::Step inner = lua.eachPair(*message, [&](std::size_t key, std::size_t value) {
        const auto name = lua.text(key);
        if (!name)
            return;
        if (*name == "text") {
            text = lua.text(value);
        } else if (*name == "to") {
            to = lua.text(value);
        }
    });
    // Lines addressed to "notify" are not chat.
    if (!inner.ok() || !text || !to || *to == "notify")
        return std::nullopt;
    return ChatLine{*sender, *text};
}

}  // namespace

void ReadForgedAllianceBody(std::string_view file, MatchFacts& facts) {
    facts.Players.clear();
    const ForgedAllianceHeader header = ReadForgedAllianceHeader(file);
    // Per army: its index among the listed players, if it is listed.
    std::vector<std::optional<std::size_t>> listedIndex(header.armies.size());
    for (std::size_t i = 0; i < header.armies.size(); ++i) {
        const ForgedAllianceArmy& army = header.armies[i];
        if (!army.listed())
            continue;
        listedIndex[i] = facts.Players.size();
        MatchPlayer p;
        p.Slot = static_cast<int>(i);
        p.Name = army.PlayerName;
        p.Team = teamOf(army);
        p.Human = army.Human;
        facts.Players.push_back(std::move(p));
    }
    // Built after Players is complete, since the tally sizes its per-player minutes from it and
    // clears the counts.
    MatchTally tally(facts);
    // A header that was not fully read still leaves the players listed, with nothing counted.
    if (header.status != ForgedAllianceHeader::Status::Read) {
        return tally.stop(header.status == ForgedAllianceHeader::Status::Damaged ? BodyStatus::Damaged
                                                                                 : BodyStatus::Truncated,
                          header.errorAt);
    }

    // The army of a command source: the first that belongs to it.
    const auto armyOfSource = [&](int source) -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < header.armies.size(); ++i) {
            if (header.armies[i].Source == source)
                return i;
        }
        return std::nullopt;
    };
    std::optional<std::size_t> current;  // the army whose commands run now
    std::optional<int> currentSource;
    const std::size_t end = file.size();
    std::size_t pos = header.operations;
    while (pos < end) {
        if (end - pos < 3)
            return tally.stop(BodyStatus::Truncated, pos);
        const auto type = static_cast<std::uint8_t>(file[pos]);
        const std::size_t length =
            static_cast<std::uint8_t>(file[pos + 1]) |
            static_cast<std::size_t>(static_cast<std::uint8_t>(file[pos + 2])) << 8;
        // The length includes the 3-byte head, so below 3 cannot be. An advance carries a 4-byte
        // frame count (3 + 4 = 7) and a set-source a single byte (3 + 1 = 4).
        if (length < 3 || type > kLastType || (type == kAdvance && length != 7) ||
            (type == kSetSource && length != 4)) {
            return tally.stop(BodyStatus::Damaged, pos);
        }
        if (end - pos < length)
            return tally.stop(BodyStatus::Truncated, pos);
        const std::size_t payload = pos + 3;
        // Worked out before a set-source takes effect, so the new source applies from the next
        // operation on.
        const std::optional<std::size_t> player = current ? listedIndex[*current] : std::nullopt;
        const bool human = player && facts.Players[*player].Human;
        if (type == kAdvance) {
            facts.Frames += LittleEndian32(file, payload);
        } else if (type == kSetSource) {
            // Kept even when no army has this source; current is then empty and nothing is counted
            // until the next set-source.
            currentSource = static_cast<std::uint8_t>(file[payload]);
            current = armyOfSource(*currentSource);
        } else if (type == kSourceLeft) {
            if (human)
                tally.leave(*player, facts.Frames, LeaveKind::Quit);
        } else if (type >= kFirstAction && type <= kLastAction) {
            if (human)
                tally.action(*player, facts.Frames);
        } else if (type == kSimCallback && current) {
            // Every recipient records a copy of a line; only the sender's own counts.
            if (const auto line = chatLineIn(file, payload, pos + length)) {
                for (std::size_t i = 0; i < header.armies.size(); ++i) {
                    const ForgedAllianceArmy& army = header.armies[i];
                    if (!army.HasPlayerName || army.PlayerName != line->sender)
                        continue;
                    // The name is matched to the first army that has it, and the line is kept only
                    // when that army is the current source.
                    if (army.Source == currentSource) {
                        facts.Messages.push_back(
                            {facts.Frames, static_cast<int>(i), std::string(line->text)});
                    }
                    break;
                }
            }
        }
        pos += length;
    }
    // Reached only when the last operation ends exactly at the file's end.
    tally.stop(BodyStatus::Read, std::nullopt);
}

}  // namespace vx
