/*
 * Holds the running state of one attempt: the touch and clock switches, the time left, and a real
 * score that the shown score trails. The clock switch is only stored here, as CountDown takes time
 * off whether or not it is set. TimedOut and Clear share the over_ flag, so once either has ended
 * the attempt, later calls to both are refused.
 */
#include "board/rules/Attempt.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace pawpath {
namespace {

// A score at the top of the range stays there instead of wrapping to a negative number.
int SaturatingAdd(int a, int b) {
    const std::int64_t sum = std::int64_t{a} + std::int64_t{b};
    return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

}  // namespace

Attempt::Attempt(float levelSeconds, int savedScore, bool waitForTap)
    : touches_(!waitForTap),
      secondsLeft_(levelSeconds),
      levelSeconds_(levelSeconds),
      score_(savedScore),
      shownScore_(savedScore) {}

float Attempt::TimeBar() const { return secondsLeft_ / levelSeconds_; }

void Attempt::TapToStart() {
    touches_ = true;
    secondsPlayed_ = 0;
}

void Attempt::Selected() { clock_ = true; }

void Attempt::Penalise() { secondsLeft_ -= kMismatchPenalty; }

bool Attempt::CountDown(float dt) {
    secondsLeft_ -= dt;
    return secondsLeft_ <= 0;
}

// A second Freeze before Restore reports both switches as off, so the value of the first one is
// the one to go back to.
Attempt::Frozen Attempt::Freeze() {
    const Frozen before{touches_, clock_};
    touches_ = clock_ = false;
    return before;
}

void Attempt::Restore(Frozen before) {
    touches_ = before.touches;
    clock_ = before.clock;
}

void Attempt::Resume() {
    touches_ = clock_ = true;
}

Attempt::TimeOut Attempt::TimedOut() {
    if (over_) return TimeOut::Ignored;
    ++timeOuts_;
    Freeze();
    // The first time-out leaves over_ false, so Clear can still succeed. Continue does not reset
    // the count, which makes the next time-out final.
    if (timeOuts_ <= 1) return TimeOut::ContinueOffer;
    over_ = true;
    return TimeOut::Final;
}

void Attempt::Continue() {
    secondsLeft_ = kContinueSeconds;
    touches_ = clock_ = true;
}

bool Attempt::Clear() {
    if (over_) return false;
    over_ = true;
    Freeze();
    return true;
}

void Attempt::AddScore(int value) {
    score_ = SaturatingAdd(score_, value);
    sinceScoreStep_ = 0;
    // In 64 bits: a stored score far below the new one must not overflow the difference.
    const std::int64_t gap = std::int64_t{score_} - std::int64_t{shownScore_};
    // A gain of 100 gives 100 / 19 = 5 points per step; a gain of 10 divides to 0 and is raised to
    // 1, or the shown score would never move.
    scoreStep_ = static_cast<int>(std::clamp<std::int64_t>(gap / kScoreSteps, 1, std::numeric_limits<int>::max()));
}

bool Attempt::CountScore(float dt) {
    if (shownScore_ < score_) {
        sinceScoreStep_ += dt;
        if (sinceScoreStep_ < kScoreStepSeconds) return false;
        sinceScoreStep_ = 0;
        shownScore_ = static_cast<int>(std::min(std::int64_t{shownScore_} + std::int64_t{scoreStep_}, std::int64_t{score_}));
        return true;
    }
    // Also reached when the score has fallen below the shown one, which then drops at once.
    shownScore_ = score_;
    return true;
}

}  // namespace pawpath
