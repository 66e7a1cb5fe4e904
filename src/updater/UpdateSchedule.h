#pragma once

#include <optional>

#include "settings/DateTime.h"

namespace vx {

// The periodic check runs when at least five whole hours lie between the
// last check and now (either way round); never checked counts as long ago.
bool UpdateCheckDue(const std::optional<DateTime>& lastCheck, const DateTime& now);

// Whole hours between two times.
long long WholeHoursBetween(const DateTime& a, const DateTime& b);

}  // namespace vx
