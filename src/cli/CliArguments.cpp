/*
 * Splits a command line in one pass from left to right. Arguments that do not start with '-', and
 * a lone '-', are positional. Known flags are recorded, and valued options take the text after '='
 * or the next argument. Parsing stops at the first error and keeps what was parsed so far,
 * together with the message and the offending argument.
 */
#include "cli/CliArguments.h"

namespace vx {

CliArguments CliArguments::parse(const std::vector<std::string>& args, const CliOptionSet& options) {
    CliArguments a;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& s = args[i];
        // Once '--' has been seen, everything after it is positional, even text such as --json.
        if (optionsEnded || s.size() < 2 || s[0] != '-') {
            a.m_positional.push_back(s);
            continue;
        }
        if (s == "--") {
            optionsEnded = true;
            continue;
        }
        const std::size_t eq = s.find('=');
        const std::string name = s.substr(0, eq);
        // Flags only match without '=', so '--json=1' is an unknown option, while '--home=' stores
        // an empty value.
        if (options.valued.count(name) != 0) {
            if (eq != std::string::npos) {
                a.m_values[name].push_back(s.substr(eq + 1));
            } else if (i + 1 < args.size()) {
                // The next argument is taken even when it starts with '-', so '--home --json' sets
                // home to "--json".
                a.m_values[name].push_back(args[++i]);
            } else {
                a.m_error = name + " needs a value";
                a.m_badArgument = s;
                return a;
            }
        } else if (eq == std::string::npos && options.flags.count(s) != 0) {
            a.m_flags.insert(s);
        } else {
            a.m_error = "unknown option '" + s + "'";
            a.m_badArgument = s;
            return a;
        }
    }
    return a;
}

std::optional<std::string> CliArguments::value(const std::string& option) const {
    const auto it = m_values.find(option);
    if (it == m_values.end() || it->second.empty()) return std::nullopt;
    // The last value given wins: '--home a --home b' gives "b".
    return it->second.back();
}

std::vector<std::string> CliArguments::values(const std::string& option) const {
    const auto it = m_values.find(option);
    return it == m_values.end() ? std::vector<std::string>{} : it->second;
}

}  // namespace vx
