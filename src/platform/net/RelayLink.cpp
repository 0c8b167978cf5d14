#include "platform/net/RelayLink.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <mutex>
#include <thread>

#include "platform/net/Enet.h"

namespace pawpath::netio {
namespace {

// The answer of a name lookup, shared with its thread: the thread may outlive the link (a slow
// resolver), so it owns its half and the link simply stops looking.
struct Lookup {
    std::mutex mutex;
    bool done = false;
    bool found = false;
    enet_uint32 host = 0;
};

void StartLookup(const std::shared_ptr<Lookup>& lookup, std::string host) {
    std::thread([lookup, host = std::move(host)] {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_DGRAM;
        addrinfo* result = nullptr;
        const bool found = getaddrinfo(host.c_str(), nullptr, &hints, &result) == 0 && result;
        enet_uint32 address = 0;
        if (found) address = reinterpret_cast<sockaddr_in*>(result->ai_addr)->sin_addr.s_addr;
        if (result) freeaddrinfo(result);
        std::lock_guard lock(lookup->mutex);
        lookup->done = true;
        lookup->found = found;
        lookup->host = address;
    }).detach();
}

}  // namespace

struct RelayLink::State {
    enum class Phase { Idle, Resolving, Connecting, Connected, Closing, Closed };
    EnetLibrary library;
    HostPtr host;
    ENetPeer* peer = nullptr;
    Phase phase = Phase::Idle;
    HostPort address;
    double openedAt = 0;
    double closingSince = -1;  // the first poll after Close()
    double lastPoll = -1;
    std::shared_ptr<Lookup> lookup;

    std::string Where() const { return address.host + ":" + std::to_string(address.port); }

    void Fail(std::vector<Event>& events, std::string reason) {
        if (peer) enet_peer_reset(peer);
        peer = nullptr;
        phase = Phase::Closed;
        lookup.reset();
        Event e;
        e.kind = Event::Kind::Closed;
        e.reason = std::move(reason);
        events.push_back(std::move(e));
    }

    // After Close(): services the goodbye without waiting, dropping what still arrives, until the
    // relay has acknowledged it or kClosingTimeout has passed.
    void Drain(double now) {
        if (closingSince < 0) closingSince = now;
        ENetEvent event;
        int got = enet_host_service(host.get(), &event, 0);
        while (got > 0 && peer) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
            if (event.type == ENET_EVENT_TYPE_DISCONNECT) peer = nullptr;  // ENet has reset it
            got = enet_host_check_events(host.get(), &event);
        }
        if (peer && (got < 0 || now - closingSince > kClosingTimeout)) {
            enet_peer_reset(peer);
            peer = nullptr;
        }
        if (!peer) phase = Phase::Closed;
    }

    bool Connect(enet_uint32 hostAddress) {
        // A relay on this machine is reached from a socket on the loopback interface only, so
        // nothing from the network can reach it; any other relay from every interface.
        ENetAddress local{};
        local.host = ENET_HOST_ANY;
        local.port = 0;
        if ((ntohl(hostAddress) >> 24) == 127) local.host = htonl(INADDR_LOOPBACK);
        host.reset(enet_host_create(&local, 1, 1, 0, 0));
        if (!host) return false;
        host->maximumPacketSize = 4096;
        ENetAddress to{};
        to.host = hostAddress;
        to.port = address.port;
        peer = enet_host_connect(host.get(), &to, 1, 0);
        if (!peer) return false;
        enet_peer_timeout(peer, 0, kPeerTimeoutMinimumMs, kPeerTimeoutMaximumMs);
        phase = Phase::Connecting;
        return true;
    }
};

RelayLink::RelayLink() : state_(std::make_unique<State>()) {}

RelayLink::~RelayLink() {
    State& s = *state_;
    if (!s.peer || (s.phase != State::Phase::Connected && s.phase != State::Phase::Closing)) return;
    // No waiting here: the main loop never waits on the network. A last message read by the relay
    // together with this disconnect is dropped by ENet, but the one a game sends as it goes is a
    // Leave that says it quit, and a goodbye tells the relay just that.
    enet_host_flush(s.host.get());
    enet_peer_disconnect_now(s.peer, kGoodbye);
}

