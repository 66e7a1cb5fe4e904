/*
 * Lists replay files below a folder with POSIX directory calls. listFolder reads one folder, keeps
 * sub-folders and files whose names end in a wanted extension, and sorts both with FileListLess.
 * WalkReplayFolder drives it from an explicit stack so that a folder's sub-trees come before its
 * own files. WalkReplayFolderStates walks the same tree unsorted and records each file's device,
 * inode, size and modification time. In both walks only a failure of the starting folder is an
 * error; a later unreadable folder becomes a warning and the walk goes on.
 */
#include "search/FolderWalk.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/Text.h"

namespace vx {

namespace fs = std::filesystem;

// Scans both names side by side. A digit in each at the same place starts a numeric run; anything
// else is compared one lower-cased byte at a time.
bool FileListLess(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (std::isdigit(ca) && std::isdigit(cb)) {
            std::size_t ei = i;
            std::size_t ej = j;
            while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
            while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
            std::size_t si = i;
            std::size_t sj = j;
            while (si + 1 < ei && a[si] == '0') ++si;
            while (sj + 1 < ej && b[sj] == '0') ++sj;
            // Fewer significant digits means a smaller number. For "replay2" against "replay10",
            // "2" meets "10": lengths 1 and 2, so "replay2" comes first. Nothing is parsed, so
            // runs of any length cannot overflow.
            if (ei - si != ej - sj) return ei - si < ej - sj;
            const int cmp = a.compare(si, ei - si, b, sj, ej - sj);
            if (cmp != 0) return cmp < 0;
            i = ei;
            j = ej;
            continue;
        }
        const char la = text::asciiLower(static_cast<char>(ca));
        const char lb = text::asciiLower(static_cast<char>(cb));
        if (la != lb) return static_cast<unsigned char>(la) < static_cast<unsigned char>(lb);
        ++i;
        ++j;
    }
    // When one name runs out, the one with fewer characters left sorts first ("ab" before "abc").
    // When both end together, byte order breaks the tie: "a007" and "a7" are equal so far, and
    // "a007" comes first because '0' is below '7'.
    if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
    return a < b;
}

namespace {

struct Listing {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};

// The name must be longer than the extension, so a name that is only the extension does not count;
// the ending is compared case-blind.
bool hasExtension(const std::string& name, const std::string& extension) {
    return name.size() > extension.size() &&
           text::iequals(std::string_view(name).substr(name.size() - extension.size()), extension);
}

bool hasAnyExtension(const std::string& name, const std::vector<std::string>& extensions) {
    return std::any_of(extensions.begin(), extensions.end(),
                       [&name](const std::string& e) { return hasExtension(name, e); });
}

// One folder's entries, sorted; false when it cannot be read. The kind of an
// entry comes with the listing where the file system gives it, so most
// entries cost no extra look.
bool listFolder(const fs::path& folder, const std::vector<std::string>& extensions, bool subfolders, Listing& out,
                std::string& reason) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        reason = std::strerror(errno);
        return false;
    }
    // fstatat uses this descriptor to look entries up relative to the folder without building full
    // paths.
    const int dirFd = ::dirfd(dir);
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name(e->d_name);
        if (name == "." || name == "..") continue;
        unsigned char type = e->d_type;
        const bool wanted = hasAnyExtension(std::string(name), extensions);
        // d_type comes free with the listing. A stat is made only when the kind is unknown, or for
        // a link with a wanted extension, to learn what it points to.
        if (type == DT_UNKNOWN || (type == DT_LNK && wanted)) {
            struct stat st {};
            // A link to a replay is a replay; links to folders are not followed.
            const int flags = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
            // An entry that cannot be looked at, such as a dangling link or a file removed
            // meanwhile, is passed over without a warning.
            if (::fstatat(dirFd, e->d_name, &st, flags) != 0) continue;
            // A followed link to a folder stays DT_LNK, so it is never descended into; an unknown
            // entry that is itself a link also ends as DT_LNK and is not listed.
            type = S_ISDIR(st.st_mode) ? (type == DT_LNK ? DT_LNK : DT_DIR) : S_ISREG(st.st_mode) ? DT_REG
                                                                          : S_ISLNK(st.st_mode) ? DT_LNK
                                                                                                 : DT_UNKNOWN;
        }
        if (type == DT_DIR) {
            if (subfolders) out.folders.emplace_back(name);
        } else if (type == DT_REG && wanted) {
            out.files.emplace_back(name);
        }
    }
    ::closedir(dir);
    // This sort sets both the order of the files in the result and the order in which sub-folders
    // are visited.
    std::sort(out.folders.begin(), out.folders.end(), FileListLess);
    std::sort(out.files.begin(), out.files.end(), FileListLess);
    return true;
}

}  // namespace

FolderWalkResult WalkReplayFolder(const fs::path& folder, const std::string& extension, bool subfolders,
                                  std::stop_token stop) {
    return WalkReplayFolder(folder, std::vector<std::string>{extension}, subfolders, stop);
}

