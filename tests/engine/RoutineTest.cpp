/*
 * Tests coroutines that a component hosts and the engine resumes frame by frame, together with
 * delayed calls made through Invoke. StartCoroutine runs a body up to its first wait at once;
 * later steps resume it until it ends, is stopped, or its object is hidden or destroyed. The
 * expected frame numbers follow from wait time divided by step length, and the default step comes
 * out at about 1/60 s.
 */
#include <gtest/gtest.h>

#include <functional>

#include "EngineFixture.h"
#include "platform/engine/RoutineScheduler.h"
#include "platform/services/Log.h"

namespace pawpath::testing {
namespace {

// Runs whatever routine the test gives it.
class Host : public Component {
public:
    // The wait is a by-value parameter and so lives in the coroutine, but frame is a pointer that
    // must stay valid until the routine resumes or is stopped.
    Routine WaitThenMark(detail::WaitAwaiter wait, int* frame) {
        co_await wait;
        *frame = static_cast<int>(Time::FrameCount());
    }
    Routine Inner(Journal& j) {
        j.push_back("inner start");
        co_await Wait(0.1f);
        j.push_back("inner end");
    }
    Routine Outer(Journal& j) {
        j.push_back("outer start");
        // Inner starts within this same call, and Outer goes on in the very frame in which Inner
        // ends.
        co_await Inner(j);
        j.push_back("outer after inner");
        co_await NextFrame();
        j.push_back("outer end");
    }
    // Counts before it waits, so starting it gives 1 and each resumed frame adds one. It never
    // ends by itself.
    Routine Ticker(int* ticks) {
        while (true) {
            ++*ticks;
            co_await NextFrame();
        }
    }
};

class Routines : public EngineTest {
protected:
    // The base fixture is constructed before this member, so the engine is there when the host is
    // created.
    Host& host = GameObject::Create("host").AddComponent<Host>();
};

struct WaitCase {
    const char* name;
    detail::WaitAwaiter wait;
    int frame;  // frame on which the routine, started before frame 1, resumes
};

TEST_F(Routines, WaitsEndOnTheRightFrameWithAFixedStep) {
    // At 60 steps a second, 0.15 s is 9 frames and 0.5 s is 30. A zero wait still yields until
    // frame 1, just like NextFrame.
    const WaitCase cases[] = {
        {"0.15 s", Wait(0.15f), 9},          {"0.5 s", Wait(0.5f), 30},        {"zero", Wait(0), 1},
        {"next frame", NextFrame(), 1},      {"real 0.15 s", WaitRealtime(0.15f), 9},
    };
    for (const WaitCase& c : cases) {
        int frame = -1;
        // The frame count runs on from case to case, so each result is measured from its own
        // start. Forty steps outlast the longest wait, which also keeps the local frame variable
        // valid until it is written.
        const long long start = Time::FrameCount();
        host.StartCoroutine(host.WaitThenMark(c.wait, &frame));
        Steps(40);
        EXPECT_EQ(frame - start, c.frame) << c.name;
    }
}

TEST_F(Routines, RealtimeWaitIgnoresTheTimeScale) {
    int scaled = -1, real = -1;
    Time::SetTimeScale(0);
    host.StartCoroutine(host.WaitThenMark(Wait(0.1f), &scaled));
    host.StartCoroutine(host.WaitThenMark(WaitRealtime(0.1f), &real));
    Steps(10, 0.02f);
    EXPECT_EQ(scaled, -1);
    // 0.1 s in steps of 0.02 s is 5 frames; the scaled wait sees no time pass and keeps its -1.
    EXPECT_EQ(real, 5);
}

TEST_F(Routines, AwaitingAnotherRoutineContinuesWhenItEnds) {
    RoutineHandle h = host.StartCoroutine(host.Outer(j));
    EXPECT_EQ(j, (Journal{"outer start", "inner start"}));
    EXPECT_TRUE(host.IsRunning(h));
    // Five steps complete Inner's 0.1 s. The sixth is needed for Outer's NextFrame.
    Steps(5, 0.02f);
    EXPECT_EQ(j, (Journal{"outer start", "inner start", "inner end", "outer after inner"}));
    Steps(1, 0.02f);
    EXPECT_EQ(j.back(), "outer end");
    EXPECT_FALSE(host.IsRunning(h));

    Journal stopped;
    host.StopCoroutine(host.StartCoroutine(host.Outer(stopped)));
    Steps(10, 0.02f);
    EXPECT_EQ(stopped, (Journal{"outer start", "inner start"})) << "stopping the outer routine ends the inner one";
}

TEST_F(Routines, StopByHandleAndStopAll) {
    int a = 0, b = 0;
    RoutineHandle ha = host.StartCoroutine(host.Ticker(&a));
    host.StartCoroutine(host.Ticker(&b));
    Steps(2);
    host.StopCoroutine(ha);
    Steps(2);
    // One tick at the start plus two frames gives 3 for a; b runs two frames longer and reaches 5.
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 5);
    host.StopAllCoroutines();
    Steps(2);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(Routines, HidingTheObjectStopsItsRoutinesForGood) {
    int ticks = 0;
    RoutineHandle h = host.StartCoroutine(host.Ticker(&ticks));
    Steps(2);
    host.GetGameObject().SetActive(false);
    Steps(2);
    host.GetGameObject().SetActive(true);
    Steps(2);
    // Showing the object again does not revive the routine: the count stays at the start tick plus
    // two frames.
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(host.IsRunning(h));
}

TEST_F(Routines, DestroyingTheComponentStopsItsRoutinesAndDelayedCalls) {
    int ticks = 0;
    bool called = false;
    host.StartCoroutine(host.Ticker(&ticks));
    // Due after about 3 frames, while the object is gone at the end of the first. The host must
    // not be touched after that.
    host.Invoke(0.05f, [&] { called = true; });
    GameObject::Destroy(&host.GetGameObject());
    Steps(10);
    EXPECT_EQ(ticks, 2) << "the destroy frame still resumes it once";
    EXPECT_FALSE(called);
    EXPECT_EQ(engine.Routines().RunningCount(), 0);
}

TEST_F(Routines, StartingOnAHiddenObjectIsAnError) {
    int ticks = 0;
    host.GetGameObject().SetActive(false);
    Log::Capture log;
    EXPECT_FALSE(host.StartCoroutine(host.Ticker(&ticks)));
    // Calling Ticker only creates the routine; its body does not run until it is started, which is
    // refused here.
    EXPECT_EQ(ticks, 0);
    EXPECT_TRUE(log.ContainsError("Cannot start a routine on \"host\": the object is inactive"));
}

TEST_F(Routines, DelayedCallFiresOnTimeAndSurvivesHiding) {
    int firedOn = -1;
    host.Invoke(0.15f, [&] { firedOn = static_cast<int>(Time::FrameCount()); });
    host.GetGameObject().SetActive(false);
    Steps(20);
    // A second firing would overwrite the 9, so this also shows that the call came once.
    EXPECT_EQ(firedOn, 9);
    EXPECT_EQ(engine.Routines().PendingDelayedCalls(), 0);
}

}  // namespace
}  // namespace pawpath::testing
