/*
 * Turns a replay file or its bytes into MatchFacts. Forged Alliance files are recognised by their
 * magic and go wholly to their own reader. Others first go through the shared header reader, whose
 * summary lists the players, then through the game's body reader and DecideMatch. Files above
 * kMatchFileLimit are not loaded: only the header is read and the body is marked not read, or
 * damaged at offset 0. Trailing rating markers are stripped for a first try.
 */
#include "replays/match/ReadMatch.h"

#include <memory>

#include "replays/GameClass.h"
#include "replays/ReadOptions.h"
#include "replays/ReplayContext.h"
#include "replays/ReplayDispatcher.h"
#include "replays/ReplayRead.h"
#include "replays/ReplaySource.h"
#include "replays/match/Cnc3Body.h"
#include "replays/match/ForgedAllianceReplay.h"
#include "replays/match/MatchOutcome.h"
#include "replays/match/SageBody.h"

namespace vx {

namespace {

// The header is read as "vantrix-cli info" reads it.
constexpr unsigned kOptions = kBuildGameType | kNoDatabaseUpdate;

// Forged Alliance is absent here; its files are caught by their magic before this is asked.
bool bodyIsRead(int game) {
    switch (game) {
        case kZH:
        case kCCG:
        case kBFME:
        case kBFME2:
        case kROTWK:
        case kCNC3:
            return true;
        default:
            return false;
    }
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The file without the rating markers ("R" and two digits) at its end.
std::size_t withoutRatings(std::string_view file) {
    std::size_t size = file.size();
    // A file ending "R12R05" loses 6 bytes; each marker is exactly "R" and two digits.
    while (size >= 3 && file[size - 3] == 'R' && isDigit(file[size - 2]) && isDigit(file[size - 1]))
        size -= 3;
    return size;
}

void readBody(std::string_view file, MatchFacts& facts) {
    if (facts.Game == kSUPCOM) {
        ReadForgedAllianceBody(file, facts);
    } else if (facts.Game == kCNC3) {
        ReadCnc3Body(file, facts);
    } else {
        ReadSageBody(file, facts.Game, facts);
    }
}

// Reads the body as if the markers were not there, and when that does not
// read to the end, the file as it is.
void readWithRatings(std::string_view file, MatchFacts& facts) {
    const std::size_t bare = withoutRatings(file);
    if (bare < file.size()) {
        // Each reader starts a new tally, so a failed first try leaves no counts behind for the
        // second.
        readBody(file.substr(0, bare), facts);
        if (facts.Body == BodyStatus::Read)
            return;
    }
    readBody(file, facts);
}

MatchFacts listedFrom(const ReplaySummary& summary) {
    MatchFacts facts;
    facts.Game = summary.Game;
    facts.Rate = MatchRate(summary.Game);
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const PlayerSlot& s = summary.Players[static_cast<std::size_t>(slot)];
        // Only kinds 'H' and 'C' are listed; a human with faction -2 is an observer.
        if (s.Kind != 'H' && s.Kind != 'C')
            continue;
        MatchPlayer p;
        p.Slot = slot;
        p.Name = s.Name;
        p.Team = s.Team;
        p.Human = s.Kind == 'H';
        p.Observer = p.Human && s.Faction == -2;
        facts.Players.push_back(std::move(p));
    }
    // The recorder is kept only when its slot is in range and holds a human.
    if (summary.RecorderSlot < kSlotCount && summary.Players[summary.RecorderSlot].Kind == 'H') {
        facts.Recorder = summary.RecorderSlot;
    }
    return facts;
}

// A body that is not read at all (too large, or unreadable): damaged from
// its start, nothing counted.
MatchFacts refusedBody(MatchFacts listed, int game) {
    listed.Game = game;
    listed.Rate = MatchRate(game);
    // Games without a body reader report NotRead; the others are judged with no leaves counted.
    if (game != kSUPCOM && !bodyIsRead(game)) {
        listed.Body = BodyStatus::NotRead;
        return listed;
    }
    listed.Body = BodyStatus::Damaged;
    listed.BodyError = 0;
    DecideMatch(listed);
    return listed;
}

MatchFacts forgedAlliance(std::string_view file) {
    MatchFacts facts;
    facts.Game = kSUPCOM;
    facts.Rate = MatchRate(kSUPCOM);
    readWithRatings(file, facts);
    DecideMatch(facts);
    return facts;
}

// A whole file in memory, its bytes not cleared before they are read.
class WholeFile final {
  public:
    // False on a read error.
    bool read(ReplaySource& source, std::uint64_t size) {
        // The bytes are left uninitialised; bytes() exposes only the m_size filled by reads.
        m_bytes = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(size));
        m_size = 0;
        while (m_size < size) {
            const auto n = source.readAt(m_size, m_bytes.get() + m_size, static_cast<std::size_t>(size) - m_size);
            if (!n)
                return false;
            // A read of zero bytes ends early, so a file shorter than its size gives fewer bytes,
            // not an error.
            if (*n == 0)
                break;
            m_size += *n;
        }
        source.release();
        return true;
    }
    std::string_view bytes() const { return {m_bytes.get(), m_size}; }

