/*
 * Checks the local clock by the ranges of its fields and by its weekday, which is compared with
 * one worked out separately from the date.
 */
#include <gtest/gtest.h>

#include "platform/clock.h"

namespace orvale::platform {
namespace {

// Day of the week of a civil date, 0 = Sunday (days since 1970-01-01, a Thursday).
int weekdayOf(int year, int month, int day)
{
    // Years are counted from March, so that a leap day falls at a year's end: 1970-01-01 gives y
    // 1969, doy 306 and days 0.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long long days = static_cast<long long>(era) * 146097 + doe - 719468;
    // days % 7 can be as low as -6; adding 11 keeps the sum positive and makes day 0 a 4,
    // Thursday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

TEST(Clock, WeekdayHelperKnowsSomeDates)
{
    EXPECT_EQ(weekdayOf(1970, 1, 1), 4);
    EXPECT_EQ(weekdayOf(2000, 2, 29), 2);
    EXPECT_EQ(weekdayOf(2026, 12, 7), 1);
}

TEST(Clock, LocalTimeIsAPlausibleDateWhoseWeekdayMatches)
{
    const LocalTime t = localTimeNow();
    EXPECT_GE(t.year, 2020);
    EXPECT_LE(t.year, 9999);
    EXPECT_GE(t.month, 1);
    EXPECT_LE(t.month, 12);
    EXPECT_GE(t.day, 1);
    EXPECT_LE(t.day, 31);
    EXPECT_GE(t.hour, 0);
    EXPECT_LE(t.hour, 23);
    EXPECT_GE(t.minute, 0);
    EXPECT_LE(t.minute, 59);
    EXPECT_GE(t.second, 0);
    EXPECT_LE(t.second, 60);
    EXPECT_EQ(t.weekday, weekdayOf(t.year, t.month, t.day));
}

}  // namespace
}  // namespace orvale::platform