bool RelayLink::Open(std::string_view address, double now, std::string* error) {
    State& s = *state_;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (s.phase != State::Phase::Idle) return fail("the link is already in use");
    if (!s.library.ok()) return fail("the network library did not start");
    s.address = ParseHostPort(address);
    if (!s.address.ok()) return fail(s.address.error);
    s.openedAt = now;
    ENetAddress numeric{};
    if (NumericAddress(s.address.host, s.address.port, numeric)) {
        if (!s.Connect(numeric.host)) return fail("cannot connect to " + s.Where());
        return true;
    }
    s.lookup = std::make_shared<Lookup>();
    StartLookup(s.lookup, s.address.host);
    s.phase = State::Phase::Resolving;
    return true;
}

void RelayLink::Poll(double now, std::vector<Event>& events) {
    State& s = *state_;
    if (s.phase == State::Phase::Resolving) {
        bool done = false, found = false;
        enet_uint32 host = 0;
        {
            std::lock_guard lock(s.lookup->mutex);
            done = s.lookup->done;
            found = s.lookup->found;
            host = s.lookup->host;
        }
        if (done && !found) return s.Fail(events, "cannot find the relay's host " + s.address.host);
        if (done && !s.Connect(host)) return s.Fail(events, "cannot connect to " + s.Where());
    }
    if ((s.phase == State::Phase::Resolving || s.phase == State::Phase::Connecting) &&
        now - s.openedAt > kConnectTimeout)
        return s.Fail(events, "the relay at " + s.Where() + " did not answer");
    if (s.phase == State::Phase::Closing) return s.Drain(now);
    if (s.phase != State::Phase::Connecting && s.phase != State::Phase::Connected) return;

    // ENet judges the peer's silence before it reads the socket. After a freeze of this game (a
    // long frame, a debugger, the system holding the app) the relay's answers are waiting there
    // unread: this poll reads them before any time-out counts, the next one judges as usual.
    const bool frozen = s.peer && s.lastPoll >= 0 && (now - s.lastPoll) * 1000.0 > kPeerTimeoutMinimumMs / 2;
    s.lastPoll = now;
    if (frozen) enet_peer_timeout(s.peer, 0, 3600 * 1000, 3600 * 1000);

    ENetEvent event;
    // Zero timeout: take what has arrived, send what is queued, never wait.
    int got = enet_host_service(s.host.get(), &event, 0);
    while (got > 0) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT:
                s.phase = State::Phase::Connected;
                events.push_back({Event::Kind::Connected, {}, {}});
                break;
            case ENET_EVENT_TYPE_RECEIVE: {
                Event e;
                e.kind = Event::Kind::Message;
                e.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                enet_packet_destroy(event.packet);
                if (s.phase == State::Phase::Connected) events.push_back(std::move(e));
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                const bool wasConnected = s.phase == State::Phase::Connected;
                s.peer = nullptr;  // ENet has reset it
                s.Fail(events, wasConnected ? "the connection to the relay was lost"
                                            : "the relay at " + s.Where() + " did not answer");
                return;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
        got = enet_host_check_events(s.host.get(), &event);
    }
    if (frozen && s.peer) enet_peer_timeout(s.peer, 0, kPeerTimeoutMinimumMs, kPeerTimeoutMaximumMs);
    if (got < 0) s.Fail(events, "the network failed");
}

bool RelayLink::Send(std::span<const std::uint8_t> bytes) {
    State& s = *state_;
    if (s.phase != State::Phase::Connected || !s.peer) return false;
    if (!SendReliable(s.peer, bytes)) return false;
    enet_host_flush(s.host.get());  // out now, not at the next frame's poll
    return true;
}

void RelayLink::Close() {
    State& s = *state_;
    if (s.peer && s.phase == State::Phase::Connected) {
        // The disconnect goes once the relay has acknowledged what is queued: sent together, ENet
        // would drop the last messages on the relay's side. Later polls see it through.
        enet_peer_disconnect_later(s.peer, kGoodbye);
        enet_host_flush(s.host.get());
        s.phase = State::Phase::Closing;
        s.closingSince = -1;
    } else {
        if (s.peer) enet_peer_reset(s.peer);
        s.peer = nullptr;
        s.phase = State::Phase::Closed;
    }
    s.lookup.reset();
}

bool RelayLink::Connected() const { return state_->phase == State::Phase::Connected; }
bool RelayLink::Opening() const {
    return state_->phase == State::Phase::Resolving || state_->phase == State::Phase::Connecting;
}

}  // namespace pawpath::netio
