#pragma once
// Sums that stop at the ends of int instead of overflowing: a level or a score at the top of the
// range stays there rather than wrapping to a negative number and losing the player's progress.
#include <limits>

namespace pawpath {

constexpr int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

}  // namespace pawpath
