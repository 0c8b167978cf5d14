/*
 * Turns the final state of the turn rules into text. Of copies totals, pairs and the deciding rule
 * into a plain value, and the three text methods read only that value. Whether this side won comes
 * from the caller, since a forfeit can come before the turn rules have a winner.
 */
#include "battle/rules/BattleOutcome.h"

#include <cmath>
#include <cstdio>

namespace pawpath {
namespace {

std::string Tenths(double seconds) {
    char text[32];
    // Rounding first takes halves away from zero: 0.25 becomes 2.5, then 3, and reads 0.3.
    std::snprintf(text, sizeof text, "%.1f", std::round(seconds * 10.0) / 10.0);
    return text;
}

// The difference of two totals: in tenths, or in thousandths when it would read 0.0.
std::string Gap(float a, float b) {
    // A gap of 0.05 s still rounds up to 0.1, while 0.04 would read 0.0 and so prints as 0.040.
    const double gap = std::fabs(static_cast<double>(a) - b);
    if (gap >= 0.05) return Tenths(gap);
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", gap);
    return text;
}

std::string Pairs(int a, int b) { return std::to_string(a) + " to " + std::to_string(b); }

}  // namespace

BattleOutcome BattleOutcome::Of(const BattleTurns& turns, bool won, bool forfeit) {
    BattleOutcome o;
    o.won = won;
    o.forfeit = forfeit;
    // Reason is empty until the battle has ended, so an early forfeit gets Time here; the texts
    // therefore test forfeit before they use the reason.
    o.reason = turns.Reason().value_or(WinReason::Time);
    o.yourTime = turns.Total(BattleSide::You);
    o.opponentTime = turns.Total(BattleSide::Opponent);
    o.yourPairs = turns.PairsCleared(BattleSide::You);
    o.opponentPairs = turns.PairsCleared(BattleSide::Opponent);
    return o;
}

std::string BattleOutcome::Margin() const {
    const std::string verb = won ? "won" : "lost";
    if (forfeit) return verb + " by forfeit";
    switch (reason) {
        case WinReason::Time: return verb + " by " + Gap(yourTime, opponentTime) + " s";
        case WinReason::Pairs:
            return "tie on time,\n" + verb + " on pairs cleared (" + Pairs(yourPairs, opponentPairs) + ")";
        case WinReason::LastPair:
            return "tie on time and pairs,\n" + verb + " on the last pair";
    }
    return verb;
}

std::string BattleOutcome::ShareLine() const {
    const std::string times = " (" + Tenths(yourTime) + " s to " + Tenths(opponentTime) + " s).";
    const std::string head = std::string("I ") + (won ? "won" : "lost") + " a Pawpath battle";
    if (!forfeit && reason == WinReason::Time)
        return head + " by " + Gap(yourTime, opponentTime) + " s" + times;
    // Margin breaks its tie texts over two lines for display; the shared text must stay on one, so
    // the break becomes a space.
    std::string margin = Margin();
    for (char& c : margin)
        if (c == '\n') c = ' ';
    return head + ": " + margin + times;
}

std::string BattleOutcome::ReportTail() const {
    std::string tail = ", pairs " + Pairs(yourPairs, opponentPairs);
    if (forfeit) return tail;
    if (reason == WinReason::Pairs) tail += ", tie on time: more pairs cleared wins";
    if (reason == WinReason::LastPair) tail += ", tie on time and pairs: the last pair wins";
    return tail;
}

}  // namespace pawpath
