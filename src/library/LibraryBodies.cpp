/*
 * Reads the bodies of indexed replays and stores their results in the SQLite index. readAll walks
 * valid files whose body_stamp is not ReplayLibrary::kBodyStamp, in id order and 256 at a time. It
 * decodes each stored header read, reads the bodies in parallel, then writes the chunk's file and
 * player rows in one transaction with the current stamp. A stamped row is not picked again, and
 * the id cursor moves past each fetched row, so each pass makes progress and a later pass resumes
 * with the rows still unstamped.
 */
#include "library/LibraryBodies.h"

#include <algorithm>

#include "core/ParallelEach.h"
#include "library/ReadCodec.h"
#include "library/Sqlite.h"
#include "replays/match/ReadMatch.h"

namespace vx {

namespace {

constexpr std::size_t kChunk = 256;

// One replay whose body is to be read.
struct Waiting {
    std::int64_t id = 0;
    std::string path;
    std::int64_t size = 0;
    std::int64_t mtimeNs = 0;
    ReplaySummary summary;
};

std::string winnersText(const std::vector<int>& winners) {
    std::string out;
    // Slots are joined by commas, e.g. {0, 3} gives "0,3"; no winners give an empty text.
    for (int slot : winners) out += (out.empty() ? "" : ",") + std::to_string(slot);
    return out;
}

// The largest files are taken first, so that no thread is left with a
// large one when the others are done.
std::vector<MatchFacts> readFacts(const std::vector<Waiting>& waiting, unsigned threads, std::stop_token stop) {
    std::vector<MatchFacts> facts(waiting.size());
    std::vector<std::size_t> order(waiting.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return waiting[a].size > waiting[b].size; });
    // Each task writes only its own facts entry, at the file's place in waiting, so facts line up
    // with waiting whatever order the reads run in.
    ParallelEach(order.size(), threads, stop, [&](std::size_t k) {
        const Waiting& w = waiting[order[k]];
        facts[order[k]] = ReadMatchFile(w.path, w.summary);
    });
    return facts;
}

}  // namespace

ResultsKnown LibraryBodies::known() {
    ResultsKnown k;
    sqlite::Statement q(m_db,
                        "SELECT count(*), coalesce(sum(body_stamp = ?), 0) FROM files WHERE valid = 1");
    q.bind(1, ReplayLibrary::kBodyStamp);
    q.step();
    k.games = static_cast<std::size_t>(q.integer(0));
    k.known = static_cast<std::size_t>(q.integer(1));
    return k;
}

