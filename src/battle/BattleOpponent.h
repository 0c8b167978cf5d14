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

    // Shown on its plate and on the turn bar during its turns; it may change once the battle
    // began (a friend's name arrives with its answer).
    virtual std::string Name() const = 0;
    // The player's own name (may be empty), given before AgreeSetup: a peer sends it across.
    virtual void SetYourName(const std::string& /*name*/) {}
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

    // --- An opponent on another device (a friend through the relay) ---

    // Every frame of the scene, before anything else: a link to service, clocks to keep.
    virtual void Update(float /*dt*/) {}
    // False while the battle cannot be set up yet (the friend has not come); the scene waits,
    // showing WaitingText, and starts the battle once it turns true.
    virtual bool SetupReady() const { return true; }
    virtual std::string WaitingText() const { return {}; }
    // The battle begins with this match (set up from AgreeSetup). It outlives the opponent's
    // calls until the scene goes.
    virtual void OnBattleStart(const BattleMatch& /*match*/) {}
    // Its turns are timed on its own device (BattleSetup::opponentTimesItsTurns): every frame of
    // its turn, true once it has said (or is taken to have said) that its time ran out.
    virtual bool TakeTimeOut() { return false; }
    // The battle cannot go on; said once. `forfeit`: the opponent left, and this side wins.
    struct Stop {
        std::string text;  // why, for the player
        bool forfeit = false;
    };
    virtual std::optional<Stop> TakeStop() { return std::nullopt; }
    // The countdown to the first turn may run: a friend's game has the board too.
    virtual bool ReadyToCount() const { return true; }
    // This device is the room's master client: it drew the battle's seed and level.
    virtual bool MasterClient() const { return false; }
    // A battle against another device runs in real time: it is never paused here.
    virtual bool RealTime() const { return false; }
    // This side gives up: it left the battle, or stayed in the background past the grace period.
    virtual void OnYouLeave(bool /*background*/) {}
};

}  // namespace pawpath
