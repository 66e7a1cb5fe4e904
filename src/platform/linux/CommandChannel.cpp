/*
 * Client side of a one-line command protocol over a Unix socket. A command is percent-encoded into
 * a single line prefixed "one " or "cmd " and sent to the socket whose path CommandSocketPath
 * works out. The first line the other side writes back is returned as the answer.
 * EncodeCommandLine and DecodeCommandLine undo each other, so any bytes, spaces and newlines
 * included, travel as one line.
 */
#include "platform/CommandChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace vx::platform {

namespace fs = std::filesystem;

std::string EncodeCommandLine(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Spaces, control bytes, bytes above 0x7E and the percent sign itself become %XX, so the
        // line holds no space or newline: "a b%" becomes "a%20b%25".
        if (c < 0x21 || c > 0x7E || c == '%') {
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

std::optional<std::string> DecodeCommandLine(const std::string& line) {
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '%') {
            out.push_back(line[i]);
            continue;
        }
        // A "%" needs two more characters after it; "ab%4" ends too early and the whole line is
        // refused.
        if (i + 2 >= line.size()) return std::nullopt;
        unsigned value = 0;
        for (int k = 1; k <= 2; ++k) {
            const char h = line[i + static_cast<std::size_t>(k)];
            value <<= 4;
            if (h >= '0' && h <= '9') {
                value |= static_cast<unsigned>(h - '0');
            } else if (h >= 'A' && h <= 'F') {
                value |= static_cast<unsigned>(h - 'A' + 10);
            } else if (h >= 'a' && h <= 'f') {
                value |= static_cast<unsigned>(h - 'a' + 10);
            } else {
                return std::nullopt;
            }
        }
        out.push_back(static_cast<char>(value));
        i += 2;
    }
    return out;
}

std::optional<std::string> CommandSocketPath(const std::function<std::optional<std::string>(const std::string&)>& env,
                                             std::string* reason) {
    // The runtime folder is used only when it is an absolute path; an empty or relative value
    // falls through to a private folder.
    if (const auto runtime = env("XDG_RUNTIME_DIR"); runtime && !runtime->empty() && runtime->front() == '/') {
        return (fs::path(*runtime) / "Vantrix.socket").string();
    }
    // No runtime folder: one of our own, that nobody else may own or enter.
    const fs::path dir = fs::path(env("TMPDIR").value_or("/tmp")) / ("vantrix-" + std::to_string(::getuid()));
    ::mkdir(dir.c_str(), 0700);
    struct stat st {};
    // The mkdir result is not checked because the folder may already exist. lstat does not follow
    // links, so a link, or a folder that another user made under this name, is refused.
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
        if (reason != nullptr) *reason = dir.string() + " is not a folder of this user";
        return std::nullopt;
    }
    // Any group or other permission bit is taken away before the socket path inside is handed out.
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) {
        if (reason != nullptr) *reason = dir.string() + " cannot be made private";
        return std::nullopt;
    }
    return (dir / "Vantrix.socket").string();
}

std::string CommandRequestLine(const std::string& text, CommandForm form) {
    return (form == CommandForm::Whole ? "one " : "cmd ") + EncodeCommandLine(text) + "\n";
}

std::optional<std::string> SendProgramCommand(const std::string& socketPath, const std::string& text, CommandForm form,
                                              int timeoutMs) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // nullopt means no program could be reached; once connected, failures come back as an "error
    // ..." answer instead.
    if (fd < 0) return std::nullopt;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // sun_path must also hold the terminating zero, so a path of its full size is refused.
    if (socketPath.size() >= sizeof addr.sun_path) {
        ::close(fd);
        return std::nullopt;
    }
    std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.size() + 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    const std::string line = CommandRequestLine(text, form);
    std::size_t sent = 0;
    while (sent < line.size()) {
        // MSG_NOSIGNAL makes a closed peer give an error instead of raising SIGPIPE in this
        // process.
        const ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            ::close(fd);
            return std::string("error the program did not take the command");
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    char buf[256];
    pollfd p{fd, POLLIN, 0};
    // Reads until a newline arrives, the peer closes, or timeoutMs passes with nothing to read;
    // the wait starts over after each chunk.
    while (answer.find('\n') == std::string::npos && ::poll(&p, 1, timeoutMs) > 0) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        answer.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    const std::size_t end = answer.find('\n');
    if (end == std::string::npos) return std::string("error no answer from the program");
    return answer.substr(0, end);
}

}  // namespace vx::platform
