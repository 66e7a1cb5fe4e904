#pragma once

#include <string>

#include "search/SearchCriteria.h"

namespace vx {

class CliArguments;
struct GameClass;

// The search criteria of a command line, spelt as "vantrix-cli find" spells
// them: --faction NAME (repeatable) [--restrict], --name PATTERN, --uid MASK,
// --rating N [--below], --type TEXT.
struct FindCriteriaArguments {
    SearchCriteria criteria;
    std::string error;  // what is wrong, in words; empty when nothing is
    bool showUsage = false;  // the error is about the shape of the line

    static FindCriteriaArguments Parse(const CliArguments& a, const GameClass& game, int gameIndex);
};

}  // namespace vx
