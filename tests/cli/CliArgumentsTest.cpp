/*
 * Checks how CliArguments::parse splits a command line, given switches that take no value and
 * options that take one. A value can follow its option as the next word or come after "=". "--"
 * ends option parsing, and a lone "-" stays positional. Each case checks the error text, or when
 * there is none, the positional arguments left.
 */
#include "cli/CliArguments.h"

#include <gtest/gtest.h>

namespace vx {
namespace {

TEST(CliArguments, SwitchesValuesAndArguments) {
    const CliOptionSet options{{"--json", "--restrict"}, {"--home", "--faction"}};
    struct Case {
        std::vector<std::string> args;
        std::string error;
        std::vector<std::string> positional;
    };
    const Case cases[] = {
        {{"--json", "a.rep", "--home", "/h", "b.rep"}, "", {"a.rep", "b.rep"}},
        {{"--home=/h", "-", "--", "--json"}, "", {"-", "--json"}},
        {{"--faction", "USA", "--faction=GLA"}, "", {}},
        {{"--home"}, "--home needs a value", {}},
        {{"--nope"}, "unknown option '--nope'", {}},
        {{"-x"}, "unknown option '-x'", {}},
        {{"--json=1"}, "unknown option '--json=1'", {}},
    };
    for (const auto& c : cases) {
        const CliArguments a = CliArguments::parse(c.args, options);
        EXPECT_EQ(a.error(), c.error) << c.args.front();
        if (c.error.empty()) {
            EXPECT_EQ(a.positional(), c.positional) << c.args.front();
        }
    }
    // values keeps every given value of a repeated option in order; value returns only the last.
    const CliArguments a = CliArguments::parse({"--faction", "USA", "--faction=GLA", "--home", "x", "--home", "y"}, options);
    EXPECT_EQ(a.values("--faction"), (std::vector<std::string>{"USA", "GLA"}));
    EXPECT_EQ(a.value("--home"), "y");
    EXPECT_FALSE(a.has("--json"));
    EXPECT_EQ(a.value("--missing"), std::nullopt);
}

}  // namespace
}  // namespace vx
