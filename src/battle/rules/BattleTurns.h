#pragma once
// The turn rules of a battle, as a value: whose turn it is, the turn's clock, both totals, the
// pause between turns, and the end with its winner. Nothing here knows the board or the engine:
// the battle controller drives it from the frame clock and the moves of both sides, and a
// network battle drives the same type from the peer's messages.
//
// A turn gives the mover `timePerTurn` seconds to clear one pair. A cleared pair ends the turn
// and adds the turn's time used to the mover's total; a mismatch costs `mismatchPenalty`
// seconds of the turn; a turn whose time runs out adds the whole turn time and passes. Between
// two turns the clock stands still for `changeSeconds` (the pair clears and the board slides),
// and no move is accepted. When the last pair is gone the battle is over: the lower total wins;
// equal totals (to the millisecond) go to the side with more pairs cleared, and then to the side
// that cleared the last pair.
#include <array>
#include <optional>

namespace pawpath {

// How a battle's winner was found: the lower total, or on equal totals more pairs cleared, or
// on equal pairs too the last pair.
enum class WinReason { Time, Pairs, LastPair };

// Seen from this device: the player in front of it, and the other side (a bot or a peer).
enum class BattleSide { You = 0, Opponent = 1 };

constexpr BattleSide OtherSide(BattleSide side) {
    return side == BattleSide::You ? BattleSide::Opponent : BattleSide::You;
}

enum class TurnPhase {
    Playing,   // the mover's clock runs and a move of theirs is accepted
    Changing,  // between two turns
    Ended,
};

// What a step of the clock did.
enum class TurnEvent {
    None,
    TimedOut,     // the mover's time ran out; the change to the other side began
    TurnStarted,  // the change is over: the next mover's turn began
};

class BattleTurns {
public:
    static constexpr float kTimePerTurn = 20.0f;
    static constexpr float kMismatchPenalty = 1.0f;  // as on the single-player board
    static constexpr float kChangeSeconds = 0.5f;

    explicit BattleTurns(BattleSide first = BattleSide::You, float timePerTurn = kTimePerTurn,
                         float changeSeconds = kChangeSeconds, float mismatchPenalty = kMismatchPenalty);

    TurnPhase Phase() const { return phase_; }
    bool Ended() const { return phase_ == TurnPhase::Ended; }
    // The side whose turn it is, or whose turn comes next during a change.
    BattleSide Mover() const { return mover_; }
    // Turns are numbered from 1; the number goes up when the next turn begins.
    int Turn() const { return turn_; }
    float TimePerTurn() const { return timePerTurn_; }
    float TurnTimeUsed() const { return used_; }
    float TurnTimeLeft() const { return timePerTurn_ - used_; }
    float Total(BattleSide side) const { return totals_[Index(side)]; }
    int PairsCleared(BattleSide side) const { return pairs_[Index(side)]; }

    // A move of `who` made in turn `turn` counts only now.
    bool Accepts(BattleSide who, int turn) const {
        return phase_ == TurnPhase::Playing && who == mover_ && turn == turn_;
    }

    // Runs the clock: the mover's time in a turn, the pause in a change. A negative or
    // non-finite step counts as none.
    TurnEvent Advance(float dt);
    // A mismatch of the mover costs the penalty; one that uses up the turn ends it as a time-out.
    // False, with nothing changed, when the move does not count now.
    bool Mismatch(BattleSide who, int turn);
    // The mover cleared a pair: the turn's time counts and the turn passes, or with `boardEmpty`
    // the battle ends. `timeUsed` replaces the clock here (a side timed elsewhere reports its
    // own). False, with nothing changed, when the move does not count now.
    bool Cleared(BattleSide who, int turn, bool boardEmpty, std::optional<float> timeUsed = std::nullopt);

    // A battle between two devices: `side`'s turns are timed on its own device. Here its clock
    // runs for the display but stops at the turn's end without ending it; the turn ends by its
    // move (with the time it reports) or by TimedOutElsewhere. Every turn's time, on both sides,
    // then counts in whole milliseconds, so two devices add up the very same totals.
    void SetTimedElsewhere(BattleSide side) { timedElsewhere_ = side; }
    bool TimedOutElsewhere(BattleSide who, int turn);

    // Once ended: the winner by the rule above, and which part of the rule settled it.
    std::optional<BattleSide> Winner() const;
    std::optional<WinReason> Reason() const;

private:
    static std::size_t Index(BattleSide side) { return static_cast<std::size_t>(side); }
    void EndTurn(float counted);

    float timePerTurn_;
    float changeSeconds_;
    float mismatchPenalty_;
    TurnPhase phase_ = TurnPhase::Playing;
    BattleSide mover_;
    int turn_ = 1;
    float used_ = 0;         // of the turn in play
    float changeLeft_ = 0;   // of the change in progress
    std::array<float, 2> totals_{};
    std::array<int, 2> pairs_{};
    std::optional<BattleSide> lastClearer_;
    std::optional<BattleSide> timedElsewhere_;
};

}  // namespace pawpath
