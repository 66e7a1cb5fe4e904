/*
 * Finds duplicate replays in two passes over the library's files, numbered by walk order. The
 * first pass groups files of equal nonzero size by their library hash and then by a byte
 * comparison. The second groups valid reads by a key of game, seed, date, time and players,
 * skipping a key whose files all sit in one identical group. Each group keeps its smallest walk
 * position, which sets the output order.
 */
#include "library/Duplicates.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <set>

#include "library/ReplayLibrary.h"

namespace vx {

namespace {

struct File {
    LibraryEntry entry;
    std::size_t order = 0;
};

// Reads both files in 64 KiB blocks; a block count that differs means the lengths differ. The loop
// ends on a short or empty read and answers true only when neither stream failed and both reached
// the end together.
bool sameBytes(const std::string& a, const std::string& b) {
    std::ifstream fa(a, std::ios::binary);
    std::ifstream fb(b, std::ios::binary);
    if (!fa || !fb) return false;
    char ba[65536];
    char bb[65536];
    for (;;) {
        fa.read(ba, sizeof ba);
        fb.read(bb, sizeof bb);
        const std::streamsize na = fa.gcount();
        if (na != fb.gcount()) return false;
        if (!std::equal(ba, ba + na, bb)) return false;
        if (na == 0 || !fa || !fb) return !fa.bad() && !fb.bad() && fa.eof() == fb.eof();
    }
}

// Separator control characters keep the fields apart, so "ab"+"c" and "a"+"bc" give different
// keys. A slot of kind 'X' adds only its kind.
std::string gameKey(const ReplayRead& r) {
    const ReplaySummary& s = r.summary;
    std::string key = std::to_string(s.Game) + '\x1f' + std::to_string(s.Seed) + '\x1f' + s.Date + '\x1f' + s.Time;
    for (const PlayerSlot& p : s.Players) {
        key += '\x1e';
        key += p.Kind;
        if (p.Kind == 'X') continue;
        key += p.Name + '\x1f' + p.Uid + '\x1f' + std::to_string(p.Team);
    }
    return key;
}

}  // namespace

const char* DuplicateKindText(DuplicateGroup::Kind kind) {
    return kind == DuplicateGroup::Kind::Identical ? "identical" : "same game";
}

std::size_t KeptFile(const DuplicateGroup& group) {
    std::size_t kept = 0;
    for (std::size_t i = 1; i < group.modifiedNs.size() && i < group.files.size(); ++i) {
        // Strict less-than keeps the earlier index on equal times, and the bound on both sizes
        // keeps the index inside both vectors.
        if (group.modifiedNs[i] < group.modifiedNs[kept]) kept = i;
    }
    return kept;
}

std::vector<DuplicateGroup> FindDuplicates(ReplayLibrary& library) {
    std::vector<File> files;
    library.forEachFile(true, [&](const LibraryEntry& e) { files.push_back({e, files.size()}); });

    struct Found {
        DuplicateGroup group;
        std::size_t first = 0;
    };
    std::vector<Found> found;
    // Which identical group a file is in.
    std::vector<int> identicalOf(files.size(), -1);

    std::map<std::uint64_t, std::vector<std::size_t>> bySize;
    for (const File& f : files) {
        // Empty files are never grouped as identical.
        if (f.entry.size > 0) bySize[f.entry.size].push_back(f.order);
    }
    int identicalCount = 0;
    for (const auto& [size, candidates] : bySize) {
        if (candidates.size() < 2) continue;
        std::map<std::uint64_t, std::vector<std::size_t>> byHash;
        for (std::size_t i : candidates) {
            // A file with no hash is left out of the identical pass.
            if (const auto h = library.fileHash(files[i].entry)) byHash[*h].push_back(i);
        }
        for (const auto& [hash, same] : byHash) {
            // Equal hashes are checked byte for byte: nothing is called a copy on a hash alone.
            std::vector<bool> taken(same.size(), false);
            // Each file not yet taken starts a group and takes every later file with equal bytes,
            // so two contents that share a hash make two groups.
            for (std::size_t a = 0; a < same.size(); ++a) {
                if (taken[a]) continue;
                std::vector<std::size_t> group{same[a]};
                for (std::size_t b = a + 1; b < same.size(); ++b) {
                    if (!taken[b] && sameBytes(files[same[a]].entry.path(), files[same[b]].entry.path())) {
                        taken[b] = true;
                        group.push_back(same[b]);
                    }
                }
                if (group.size() < 2) continue;
                // Sorted so that front() is the earliest file in the walk.
                std::sort(group.begin(), group.end());
                Found g;
                g.group.kind = DuplicateGroup::Kind::Identical;
                g.first = group.front();
                for (std::size_t i : group) {
                    g.group.files.push_back(files[i].entry.path());
                    g.group.modifiedNs.push_back(files[i].entry.mtimeNs);
                    identicalOf[i] = identicalCount;
                }
                ++identicalCount;
                found.push_back(std::move(g));
            }
        }
    }

    std::map<std::string, std::vector<std::size_t>> byGame;
    for (const File& f : files) {
        if (f.entry.read.valid()) byGame[gameKey(f.entry.read)].push_back(f.order);
    }
    for (const auto& [key, same] : byGame) {
        if (same.size() < 2) continue;
        // All copies of one file: said once, as identical.
        const int copies = identicalOf[same.front()];
        // Example: if A and B are identical and C is a changed copy of the same game, the pair is
        // reported as identical and all three as same game. A and B alone would be skipped here.
        if (copies >= 0 && std::all_of(same.begin(), same.end(), [&](std::size_t i) { return identicalOf[i] == copies; })) {
            continue;
        }
        Found g;
        g.group.kind = DuplicateGroup::Kind::SameGame;
        g.first = same.front();
        for (std::size_t i : same) {
            g.group.files.push_back(files[i].entry.path());
            g.group.modifiedNs.push_back(files[i].entry.mtimeNs);
        }
        found.push_back(std::move(g));
    }
    // Stable, so of two groups starting at one file, the identical one, found first, stays first.
    std::stable_sort(found.begin(), found.end(), [](const Found& a, const Found& b) { return a.first < b.first; });
    std::vector<DuplicateGroup> out;
    for (Found& f : found) out.push_back(std::move(f.group));
    return out;
}

}  // namespace vx
