// The relay's rules driven directly: no sockets, a recording output and a hand-moved clock.
#include <gtest/gtest.h>

#include <map>

#include "relay/RelayRooms.h"

namespace pawpath::relay {
namespace {

using net::Message;

// Each send is kept twice: as raw bytes, to prove that forwarding changes nothing, and decoded, to
// compare payloads.
struct Recorder : RelayRooms::Output {
    std::map<RelayRooms::ClientId, std::vector<Message>> inbox;
    std::map<RelayRooms::ClientId, std::vector<std::vector<std::uint8_t>>> raw;
    std::vector<RelayRooms::ClientId> dropped;
    std::vector<std::string> lines;

    void Send(RelayRooms::ClientId to, std::span<const std::uint8_t> bytes) override {
        raw[to].emplace_back(bytes.begin(), bytes.end());
        const net::Decoded d = net::Decode(bytes);
        EXPECT_TRUE(d.ok()) << d.detail;  // the relay only ever sends well-formed messages
        inbox[to].push_back(d.message);
    }
    void Disconnect(RelayRooms::ClientId client) override { dropped.push_back(client); }
    void Line(std::string_view text) override { lines.emplace_back(text); }

    bool Dropped(RelayRooms::ClientId id) const {
        return std::find(dropped.begin(), dropped.end(), id) != dropped.end();
    }
    // Needs a client that was sent something: at() throws for an unknown id, and back() has no
    // meaning on the empty list that a mere inbox[id] creates.
    net::Payload Last(RelayRooms::ClientId id) const { return inbox.at(id).back().payload; }
};

class RelayRoomsTest : public ::testing::Test {
public:
    // Members are public because the case lambdas further down reach them through a
    // RelayRoomsTest&, which a derived test class may not do with protected ones.
    RelaySettings settings;
    Recorder out;
    std::unique_ptr<RelayRooms> relay;
    // The last number each client used. Say raises it first, so a client's first message is number
    // 1; SayRaw leaves it alone, and its callers put the number into the bytes themselves.
    std::map<RelayRooms::ClientId, std::uint32_t> sequence;
    double now = 100.0;

    void SetUp() override { Make(); }
    // Tests that change the settings call this again, so that the relay under test is built with
    // the new values.
    void Make() { relay = std::make_unique<RelayRooms>(settings, out); }

