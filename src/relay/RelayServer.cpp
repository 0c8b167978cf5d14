/*
 * Carries the rules of RelayRooms over two transports on a single thread. ENet events enter
 * through Handle and WebSocket events through the Ws callbacks; both call the same RelayRooms,
 * whose replies come back through Send and Disconnect and are routed by client id. RunOnce drives
 * it all, and state is shared without locks because everything happens inside its turns. Open must
 * have built the rules before the first turn, as the callbacks use them unchecked.
 */
#include "relay/RelayServer.h"

#include <poll.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <unordered_map>

#include "platform/net/Enet.h"
#include "relay/WsListener.h"

namespace pawpath::relay {
namespace {

// Counts from an arbitrary start, so only differences between two readings mean anything.
double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// ENet's peer ids are at most 0xFFF; the relay's own ids never repeat, so a late packet of a
// client it has let go cannot be mistaken for a newcomer's.
constexpr std::size_t kSparePeers = 64;  // room for refusals when every room is full
constexpr std::size_t kMaxPeers = 4095;

// The peer's IP address, as the per-address limits count it.
std::string AddressText(const ENetAddress& address) {
    // If the address cannot be written as text, "?" stands in, and clients named so share one set
    // of address limits.
    char text[64] = {};
    if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return "?";
    return text;
}

// A zero timeout makes poll return at once; this only asks and takes nothing off the socket.
bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

}  // namespace

// Serves as the rules' output and the WebSocket listener's sink. Members are destroyed in reverse
// order, so keep io above the descriptor and listener that use it, and library above host.
struct RelayServer::Impl : RelayRooms::Output, WsListener::Sink {
    boost::asio::io_context io;
    netio::EnetLibrary library;
    netio::HostPtr host;
    // A second descriptor of ENet's socket, only to wake the loop when a datagram arrives.
    std::optional<boost::asio::posix::stream_descriptor> enetReady;
    // True while a wait is pending, so that turns that end without a datagram do not stack up
    // further waits.
    bool enetWaiting = false;
    std::unique_ptr<WsListener> ws;
    LineSink lines;
    std::unique_ptr<RelayRooms> rooms;
    // Holds ENet clients only; an id not found here is passed to the WebSocket listener.
    std::unordered_map<RelayRooms::ClientId, ENetPeer*> peers;
    // One counter serves both transports, so their ids cannot clash. It starts at 1 because 0
    // means an empty guest seat in a room, and a null data pointer marks a peer already let go.
    RelayRooms::ClientId nextId = 1;
    double lastTick = 0;
    RelayServer::TurnObserver observer;
    std::function<double()> clock;
    // The turn's time, read once when the turn's first event is handled.
    double turnNow = 0;
    // Always the steady clock, even when `clock` is set, so that the observer gets real elapsed
    // time.
    double turnWall = 0;

    double Now() const { return clock ? clock() : SteadySeconds(); }
    // Zero marks the time as not yet read. Reading it on first use, not at the start of the turn,
    // keeps the wait for traffic out of the turn's time, and everything handled in one turn shares
    // the same moment.
    double TurnNow() {
        if (turnNow == 0) {
            turnNow = Now();
            turnWall = SteadySeconds();
        }
        return turnNow;
    }

    // The id itself is stored in the peer's data pointer, not the address of anything. Callers
    // check for null first.
    static RelayRooms::ClientId IdOf(ENetPeer* peer) {
        return static_cast<RelayRooms::ClientId>(reinterpret_cast<std::uintptr_t>(peer->data));
    }

    void Send(RelayRooms::ClientId to, std::span<const std::uint8_t> bytes) override {
        const auto it = peers.find(to);
        if (it != peers.end()) netio::SendReliable(it->second, bytes);
        else if (ws) ws->Send(to, bytes);
    }
    void Disconnect(RelayRooms::ClientId client) override {
        const auto it = peers.find(client);
        if (it == peers.end()) {
            if (ws) ws->Disconnect(client);
            return;
        }
        // ENet sends the packets already queued before it disconnects, so a refusal or PeerLeft
        // still gets out. Clearing data then makes Handle ignore whatever this peer still
        // delivers.
        enet_peer_disconnect_later(it->second, 0);
        it->second->data = nullptr;
        peers.erase(it);
    }
    void Line(std::string_view text) override {
        if (lines) lines(text);
    }

