#pragma once
// RelayRooms on an ENet host and, when asked, a WebSocket port beside it (WsListener): one
// thread, one event loop (Asio's, which also watches the ENet socket). Each turn of the loop waits
// at most the given time for either, hands every connection, message and disconnection to the
// rules, applies the time limits and sends what the rules queued. ENet peers and WebSocket
// clients are clients of the same rules, so a room may hold one of each.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "relay/RelayRooms.h"

namespace pawpath::relay {

struct RelayConfig {
    std::string bind = "127.0.0.1";  // a dotted IPv4 address
    std::uint16_t port = 7777;       // 0: any free port (tests)
    RelaySettings settings;
    std::optional<std::uint16_t> wsPort;  // the WebSocket port (TCP, on `bind`); none: no WebSocket
    std::string tlsCert, tlsKey;          // PEM files: the WebSocket port speaks wss
    // Seconds a WebSocket client may answer nothing, not even a ping, before it counts as lost:
    // as long as ENet gives a silent peer.
    double wsSilence = 6.0;
    // The relay's clock in seconds; a steady clock when empty. Tests move one by hand.
    std::function<double()> clock;
    // Told of every room event (the metrics); none when null.
    RelayRooms::Watcher* watcher = nullptr;
};

class RelayServer {
public:
    using LineSink = std::function<void(std::string_view)>;

    // Binds the socket; null with the reason when it cannot.
    static std::unique_ptr<RelayServer> Open(const RelayConfig& config, LineSink lines, std::string* error);
    ~RelayServer();

    std::uint16_t Port() const;  // the port bound, also when 0 was asked for
    std::optional<std::uint16_t> WsPort() const;  // the WebSocket port bound, if any
    bool WsSecure() const;
    // One turn of the loop, waiting at most `waitMs` for traffic.
    void RunOnce(int waitMs);
    // Turns the loop until `stop` is set (checked at least every 50 ms).
    void Run(const std::atomic<bool>& stop);

    const RelayRooms& Rooms() const;

    // For measurements (bench/relay): after each turn of the loop that forwarded messages, the
    // seconds from the moment the turn took its datagrams off the socket to the flush that sent
    // them on, and how many it forwarded. Called on the loop's thread.
    using TurnObserver = std::function<void(double seconds, std::uint64_t forwarded)>;
    void ObserveTurns(TurnObserver observer);

private:
    struct Impl;
    explicit RelayServer(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pawpath::relay
