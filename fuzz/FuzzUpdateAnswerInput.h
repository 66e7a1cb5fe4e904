#pragma once

// One fuzz input read as the update site's answer. Shared by the libFuzzer
// target and the test that replays saved inputs. Returns false when the
// answer was taken in a way the updater must never act on: more files than
// the cap, files listed although nothing is offered, a file name that is
// empty, repeated, holds a NUL or a "/" without the row being refused.
#include <set>
#include <string>

#include "updater/UpdateAnswer.h"

namespace vx::fuzz {

inline bool readUpdateAnswerInput(const std::string& bytes) {
    const UpdateAnswer a = ParseUpdateAnswer(bytes);
    if (a.files.size() > static_cast<std::size_t>(UpdateAnswer::kMaxFiles)) return false;
    if (!a.doUpdate && !a.files.empty()) return false;
    std::set<std::string> names;
    for (const UpdateFile& f : a.files) {
        if (!f.refusal.empty()) {
            if (!f.fileName.empty()) return false;
            continue;
        }
        if (f.fileName.empty() || f.fileName == "." || f.fileName == "..") return false;
        if (f.fileName.find('\0') != std::string::npos || f.fileName.find('/') != std::string::npos) return false;
        if (!names.insert(f.fileName).second) return false;
    }
    return true;
}

}  // namespace vx::fuzz
