/*
 * Builds the numbered messages one player sends and turns each arriving packet into an Event for
 * the game. An arriving packet passes the decoder, then a sender check, then a sequence check, and
 * only then the switch that weighs its type against the session's state. The state runs Joining,
 * Waiting, Paired, Playing; what arrives drives it, except that the master enters Playing by
 * building its own Start. Fail and LeaveMessage put it in Ended, after which arriving packets
 * yield an empty Event.
 */
#include "net/FriendSession.h"

namespace pawpath::net {

FriendSession::FriendSession(std::string room) : room_(std::move(room)) {}

// The counter goes up before encoding, so the first message is number 1. Every message built here
// must be sent, and in the order built: the receiver takes a skipped number as a fault.
std::vector<std::uint8_t> FriendSession::Next(Payload payload) { return Encode({++sent_, std::move(payload)}); }

// Must be the first message built, so that Hello takes number 1: the friend's count of this side's
// messages begins at 2.
std::vector<std::uint8_t> FriendSession::HelloMessage() {
    helloSent_ = true;
    return Next(Hello{room_});
}

std::vector<std::uint8_t> FriendSession::StartMessage(const Start& start) {
    // The master never receives a Start, so building one is its only way into Playing; without
    // this step the guest's first Move would be out of place.
    if (state_ == State::Paired && master_) state_ = State::Playing;
    // A board alone counts too, because a Start with either value carries the added fields that a
    // guest answers with its Name.
    namedStart_ = !start.name.empty() || start.board != 0;
    return Next(start);
}
std::vector<std::uint8_t> FriendSession::NameMessage(std::string name) {
    named_ = true;
    return Next(Name{std::move(name)});
}
std::vector<std::uint8_t> FriendSession::MoveMessage(const Move& move) { return Next(move); }
std::vector<std::uint8_t> FriendSession::TurnTimeMessage(const TurnTime& report) { return Next(report); }
std::vector<std::uint8_t> FriendSession::ChatMessage(int icon) {
    // The icon must be 1 to kChatIcons: the friend's decoder checks the range, and a message it
    // refuses ends the friend's session.
    return Next(Chat{static_cast<std::uint8_t>(icon)});
}
// It repeats the number of the last message rather than taking one: the friend, who never sees
// it, reads this side's messages as numbered without a gap.
std::vector<std::uint8_t> FriendSession::KeepAliveMessage() { return Encode({sent_, KeepAlive{}}); }
std::vector<std::uint8_t> FriendSession::LeaveMessage(LeaveReason reason) {
    auto bytes = Next(Leave{reason});
    // Ending here means that a late move or the closing link brings no second ending to the
    // player.
    state_ = State::Ended;
    return bytes;
}

FriendSession::Event FriendSession::Fail(Event::Kind kind, std::string text) {
    state_ = State::Ended;
    Event e;
    e.kind = kind;
    e.text = std::move(text);
    return e;
}

std::string FriendSession::RefusedText(RefuseReason reason) {
    switch (reason) {
        case RefuseReason::Version: return "The battle server runs another version of the game.";
        case RefuseReason::RoomName: return "That room name cannot be used. Try another one.";
        case RefuseReason::ServerFull: return "The battle server is full. Try again in a moment.";
        case RefuseReason::TooMany: return "Too many battles from your network right now. Try again later.";
        case RefuseReason::Protocol: break;
    }
    return "The battle server did not let this game in.";
}

std::string FriendSession::LeftText(LeftReason reason) {
    switch (reason) {
        case LeftReason::Quit: return "Your friend left the battle.";
        case LeftReason::ConnectionLost: return "Your friend's connection was lost.";
        case LeftReason::Protocol: return "Your friend's game sent something wrong; the battle was stopped.";
        case LeftReason::Idle: return "Nothing happened for too long; the room was closed.";
    }
    return "Your friend left the battle.";
}

std::string FriendSession::LeaveText(LeaveReason reason) {
    return reason == LeaveReason::Background ? "Your friend's game stayed in the background too long."
                                             : "Your friend left the battle.";
}

FriendSession::Event FriendSession::ConnectionClosed(const std::string& reason) {
    // A session that has already ended gave its reason, so the link closing afterwards adds
    // nothing.
    if (state_ == State::Ended) return {};
    return Fail(Event::Kind::Fault, "Connection lost: " + reason + ".");
}

FriendSession::Event FriendSession::Receive(std::span<const std::uint8_t> bytes) {
    if (state_ == State::Ended) return {};
    const Decoded d = Decode(bytes);
    if (!d.ok()) return Fail(Event::Kind::Fault, "A message could not be read (" + d.detail + ").");
    const MessageType type = TypeOf(d.message.payload);
    const bool fromRelay = IsRelayMessage(type);
    // Hello and KeepAlive decode well but are meant for the relay, so they stop here before
    // touching either counter.
    if (!fromRelay && !IsPeerMessage(type))
        return Fail(Event::Kind::Fault, std::string("Unexpected message ") + TypeName(type) + ".");
    // Relay and friend number their messages separately. A guest may see RoomAssigned 1 and
    // PeerJoined 2 from the relay, then Start 2 from the friend. The reference lets the check and
    // the update below work on the same counter.
    std::uint32_t& last = fromRelay ? fromRelay_ : fromFriend_;
    if (d.message.sequence != last + 1)
        return Fail(Event::Kind::Fault, std::string(TypeName(type)) + " number " + std::to_string(d.message.sequence) +
                                            " came after " + std::to_string(last) + ".");
    last = d.message.sequence;

    auto outOfPlace = [&] { return Fail(Event::Kind::Fault, std::string(TypeName(type)) + " came out of place."); };
    // A guest's first word after a named Start is its name, or never: an older game plays on.
    if (master_ && type != MessageType::Name && IsPeerMessage(type)) named_ = true;
    Event e;
    switch (type) {
        case MessageType::RoomAssigned:
            // An answer counts only once Hello was built, and only once: the state leaves Joining
            // here, so a second RoomAssigned is a fault.
            if (state_ != State::Joining || !helloSent_) return outOfPlace();
            master_ = std::get<RoomAssigned>(d.message.payload).master;
            state_ = State::Waiting;
            e.kind = Event::Kind::Assigned;
            e.master = master_;
            return e;
        case MessageType::PeerJoined:
            if (state_ != State::Waiting) return outOfPlace();
            state_ = State::Paired;
            e.kind = Event::Kind::FriendJoined;
            return e;
        case MessageType::RoomFull:
            if (state_ != State::Joining) return outOfPlace();
            return Fail(Event::Kind::Refused, "That room already has two players. Choose another name.");
        // Accepted in any state before Ended, unlike RoomFull, which can only answer a join.
        case MessageType::Refused:
            return Fail(Event::Kind::Refused, RefusedText(std::get<Refused>(d.message.payload).reason));
        case MessageType::PeerLeft: {
            // Only a friend who went away gives the win; a room the relay closed (the friend's
            // game broke the protocol, or nothing happened for too long) stops the battle.
            const LeftReason reason = std::get<PeerLeft>(d.message.payload).reason;
            const bool friendWent = reason == LeftReason::Quit || reason == LeftReason::ConnectionLost;
            return Fail(friendWent ? Event::Kind::FriendLeft : Event::Kind::Fault, LeftText(reason));
        }
        case MessageType::Start:
            // Only the guest takes a Start, and moving to Playing makes a second one out of place.
            if (state_ != State::Paired || master_) return outOfPlace();
            state_ = State::Playing;
            e.kind = Event::Kind::Started;
            e.start = std::get<Start>(d.message.payload);
            return e;
        case MessageType::Move:
            if (state_ != State::Playing) return outOfPlace();
            e.kind = Event::Kind::Moved;
            e.move = std::get<Move>(d.message.payload);
            return e;
        case MessageType::TurnTime:
            if (state_ != State::Playing) return outOfPlace();
            e.kind = Event::Kind::TurnTimed;
            e.turnTime = std::get<TurnTime>(d.message.payload);
            return e;
        case MessageType::Chat:
            // Chat is open as soon as both are in the room, before the Start; moves and turn times
            // have to wait for Playing.
            if (state_ != State::Paired && state_ != State::Playing) return outOfPlace();
            e.kind = Event::Kind::Chatted;
            e.chatIcon = std::get<Chat>(d.message.payload).icon;
            return e;
        case MessageType::Leave:
            // The friend's own word ends the session at once, so a PeerLeft that follows is
            // ignored.
            return Fail(Event::Kind::FriendLeft, LeaveText(std::get<Leave>(d.message.payload).reason));
        case MessageType::Name:
            // Only a master whose Start carried a name or a board takes a Name, and named_ turns
            // away a second one.
            if (!master_ || state_ != State::Playing || !namedStart_ || named_) return outOfPlace();
            named_ = true;
            e.kind = Event::Kind::Named;
            e.name = std::get<Name>(d.message.payload).name;
            return e;
        case MessageType::Hello:
        // Already turned away above; listed so that the switch names every message type.
        case MessageType::KeepAlive: break;
    }
    return outOfPlace();
}

}  // namespace pawpath::net