    void Connect(RelayRooms::ClientId id, std::string address = "127.0.1.1") { relay->Connected(id, now, address); }
    // Still here: repeats the client's last sequence number.
    void KeepAlive(RelayRooms::ClientId id) { relay->Received(id, net::Encode({sequence[id], net::KeepAlive{}}), now); }
    bool Refused(RelayRooms::ClientId id, net::RefuseReason reason) const {
        return out.Dropped(id) && out.Last(id) == net::Payload(net::Refused{reason});
    }
    void Say(RelayRooms::ClientId id, net::Payload payload) {
        relay->Received(id, net::Encode({++sequence[id], std::move(payload)}), now);
    }
    void SayRaw(RelayRooms::ClientId id, const std::vector<std::uint8_t>& bytes) { relay->Received(id, bytes, now); }
    // Two players in room "cats", the battle started by the master (1).
    void Pair(bool start = true) {
        Connect(1);
        Connect(2);
        Say(1, net::Hello{"cats"});
        Say(2, net::Hello{"cats"});
        if (start) Say(1, net::Start{7, 3, true, 20000});
    }
};

TEST_F(RelayRoomsTest, TheFirstInARoomIsMasterTheSecondPairsItAndAThirdIsRefused) {
    Connect(1);
    Say(1, net::Hello{"cats"});
    EXPECT_EQ(out.Last(1), net::Payload(net::RoomAssigned{true}));
    Connect(2);
    Say(2, net::Hello{"cats"});
    // The guest gets exactly two messages, its role before the news of its partner; the master's
    // role came earlier, when it was alone.
    ASSERT_EQ(out.inbox[2].size(), 2u);
    EXPECT_EQ(out.inbox[2][0].payload, net::Payload(net::RoomAssigned{false}));
    EXPECT_EQ(out.inbox[2][1].payload, net::Payload(net::PeerJoined{}));
    EXPECT_EQ(out.Last(1), net::Payload(net::PeerJoined{}));
    EXPECT_EQ(out.inbox[2][1].sequence, 2u);  // the relay numbers its messages to each client

    Connect(3);
    Say(3, net::Hello{"cats"});
    EXPECT_EQ(out.Last(3), net::Payload(net::RoomFull{}));
    EXPECT_TRUE(out.Dropped(3));
    EXPECT_FALSE(out.Dropped(1));
    EXPECT_EQ(relay->Rooms(), 1u);

    Connect(4);
    Say(4, net::Hello{"dogs"});  // another name, another room
    EXPECT_EQ(out.Last(4), net::Payload(net::RoomAssigned{true}));
    EXPECT_EQ(out.lines, (std::vector<std::string>{"room \"cats\" opened", "room \"cats\" paired",
                                                   "room \"cats\" full: refused a third player",
                                                   "room \"dogs\" opened"}));
}

TEST_F(RelayRoomsTest, BattleMessagesGoToTheOtherSideUnchanged) {
    Pair(false);
    // Number 2 follows client 1's Hello. The bytes are kept in a variable so that the delivered
    // ones can be compared with them whole.
    const auto start = net::Encode({2, net::Start{99, 5, false, 15000}});
    SayRaw(1, start);
    // SayRaw did not count the Start, so the counter is moved by hand; the Chat below then goes
    // out as number 3.
    sequence[1] = 2;
    Say(2, net::Move{1, {0, 0}, {0, 1}});
    Say(2, net::TurnTime{1, 4000, false});
    Say(1, net::Chat{3});
    EXPECT_EQ(out.raw[2].back(), net::Encode({3, net::Chat{3}}));
    // Index 2 comes after RoomAssigned and PeerJoined. The Start keeps its sender's number 2,
    // although the relay's own PeerJoined to this guest was number 2 as well: forwarded messages
    // are not renumbered.
    EXPECT_EQ(out.raw[2][2], start);
    EXPECT_EQ(out.inbox[1].back().payload, net::Payload(net::TurnTime{1, 4000, false}));
    // Start, Move, TurnTime and Chat make four; the two Hellos are answered by the relay and do
    // not count.
    EXPECT_EQ(relay->Forwarded(), 4u);
}

TEST_F(RelayRoomsTest, RefusalsNameTheReasonAndOpenNoRoom) {
    // The single room is taken by "cats", so the last case, a valid Hello, meets the limit. The
    // earlier cases still get Version or RoomName, which shows that those are judged before the
    // room count.
    settings.maxRooms = 1;
    Make();
    Connect(1);
    Say(1, net::Hello{"cats"});
    struct Case {
        std::vector<std::uint8_t> bytes;
        net::Payload answer;
        std::string line;
    };
    auto otherVersion = net::Encode({1, net::Hello{"dogs"}});
    // The version is the first byte. It is overwritten after encoding, and the expected line
    // quotes this 9.
    otherVersion[0] = 9;
    const Case cases[] = {
        {otherVersion, net::Refused{net::RefuseReason::Version}, "refused a client: protocol version 9, expected 1"},
        {net::Encode({1, net::Hello{"tab\tname"}}), net::Refused{net::RefuseReason::RoomName},
         "refused a client: Hello: room name has a control character"},
        {net::Encode({1, net::Hello{std::string(21, 'a')}}), net::Refused{net::RefuseReason::RoomName},
         "refused a client: Hello: room name is too long"},
        {net::Encode({1, net::Hello{""}}), net::Refused{net::RefuseReason::RoomName},
         "refused a client: Hello: room name is empty"},
        {net::Encode({1, net::Hello{"[ff0000]red"}}), net::Refused{net::RefuseReason::RoomName},
         "refused a client: Hello: room name has a symbol code"},
        {net::Encode({1, net::Hello{"dogs"}}), net::Refused{net::RefuseReason::ServerFull},
         "refused a client: the relay holds its maximum of 1 rooms"},
    };
    // Every case needs a fresh id, since each refusal drops its client; starting at 10 keeps clear
    // of client 1, who holds the room.
    RelayRooms::ClientId id = 10;
    for (const Case& c : cases) {
        Connect(id);
        SayRaw(id, c.bytes);
        EXPECT_EQ(out.Last(id), c.answer) << c.line;
        EXPECT_TRUE(out.Dropped(id)) << c.line;
        EXPECT_EQ(out.lines.back(), c.line);
        ++id;
    }
    EXPECT_EQ(relay->Rooms(), 1u);
}

// A client that breaks the protocol in a room ends that room: it is dropped, its friend hears
// why and is let go; the relay serves on.
TEST_F(RelayRoomsTest, AHostileClientEndsOnlyItsOwnRoom) {
    struct Case {
        const char* what;
        std::function<void(RelayRoomsTest&)> act;
        std::string line;
    };
    const Case cases[] = {
        {"replayed", [](RelayRoomsTest& t) { t.SayRaw(2, net::Encode({1, net::Hello{"cats"}})); },
         "room \"cats\" closed: client 2 sent sequence 1 after 1"},
        {"skipped ahead", [](RelayRoomsTest& t) { t.SayRaw(2, net::Encode({7, net::Chat{1}})); },
         "room \"cats\" closed: client 2 sent sequence 7 after 1"},
        {"malformed", [](RelayRoomsTest& t) { t.SayRaw(2, {net::kProtocolVersion, 17, 2, 0, 0, 0, 1}); },
         "room \"cats\" closed: client 2 Move: message is cut short"},
        {"oversized", [](RelayRoomsTest& t) { t.SayRaw(2, std::vector<std::uint8_t>(1000, 1)); },
         "room \"cats\" closed: client 2 sent 1000 bytes, over the limit of 128"},
        {"start from the guest", [](RelayRoomsTest& t) { t.Say(2, net::Start{1, 1, true, 20000}); },
         "room \"cats\" closed: client 2 Start from the guest, not the master client"},
        {"move before start", [](RelayRoomsTest& t) { t.Say(2, net::Move{1, {0, 0}, {0, 1}}); },
         "room \"cats\" closed: client 2 Move before Start"},
        {"a relay's message", [](RelayRoomsTest& t) { t.Say(2, net::PeerLeft{net::LeftReason::Quit}); },
         "room \"cats\" closed: client 2 sent PeerLeft in a room"},
        {"a second hello", [](RelayRoomsTest& t) { t.Say(2, net::Hello{"dogs"}); },
         "room \"cats\" closed: client 2 sent Hello in a room"},
        {"flooding", [](RelayRoomsTest& t) {
             for (int i = 0; i < 200; ++i) t.Say(2, net::Chat{1});
         },
         "room \"cats\" closed: client 2 went over the message rate"},
        // Tokens saved up while quiet stop at the burst: a minute of silence buys no flood.
        {"flooding after a quiet minute", [](RelayRoomsTest& t) {
             t.now += 60.0;
             for (int i = 0; i <= t.settings.messageBurst; ++i) t.Say(2, net::Chat{1});
         },
         "room \"cats\" closed: client 2 went over the message rate"},
    };
    for (const Case& c : cases) {
        out = Recorder{};
        sequence.clear();
        Make();
        Pair(false);
        c.act(*this);
        EXPECT_TRUE(out.Dropped(2)) << c.what;
        EXPECT_TRUE(out.Dropped(1)) << c.what;
        EXPECT_EQ(out.Last(1), net::Payload(net::PeerLeft{net::LeftReason::Protocol})) << c.what;
        EXPECT_EQ(out.lines.back(), c.line) << c.what;
        EXPECT_EQ(relay->Rooms(), 0u) << c.what;
        Connect(5);
        Say(5, net::Hello{"cats"});  // the name is free again
        EXPECT_EQ(out.Last(5), net::Payload(net::RoomAssigned{true})) << c.what;
    }
}

TEST_F(RelayRoomsTest, TheSecondStartAndMessagesBeforeHelloAreViolationsToo) {
    Pair();
    // Its number, 3, is in order and its sender is the master, so only the repetition is wrong.
    // The guest is then told Protocol, just as a master is when the guest misbehaves.
    Say(1, net::Start{8, 3, true, 20000});
    EXPECT_EQ(out.lines.back(), "room \"cats\" closed: client 1 a second Start");
    EXPECT_EQ(out.Last(2), net::Payload(net::PeerLeft{net::LeftReason::Protocol}));

    Connect(3);
    Say(3, net::Chat{1});
    // A client that is in no room gets a "dropped client" line instead of a "room closed" one.
    EXPECT_EQ(out.lines.back(), "dropped client 3 Chat before Hello");
    EXPECT_TRUE(out.Dropped(3));
    // Number 2 would be the right next one, so the sequence is no reason to turn this Hello away;
    // the zero below shows that it opened nothing.
    relay->Received(3, net::Encode({2, net::Hello{"x"}}), now);  // after the drop: ignored
    EXPECT_EQ(relay->Rooms(), 0u);
}

TEST_F(RelayRoomsTest, LeavingOrLosingTheConnectionTellsTheFriendWhy) {
    Pair();
    Say(2, net::Leave{net::LeaveReason::Quit});
    // The Leave is passed on first and the relay's own PeerLeft follows it, so the Leave is the
    // last but one.
    EXPECT_EQ(out.inbox[1][out.inbox[1].size() - 2].payload, net::Payload(net::Leave{net::LeaveReason::Quit}));
    EXPECT_EQ(out.Last(1), net::Payload(net::PeerLeft{net::LeftReason::Quit}));
    EXPECT_EQ(out.lines.back(), "room \"cats\" closed: a player left");

    sequence.clear();
    out = Recorder{};
    Make();
    Pair();
    relay->Disconnected(1, /*timedOut=*/true, now);
    EXPECT_EQ(out.Last(2), net::Payload(net::PeerLeft{net::LeftReason::ConnectionLost}));
    EXPECT_TRUE(out.Dropped(2));
    EXPECT_EQ(out.lines.back(), "room \"cats\" closed: a player's connection was lost");
    EXPECT_EQ(relay->Rooms(), 0u);
    // Only client 1 was reported as disconnected, yet none remain: a client the relay drops itself
    // stops counting at once.
    EXPECT_EQ(relay->Clients(), 0u);
}

TEST_F(RelayRoomsTest, SilentClientsAndRoomsTimeOut) {
    settings.helloTimeout = 5;
    settings.waitTimeout = 65;
    settings.idleTimeout = 30;
    settings.hostSilence = 100;  // the waiting host's own silence has its test below
    Make();
    Connect(1);  // never says Hello
    Connect(2);
    Say(2, net::Hello{"alone"});
    Connect(3);
    Connect(4);
    Say(3, net::Hello{"pair"});
    Say(4, net::Hello{"pair"});
    now += 4;
    relay->Tick(now);
    EXPECT_TRUE(out.dropped.empty());
    now += 2;
    relay->Tick(now);
    EXPECT_EQ(out.dropped, (std::vector<RelayRooms::ClientId>{1}));
    EXPECT_EQ(out.lines.back(), "dropped client 1: no Hello in 5 s");

    now += 20;
    Say(3, net::Start{1, 1, true, 20000});  // the paired room talks: its clock starts again
    now += 25;
    relay->Tick(now);
    EXPECT_EQ(relay->Rooms(), 2u);
    now += 10;
    relay->Tick(now);
    EXPECT_EQ(relay->Rooms(), 1u);
    EXPECT_EQ(out.lines.back(), "room \"pair\" closed: nothing said for 30 s");
    EXPECT_EQ(out.Last(3), net::Payload(net::PeerLeft{net::LeftReason::Idle}));
    EXPECT_EQ(out.Last(4), net::Payload(net::PeerLeft{net::LeftReason::Idle}));
    now += 10;
    relay->Tick(now);
    EXPECT_EQ(relay->Rooms(), 0u);
    EXPECT_EQ(out.lines.back(), "room \"alone\" closed: nobody joined in 65 s");
    EXPECT_EQ(out.Last(2), net::Payload(net::PeerLeft{net::LeftReason::Idle}));
}

// A waiting host that says nothing more loses its room; one that keeps saying KeepAlive (which
// takes no sequence number of its own) keeps it, up to the wait limit. KeepAlive is for the relay:
// the friend never sees it.
TEST_F(RelayRoomsTest, AWaitingHostMustKeepSayingItIsThere) {
    settings.hostSilence = 30;
    settings.waitTimeout = 900;
    Make();
    Connect(1);
    Connect(2);
    Say(1, net::Hello{"kept"});
    Say(2, net::Hello{"silent"});
    for (int i = 0; i < 3; ++i) {
        now += 20;
        KeepAlive(1);
        relay->Tick(now);
    }
    EXPECT_FALSE(out.Dropped(1));
    EXPECT_TRUE(out.Dropped(2));
    EXPECT_EQ(out.Last(2), net::Payload(net::PeerLeft{net::LeftReason::Idle}));
    EXPECT_EQ(out.lines.back(), "room \"silent\" closed: its host said nothing for 30 s");

    Connect(3);
    Say(3, net::Hello{"kept"});
    EXPECT_EQ(out.Last(1), net::Payload(net::PeerJoined{}));
    KeepAlive(1);                        // allowed in a paired room too, and not forwarded
    Say(1, net::Start{9, 2, true, 20000});  // numbered right after the Hello, as the guest expects
    EXPECT_EQ(out.Last(3), net::Payload(net::Start{9, 2, true, 20000}));
    EXPECT_EQ(out.inbox[3].back().sequence, 2u);

    // A KeepAlive that takes a number of its own is out of sequence.
    relay->Received(1, net::Encode({++sequence[1], net::KeepAlive{}}), now);
    EXPECT_TRUE(out.Dropped(3));
    EXPECT_EQ(out.Last(3), net::Payload(net::PeerLeft{net::LeftReason::Protocol}));
}

// One address cannot take the relay: it holds at most so many connections, opens at most so many
// rooms and joins at most so many times a minute; other addresses are not touched by its limits,
// and what it gave back it may take again.
TEST_F(RelayRoomsTest, OneAddressHoldsOnlyItsShareOfConnectionsRoomsAndJoins) {
    settings.perAddress = {4, 2, 6};
    Make();
    const std::string squatter = "127.6.6.6";
    for (RelayRooms::ClientId id = 1; id <= 5; ++id) Connect(id, squatter);
    EXPECT_TRUE(Refused(5, net::RefuseReason::TooMany));
    EXPECT_EQ(out.lines.back(), "refused a client: 127.6.6.6 already holds 4 connections");
    Say(1, net::Hello{"a"});
    Say(2, net::Hello{"b"});
    Say(3, net::Hello{"c"});
    EXPECT_TRUE(Refused(3, net::RefuseReason::TooMany));
    EXPECT_EQ(out.lines.back(), "refused a client: 127.6.6.6 already holds 2 rooms");
    EXPECT_EQ(relay->Rooms(), 2u);

    // Another address opens its rooms as ever; the squatter may join one as a guest.
    Connect(10, "127.0.1.2");
    Say(10, net::Hello{"cats-4821"});
    Say(4, net::Hello{"cats-4821"});
    EXPECT_EQ(out.Last(10), net::Payload(net::PeerJoined{}));
    EXPECT_EQ(relay->Addresses().Rooms(squatter), 2);
    EXPECT_EQ(relay->Addresses().Rooms("127.0.1.2"), 1);

    // Closing a room gives its place back; joins run out after the burst and come back with time.
    relay->Disconnected(1, false, now);
    EXPECT_EQ(relay->Addresses().Rooms(squatter), 1);
    EXPECT_EQ(relay->Addresses().Peers(squatter), 2);  // 2 and 4; 1, 3 and 5 are gone
    Connect(11, squatter);
    Say(11, net::Hello{"d"});  // the fifth join of six
    EXPECT_FALSE(out.Dropped(11));
    Connect(12, squatter);
    Say(12, net::Hello{"e"});  // sixth: no room left for this address
    EXPECT_TRUE(Refused(12, net::RefuseReason::TooMany));
    Connect(13, squatter);
    Say(13, net::Hello{"f"});
    EXPECT_TRUE(Refused(13, net::RefuseReason::TooMany));
    EXPECT_EQ(out.lines.back(), "refused a client: 127.6.6.6 went over 6 joins a minute");
    now += 10;  // one join back (six a minute)
    relay->Disconnected(11, false, now);
    Connect(14, squatter);
    Say(14, net::Hello{"g"});
    EXPECT_FALSE(out.Dropped(14));
    EXPECT_EQ(relay->Rooms(), 3u);

    // An address that holds nothing and has its joins back is forgotten.
    for (RelayRooms::ClientId id : {2u, 4u, 14u}) relay->Disconnected(id, false, now);
    relay->Disconnected(10, false, now);
    now += 60;
    relay->Tick(now);
    EXPECT_EQ(relay->Addresses().Known(), 0u);
}

// The room's secret is part of its name: a squatter who takes "cats" takes a room of its own, and
// one who guesses digits opens rooms nobody joins until its joins run out. Logs hide the digits.
TEST_F(RelayRoomsTest, ARoomsSecretKeepsAGuesserOutAndStaysOutOfTheLog) {
    Connect(1, "127.6.6.6");
    Say(1, net::Hello{"cats"});
    Connect(2, "127.0.1.2");
    Say(2, net::Hello{"cats-4821"});
    EXPECT_EQ(out.Last(2), net::Payload(net::RoomAssigned{true}));
    EXPECT_EQ(out.lines.back(), "room \"cats-****\" opened");

    int refused = 0;
    for (RelayRooms::ClientId id = 100; id < 160; ++id) {
        Connect(id, "127.6.6.6");
        Say(id, net::Hello{"cats-" + std::to_string(1000 + id)});
        if (Refused(id, net::RefuseReason::TooMany)) ++refused;
        else relay->Disconnected(id, false, now);  // gives its guess's room back and tries again
        if (refused > 0) break;
    }
    EXPECT_EQ(refused, 1);  // after the burst of joins, 30 by default
    Connect(3, "127.0.1.3");
    Say(3, net::Hello{"cats-4821"});
    EXPECT_EQ(out.Last(2), net::Payload(net::PeerJoined{}));
    for (const std::string& line : out.lines) EXPECT_EQ(line.find("4821"), std::string::npos) << line;
}

}  // namespace
}  // namespace pawpath::relay
