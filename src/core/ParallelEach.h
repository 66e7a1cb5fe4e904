#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <stop_token>
#include <thread>
#include <vector>

namespace vx {

// Calls each(i) for every i below count on up to `threads` threads (the
// calling one among them), each taking the next number when it is free, and
// returns when all are done. A stop request ends it early: numbers not yet
// taken are left out. each must only touch what belongs to its number.
template <typename Each>
void ParallelEach(std::size_t count, unsigned threads, std::stop_token stop, Each each) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (;;) {
            if (stop.stop_requested()) return;
            const std::size_t i = next.fetch_add(1);
            if (i >= count) return;
            each(i);
        }
    };
    const std::size_t helpers = std::min<std::size_t>(std::max(threads, 1u), count);
    std::vector<std::jthread> pool;
    for (std::size_t t = 1; t < helpers; ++t) pool.emplace_back(work);
    work();
}

// Threads for work that reads files and parses them: the cores, at most four.
inline unsigned ReadingThreads() {
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

}  // namespace vx
