// The relay's WebSocket port on 127.0.0.1: browsers' clients beside ENet peers in the same rooms,
// and the faults only a WebSocket client can make. Every wait is bounded.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "WsTestClient.h"
#include "relay/WsListener.h"

namespace pawpath::relay {
namespace {

RelayThread WithWebSocket(RelaySettings settings = {}, std::string cert = {}, std::string key = {},
                          double silence = 6.0) {
    return RelayThread(settings, {}, [&](RelayConfig& c) {
        c.wsPort = 0;
        c.wsSilence = silence;
        c.tlsCert = cert;
        c.tlsKey = key;
    });
}

// An ENet master and a WebSocket guest in room `name`.
template <class Ws>
void PairMixed(Client& master, Ws& guest, const std::string& name) {
    ASSERT_TRUE(master.WaitConnected());
    master.Send(net::Hello{name});
    ASSERT_TRUE(master.WaitFor(net::RoomAssigned{true}));
    ASSERT_TRUE(guest.Connect()) << guest.closed();
    guest.Send(net::Hello{name});
    ASSERT_TRUE(guest.WaitFor(net::PeerJoined{}));
    ASSERT_TRUE(master.WaitFor(net::PeerJoined{}));
}

TEST(RelayWebSocket, AnEnetPlayerAndABrowserShareARoomBothWays) {
    RelayThread relay = WithWebSocket();
    ASSERT_NE(relay.wsPort(), 0);
    {
        Client desktop(relay.Address());
        WsClient phone(relay.wsPort());
        PairMixed(desktop, phone, "cats-4821");
        desktop.Send(net::Start{42, 7, true, 20000});
        ASSERT_TRUE(phone.WaitFor(net::Start{42, 7, true, 20000}));
        phone.Send(net::TurnTime{1, 3100, false});
        phone.Send(net::Move{1, {0, 0}, {0, 3}});
        ASSERT_TRUE(desktop.WaitFor(net::Move{1, {0, 0}, {0, 3}}));
        // The page closes: its close frame is a goodbye, the friend hears the friend quit.
        phone.Close();
        EXPECT_TRUE(desktop.WaitFor(net::PeerLeft{net::LeftReason::Quit}));
    }
    {
        // A browser as the master; its connection dropped without a word is a lost connection.
        WsClient phone(relay.wsPort());
        Client desktop(relay.Address());
        ASSERT_TRUE(phone.Connect()) << phone.closed();
        phone.Send(net::Hello{"owls"});
        ASSERT_TRUE(phone.WaitFor(net::RoomAssigned{true}));
        ASSERT_TRUE(desktop.WaitConnected());
        desktop.Send(net::Hello{"owls"});
        ASSERT_TRUE(phone.WaitFor(net::PeerJoined{}));
        phone.Send(net::Start{1, 2, true, 20000});
        ASSERT_TRUE(desktop.WaitFor(net::Start{1, 2, true, 20000}));
        phone.Drop();
        EXPECT_TRUE(desktop.WaitFor(net::PeerLeft{net::LeftReason::ConnectionLost}));
    }
}

// Each hostile browser client is the guest of an honest desktop player, in a room of its own: its
// fault ends that room (the friend hears why) and nothing else.
TEST(RelayWebSocket, HostileFramesEndOnlyTheSendersRoom) {
    RelayThread relay = WithWebSocket();
    Client bystanderA(relay.Address());
    WsClient bystanderB(relay.wsPort());
    PairMixed(bystanderA, bystanderB, "quiet");
    bystanderA.Send(net::Start{1, 1, true, 20000});

    struct Attack {
        std::string what;
        std::function<void(WsClient&)> send;
    };
    const Attack attacks[] = {
        {"a text message", [](WsClient& c) { c.SendRaw(net::Encode({2, net::Chat{1}}), true); }},
        {"a message over the read limit", [](WsClient& c) { c.SendRaw(std::vector<std::uint8_t>(5000, 0x41)); }},
        {"fragments adding up over the limit",
         [](WsClient& c) { c.SendRaw(std::vector<std::uint8_t>(5000, 0x41), false, 64); }},
        {"a message over the battle's limit", [](WsClient& c) { c.SendRaw(std::vector<std::uint8_t>(200, 0x41)); }},
        {"garbage", [](WsClient& c) { c.SendRaw({0xFF, 0x00, 0x13, 0x37}); }},
        {"a flood", [](WsClient& c) {
             for (int i = 0; i < 100; ++i) c.Send(net::Chat{1});
         }},
    };
    int round = 0;
    for (const Attack& attack : attacks) {
        const std::string name = "room" + std::to_string(round++);
        Client honest(relay.Address());
        WsClient hostile(relay.wsPort());
        PairMixed(honest, hostile, name);
        attack.send(hostile);
        EXPECT_TRUE(honest.WaitFor(net::PeerLeft{net::LeftReason::Protocol})) << attack.what;
        EXPECT_TRUE(hostile.WaitClosed()) << attack.what;
    }
    // A well-formed message in frames of 8 bytes is one message.
    {
        Client honest(relay.Address());
        WsClient fragmenting(relay.wsPort());
        PairMixed(honest, fragmenting, "frames");
        fragmenting.SendRaw(net::Encode({2, net::Chat{3}}), false, 8);
        EXPECT_TRUE(honest.WaitFor(net::Chat{3}));
    }
    bystanderB.Send(net::Move{1, {2, 2}, {2, 5}});
    EXPECT_TRUE(bystanderA.WaitFor(net::Move{1, {2, 2}, {2, 5}}));
    EXPECT_TRUE(bystanderA.closed().empty());
    EXPECT_TRUE(bystanderB.closed().empty());
}

// A browser that stops reading while its friend talks fast: what waits for it at the relay is
// capped, and past the cap its connection counts as lost (the friend is told) instead of the relay
// holding ever more.
TEST(RelayWebSocket, ASlowReaderCannotMakeTheRelayHoldUnboundedData) {
    RelaySettings settings;
    settings.messagesPerSecond = 1e6;  // the friend's rate limit would stop it long before
    settings.messageBurst = 1e6;
    RelayThread relay = WithWebSocket(settings, {}, {}, 3600);  // the reader's silence is not what ends it
    Client desktop(relay.Address());
    WsClient stuck(relay.wsPort(), false);
    ASSERT_TRUE(desktop.WaitConnected());
    desktop.Send(net::Hello{"slow"});
    ASSERT_TRUE(desktop.WaitFor(net::RoomAssigned{true}));
    ASSERT_TRUE(stuck.Connect()) << stuck.closed();
    stuck.Send(net::Hello{"slow"});
    ASSERT_TRUE(desktop.WaitFor(net::PeerJoined{}));  // the stuck side reads nothing at all
    desktop.Send(net::Start{1, 1, true, 20000});
    // Far more than the cap and the sockets' buffers together (the relay fixes its side's at
    // 64 KB): 9 bytes a frame.
    const std::size_t messages = 4 * (WsListener::kMaxQueuedBytes + 512 * 1024) / 9;
    bool lost = false;
    for (std::size_t sent = 0; sent < messages && !lost; sent += 500) {
        for (int i = 0; i < 500; ++i) desktop.Send(net::Chat{1});
        desktop.WaitUntil([&] { return false; }, 0.01);
        lost = std::any_of(desktop.received().begin(), desktop.received().end(), [](const net::Message& m) {
            return m.payload == net::Payload(net::PeerLeft{net::LeftReason::ConnectionLost});
        });
    }
    EXPECT_TRUE(lost || desktop.WaitFor(net::PeerLeft{net::LeftReason::ConnectionLost}));
    const auto lines = relay.Lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[lines.size() - 2].find(" does not read: over 65536 bytes wait for it"), std::string::npos)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "room \"slow\" closed: a player's connection was lost");
}

