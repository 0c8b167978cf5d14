/*
 * Runs one set of tables through two formatters, so that a value on which they differ fails under
 * its own text.
 */
#include "platform/services/NumberText.h"

#include <gtest/gtest.h>

#include <limits>

namespace pawpath {
namespace {

// Both ways of writing (the library's, and printing for the browser) give the same text.
TEST(NumberText, ShortestFixedReadsBackAndBothWaysAgree) {
    const struct {
        double value;
        const char* text;
    } doubles[] = {{0.0, "0"}, {12.5, "12.5"}, {0.0001, "0.0001"}, {-3.25, "-3.25"}, {120.0, "120"},
                   {0.1, "0.1"}, {1.0 / 3.0, "0.3333333333333333"}};
    for (const auto& c : doubles) {
        EXPECT_EQ(ShortestFixed(c.value), c.text) << c.text;
        EXPECT_EQ(ShortestFixedByPrinting(c.value), c.text) << c.text;
    }
    // The floats need formatting as floats: 12.4f widened to double would read 12.399999618530273,
    // not the "12.4" expected here.
    const struct {
        float value;
        const char* text;
    } floats[] = {{12.4f, "12.4"}, {0.15f, "0.15"}, {6.0f, "6"}, {59.99f, "59.99"}, {-0.5f, "-0.5"}};
    for (const auto& c : floats) {
        EXPECT_EQ(ShortestFixed(c.value), c.text) << c.text;
        EXPECT_EQ(ShortestFixedByPrinting(c.value), c.text) << c.text;
    }
    // Infinity has no digits to shorten, and the printing route has to pass it through as a word.
    EXPECT_EQ(ShortestFixedByPrinting(std::numeric_limits<double>::infinity()), "inf");
}

}  // namespace
}  // namespace pawpath
