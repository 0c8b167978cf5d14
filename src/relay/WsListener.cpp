/*
 * Accepts TCP connections and carries binary WebSocket messages between each client and the Sink,
 * over plain TCP or TLS. Open checks the configuration, binds the port and arms the first accept;
 * an accepted socket becomes a StreamSession, which shakes hands, then reads message after message
 * and writes its queue one message at a time. Send and Disconnect find their session by id in the
 * map. A failed read, write or handshake leads to the session's End, which takes it out of the
 * map. Nothing is locked, so the handlers and the calls into the listener must share one thread.
 */
#include "relay/WsListener.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <fstream>
#include <optional>
#include <unordered_map>
#include <vector>

namespace pawpath::relay {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

constexpr int kSocketSendBytes = 64 * 1024;

// Beast takes the clock's integer ticks, to which a double does not convert by itself: 0.5 becomes
// 500 ms.
std::chrono::steady_clock::duration Span(double seconds) {
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

// One connection, of either kind of stream, as the listener holds it.
class Session {
public:
    virtual ~Session() = default;
    virtual void Start() = 0;
    virtual void Send(std::span<const std::uint8_t> bytes) = 0;
    virtual void Disconnect() = 0;
};

}  // namespace

// Holds io and sink by reference, so both must outlive the listener; the configuration is a copy.
// The map has one share of each session and pending handlers hold others, so erasing an id need
// not destroy the session at once.
struct WsListener::Impl {
    asio::io_context& io;
    WsConfig config;
    Sink& sink;
    tcp::acceptor acceptor;
    std::optional<asio::ssl::context> tls;
    std::unordered_map<std::uint32_t, std::shared_ptr<Session>> sessions;

    Impl(asio::io_context& context, WsConfig c, Sink& s) : io(context), config(std::move(c)), sink(s), acceptor(context) {}

    void Accept();
    void Forget(std::uint32_t id) { sessions.erase(id); }
};

namespace {

// Next is the layer under the WebSocket: a tcp_stream for ws, an ssl_stream around one for wss.
// Handlers capture a shared_ptr to the session, so it lives as long as an operation is pending.
template <class Next>
class StreamSession : public Session, public std::enable_shared_from_this<StreamSession<Next>> {
public:
    template <class... Args>
    StreamSession(WsListener::Impl& hub, std::uint32_t id, Args&&... args)
        : hub_(hub), id_(id), ws_(std::forward<Args>(args)...) {}

    void Start() override {
        websocket::stream_base::timeout timeout;
        timeout.handshake_timeout = Span(hub_.config.handshakeSeconds);
        timeout.idle_timeout = Span(hub_.config.silentSeconds);
        timeout.keep_alive_pings = true;  // a silent but live browser answers the ping
        ws_.set_option(timeout);
        ws_.read_message_max(WsListener::kMaxMessageBytes);
        ws_.auto_fragment(false);
        ws_.binary(true);
        if constexpr (std::is_same_v<Next, beast::tcp_stream>) {
            Accept();
        } else {
            // The WebSocket time-outs begin only with its own handshake, so the TCP stream's timer
            // bounds the TLS one. It is switched off afterwards, because the WebSocket stream then
            // keeps time itself and the two would clash.
            beast::get_lowest_layer(ws_).expires_after(Span(hub_.config.handshakeSeconds));
            ws_.next_layer().async_handshake(asio::ssl::stream_base::server,
                                             [self = this->shared_from_this()](const error_code& ec) {
                                                 if (ec) return self->Fail(ec);
                                                 beast::get_lowest_layer(self->ws_).expires_never();
                                                 self->Accept();
                                             });
        }
    }

    void Send(std::span<const std::uint8_t> bytes) override {
        if (dead_ || closing_) return;
        // Counts the message being written too, as it stays in the queue until its write
        // completes. With 65,000 bytes waiting, 536 more just fit the 65,536; one byte more ends
        // the connection, and that message is not queued.
        queued_ += bytes.size();
        if (queued_ > WsListener::kMaxQueuedBytes) {
            // It does not read: its connection is lost. Told outside the rules' own call.
            dead_ = true;
            asio::post(hub_.io, [self = this->shared_from_this()] {
                self->hub_.sink.WsLine("client " + std::to_string(self->id_) + " does not read: over " +
                                       std::to_string(WsListener::kMaxQueuedBytes) + " bytes wait for it");
                self->End(true);
            });
            return;
        }
        out_.emplace_back(bytes.begin(), bytes.end());
        Pump();
    }

