#pragma once
// The relay's WebSocket side (Boost.Beast on Asio), for players in a browser: a TCP port that
// speaks ws, or wss when given a certificate. Each connection is one client of the same rules as
// an ENet peer: it is known to them from the moment its TCP connection is taken (so the Hello
// time-out also bounds a handshake never finished), and every binary message is one battle
// message. The library reads whole messages, fragmented or not, up to kMaxMessageBytes; a text
// message or a larger one is the client's fault. What waits to be written to one client is
// capped, so a client that does not read loses its connection instead of growing the relay.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace boost::asio {
class io_context;
}

namespace pawpath::relay {

struct WsConfig {
    std::string bind = "127.0.0.1";
    std::uint16_t port = 0;  // 0: any free port
    std::string tlsCert;     // PEM files; both or neither
    std::string tlsKey;
    std::size_t maxConnections = 2064;
    double handshakeSeconds = 5;  // for the TLS and WebSocket handshakes, and for a close
    double silentSeconds = 6;     // a connection that answers nothing (not even a ping) for this long is lost
};

class WsListener {
public:
    static constexpr std::size_t kMaxMessageBytes = 4096;   // read whole; the rules refuse over 128
    static constexpr std::size_t kMaxQueuedBytes = 64 * 1024;

    // What the listener tells the relay. Every call comes from the io_context's thread, never from
    // inside Send or Disconnect.
    class Sink {
    public:
        virtual ~Sink() = default;
        // An id for a new connection, then the connection under it, from `address` (it may be
        // refused and let go at once).
        virtual std::uint32_t WsNewId() = 0;
        virtual void WsConnected(std::uint32_t id, const std::string& address) = 0;
        virtual void WsReceived(std::uint32_t id, std::span<const std::uint8_t> bytes) = 0;
        // The client broke the transport's rules (a text message, one over the size limit).
        virtual void WsBroke(std::uint32_t id, std::string_view what) = 0;
        // The connection ended: closed by the client (timedOut false) or lost.
        virtual void WsLost(std::uint32_t id, bool timedOut) = 0;
        // A line for the relay's log.
        virtual void WsLine(std::string_view text) = 0;
    };

    // Listens; null with the reason when the address, the port or the certificate will not do.
    static std::unique_ptr<WsListener> Open(boost::asio::io_context& io, const WsConfig& config, Sink& sink,
                                            std::string* error);
    ~WsListener();

    std::uint16_t Port() const;
    bool Secure() const;
    // Queues one binary message for the client.
    void Send(std::uint32_t id, std::span<const std::uint8_t> bytes);
    // Lets the client go once what is queued went out; nothing more is reported for it.
    void Disconnect(std::uint32_t id);
    std::size_t Connections() const;

    struct Impl;

private:
    explicit WsListener(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace pawpath::relay
