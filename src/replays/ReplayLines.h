#pragma once

#include <cstdint>
#include <string>

#include "replays/ReplayInput.h"

namespace vx {

// Lines of a replay file's text header, read on demand. In the plain form a
// line ends at LF (a CR before it is dropped) as text files are read; in the
// UTF-16-path form the whole file is read at the first request and lines end
// at CR LF only. An exhausted source gives empty lines.
class ReplayLines final {
public:
    explicit ReplayLines(ReplayInput& input) : m_input(input) {}

    // The next line; "" once the file is exhausted.
    std::string next();
    // Whether every byte has been handed out.
    bool exhausted();

private:
    bool fill();

    ReplayInput& m_input;
    std::string m_buffer;
    std::size_t m_pos = 0;
    std::uint64_t m_offset = 0;
    bool m_eof = false;
    bool m_loadedWhole = false;
};

}  // namespace vx