ResultsKnown LibraryBodies::readAll(WorkControl& work, unsigned threads) {
    // Zero asks for ReadingThreads() threads.
    if (threads == 0) threads = ReadingThreads();
    const std::stop_token stop = work.stopToken();
    std::int64_t after = 0;
    // Counted once, then carried along chunk by chunk: counting again
    // before each chunk would go over the whole index each time.
    ResultsKnown sofar = known();
    for (;;) {
        if (stop.stop_requested()) break;
        work.progress(sofar.known, sofar.games, "Reading the games' results...");
        std::vector<Waiting> waiting;
        {
            sqlite::Statement q(m_db,
                                "SELECT f.id, fo.path, f.rel, f.size, f.mtime_ns, r.read FROM files f "
                                "JOIN folders fo ON fo.id = f.folder JOIN reads r ON r.file = f.id WHERE f.valid = 1 AND f.id > ? AND "
                                "(f.body_stamp IS NULL OR f.body_stamp <> ?) ORDER BY f.id LIMIT ?");
            q.bind(1, after).bind(2, ReplayLibrary::kBodyStamp).bind(3, static_cast<std::int64_t>(kChunk));
            while (q.step()) {
                Waiting w;
                w.id = q.integer(0);
                const std::string folder = q.text(1);
                // A root folder "/" with rel "a.rep" gives "/a.rep", not "//a.rep".
                w.path = (folder == "/" ? std::string() : folder) + "/" + q.text(2);
                w.size = q.integer(3);
                w.mtimeNs = q.integer(4);
                const auto read = DecodeRead(q.blob(5));
                if (read) w.summary = read->summary;
                // The cursor also passes rows whose read cannot be decoded, so they are not
                // fetched again in this pass, though they are left unstamped.
                after = w.id;
                if (read) waiting.push_back(std::move(w));
            }
        }
        if (waiting.empty()) {
            // Nothing read in this chunk: either the end, or rows without a read to go by.
            sqlite::Statement more(m_db,
                                   "SELECT count(*) FROM files WHERE valid = 1 AND id > ? AND "
                                   "(body_stamp IS NULL OR body_stamp <> ?)");
            more.bind(1, after).bind(2, ReplayLibrary::kBodyStamp);
            more.step();
            // The pass ends only when no unstamped row lies past the cursor; otherwise the next
            // chunk is fetched.
            if (more.integer(0) == 0) break;
            continue;
        }
        const std::vector<MatchFacts> facts = readFacts(waiting, threads, stop);
        // If stopped after reading, nothing of this chunk is written, so it stays unstamped for
        // the next pass.
        if (stop.stop_requested()) break;
        sqlite::Transaction t(m_db);
        sqlite::Statement file(m_db,
                               "UPDATE files SET body_stamp = ?, body = ?, frames = ?, rate = ?, real_tenths = ?, "
                               "actions_known = ?, decided = ?, winners = ?, recorder = ?, reason = ? "
                               "WHERE id = ? AND size = ? AND mtime_ns = ?");
        sqlite::Statement player(m_db,
                                 "UPDATE players SET actions = ?, apm_tenths = ?, left_tenths = ?, left_kind = ?, "
                                 "result = ? WHERE file = ? AND slot = ?");
        std::size_t written = 0;
        for (std::size_t i = 0; i < waiting.size(); ++i) {
            const Waiting& w = waiting[i];
            const MatchFacts& f = facts[i];
            file.bind(1, ReplayLibrary::kBodyStamp).bind(2, static_cast<int>(f.Body));
            if (f.hasBody()) {
                file.bind(3, static_cast<std::int64_t>(f.Frames)).bind(4, static_cast<std::int64_t>(f.Rate));
                file.bind(5, static_cast<std::int64_t>(SecondsTenths(f))).bind(6, f.ActionsKnown ? 1 : 0);
                file.bind(7, f.Decided ? 1 : 0).bind(8, winnersText(f.Winners));
                if (f.Recorder) {
                    file.bind(9, *f.Recorder);
                } else {
                    file.bindNull(9);
                }
                file.bind(10, static_cast<int>(f.Reason));
            } else {
                // With no body, columns 3 to 10 are cleared, yet the row is still stamped.
                for (int c = 3; c <= 10; ++c) file.bindNull(c);
            }
            file.bind(11, w.id).bind(12, w.size).bind(13, w.mtimeNs).run();
            if (m_db.changes() > 0) ++written;
            if (!f.hasBody()) continue;
            for (const MatchPlayer& p : f.Players) {
                if (f.ActionsKnown) {
                    player.bind(1, static_cast<std::int64_t>(p.Actions));
                    player.bind(2, static_cast<std::int64_t>(ApmTenths(f, p)));
                } else {
                    player.bindNull(1).bindNull(2);
                }
                if (const auto left = LeftAtTenths(f, p)) {
                    player.bind(3, static_cast<std::int64_t>(*left));
                } else {
                    player.bindNull(3);
                }
                player.bind(4, static_cast<int>(p.Left));
                // No result is stored as NULL.
                if (p.Result == PlayerResult::None) {
                    player.bindNull(5);
                } else {
                    player.bind(5, static_cast<int>(p.Result));
                }
                player.bind(6, w.id).bind(7, p.Slot).run();
            }
        }
        t.commit();
        // min keeps the running count within the total.
        sofar.known = std::min(sofar.games, sofar.known + written);
    }
    // A fresh count for the final report, since the running one only adds rows written.
    const ResultsKnown done = known();
    work.progress(done.known, done.games, "Reading the games' results...");
    return done;
}

}  // namespace vx
