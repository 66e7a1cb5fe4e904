#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "library/LibraryQuery.h"

namespace vx {

class GameCatalogue;

// A library search written as the command line writes it ("--game ZH
// --player a* --after 2024-01-01 ..."), as saved searches keep it.
std::vector<std::string> QueryToArguments(const LibraryQuery& query, const GameCatalogue& games);
// An APM as the command line writes it ("85", "85.5"), in tenths; nullopt
// for anything else.
std::optional<std::uint64_t> ApmTenthsArgument(const std::string& text);
// Back again; nullopt (and why) for a list that is not one.
std::optional<LibraryQuery> QueryFromArguments(const std::vector<std::string>& arguments, const GameCatalogue& games,
                                               std::string* why = nullptr);

}  // namespace vx
