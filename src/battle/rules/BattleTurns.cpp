/*
 * Runs the battle as a small state machine: Playing, Changing, then Playing again or Ended.
 * Advance moves it by time, while Mismatch, Cleared and TimedOutElsewhere move it by events and
 * first ask Accepts. Turns close through EndTurn, the one place where totals grow and the mover
 * switches.
 */
#include "battle/rules/BattleTurns.h"

#include <algorithm>
#include <cmath>

namespace pawpath {

BattleTurns::BattleTurns(BattleSide first, float timePerTurn, float changeSeconds, float mismatchPenalty)
    : timePerTurn_(timePerTurn > 0 ? timePerTurn : kTimePerTurn),
      changeSeconds_(std::max(changeSeconds, 0.0f)),
      mismatchPenalty_(std::max(mismatchPenalty, 0.0f)),
      mover_(first) {}

TurnEvent BattleTurns::Advance(float dt) {
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    switch (phase_) {
        case TurnPhase::Ended: return TurnEvent::None;
        case TurnPhase::Changing:
            // One call reports at most one event, and time left over from the step is not carried
            // into the new turn. Even a pause of 0 seconds needs one more call to start the next
            // turn.
            changeLeft_ -= dt;
            if (changeLeft_ > 0) return TurnEvent::None;
            phase_ = TurnPhase::Playing;
            used_ = 0;
            ++turn_;
            return TurnEvent::TurnStarted;
        case TurnPhase::Playing:
            used_ = std::min(used_ + dt, timePerTurn_);
            if (used_ < timePerTurn_ || timedElsewhere_ == mover_) return TurnEvent::None;
            EndTurn(timePerTurn_);
            return TurnEvent::TimedOut;
    }
    return TurnEvent::None;
}

bool BattleTurns::Mismatch(BattleSide who, int turn) {
    if (!Accepts(who, turn)) return false;
    // With 19.5 of 20 s used, a 1 s penalty stops at 20 and ends the turn. Advance then reports no
    // TimedOut for it, so callers must look at the phase.
    used_ = std::min(used_ + mismatchPenalty_, timePerTurn_);
    if (used_ >= timePerTurn_) EndTurn(timePerTurn_);
    return true;
}

bool BattleTurns::Cleared(BattleSide who, int turn, bool boardEmpty, std::optional<float> timeUsed) {
    if (!Accepts(who, turn)) return false;
    ++pairs_[Index(who)];
    lastClearer_ = who;
    if (timeUsed && std::isfinite(*timeUsed)) used_ = std::clamp(*timeUsed, 0.0f, timePerTurn_);
    EndTurn(used_);
    // Must follow EndTurn, which sets the phase to Changing.
    if (boardEmpty) phase_ = TurnPhase::Ended;
    return true;
}

bool BattleTurns::TimedOutElsewhere(BattleSide who, int turn) {
    if (timedElsewhere_ != who || !Accepts(who, turn)) return false;
    EndTurn(timePerTurn_);
    return true;
}

void BattleTurns::EndTurn(float counted) {
    // Rounds before adding, so 7.1234 s counts as 7.123 on both devices.
    if (timedElsewhere_) counted = static_cast<float>(std::llround(static_cast<double>(counted) * 1000.0)) / 1000.0f;
    totals_[Index(mover_)] += counted;
    used_ = counted;
    mover_ = OtherSide(mover_);
    phase_ = TurnPhase::Changing;
    changeLeft_ = changeSeconds_;
}

std::optional<WinReason> BattleTurns::Reason() const {
    if (!Ended()) return std::nullopt;
    // Compares as Winner does, so both name the same rule: 41.2004 and 41.1996 both become 41200
    // and tie.
    if (std::llround(Total(BattleSide::You) * 1000.0) != std::llround(Total(BattleSide::Opponent) * 1000.0))
        return WinReason::Time;
    return pairs_[0] != pairs_[1] ? WinReason::Pairs : WinReason::LastPair;
}

std::optional<BattleSide> BattleTurns::Winner() const {
    if (!Ended()) return std::nullopt;
    // Whole milliseconds: two totals that only differ by float noise are equal.
    const long long you = std::llround(Total(BattleSide::You) * 1000.0);
    const long long opponent = std::llround(Total(BattleSide::Opponent) * 1000.0);
    if (you != opponent) return you < opponent ? BattleSide::You : BattleSide::Opponent;
    if (pairs_[0] != pairs_[1]) return pairs_[0] > pairs_[1] ? BattleSide::You : BattleSide::Opponent;
    // Only Cleared ends a battle, and it sets lastClearer_ first, so a value is present here.
    return lastClearer_.value_or(BattleSide::You);
}

}  // namespace pawpath
