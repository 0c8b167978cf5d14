#pragma once
// The relay on a thread of its own and the clients the relay tests talk to it with: a game's link
// (Client), a bare ENet host (BareClient). Every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/BattleMessage.h"
#include "platform/net/Enet.h"
#include "platform/net/RelayLink.h"
#include "relay/RelayServer.h"

namespace pawpath::relay {

inline double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// The relay on its own thread, on a free port of 127.0.0.1; its log lines kept for the test.
class RelayThread {
public:
    // `adjust` sets what else the test needs (a WebSocket port, a certificate); `turns` watches
    // the loop's turns.
    explicit RelayThread(RelaySettings settings = {}, std::function<double()> clock = {},
                         const std::function<void(RelayConfig&)>& adjust = {},
                         RelayServer::TurnObserver turns = {}) {
        RelayConfig config;
        config.port = 0;
        config.settings = settings;
        config.clock = std::move(clock);
        if (adjust) adjust(config);
        std::string error;
        server_ = RelayServer::Open(config, [this](std::string_view line) {
            std::lock_guard lock(mutex_);
            lines_.emplace_back(line);
        }, &error);
        EXPECT_TRUE(server_) << error;
        if (server_ && turns) server_->ObserveTurns(std::move(turns));
        if (server_)
            thread_ = std::thread([this] {
                while (!stop_) {
                    if (pause_) {
                        paused_ = true;
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                        continue;
                    }
                    server_->RunOnce(5);
                }
            });
    }
    // Holds the relay's loop (datagrams pile up in its socket, to be read in one turn), and lets
    // it go again.
    void Pause() {
        paused_ = false;
        pause_ = true;
        while (!paused_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void Resume() { pause_ = false; }
    ~RelayThread() { Stop(); }
    // Stops and destroys the server without a word to its clients, as a killed process would.
    void Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        server_.reset();
    }
    std::string Address() const { return "127.0.0.1:" + std::to_string(port()); }
    std::uint16_t port() const { return server_ ? server_->Port() : 0; }
    std::uint16_t wsPort() const { return server_ && server_->WsPort() ? *server_->WsPort() : 0; }
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return lines_;
    }

private:
    std::unique_ptr<RelayServer> server_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> pause_{false};
    std::atomic<bool> paused_{false};
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> lines_;
};

// A game's side of the link, reduced to what the tests need: send with its own sequence, or send
// any bytes at all; collect what arrives. While one client waits, every live client is polled, as
// every game polls its link each frame.
class Client;
inline std::vector<Client*> gClients;

class Client {
public:
    explicit Client(const std::string& address) {
        std::string error;
        EXPECT_TRUE(link_.Open(address, Now(), &error)) << error;
        gClients.push_back(this);
    }
    ~Client() { std::erase(gClients, this); }
    bool WaitConnected() {
        return WaitUntil([this] { return link_.Connected(); });
    }
    void Send(net::Payload payload) { SendRaw(net::Encode({++sequence_, std::move(payload)})); }
    void SendRaw(const std::vector<std::uint8_t>& bytes) { EXPECT_TRUE(link_.Send(bytes)); }
    // Polls until `done` or 15 s have passed.
    template <class F>
    bool WaitUntil(F done, double seconds = 15.0) {
        const double until = Now() + seconds;
        while (Now() < until) {
            for (Client* c : gClients)
                if (!c->frozen) c->Poll();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool WaitFor(const net::Payload& payload) {
        return WaitUntil([&] {
            for (const auto& m : received_)
                if (m.payload == payload) return true;
            return false;
        });
    }
    bool WaitClosed() {
        return WaitUntil([this] { return !closed_.empty(); });
    }
    void Poll() {
        std::vector<netio::RelayLink::Event> events;
        link_.Poll(Now(), events);
        for (auto& e : events) {
            if (e.kind == netio::RelayLink::Event::Kind::Message) {
                const net::Decoded d = net::Decode(e.bytes);
                EXPECT_TRUE(d.ok()) << d.detail;
                received_.push_back(d.message);
                raw_.push_back(e.bytes);
            } else if (e.kind == netio::RelayLink::Event::Kind::Closed) {
                closed_ = e.reason;
            }
        }
    }
    netio::RelayLink& link() { return link_; }
    bool frozen = false;  // a game that takes no frames: nobody polls its link
    const std::vector<net::Message>& received() const { return received_; }
    const std::vector<std::vector<std::uint8_t>>& raw() const { return raw_; }
    const std::string& closed() const { return closed_; }

private:
    netio::RelayLink link_;
    std::uint32_t sequence_ = 0;
    std::vector<net::Message> received_;
    std::vector<std::vector<std::uint8_t>> raw_;
    std::string closed_;
};

// A client on a bare ENet host, without the link's limits; destroying `host` drops it without a
// goodbye, as a killed process would. Polled with the other clients.
struct BareClient {
    netio::EnetLibrary library;
    netio::HostPtr host;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool joined = false;
    std::uint32_t sequence = 0;
    Client* pump = nullptr;

    // `from`: the loopback address it sends from (all of 127/8 is this machine).
    explicit BareClient(std::uint16_t port, const std::string& from = "127.0.0.1") {
        ENetAddress local{};
        netio::NumericAddress(from, 0, local);  // the loopback interface only
        host.reset(enet_host_create(&local, 1, 1, 0, 0));
        ENetAddress address{};
        EXPECT_TRUE(host && netio::NumericAddress("127.0.0.1", port, address));
        if (host) peer = enet_host_connect(host.get(), &address, 1, 0);
    }
    void Poll() {
        ENetEvent event;
        while (host && enet_host_service(host.get(), &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const net::Decoded d = net::Decode({event.packet->data, event.packet->dataLength});
                if (d.ok() && d.message.payload == net::Payload(net::PeerJoined{})) joined = true;
                enet_packet_destroy(event.packet);
            }
        }
    }
    void SendRaw(const std::vector<std::uint8_t>& bytes) {
        netio::SendReliable(peer, bytes);
        enet_host_flush(host.get());
    }
    void Send(net::Payload payload) { SendRaw(net::Encode({++sequence, std::move(payload)})); }
};

// Two clients in room `name`, paired; the first is the master.
inline void Pair(Client& master, Client& guest, const std::string& name) {
    ASSERT_TRUE(master.WaitConnected());
    master.Send(net::Hello{name});
    ASSERT_TRUE(master.WaitFor(net::RoomAssigned{true}));
    ASSERT_TRUE(guest.WaitConnected());
    guest.Send(net::Hello{name});
    ASSERT_TRUE(guest.WaitFor(net::PeerJoined{}));
    ASSERT_TRUE(master.WaitFor(net::PeerJoined{}));
}

inline void Pair(Client& master, BareClient& guest, const std::string& name) {
    ASSERT_TRUE(master.WaitConnected());
    master.Send(net::Hello{name});
    ASSERT_TRUE(master.WaitFor(net::RoomAssigned{true}));
    ASSERT_TRUE(master.WaitUntil([&] {
        guest.Poll();
        return guest.connected;
    }));
    guest.Send(net::Hello{name});
    ASSERT_TRUE(master.WaitUntil([&] {
        guest.Poll();
        return guest.joined;
    }));
    ASSERT_TRUE(master.WaitFor(net::PeerJoined{}));
}


}  // namespace pawpath::relay
