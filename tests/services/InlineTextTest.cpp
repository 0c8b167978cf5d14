/*
 * Checks that text built from mixed pieces reads as the equivalent string, also once it outgrows
 * its inline size.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/services/InlineText.h"

namespace pawpath {
namespace {

TEST(InlineText, WritesPiecesAndNumbersAsStringsDoAndMovesToTheHeapWhenLong) {
    // The lowest 64-bit value is written as a subtraction because 9223372036854775808 alone does
    // not fit a signed literal.
    const InlineText<32> line("paid ", std::int64_t{-9223372036854775807LL - 1}, " ", 42u, '.');
    EXPECT_EQ(line.View(), "paid -9223372036854775808 42.");
    InlineText<8> grows("12345678");
    EXPECT_EQ(grows.View(), "12345678");
    grows.Append("9").Append(std::string(100, 'z'));
    EXPECT_EQ(grows.View(), "123456789" + std::string(100, 'z'));
    const InlineText<8> copy = grows;
    EXPECT_EQ(copy.View(), grows.View());
    grows.Assign("short");
    EXPECT_EQ(grows.View(), "short");
    EXPECT_EQ(copy.size(), 109u);
}

}  // namespace
}  // namespace pawpath
