/*
 * Keeps two linked tables, clients by id and rooms by name, and moves them on with each event and
 * the time passed in. Received charges the rate limit, decodes and checks the sequence, then sends
 * a roomless client to Join and a seated one to Forward. Trouble ends in Refuse, which tells the
 * client why, or in Violation, which does not; CloseRoom undoes both tables for a room. A client's
 * room name and that room's master or guest id must always change together.
 */
#include "relay/RelayRooms.h"

#include <algorithm>
#include <vector>

namespace pawpath::relay {
namespace {

std::string Quoted(std::string_view room) { return "room \"" + std::string(room) + "\""; }

std::string Seconds(double s) { return std::to_string(static_cast<long>(s)) + " s"; }

}  // namespace

RelayRooms::RelayRooms(RelaySettings settings, Output& output) : settings_(settings), output_(output) {}

// A new client starts with a full bucket, so its first messages may come in a burst.
void RelayRooms::Connected(ClientId client, double now) {
    Client c;
    c.connectedAt = now;
    c.tokens = settings_.messageBurst;
    c.tokensAt = now;
    clients_[client] = c;
}

void RelayRooms::SendTo(ClientId to, net::Payload payload) {
    const auto it = clients_.find(to);
    if (it == clients_.end()) return;
    // The relay numbers its own messages per client, starting at 1. Forwarded battle messages
    // bypass this counter and keep their sender's number.
    const auto bytes = net::Encode({++it->second.sentSequence, std::move(payload)});
    output_.Send(to, bytes);
}

void RelayRooms::Refuse(ClientId client, net::RefuseReason reason, std::string_view why) {
    output_.Line("refused a client: " + std::string(why));
    // The reason must be sent before the erase, since SendTo ignores clients it cannot find.
    SendTo(client, net::Refused{reason});
    clients_.erase(client);
    output_.Disconnect(client);
}

// A token bucket: time refills it at the sustained rate up to the burst size, and each message
// costs one token. At 30 per second, half a second of silence earns 15 tokens. The max keeps a
// clock value older than tokensAt from taking tokens away.
bool RelayRooms::TakeToken(Client& client, double now) {
    client.tokens = std::min(settings_.messageBurst,
                             client.tokens + std::max(0.0, now - client.tokensAt) * settings_.messagesPerSecond);
    client.tokensAt = now;
    if (client.tokens < 1.0) return false;
    client.tokens -= 1.0;
    return true;
}

void RelayRooms::Received(ClientId id, std::span<const std::uint8_t> bytes, double now) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;  // already let go
    Client& client = it->second;
    // Charged before any decoding, so malformed messages count against the rate too.
    if (!TakeToken(client, now)) return Violation(id, "went over the message rate");
    if (bytes.size() > net::kMaxMessageBytes)
        return Violation(id, "sent " + std::to_string(bytes.size()) + " bytes, over the limit of " +
                                 std::to_string(net::kMaxMessageBytes));

    const net::Decoded decoded = net::Decode(bytes);
    // The second byte carries the message type. It is read raw because a failed decode gives no
    // payload to ask, and a Hello with a bad field deserves a reason rather than a silent drop.
    const bool saysHello = bytes.size() > 1 && bytes[1] == static_cast<std::uint8_t>(net::MessageType::Hello);
    if (!decoded.ok()) {
        if (client.room.empty() && decoded.error == net::DecodeError::Version)
            return Refuse(id, net::RefuseReason::Version, decoded.detail);
        if (client.room.empty() && saysHello && decoded.error == net::DecodeError::BadField)
            return Refuse(id, net::RefuseReason::RoomName, decoded.detail);
        return Violation(id, decoded.detail);
    }
    const net::Message& message = decoded.message;
    // lastSequence starts at 0, so the first message must carry 1, and a gap or a repeat is a
    // violation.
    if (message.sequence != client.lastSequence + 1)
        return Violation(id, "sent sequence " + std::to_string(message.sequence) + " after " +
                                 std::to_string(client.lastSequence));
    client.lastSequence = message.sequence;

    const net::MessageType type = net::TypeOf(message.payload);
    if (client.room.empty()) {
        if (type != net::MessageType::Hello) return Violation(id, std::string(net::TypeName(type)) + " before Hello");
        return Join(id, std::get<net::Hello>(message.payload).room, now);
    }
    if (!net::IsPeerMessage(type)) return Violation(id, std::string("sent ") + net::TypeName(type) + " in a room");
    const auto room = rooms_.find(client.room);
    if (room == rooms_.end()) return;  // cannot happen: a client's room lives as long as it does
    Forward(id, room->second, type, bytes, now);
}

