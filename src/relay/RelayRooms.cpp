/*
 * Applies the relay's join, order, rate and time rules to clients known only by id. A message
 * passes Received's checks, then goes to Join while its sender has no room, or to Forward once it
 * has one. The client table and the room table point at each other by room name and client id, so
 * both must change together: CloseRoom removes a room and lets go of both its sides, and
 * Disconnected forgets the client before closing its room. Per-address counts are taken in
 * Connected and Join and given back when the client or room goes. Tick enforces the limits that no
 * incoming message would trigger.
 */
#include "relay/RelayRooms.h"

#include <algorithm>
#include <vector>

#include "net/RoomSecret.h"

namespace pawpath::relay {
namespace {

// A room as the log names it, its secret hidden.
std::string Quoted(std::string_view room) { return "room \"" + net::RoomNameForLog(room) + "\""; }

// The cast cuts off the fraction, so a limit of 2.5 is logged as "2 s".
std::string Seconds(double s) { return std::to_string(static_cast<long>(s)) + " s"; }

std::string_view RefuseReasonWord(net::RefuseReason reason) {
    switch (reason) {
        case net::RefuseReason::Version: return "version";
        case net::RefuseReason::RoomName: return "room_name";
        case net::RefuseReason::ServerFull: return "server_full";
        case net::RefuseReason::Protocol: return "protocol";
        case net::RefuseReason::TooMany: return "too_many";
    }
    // Reached only by a value outside the cases above, so the watcher still gets a word it knows.
    return "protocol";
}

}  // namespace

RelayRooms::RelayRooms(RelaySettings settings, Output& output)
    : settings_(settings), output_(output), addresses_(settings.perAddress) {}

// A client over its address's limit is still entered in clients_ first, because Refuse sends
// through SendTo and ends in Drop, and both ignore an id they cannot find. The bucket starts full,
// so a newcomer may use its whole burst at once.
void RelayRooms::Connected(ClientId client, double now, std::string address) {
    Client c;
    c.connectedAt = now;
    c.lastHeard = now;
    c.tokens = settings_.messageBurst;
    c.tokensAt = now;
    // AddPeer needs the address before the next line moves it away. Its result is kept so that
    // only a connection that was counted is later subtracted.
    c.counted = addresses_.AddPeer(address, now);
    c.address = std::move(address);
    Client& added = clients_[client] = std::move(c);
    if (watcher_) watcher_->PeerCame();
    if (!added.counted)
        Refuse(client, net::RefuseReason::TooMany,
               added.address + " already holds " + std::to_string(settings_.perAddress.peers) + " connections");
}

// Dropping an id twice does nothing the second time, which CloseRoom relies on when the leaving
// side is already gone. This does not touch rooms_, so a client in a room must be let go through
// CloseRoom, or the room would keep a dead id.
void RelayRooms::Drop(ClientId client) {
    const auto it = clients_.find(client);
    if (it == clients_.end()) return;
    if (it->second.counted) addresses_.RemovePeer(it->second.address);
    clients_.erase(it);
    if (watcher_) watcher_->PeerWent();
    output_.Disconnect(client);
}

void RelayRooms::SendTo(ClientId to, net::Payload payload) {
    const auto it = clients_.find(to);
    if (it == clients_.end()) return;
    // The count rises before it is used, so the relay's first own message to a client carries
    // sequence 1. Forwarded messages bypass this and keep their sender's bytes.
    const auto bytes = net::Encode({++it->second.sentSequence, std::move(payload)});
    output_.Send(to, bytes);
}

// The refusal must be sent before Drop, since SendTo finds nobody once the client is erased. For a
// client without a room only: Drop would leave a joined client's room behind.
void RelayRooms::Refuse(ClientId client, net::RefuseReason reason, std::string_view why) {
    output_.Line("refused a client: " + std::string(why));
    if (watcher_) watcher_->JoinRefused(RefuseReasonWord(reason));
    SendTo(client, net::Refused{reason});
    Drop(client);
}

// A token bucket, refilled from the time passed instead of by a timer. With the defaults, 60
// messages may arrive in one instant and the 61st fails; half a second later 15 more tokens are
// there. A time earlier than the last one adds nothing, and the bucket never holds more than
// messageBurst.
bool RelayRooms::TakeToken(Client& client, double now) {
    client.tokens = std::min(settings_.messageBurst,
                             client.tokens + std::max(0.0, now - client.tokensAt) * settings_.messagesPerSecond);
    client.tokensAt = now;
    if (client.tokens < 1.0) return false;
    client.tokens -= 1.0;
    return true;
}

// Checks run in order: known client, rate, size, decoding, sequence, then whether the type fits
// the client's state. Each path that refuses or drops returns at once, because `client` points
// into clients_ and the entry is gone by then.
void RelayRooms::Received(ClientId id, std::span<const std::uint8_t> bytes, double now) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) {  // already let go
        if (watcher_) watcher_->MessageDropped("let_go");
        return;
    }
    Client& client = it->second;
    if (!TakeToken(client, now)) return DropMessage(id, "rate", "went over the message rate");
    if (bytes.size() > net::kMaxMessageBytes)
        return DropMessage(id, "size", "sent " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                 std::to_string(net::kMaxMessageBytes));

    const net::Decoded decoded = net::Decode(bytes);
    // Read from the raw type byte, because a failed decode gives no payload to ask. The size test
    // keeps the read inside the buffer.
    const bool saysHello = bytes.size() > 1 && bytes[1] == static_cast<std::uint8_t>(net::MessageType::Hello);
    // Before joining, a wrong version or a Hello with a bad field gets an answer naming the
    // reason. Other undecodable input, and any from a client already in a room, is dropped as
    // malformed.
    if (!decoded.ok()) {
        if (client.room.empty() && decoded.error == net::DecodeError::Version)
            return Refuse(id, net::RefuseReason::Version, decoded.detail);
        if (client.room.empty() && saysHello && decoded.error == net::DecodeError::BadField)
            return Refuse(id, net::RefuseReason::RoomName, decoded.detail);
        return DropMessage(id, "malformed", decoded.detail);
    }
    const net::Message& message = decoded.message;
    const net::MessageType type = net::TypeOf(message.payload);
    const bool keepAlive = type == net::MessageType::KeepAlive;
    // A KeepAlive repeats the last number instead of taking a new one: after message 4, a
    // KeepAlive carries 4 and the next other message 5. The count starts at 0, so a Hello must
    // carry 1.
    if (message.sequence != client.lastSequence + (keepAlive ? 0 : 1))
        return DropMessage(id, "sequence", "sent sequence " + std::to_string(message.sequence) + " after " +
                                 std::to_string(client.lastSequence));
    client.lastSequence = message.sequence;
    // Set only after the message decoded and its sequence matched; Tick measures a lone host's
    // silence from here.
    client.lastHeard = now;

    if (client.room.empty()) {
        if (type != net::MessageType::Hello) return DropMessage(id, "order", std::string(net::TypeName(type)) + " before Hello");
        return Join(id, std::get<net::Hello>(message.payload).room, now);
    }
    // A KeepAlive leaves the room's lastActivity alone, so a paired room that exchanges nothing
    // else still reaches the idle limit.
    if (keepAlive) return;  // heard; nothing to forward
    if (!net::IsPeerMessage(type)) return DropMessage(id, "order", std::string("sent ") + net::TypeName(type) + " in a room");
    const auto room = rooms_.find(client.room);
    if (room == rooms_.end()) return;  // cannot happen: a client's room lives as long as it does
    Forward(id, room->second, type, bytes, now);
}

