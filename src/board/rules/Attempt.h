#pragma once
// One attempt at one level, as a value: the countdown, the score counter, the one continue of an
// attempt, whether the board takes touches and the clock runs, and the rule that an attempt ends
// once. The board controller drives it from its frame step and its controls and shows it (time
// bar, score label, continue popup, ending screen); the rules of an attempt live here, apart from
// the scene, so tests drive them directly.
//
// Two clocks: SecondsLeft counts the level's time down (the controller's `_timeCount`);
// SecondsPlayed counts the clock time used since the overlay tap, only for log lines (the
// controller's `_TimeCount`).

namespace pawpath {

class Attempt {
public:
    // Each of the two steps that see a failed pair takes this off the clock: the connection test
    // when the animals differ, the selection for every failed pair. Different animals cost two
    // seconds in all, equal animals without a path one.
    static constexpr float kMismatchPenalty = 1.0f;
    static constexpr float kContinueSeconds = 32.0f;   // time left after a watched video
    static constexpr float kScoreStepSeconds = 0.01f;  // the score counter's pace
    static constexpr int kScoreSteps = 19;             // a gain counts up in about this many steps

    // What a time-out leads to.
    enum class TimeOut {
        Ignored,        // the attempt is over already
        ContinueOffer,  // the first: one continue for a video
        Final,          // the second (or the offer refused): the attempt is over
    };

    // Touches and clock as they were before a freeze, to go back to.
    struct Frozen {
        bool touches = false;
        bool clock = false;
    };

    Attempt() = default;
    // The level start: the level's full time (the clock waits for the first selection), the saved
    // score, and touches at once unless the overlay waits for a tap.
    Attempt(float levelSeconds, int savedScore, bool waitForTap);

    bool TakesTouches() const { return touches_; }
    bool ClockRuns() const { return clock_; }
    float SecondsLeft() const { return secondsLeft_; }
    float LevelSeconds() const { return levelSeconds_; }
    float SecondsPlayed() const { return secondsPlayed_; }
    int TimeOuts() const { return timeOuts_; }
    // Cleared, or over for good: nothing more ends or resumes it.
    bool Over() const { return over_; }
    // The time bar: time left over the level's full time (above 1 after a continue on a short
    // level).
    float TimeBar() const;

    int Score() const { return score_; }           // the real score of the run
    int ShownScore() const { return shownScore_; }  // counts up towards Score
    int ScoreStep() const { return scoreStep_; }    // points per counting step
    float SinceScoreStep() const { return sinceScoreStep_; }

    // The overlay tap: touches on, the played time from zero; the clock still waits.
    void TapToStart();
    // A tile became highlighted: the first one starts the clock.
    void Selected();
    // kMismatchPenalty off the clock.
    void Penalise();
    // The countdown's frame: true when the time is up, after which the controller times out, and
    // only then adds the frame to the played time (CountPlayed).
    bool CountDown(float dt);
    void CountPlayed(float dt) { secondsPlayed_ += dt; }
    // Touches and clock off: a time-out, a pause, a video.
    Frozen Freeze();
    void Restore(Frozen before);
    // Touches and clock on, whatever the pause interrupted.
    void Resume();
    // Ignored once over; the first time-out offers the continue, the next is final. Freezes.
    TimeOut TimedOut();
    // A watched video after the first time-out: kContinueSeconds left (the level's full time
    // stays), touches and clock on.
    void Continue();
    // The last pair is gone: false when the attempt was over already; freezes.
    bool Clear();

    // Points in; the counter starts counting towards them.
    void AddScore(int value);
    // One counting step at most per frame; true when the shown score is to be written again (a
    // step happened, or it has caught up).
    bool CountScore(float dt);

    // For tests and tools: the clock as if this much time were left.
    void SetSecondsLeft(float seconds) { secondsLeft_ = seconds; }

private:
    bool touches_ = false;
    bool clock_ = false;
    float secondsLeft_ = 0;
    float levelSeconds_ = 0;
    float secondsPlayed_ = 0;
    int timeOuts_ = 0;
    bool over_ = false;
    int score_ = 0;
    int shownScore_ = 0;
    int scoreStep_ = 0;
    float sinceScoreStep_ = 0;
};

}  // namespace pawpath
