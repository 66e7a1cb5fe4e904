/*
 * Takes a program folder's database lock file for the program or for a command-line writer,
 * recording the owner as its name and process id. The first attempt never waits. A second, waiting
 * attempt is made only when no error occurred, the holder is not the program and a positive wait
 * was asked for. On failure it reports either why locking failed or which kind of writer holds the
 * lock.
 */
#include "databases/DatabaseWriterLock.h"

#include <unistd.h>

#include "settings/ProgramFiles.h"

namespace vx {

namespace {

constexpr const char* kProgram = "vantrix";
constexpr const char* kCommandLine = "vantrix-cli";

}  // namespace

DatabaseWriterLock::Outcome DatabaseWriterLock::take(const std::filesystem::path& programFolder, Writer writer,
                                                     int waitMs) {
    Outcome out;
    const std::string me = writer == Writer::Program ? kProgram : kCommandLine;
    const std::filesystem::path file = programFolder / files::kDatabaseLock;
    const std::string owner = me + " " + std::to_string(::getpid());
    platform::FileLock::Attempt a = platform::FileLock::take(file, owner, 0);
    // The program holds the folder until it ends: no use waiting for it.
    const bool program = a.holder.rfind(std::string(kProgram) + " ", 0) == 0;
    if (!a.lock && a.error.empty() && !program && waitMs > 0) a = platform::FileLock::take(file, owner, waitMs);
    if (a.lock) {
        out.lock = std::move(a.lock);
        return out;
    }
    if (!a.error.empty()) {
        out.message = "The player databases of " + programFolder.string() + " cannot be locked: " + a.error;
        return out;
    }
    // Any holder whose text does not start with the program name and a space counts as a
    // command-line writer, an empty holder included.
    out.heldByProgram = a.holder.rfind(std::string(kProgram) + " ", 0) == 0;
    out.heldByCommandLine = !out.heldByProgram;
    if (out.heldByProgram) {
        out.message = "Vantrix is running with this program folder: " + programFolder.string();
    } else {
        out.message = "Another program is writing the player databases of this program folder: " +
                      programFolder.string() + " (try again when it has finished)";
    }
    return out;
}

}  // namespace vx