// The first client to name a room opens it as master, the second becomes its guest. The room and
// the client's own room name are both set before anything is sent to the joiner as a member.
void RelayRooms::Join(ClientId id, const std::string& name, double now) {
    const std::string address = clients_[id].address;
    // Every try counts, the refused ones too: guessing a room's secret takes one join per guess.
    if (!addresses_.TakeJoin(address, now))
        return Refuse(id, net::RefuseReason::TooMany,
                      address + " went over " + std::to_string(static_cast<long>(settings_.perAddress.joinsPerMinute)) +
                          " joins a minute");
    auto existing = rooms_.find(name);
    // Guest 0 means the seat is free, so no client may have id 0.
    if (existing != rooms_.end() && existing->second.guest != 0) {
        output_.Line(Quoted(name) + " full: refused a third player");
        if (watcher_) watcher_->JoinRefused("room_full");
        SendTo(id, net::RoomFull{});
        Drop(id);
        return;
    }
    if (existing == rooms_.end()) {
        // Tested before AddRoom, so a full relay does not charge the address for a room that is
        // never made.
        if (rooms_.size() >= static_cast<std::size_t>(settings_.maxRooms))
            return Refuse(id, net::RefuseReason::ServerFull,
                          "the relay holds its maximum of " + std::to_string(settings_.maxRooms) + " rooms");
        if (!addresses_.AddRoom(address, now))
            return Refuse(id, net::RefuseReason::TooMany,
                          address + " already holds " + std::to_string(settings_.perAddress.rooms) + " rooms");
        Room room;
        room.master = id;
        // Kept in the room because Disconnected erases the master's client entry before CloseRoom
        // gives the room back to this address.
        room.masterAddress = address;
        room.openedAt = now;
        room.lastActivity = now;
        rooms_.emplace(name, room);
        clients_[id].room = name;
        output_.Line(Quoted(name) + " opened");
        if (watcher_) watcher_->RoomOpened();
        SendTo(id, net::RoomAssigned{true});
        return;
    }
    Room& room = existing->second;
    room.guest = id;
    room.lastActivity = now;
    clients_[id].room = name;
    output_.Line(Quoted(name) + " paired");
    if (watcher_) watcher_->RoomPaired();
    // The guest learns its role before it hears that the other player is there.
    SendTo(id, net::RoomAssigned{false});
    SendTo(room.master, net::PeerJoined{});
    SendTo(id, net::PeerJoined{});
}

