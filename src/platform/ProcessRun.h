#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace vx::platform {

// How a program that was run to its end ended.
struct ProcessResult {
    bool started = false;
    int exitCode = -1;  // when it exited
    int signal = 0;     // when a signal ended it (-1: it crashed, the signal unknown)
    std::string error;  // why it did not start

    bool succeeded() const { return started && signal == 0 && exitCode == 0; }
};

// Runs a program (looked up on PATH when the name has no "/") with the
// arguments in a working folder and waits until it ends.
ProcessResult RunAndWait(const std::string& program, const std::vector<std::string>& args,
                         const std::filesystem::path& workingFolder);

}  // namespace vx::platform
