/*
 * Formats the facts read from a replay's body as one JSON line or as plain text. The JSON is built
 * by hand with JsonObject so the keys keep a fixed order, while strings are escaped by serialising
 * them through JsonLine. Both forms stop early for a file that is not a replay and for one whose
 * body was not read. Times are kept in tenths of a second and printed with TenthsText or, cut to
 * whole seconds, with ClockText.
 */
#include "cli/MatchFormat.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "cli/SummaryFormat.h"
#include "replays/GameCatalogue.h"
#include "replays/match/MatchFacts.h"
#include "replays/match/MatchText.h"

namespace vx {

namespace {

// Writes one JSON object with its keys in the order they are added.
class JsonObject final {
  public:
    // Writes "{" before the first key and "," before each later one; the name is quoted and
    // escaped by serialising it as a JSON string. Every key must be followed by exactly one value,
    // and done comes last.
    JsonObject& key(std::string_view name) {
        m_out += m_first ? "{" : ",";
        m_first = false;
        m_out += JsonLine(nlohmann::json(std::string(name)));
        m_out += ':';
        return *this;
    }
    JsonObject& text(std::string_view name, std::string_view value) {
        key(name);
        m_out += JsonLine(nlohmann::json(std::string(value)));
        return *this;
    }
    // The value is inserted as written, so it must already be valid JSON; number, integer, boolean
    // and null all go through here.
    JsonObject& raw(std::string_view name, std::string_view value) {
        key(name);
        m_out += value;
        return *this;
    }
    JsonObject& number(std::string_view name, std::uint64_t value) {
        return raw(name, std::to_string(value));
    }
    JsonObject& integer(std::string_view name, std::int64_t value) {
        return raw(name, std::to_string(value));
    }
    JsonObject& boolean(std::string_view name, bool value) {
        return raw(name, value ? "true" : "false");
    }
    JsonObject& null(std::string_view name) { return raw(name, "null"); }
    // With no key written the result is "{}"; key "A" with raw value 1 gives {"A":1}.
    std::string done() {
        m_out += m_first ? "{}" : "}";
        return m_out;
    }

