/*
 * Holds Clock's static readings against the system clock and against fakes. While a FakeClock
 * lives, Clock::Now and its siblings answer from it, so a test steers time through the object and
 * reads it back through Clock; leaving the object's scope gives back the clock before it.
 */
#include "platform/services/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

namespace pawpath {
namespace {

double SystemNow() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(Clock, RealClockIsTheSystemClock) {
    EXPECT_NEAR(Clock::Now(), SystemNow(), 60.0);
    const LocalDateTime local = Clock::Local();
    EXPECT_GE(local.dayOfYear, 1);
    EXPECT_LE(local.dayOfYear, 366);
}

struct DateCase {
    int year, month, day, dayOfYear;
};

TEST(Clock, LocalDateAndDayOfYear) {
    // 1 March is day 60 in 2023 (31 + 28 + 1) and day 61 in the leap year 2024.
    const DateCase cases[] = {
        {2023, 1, 1, 1}, {2023, 3, 1, 60}, {2024, 3, 1, 61}, {2023, 12, 31, 365}, {2024, 12, 31, 366},
    };
    for (const DateCase& c : cases) {
        FakeClock clock = FakeClock::AtLocal(c.year, c.month, c.day, 23, 59, 30);
        const LocalDateTime local = Clock::Local();
        EXPECT_EQ(local.year, c.year);
        EXPECT_EQ(local.month, c.month);
        EXPECT_EQ(local.day, c.day);
        EXPECT_EQ(local.hour, 23);
        EXPECT_EQ(local.minute, 59);
        EXPECT_EQ(local.second, 30);
        EXPECT_EQ(Clock::DayOfYear(), c.dayOfYear) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(Clock, FixedAndSteppedFakes) {
    FakeClock clock(1000.0);
    EXPECT_EQ(Clock::Now(), 1000.0);
    EXPECT_EQ(Clock::Now(), 1000.0);
    clock.Advance(2.5);
    EXPECT_EQ(Clock::Now(), 1002.5);

    clock.SetStep(0.25);
    // The step comes after a reading: the first still gives 1002.5, the second 1002.75.
    EXPECT_EQ(Clock::Now(), 1002.5);
    EXPECT_EQ(Clock::Now(), 1002.75);
    EXPECT_EQ(clock.Peek(), 1003.0);
}

TEST(Clock, SecondsSinceNeverGoesBelowZeroAndCountsAgainAfterAClockSetBack) {
    FakeClock clock(1000.0);
    double mark = 990.0;
    EXPECT_EQ(Clock::SecondsSince(mark), 10.0);
    EXPECT_EQ(mark, 990.0);
    clock.Set(400.0);  // the user set the clock back
    // A mark ahead of the clock gives 0 and is itself moved to 400, so the next 30 seconds count
    // at once.
    EXPECT_EQ(Clock::SecondsSince(mark), 0.0);
    EXPECT_EQ(mark, 400.0);
    clock.Advance(30.0);
    EXPECT_EQ(Clock::SecondsSince(mark), 30.0);
}

TEST(Clock, FakesNestAndTheRealClockComesBack) {
    {
        FakeClock outer(10.0);
        {
            FakeClock inner(20.0);
            EXPECT_EQ(Clock::Now(), 20.0);
        }
        EXPECT_EQ(Clock::Now(), 10.0);
    }
    EXPECT_NEAR(Clock::Now(), SystemNow(), 60.0);
}

}  // namespace
}  // namespace pawpath
