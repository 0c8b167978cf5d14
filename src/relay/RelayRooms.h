#pragma once
// The relay's rules, apart from any socket: clients join rooms by name with a Hello, the first in a
// room is its master client, the second pairs it, a third is refused; once paired, each side's
// battle messages are checked (well-formed, in sequence, the right kind at the right time) and
// forwarded unchanged to the other. A client that breaks the rules, talks too much or too fast, or
// goes silent ends its room; the other side is told why. One log line per room event.
//
// The ENet server (RelayServer) feeds this class its connections, packets and the time; tests
// drive it directly.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "net/BattleMessage.h"
#include "relay/RelayAddresses.h"

namespace pawpath::relay {

struct RelaySettings {
    int maxRooms = 1000;
    double helloTimeout = 5.0;     // seconds a new connection has to say Hello
    double waitTimeout = 900.0;    // seconds one player may wait alone for a friend
    double hostSilence = 30.0;     // seconds a player waiting alone may say nothing (it sends KeepAlive)
    double idleTimeout = 120.0;    // seconds a paired room may stay silent
    double messagesPerSecond = 30.0;  // each client's sustained rate ...
    double messageBurst = 60.0;       // ... and how far it may run ahead of it
    AddressLimits perAddress;         // what one source address may hold
};

class RelayRooms {
public:
    using ClientId = std::uint32_t;

    // What the relay does in the world. Disconnect lets queued messages go out first; after it the
    // client is forgotten and anything more from it is ignored.
    class Output {
    public:
        virtual ~Output() = default;
        virtual void Send(ClientId to, std::span<const std::uint8_t> bytes) = 0;
        virtual void Disconnect(ClientId client) = 0;
        virtual void Line(std::string_view text) = 0;
    };

    // Told what happens to rooms and messages, for the relay's metrics; every call is on the
    // loop's thread. Reasons are short snake_case words.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        virtual void PeerCame() = 0;
        virtual void PeerWent() = 0;
        virtual void RoomOpened() = 0;
        virtual void RoomPaired() = 0;
        virtual void RoomClosed(bool paired, net::LeftReason reason) = 0;
        virtual void Relayed() = 0;
        // A message that ended its sender's stay (and its room), or came from a client already let go.
        virtual void MessageDropped(std::string_view reason) = 0;
        virtual void JoinRefused(std::string_view reason) = 0;
    };

    RelayRooms(RelaySettings settings, Output& output);
    void Watch(Watcher* watcher) { watcher_ = watcher; }

    // `address` names the client's source (its IP address); clients of one address share its limits.
    void Connected(ClientId client, double now, std::string address = {});
    void Received(ClientId client, std::span<const std::uint8_t> bytes, double now);
    // The transport saw the client break its own rules (a WebSocket text message, a message too
    // large to read): the same as a malformed message.
    void Broke(ClientId client, std::string_view what) { DropMessage(client, "transport", what); }
    // The transport lost the client: it disconnected (timedOut false) or stopped answering.
    void Disconnected(ClientId client, bool timedOut, double now);
    // Applies the time limits; call it a few times a second.
    void Tick(double now);

    std::size_t Rooms() const { return rooms_.size(); }
    std::size_t Clients() const { return clients_.size(); }
    std::uint64_t Forwarded() const { return forwarded_; }
    const RelayAddresses& Addresses() const { return addresses_; }
    const RelaySettings& Settings() const { return settings_; }

private:
    struct Client {
        std::string room;           // empty until its Hello is accepted
        std::string address;
        bool counted = false;       // counted among its address's connections
        std::uint32_t lastSequence = 0;   // the last sequence number heard from it
        std::uint32_t sentSequence = 0;   // the last sequence number the relay sent it
        double connectedAt = 0;
        double lastHeard = 0;       // its last well-formed message
        double tokens = 0;
        double tokensAt = 0;
    };
    struct Room {
        ClientId master = 0;
        ClientId guest = 0;  // 0: still waiting for the friend
        std::string masterAddress;  // the address whose room count this room is in
        bool started = false;  // the master sent Start
        double openedAt = 0;
        double lastActivity = 0;
    };

    void SendTo(ClientId to, net::Payload payload);
    void Refuse(ClientId client, net::RefuseReason reason, std::string_view why);
    void Join(ClientId client, const std::string& name, double now);
    void Forward(ClientId from, Room& room, net::MessageType type, std::span<const std::uint8_t> bytes, double now);
    // Closes the room: `leaving` is dropped at once, the other side hears `reason` and is let go.
    void CloseRoom(const std::string& name, ClientId leaving, net::LeftReason reason, std::string_view why);
    void Violation(ClientId client, std::string_view what);
    // A message that breaks the rules: counted under `reason`, then a Violation.
    void DropMessage(ClientId client, std::string_view reason, std::string_view what);
    bool TakeToken(Client& client, double now);
    // Forgets the client and tells the transport to let it go.
    void Drop(ClientId client);

    RelaySettings settings_;
    Output& output_;
    std::unordered_map<ClientId, Client> clients_;
    std::map<std::string, Room, std::less<>> rooms_;
    RelayAddresses addresses_;
    std::uint64_t forwarded_ = 0;
    Watcher* watcher_ = nullptr;
};

}  // namespace pawpath::relay
