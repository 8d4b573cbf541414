// Local wall-clock time, as the platform reports it.
#pragma once

namespace orvale::platform {

struct LocalTime {
    int year = 1970;
    int month = 1;    // 1..12
    int day = 1;      // 1..31
    int weekday = 4;  // 0 = Sunday .. 6 = Saturday
    int hour = 0;
    int minute = 0;
    int second = 0;
};

[[nodiscard]] LocalTime localTimeNow();

}  // namespace orvale::platform