    std::uint32_t WsNewId() override { return nextId++; }
    void WsConnected(std::uint32_t id, const std::string& address) override { rooms->Connected(id, TurnNow(), address); }
    void WsReceived(std::uint32_t id, std::span<const std::uint8_t> bytes) override { rooms->Received(id, bytes, TurnNow()); }
    void WsBroke(std::uint32_t id, std::string_view what) override { rooms->Broke(id, what); }
    void WsLost(std::uint32_t id, bool timedOut) override { rooms->Disconnected(id, timedOut, TurnNow()); }
    void WsLine(std::string_view text) override { Line(text); }

    // The handler only clears the flag; the datagram stays on the socket for enet_host_service to
    // read. Its purpose is to end run_one_for early.
    void WaitForEnet() {
        if (enetWaiting || !enetReady) return;
        enetWaiting = true;
        enetReady->async_wait(boost::asio::posix::descriptor_base::wait_read,
                              [this](const boost::system::error_code&) { enetWaiting = false; });
    }

    void Handle(const ENetEvent& event, double now) {
        switch (event.type) {
            case ENET_EVENT_TYPE_CONNECT: {
                const RelayRooms::ClientId id = nextId++;
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                enet_peer_timeout(event.peer, 0, netio::kPeerTimeoutMinimumMs, netio::kPeerTimeoutMaximumMs);
                // Registered before the rules hear of it, because Connected may refuse the client
                // at once and needs the peer to send to and disconnect.
                peers[id] = event.peer;
                rooms->Connected(id, now, AddressText(event.peer->address));
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                if (event.peer->data)
                    rooms->Received(IdOf(event.peer), {event.packet->data, event.packet->dataLength}, now);
                // ENet hands a received packet to the caller, so it is destroyed even when its
                // sender was already let go and the bytes go unread.
                enet_packet_destroy(event.packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                if (!event.peer->data) break;  // one the rules had already let go
                const RelayRooms::ClientId id = IdOf(event.peer);
                event.peer->data = nullptr;
                peers.erase(id);
                // Any disconnection without the goodbye code counts as a lost connection, which
                // decides the reason the other player is given.
                rooms->Disconnected(id, event.data != netio::kGoodbye, now);
                break;
            }
            case ENET_EVENT_TYPE_NONE: break;
        }
    }
};

RelayServer::RelayServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RelayServer::~RelayServer() = default;

// Acquires things step by step, and a failure at any step returns null while impl's destructor
// releases what was already opened. `error` may be null.
std::unique_ptr<RelayServer> RelayServer::Open(const RelayConfig& config, LineSink lines, std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<RelayServer> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>();
    if (!impl->library.ok()) return fail("the network library did not start");
    ENetAddress address{};
    if (!netio::NumericAddress(config.bind, config.port, address))
        return fail("bind address \"" + config.bind + "\" is not a dotted IPv4 address");
    // Two peers a room plus the spare ones: 1000 rooms give 2064. From 2016 rooms on the sum
    // passes 4095 and the cap applies.
    const std::size_t peerCount =
        std::min(kMaxPeers, 2 * static_cast<std::size_t>(config.settings.maxRooms) + kSparePeers);
    // Cleared so that an older error is not reported as the cause if host creation fails without
    // setting one.
    errno = 0;
    impl->host.reset(enet_host_create(&address, peerCount, 1, 0, 0));
    if (!impl->host) {
        // The socket's own reason (ENet keeps none): a port in use, an address not of this machine.
        const int why = errno;
        std::string text = "cannot listen on " + config.bind + ":" + std::to_string(config.port);
        if (why == EADDRINUSE) return fail(text + ": the port is in use (another relay, or another program)");
        if (why == EADDRNOTAVAIL) return fail(text + ": the address is not one of this machine's");
        if (why != 0) return fail(text + ": " + std::strerror(why));
        return fail(text);
    }
    // ENet's own caps, far above any valid message: a huge packet is dropped before it is stored.
    impl->host->maximumPacketSize = 4096;
    impl->host->maximumWaitingData = 64 * 1024;
    // The Asio descriptor closes what it holds when destroyed, so it gets a duplicate and ENet
    // keeps its own socket.
    const int wake = ::dup(impl->host->socket);
    if (wake < 0) return fail("cannot watch the ENet socket");
    impl->enetReady.emplace(impl->io, wake);
    if (config.wsPort) {
        WsConfig ws;
        ws.bind = config.bind;
        ws.port = *config.wsPort;
        ws.tlsCert = config.tlsCert;
        ws.tlsKey = config.tlsKey;
        ws.maxConnections = peerCount;
        ws.handshakeSeconds = config.settings.helloTimeout;
        ws.silentSeconds = config.wsSilence;
        std::string why;
        impl->ws = WsListener::Open(impl->io, ws, *impl, &why);
        if (!impl->ws) return fail(why);
    }
    impl->lines = std::move(lines);
    // The listener already holds *impl as its sink, but its callbacks need rooms, so this must be
    // done before io first runs in RunOnce.
    impl->rooms = std::make_unique<RelayRooms>(config.settings, *impl);
    impl->rooms->Watch(config.watcher);
    impl->clock = config.clock;
    impl->lastTick = impl->Now();
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<RelayServer>(new RelayServer(std::move(impl)));
}

std::uint16_t RelayServer::Port() const { return impl_->host->address.port; }

std::optional<std::uint16_t> RelayServer::WsPort() const {
    if (!impl_->ws) return std::nullopt;
    return impl_->ws->Port();
}

bool RelayServer::WsSecure() const { return impl_->ws && impl_->ws->Secure(); }

const RelayRooms& RelayServer::Rooms() const { return *impl_->rooms; }

// Waits for traffic, runs the WebSocket handlers, then ENet's events, then the time limits, and
// last sends what all of them queued.
void RelayServer::RunOnce(int waitMs) {
    Impl& s = *impl_;
    const std::uint64_t forwardedBefore = s.rooms->Forwarded();
    // Forgets the previous turn's time, so the first event handled reads a fresh one.
    s.turnNow = 0;
    s.WaitForEnet();
    // An io_context that ran out of work stays stopped, and would return at once without waiting
    // until restarted.
    if (s.io.stopped()) s.io.restart();
    // Datagrams already waiting (more than one service takes) need no wait.
    if (!Readable(s.host->socket)) s.io.run_one_for(std::chrono::milliseconds(waitMs));
    // run_one_for runs at most one handler; this runs the others that are ready, without waiting.
    s.io.poll();
    const double now = s.TurnNow();
    ENetEvent event;
    // Only this call reads the socket; the loop then takes the events it already queued, so steady
    // traffic cannot hold the turn open.
    int got = enet_host_service(s.host.get(), &event, 0);
    while (got > 0) {
        s.Handle(event, now);
        got = enet_host_check_events(s.host.get(), &event);
    }
    // Caps the time limits' scan of clients and rooms at about four a second, however often
    // traffic wakes the loop.
    if (now - s.lastTick >= 0.25) {
        s.rooms->Tick(now);
        s.lastTick = now;
    }
    // Sends the queued ENet packets now; otherwise they would wait for the next turn's service
    // call.
    enet_host_flush(s.host.get());
    s.io.poll();  // the WebSocket writes the turn queued
    // Reported after both transports have sent, so the measured time includes the sending. Turns
    // that forwarded nothing are not reported.
    if (s.observer && s.rooms->Forwarded() > forwardedBefore)
        s.observer(SteadySeconds() - s.turnWall, s.rooms->Forwarded() - forwardedBefore);
}

void RelayServer::ObserveTurns(TurnObserver observer) { impl_->observer = std::move(observer); }

void RelayServer::Run(const std::atomic<bool>& stop) {
    while (!stop.load(std::memory_order_relaxed)) RunOnce(50);
}

}  // namespace pawpath::relay
