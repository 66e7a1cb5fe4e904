#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vx {

// A calendar date and time of day, as the settings store keeps it.
struct DateTime {
    int year = 1899, month = 12, day = 30, hour = 0, minute = 0, second = 0;

    bool operator==(const DateTime&) const = default;
    auto operator<=>(const DateTime&) const = default;

    // "MM/dd/yyyy HH:mm:ss": the program's month/day/year order.
    std::string toText() const;
    // Month/day/year with optional hour:minute[:second] (24-hour, or with
    // AM/PM), or ISO year-month-day; nullopt when the text is no valid date.
    static std::optional<DateTime> parse(std::string_view text);
};

}  // namespace vx
