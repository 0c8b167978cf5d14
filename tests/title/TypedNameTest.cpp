/*
 * Runs a table of typed names through the cleaning function, which drops bracketed symbol codes
 * and then cuts the rest to a character limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/TypedName.h"

namespace pawpath::testing {
namespace {

TEST(TypedName, StripsSymbolCodesAndCutsWholeCharacters) {
    struct Case {
        std::string typed;
        // Counted in characters, not bytes: the last case has five and keeps four, which take 1 +
        // 1 + 2 + 4 = 8 bytes.
        int limit;
        std::string kept;
    };
    const Case cases[] = {
        {"Mia", 16, "Mia"},
        {"", 16, ""},
        {"[ff0000][-]", 16, ""},
        {"[b]Ann[/b]", 16, "Ann"},
        {"[ff[b]0000]x", 16, "x"},  // a code assembled around another is stripped too
        {"[not a code]", 16, "[not a code]"},
        {"ABCDEFGHIJKLMNOPQRST", 16, "ABCDEFGHIJKLMNOP"},
        {"Zo\xc3\xab\xf0\x9f\x90\xb1\xf0\x9f\x90\xb1", 4, "Zo\xc3\xab\xf0\x9f\x90\xb1"},  // never half a character
    };
    for (const auto& c : cases) EXPECT_EQ(TypedName::Clean(c.typed, c.limit), c.kept) << c.typed;
}

}  // namespace
}  // namespace pawpath::testing
