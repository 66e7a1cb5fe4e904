/*
 * Converts civil dates to seconds since 1970 to count whole hours between two times, which decides
 * whether the periodic update check is due.
 */
#include "updater/UpdateSchedule.h"

#include <cstdlib>

namespace vx {

namespace {

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long daysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months are shifted so that March is 0 and February comes last, which puts the leap day at
    // the year's end. 1970-03-01 gives doy 0, era 4 and doe 135139, so the result is 59.
    const unsigned doy = (153 * (m + (m > 2 ? static_cast<unsigned>(-3) : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

long long secondsOf(const DateTime& t) {
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) * 86400LL +
           t.hour * 3600LL + t.minute * 60LL + t.second;
}

}  // namespace

long long WholeHoursBetween(const DateTime& a, const DateTime& b) {
    // Truncating division: times 4 h 59 min apart count as 4 hours, not yet due.
    return std::llabs(secondsOf(a) - secondsOf(b)) / 3600;
}

bool UpdateCheckDue(const std::optional<DateTime>& lastCheck, const DateTime& now) {
    return WholeHoursBetween(lastCheck.value_or(DateTime{}), now) >= 5;
}

}  // namespace vx
