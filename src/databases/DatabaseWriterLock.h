#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/FileLock.h"

namespace vx {

// One writer at a time for a program folder's player databases. The program
// holds the lock from before its databases load until it has saved them at
// the end; a command-line writer holds it for one command. Whoever finds it
// taken learns by whom, so that nothing is reported as saved that another
// writer would overwrite.
class DatabaseWriterLock final {
public:
    enum class Writer { Program, CommandLine };
    struct Outcome {
        std::unique_ptr<platform::FileLock> lock;  // set when taken
        bool heldByProgram = false;                // the program holds it
        bool heldByCommandLine = false;            // a command-line writer holds it
        std::string message;                       // why it was not taken
    };
    // Takes the lock of programFolder for writer, trying for waitMs (the
    // program passes 0 and tries again later; it never waits).
    static Outcome take(const std::filesystem::path& programFolder, Writer writer, int waitMs);
};

}  // namespace vx
