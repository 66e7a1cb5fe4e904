#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vx {

class ReplayLibrary;

// Files of the library that hold the same game more than once.
struct DuplicateGroup {
    enum class Kind {
        SameGame,   // one game saved by several players, or copied and changed
        Identical,  // the same bytes
    };
    Kind kind = Kind::SameGame;
    std::vector<std::string> files;  // in walk order (the library's folders in order)
    std::vector<std::int64_t> modifiedNs;  // each file's modification time
};

// The file of a group to keep when the others go: the oldest, and of files
// as old the first in walk order (so the one in the first library folder).
std::size_t KeptFile(const DuplicateGroup& group);

// "same game" or "identical".
const char* DuplicateKindText(DuplicateGroup::Kind kind);

// The groups in the order of their first file's place in the walk:
// byte-identical files (only files of equal size are hashed, and equal
// hashes are compared byte for byte), and replays of one game (same game,
// seed, date, time and players) unless they are all copies of one another.
std::vector<DuplicateGroup> FindDuplicates(ReplayLibrary& library);

}  // namespace vx
