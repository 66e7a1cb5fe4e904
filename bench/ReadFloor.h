#pragma once

// The floor under a reader's figure: the system calls reading a replay
// cannot avoid. Open without blocking, ask the kind and size, read the head,
// read the last bytes (rating marker and C&C3 footer), close.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace vx::bench {

inline void ReadHeadsAndTails(const std::vector<std::string>& paths) {
    char head[1600];
    char tail[32];
    for (const auto& p : paths) {
        const int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        struct stat st {};
        ::fstat(fd, &st);
        benchmark::DoNotOptimize(::pread(fd, head, sizeof head, 0));
        benchmark::DoNotOptimize(::pread(fd, tail, sizeof tail, st.st_size - 32));
        ::close(fd);
    }
}

}  // namespace vx::bench