// Once paired, Chat and Leave may pass before Start; other types wait for the master's single
// Start. Leave works even in a room with one player.
void RelayRooms::Forward(ClientId from, Room& room, net::MessageType type, std::span<const std::uint8_t> bytes,
                         double now) {
    // A copy, because CloseRoom drops the client that owns the string while still using the name.
    const std::string name = clients_[from].room;
    if (type == net::MessageType::Leave) {
        if (room.guest != 0) {
            output_.Send(from == room.master ? room.guest : room.master, bytes);
            ++forwarded_;
            if (watcher_) watcher_->Relayed();
        }
        return CloseRoom(name, from, net::LeftReason::Quit, "a player left");
    }
    if (room.guest == 0) return DropMessage(from, "order", std::string(net::TypeName(type)) + " before the friend joined");
    if (type == net::MessageType::Start) {
        if (from != room.master) return DropMessage(from, "order", "Start from the guest, not the master client");
        if (room.started) return DropMessage(from, "order", "a second Start");
        room.started = true;
    } else if (!room.started && type != net::MessageType::Chat) {
        return DropMessage(from, "order", std::string(net::TypeName(type)) + " before Start");
    }
    room.lastActivity = now;
    output_.Send(from == room.master ? room.guest : room.master, bytes);
    ++forwarded_;
    if (watcher_) watcher_->Relayed();
}

void RelayRooms::CloseRoom(const std::string& name, ClientId leaving, net::LeftReason reason, std::string_view why) {
    const auto it = rooms_.find(name);
    if (it == rooms_.end()) return;
    // Copied before the erase, since the loop below still needs both ids.
    const Room room = it->second;
    rooms_.erase(it);
    addresses_.RemoveRoom(room.masterAddress);
    output_.Line(Quoted(name) + " closed: " + std::string(why));
    if (watcher_) watcher_->RoomClosed(room.guest != 0, reason);
    // With `leaving` 0, as Tick passes it, both sides hear the reason. Otherwise only the other
    // side does, and Drop is harmless if the leaving one was already forgotten.
    for (ClientId side : {room.master, room.guest}) {
        if (side == 0) continue;
        if (side != leaving) SendTo(side, net::PeerLeft{reason});
        Drop(side);
    }
}

void RelayRooms::DropMessage(ClientId id, std::string_view reason, std::string_view what) {
    // An unknown client is not counted here, matching Violation, which ignores it.
    if (watcher_ && clients_.count(id)) watcher_->MessageDropped(reason);
    Violation(id, what);
}

// Ends the client's stay: without a room it is simply dropped, with one the whole room closes. The
// room name is copied because closing erases its owner.
void RelayRooms::Violation(ClientId id, std::string_view what) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    const std::string room = it->second.room;
    const std::string why = "client " + std::to_string(id) + " " + std::string(what);
    if (room.empty()) {
        output_.Line("dropped " + why);
        Drop(id);
        return;
    }
    CloseRoom(room, id, net::LeftReason::Protocol, why);
}

// Unlike Drop, this does not call Disconnect, since the transport has already lost the client.
// Erasing it before CloseRoom leaves only the other side to be told.
void RelayRooms::Disconnected(ClientId id, bool timedOut, double now) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    const std::string room = it->second.room;
    if (it->second.counted) addresses_.RemovePeer(it->second.address);
    clients_.erase(it);
    if (watcher_) watcher_->PeerWent();
    if (room.empty()) return;
    CloseRoom(room, id, timedOut ? net::LeftReason::ConnectionLost : net::LeftReason::Quit,
              timedOut ? "a player's connection was lost" : "a player disconnected");
}

void RelayRooms::Tick(double now) {
    // Gathered first and dropped afterwards, because Drop erases from the map being walked; the
    // rooms below are treated the same way.
    std::vector<ClientId> silent;
    for (const auto& [id, client] : clients_)
        if (client.room.empty() && now - client.connectedAt > settings_.helloTimeout) silent.push_back(id);
    for (ClientId id : silent) {
        output_.Line("dropped client " + std::to_string(id) + ": no Hello in " + Seconds(settings_.helloTimeout));
        Drop(id);
    }
    std::vector<std::pair<std::string, std::string>> stale;  // name, why
    // A paired room is judged by its last activity. A lone one is judged first by its age, which
    // KeepAlives do not extend, then by its host's silence: by default a host silent for 31
    // seconds loses its room long before the 900 second limit.
    for (const auto& [name, room] : rooms_) {
        if (room.guest != 0) {
            if (now - room.lastActivity > settings_.idleTimeout)
                stale.emplace_back(name, "nothing said for " + Seconds(settings_.idleTimeout));
        } else if (now - room.openedAt > settings_.waitTimeout) {
            stale.emplace_back(name, "nobody joined in " + Seconds(settings_.waitTimeout));
        } else if (const auto host = clients_.find(room.master);
                   host != clients_.end() && now - host->second.lastHeard > settings_.hostSilence) {
            stale.emplace_back(name, "its host said nothing for " + Seconds(settings_.hostSilence));
        }
    }
    for (const auto& [name, why] : stale) CloseRoom(name, 0, net::LeftReason::Idle, why);
    addresses_.Forget(now);
}

}  // namespace pawpath::relay