    // Clearing known_ first keeps the sink from hearing of the end. If a write or a handshake is
    // still running, Pump returns at once and is called again when that succeeds, so the close
    // follows the last queued message.
    void Disconnect() override {
        known_ = false;
        closing_ = true;
        Pump();
    }

private:
    void Accept() {
        ws_.async_accept([self = this->shared_from_this()](const error_code& ec) {
            if (ec) return self->Fail(ec);
            self->open_ = true;
            self->Read();
            self->Pump();
        });
    }

    void Read() {
        ws_.async_read(in_, [self = this->shared_from_this()](const error_code& ec, std::size_t) {
            if (ec) return self->Fail(ec);
            if (!self->known_) return self->in_.clear();  // let go: read nothing more
            const auto data = self->in_.cdata();
            // The span points into in_, so the sink must use or copy the bytes before it returns;
            // the buffer is cleared right after.
            const std::span<const std::uint8_t> bytes(static_cast<const std::uint8_t*>(data.data()), data.size());
            if (self->ws_.got_text()) self->hub_.sink.WsBroke(self->id_, "sent a text message");
            else self->hub_.sink.WsReceived(self->id_, bytes);
            self->in_.clear();
            if (!self->dead_) self->Read();
        });
    }

    void Pump() {
        // Beast allows one write at a time, and a close counts as one, so writing_ guards both.
        if (!open_ || writing_ || dead_) return;
        if (out_.empty()) {
            if (closing_ && !closeSent_) {
                closeSent_ = true;
                writing_ = true;
                ws_.async_close(websocket::close_code::normal, [self = this->shared_from_this()](const error_code&) {
                    self->writing_ = false;
                    self->End(false);
                });
            }
            return;
        }
        writing_ = true;
        // The buffer refers to the front message, which must stay in place until the write
        // completes; a deque does not move its elements when others are added at the back.
        ws_.async_write(asio::buffer(out_.front()), [self = this->shared_from_this()](const error_code& ec, std::size_t) {
            self->writing_ = false;
            if (ec) return self->Fail(ec);
            self->queued_ -= self->out_.front().size();
            self->out_.pop_front();
            self->Pump();
        });
    }

    // The sink may call Disconnect from WsBroke, which clears known_, and then no WsLost follows.
    // If it does not, an oversized message is reported as a lost connection. A WebSocket close
    // gives false, a time-out or a reset true.
    void Fail(const error_code& ec) {
        if (ec == websocket::error::message_too_big && known_) {
            hub_.sink.WsBroke(id_, "sent a message over " + std::to_string(WsListener::kMaxMessageBytes) + " bytes");
            if (!known_) return End(false);
        }
        End(ec != websocket::error::closed);
    }

    // The connection is over: the socket is closed, the rules hear it (unless they let it go
    // themselves), the listener forgets it.
    void End(bool lost) {
        // A read and a write can both fail, and closing the socket makes pending ones fail as
        // well; only the first call gets past here.
        if (ended_) return;
        ended_ = true;
        dead_ = true;
        error_code ignored;
        beast::get_lowest_layer(ws_).socket().close(ignored);
        const bool tell = known_;
        known_ = false;
        // Forget drops the map's share, so this one keeps the members valid to the end. Forgetting
        // comes first, so that inside WsLost the id is already unknown and the connection no
        // longer counted.
        auto keep = this->shared_from_this();
        hub_.Forget(id_);
        if (tell) hub_.sink.WsLost(id_, lost);
    }