  private:
    std::string m_out;
    bool m_first = true;
};

// Empty text becomes JSON null, and any other text becomes a quoted JSON string.
std::string optionalText(std::string_view value) {
    return value.empty() ? std::string("null") : JsonLine(nlohmann::json(std::string(value)));
}

std::string playerJson(const MatchFacts& facts, const MatchPlayer& p) {
    JsonObject o;
    o.integer("Slot", p.Slot).text("Name", p.Name).integer("Team", p.Team);
    o.boolean("Human", p.Human).boolean("Observer", p.Observer);
    // Actions and Apm are null when the body gave no action counts.
    if (facts.ActionsKnown) {
        o.number("Actions", p.Actions).raw("Apm", TenthsText(ApmTenths(facts, p)));
    } else {
        o.null("Actions").null("Apm");
    }
    const auto leftAt = LeftAtTenths(facts, p);
    // LeftAt is null when LeftAtTenths has no time for this player.
    o.raw("LeftAt", leftAt ? TenthsText(*leftAt) : std::string("null"));
    o.raw("Left", optionalText(LeaveKindText(p.Left)));
    o.raw("Result", optionalText(PlayerResultText(p.Result)));
    return o.done();
}

}  // namespace

std::string MatchToJson(const GameCatalogue& games, const MatchFacts& facts,
                        const std::string& file) {
    JsonObject o;
    o.text("File", file);
    // A file that is not a replay has no game, so Game and GameCode are null and nothing else
    // follows.
    if (facts.Body == BodyStatus::NotAReplay) {
        return o.null("Game").null("GameCode").text("Body", BodyStatusText(facts.Body)).done();
    }
    o.integer("Game", facts.Game).text("GameCode", games[facts.Game].Code);
    o.text("Body", BodyStatusText(facts.Body));
    // Without a body, only File, Game, GameCode and Body are written.
    if (!facts.hasBody())
        return o.done();
    o.raw("BodyError", facts.BodyError ? std::to_string(*facts.BodyError) : std::string("null"));
    o.number("Rate", facts.Rate)
        .number("Frames", facts.Frames)
        .raw("Seconds", TenthsText(SecondsTenths(facts)));
    o.raw("Recorder", facts.Recorder ? std::to_string(*facts.Recorder) : std::string("null"));
    // Arrays are joined by hand: a comma is added once the text holds more than the opening
    // bracket.
    std::string players = "[";
    for (const MatchPlayer& p : facts.Players) {
        if (players.size() > 1)
            players += ',';
        players += playerJson(facts, p);
    }
    o.raw("Players", players + "]");
    o.boolean("Decided", facts.Decided);
    std::string winners = "[";
    for (int slot : facts.Winners) {
        if (winners.size() > 1)
            winners += ',';
        winners += std::to_string(slot);
    }
    o.raw("Winners", winners + "]");
    o.text("Reason", MatchReasonText(facts.Reason));
    std::string messages = "[";
    for (const MatchMessage& m : facts.Messages) {
        if (messages.size() > 1)
            messages += ',';
        JsonObject line;
        // A message's time is its frame converted to tenths of a second at the replay's rate.
        line.raw("At", TenthsText(TenthsOf(m.Frame, facts.Rate)))
            .integer("Slot", m.Slot)
            .text("Text", m.Text);
        messages += line.done();
    }
    o.raw("Messages", messages + "]");
    return o.done();
}

std::string MatchToText(const GameCatalogue& games, const MatchFacts& facts,
                        const std::string& file) {
    std::ostringstream out;
    out << "File: " << file << '\n';
    // The text form stops at the same two points as the JSON form.
    if (facts.Body == BodyStatus::NotAReplay) {
        out << "Not a replay\n";
        return out.str();
    }
    const GameClass& game = games[facts.Game];
    out << "Game: " << game.Code << " (" << game.Title << ")\n";
    if (!facts.hasBody()) {
        out << "Body: not read (only the header of " << game.Code << " replays is read)\n";
        return out.str();
    }
    out << "Body: " << BodyStatusText(facts.Body);
    if (facts.BodyError)
        out << " at byte " << *facts.BodyError;
    out << '\n';
    // ClockText takes whole seconds, so the tenths are cut: 1234 tenths show as 123 seconds.
    out << "Length: " << ClockText(SecondsTenths(facts) / 10) << " (" << facts.Frames
        << " time codes at " << facts.Rate << " a second)\n";
    out << "Result: " << MatchResultLine(facts) << '\n';
    for (const MatchPlayer& p : facts.Players) {
        // Slots and teams are shown counting from 1; a team is shown only for a player who is not
        // an observer and whose team is not negative.
        out << "  " << (p.Slot + 1) << ' ' << (p.Name.empty() ? std::string("(no name)") : p.Name);
        if (p.Observer) {
            out << " | observer";
        } else if (p.Team >= 0) {
            out << " | team " << (p.Team + 1);
        }
        if (!p.Human)
            out << " | computer";
        if (facts.ActionsKnown)
            out << " | APM " << TenthsText(ApmTenths(facts, p)) << " (" << p.Actions << " actions)";
        if (p.Left != LeaveKind::None)
            out << " | " << LeaveLine(facts, p);
        if (p.Result != PlayerResult::None)
            out << " | " << PlayerResultText(p.Result);
        // The recorder is marked on the player whose slot matches it.
        if (facts.Recorder && *facts.Recorder == p.Slot)
            out << " | recorded the replay";
        out << '\n';
    }
    if (!facts.Messages.empty()) {
        out << "Messages:\n";
        for (const MatchMessage& m : facts.Messages) {
            // Each message shows its time cut to whole seconds and the name PlayerNameAt gives for
            // its slot.
            out << "  " << ClockText(TenthsOf(m.Frame, facts.Rate) / 10) << ' '
                << PlayerNameAt(facts, m.Slot) << ": " << m.Text << '\n';
        }
    }
    return out.str();
}

}  // namespace vx