// The room's state decides: a guest already there means full, no room means this client opens it
// as master, otherwise it becomes the guest.
void RelayRooms::Join(ClientId id, const std::string& name, double now) {
    auto existing = rooms_.find(name);
    if (existing != rooms_.end() && existing->second.guest != 0) {
        output_.Line(Quoted(name) + " full: refused a third player");
        SendTo(id, net::RoomFull{});
        clients_.erase(id);
        output_.Disconnect(id);
        return;
    }
    if (existing == rooms_.end()) {
        // The cap applies only to opening a room, so a friend can still join an existing one when
        // the relay is full.
        if (rooms_.size() >= static_cast<std::size_t>(settings_.maxRooms))
            return Refuse(id, net::RefuseReason::ServerFull,
                          "the relay holds its maximum of " + std::to_string(settings_.maxRooms) + " rooms");
        Room room;
        room.master = id;
        room.openedAt = now;
        room.lastActivity = now;
        rooms_.emplace(name, room);
        clients_[id].room = name;
        output_.Line(Quoted(name) + " opened");
        SendTo(id, net::RoomAssigned{true});
        return;
    }
    Room& room = existing->second;
    room.guest = id;
    room.lastActivity = now;
    clients_[id].room = name;
    output_.Line(Quoted(name) + " paired");
    // The guest learns its role before either side hears that the pair is complete.
    SendTo(id, net::RoomAssigned{false});
    SendTo(room.master, net::PeerJoined{});
    SendTo(id, net::PeerJoined{});
}

// Leave is handled first because it is allowed at any time, even alone or before Start. Everything
// else needs a guest, and before Start only Chat passes.
void RelayRooms::Forward(ClientId from, Room& room, net::MessageType type, std::span<const std::uint8_t> bytes,
                         double now) {
    const std::string name = clients_[from].room;
    if (type == net::MessageType::Leave) {
        if (room.guest != 0) {
            // The other side gets the Leave itself, and then PeerLeft from CloseRoom.
            output_.Send(from == room.master ? room.guest : room.master, bytes);
            ++forwarded_;
        }
        return CloseRoom(name, from, net::LeftReason::Quit, "a player left");
    }
    if (room.guest == 0) return Violation(from, std::string(net::TypeName(type)) + " before the friend joined");
    if (type == net::MessageType::Start) {
        if (from != room.master) return Violation(from, "Start from the guest, not the master client");
        if (room.started) return Violation(from, "a second Start");
        room.started = true;
    } else if (!room.started && type != net::MessageType::Chat) {
        return Violation(from, std::string(net::TypeName(type)) + " before Start");
    }
    // Only messages that passed the checks reset the idle clock.
    room.lastActivity = now;
    output_.Send(from == room.master ? room.guest : room.master, bytes);
    ++forwarded_;
}

void RelayRooms::CloseRoom(const std::string& name, ClientId leaving, net::LeftReason reason, std::string_view why) {
    const auto it = rooms_.find(name);
    if (it == rooms_.end()) return;
    // Copied because the erase destroys the entry while both ids are still needed below.
    const Room room = it->second;
    rooms_.erase(it);
    output_.Line(Quoted(name) + " closed: " + std::string(why));
    for (ClientId side : {room.master, room.guest}) {
        if (side == 0) continue;
        if (side != leaving) SendTo(side, net::PeerLeft{reason});
        // A side that Disconnected already erased is not disconnected a second time.
        if (clients_.erase(side) > 0) output_.Disconnect(side);
    }
}

// A client without a room is simply dropped. One in a room takes the room down with it, and the
// other side hears Protocol as the reason.
void RelayRooms::Violation(ClientId id, std::string_view what) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    const std::string room = it->second.room;
    const std::string why = "client " + std::to_string(id) + " " + std::string(what);
    if (room.empty()) {
        output_.Line("dropped " + why);
        clients_.erase(it);
        output_.Disconnect(id);
        return;
    }
    CloseRoom(room, id, net::LeftReason::Protocol, why);
}

void RelayRooms::Disconnected(ClientId id, bool timedOut, double now) {
    const auto it = clients_.find(id);
    if (it == clients_.end()) return;
    // Copied first, since erasing the client destroys the string.
    const std::string room = it->second.room;
    clients_.erase(it);
    if (room.empty()) return;
    CloseRoom(room, id, timedOut ? net::LeftReason::ConnectionLost : net::LeftReason::Quit,
              timedOut ? "a player's connection was lost" : "a player disconnected");
}

// Expired clients and rooms are collected first and removed afterwards, because erasing inside the
// loops would invalidate their iterators. The limits are exceeded only past their value: at
// exactly 5 s a 5 s timeout has not struck.
void RelayRooms::Tick(double now) {
    std::vector<ClientId> silent;
    for (const auto& [id, client] : clients_)
        if (client.room.empty() && now - client.connectedAt > settings_.helloTimeout) silent.push_back(id);
    for (ClientId id : silent) {
        output_.Line("dropped client " + std::to_string(id) + ": no Hello in " + Seconds(settings_.helloTimeout));
        clients_.erase(id);
        output_.Disconnect(id);
    }
    std::vector<std::pair<std::string, bool>> stale;  // name, waiting alone
    for (const auto& [name, room] : rooms_) {
        if (room.guest == 0 && now - room.openedAt > settings_.waitTimeout) stale.emplace_back(name, true);
        if (room.guest != 0 && now - room.lastActivity > settings_.idleTimeout) stale.emplace_back(name, false);
    }
    // Nobody has id 0, so passing it as the leaver sends the Idle reason to both sides.
    for (const auto& [name, waiting] : stale)
        CloseRoom(name, 0, net::LeftReason::Idle,
                  waiting ? "nobody joined in " + Seconds(settings_.waitTimeout)
                          : "nothing said for " + Seconds(settings_.idleTimeout));
}

}  // namespace pawpath::relay
