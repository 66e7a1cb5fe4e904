/*
 * Turns the find criteria options of a parsed command line into a SearchCriteria for one game.
 * Each option is checked as it is read, and the first bad one ends parsing with an error text.
 * showUsage marks errors about the shape of the line, such as a modifier given without the option
 * it modifies.
 */
#include "cli/FindCriteriaArguments.h"

#include <algorithm>

#include "cli/CliArguments.h"
#include "core/Numbers.h"
#include "core/Text.h"
#include "replays/GameClass.h"

namespace vx {

namespace {
// The longest game type a --type value may have, counted in characters by text::charCount rather
// than in bytes.
constexpr std::size_t kGameTypeChars = 16;
}  // namespace

FindCriteriaArguments FindCriteriaArguments::Parse(const CliArguments& a, const GameClass& game, int gameIndex) {
    FindCriteriaArguments out;
    SearchCriteria& criteria = out.criteria;
    criteria.game = gameIndex;
    // Returns a copy of out with the error set, so each failing check can return at once.
    auto fail = [&out](std::string why, bool usage = false) {
        out.error = std::move(why);
        out.showUsage = usage;
        return out;
    };
    const auto factions = a.values("--faction");
    if (!factions.empty()) {
        SearchCriteria::Factions f;
        const std::vector<std::string> known = SearchableFactions(game);
        for (const std::string& name : factions) {
            // Matched without regard to case, but the catalogue's spelling is stored, e.g. "usa"
            // is kept as the known entry's spelling. A single unknown name fails the whole option.
            auto it = std::find_if(known.begin(), known.end(), [&](const std::string& k) { return text::iequals(k, name); });
            if (it == known.end()) return fail(game.Code + " has no faction '" + name + "'");
            f.checked.insert(*it);
        }
        f.restrict = a.has("--restrict");
        criteria.factions = f;
    } else if (a.has("--restrict")) {
        return fail("--restrict goes with --faction", true);
    }
    criteria.namePattern = a.value("--name");
    criteria.uidMask = a.value("--uid");
    if (const auto type = a.value("--type")) {
        if (text::charCount(*type) > kGameTypeChars) return fail("a game type has at most 16 characters");
        criteria.gameType = *type;
    }
    if (const auto rating = a.value("--rating")) {
        const auto n = numbers::parseInt(*rating);
        // Only 0 to 10 is allowed; --below is kept with the number.
        if (!n || *n < 0 || *n > 10) return fail("--rating takes 0 to 10, not '" + *rating + "'");
        criteria.rating = SearchCriteria::Rating{*n, a.has("--below")};
    } else if (a.has("--below")) {
        return fail("--below goes with --rating", true);
    }
    return out;
}

}  // namespace vx
