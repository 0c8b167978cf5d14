/*
 * Gives the wall clock as seconds since the epoch, writes such a moment as UTC text, and reads a
 * Retry-After value onto the same scale, so that its result can be compared with the clock
 * directly.
 */
#include "platform/cloud/TimeText.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace pawpath {

double WallSeconds() {
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::string TimeText(double secondsSinceEpoch) {
    const std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return std::to_string(secondsSinceEpoch);
    char text[40];
    // The tm structure counts years from 1900 and months from 0.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d UTC", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

std::optional<double> ParseRetryAfter(std::string_view value, double now) {
    if (value.empty()) return std::nullopt;
    long long seconds = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    // The number must fill the whole value: with `now` at 1000, "120" gives 1120, while "120s"
    // falls through to the date form and fails there.
    if (ec == std::errc() && end == value.data() + value.size()) {
        if (seconds < 0) return std::nullopt;
        return now + static_cast<double>(seconds);
    }
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    const std::string text(value);
    std::tm tm{};
    const char* rest = strptime(text.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &tm);
    if (!rest || *rest != '\0') return std::nullopt;
    // timegm takes the fields as UTC, where mktime would apply the local time zone.
    return static_cast<double>(timegm(&tm));
}

}  // namespace pawpath
