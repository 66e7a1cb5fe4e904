#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vx {

// The options a command takes: switches without a value and options with one
// ("--home DIR" or "--home=DIR").
struct CliOptionSet {
    std::set<std::string> flags;
    std::set<std::string> valued;
};

// A command line taken apart: switches seen, option values (each in the order
// given; the last one counts where one is expected), and the other arguments.
// "--" ends the options; a lone "-" is an argument.
class CliArguments final {
public:
    static CliArguments parse(const std::vector<std::string>& args, const CliOptionSet& options);

    // Empty when the line fits the accepted options, else what is wrong with it, in words.
    const std::string& error() const { return m_error; }
    // The argument the error is about.
    const std::string& badArgument() const { return m_badArgument; }

    bool has(const std::string& flag) const { return m_flags.count(flag) != 0; }
    std::optional<std::string> value(const std::string& option) const;
    std::vector<std::string> values(const std::string& option) const;
    const std::vector<std::string>& positional() const { return m_positional; }

private:
    std::set<std::string> m_flags;
    std::map<std::string, std::vector<std::string>> m_values;
    std::vector<std::string> m_positional;
    std::string m_error;
    std::string m_badArgument;
};

}  // namespace vx
