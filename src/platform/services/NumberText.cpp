/*
 * Turns a float or double into the fewest fixed-notation digits that parse back to the same value.
 * The standard library's to_chars does the work where available; otherwise, or when it fails,
 * decimals are added one at a time until the printed text reads back equal.
 */
#include "platform/services/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace pawpath {
namespace {

template <class T>
T ReadBack(const char* text);
// Parsed at the type's own precision: "12.4" matches 12.4f here, while strtod would give a double
// that differs from the widened float and push the search on to needless digits.
template <>
float ReadBack<float>(const char* text) { return std::strtof(text, nullptr); }
template <>
double ReadBack<double>(const char* text) { return std::strtod(text, nullptr); }

// Room for any double in fixed notation (the smallest has some 1075 digits after the point).
constexpr std::size_t kRoom = 1200;

template <class T>
std::string ByPrinting(T value) {
    // NaN never equals itself, so the loop below could not succeed.
    if (!std::isfinite(value)) return std::to_string(value);
    char text[kRoom];
    // The fewest decimals that read back as the same value.
    for (int decimals = 0; decimals <= 1100; ++decimals) {
        const int n = std::snprintf(text, sizeof text, "%.*f", decimals, double(value));
        if (n > 0 && n < int(sizeof text) && ReadBack<T>(text) == value) return std::string(text, std::size_t(n));
    }
    return std::to_string(value);
}

template <class T>
std::string Shortest(T value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    if (!std::isfinite(value)) return std::to_string(value);
    char text[kRoom];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    if (ec == std::errc()) return std::string(text, end);
#endif
    return ByPrinting(value);
}

}  // namespace

std::string ShortestFixed(float value) { return Shortest(value); }
std::string ShortestFixed(double value) { return Shortest(value); }
std::string ShortestFixedByPrinting(float value) { return ByPrinting(value); }
std::string ShortestFixedByPrinting(double value) { return ByPrinting(value); }

}  // namespace pawpath
