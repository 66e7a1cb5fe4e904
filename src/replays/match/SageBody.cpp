/*
 * Reads the chunk stream of Generals, Zero Hour and BFME family replays into MatchFacts.
 * SageFirstChunk finds where the stream starts, past the header texts and the fixed block. A
 * ChunkReader, templated on the family's order table, then walks the chunks one at a time and
 * checks that each chunk's head, pairs and arguments fit before it reads them. Whole chunks from
 * listed players feed the MatchTally with actions and leaves, a heartbeat vector indexed like
 * Players, and beacon messages. The stop reason goes to the tally, and markSilent runs last over
 * the heartbeats gathered up to that stop.
 */
#include "replays/match/SageBody.h"

#include <array>
#include <string>
#include <vector>

#include "core/Text.h"
#include "replays/ByteView.h"
#include "replays/GameClass.h"
#include "replays/match/MatchTally.h"

namespace vx {

namespace {

// Bytes per argument of each argument type; higher types cannot be.
constexpr std::array<std::uint8_t, 11> kArgumentBytes = {4, 4, 1, 4, 4, 4, 12, 8, 16, 4, 2};
constexpr std::uint8_t kBooleanType = 2;
constexpr std::uint8_t kTextUnitType = 10;
// A human counts as silent when his last heartbeat trails the latest heartbeat of anybody by more
// than this many frames.
constexpr std::uint64_t kSilenceFrames = 300;
// Bytes 0–3 hold the frame, 4–7 the order and 8–11 the player number, each little-endian; byte 12
// holds the pair count, and two-byte pairs (type, count) follow.
constexpr std::size_t kChunkHead = 13;  // frame, order, number, pair count

// The orders that tell one family's stream apart.
struct OrderTable {
    // Only the first notActionCount entries are compared, so the BFME table's trailing 0 is never
    // consulted.
    std::array<std::uint32_t, 5> notActions;
    std::size_t notActionCount;
    std::uint32_t leave;
    std::uint32_t heartbeat;
    // Subtracted from a chunk's player number to index Players.
    std::uint32_t firstPlayerNumber;
    bool generals;  // beacon texts, and the dropped flag on leave orders
};

// Generals compares five non-action orders and reads beacon texts and the dropped flag; the BFME
// family compares four and reads neither.
constexpr OrderTable kGenerals = {{27, 1092, 1093, 1095, 1097}, 5, 1093, 1095, 2, true};
constexpr OrderTable kBfmeFamily = {{29, 1096, 1098, 1122, 0}, 4, 1096, 1098, 3, false};
constexpr std::uint32_t kBeaconText = 1091;

bool isBfmeFamily(int game) {
    return game == kBFME || game == kBFME2 || game == kROTWK;
}

// Reads the byte as unsigned so values above 0x7F stay positive; bounds are checked by the callers
// before they call it.
std::uint8_t byteAt(std::string_view b, std::size_t at) {
    return static_cast<std::uint8_t>(b[at]);
}

// The chunk's pairs begin at pairs, its arguments at args.
struct ChunkView {
    std::string_view file;
    std::size_t pairs;
    std::size_t pairCount;
    std::size_t args;

    // The first Boolean argument's byte, nullopt when the chunk has none.
    std::optional<std::uint8_t> firstBoolean() const {
        // Arguments of earlier pairs are skipped by their size: pairs (1,2),(2,1) skip 2×4 bytes,
        // so the byte at args+8 is returned.
        std::size_t at = args;
        for (std::size_t i = 0; i < pairCount; ++i) {
            const std::uint8_t type = byteAt(file, pairs + 2 * i);
            const std::uint8_t count = byteAt(file, pairs + 2 * i + 1);
            if (type == kBooleanType && count > 0)
                return byteAt(file, at);
            at += std::size_t{kArgumentBytes[type]} * count;
        }
        return std::nullopt;
    }

