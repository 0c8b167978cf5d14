#include <gtest/gtest.h>

#include "app/FrameStats.h"

namespace pawpath {
namespace {

TEST(FrameStats, NearestRankPercentilesAndTheMaximumOfUpdateAndDraw) {
    FrameStats stats;
    for (int i = 100; i >= 1; --i) stats.Record(i * 0.01, i * 0.1);  // any order
    EXPECT_EQ(stats.Frames(), 100);
    EXPECT_DOUBLE_EQ(stats.Update().p50, 0.50);
    EXPECT_DOUBLE_EQ(stats.Update().p99, 0.99);
    EXPECT_DOUBLE_EQ(stats.Update().max, 1.00);
    EXPECT_DOUBLE_EQ(stats.Draw().p50, 5.0);
    EXPECT_DOUBLE_EQ(stats.Draw().max, 10.0);
    EXPECT_EQ(stats.Line(),
              "stats: frames 100, update p50 0.500 ms p99 0.990 ms max 1.000 ms, draw p50 5.000 ms p99 9.900 ms "
              "max 10.000 ms");
}

TEST(FrameStats, KeepsTheMostRecentFramesAndTheMaximumOfAll) {
    FrameStats stats(4);
    stats.Record(9, 9);
    for (int i = 0; i < 4; ++i) stats.Record(1, 2);
    EXPECT_EQ(stats.Frames(), 5);
    EXPECT_DOUBLE_EQ(stats.Update().p99, 1);  // the slow first frame has left the window
    EXPECT_DOUBLE_EQ(stats.Update().max, 9);

    EXPECT_EQ(FrameStats().Line(),
              "stats: frames 0, update p50 0.000 ms p99 0.000 ms max 0.000 ms, draw p50 0.000 ms p99 0.000 ms max "
              "0.000 ms");
}

// Where the heap is counted, the line tells the allocations per frame and how many frames made any.
TEST(FrameStats, CountedAllocationsJoinTheLine) {
    FrameStats stats;
    for (long long allocations : {0, 0, 5, 0, 120, 0}) stats.Record(1, 1, allocations);
    EXPECT_EQ(stats.FramesThatAllocated(), 2);
    EXPECT_DOUBLE_EQ(stats.Allocations().p50, 0);
    EXPECT_DOUBLE_EQ(stats.Allocations().max, 120);
    EXPECT_NE(stats.Line().find(", heap allocations per frame p50 0 p99 120 max 120, 2 frames allocated"),
              std::string::npos)
        << stats.Line();
    EXPECT_EQ(FrameStats().FramesThatAllocated(), -1);
}

// The main thread's CPU time, where it is read, has percentiles of its own at the end of the line.
TEST(FrameStats, CpuTimesJoinTheLineWhenRecorded) {
    FrameStats stats;
    stats.RecordCpu(1, 1);  // before any frame: nothing to attach it to
    EXPECT_EQ(stats.Line().find("cpu"), std::string::npos);
    for (int i = 1; i <= 100; ++i) {
        stats.Record(i * 0.02, i * 0.2);
        stats.RecordCpu(i * 0.01, i * 0.1);
    }
    EXPECT_DOUBLE_EQ(stats.DrawCpu().p50, 5.0);
    EXPECT_DOUBLE_EQ(stats.DrawCpu().p99, 9.9);
    EXPECT_DOUBLE_EQ(stats.UpdateCpu().max, 1.0);
    EXPECT_DOUBLE_EQ(stats.Draw().p99, 19.8);  // the wall-clock figures stay apart
    const std::string line = stats.Line();
    EXPECT_NE(line.find(", cpu update p50 0.500 ms p99 0.990 ms max 1.000 ms, draw p50 5.000 ms p99 9.900 ms max "
                        "10.000 ms"),
              std::string::npos)
        << line;
}

}  // namespace
}  // namespace pawpath
