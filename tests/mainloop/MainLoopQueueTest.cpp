/*
 * Checks that work posted to a MainLoopQueue from any thread runs later, inside Drain, on the
 * thread that calls it. Drain returns how many tasks it ran, which the tests use to tell one
 * frame's work from the next.
 */
#include <gmock/gmock.h>

#include <thread>
#include <vector>

#include "platform/mainloop/MainLoopQueue.h"

namespace pawpath {
namespace {

using ::testing::ElementsAre;

TEST(MainLoopQueueTest, RunsWorkFromOtherThreadsOnTheDrainingThreadInPostingOrder) {
    MainLoopQueue queue;
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;
    const int perThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                queue.Post([&, t, i] {
                    ranOn.push_back(std::this_thread::get_id());
                    // Only worker 0's tasks are recorded, because the order between different
                    // workers is up to the scheduler.
                    if (t == 0) order.push_back(i);
                });
        });
    // Joining first means all 800 posts are in the queue, so the exact count below holds.
    for (auto& w : workers) w.join();

    EXPECT_EQ(queue.Drain(), 4 * perThread);
    EXPECT_EQ(ranOn.size(), 4u * perThread);
    for (auto id : ranOn) EXPECT_EQ(id, std::this_thread::get_id());
    ASSERT_EQ(order.size(), static_cast<size_t>(perThread));
    for (int i = 0; i < perThread; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(queue.Empty());
}

TEST(MainLoopQueueTest, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    MainLoopQueue queue;
    std::vector<int> ran;
    queue.Post([&] {
        ran.push_back(1);
        queue.Post([&] { ran.push_back(2); });
    });
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_THAT(ran, ElementsAre(1));
    EXPECT_FALSE(queue.Empty());
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_THAT(ran, ElementsAre(1, 2));
    EXPECT_EQ(queue.Drain(), 0);
}

}  // namespace
}  // namespace pawpath
