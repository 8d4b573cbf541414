/*
 * Converts the system clock's current time to local calendar fields, or returns LocalTime's
 * defaults when the conversion fails.
 */
#include "platform/clock.h"

#include <ctime>

namespace orvale::platform {

LocalTime localTimeNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
#ifdef _WIN32
    if (localtime_s(&tm, &now) != 0) return {};
#else
    if (localtime_r(&now, &tm) == nullptr) return {};
#endif
    LocalTime t;
    // A tm_year of 124 and a tm_mon of 0 become 2024 and 1.
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.weekday = tm.tm_wday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    return t;
}

}  // namespace orvale::platform