    // The text-unit arguments as UTF-16, up to the first zero unit.
    std::string text() const {
        // Units are two bytes, low byte first: 0x41 0x00 gives 'A'. Several text pairs join into
        // one string, other types are stepped over, and a zero unit ends the whole text.
        std::u16string units;
        std::size_t at = args;
        for (std::size_t i = 0; i < pairCount; ++i) {
            const std::uint8_t type = byteAt(file, pairs + 2 * i);
            const std::uint8_t count = byteAt(file, pairs + 2 * i + 1);
            if (type != kTextUnitType) {
                at += std::size_t{kArgumentBytes[type]} * count;
                continue;
            }
            for (std::size_t k = 0; k < count; ++k, at += 2) {
                const auto unit =
                    static_cast<char16_t>(byteAt(file, at) | byteAt(file, at + 1) << 8);
                if (unit == 0)
                    return text::fromUtf16(units);
                units.push_back(unit);
            }
        }
        return text::fromUtf16(units);
    }
};

// Humans without a leave order whose heartbeats stopped more than the
// silence limit before the last heartbeat of anybody left at their last one.
void markSilent(MatchFacts& facts, const std::vector<std::optional<std::uint64_t>>& heartbeats) {
    // latest is the highest heartbeat frame of any listed player, human or not, and a player with
    // none counts as frame 0; since latest is the maximum, latest - last never wraps.
    std::uint64_t latest = 0;
    for (const auto& h : heartbeats)
        latest = std::max(latest, h.value_or(0));
    for (std::size_t i = 0; i < facts.Players.size(); ++i) {
        MatchPlayer& p = facts.Players[i];
        if (!p.Human || p.LeftFrame)
            continue;
        // Latest 5000 and last 4600 give a gap of 400 > 300, so LeftFrame becomes 4600; a human
        // with no heartbeat at all gets LeftFrame 0 once latest passes 300.
        const std::uint64_t last = heartbeats[i].value_or(0);
        if (latest - last > kSilenceFrames) {
            p.LeftFrame = last;
            p.Left = LeaveKind::Silent;
        }
    }
}

}  // namespace

std::optional<std::size_t> SageFirstChunk(std::string_view file, int game,
                                          std::size_t listedPlayers) {
    // The first "M=" anywhere in the file starts the setup text, which runs to its NUL; the
    // recorder's text runs to the following NUL.
    const std::size_t setup = file.find("M=");
    if (setup == std::string_view::npos)
        return std::nullopt;
    const std::size_t setupEnd = file.find('\0', setup);
    if (setupEnd == std::string_view::npos)
        return std::nullopt;
    const std::size_t recorderEnd = file.find('\0', setupEnd + 1);
    if (recorderEnd == std::string_view::npos)
        return std::nullopt;
    std::size_t at = recorderEnd + 1;
    if (!isBfmeFamily(game)) {
        // Generals and Zero Hour: a fixed 16-byte block, with no custom heroes.
        at += 16;
    } else if (at + 13 <= file.size() && byteAt(file, at) == 1 &&
               file.substr(at + 5, 8) == "ALAE2STR") {
        // Custom heroes: per listed player a flag and, when it is 1, a sized block.
        for (std::size_t i = 0; i < listedPlayers; ++i) {
            // The test above looked at the first flag and eight bytes just past its length; the
            // loop reads that same flag again from at.
            if (at >= file.size())
                return std::nullopt;
            const std::uint8_t flag = byteAt(file, at++);
            if (flag != 1)
                continue;
            if (file.size() - at < 4)
                return std::nullopt;
            // The remaining size is compared before each step forward, so at never passes the end
            // inside this loop.
            const std::uint64_t length = LittleEndian32(file, at);
            at += 4;
            if (file.size() - at < length)
                return std::nullopt;
            at += static_cast<std::size_t>(length);
        }
        // The listed players' flag bytes lie inside the 24-byte block and are already consumed:
        // with 8 players, 16 bytes remain.
        at += 24 - listedPlayers;
    } else {
        at += 24;
    }
    // at equal to the size is allowed; the reader then finds no chunks and reports the body as
    // read.
    if (at > file.size())
        return std::nullopt;
    return at;
}

namespace {

// Where and why the chunks stopped: nullopt when they ran to the end.
struct Stop {
    BodyStatus status;
    // Offset of the chunk that could not be read whole.
    std::size_t at;
};

// One stream's chunks; the family's orders are constants of the loop.
template <const OrderTable& Orders>
class ChunkReader final {
  public:
    // The four references are borrowed from ReadSageBody and must outlive the reader.
    ChunkReader(std::string_view file, MatchFacts& facts, MatchTally& tally,
                std::vector<std::optional<std::uint64_t>>& heartbeats)
        : m_file(file), m_facts(facts), m_tally(tally), m_heartbeats(heartbeats) {}

