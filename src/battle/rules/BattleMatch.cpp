/*
 * Ties the board, the seeded generator and the turn rules together. Apply lets the turn rules
 * judge a move first, then tests the connection, slides and maybe reshuffles the board, and last
 * reports the result back to the turns and the recording. Replay does the same board work without
 * turns or recording.
 */
#include "battle/rules/BattleMatch.h"

#include <algorithm>

#include "board/rules/Deal.h"

namespace pawpath {
namespace {

bool TileInPlay(const Board& board, CellPos p) { return board.Contains(p) && !board.IsEmpty(p); }

}  // namespace

BattleSetup& BattleSetup::OnBattleBoard(int number) {
    // Number 5 gives 10 rows, 7 columns and level 6; 0 or 9 leaves the setup as it was.
    if (!IsBattleBoard(number)) return *this;
    const BattleBoard& b = BattleBoardNumber(number);
    board = number;
    rows = b.rows;
    cols = b.cols;
    level = b.level;
    return *this;
}

BattleMatch::BattleMatch(const BattleSetup& setup)
    : setup_(setup),
      random_(setup.seed),
      turns_(setup.first, setup.timePerTurn, setup.changeSeconds) {
    if (setup.opponentTimesItsTurns) turns_.SetTimedElsewhere(BattleSide::Opponent);
    setup_.rows = std::max(setup_.rows, 0);
    setup_.cols = std::max(setup_.cols, 0);
    // Colour, deal and stuck check draw from random_ in this order. Another order would turn the
    // same seed into a different battle.
    color_ = DrawLevelColor(random_);
    board_ = DealBoard(setup_.rows, setup_.cols, random_);
    dealDiagnostic_ = CheckStuckThenShuffle(board_, random_).diagnostic;
}

MoveResult BattleMatch::Apply(BattleSide who, const BattleMove& move) {
    MoveResult result;
    const CellPos a = move.cells.first, b = move.cells.second;
    // Checked before anything changes: a rejected move costs no time and is not recorded.
    if (!turns_.Accepts(who, move.turn) || a == b || !TileInPlay(board_, a) || !TileInPlay(board_, b)) return result;
    result.connect = checkConnect(board_, a, b, ConnectMode::Clear);
    if (!result.connect.Connected()) {
        turns_.Mismatch(who, move.turn);
        result.verdict = MoveVerdict::Mismatch;
        recording_.push_back({who, move, result.verdict});
        return result;
    }
    result.slide = UpdateGrid(board_, setup_.level, a, b);
    result.stuck = CheckStuckThenShuffle(board_, random_);
    turns_.Cleared(who, move.turn, board_.TileCount() == 0, move.timeUsed);
    result.verdict = MoveVerdict::Cleared;
    recording_.push_back({who, move, result.verdict});
    return result;
}

// Feed it the recorded moves in order from the first, on a freshly made match, because reshuffles
// continue the generator from where the previous move left it.
MoveResult BattleMatch::Replay(const Recorded& recorded) {
    MoveResult result;
    const CellPos a = recorded.move.cells.first, b = recorded.move.cells.second;
    if (a == b || !TileInPlay(board_, a) || !TileInPlay(board_, b)) return result;
    result.connect = checkConnect(board_, a, b, ConnectMode::Clear);
    if (!result.connect.Connected()) {
        result.verdict = MoveVerdict::Mismatch;
        return result;
    }
    result.slide = UpdateGrid(board_, setup_.level, a, b);
    result.stuck = CheckStuckThenShuffle(board_, random_);
    result.verdict = MoveVerdict::Cleared;
    return result;
}

}  // namespace pawpath
