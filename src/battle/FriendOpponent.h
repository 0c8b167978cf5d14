#pragma once
// The friend on another device, through the relay: the battle's opponent when the player chose
// a friend room. It owns the link and the protocol session; it joins the room, waits for the
// friend, agrees the battle (the master client draws the seed and the level; both deal the same
// board from them), sends this side's moves and times and receives the friend's.
//
// Every move of the friend is checked before the battle sees it: its turn is the one in play,
// its time was reported, both cells hold tiles of one animal on this board and the pair really
// connects here. Anything else stops the battle with the reason. The friend's turns are timed on
// the friend's device; one that says nothing for its turn time plus kGraceSeconds is taken to
// have run out.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "battle/BattleOpponent.h"
#include "board/rules/LevelTable.h"
#include "net/FriendSession.h"
#include "platform/net/RelayLink.h"

namespace pawpath {

class FriendOpponent : public BattleOpponent {
public:
    static constexpr const char* kName = "Friend";
    static constexpr float kGraceSeconds = 5.0f;
    // While waiting alone, this side tells the relay it is still here this often (the relay lets a
    // silent host's room go after half a minute).
    static constexpr double kKeepAliveSeconds = 10.0;
    // The master waits this long for the guest's answer to its Start before it gives up.
    static constexpr float kAnswerSeconds = 20.0f;

    // `relayAddress`: "HOST:PORT". `levels`: the level table, for the rows of the master's level.
    FriendOpponent(std::string room, std::string relayAddress, GridData levels);
    ~FriendOpponent() override;

    // The friend's own name once its game sent it, else kName.
    std::string Name() const override { return friendName_.empty() ? std::string(kName) : friendName_; }
    void SetYourName(const std::string& name) override { yourName_ = name; }
    BattleSetup AgreeSetup(const BattleSetup& proposed) override;
    std::optional<BattleMove> NextMove(const BattleMatch& match, float dt) override;
    void OnYourMove(const BattleMove& move) override;
    void OnYourChat(int icon) override;
    std::optional<int> NextChat(float dt) override;

    void Update(float dt) override;
    bool SetupReady() const override;
    std::string WaitingText() const override;
    void OnBattleStart(const BattleMatch& match) override;
    bool TakeTimeOut() override;
    std::optional<Stop> TakeStop() override;
    bool RealTime() const override { return true; }
    // The master counts down once the guest answered its Start: the guest has the board then.
    bool ReadyToCount() const override { return !session_.IsMaster() || friendAnswered_; }
    void OnYouLeave(bool background) override;

    bool MasterClient() const override { return session_.IsMaster(); }

private:
    void Handle(const net::FriendSession::Event& event);
    void StopWith(std::string text, bool forfeit);
    void Send(const std::vector<std::uint8_t>& bytes);
    void WatchYourTurn();

    net::FriendSession session_;
    std::string relayAddress_;
    GridData levels_;
    netio::RelayLink link_;
    bool opened_ = false;
    double keptAliveAt_ = 0;                    // when this side last spoke to the relay while waiting
    bool friendHere_ = false;
    std::optional<net::Start> start_;           // received (guest) or sent (master)
    std::string yourName_;
    std::string friendName_;
    bool friendAnswered_ = false;
    float answerWait_ = 0;
    const BattleMatch* match_ = nullptr;
    std::deque<net::Move> moves_;               // the friend's, not yet played
    std::map<int, net::TurnTime> reports_;      // the friend's turn times, by turn
    std::deque<int> chats_;
    std::optional<Stop> stop_;
    bool stopTaken_ = false;
    float silence_ = 0;                         // seconds of the friend's turn without a word
    int silentTurn_ = 0;
    std::optional<int> yourTurn_;               // your turn in play, for its time-out report
    int yourPairsAtTurn_ = 0;
    float yourTotalBefore_ = 0;
};

}  // namespace pawpath
