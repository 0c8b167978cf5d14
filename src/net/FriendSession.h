#pragma once
// One side of a friend battle at the protocol level, without sockets or a board: it numbers what
// this side sends, and judges what arrives in its order, from the relay (the room's answers) and
// from the friend (the battle's messages, forwarded unchanged). Anything out of place - a message
// that does not decode, a sequence number that is not the next one, a message the state does not
// allow (a second Start, a move before Start, a Start from the guest) - is a fault, and a fault
// ends the session: the battle ends with the fault's words on the screen.
//
// Whether a move fits the board and the turn is the battle's to judge (BattleMatch); the
// session only says it arrived well-formed and in order.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "net/BattleMessage.h"

namespace pawpath::net {

class FriendSession {
public:
    enum class State {
        Joining,   // Hello sent, no answer yet
        Waiting,   // in the room, the friend not there yet
        Paired,    // both in the room; the master sends Start
        Playing,   // Start sent or received
        Ended,     // refused, left, lost or broken: nothing more is read or sent
    };

    struct Event {
        enum class Kind {
            None,
            Assigned,      // in the room; `master` tells whether this side is the master client
            FriendJoined,  // the friend is in the room
            Started,       // the master's Start (guest side)
            Named,         // the guest's name (`name`), in answer to a named Start (master side)
            Moved,         // the friend's move
            TurnTimed,     // the friend's time on its turn
            Chatted,       // the friend's chat icon
            FriendLeft,    // the friend left or was lost (`text` says which); the session ended
            Refused,       // the relay would not seat this side (`text` says why); the session ended
            Fault,         // a message out of place (`text` says what); the session ended
        };
        Kind kind = Kind::None;
        bool master = false;
        Start start;
        Move move;
        TurnTime turnTime;
        int chatIcon = 0;
        std::string name;
        std::string text;  // for the player
    };

    explicit FriendSession(std::string room);

    State GetState() const { return state_; }
    bool IsMaster() const { return master_; }
    const std::string& Room() const { return room_; }

    // The messages to send. Each numbers itself; none may be sent once the session ended.
    std::vector<std::uint8_t> HelloMessage();
    std::vector<std::uint8_t> StartMessage(const Start& start);  // master, once paired
    // The guest's answer to a named Start: its own name, once.
    std::vector<std::uint8_t> NameMessage(std::string name);
    std::vector<std::uint8_t> MoveMessage(const Move& move);
    std::vector<std::uint8_t> TurnTimeMessage(const TurnTime& report);
    std::vector<std::uint8_t> ChatMessage(int icon);
    std::vector<std::uint8_t> LeaveMessage(LeaveReason reason);
    // For the relay alone, while waiting for the friend: this side is still here. The relay closes
    // a waiting room whose host says nothing for a while (half a minute by default).
    std::vector<std::uint8_t> KeepAliveMessage();

    // Judges one message that arrived.
    Event Receive(std::span<const std::uint8_t> bytes);
    // The link to the relay closed (`reason` from the link): ends the session.
    Event ConnectionClosed(const std::string& reason);

    // Texts shown to the player.
    static std::string RefusedText(RefuseReason reason);
    static std::string LeftText(LeftReason reason);
    static std::string LeaveText(LeaveReason reason);

private:
    std::vector<std::uint8_t> Next(Payload payload);
    Event Fail(Event::Kind kind, std::string text);

    std::string room_;
    State state_ = State::Joining;
    bool master_ = false;
    bool helloSent_ = false;
    bool named_ = false;              // the guest's name came (master) or went (guest)
    bool namedStart_ = false;         // the master's Start carried a name: it reads the guest's
    std::uint32_t sent_ = 0;          // last sequence this side sent
    std::uint32_t fromRelay_ = 0;     // last sequence the relay sent this side
    // The friend's Hello, number 1, went to the relay: its first message here is number 2.
    std::uint32_t fromFriend_ = 1;    // last sequence of the friend's messages
};

}  // namespace pawpath::net
