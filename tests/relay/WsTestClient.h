#pragma once
// A browser's side of the WebSocket link, for the relay tests: connects (ws or wss, trusting any
// certificate: the tests make their own), sends battle messages or any frames at all, collects what
// arrives. Its waits also poll the ENet clients of RelayTestKit.h, so mixed rooms move on.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "RelayTestKit.h"

namespace pawpath::relay {

template <class Next>
class BasicWsClient {
public:
    using Stream = boost::beast::websocket::stream<Next>;

    // `reads` false: a reader that takes nothing off its socket after the handshake, with a small
    // receive buffer, so what the relay sends it piles up on the relay's side.
    explicit BasicWsClient(std::uint16_t port, bool reads = true) : port_(port), reads_(reads) {
        if constexpr (std::is_same_v<Next, boost::beast::tcp_stream>) ws_.emplace(io_);
        else {
            tls_.set_verify_mode(boost::asio::ssl::verify_none);
            ws_.emplace(io_, tls_);
        }
        if (!reads_) {
            auto& socket = boost::beast::get_lowest_layer(*ws_).socket();
            socket.open(boost::asio::ip::tcp::v4());
            socket.set_option(boost::asio::socket_base::receive_buffer_size(4096));
        }
    }

    // TCP, TLS when secure, then the WebSocket handshake; false with `closed()` saying why.
    bool Connect() {
        namespace asio = boost::asio;
        bool done = false;
        auto fail = [this, &done](const boost::system::error_code& ec) {
            closed_ = ec.message();
            done = true;
        };
        const asio::ip::tcp::endpoint relay(asio::ip::make_address_v4("127.0.0.1"), port_);
        boost::beast::get_lowest_layer(*ws_).async_connect(relay, [&](const boost::system::error_code& ec) {
            if (ec) return fail(ec);
            auto upgrade = [&] {
                ws_->async_handshake("127.0.0.1", "/", [&](const boost::system::error_code& e) {
                    if (e) return fail(e);
                    open_ = done = true;
                });
            };
            if constexpr (std::is_same_v<Next, boost::beast::tcp_stream>) upgrade();
            else
                ws_->next_layer().async_handshake(asio::ssl::stream_base::client,
                                                  [&, upgrade](const boost::system::error_code& e) {
                                                      if (e) return fail(e);
                                                      upgrade();
                                                  });
        });
        WaitUntil([&] { return done; });
        if (open_) {
            ws_->binary(true);
            if (reads_) Read();
        }
        return open_;
    }

    void Send(net::Payload payload) { SendRaw(net::Encode({++sequence_, std::move(payload)})); }
    // One message; `fragment` > 0 splits it into frames of that many bytes (at least 8).
    void SendRaw(const std::vector<std::uint8_t>& bytes, bool text = false, std::size_t fragment = 0) {
        ws_->text(text);
        ws_->auto_fragment(fragment > 0);
        if (fragment > 0) ws_->write_buffer_bytes(fragment);
        bool done = false;
        ws_->async_write(boost::asio::buffer(bytes), [&](const boost::system::error_code& ec, std::size_t) {
            if (ec && closed_.empty()) closed_ = ec.message();
            done = true;
        });
        WaitUntil([&] { return done; });
        ws_->text(false);
    }
    void Close() {
        bool done = false;
        ws_->async_close(boost::beast::websocket::close_code::normal, [&](const boost::system::error_code&) { done = true; });
        WaitUntil([&] { return done; });
    }
    void Drop() { boost::beast::get_lowest_layer(*ws_).close(); }

    template <class F>
    bool WaitUntil(F done, double seconds = 15.0) {
        const double until = Now() + seconds;
        while (Now() < until) {
            io_.restart();
            io_.run_for(std::chrono::milliseconds(1));
            for (Client* c : gClients)
                if (!c->frozen) c->Poll();
            if (done()) return true;
        }
        return false;
    }
    bool WaitFor(const net::Payload& payload) {
        return WaitUntil([&] {
            return std::any_of(received_.begin(), received_.end(), [&](const net::Message& m) { return m.payload == payload; });
        });
    }
    bool WaitClosed() {
        return WaitUntil([this] { return !closed_.empty(); });
    }
    const std::vector<net::Message>& received() const { return received_; }
    const std::string& closed() const { return closed_; }

private:
    void Read() {
        ws_->async_read(in_, [this](const boost::system::error_code& ec, std::size_t) {
            if (ec) {
                if (closed_.empty()) closed_ = ec == boost::beast::websocket::error::closed ? "closed" : ec.message();
                return;
            }
            const auto data = in_.cdata();
            const net::Decoded d = net::Decode({static_cast<const std::uint8_t*>(data.data()), data.size()});
            EXPECT_TRUE(d.ok()) << d.detail;
            EXPECT_TRUE(ws_->got_binary());
            received_.push_back(d.message);
            in_.clear();
            Read();
        });
    }

    boost::asio::io_context io_;
    boost::asio::ssl::context tls_{boost::asio::ssl::context::tls_client};
    std::optional<Stream> ws_;
    std::uint16_t port_;
    boost::beast::flat_buffer in_;
    bool reads_ = true;
    bool open_ = false;
    std::uint32_t sequence_ = 0;
    std::vector<net::Message> received_;
    std::string closed_;
};

using WsClient = BasicWsClient<boost::beast::tcp_stream>;
using WssClient = BasicWsClient<boost::beast::ssl_stream<boost::beast::tcp_stream>>;

}  // namespace pawpath::relay
