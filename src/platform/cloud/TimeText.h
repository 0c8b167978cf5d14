#pragma once
// Wall-clock moments as the services write them in the log: "2026-12-25 09:58:03 UTC".
#include <optional>
#include <string>
#include <string_view>

namespace pawpath {

// Seconds since the epoch, from the system clock (any thread).
double WallSeconds();
std::string TimeText(double secondsSinceEpoch);
// An HTTP Retry-After value: whole seconds from `now`, or an HTTP date. Empty when neither.
std::optional<double> ParseRetryAfter(std::string_view value, double now);

}  // namespace pawpath
