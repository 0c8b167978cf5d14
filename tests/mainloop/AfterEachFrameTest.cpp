#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/mainloop/FrameLoop.h"

namespace pawpath {
namespace {

// The browser's services hang their work on these: each live task once a frame, in the order
// made, and a task ended during a frame (by itself or another) is not run again.
TEST(AfterEachFrame, RunsLiveTasksInOrderUntilTheyEnd) {
    std::string ran;
    auto first = std::make_unique<AfterEachFrame>([&] { ran += "a"; });
    std::unique_ptr<AfterEachFrame> third;
    auto second = std::make_unique<AfterEachFrame>([&] {
        ran += "b";
        third.reset();  // ends a later task before its turn
    });
    third = std::make_unique<AfterEachFrame>([&] { ran += "c"; });
    AfterEachFrame::RunAll();
    EXPECT_EQ(ran, "ab");
    first.reset();
    AfterEachFrame::RunAll();
    EXPECT_EQ(ran, "abb");
    second.reset();
    AfterEachFrame::RunAll();
    EXPECT_EQ(ran, "abb");
}

TEST(AfterEachFrame, ATaskMayEndItself) {
    int runs = 0;
    std::unique_ptr<AfterEachFrame> once;
    once = std::make_unique<AfterEachFrame>([&] {
        ++runs;
        once.reset();
    });
    AfterEachFrame::RunAll();
    AfterEachFrame::RunAll();
    EXPECT_EQ(runs, 1);
}

TEST(AfterEachFrame, TheDesktopHasThreadsAndPacesItself) {
    EXPECT_TRUE(HostHasThreads());
    EXPECT_FALSE(FrameLoopPacedByHost());
}

}  // namespace
}  // namespace pawpath
