#pragma once
// The local wall clock. The game asks it for "now" and for today's date (the daily reset compares
// days of the year). Tests put a FakeClock in its place, so a run can be pinned to any day; a run
// under --fixed-dt puts one that starts at the real time and moves on by the step every frame, so
// the ad time rule, the daily reset and the background times follow the game's simulated time and
// a seeded run decides the same on any machine.
#include <atomic>

namespace pawpath {

struct LocalDateTime {
    int year = 1970;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    int dayOfYear = 1;   // 1..366
    int hour = 0;
    int minute = 0;
    int second = 0;
};

class Clock {
public:
    // Seconds since the epoch (fractional), from the fake clock while one is installed.
    static double Now();
    // Now() as a local date and time.
    static LocalDateTime Local();
    // Today's day of the year in local time, 1..366.
    static int DayOfYear();
    // Seconds from `mark` to now, never below 0: a clock set back before `mark` (the user changed
    // the device's time) moves `mark` to now, so a wait counts again from there instead of
    // waiting for the clock to catch up.
    static double SecondsSince(double& mark);
    // True while a FakeClock stands in for the system clock.
    static bool IsFake();

    // Conversions in the machine's local time zone.
    static LocalDateTime ToLocal(double secondsSinceEpoch);
    static double FromLocal(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
};

// While alive, Clock reads this instead of the system clock; the previous clock comes back when it
// is destroyed, so a test fixture holding one leaves the real clock to the next test. Each read of
// Now() returns the current value and then moves it on by `step` (0 keeps the clock fixed).
// Install and remove it on the main thread; other threads may read it.
class FakeClock {
public:
    explicit FakeClock(double now, double step = 0.0);
    // A fixed clock at a local date and time.
    static FakeClock AtLocal(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    void Set(double now) { now_.store(now); }
    void SetLocal(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    void Advance(double seconds);
    void SetStep(double step) { step_.store(step); }
    // The value the next read returns, without stepping.
    double Peek() const { return now_.load(); }

private:
    friend class Clock;
    double Read();

    std::atomic<double> now_;
    std::atomic<double> step_;
    FakeClock* previous_;
};

}  // namespace pawpath
