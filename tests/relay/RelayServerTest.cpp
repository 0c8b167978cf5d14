// The relay on a real ENet socket on 127.0.0.1, with clients that speak the protocol well and
// one that speaks it badly. Every wait is bounded.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "net/BattleMessage.h"
#include "platform/net/Enet.h"
#include "platform/net/RelayLink.h"
#include "relay/RelayServer.h"
#include "RelayTestKit.h"

namespace pawpath::relay {
namespace {

TEST(RelayServer, PairsTwoClientsForwardsTheirMessagesAndRefusesAThird) {
    RelayThread relay;
    Client master(relay.Address()), guest(relay.Address()), third(relay.Address());
    Pair(master, guest, "cats");
    master.Send(net::Start{42, 7, true, 20000});
    master.Send(net::Move{1, {0, 0}, {0, 3}});
    ASSERT_TRUE(guest.WaitFor(net::Move{1, {0, 0}, {0, 3}}));
    guest.Send(net::Chat{2});
    ASSERT_TRUE(master.WaitFor(net::Chat{2}));

    ASSERT_TRUE(third.WaitConnected());
    third.Send(net::Hello{"cats"});
    ASSERT_TRUE(third.WaitFor(net::RoomFull{}));
    EXPECT_TRUE(third.WaitClosed());  // and let go

    guest.link().Close();
    ASSERT_TRUE(master.WaitFor(net::PeerLeft{net::LeftReason::Quit}));
    EXPECT_TRUE(master.WaitClosed());
    const auto lines = relay.Lines();
    EXPECT_EQ(lines, (std::vector<std::string>{"room \"cats\" opened", "room \"cats\" paired",
                                               "room \"cats\" full: refused a third player",
                                               "room \"cats\" closed: a player disconnected"}));
}

// The hostile client sends, in its room, one of the bad things; its honest friend is told, the
// relay keeps serving the other rooms.
TEST(RelayServer, BadMessagesEndTheSendersRoomAndNothingElse) {
    RelayThread relay;
    Client bystanderA(relay.Address()), bystanderB(relay.Address());
    Pair(bystanderA, bystanderB, "quiet");
    bystanderA.Send(net::Start{1, 1, true, 20000});

    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> attacks = {
        {"garbage", {0xFF, 0x00, 0x13, 0x37}},
        {"too long for its type", [] {
             auto b = net::Encode({2, net::Chat{1}});
             b.push_back(0);
             return b;
         }()},
        {"oversized", std::vector<std::uint8_t>(600, 0x41)},
        {"replayed", net::Encode({1, net::Hello{"room"}})},
        {"out of turn", net::Encode({2, net::Start{5, 5, true, 20000}})},  // only the master starts
    };
    int round = 0;
    for (const auto& [what, bytes] : attacks) {
        const std::string name = "room" + std::to_string(round++);
        Client honest(relay.Address()), hostile(relay.Address());
        Pair(honest, hostile, name);
        hostile.SendRaw(bytes);
        EXPECT_TRUE(honest.WaitFor(net::PeerLeft{net::LeftReason::Protocol})) << what;
        EXPECT_TRUE(honest.WaitClosed()) << what;
        EXPECT_TRUE(hostile.WaitClosed()) << what;
    }
    // A packet far over ENet's own cap is dropped by ENet before the rules see it.
    {
        Client honest(relay.Address());
        BareClient hostile(relay.port());
        Pair(honest, hostile, "huge");
        hostile.SendRaw(std::vector<std::uint8_t>(64 * 1024, 0x42));
        honest.WaitUntil([&] {
            hostile.Poll();
            return false;
        }, 0.5);
        EXPECT_TRUE(honest.closed().empty());
    }
    bystanderB.Send(net::Move{1, {2, 2}, {2, 5}});
    EXPECT_TRUE(bystanderA.WaitFor(net::Move{1, {2, 2}, {2, 5}}));
    EXPECT_TRUE(bystanderA.closed().empty());
}

// A player who leaves says why (Leave) and closes the link at once; the relay may read both in
// one turn, and the friend still hears the reason, not a bare goodbye.
TEST(RelayServer, TheReasonForLeavingArrivesBeforeTheGoodbye) {
    RelayThread relay;
    Client master(relay.Address()), guest(relay.Address());
    Pair(master, guest, "owls");
    master.Send(net::Start{3, 4, true, 20000});
    ASSERT_TRUE(guest.WaitFor(net::Start{3, 4, true, 20000}));
    relay.Pause();
    guest.Send(net::Leave{net::LeaveReason::Background});
    guest.link().Close();
    master.WaitUntil([] { return false; }, 0.2);  // the guest's datagrams reach the relay's socket
    relay.Resume();
    EXPECT_TRUE(master.WaitFor(net::Leave{net::LeaveReason::Background}));
    EXPECT_TRUE(master.WaitClosed());
    EXPECT_TRUE(guest.closed().empty()) << "a link closed on purpose reports nothing";
}

// A game that froze (no frames) for longer than the link's time-out reads what the relay said
// meanwhile before it judges the silence: the refusal of a full room is not lost to a
// "connection lost".
TEST(RelayServer, AGameThatFrozeReadsWhatCameBeforeItJudgesTheSilence) {
    RelayThread relay;
    Client master(relay.Address()), guest(relay.Address()), third(relay.Address());
    Pair(master, guest, "cats");
    ASSERT_TRUE(third.WaitConnected());
    third.Send(net::Hello{"cats"});
    third.frozen = true;
    master.WaitUntil([] { return false; }, netio::kPeerTimeoutMaximumMs / 1000.0 + 0.5);
    third.frozen = false;
    EXPECT_TRUE(third.WaitFor(net::RoomFull{})) << third.closed();
}

TEST(RelayServer, APlayerWhoVanishesIsNoticedWithinSeconds) {
    RelayThread relay;
    Client master(relay.Address());
    BareClient vanishing(relay.port());
    Pair(master, vanishing, "gone");
    const double vanished = Now();
    vanishing.host.reset();
    ASSERT_TRUE(master.WaitFor(net::PeerLeft{net::LeftReason::ConnectionLost}));
    EXPECT_LT(Now() - vanished, 12.0);  // ENet drops a silent peer after 3 to 6 s; slack for a loaded machine
}

TEST(RelayServer, ClientsOfAVanishedRelayLoseTheConnectionWithinSeconds) {
    RelayThread relay;
    Client master(relay.Address()), guest(relay.Address());
    Pair(master, guest, "cats");
    const double stopped = Now();
    relay.Stop();
    ASSERT_TRUE(master.WaitClosed());
    EXPECT_EQ(master.closed(), "the connection to the relay was lost");
    EXPECT_LT(Now() - stopped, 12.0);
}

// Polls every live client until `done` or 30 s have passed.
template <class F>
bool PollUntil(F done) {
    const double until = Now() + 30.0;
    while (Now() < until) {
        for (Client* c : gClients) c->Poll();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// One machine with many connections, each naming a room of its own as soon as it is in.
struct Squatter {
    netio::EnetLibrary library;
    netio::HostPtr host;
    int connected = 0, assigned = 0, tooMany = 0, other = 0;

    Squatter(std::uint16_t port, int peers) {
        ENetAddress local{}, relay{};
        netio::NumericAddress("127.0.0.1", 0, local);
        netio::NumericAddress("127.0.0.1", port, relay);
        host.reset(enet_host_create(&local, static_cast<std::size_t>(peers), 1, 0, 0));
        EXPECT_TRUE(host);
        for (int i = 0; host && i < peers; ++i) enet_host_connect(host.get(), &relay, 1, 0);
    }
    void Poll() {
        ENetEvent event;
        while (host && enet_host_service(host.get(), &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                netio::SendReliable(event.peer, net::Encode({1, net::Hello{"sq" + std::to_string(connected++)}}));
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const net::Decoded d = net::Decode({event.packet->data, event.packet->dataLength});
                if (d.ok() && d.message.payload == net::Payload(net::RoomAssigned{true})) ++assigned;
                else if (d.ok() && d.message.payload == net::Payload(net::Refused{net::RefuseReason::TooMany})) ++tooMany;
                else ++other;
                enet_packet_destroy(event.packet);
            }
        }
        if (host) enet_host_flush(host.get());
    }
};

// One client with 1,010 connections, each saying Hello, against a relay of default settings: it
// gets its address's share of rooms, every other try is refused with the reason, and two friends
// on other addresses still meet.
TEST(RelayServer, OneMachineWithAThousandConnectionsTakesOnlyItsShare) {
    RelayThread relay;
    const AddressLimits limits;
    Squatter squatter(relay.port(), 1010);
    ASSERT_TRUE(PollUntil([&] {
        squatter.Poll();
        return squatter.assigned + squatter.tooMany + squatter.other == 1010;
    })) << squatter.connected << " in, " << squatter.assigned << " rooms, " << squatter.tooMany << " refused";
    EXPECT_EQ(squatter.assigned, limits.rooms);
    EXPECT_EQ(squatter.tooMany, 1010 - limits.rooms);
    EXPECT_EQ(squatter.other, 0);

    BareClient master(relay.port(), "127.0.0.2"), guest(relay.port(), "127.0.0.3");
    auto pump = [&] {
        squatter.Poll();
        master.Poll();
        guest.Poll();
    };
    ASSERT_TRUE(PollUntil([&] {
        pump();
        return master.connected && guest.connected;
    }));
    master.Send(net::Hello{"cats-4821"});
    ASSERT_TRUE(PollUntil([&] {
        pump();
        const auto lines = relay.Lines();
        return std::find(lines.begin(), lines.end(), "room \"cats-****\" opened") != lines.end();
    }));
    guest.Send(net::Hello{"cats-4821"});
    EXPECT_TRUE(PollUntil([&] {
        pump();
        return master.joined && guest.joined;
    }));
}

// The relay's clock moved by hand, on a real socket: a waiting host that keeps saying it is there
// keeps its room; once it falls silent past the limit, it hears why and is let go.
TEST(RelayServer, AWaitingHostThatFallsSilentLosesItsRoom) {
    std::atomic<std::int64_t> millis{1'000'000};
    RelaySettings settings;
    settings.hostSilence = 30;
    RelayThread relay(settings, [&millis] { return static_cast<double>(millis.load()) / 1000.0; });
    Client host(relay.Address());
    ASSERT_TRUE(host.WaitConnected());
    host.Send(net::Hello{"owls-0042"});
    ASSERT_TRUE(host.WaitFor(net::RoomAssigned{true}));
    // The clock moves only while the relay's loop is held, so whatever the host sent before lies
    // in the relay's socket and is read, with the new time, before the time limits are applied.
    auto advance = [&](std::int64_t ms) {
        relay.Pause();
        millis += ms;
        relay.Resume();
    };
    for (int i = 0; i < 4; ++i) {
        host.SendRaw(net::Encode({1, net::KeepAlive{}}));  // repeats the Hello's number
        advance(20'000);
    }
    host.WaitUntil([] { return false; }, 0.3);
    EXPECT_TRUE(host.closed().empty());
    EXPECT_TRUE(host.received().size() == 1) << "nothing but the room assignment";
    advance(31'000);
    EXPECT_TRUE(host.WaitFor(net::PeerLeft{net::LeftReason::Idle}));
    EXPECT_TRUE(host.WaitClosed());
    EXPECT_EQ(relay.Lines().back(), "room \"owls-****\" closed: its host said nothing for 30 s");
}

TEST(RelayLink, BadAddressesAndSilentRelaysEndWithAReason) {
    for (const auto& [address, error] : std::vector<std::pair<std::string, std::string>>{
             {"127.0.0.1", "address \"127.0.0.1\" has no port (expected HOST:PORT)"},
             {"127.0.0.1:0", "port \"0\" is not a number in 1..65535"},
             {"127.0.0.1:99999", "port \"99999\" is not a number in 1..65535"},
             {"bad host:7777", "host \"bad host\" is not a host name or IPv4 address"},
         }) {
        netio::RelayLink link;
        std::string why;
        EXPECT_FALSE(link.Open(address, Now(), &why));
        EXPECT_EQ(why, error);
    }
    // Nobody listens on this port: the link gives up within its connect timeout.
    std::uint16_t port = 0;
    {
        RelayThread relay;
        port = relay.port();
    }
    Client client("127.0.0.1:" + std::to_string(port));
    ASSERT_TRUE(client.WaitClosed());
    EXPECT_EQ(client.closed(), "the relay at 127.0.0.1:" + std::to_string(port) + " did not answer");
}

}  // namespace
}  // namespace pawpath::relay