    WsListener::Impl& hub_;
    std::uint32_t id_;
    websocket::stream<Next> ws_;
    beast::flat_buffer in_;
    std::deque<std::vector<std::uint8_t>> out_;
    std::size_t queued_ = 0;
    bool open_ = false;      // the handshakes are done
    bool writing_ = false;
    bool closing_ = false;   // the rules let it go: close once the queue is out
    bool closeSent_ = false;
    bool known_ = true;      // the rules know it
    bool dead_ = false;      // nothing more is written
    bool ended_ = false;
};

}  // namespace

void WsListener::Impl::Accept() {
    acceptor.async_accept([this](const error_code& ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (!ec && sessions.size() < config.maxConnections) {
            error_code ignored;
            const auto peer = socket.remote_endpoint(ignored);
            socket.set_option(tcp::no_delay(true), ignored);
            // A fixed send buffer: the kernel's share of what waits for a client is bounded too
            // (left to itself it grows one to megabytes).
            socket.set_option(asio::socket_base::send_buffer_size(kSocketSendBytes), ignored);
            const std::uint32_t id = sink.WsNewId();
            std::shared_ptr<Session> session;
            if (tls) session = std::make_shared<StreamSession<beast::ssl_stream<beast::tcp_stream>>>(*this, id, std::move(socket), *tls);
            else session = std::make_shared<StreamSession<beast::tcp_stream>>(*this, id, std::move(socket));
            // In the map before WsConnected, so the sink can send to the id or let it go from
            // inside that call. Start can come first because its handlers run from the io_context,
            // never inside Start itself, so WsConnected still precedes the other reports for the
            // id.
            sessions.emplace(id, session);
            session->Start();
            sink.WsConnected(id, peer.address().to_string());
        }
        Accept();  // a socket over the cap closes as it goes out of scope
    });
}

WsListener::WsListener(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

WsListener::~WsListener() {
    error_code ignored;
    impl_->acceptor.close(ignored);
    impl_->sessions.clear();
}

std::unique_ptr<WsListener> WsListener::Open(asio::io_context& io, const WsConfig& config, Sink& sink,
                                             std::string* error) {
    auto fail = [&](std::string why) -> std::unique_ptr<WsListener> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto impl = std::make_unique<Impl>(io, config, sink);
    if (config.tlsCert.empty() != config.tlsKey.empty()) return fail("a certificate needs its key, and a key its certificate");
    if (!config.tlsCert.empty()) {
        for (const std::string& file : {config.tlsCert, config.tlsKey})
            if (!std::ifstream(file)) return fail("cannot read " + file + ": " + std::strerror(errno));
        impl->tls.emplace(asio::ssl::context::tls_server);
        error_code ec;
        impl->tls->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                                   asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                                   asio::ssl::context::no_tlsv1_1,
                               ec);
        // The certificate goes in before the key, because OpenSSL compares the key with the
        // certificate already loaded and refuses a mismatch.
        impl->tls->use_certificate_chain_file(config.tlsCert, ec);
        if (ec) return fail("cannot use the certificate " + config.tlsCert + ": not a PEM certificate (" + ec.message() + ")");
        impl->tls->use_private_key_file(config.tlsKey, asio::ssl::context::pem, ec);
        if (ec) return fail("cannot use the key " + config.tlsKey + ": not the certificate's PEM key (" + ec.message() + ")");
    }
    error_code ec;
    const auto address = asio::ip::make_address_v4(config.bind, ec);
    if (ec) return fail("bind address \"" + config.bind + "\" is not a dotted IPv4 address");
    const tcp::endpoint endpoint(address, config.port);
    // Each step runs only if the one before succeeded, so ec keeps the first failure. The address
    // is reusable so that a restart can bind while old connections linger in TIME_WAIT.
    impl->acceptor.open(endpoint.protocol(), ec);
    if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) impl->acceptor.bind(endpoint, ec);
    if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
    if (ec) return fail("cannot listen for WebSocket on " + config.bind + ":" + std::to_string(config.port) + ": " + ec.message());
    impl->Accept();
    return std::unique_ptr<WsListener>(new WsListener(std::move(impl)));
}

std::uint16_t WsListener::Port() const {
    error_code ignored;
    // Asks the socket, since a configured port 0 is replaced by the one the system picked at bind.
    return impl_->acceptor.local_endpoint(ignored).port();
}

bool WsListener::Secure() const { return impl_->tls.has_value(); }

void WsListener::Send(std::uint32_t id, std::span<const std::uint8_t> bytes) {
    const auto it = impl_->sessions.find(id);
    if (it != impl_->sessions.end()) it->second->Send(bytes);
}

void WsListener::Disconnect(std::uint32_t id) {
    const auto it = impl_->sessions.find(id);
    if (it == impl_->sessions.end()) return;
    const auto session = it->second;  // Disconnect may end it and take it out of the map
    session->Disconnect();
}

std::size_t WsListener::Connections() const { return impl_->sessions.size(); }

}  // namespace pawpath::relay
