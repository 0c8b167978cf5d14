#pragma once
// One battle as a value: the shared board, dealt from a seed as a single-player level of the
// same size is dealt (one colour, animals in pairs, the stuck check), the generator that keeps
// reshuffling it, and the turn rules. Two devices given the same setup and the same moves, in
// the same order, hold the same battle; a move is a cell pair and the turn it was made in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/rules/BattleBoards.h"
#include "battle/rules/BattleTurns.h"
#include "board/rules/Board.h"
#include "board/rules/Gravity.h"
#include "board/rules/PathSearch.h"
#include "board/rules/Shuffle.h"
#include "platform/services/Random.h"

namespace pawpath {

struct BattleSetup {
    // The setup of a battle on battle board `number` (BattleBoards.h), the other fields as given.
    BattleSetup& OnBattleBoard(int number);

    std::uint64_t seed = 1;
    int rows = 8;
    int cols = 6;
    int level = 1;  // chooses the slide after each match, as on the single-player board
    // The battle board (BattleBoards.h) that gave rows, cols and level; 0: a level's own board.
    int board = 0;
    BattleSide first = BattleSide::You;
    float timePerTurn = BattleTurns::kTimePerTurn;
    float changeSeconds = BattleTurns::kChangeSeconds;
    // A peer on another device times its own turns (BattleTurns::SetTimedElsewhere).
    bool opponentTimesItsTurns = false;
};

struct BattleMove {
    BattleMove() = default;
    BattleMove(TilePair pair, int turnNumber, std::optional<float> time = std::nullopt)
        : cells(pair), turn(turnNumber), timeUsed(time) {}

    TilePair cells;
    int turn = 0;
    // The turn's time as the mover's device counted it, for a side timed elsewhere; empty: the
    // clock here.
    std::optional<float> timeUsed;
    friend bool operator==(const BattleMove&, const BattleMove&) = default;
};

enum class MoveVerdict {
    Rejected,  // not this side's turn, a stale turn number, or cells that are not two tiles in play
    Mismatch,  // two tiles that do not connect: the penalty
    Cleared,   // the pair is gone, the board slid (and maybe reshuffled), the turn passed
};

struct MoveResult {
    MoveVerdict verdict = MoveVerdict::Rejected;
    ConnectResult connect;  // the path of a cleared pair
    MoveList slide;         // the slide after it
    StuckCheck stuck;       // and the reshuffles after that
};

class BattleMatch {
public:
    explicit BattleMatch(const BattleSetup& setup);

    const BattleSetup& Setup() const { return setup_; }
    const Board& GetBoard() const { return board_; }
    const BattleTurns& Turns() const { return turns_; }
    int TileColor() const { return color_; }
    // Why the stuck check after the deal had to stop, or empty (a move's is in its result).
    const std::string& DealDiagnostic() const { return dealDiagnostic_; }

    MoveResult Apply(BattleSide who, const BattleMove& move);

    // Every move that counted (a match or a mismatch), by both sides, in order: the recording.
    struct Recorded {
        BattleSide who;
        BattleMove move;
        MoveVerdict verdict;
    };
    const std::vector<Recorded>& Recording() const { return recording_; }
    // A replay: a match made from the same setup plays a recorded move again on its board, turns
    // aside (a time-out made no move). Boards, slides and reshuffles come out as they did.
    MoveResult Replay(const Recorded& recorded);
    TurnEvent Advance(float dt) { return turns_.Advance(dt); }
    // The side timed elsewhere says its turn ran out; false when that turn is not in play.
    bool TimeOut(BattleSide who, int turn) { return turns_.TimedOutElsewhere(who, turn); }

private:
    BattleSetup setup_;
    RandomStream random_;
    int color_ = 1;
    Board board_;
    BattleTurns turns_;
    std::string dealDiagnostic_;
    std::vector<Recorded> recording_;
};

}  // namespace pawpath
