/*
 * Plays the remote side of a battle by turning relay events into queues that the battle polls.
 * Update opens the link on its first call, then passes what the link delivers to the session, and
 * Handle sorts the session's answers into moves, turn times, chats or a stop. NextMove,
 * TakeTimeOut, NextChat and TakeStop empty that store when the battle asks. The calls have an
 * order: SetupReady, then AgreeSetup, then OnBattleStart, whose match pointer the turn tracking
 * depends on. In the other direction, OnYourMove reports a cleared pair and WatchYourTurn a turn
 * of yours that ran out.
 */
#include "battle/FriendOpponent.h"

#include <chrono>
#include <cmath>

#include "battle/rules/BattleMatch.h"
#include "board/rules/PathSearch.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/Reachability.h"
#include "platform/services/ShownText.h"

namespace pawpath {
namespace {

// A steady clock does not jump when the device's wall clock is set, so the keep-alive gap stays
// right. Its zero point means nothing: compare two readings, and give the link readings of this
// same clock.
double SteadyNow() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Rounds to the nearest millisecond: 2.3456 s gives 2346. A negative time becomes 0 before the
// cast, which would otherwise wrap to a huge unsigned number.
std::uint32_t Milliseconds(float seconds) {
    return static_cast<std::uint32_t>(std::llround(std::max(0.0, static_cast<double>(seconds)) * 1000.0));
}

}  // namespace

// No network use here: the first Update opens the link, so a bad address shows up there as a stop.
FriendOpponent::FriendOpponent(std::string room, std::string relayAddress, GridData levels)
    : session_(std::move(room)), relayAddress_(std::move(relayAddress)), levels_(std::move(levels)) {}

FriendOpponent::~FriendOpponent() {
    // Going away mid-battle (the scene left) is leaving the room: the friend is told at once.
    if (link_.Connected() && session_.GetState() != net::FriendSession::State::Ended)
        link_.Send(session_.LeaveMessage(net::LeaveReason::Quit));
}

void FriendOpponent::Send(const std::vector<std::uint8_t>& bytes) {
    if (!link_.Send(bytes)) Log::Error("FriendOpponent: a message could not be sent");
}

// The first reason stands; a later call leaves it alone, except for the one case below. stop_
// stays set after TakeStop has handed it out, which keeps TakeTimeOut, OnYourMove and the turn
// tracking quiet from then on.
void FriendOpponent::StopWith(std::string text, bool forfeit) {
    // A forfeit not yet taken waits for the friend's last moves; one of them that breaks the
    // battle turns it into a stop, as it would have been had it come before the leaving.
    if (stop_ && !(stop_->forfeit && !forfeit && !stopTaken_)) return;
    Log::Info("Friend battle in room \"" + ShownText(session_.Room()) + "\": " + text);
    stop_ = Stop{std::move(text), forfeit};
}

void FriendOpponent::Update(float dt) {
    if (!opened_) {
        // Set before the checks, so a failed start is not tried again on the next frame.
        opened_ = true;
        if (!Reachability::IsOnline()) {
            StopWith("The friend battle needs a network connection.", false);
            return;
        }
        std::string error;
        if (!link_.Open(relayAddress_, SteadyNow(), &error)) {
            StopWith("The battle server address is wrong: " + error + ".", false);
            return;
        }
        Log::Info("Friend battle: connecting to " + ShownText(relayAddress_) + " for room \"" + ShownText(session_.Room()) + "\"");
    }
    std::vector<netio::RelayLink::Event> events;
    const double now = SteadyNow();
    link_.Poll(now, events);
    for (auto& e : events) {
        // The rest of the batch is dropped once a stop is set. Moves that arrived before a leaving
        // are already in moves_ by then.
        if (stop_) break;
        switch (e.kind) {
            case netio::RelayLink::Event::Kind::Connected:
                Send(session_.HelloMessage());
                keptAliveAt_ = now;
                break;
            case netio::RelayLink::Event::Kind::Message: Handle(session_.Receive(e.bytes)); break;
            case netio::RelayLink::Event::Kind::Closed: Handle(session_.ConnectionClosed(e.reason)); break;
        }
    }
    // keptAliveAt_ starts at the hello, so the first keep-alive follows ten seconds after it if no
    // friend has come.
    if (!stop_ && session_.GetState() == net::FriendSession::State::Waiting && now - keptAliveAt_ >= kKeepAliveSeconds) {
        Send(session_.KeepAliveMessage());
        keptAliveAt_ = now;
    }
    if (!match_ || stop_) return;
    // A guest is ready at once (ReadyToCount), so answerWait_ grows on the master alone. No turn
    // runs yet, hence the return before the turn tracking.
    if (!ReadyToCount()) {
        answerWait_ += std::max(dt, 0.0f);
        if (answerWait_ > kAnswerSeconds) StopWith("Your friend's game did not answer.", false);
        return;
    }
    WatchYourTurn();
    // The friend's turn: its own device times it; silence past the turn and the grace is a time-out.
    const BattleTurns& turns = match_->Turns();
    if (turns.Phase() == TurnPhase::Playing && turns.Mover() == BattleSide::Opponent) {
        // A new turn number starts the count afresh. Handle also sets silence_ back to 0 on a move
        // or a turn time, but not on a chat icon.
        if (silentTurn_ != turns.Turn()) {
            silentTurn_ = turns.Turn();
            silence_ = 0;
        }
        silence_ += std::max(dt, 0.0f);
    }
}

// Finds the edges of your turn by comparing frames. On a turn's first frame it notes the turn
// number, pairs and total; on the first frame after it, yourTurn_ is still set if OnYourMove has
// not reported the turn.
void FriendOpponent::WatchYourTurn() {
    const BattleTurns& turns = match_->Turns();
    const bool yoursNow = turns.Phase() == TurnPhase::Playing && turns.Mover() == BattleSide::You;
    if (yoursNow && yourTurn_ != turns.Turn()) {
        yourTurn_ = turns.Turn();
        yourPairsAtTurn_ = turns.PairsCleared(BattleSide::You);
        yourTotalBefore_ = turns.Total(BattleSide::You);
        return;
    }
    if (yoursNow || !yourTurn_) return;
    // Your turn is over without a pair (OnYourMove takes the turns that cleared one): it ran out.
    if (turns.PairsCleared(BattleSide::You) == yourPairsAtTurn_) {
        // The full turn time goes out as the time used, with the time-out flag set, which
        // TakeTimeOut looks for on the receiving side.
        Send(session_.TurnTimeMessage(
            {static_cast<std::uint16_t>(*yourTurn_), Milliseconds(turns.TimePerTurn()), true}));
    }
    yourTurn_.reset();
}

void FriendOpponent::Handle(const net::FriendSession::Event& event) {
    using Kind = net::FriendSession::Event::Kind;
    switch (event.kind) {
        case Kind::None: break;
        case Kind::Assigned:
            Log::Info("Friend battle: in room \"" + ShownText(session_.Room()) + "\" as " +
                      (event.master ? "the master client" : "the guest"));
            break;
        case Kind::FriendJoined: friendHere_ = true; break;
        case Kind::Started: {
            const net::Start& s = event.start;
            // Checked before start_ is set: SetupReady goes by start_ on the guest, so a level or
            // board this game lacks does not get as far as AgreeSetup. Board 0 passes, as the
            // master sends it when it plays on no battle board.
            if (s.levelRow < 1 || !SelectLevelRow(levels_, s.levelRow))
                return StopWith("Your friend's battle uses level " + std::to_string(s.levelRow) +
                                    ", which this game does not have.",
                                false);
            if (s.board != 0 && !IsBattleBoard(s.board))
                return StopWith("Your friend's battle uses board " + std::to_string(s.board) +
                                    ", which this game does not have.",
                                false);
            start_ = s;
            friendName_ = s.name;
            // A game that sends its name reads ours in answer; an older one would not.
            if (!s.name.empty() || s.board != 0) Send(session_.NameMessage(yourName_.substr(0, net::kMaxNameBytes)));
            break;
        }
        case Kind::Named:
            friendAnswered_ = true;
            friendName_ = event.name;
            if (!friendName_.empty()) Log::Info("Friend battle: your friend is " + friendName_);
            break;
        // An older guest plays on without a name: its first message answers as well.
        case Kind::Moved: moves_.push_back(event.move); silence_ = 0; friendAnswered_ = true; break;
        case Kind::TurnTimed:
            // Keyed by turn, so a second report for the same turn replaces the first.
            reports_[event.turnTime.turn] = event.turnTime;
            silence_ = 0;
            friendAnswered_ = true;
            break;
        case Kind::Chatted: chats_.push_back(event.chatIcon); friendAnswered_ = true; break;
        case Kind::FriendLeft: StopWith(event.text, true); break;
        case Kind::Refused:
        case Kind::Fault: StopWith(event.text, false); break;
    }
}

// The master can go on as soon as the friend is in the room, since its AgreeSetup sends the Start.
// The guest has nothing to deal from until that Start arrives.
bool FriendOpponent::SetupReady() const {
    return session_.IsMaster() ? friendHere_ : start_.has_value();
}

std::string FriendOpponent::WaitingText() const {
    if (!link_.Connected()) return "Connecting to the battle server...";
    if (!friendHere_ || !session_.IsMaster()) return "Waiting for your friend\nin room \"" + session_.Room() + "\"...";
    return "Your friend is here!";
}

BattleSetup FriendOpponent::AgreeSetup(const BattleSetup& proposed) {
    BattleSetup setup = proposed;
    setup.opponentTimesItsTurns = true;
    if (session_.IsMaster()) {
        net::Start s;
        s.seed = static_cast<std::uint32_t>(proposed.seed);
        s.levelRow = static_cast<std::uint16_t>(std::clamp(proposed.level, 1, 65535));
        s.masterMovesFirst = true;
        // Held between 1 s and 600 s, so a zero or negative turn time goes out as 1000.
        s.turnMilliseconds = std::clamp<std::uint32_t>(Milliseconds(proposed.timePerTurn), 1000, 600000);
        s.board = static_cast<std::uint8_t>(IsBattleBoard(proposed.board) ? proposed.board : 0);
        s.name = yourName_.substr(0, net::kMaxNameBytes);
        Send(session_.StartMessage(s));
        start_ = s;
        setup.first = BattleSide::You;
    } else if (start_) {
        // The flag is told from the master's side, so the guest turns it round: true puts the
        // Opponent first here.
        setup.first = start_->masterMovesFirst ? BattleSide::Opponent : BattleSide::You;
    }
    if (!start_) return setup;
    const LineData* row = SelectLevelRow(levels_, start_->levelRow);
    setup.seed = start_->seed;
    setup.level = start_->levelRow;
    setup.board = 0;
    if (row) {
        setup.rows = row->Row;
        setup.cols = row->Col;
    }
    setup.OnBattleBoard(start_->board);
    setup.timePerTurn = static_cast<float>(start_->turnMilliseconds) / 1000.0f;
    return setup;
}

// Keeps the address, not a copy: the match must stay where it is for as long as this object is
// updated. Before this call TakeTimeOut and OnYourMove do nothing.
void FriendOpponent::OnBattleStart(const BattleMatch& match) {
    match_ = &match;
    Log::Info("Friend battle: started with seed " + std::to_string(match.Setup().seed) + ", level " +
              std::to_string(match.Setup().level) + (session_.IsMaster() ? ", moving first" : ", moving second"));
}

// Answers for the turn now in play. Reading a time-out report uses it up; the report of a played
// turn is left for NextMove. Without a report silence decides: with 15 s turns, more than 20 s of
// it. A move that arrives later for that turn fails NextMove's turn check and stops the battle.
bool FriendOpponent::TakeTimeOut() {
    if (!match_ || stop_) return false;
    const BattleTurns& turns = match_->Turns();
    const auto report = reports_.find(turns.Turn());
    if (report != reports_.end() && report->second.timedOut) {
        reports_.erase(report);
        return true;
    }
    if (silentTurn_ == turns.Turn() && silence_ > turns.TimePerTurn() + kGraceSeconds) {
        Log::Info("Friend battle: nothing heard in turn " + std::to_string(turns.Turn()) + "; it counts as run out");
        return true;
    }
    return false;
}

std::optional<BattleMove> FriendOpponent::NextMove(const BattleMatch& match, float) {
    // After a leaving the moves the friend made before it still come out: the forfeit waits
    // for them (TakeStop), so holding them back here would keep the battle waiting for ever.
    if ((stop_ && !stop_->forfeit) || moves_.empty()) return std::nullopt;
    const net::Move m = moves_.front();
    moves_.pop_front();
    const int turn = match.Turns().Turn();
    if (m.turn != turn) {
        StopWith("Your friend's move for turn " + std::to_string(m.turn) + " came in turn " + std::to_string(turn) +
                     "; the games no longer agree.",
                 false);
        return std::nullopt;
    }
    const auto report = reports_.find(turn);
    // OnYourMove sends the time ahead of the move, so the report must be here by now. A time-out
    // report contradicts a move in the same turn.
    if (report == reports_.end() || report->second.timedOut) {
        StopWith("Your friend's move came without its time; the games no longer agree.", false);
        return std::nullopt;
    }
    const Board& board = match.GetBoard();
    const CellPos a{m.first.row, m.first.column}, b{m.second.row, m.second.column};
    // Contains comes first, so that IsEmpty is not asked about a cell outside the board, which a
    // message could name.
    const bool inPlay = board.Contains(a) && board.Contains(b) && !board.IsEmpty(a) && !board.IsEmpty(b);
    if (!inPlay || !checkConnect(board, a, b).Connected()) {
        StopWith("Your friend's move does not fit this board; the games no longer agree.", false);
        return std::nullopt;
    }
    const float used = static_cast<float>(report->second.milliseconds) / 1000.0f;
    reports_.erase(report);
    return BattleMove{{a, b}, turn, used};
}

// Call it after the match has applied the move: pairs and total are compared with what
// WatchYourTurn noted at the turn's start. A total of 12.5 s then and 15.0 s now sends 2500 ms.
void FriendOpponent::OnYourMove(const BattleMove& move) {
    if (!match_ || stop_) return;
    const BattleTurns& turns = match_->Turns();
    if (turns.PairsCleared(BattleSide::You) == yourPairsAtTurn_) return;  // a mismatch stays here
    const float used = turns.Total(BattleSide::You) - yourTotalBefore_;
    const auto turn = static_cast<std::uint16_t>(move.turn);
    // Time before move, because NextMove on the other device refuses a move whose time it does not
    // have.
    Send(session_.TurnTimeMessage({turn, Milliseconds(used), false}));
    const auto cell = [](CellPos p) { return net::Cell{static_cast<std::uint8_t>(p.Row), static_cast<std::uint8_t>(p.Column)}; };
    Send(session_.MoveMessage({turn, cell(move.cells.first), cell(move.cells.second)}));
    // Marks the turn as reported, so WatchYourTurn does not send a time-out for it.
    yourTurn_.reset();
    yourPairsAtTurn_ = turns.PairsCleared(BattleSide::You);
}

// An icon outside 1 to kChatIcons, or one picked before the friend is there, is dropped silently.
void FriendOpponent::OnYourChat(int icon) {
    if (stop_ || !link_.Connected() || icon < 1 || icon > net::kChatIcons) return;
    const auto state = session_.GetState();
    if (state == net::FriendSession::State::Paired || state == net::FriendSession::State::Playing)
        Send(session_.ChatMessage(icon));
}

std::optional<int> FriendOpponent::NextChat(float) {
    if (chats_.empty()) return std::nullopt;
    const int icon = chats_.front();
    chats_.pop_front();
    return icon;
}

// Hands the stop out once; after that StopWith can no longer replace it. Before a battle there is
// no match to play waiting moves on, so a forfeit then comes out at once.
std::optional<BattleOpponent::Stop> FriendOpponent::TakeStop() {
    // The friend's last moves count before its leaving does.
    if (!stop_ || stopTaken_ || (stop_->forfeit && !moves_.empty() && match_)) return std::nullopt;
    stopTaken_ = true;
    return stop_;
}

void FriendOpponent::OnYouLeave(bool background) {
    if (link_.Connected() && session_.GetState() != net::FriendSession::State::Ended)
        Send(session_.LeaveMessage(background ? net::LeaveReason::Background : net::LeaveReason::Quit));
    // With the link closed, the destructor's Connected() check keeps it from sending a second
    // leave message.
    link_.Close();
}

}  // namespace pawpath
