#pragma once

// One fuzz input as what a client of the command server sends: the first
// byte picks the size of the pieces the socket delivers, the rest are the
// bytes. Every request line is answered through the command language's
// parser. Shared by the libFuzzer target and the test that replays saved
// inputs. Returns false when a line above the cap is taken, something is
// taken after an over-long line, or an answer is not exactly one line.
#include <cstdint>
#include <string>
#include <string_view>

#include "association/ProgramCommand.h"
#include "platform/CommandFraming.h"

namespace vx::fuzz {

inline bool readCommandInput(const std::string& input) {
    if (input.empty()) return true;
    const std::size_t piece = 1 + static_cast<unsigned char>(input[0]) * 37u;
    std::string_view bytes = std::string_view(input).substr(1);
    platform::CommandLineFramer framer;
    bool tooLong = false;
    auto handle = [](const std::string& text, bool whole) -> std::string {
        const ProgramCommand c = ProgramCommand::Parse(text, whole);
        if (c.kind == ProgramCommand::Kind::None) return "ignored " + c.ignoredBecause;
        // A whole command keeps its argument exactly as sent.
        if (whole && c.kind != ProgramCommand::Kind::Kovt && text.find(c.argument) == std::string::npos) return "bad";
        return "accepted";
    };
    while (!bytes.empty()) {
        const std::string_view chunk = bytes.substr(0, piece);
        bytes.remove_prefix(chunk.size());
        for (const platform::CommandLineFramer::Piece& p : framer.feed(chunk)) {
            if (tooLong) return false;
            if (p.kind == platform::CommandLineFramer::Piece::Kind::TooLong) {
                tooLong = true;
                continue;
            }
            if (p.line.size() > platform::CommandLineFramer::kMaxLine) return false;
            const std::string answer = platform::AnswerCommandRequest(p.line, nullptr, handle);
            if (answer.empty() || answer == "bad" || answer.find_first_of("\r\n") != std::string::npos) return false;
        }
    }
    return !tooLong || framer.closed();
}

}  // namespace vx::fuzz
