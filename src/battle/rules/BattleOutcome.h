#pragma once
// The words for a battle's outcome, from this side: the margin under the headline ("won by
// 14.4 s", or on a tie which rule settled it), the short line a player shares, and the end of
// the autoplay bot's line.
#include <string>

#include "battle/rules/BattleTurns.h"

namespace pawpath {

struct BattleOutcome {
    bool won = false;
    bool forfeit = false;
    WinReason reason = WinReason::Time;
    float yourTime = 0;
    float opponentTime = 0;
    int yourPairs = 0;
    int opponentPairs = 0;

    // Of an ended battle; `forfeit` when one side left before the end.
    static BattleOutcome Of(const BattleTurns& turns, bool won, bool forfeit);

    // "won by 14.4 s", "lost by 0.3 s", "tie on time,\nwon on pairs cleared (13 to 11)", ...
    std::string Margin() const;
    // "I won a Pawpath battle by 14.4 s (41.2 s to 55.6 s)."
    std::string ShareLine() const;
    // ", pairs 13 to 11" with ", tie on time: more pairs cleared" when that settled it.
    std::string ReportTail() const;
};

}  // namespace pawpath
