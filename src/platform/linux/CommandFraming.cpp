/*
 * Server side of the command-line protocol: CommandLineFramer cuts a byte stream into trimmed
 * lines across any number of feed calls, and AnswerCommandRequest turns one such line into a
 * single answer line.
 */
#include "platform/CommandFraming.h"

#include "core/Text.h"
#include "platform/CommandChannel.h"

namespace vx::platform {

std::vector<CommandLineFramer::Piece> CommandLineFramer::feed(std::string_view bytes) {
    std::vector<Piece> out;
    while (!m_closed && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::size_t take = end == std::string_view::npos ? bytes.size() : end;
        // A line longer than kMaxLine, counted across feeds until its newline, closes the framer
        // for good; every later feed returns nothing.
        if (m_pending.size() + take > kMaxLine) {
            m_pending.clear();
            m_closed = true;
            out.push_back({Piece::Kind::TooLong, {}});
            break;
        }
        m_pending.append(bytes.substr(0, take));
        // A partial line waits in m_pending for the next feed.
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
        out.push_back({Piece::Kind::Line, text::trim(m_pending)});
        m_pending.clear();
    }
    return out;
}

std::string AnswerCommandRequest(const std::string& line, const std::function<void()>& raise,
                                 const std::function<std::string(const std::string&, bool whole)>& handle) {
    if (line == "raise") {
        if (raise) raise();
        return "accepted";
    }
    const bool typed = line.rfind("cmd ", 0) == 0;
    const bool whole = line.rfind("one ", 0) == 0;
    if (!typed && !whole) return "error unknown request";
    // Both prefixes are four characters long, so the encoded command starts right after them.
    const auto command = DecodeCommandLine(line.substr(4));
    if (!command) return "error bad encoding";
    std::string answer = handle ? handle(*command, whole) : std::string("ignored nothing takes commands yet");
    // An answer is one line, whatever the command held.
    for (char& c : answer) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return answer;
}

}  // namespace vx::platform