FolderWalkResult WalkReplayFolder(const fs::path& folder, const std::vector<std::string>& extensions, bool subfolders,
                                  std::stop_token stop) {
    FolderWalkResult result;
    // A frame either still has to be listed, or (filesOnly) carries a listed folder's sorted file
    // names. Those names are emitted once every sub-folder pushed after the frame has been walked.
    struct Frame {
        fs::path folder;
        bool filesOnly = false;
        std::vector<std::string> files;
    };
    std::vector<Frame> stack;
    stack.push_back({folder, false, {}});
    // Stays true until the first successful listing, so only the starting folder's failure ends
    // the walk with an error.
    bool root = true;
    while (!stack.empty()) {
        // The stop is checked once per frame, so a folder being listed is finished before the stop
        // takes effect.
        if (stop.stop_requested()) {
            result.stopped = true;
            return result;
        }
        Frame frame = std::move(stack.back());
        stack.pop_back();
        if (frame.filesOnly) {
            for (const std::string& name : frame.files) result.files.push_back(frame.folder / name);
            continue;
        }
        Listing listing;
        std::string reason;
        if (!listFolder(frame.folder, extensions, subfolders, listing, reason)) {
            if (root) {
                result.error = reason;
                return result;
            }
            result.warnings.push_back(frame.folder.string() + ": " + reason);
            continue;
        }
        root = false;
        // Sub-folders first, depth first and in order; the folder's own files last.
        stack.push_back({frame.folder, true, std::move(listing.files)});
        // Pushed in reverse so the first sub-folder in sort order pops first; the files frame
        // pushed before them pops after all their sub-trees. Example: folder A with sub-folders B
        // and C and file x yields everything under B, then under C, then A/x.
        for (auto it = listing.folders.rbegin(); it != listing.folders.rend(); ++it) {
            stack.push_back({frame.folder / *it, false, {}});
        }
    }
    return result;
}

FolderStatesResult WalkReplayFolderStates(const fs::path& folder, const std::vector<std::string>& extensions,
                                          std::stop_token stop) {
    FolderStatesResult result;
    // Folders still to list: the path (for opening and messages) and the relative prefix.
    std::vector<std::pair<std::string, std::string>> stack{{folder.native(), std::string()}};
    bool root = true;
    // Reused for each entry so its buffer is not reallocated every time.
    std::string name;
    while (!stack.empty()) {
        if (stop.stop_requested()) {
            result.stopped = true;
            return result;
        }
        const auto [path, prefix] = std::move(stack.back());
        stack.pop_back();
        DIR* dir = ::opendir(path.c_str());
        if (dir == nullptr) {
            const std::string reason = std::strerror(errno);
            if (root) {
                result.error = reason;
                return result;
            }
            result.warnings.push_back(path + ": " + reason);
            continue;
        }
        root = false;
        const int dirFd = ::dirfd(dir);
        while (const dirent* e = ::readdir(dir)) {
            name.assign(e->d_name);
            if (name == "." || name == "..") continue;
            unsigned char type = e->d_type;
            const bool wanted = hasAnyExtension(name, extensions);
            struct stat st {};
            bool statted = false;
            // As in listFolder: a stat only for an unknown kind or for a link with a wanted
            // extension.
            if (type == DT_UNKNOWN || (type == DT_LNK && wanted)) {
                // A link to a replay is a replay; links to folders are not followed.
                const int flags = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
                if (::fstatat(dirFd, e->d_name, &st, flags) != 0) continue;
                statted = true;
                type = S_ISDIR(st.st_mode) ? (type == DT_LNK ? DT_LNK : DT_DIR) : S_ISREG(st.st_mode) ? DT_REG
                                                                          : S_ISLNK(st.st_mode) ? DT_LNK
                                                                                                 : DT_UNKNOWN;
            }
            if (type == DT_DIR) {
                // Paths are joined as strings, with no '/' added when the path is empty or already
                // ends in one. The prefix always ends in '/', so a file two levels down gets
                // "sub/deeper/name".
                stack.emplace_back(path + (path.empty() || path.back() == '/' ? "" : "/") + name, prefix + name + "/");
                continue;
            }
            if (type != DT_REG || !wanted) continue;
            // The file's state; a link's is the state of what it points to.
            if (!statted || (e->d_type == DT_UNKNOWN && S_ISLNK(st.st_mode))) {
                // An entry whose kind came from d_type has not been looked at yet; this stat
                // follows links, so a link's recorded state is its target's.
                if (::fstatat(dirFd, e->d_name, &st, 0) != 0) continue;
            }
            if (!S_ISREG(st.st_mode)) continue;
            // mtimeNs is seconds times 10^9 plus nanoseconds: 2 s and 500 ns give 2000000500.
            result.files.push_back({prefix + name, static_cast<std::int64_t>(st.st_dev),
                                    static_cast<std::int64_t>(st.st_ino), static_cast<std::int64_t>(st.st_size),
                                    static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec});
        }
        ::closedir(dir);
    }
    return result;
}

}  // namespace vx