    std::optional<Stop> read(std::size_t pos) {
        const std::size_t end = m_file.size();
        // Chunks whose index is not below this belong to nobody listed and are stepped over
        // unread.
        const std::size_t listed = m_facts.Players.size();
        std::optional<Stop> stopped;
        while (pos < end) {
            // Fewer than 13 bytes left cannot hold a chunk head, so the stream is cut here.
            if (end - pos < kChunkHead) {
                stopped = Stop{BodyStatus::Truncated, pos};
                break;
            }
            const std::size_t pairCount = byteAt(m_file, pos + 12);
            const std::size_t pairs = pos + kChunkHead;
            // The pairs in order: the first that is cut off or of no known
            // type says why the stream ends.
            const bool pairsFit = end - pairs >= 2 * pairCount;
            std::size_t argBytes = 0;
            for (std::size_t i = 0; i < pairCount && !stopped; ++i) {
                // When all pairs fit, only types are checked. Otherwise the pairs are checked in
                // order, so an unknown type before the cut reports Damaged and a pair running off
                // the end reports Truncated.
                if (!pairsFit && end - (pairs + 2 * i) < 2) {
                    stopped = Stop{BodyStatus::Truncated, pos};
                } else if (const std::uint8_t type = byteAt(m_file, pairs + 2 * i); type >= kArgumentBytes.size()) {
                    stopped = Stop{BodyStatus::Damaged, pos};
                } else {
                    argBytes += std::size_t{kArgumentBytes[type]} * byteAt(m_file, pairs + 2 * i + 1);
                }
            }
            if (stopped)
                break;
            const std::size_t args = pairs + 2 * pairCount;
            // Pairs (2,1),(10,3) need 1 + 3×2 = 7 argument bytes; fewer left means the chunk is
            // cut off.
            if (end - args < argBytes) {
                stopped = Stop{BodyStatus::Truncated, pos};
                break;
            }
            const std::uint32_t frame = LittleEndian32(m_file, pos);
            // Set only for chunks that fit whole, so Frames is the frame of the last complete
            // chunk.
            m_frames = frame;
            // Unsigned subtraction makes numbers below the first player's wrap to huge values,
            // which fail the index test: in Generals, number 3 gives index 1 and number 1 is
            // skipped.
            const std::uint32_t index = LittleEndian32(m_file, pos + 8) - Orders.firstPlayerNumber;
            if (index < listed)
                chunk(index, frame, LittleEndian32(m_file, pos + 4), ChunkView{m_file, pairs, pairCount, args});
            pos = args + argBytes;
        }
        // With no whole chunk, Frames keeps whatever value it already had.
        if (m_frames)
            m_facts.Frames = *m_frames;
        return stopped;
    }

  private:
    // Any order outside the table's non-action list counts as an action.
    static constexpr bool isAction(std::uint32_t order) {
        for (std::size_t i = 0; i < Orders.notActionCount; ++i) {
            if (Orders.notActions[i] == order)
                return false;
        }
        return true;
    }

    // Heartbeats are recorded for every listed player, but only humans add actions and leaves to
    // the tally.
    void chunk(std::uint32_t index, std::uint32_t frame, std::uint32_t order, const ChunkView& chunk) {
        MatchPlayer& player = m_facts.Players[index];
        if (order == Orders.heartbeat)
            m_heartbeats[index] = frame;
        if (player.Human) {
            if (isAction(order)) {
                m_tally.action(index, frame);
            } else if (order == Orders.leave && !player.LeftFrame) {
                const auto boolean = chunk.firstBoolean();
                // In Generals, a first Boolean of 0 means Dropped; a missing or nonzero Boolean,
                // and every BFME leave, means Quit.
                m_tally.leave(index, frame,
                              Orders.generals && boolean && *boolean == 0 ? LeaveKind::Dropped : LeaveKind::Quit);
            }
        }
        // Messages carry the player's grid Slot, not his index, and empty texts are dropped.
        if (Orders.generals && order == kBeaconText) {
            std::string text = chunk.text();
            if (!text.empty())
                m_facts.Messages.push_back({frame, player.Slot, std::move(text)});
        }
    }

    std::string_view m_file;
    MatchFacts& m_facts;
    MatchTally& m_tally;
    std::vector<std::optional<std::uint64_t>>& m_heartbeats;
    std::optional<std::uint32_t> m_frames;  // of the last whole chunk
};

}  // namespace

void ReadSageBody(std::string_view file, int game, MatchFacts& facts) {
    MatchTally tally(facts);
    // One entry per listed player, aligned with Players by index.
    std::vector<std::optional<std::uint64_t>> heartbeats(facts.Players.size());

    const std::optional<std::size_t> first = SageFirstChunk(file, game, facts.Players.size());
    // Without a start the whole file counts as truncated, and no silence is marked.
    if (!first) {
        tally.stop(BodyStatus::Truncated, file.size());
        return;
    }
    // The family picks at run time which template instance reads the stream.
    const std::optional<Stop> stop =
        isBfmeFamily(game) ? ChunkReader<kBfmeFamily>(file, facts, tally, heartbeats).read(*first)
                           : ChunkReader<kGenerals>(file, facts, tally, heartbeats).read(*first);
    if (stop) {
        tally.stop(stop->status, stop->at);
    } else {
        tally.stop(BodyStatus::Read, std::nullopt);
    }
    // Everything read before a fault counts, heartbeats included.
    markSilent(facts, heartbeats);
}

}  // namespace vx
