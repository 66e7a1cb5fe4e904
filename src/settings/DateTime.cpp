/*
 * Formats a DateTime as month/day/year text and parses that form, or the ISO year-month-day form,
 * back. Any text whose fields do not make a real calendar date or clock time is rejected. Parsing
 * splits the date from an optional time at the first space, picks the field order from the
 * separator, and checks the date before reading the time.
 */
#include "settings/DateTime.h"

#include <cstdio>
#include <vector>

#include "core/Numbers.h"
#include "core/Text.h"

namespace vx {

namespace {

bool validDate(int y, int m, int d) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || y > 9999 || m < 1 || m > 12 || d < 1) return false;
    // This is the Gregorian leap rule: year 2000 is a leap year (divisible by 400) and year 1900
    // is not (divisible by 100 only), so only the first allows February 29.
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}

// Every separator starts a new part, so an empty string gives one empty part and "1//2" gives
// three parts with an empty middle one.
std::vector<std::string> split(std::string_view s, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = s.find(sep, start);
        parts.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos
                                                                         : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

std::string DateTime::toText() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month, day, year, hour,
                  minute, second);
    return buf;
}

std::optional<DateTime> DateTime::parse(std::string_view input) {
    std::string t = text::trim(input);
    if (t.empty()) return std::nullopt;
    DateTime dt;
    const std::size_t space = t.find(' ');
    const std::string datePart = t.substr(0, space);
    std::string timePart = space == std::string::npos ? std::string() : text::trim(t.substr(space));

    std::vector<std::string> d;
    bool iso = false;
    // A slash wins, so text holding both separators is read as month/day/year.
    if (datePart.find('/') != std::string::npos) {
        d = split(datePart, '/');
    } else if (datePart.find('-') != std::string::npos) {
        d = split(datePart, '-');
        iso = true;
    } else {
        return std::nullopt;
    }
    if (d.size() != 3) return std::nullopt;
    const auto a = numbers::parseInt(d[0]);
    const auto b = numbers::parseInt(d[1]);
    const auto c = numbers::parseInt(d[2]);
    if (!a || !b || !c) return std::nullopt;
    if (iso) {
        dt.year = *a;
        dt.month = *b;
        dt.day = *c;
    } else {
        dt.month = *a;
        dt.day = *b;
        dt.year = *c;
    }
    if (!validDate(dt.year, dt.month, dt.day)) return std::nullopt;

    if (!timePart.empty()) {
        int add = 0;
        const std::string upper = text::toUpper(timePart);
        bool twelve = false;
        // The size check stops a bare "AM" or "PM" from counting as a suffix. The suffix is cut
        // off and the rest trimmed before splitting on colons.
        if (upper.size() > 2 && (upper.ends_with("AM") || upper.ends_with("PM"))) {
            twelve = true;
            add = upper.ends_with("PM") ? 12 : 0;
            timePart = text::trim(timePart.substr(0, timePart.size() - 2));
        }
        const auto tp = split(timePart, ':');
        if (tp.size() < 2 || tp.size() > 3) return std::nullopt;
        const auto h = numbers::parseInt(tp[0]);
        const auto m = numbers::parseInt(tp[1]);
        const auto s = tp.size() == 3 ? numbers::parseInt(tp[2]) : std::optional<int>(0);
        if (!h || !m || !s) return std::nullopt;
        int hour = *h;
        if (twelve) {
            if (hour < 1 || hour > 12) return std::nullopt;
            // 12 AM becomes hour 0, 12 PM stays 12 and 1 PM becomes 13, because hour % 12 turns 12
            // into 0 before the 12 for PM is added.
            hour = hour % 12 + add;
        }
        if (hour < 0 || hour > 23 || *m < 0 || *m > 59 || *s < 0 || *s > 59) return std::nullopt;
        dt.hour = hour;
        dt.minute = *m;
        dt.second = *s;
    }
    return dt;
}

}  // namespace vx
