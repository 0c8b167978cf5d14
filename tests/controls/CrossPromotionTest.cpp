#include <gtest/gtest.h>

#include <vector>

#include "screens/CrossPromotionPager.h"

namespace pawpath::testing {
namespace {

std::vector<int> Pages(int start, int count, int factor, int steps) {
    std::vector<int> shown;
    int position = start;
    for (int i = 0; i < steps; ++i) {
        position = NextPromotionEntry(position, count, factor);
        shown.push_back(position);
    }
    return shown;
}

TEST(CrossPromotionPager, RunsBackAndForthAcrossTheStrip) {
    struct Case {
        int start, count, factor;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {0, 3, 1, {1, 2, 1, 0, 1, 2}},
        {0, 2, 1, {1, 0, 1, 0}},
        {2, 4, -1, {1, 0, 1, 2, 3, 2}},
        {3, 4, 1, {2, 1, 0, 1}},   // at the end going forward: turns round at once
        {-1, 3, 1, {0, 1, 2}},     // the centred entry is not in the strip: start at the first
        {-1, 3, -1, {0, 1, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Pages(c.start, c.count, c.factor, static_cast<int>(c.expected.size())), c.expected)
            << "start " << c.start << " of " << c.count << ", direction " << c.factor;
}

TEST(CrossPromotionPager, KeepsTheTurnedDirection) {
    int factor = 1;
    EXPECT_EQ(NextPromotionEntry(2, 3, factor), 1);
    EXPECT_EQ(factor, -1);
    EXPECT_EQ(NextPromotionEntry(0, 3, factor), 1);
    EXPECT_EQ(factor, 1);
}

}  // namespace
}  // namespace pawpath::testing
