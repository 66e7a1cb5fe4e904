/*
 * Moves, copies or trashes a list of files. A name clash is settled through a callback that can
 * replace, skip or cancel, and a progress callback after each file can stop the run. Run records
 * each file either as done, with its old and new path, or as a failure with a reason; skipped
 * files land in neither list. RenameEqualsSigns separately swaps '=' for '-' in a file's name.
 */
#include "search/FileWork.h"

#include <algorithm>

#include "platform/FileMove.h"
#include "platform/SamePath.h"
#include "platform/Trash.h"

namespace vx {

namespace fs = std::filesystem;

fs::path FileWork::RenameEqualsSigns(const fs::path& file) {
    std::string name = file.filename().string();
    // A name without '=' is returned unchanged.
    if (name.find('=') == std::string::npos) return file;
    std::replace(name.begin(), name.end(), '=', '-');
    const fs::path renamed = file.parent_path() / name;
    // "a=b.rep" becomes "a-b.rep"; the move never replaces a file, and the original path comes
    // back when the move fails.
    return platform::MoveFileNoReplace(file, renamed) ? renamed : file;
}

namespace {

// Replaces the destination the user agreed to give up.
std::string replaceWith(FileWork::Kind kind, const fs::path& from, const fs::path& to) {
    std::error_code ec;
    if (kind == FileWork::Kind::Move) {
        fs::rename(from, to, ec);
        if (!ec) return {};
        // Only a cross-device move falls through to copying; any other rename error is reported.
        if (ec != std::errc::cross_device_link) return ec.message();
        ec.clear();
    }
    // The temporary copy sits beside the destination, so the final rename stays in one folder:
    // "x.rep" is first written as ".~x.rep.part".
    const fs::path part = to.parent_path() / (".~" + to.filename().string() + ".part");
    // A part file left over from an earlier run is overwritten.
    if (!fs::copy_file(from, part, fs::copy_options::overwrite_existing, ec)) return ec.message();
    fs::rename(part, to, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return ec.message();
    }
    // After a cross-device copy, the move removes the source; a false return with no error reports
    // "not removed".
    if (kind == FileWork::Kind::Move && !fs::remove(from, ec)) return ec ? ec.message() : "not removed";
    return {};
}

}  // namespace

FileWork::Outcome FileWork::Run(Kind kind, const std::vector<fs::path>& files, const fs::path& target,
                                platform::Trash* trash, const AskClash& ask, const Progress& progress) {
    Outcome out;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& file = files[i];
        std::error_code ec;
        // A missing file is recorded as a failure, and the remaining files still go ahead.
        if (!fs::exists(file, ec)) {
            out.failures.push_back({file, "no such file"});
        } else if (kind == Kind::Trash) {
            // Success leaves the file's own path as both halves of the done pair.
            const std::string reason = trash == nullptr ? "no trash" : trash->moveToTrash(file);
            if (reason.empty()) {
                out.done.emplace_back(file, file);
            } else {
                out.failures.push_back({file, reason});
            }
        } else {
            const fs::path to = target / file.filename();
            if (platform::SamePath(file, to)) {
                out.failures.push_back({file, "it is already in that folder"});
            } else {
                // The no-replace move returns only a bool, so any failure is read as "exists" and
                // checked against the destination below.
                std::string reason = kind == Kind::Move ? (platform::MoveFileNoReplace(file, to) ? "" : "exists")
                                                        : platform::CopyFileNoReplace(file, to);
                // "exists" with no file at the destination means the move failed for another
                // reason.
                if (reason == "exists" && fs::exists(to, ec)) {
                    // Without a callback, clashes are skipped.
                    const Clash answer = ask ? ask(to) : Clash::Skip;
                    if (answer == Clash::Cancel) {
                        out.cancelled = true;
                        // Cancel returns at once; the files already done stay done.
                        return out;
                    }
                    reason = answer == Clash::Replace ? replaceWith(kind, file, to) : "skipped";
                } else if (reason == "exists") {
                    reason = "cannot move it there";
                }
                if (reason.empty()) {
                    out.done.emplace_back(file, to);
                } else if (reason != "skipped") {
                    out.failures.push_back({file, reason});
                }
            }
        }
        // Progress is reported after each file; a false answer after the last of 3 files stops the
        // run with cancelled left false.
        if (progress && !progress(i + 1, files.size())) {
            out.cancelled = i + 1 < files.size();
            return out;
        }
    }
    return out;
}

}  // namespace vx
