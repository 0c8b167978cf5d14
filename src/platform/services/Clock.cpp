/*
 * Answers every question about the time through one reading, Now(), which comes from the installed
 * fake clock or else from the system. Dates and waits are worked out from that reading, so they
 * follow a fake too. Fakes form a stack linked by previous_, so they must be destroyed in the
 * reverse order of their making.
 */
#include "platform/services/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace pawpath {
namespace {

FakeClock*& Installed() {
    static FakeClock* fake = nullptr;
    return fake;
}

}  // namespace

double Clock::Now() {
    if (FakeClock* fake = Installed()) return fake->Read();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

LocalDateTime Clock::Local() { return ToLocal(Now()); }

int Clock::DayOfYear() { return Local().dayOfYear; }

bool Clock::IsFake() { return Installed() != nullptr; }

double Clock::SecondsSince(double& mark) {
    const double now = Now();
    if (now < mark) mark = now;
    return now - mark;
}

LocalDateTime Clock::ToLocal(double secondsSinceEpoch) {
    // Rounds down, also before the epoch: -0.5 becomes -1, where a plain cast would give 0.
    const auto whole = static_cast<std::time_t>(std::floor(secondsSinceEpoch));
    std::tm tm{};
    localtime_r(&whole, &tm);
    LocalDateTime local;
    local.year = tm.tm_year + 1900;
    local.month = tm.tm_mon + 1;
    local.day = tm.tm_mday;
    local.dayOfYear = tm.tm_yday + 1;
    local.hour = tm.tm_hour;
    local.minute = tm.tm_min;
    local.second = tm.tm_sec;
    return local;
}

double Clock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;  // let the time zone decide whether summer time applies
    // mktime carries fields out of range over, so 32 January becomes 1 February; it returns -1 on
    // failure.
    return static_cast<double>(std::mktime(&tm));
}

FakeClock::FakeClock(double now, double step) : now_(now), step_(step), previous_(Installed()) {
    Installed() = this;
}

FakeClock FakeClock::AtLocal(int year, int month, int day, int hour, int minute, int second) {
    // Built straight in the caller's object, so the address the constructor installs stays valid.
    return FakeClock(Clock::FromLocal(year, month, day, hour, minute, second));
}

FakeClock::~FakeClock() { Installed() = previous_; }

void FakeClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    now_.store(Clock::FromLocal(year, month, day, hour, minute, second));
}

void FakeClock::Advance(double seconds) {
    double value = now_.load();
    // A failed exchange reloads value, so no other thread's change is lost.
    while (!now_.compare_exchange_weak(value, value + seconds)) {
    }
}

double FakeClock::Read() {
    const double step = step_.load();
    if (step == 0.0) return now_.load();
    double value = now_.load();
    // Two threads reading at 10 with step 0.5 get 10 and 10.5, never the same value.
    while (!now_.compare_exchange_weak(value, value + step)) {
    }
    return value;
}

}  // namespace pawpath
