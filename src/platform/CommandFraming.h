#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::platform {

// What a client of the command server sends, cut into request lines. A line
// ends at LF; one longer than the cap is refused whole, and the conversation
// ends there (nothing after it is taken). No Qt: the server feeds it what its
// socket reads.
class CommandLineFramer final {
public:
    static constexpr std::size_t kMaxLine = 64 * 1024;

    struct Piece {
        enum class Kind { Line, TooLong } kind = Kind::Line;
        std::string line;  // without its LF and surrounding blanks
    };
    // The lines completed by these bytes, in order; after a TooLong piece
    // the framer is closed and takes nothing more.
    std::vector<Piece> feed(std::string_view bytes);
    bool closed() const { return m_closed; }

private:
    std::string m_pending;
    bool m_closed = false;
};

// The answer to one request line: "raise" (come to the front), "cmd TEXT" (a
// command as typed) or "one TEXT" (a whole command for one file), the text
// percent-encoded. handle decides on a decoded command (whole or not).
std::string AnswerCommandRequest(const std::string& line, const std::function<void()>& raise,
                                 const std::function<std::string(const std::string&, bool whole)>& handle);

}  // namespace vx::platform