  private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size = 0;
};

MatchRead notAReplay(std::string reason) {
    MatchRead read;
    read.reason = std::move(reason);
    return read;
}

}  // namespace

// A head shorter than the magic yields a shorter prefix and does not match.
bool IsForgedAllianceReplay(std::string_view head) {
    return head.substr(0, kForgedAllianceMagic.size()) == kForgedAllianceMagic;
}

MatchFacts ReadMatchBody(std::string_view file, const ReplaySummary& summary) {
    // Games without a body reader return no players at all.
    if (!bodyIsRead(summary.Game)) {
        MatchFacts facts;
        facts.Game = summary.Game;
        facts.Body = BodyStatus::NotRead;
        return facts;
    }
    MatchFacts facts = listedFrom(summary);
    readWithRatings(file, facts);
    DecideMatch(facts);
    return facts;
}

MatchRead ReadMatch(ReplayContext& ctx, const std::string& path) {
    FileReplaySource source(path);
    if (!source.isOpen()) {
        MatchRead read = notAReplay(source.openResult().reason);
        read.file = source.openResult().status;
        return read;
    }
    const std::optional<std::uint64_t> size = source.size();
    if (!size)
        return notAReplay("read error");

    MatchRead read;
    if (*size > kMatchFileLimit) {
        // Too large to hold: the header says what it is, the body is refused.
        char head[kForgedAllianceMagic.size()] = {};
        const auto got = source.readAt(0, head, sizeof head);
        const bool forged = got && IsForgedAllianceReplay(std::string_view(head, *got));
        // A Forged Alliance header is not parsed here, so its refused body lists no players.
        const ReplayRead header =
            forged ? ReplayRead{} : ReadReplaySource(ctx, source, path, kOptions, false);
        if (!forged && !header.valid())
            return notAReplay(header.result.reason);
        read.facts = forged ? refusedBody(MatchFacts{}, kSUPCOM)
                            : refusedBody(listedFrom(header.summary), header.summary.Game);
        return read;
    }

    WholeFile whole;
    if (!whole.read(source, *size))
        return notAReplay("read error");
    return ReadMatchBytes(ctx, whole.bytes(), path);
}

MatchRead ReadMatchBytes(ReplayContext& ctx, std::string_view bytes, const std::string& name) {
    MatchRead read;
    if (IsForgedAllianceReplay(bytes)) {
        read.facts = forgedAlliance(bytes);
        return read;
    }
    MemoryReplaySource memory(bytes);
    const ReplayRead header = ReadReplaySource(ctx, memory, name, kOptions, false);
    if (!header.valid())
        return notAReplay(header.result.reason);
    read.facts = ReadMatchBody(bytes, header.summary);
    return read;
}

MatchFacts ReadMatchFile(const std::string& path, const ReplaySummary& summary) {
    FileReplaySource source(path);
    const std::optional<std::uint64_t> size = source.isOpen() ? source.size() : std::nullopt;
    WholeFile whole;
    // Any failure to open, size or read, or a file over the limit, gives a refused body from the
    // summary instead of an error.
    if (!size || *size > kMatchFileLimit || !whole.read(source, *size)) {
        return refusedBody(listedFrom(summary), summary.Game);
    }
    // The magic decides the reader, whatever game the summary names.
    if (IsForgedAllianceReplay(whole.bytes()))
        return forgedAlliance(whole.bytes());
    return ReadMatchBody(whole.bytes(), summary);
}

}  // namespace vx
