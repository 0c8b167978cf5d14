/*
 * Drives one attempt at a level by hand, with frame times passed in, so no real clock is involved.
 * An attempt goes from waiting for a tap, to taking touches, to a running clock after the first
 * selection, and ends in a clear or a final time-out. The tests walk that path, interrupt it with
 * freezes and a continue, and check which calls count once the attempt is over. The last three
 * cover the shown score, which trails the real score and catches up step by step.
 */
#include "board/rules/Attempt.h"

#include <gtest/gtest.h>

#include <limits>

namespace pawpath {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Runs the score counter for `frames` frames; how many of them wrote the label.
int CountFrames(Attempt& attempt, int frames) {
    int writes = 0;
    for (int i = 0; i < frames; ++i) writes += attempt.CountScore(kFrame) ? 1 : 0;
    return writes;
}

TEST(Attempt, StartsWithTheFullTimeAndTheClockWaitingForTheFirstSelection) {
    for (const bool waitForTap : {true, false}) {
        Attempt attempt(50, 120, waitForTap);
        EXPECT_EQ(attempt.TakesTouches(), !waitForTap);
        EXPECT_FALSE(attempt.ClockRuns());
        EXPECT_FLOAT_EQ(attempt.SecondsLeft(), 50);
        EXPECT_FLOAT_EQ(attempt.TimeBar(), 1);
        EXPECT_EQ(attempt.Score(), 120);
        EXPECT_EQ(attempt.ShownScore(), 120);
        EXPECT_FALSE(attempt.Over());

        // Made in both rounds: where no tap was awaited, a tap must leave touches on and the clock
        // still stopped.
        attempt.TapToStart();
        EXPECT_TRUE(attempt.TakesTouches());
        EXPECT_FALSE(attempt.ClockRuns()) << "the tap does not start the clock";
        attempt.Selected();
        EXPECT_TRUE(attempt.ClockRuns());
    }
}

TEST(Attempt, TheTapCountsThePlayedTimeFromZeroButNotTheTimeLeft) {
    Attempt attempt(50, 0, true);
    attempt.TapToStart();
    attempt.Selected();
    for (int i = 0; i < 30; ++i) {
        EXPECT_FALSE(attempt.CountDown(kFrame));
        attempt.CountPlayed(kFrame);
    }
    // 30 frames of 1/60 s make 0.5 s only up to float rounding, hence the tolerance; after the
    // second tap the played time is compared with exactly zero.
    EXPECT_NEAR(attempt.SecondsPlayed(), 0.5f, 1e-4f);
    attempt.TapToStart();
    EXPECT_EQ(attempt.SecondsPlayed(), 0.0f);
    EXPECT_NEAR(attempt.SecondsLeft(), 49.5f, 1e-4f);
}

TEST(Attempt, PenaltiesComeOffTheClockAndATimeOfZeroIsUp) {
    Attempt attempt(2.5f, 0, false);
    attempt.Penalise();
    attempt.Penalise();  // different animals: both steps
    EXPECT_FLOAT_EQ(attempt.SecondsLeft(), 0.5f);
    // The clock was never started here, yet CountDown takes the time off, so the caller has to ask
    // ClockRuns first. Quarter seconds are exact in a float: 0.5 - 0.25 - 0.25 lands on exactly 0.
    EXPECT_FALSE(attempt.CountDown(0.25f));
    EXPECT_TRUE(attempt.CountDown(0.25f)) << "not above zero is up";
    EXPECT_FLOAT_EQ(attempt.TimeBar(), 0);
}

TEST(Attempt, OneContinuePerAttemptThenTheNextTimeOutIsFinal) {
    Attempt attempt(50, 0, false);
    attempt.Selected();
    attempt.SetSecondsLeft(0);
    EXPECT_EQ(attempt.TimedOut(), Attempt::TimeOut::ContinueOffer);
    EXPECT_FALSE(attempt.TakesTouches());
    EXPECT_FALSE(attempt.ClockRuns());
    EXPECT_FALSE(attempt.Over());

    attempt.Continue();
    EXPECT_FLOAT_EQ(attempt.SecondsLeft(), Attempt::kContinueSeconds);
    EXPECT_FLOAT_EQ(attempt.LevelSeconds(), 50) << "the level's own time stays";
    // The bar is measured against the level's 50 s, not the 32 s granted, so it restarts at 0.64
    // rather than full.
    EXPECT_FLOAT_EQ(attempt.TimeBar(), 32.0f / 50.0f);
    EXPECT_TRUE(attempt.TakesTouches());
    EXPECT_TRUE(attempt.ClockRuns());

    // 32 s are still left here: TimedOut goes by the continue already used and does not look at
    // the clock, so it must be called only when time is up.
    EXPECT_EQ(attempt.TimedOut(), Attempt::TimeOut::Final);
    EXPECT_TRUE(attempt.Over());
    EXPECT_EQ(attempt.TimeOuts(), 2);
    EXPECT_EQ(attempt.TimedOut(), Attempt::TimeOut::Ignored);
    EXPECT_EQ(attempt.TimeOuts(), 2);
    EXPECT_FALSE(attempt.Clear()) << "an attempt ends once";
}

TEST(Attempt, AClearEndsTheAttemptOnceAndNoTimeOutFollows) {
    Attempt attempt(50, 0, false);
    attempt.Selected();
    EXPECT_TRUE(attempt.Clear());
    EXPECT_TRUE(attempt.Over());
    EXPECT_FALSE(attempt.TakesTouches());
    EXPECT_FALSE(attempt.ClockRuns());
    EXPECT_FALSE(attempt.Clear()) << "a second pair cleared in the removal delay";
    EXPECT_EQ(attempt.TimedOut(), Attempt::TimeOut::Ignored);
    EXPECT_EQ(attempt.TimeOuts(), 0);
}

// Freeze returns the state it interrupted and Restore puts exactly that back: still waiting for
// the tap, touches on with the clock waiting, or both on.
TEST(Attempt, AFreezeGoesBackToWhatItInterrupted) {
    struct Case {
        bool tap, select;
    } cases[] = {{false, false}, {true, false}, {true, true}};
    for (const Case& c : cases) {
        Attempt attempt(50, 0, true);
        if (c.tap) attempt.TapToStart();
        if (c.select) attempt.Selected();
        const Attempt::Frozen before = attempt.Freeze();
        EXPECT_FALSE(attempt.TakesTouches());
        EXPECT_FALSE(attempt.ClockRuns());
        attempt.Restore(before);
        EXPECT_EQ(attempt.TakesTouches(), c.tap);
        EXPECT_EQ(attempt.ClockRuns(), c.select);
    }
    // Resume takes no saved state. It switches touches and clock on, though neither was on before
    // the freeze.
    Attempt paused(50, 0, true);
    paused.Freeze();
    paused.Resume();
    EXPECT_TRUE(paused.TakesTouches());
    EXPECT_TRUE(paused.ClockRuns()) << "a resume starts the clock, even before a selection";
}

// The step is about a twentieth of the gap and at least 1: a gain of 40 gives 2, a gain of 5 still
// gives 1. For 1900 a twentieth would be 95, but the step is 100, so 19 frames suffice.
TEST(Attempt, TheScoreCounterCatchesUpInAboutTwentyFrames) {
    struct Case {
        int gain, step, frames;
    } cases[] = {{20, 1, 20}, {40, 2, 20}, {5, 1, 5}, {1900, 100, 19}};
    for (const Case& c : cases) {
        Attempt attempt(50, 100, false);
        attempt.AddScore(c.gain);
        EXPECT_EQ(attempt.Score(), 100 + c.gain);
        EXPECT_EQ(attempt.ScoreStep(), c.step) << c.gain;
        int frames = 0;
        // The limit of 1000 turns a counter that never catches up into a failed frame count
        // instead of an endless loop.
        while (attempt.ShownScore() < attempt.Score() && frames < 1000) {
            attempt.CountScore(kFrame);
            ++frames;
        }
        EXPECT_EQ(frames, c.frames) << c.gain;
        EXPECT_EQ(attempt.ShownScore(), 100 + c.gain);
    }
}

TEST(Attempt, TheCounterStepsAtMostOncePerFrameAndWritesEveryFrameOnceCaughtUp) {
    Attempt attempt(50, 0, false);
    attempt.AddScore(20);
    EXPECT_FALSE(attempt.CountScore(0.004f)) << "below the pace";
    EXPECT_TRUE(attempt.CountScore(0.5f)) << "a long frame is still one step";
    EXPECT_EQ(attempt.ShownScore(), 1);
    // The rest of the long frame is dropped, not saved up for further steps.
    EXPECT_EQ(attempt.SinceScoreStep(), 0.0f);
    CountFrames(attempt, 40);
    EXPECT_EQ(attempt.ShownScore(), 20);
    // CountScore returns true even with nothing left to count, so its result does not mean that
    // the number changed.
    EXPECT_EQ(CountFrames(attempt, 3), 3);
}

TEST(Attempt, ScoresStopAtTheTopOfTheRange) {
    constexpr int kTop = std::numeric_limits<int>::max();
    Attempt attempt(50, kTop - 10, false);
    attempt.AddScore(40);
    EXPECT_EQ(attempt.Score(), kTop);
    // The sum here is 4, which leaves a gap as large as the highest int. The counter must close it
    // within 30 frames and land exactly on the score.
    Attempt far(50, std::numeric_limits<int>::min() + 5, false);
    far.AddScore(kTop);
    EXPECT_GT(far.ScoreStep(), 0) << "the gap is counted in 64 bits";
    CountFrames(far, 30);
    EXPECT_EQ(far.ShownScore(), far.Score());
}

}  // namespace
}  // namespace pawpath