// A TCP connection that never finishes its handshake (silent, or half a request), and a WebSocket
// that never says Hello, are let go after the Hello time-out, like an ENet peer.
TEST(RelayWebSocket, AHandshakeNeverFinishedIsLetGo) {
    RelaySettings settings;
    settings.helloTimeout = 1;
    RelayThread relay = WithWebSocket(settings);
    auto open = [&](const std::string& say) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(relay.wsPort());
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to), 0);
        if (!say.empty()) {
            EXPECT_EQ(::send(fd, say.data(), say.size(), 0), static_cast<ssize_t>(say.size()));
        }
        return fd;
    };
    // Closed by the relay: the read ends (0 or an error) within the bound.
    auto closedWithin = [](int fd, int ms) {
        char buffer[512];
        for (int waited = 0; waited < ms; waited += 100) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 100) > 0 && ::recv(fd, buffer, sizeof buffer, 0) <= 0) return true;
        }
        return false;
    };
    const int silent = open("");
    const int half = open("GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n");
    WsClient mute(relay.wsPort());
    ASSERT_TRUE(mute.Connect()) << mute.closed();
    EXPECT_TRUE(closedWithin(silent, 15000));
    EXPECT_TRUE(closedWithin(half, 15000));
    EXPECT_TRUE(mute.WaitClosed());
    ::close(silent);
    ::close(half);
    // The mute one ends by the rules; the two half-open ones end at the handshake's own time-out
    // of the same second, or by the rules when those come first.
    const auto lines = relay.Lines();
    EXPECT_GE(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find(": no Hello in 1 s") != std::string::npos; }),
              1);
}

// With a certificate the port speaks wss; a certificate that cannot be read stops the start with
// the file's name.
TEST(RelayWebSocket, ACertificateMakesItWss) {
    const auto dir = std::filesystem::temp_directory_path() / ("relay-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout " + key +
                             " -out " + cert + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    {
        RelayThread relay = WithWebSocket({}, cert, key);
        Client desktop(relay.Address());
        WssClient phone(relay.wsPort());
        PairMixed(desktop, phone, "tls-0001");
        phone.Send(net::Chat{2});
        EXPECT_TRUE(desktop.WaitFor(net::Chat{2}));
        // Plain ws on a wss port gets nowhere.
        WsClient plain(relay.wsPort());
        EXPECT_FALSE(plain.Connect());
    }
    RelayConfig config;
    config.port = 0;
    config.wsPort = 0;
    config.tlsCert = (dir / "missing.pem").string();
    config.tlsKey = key;
    std::string error;
    EXPECT_FALSE(RelayServer::Open(config, {}, &error));
    EXPECT_EQ(error, "cannot read " + config.tlsCert + ": No such file or directory");
    config.tlsCert = key;  // a key is no certificate
    EXPECT_FALSE(RelayServer::Open(config, {}, &error));
    EXPECT_NE(error.find("cannot use the certificate " + key + ": not a PEM certificate"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pawpath::relay
