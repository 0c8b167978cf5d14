#pragma once
// The other side of a battle, as the battle controller sees it: a practice bot now, a peer over
// the network later. The controller asks it for its move during its turns, tells it this side's
// moves and chat icons, and shows the icons it sends.
#include <optional>
#include <string>

#include "battle/rules/BattleMatch.h"

namespace pawpath {

class BattleOpponent {
public:
    virtual ~BattleOpponent() = default;

    // Shown on the turn bar during its turns.
    virtual std::string Name() const = 0;
    // The battle to be played, from the setup this device proposes; a peer may answer with the
    // room's own. Asked once, before the board is laid out.
    virtual BattleSetup AgreeSetup(const BattleSetup& proposed) { return proposed; }
    // Every frame of its turn while the battle runs (not during a pause): its move, once it has
    // one. `dt`: the frame's seconds.
    virtual std::optional<BattleMove> NextMove(const BattleMatch& match, float dt) = 0;
    // A move of this side that counted (a match or a mismatch).
    virtual void OnYourMove(const BattleMove& /*move*/) {}
    // A chat icon (1 to 4) this side sent.
    virtual void OnYourChat(int /*icon*/) {}
    // Every frame while the battle runs: an icon it sends now, if any.
    virtual std::optional<int> NextChat(float /*dt*/) { return std::nullopt; }
};

}  // namespace pawpath
